/*
 * Compiles the cardinal-to-cardinal template once and defines its class record.
 */
#include "foundation/containers/associations/association_cardinal_cardinal.h"

template class TTemplateAssoc<detail::AssocCardinal, detail::AssocCardinal>;

TV_DEFINIR_CLASSE(TAssociationCardinalCardinal, detail::BaseAssociation)

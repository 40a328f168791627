/*
 * Compiles the cardinal-to-object template once and defines its class record.
 */
#include "foundation/containers/associations/association_cardinal_objet.h"

template class TTemplateAssoc<detail::AssocCardinal, detail::AssocObjet>;

TV_DEFINIR_CLASSE(TAssociationCardinalObjet, detail::BaseAssociation)

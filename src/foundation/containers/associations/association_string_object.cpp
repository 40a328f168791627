/*
 * Instantiates the text-to-object association template once and registers its class.
 */
#include "foundation/containers/associations/association_string_object.h"

template class TTemplateAssoc<detail::AssocChaine, detail::AssocObjet>;

TV_DEFINIR_CLASSE(TAssociationStringObject, detail::BaseAssociation)

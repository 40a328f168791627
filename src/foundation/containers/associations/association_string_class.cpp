/*
 * Instantiates the text-to-class association template once and registers its class.
 */
#include "foundation/containers/associations/association_string_class.h"

template class TTemplateAssoc<detail::AssocChaine, detail::AssocIdentite<TClass>>;

TV_DEFINIR_CLASSE(TAssociationStringClass, detail::BaseAssociation)

/*
 * Compiles the object-to-class template once and defines its class record.
 */
#include "foundation/containers/associations/association_objet_classe.h"

template class TTemplateAssoc<detail::AssocIdentite<TObject*>, detail::AssocIdentite<TClass>>;

TV_DEFINIR_CLASSE(TAssociationObjetClasse, detail::BaseAssociation)

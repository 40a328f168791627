/*
 * Compiles the class-to-class template once and defines its class record.
 */
#include "foundation/containers/associations/association_classe_classe.h"

template class TTemplateAssoc<detail::AssocIdentite<TClass>, detail::AssocIdentite<TClass>>;

TV_DEFINIR_CLASSE(TAssociationClasseClasse, detail::BaseAssociation)

// TAssociationClasseClasse: classes to classes, both held by identity (the record's address as an unsigned
// number), one-way, nothing owned.
//
// The empty value is the class TObject: an absent key reads TObject::Classe(), and writing it removes the
// key.
#pragma once

#include "foundation/containers/associations/association.h"

extern template class TTemplateAssoc<detail::AssocIdentite<TClass>, detail::AssocIdentite<TClass>>;

class TAssociationClasseClasse
    : public TTemplateAssoc<detail::AssocIdentite<TClass>, detail::AssocIdentite<TClass>> {
    TV_DECLARER_CLASSE(TAssociationClasseClasse)
    TAssociationClasseClasse() : TTemplateAssoc(TObject::Classe(), true, false, false) {}
};

// TAssociationObjetClasse: objects to classes, both held by identity (the address as an unsigned number),
// one-way, nothing owned.
//
// The empty value is the class TObject: an absent key reads TObject::Classe(), and writing it removes the
// key.
#pragma once

#include "foundation/containers/associations/association.h"

extern template class TTemplateAssoc<detail::AssocIdentite<TObject*>, detail::AssocIdentite<TClass>>;

class TAssociationObjetClasse
    : public TTemplateAssoc<detail::AssocIdentite<TObject*>, detail::AssocIdentite<TClass>> {
    TV_DECLARER_CLASSE(TAssociationObjetClasse)
    TAssociationObjetClasse() : TTemplateAssoc(TObject::Classe(), true, false, false) {}
};

// TAssociationStringClass: class names to classes.
//
// Keys are texts compared byte by byte as unsigned bytes, case-sensitive ("abc" and "ABC" are two keys; "ab"
// sorts before "abc"). Values are class references (TClass), held by identity and never owned; an absent
// name reads nullptr, and writing nullptr removes the name. The class-name and parameter-type registries each
// hold one, created with LibererValeurs and Bidirectionnel both False.
#pragma once

#include "foundation/containers/associations/association.h"

extern template class TTemplateAssoc<detail::AssocChaine, detail::AssocIdentite<TClass>>;

class TAssociationStringClass : public TTemplateAssoc<detail::AssocChaine, detail::AssocIdentite<TClass>> {
    TV_DECLARER_CLASSE(TAssociationStringClass)
    TAssociationStringClass(bool LibererValeurs, bool Bidirectionnel)
        : TTemplateAssoc(nullptr, true, LibererValeurs, Bidirectionnel) {}
};

// TAssociationStringObject: text keys to objects held by identity.
//
// Keys compare byte by byte as unsigned bytes, case-sensitive, a proper prefix first. An absent key reads
// nullptr and writing nullptr removes the key. Created owning (LibererValeurs), the association destroys an
// object when its entry is removed and when it is emptied or destroyed; replacing the object of a present key
// leaves the old one to the caller.
#pragma once

#include "foundation/containers/associations/association.h"

extern template class TTemplateAssoc<detail::AssocChaine, detail::AssocObjet>;

class TAssociationStringObject : public TTemplateAssoc<detail::AssocChaine, detail::AssocObjet> {
    TV_DECLARER_CLASSE(TAssociationStringObject)
    TAssociationStringObject(bool LibererValeurs, bool Bidirectionnel)
        : TTemplateAssoc(nullptr, true, LibererValeurs, Bidirectionnel) {}
};

// TAssociationCardinalObjet: unsigned 32-bit keys in numeric order to objects held by identity.
//
// An absent key reads nullptr and writing nullptr removes the key. Created owning (LibererValeurs), the
// association destroys an object when its entry is removed and when it is emptied or destroyed; replacing
// the object of a present key leaves the old one to the caller.
#pragma once

#include "foundation/containers/associations/association.h"

extern template class TTemplateAssoc<detail::AssocCardinal, detail::AssocObjet>;

class TAssociationCardinalObjet : public TTemplateAssoc<detail::AssocCardinal, detail::AssocObjet> {
    TV_DECLARER_CLASSE(TAssociationCardinalObjet)
    TAssociationCardinalObjet(bool LibererValeurs, bool Bidirectionnel)
        : TTemplateAssoc(nullptr, true, LibererValeurs, Bidirectionnel) {}
};

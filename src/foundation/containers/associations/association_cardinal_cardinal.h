// TAssociationCardinalCardinal: unsigned 32-bit keys to unsigned 32-bit values, both in numeric order,
// nothing owned.
//
// The empty value is given at creation: an absent key reads it, and writing it removes the key.
// Bidirectionnel keeps the value index (CleDeValeur, PremiereValeur/ValeurSuivante).
#pragma once

#include "foundation/containers/associations/association.h"

extern template class TTemplateAssoc<detail::AssocCardinal, detail::AssocCardinal>;

class TAssociationCardinalCardinal : public TTemplateAssoc<detail::AssocCardinal, detail::AssocCardinal> {
    TV_DECLARER_CLASSE(TAssociationCardinalCardinal)
    TAssociationCardinalCardinal(std::uint32_t ValeurVide, bool Bidirectionnel)
        : TTemplateAssoc(ValeurVide, true, false, Bidirectionnel) {}
};

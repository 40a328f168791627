// TAssociationIdentifiantObject: network identifiers to objects held by identity.
//
// A network identifier is 16 bytes, read as two 64-bit integers stored least-significant byte first (bytes 0
// to 7, then 8 to 15). Identifiers order by the first half compared as a signed 64-bit integer, then by the
// second half compared the same way. The null identifier is 16 zero bytes.
//
// An absent key reads nullptr and writing nullptr removes the key. Created owning (LibererValeurs), the
// association destroys an object when its entry is removed and when it is emptied or destroyed; replacing
// the object of a present key leaves the old one to the caller.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/containers/associations/association.h"

struct TypeIdentifiantReseau {
    std::array<std::uint8_t, 16> Octets{};

    friend bool operator==(const TypeIdentifiantReseau&, const TypeIdentifiantReseau&) = default;
};

// -1, 0 or 1 in the order above.
std::int8_t ComparerIdentifiantsReseau(const TypeIdentifiantReseau& A,
                                       const TypeIdentifiantReseau& B) noexcept;

namespace detail {

struct AssocIdentifiant {
    using Type = TypeIdentifiantReseau;
    using Argument = const TypeIdentifiantReseau&;
    static std::int8_t Comparer(const Type& a, const Type& b) noexcept {
        return ComparerIdentifiantsReseau(a, b);
    }
    static void Liberer(Type&) noexcept {}
};

}  // namespace detail

extern template class TTemplateAssoc<detail::AssocIdentifiant, detail::AssocObjet>;

class TAssociationIdentifiantObject : public TTemplateAssoc<detail::AssocIdentifiant, detail::AssocObjet> {
    TV_DECLARER_CLASSE(TAssociationIdentifiantObject)
    TAssociationIdentifiantObject(bool LibererValeurs, bool Bidirectionnel)
        : TTemplateAssoc(nullptr, true, LibererValeurs, Bidirectionnel) {}
};

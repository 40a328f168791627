// TAssociationCardinalString: unsigned 32-bit keys in numeric order to short strings, nothing owned.
//
// A short string holds up to 255 characters inline (a length byte and the characters); a longer text given
// to it keeps its first 255 characters. Short strings order byte by byte as unsigned bytes, a proper prefix
// first, and are equal when their bytes are. The empty value is given at creation: an absent key reads it,
// and writing it removes the key. Bidirectionnel keeps the value index (CleDeValeur,
// PremiereValeur/ValeurSuivante).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "foundation/containers/associations/association.h"

struct TypeChaineCourte {
    static constexpr std::size_t LongueurMax = 255;

    std::uint8_t Longueur = 0;
    std::array<char, LongueurMax> Caracteres{};

    TypeChaineCourte() = default;
    explicit TypeChaineCourte(std::string_view texte) noexcept;

    std::string_view Texte() const noexcept { return {Caracteres.data(), Longueur}; }
};

namespace detail {

struct AssocChaineCourte {
    using Type = TypeChaineCourte;
    using Argument = const TypeChaineCourte&;
    static std::int8_t Comparer(const Type& a, const Type& b) noexcept {
        return AssocChaine::Comparer(a.Texte(), b.Texte());
    }
    static void Liberer(Type&) noexcept {}
};

}  // namespace detail

extern template class TTemplateAssoc<detail::AssocCardinal, detail::AssocChaineCourte>;

class TAssociationCardinalString : public TTemplateAssoc<detail::AssocCardinal, detail::AssocChaineCourte> {
    TV_DECLARER_CLASSE(TAssociationCardinalString)
    TAssociationCardinalString(const TypeChaineCourte& ValeurVide, bool Bidirectionnel)
        : TTemplateAssoc(ValeurVide, true, false, Bidirectionnel) {}
};

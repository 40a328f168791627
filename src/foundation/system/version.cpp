/*
 * Implements the 272-byte version record: bounded name storage, its byte-for-byte encoding and
 * decoding, and comparisons over a chosen prefix of the four parts. Each public comparison first
 * validates its count with NombreVerifie, which turns a count of zero into false before any
 * comparison. ComparerVersion then walks the parts from Majeur down and stops at the first
 * difference. The span overloads copy their parts into a fixed array with EnTableau, so one
 * comparison routine serves every entry point.
 */
#include "foundation/system/version.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "foundation/serialization/codage_fixe.h"

void TypeVersion::SetNom(std::string_view Texte) noexcept {
    // Clamping to 255 keeps the length within one byte and within the character array; a
    // 300-character text stores 255.
    const std::size_t n = std::min(Texte.size(), LongueurNomMax);
    // Zeroing first means the bytes past the new length never keep part of an earlier, longer
    // name.
    CaracteresNom.fill('\0');
    std::copy_n(Texte.data(), n, CaracteresNom.data());
    LongueurNom = static_cast<std::uint8_t>(n);
}

void EncoderVersion(std::uint8_t* p, const TypeVersion& V) noexcept {
    const std::string_view nom = V.Nom();
    // Clearing the 256 name bytes makes the stored form independent of whatever lies past the
    // name's length in memory.
    std::fill_n(p, 256, std::uint8_t{0});
    p[0] = static_cast<std::uint8_t>(nom.size());
    std::copy(nom.begin(), nom.end(), p + 1);
    EncoderFixe32(p + 256, V.Majeur);
    EncoderFixe32(p + 260, V.Mineur);
    EncoderFixe32(p + 264, V.Release);
    EncoderFixe32(p + 268, V.Build);
}

TypeVersion DecoderVersion(const std::uint8_t* p) noexcept {
    TypeVersion version;
    // Going through SetNom rebuilds the zeroed tail, so stray bytes after the length in the buffer
    // never reach the result.
    version.SetNom(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]));
    version.Majeur = DecoderFixe32(p + 256);
    version.Mineur = DecoderFixe32(p + 260);
    version.Release = DecoderFixe32(p + 264);
    version.Build = DecoderFixe32(p + 268);
    return version;
}

std::uint32_t TypeVersion::Partie(std::size_t i) const noexcept {
    switch (i) {
        case 0:
            return Majeur;
        case 1:
            return Mineur;
        case 2:
            return Release;
        // Any index of 3 or more answers Build.
        default:
            return Build;
    }
}

namespace {

std::size_t NombreVerifie(std::int64_t n, const char* Routine) {
    // Checking a 64-bit value lets both the signed counts and a span's size be refused in one
    // place; -1 and 5 both throw.
    if (n < 0 || n > 4)
        throw std::invalid_argument(std::string(Routine) + " : nombre de parties hors de 0 à 4 (" +
                                    std::to_string(n) + ")");
    return static_cast<std::size_t>(n);
}

// -1, 0 or 1: V against Parties on their first n parts.
int ComparerVersion(const TypeVersion& V, const std::array<std::uint32_t, 4>& Parties, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (V.Partie(i) < Parties[i]) return -1;
        if (V.Partie(i) > Parties[i]) return 1;
    }
    return 0;
}

std::array<std::uint32_t, 4> EnTableau(std::span<const std::uint32_t> Parties) {
    std::array<std::uint32_t, 4> t{};
    // Parts past the fourth would be dropped, but every caller has already refused more than four
    // through NombreVerifie.
    std::copy_n(Parties.begin(), std::min<std::size_t>(Parties.size(), 4), t.begin());
    return t;
}

}  // namespace

bool EstVersionInferieure(const TypeVersion& V, std::span<const std::uint32_t> Parties) {
    const std::size_t n = NombreVerifie(static_cast<std::int64_t>(Parties.size()), "EstVersionInferieure");
    return n > 0 && ComparerVersion(V, EnTableau(Parties), n) < 0;
}

bool EstVersionInferieure(const TypeVersion& V, std::initializer_list<std::uint32_t> Parties) {
    return EstVersionInferieure(V, std::span<const std::uint32_t>(Parties.begin(), Parties.size()));
}

bool EstVersionInferieureA(const TypeVersion& V, std::uint32_t Majeur, std::uint32_t Mineur,
                           std::uint32_t Release, std::uint32_t Build, std::int32_t NombreParties) {
    const std::size_t n = NombreVerifie(NombreParties, "EstVersionInferieureA");
    return n > 0 && ComparerVersion(V, {Majeur, Mineur, Release, Build}, n) < 0;
}

bool SontVersionsEgales(const TypeVersion& V1, const TypeVersion& V2, std::int32_t NombreParties) {
    const std::size_t n = NombreVerifie(NombreParties, "SontVersionsEgales");
    return n > 0 && ComparerVersion(V1, {V2.Majeur, V2.Mineur, V2.Release, V2.Build}, n) == 0;
}

bool EstVersionEgale(const TypeVersion& V, std::span<const std::uint32_t> Parties) {
    const std::size_t n = NombreVerifie(static_cast<std::int64_t>(Parties.size()), "EstVersionEgale");
    return n > 0 && ComparerVersion(V, EnTableau(Parties), n) == 0;
}

bool EstVersionEgale(const TypeVersion& V, std::initializer_list<std::uint32_t> Parties) {
    return EstVersionEgale(V, std::span<const std::uint32_t>(Parties.begin(), Parties.size()));
}

bool EstVersionEgaleA(const TypeVersion& V, std::uint32_t Majeur, std::uint32_t Mineur, std::uint32_t Release,
                      std::uint32_t Build, std::int32_t NombreParties) {
    const std::size_t n = NombreVerifie(NombreParties, "EstVersionEgaleA");
    return n > 0 && ComparerVersion(V, {Majeur, Mineur, Release, Build}, n) == 0;
}

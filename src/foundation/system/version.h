// Version numbers of four parts and their comparisons on a chosen number of parts.
//
// TypeVersion is 272 bytes with no padding: a 256-byte short string (a length byte, then up to 255
// characters, the bytes past the length zero) naming the product, then four unsigned 32-bit parts Majeur,
// Mineur, Release and Build. Its stored and transmitted form is those 272 bytes, the parts little-endian:
// EncoderVersion and DecoderVersion move it.
//
// The comparisons look at the first N parts, Majeur first, as unsigned numbers (0x80000000 is larger than 1);
// the name is never compared. A comparison on 0 parts, or against an empty list of parts, answers false, for
// equality as for order. More than 4 parts, or a negative count, raises std::invalid_argument.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

struct TypeVersion {
    static constexpr std::size_t LongueurNomMax = 255;

    std::uint8_t LongueurNom = 0;
    std::array<char, LongueurNomMax> CaracteresNom{};
    std::uint32_t Majeur = 0;
    std::uint32_t Mineur = 0;
    std::uint32_t Release = 0;
    std::uint32_t Build = 0;

    std::string_view Nom() const noexcept { return {CaracteresNom.data(), LongueurNom}; }
    // Keeps the first 255 characters of Texte; the bytes past them become zero.
    void SetNom(std::string_view Texte) noexcept;
    // Part i, 0 = Majeur to 3 = Build. REQUIRES: i < 4.
    std::uint32_t Partie(std::size_t i) const noexcept;
};

static_assert(sizeof(TypeVersion) == 272, "TypeVersion is stored and sent as 272 bytes");

// The stored form of V at p: the length byte, the name's characters, zeros to byte 256, then Majeur, Mineur,
// Release and Build as little-endian 32-bit numbers (foundation/serialization/codage_fixe.h). REQUIRES: p
// holds 272 bytes.
void EncoderVersion(std::uint8_t* p, const TypeVersion& V) noexcept;
// The version stored at p: the name is the length byte's count of characters (the bytes past them zero, as
// SetNom leaves them), then the four parts. REQUIRES: p holds 272 bytes.
TypeVersion DecoderVersion(const std::uint8_t* p) noexcept;

// V strictly lower than Parties (1 to 4 parts) on as many parts as Parties holds.
bool EstVersionInferieure(const TypeVersion& V, std::span<const std::uint32_t> Parties);
bool EstVersionInferieure(const TypeVersion& V, std::initializer_list<std::uint32_t> Parties);

// V strictly lower than Majeur.Mineur.Release.Build on its first NombreParties parts (0 to 4).
bool EstVersionInferieureA(const TypeVersion& V, std::uint32_t Majeur, std::uint32_t Mineur,
                           std::uint32_t Release, std::uint32_t Build, std::int32_t NombreParties);

// V1 and V2 equal on their first NombreParties parts (0 to 4).
bool SontVersionsEgales(const TypeVersion& V1, const TypeVersion& V2, std::int32_t NombreParties);

// V equal to Parties (1 to 4 parts) on as many parts as Parties holds.
bool EstVersionEgale(const TypeVersion& V, std::span<const std::uint32_t> Parties);
bool EstVersionEgale(const TypeVersion& V, std::initializer_list<std::uint32_t> Parties);

// V equal to Majeur.Mineur.Release.Build on its first NombreParties parts (0 to 4).
bool EstVersionEgaleA(const TypeVersion& V, std::uint32_t Majeur, std::uint32_t Mineur, std::uint32_t Release,
                      std::uint32_t Build, std::int32_t NombreParties);

// Network byte order (most significant byte first) for 16- and 32-bit values: the order of the port and
// the address of an IPv4 socket address, on the wire and in the system's records.
//
// VersOrdreReseau16/32 take a value in the machine's order and answer it in network order;
// DepuisOrdreReseau16/32 do the reverse (the same swap). On a big-endian machine both are the identity.
// Header only, constexpr, no system header.
#pragma once

#include <bit>
#include <cstdint>

namespace plateforme {

constexpr std::uint16_t VersOrdreReseau16(std::uint16_t Valeur) noexcept {
    if constexpr (std::endian::native == std::endian::big) return Valeur;
    return static_cast<std::uint16_t>((Valeur >> 8) | (Valeur << 8));
}

constexpr std::uint32_t VersOrdreReseau32(std::uint32_t Valeur) noexcept {
    if constexpr (std::endian::native == std::endian::big) return Valeur;
    return (Valeur >> 24) | ((Valeur >> 8) & 0x0000FF00u) | ((Valeur << 8) & 0x00FF0000u) | (Valeur << 24);
}

constexpr std::uint16_t DepuisOrdreReseau16(std::uint16_t Valeur) noexcept {
    return VersOrdreReseau16(Valeur);
}

constexpr std::uint32_t DepuisOrdreReseau32(std::uint32_t Valeur) noexcept {
    return VersOrdreReseau32(Valeur);
}

}  // namespace plateforme

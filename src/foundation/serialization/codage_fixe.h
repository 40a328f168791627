// Fixed-width numbers as stored and transmitted bytes: the one codec of the system. Every layer that puts a
// number on disk or on the wire, or takes one back, goes through these routines.
//
// Fixed-length numbers are encoded with least-significant byte first, whatever the host's byte order: the
// routines move the value byte by byte with shifts, never through the memory layout of the value, so the
// same bytes come out on every host and no byte-order branch is needed (the compiler turns the byte moves
// into plain loads and stores on a little-endian host, byte swaps on a big-endian one).
//
//   EncoderFixe16/32/64, DecoderFixe16/32/64   unsigned 16-, 32- and 64-bit integers (2, 4 and 8 bytes)
//   EncoderFixeFloat, DecoderFixeFloat         a float through its IEEE 754 bit pattern, as Fixe32
//   EncoderFixeDouble, DecoderFixeDouble       a double through its IEEE 754 bit pattern, as Fixe64
//   EncoderFixe<N>, DecoderFixe<N>             any integer type N (signed ones as their two's complement)
//   EncoderFixeSuite, DecoderFixeSuite         N values of one integer type, one after the other
//
// Signed integers are the unsigned ones cast: a caller casts back (static_cast<int32_t>(DecoderFixe32(p))).
// NaN payloads and the sign of zero are kept, since only bit patterns are moved.
//
// REQUIRES: the bytes hold the width of every value read or written (a caller checks a length against what
// is left first). Nothing here allocates, throws or keeps state; any thread may call these.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

template <class N>
concept EntierFixe = std::is_integral_v<N> && !std::is_same_v<N, bool>;

namespace codage_fixe_detail {

// One expression per byte, unrolled at compile time, so that the compiler sees a plain load or store.
template <class U, std::size_t... I>
constexpr void Encoder(std::uint8_t* p, U u, std::index_sequence<I...>) noexcept {
    ((p[I] = static_cast<std::uint8_t>(u >> (8 * I))), ...);
}

template <class U, std::size_t... I>
constexpr U Decoder(const std::uint8_t* p, std::index_sequence<I...>) noexcept {
    return static_cast<U>((... | static_cast<U>(static_cast<U>(p[I]) << (8 * I))));
}

}  // namespace codage_fixe_detail

template <EntierFixe N>
constexpr void EncoderFixe(std::uint8_t* p, N valeur) noexcept {
    using U = std::make_unsigned_t<N>;
    codage_fixe_detail::Encoder(p, static_cast<U>(valeur), std::make_index_sequence<sizeof(N)>{});
}

template <EntierFixe N>
constexpr N DecoderFixe(const std::uint8_t* p) noexcept {
    using U = std::make_unsigned_t<N>;
    return static_cast<N>(codage_fixe_detail::Decoder<U>(p, std::make_index_sequence<sizeof(N)>{}));
}

constexpr void EncoderFixe16(std::uint8_t* p, std::uint16_t valeur) noexcept {
    EncoderFixe(p, valeur);
}
constexpr void EncoderFixe32(std::uint8_t* p, std::uint32_t valeur) noexcept {
    EncoderFixe(p, valeur);
}
constexpr void EncoderFixe64(std::uint8_t* p, std::uint64_t valeur) noexcept {
    EncoderFixe(p, valeur);
}

constexpr std::uint16_t DecoderFixe16(const std::uint8_t* p) noexcept {
    return DecoderFixe<std::uint16_t>(p);
}
constexpr std::uint32_t DecoderFixe32(const std::uint8_t* p) noexcept {
    return DecoderFixe<std::uint32_t>(p);
}
constexpr std::uint64_t DecoderFixe64(const std::uint8_t* p) noexcept {
    return DecoderFixe<std::uint64_t>(p);
}

constexpr void EncoderFixeFloat(std::uint8_t* p, float valeur) noexcept {
    EncoderFixe32(p, std::bit_cast<std::uint32_t>(valeur));
}
constexpr float DecoderFixeFloat(const std::uint8_t* p) noexcept {
    return std::bit_cast<float>(DecoderFixe32(p));
}

constexpr void EncoderFixeDouble(std::uint8_t* p, double valeur) noexcept {
    EncoderFixe64(p, std::bit_cast<std::uint64_t>(valeur));
}
constexpr double DecoderFixeDouble(const std::uint8_t* p) noexcept {
    return std::bit_cast<double>(DecoderFixe64(p));
}

// Nombre values, each sizeof(N) bytes, from p on. The bytes may be the values' own storage (a block read
// into the array it belongs to, turned into values in place): each value reads only its own bytes before
// it is stored.
template <EntierFixe N>
constexpr void EncoderFixeSuite(std::uint8_t* p, const N* valeurs, std::size_t Nombre) noexcept {
    for (std::size_t i = 0; i < Nombre; ++i) {
        const N v = valeurs[i];
        EncoderFixe(p + i * sizeof(N), v);
    }
}

template <EntierFixe N>
constexpr void DecoderFixeSuite(N* valeurs, const std::uint8_t* p, std::size_t Nombre) noexcept {
    for (std::size_t i = 0; i < Nombre; ++i)
        valeurs[i] = DecoderFixe<N>(p + i * sizeof(N));
}

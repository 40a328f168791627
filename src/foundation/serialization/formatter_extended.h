// The x87 80-bit extended-precision format, as the formatter writes an Extended value (10 bytes):
//
//   bytes 0-7   the 64-bit significand, little-endian, with an explicit integer bit (bit 63)
//   bytes 8-9   little-endian: bit 15 the sign, bits 0-14 the exponent biased by 16383
//
// Exponent 0 holds zero and the denormals (value = significand * 2^-16445); exponent 32767 holds the
// infinities (significand 2^63) and the NaNs. The conversion works on the value, not on the memory layout of
// long double, so it gives the same bytes whatever the host's long double is: where long double is narrower
// than 64 bits of significand (a double), every value it holds is written exactly, and a value read that it
// cannot hold is rounded to nearest (overflow gives an infinity, underflow a zero or a denormal).
#pragma once

#include <array>
#include <cstdint>

namespace detail {

using TOctetsExtended = std::array<uint8_t, 10>;

// The 10 bytes of Valeur. A NaN is written as the quiet NaN of its sign (significand 0xC000000000000000).
TOctetsExtended VersExtended(long double Valeur);

// The value of the 10 bytes. Encodings without the integer bit where it belongs (unnormals, pseudo-denormals,
// pseudo-infinities) are read by their arithmetic value: significand * 2^(exponent - 16446) with exponent 1
// for 0; pseudo-NaNs and pseudo-infinities (exponent 32767) read as NaN.
long double DepuisExtended(const TOctetsExtended& Octets);

}  // namespace detail

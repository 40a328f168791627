// Hexadecimal helpers of the coded payloads.
//
// Texts are byte strings (CP1252, the program's ANSI code page); every byte counts, NUL included. Hexadecimal
// forms are written with the upper-case digits "0123456789ABCDEF"; the readers take both cases.
//   OctetEnHexa    one byte as two digits ("0A" for 10).
//   ChaineEnHexa   each byte of the text as two digits, in order.
//   HexaEnChaine   one byte per pair of digits; a pair that is not hexadecimal raises EConvertError (nothing
//                  is answered); an odd last digit is ignored.
//   HexaEnEntier   the value of a text of hexadecimal digits; an empty text, a character that is not a
//                  digit or a value above 64 bits raises EConvertError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string OctetEnHexa(std::uint8_t Octet);
std::string ChaineEnHexa(std::string_view Texte);
std::string HexaEnChaine(std::string_view Hexa);
std::uint64_t HexaEnEntier(std::string_view Hexa);

namespace detail {

// The same work on caller buffers (the envelopes' hot paths): Sortie receives 2 * Taille characters.
void OctetsEnHexa(const std::uint8_t* Octets, std::size_t Taille, char* Sortie) noexcept;
// Reads Taille pairs of digits from Hexa (2 * Taille characters) into Sortie; False at the first pair that
// is not hexadecimal (Sortie then holds the pairs before it).
bool HexaEnOctets(const char* Hexa, std::size_t Taille, std::uint8_t* Sortie) noexcept;
// Raises the conversion error of a pair that is not hexadecimal.
[[noreturn]] void ErreurHexa(std::string_view Paire);

}  // namespace detail

// The coded payloads of the sessions and their random keys.
//
// Payload of a text: the text, "##", then random filler up to a multiple of 16 characters (letters and digits
// of the key alphabet, never "#", drawn as GenererCleAleatoire draws, from bytes of RAND_bytes fetched 4096
// at a time per thread); in mode 1 it travels in the enciphered envelope, in mode 2 in the checked one
// (enveloppe.h), in mode 0 as it is. A coded payload is therefore 42 + 32 * n characters, n >= 1, in modes 1
// and 2.
//   ChiffrerChargeSession    the coded payload; a mode other than 0, 1, 2 raises std::invalid_argument.
//   AjouterChargeSession     the same, appended to Sortie (the session answers are framed in one string).
//   DechiffrerChargeSession  the text, or the empty text when the payload is refused (a length not above 42
//                            or not 42 plus a multiple of 32, in every mode, or a refused envelope). The
//                            decoded payload is cut at its LAST "##": since the filler never holds "#", a
//                            text that holds "##" or ends with "#" comes back whole; a payload without "##"
//                            comes back whole. A pair of block digits that is not hexadecimal raises
//                            EConvertError (enveloppe.h).
//   GenererCleAleatoire      n characters drawn independently and uniformly from the key alphabet
//                            kAlphabetCle (A-Z, a-z, 0-9 in that order), from RAND_bytes by rejection so
//                            that no character is favoured; n <= 0 gives the empty text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view kAlphabetCle =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string ChiffrerChargeSession(std::string_view Texte, std::string_view TexteCle, std::uint8_t Mode);
void AjouterChargeSession(std::string& Sortie, std::string_view Texte, std::string_view TexteCle,
                          std::uint8_t Mode);
std::string DechiffrerChargeSession(std::string_view Code, std::string_view TexteCle, std::uint8_t Mode);
std::string GenererCleAleatoire(int Nombre);

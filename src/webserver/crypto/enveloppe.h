// The two envelopes of the payloads exchanged with the script client.
//
// Envelope of a plain text t under a key text k, 42 + 32 * n characters:
//   characters 1-32   upper-case hexadecimal MD5 of t followed by k;
//   characters 33-42  the length of t in decimal, left-padded with "0" to 10 digits;
//   from 43           t cut into blocks of 16 characters, the last one padded with "0" characters, each block
//                     as 32 hexadecimal digits: enciphered with k (mode 1, CoderEnveloppeAES;
//                     chiffre_blocs.h) or as it is (mode 2, CoderEnveloppeControle). The empty text has no
//                     block.
// A text longer than 9999999999 bytes has no envelope (std::length_error).
//
// Decoding (DecoderEnveloppeAES / DecoderEnveloppeControle) answers the plain text, or the empty text when
// the envelope is refused: a length not above 42 or not 42 plus a multiple of 32, a length field that is not
// ten decimal digits or is 0, a digest that differs from the MD5 of the text and k (a wrong key lands here).
// The text is the decoded blocks cut to the length field; a field above what the blocks hold keeps them all,
// which the digest then judges: nothing is ever read past the envelope. Hexadecimal digits are read in either
// case (mode 1 reads the envelope as upper case, mode 2 compares the digest in upper case). A pair of block
// digits that is not hexadecimal raises EConvertError once the length field has been accepted.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

std::string CoderEnveloppeAES(std::string_view Texte, std::string_view TexteCle);
std::string DecoderEnveloppeAES(std::string_view Enveloppe, std::string_view TexteCle);
std::string CoderEnveloppeControle(std::string_view Texte, std::string_view TexteCle);
std::string DecoderEnveloppeControle(std::string_view Enveloppe, std::string_view TexteCle);

namespace detail {

// Appends to Sortie the envelope of the text made of Parties (one to three, joined in order) under TexteCle:
// mode 1 when Chiffrer, else mode 2. The same characters as CoderEnveloppeAES / CoderEnveloppeControle of the
// joined text, without building it (the session answers are framed in one string).
void AjouterEnveloppe(std::string& Sortie, std::initializer_list<std::string_view> Parties,
                      std::string_view TexteCle, bool Chiffrer);

inline constexpr std::size_t kTailleEnteteEnveloppe = 42;

// True when the length of an envelope is above 42 and 42 plus a multiple of 32.
constexpr bool LongueurEnveloppeValide(std::size_t Longueur) noexcept {
    return Longueur > kTailleEnteteEnveloppe && (Longueur - kTailleEnteteEnveloppe) % 32 == 0;
}

}  // namespace detail

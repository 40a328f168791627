/*
 * Converts between UTF-8 bytes and UTF-16 code units without ever failing. DecoderUTF8 checks each
 * byte of a sequence against the range its lead byte allows and builds the code point as it goes.
 * AjouterPointDeCode then writes that code point as one or two code units. EncoderUTF8 joins
 * surrogate pairs back into code points, and AjouterUTF8 writes each one as one to four bytes.
 * Ill-formed input in either direction becomes U+FFFD.
 */
#include "foundation/text/code_page_utf8.h"

#include <cstdint>

namespace detail {

namespace {

// For example, U+1F600 becomes 0xF600 after the subtraction; 0xF600 >> 10 = 0x3D gives 0xD83D, and
// 0xF600 & 0x3FF = 0x200 gives 0xDE00.
void AjouterPointDeCode(std::u16string& sortie, std::uint32_t cp) {
    if (cp < 0x10000) {
        sortie += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        sortie += static_cast<char16_t>(0xD800 + (cp >> 10));
        sortie += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// For example, U+20AC is below 0x10000, so it takes three bytes: 0x20AC >> 12 = 2 gives E2,
// (0x20AC >> 6) & 0x3F = 2 gives 82, and 0x20AC & 0x3F = 0x2C gives AC.
void AjouterUTF8(std::string& sortie, std::uint32_t cp) {
    if (cp < 0x80) {
        sortie += static_cast<char>(cp);
    } else if (cp < 0x800) {
        sortie += static_cast<char>(0xC0 | (cp >> 6));
        sortie += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        sortie += static_cast<char>(0xE0 | (cp >> 12));
        sortie += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        sortie += static_cast<char>(0xF0 | (cp >> 18));
        sortie += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        sortie += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// Well-formed sequences as in Unicode's table 3-7: the second byte's range depends on the lead byte, which
// rules out overlong forms, surrogates and values above U+10FFFF without decoding them first.
std::u16string DecoderUTF8(std::string_view texte) {
    std::u16string sortie;
    sortie.reserve(texte.size());
    const auto octet = [&](std::size_t i) { return static_cast<std::uint8_t>(texte[i]); };
    std::size_t i = 0;
    while (i < texte.size()) {
        const std::uint8_t b0 = octet(i);
        if (b0 < 0x80) {
            sortie += static_cast<char16_t>(b0);
            ++i;
            continue;
        }
        std::size_t longueur;
        // The full continuation range 80 to BF; only the second byte's range is narrowed, by E0,
        // ED, F0 and F4.
        std::uint8_t min2 = 0x80, max2 = 0xBF;
        std::uint32_t cp;
        // C0 and C1 are left out because they could only encode values below 0x80. Bytes 80 to C1
        // and F5 to FF fall to the last branch and become one U+FFFD each.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            longueur = 2;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            longueur = 3;
            cp = b0 & 0x0F;
            // E0 followed by a byte below A0 would be an overlong form below U+0800, and ED
            // followed by a byte above 9F would encode a surrogate.
            if (b0 == 0xE0) min2 = 0xA0;
            if (b0 == 0xED) max2 = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            longueur = 4;
            cp = b0 & 0x07;
            // F0 followed by a byte below 90 would fall below U+10000, and F4 followed by a byte
            // above 8F would exceed U+10FFFF.
            if (b0 == 0xF0) min2 = 0x90;
            if (b0 == 0xF4) max2 = 0x8F;
        } else {
            sortie += kCaractereRemplacement;
            ++i;
            continue;
        }
        std::size_t j = 1;
        // Stops at the first byte out of range or at the end of the text; j then counts the bytes
        // consumed, lead byte included.
        for (; j < longueur && i + j < texte.size(); ++j) {
            const std::uint8_t b = octet(i + j);
            const std::uint8_t min = j == 1 ? min2 : 0x80;
            const std::uint8_t max = j == 1 ? max2 : 0xBF;
            // The byte that breaks is not consumed and starts the next sequence. For example, with
            // E2 82 "z", j stops at 2, one U+FFFD is written, and "z" is decoded next.
            if (b < min || b > max) break;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (j == longueur) {
            AjouterPointDeCode(sortie, cp);
        } else {
            sortie += kCaractereRemplacement;
        }
        // j is at least 1, so each pass consumes at least the lead byte.
        i += j;
    }
    return sortie;
}

std::string EncoderUTF8(std::u16string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size() + texte.size() / 2);
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const char16_t u = texte[i];
        // A pair is joined only when a high surrogate is directly followed by a low one; any other
        // surrogate becomes U+FFFD, written as EF BF BD.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < texte.size() && texte[i + 1] >= 0xDC00 &&
            texte[i + 1] <= 0xDFFF) {
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AjouterUTF8(sortie, 0x10000 + ((std::uint32_t(u) - 0xD800) << 10) +
                                    (std::uint32_t(texte[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AjouterUTF8(sortie, kCaractereRemplacement);
        } else {
            AjouterUTF8(sortie, u);
        }
    }
    return sortie;
}

}  // namespace detail

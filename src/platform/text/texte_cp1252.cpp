/*
 * Converts between CP1252 bytes and Unicode code points using one 32-entry table for bytes
 * 0x80-0x9F; every other byte maps to the code point of the same value. Conversion toward CP1252
 * looks code points up in the same table and gives '?' where the code page has none. The UTF-8 and
 * UTF-16 routines handle a text one character at a time through these two, and DejaUtf8 only
 * checks UTF-8 well-formedness.
 */
#include "platform/text/texte_cp1252.h"

#include <array>
#include <cstdint>

namespace plateforme {

namespace {

// Indexed by byte - 0x80, both ways: Cp1252VersUnicode reads it, UnicodeVersCp1252 searches it.
constexpr std::array<char16_t, 32> kDe80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes at most three bytes, which covers every value below 0x10000, and so every value
// Cp1252VersUnicode can give. 0xE8 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x28 = 0xA8.
void AjouterUtf8(std::string& sortie, char32_t point) {
    if (point < 0x80) {
        sortie += static_cast<char>(point);
    } else if (point < 0x800) {
        sortie += static_cast<char>(0xC0 | (point >> 6));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        sortie += static_cast<char>(0xE0 | (point >> 12));
        sortie += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

char16_t Cp1252VersUnicode(unsigned char Octet) noexcept {
    return Octet >= 0x80 && Octet < 0xA0 ? kDe80[Octet - 0x80] : char16_t{Octet};
}

char UnicodeVersCp1252(char32_t Point) noexcept {
    // Code points 0x00-0x7F and 0xA0-0xFF are their own CP1252 bytes.
    if (Point < 0x80 || (Point >= 0xA0 && Point < 0x100)) return static_cast<char>(Point);
    // Also maps the C1 controls the table holds back to their bytes, which keeps the 256-byte
    // round trip.
    for (std::size_t i = 0; i < kDe80.size(); ++i)
        if (kDe80[i] == Point) return static_cast<char>(0x80 + i);
    return '?';
}

std::u16string Cp1252VersUtf16(std::string_view Texte) {
    std::u16string sortie;
    sortie.reserve(Texte.size());
    for (const char c : Texte)
        sortie += Cp1252VersUnicode(static_cast<unsigned char>(c));
    return sortie;
}

std::string Utf16VersCp1252(std::u16string_view Texte) {
    std::string sortie;
    sortie.reserve(Texte.size());
    for (std::size_t i = 0; i < Texte.size(); ++i) {
        const char16_t u = Texte[i];
        // A surrogate pair stands for a code point CP1252 cannot hold.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < Texte.size() && Texte[i + 1] >= 0xDC00 &&
            Texte[i + 1] < 0xE000)
            ++i;
        sortie += (u >= 0xD800 && u < 0xE000) ? '?' : UnicodeVersCp1252(u);
    }
    return sortie;
}

std::string Cp1252VersUtf8(std::string_view Texte) {
    std::string sortie;
    sortie.reserve(Texte.size());
    std::size_t i = 0;
    while (i < Texte.size()) {
        // A run of ASCII bytes is the same in UTF-8: appended whole.
        std::size_t fin = i;
        // Finds how far the run of bytes below 0x80 reaches, starting at i.
        while (fin < Texte.size() && static_cast<unsigned char>(Texte[fin]) < 0x80)
            ++fin;
        sortie.append(Texte.data() + i, fin - i);
        if (fin == Texte.size()) break;
        // Only the byte that ended the run needs a table lookup.
        AjouterUtf8(sortie, Cp1252VersUnicode(static_cast<unsigned char>(Texte[fin])));
        i = fin + 1;
    }
    return sortie;
}

std::string Utf8VersCp1252(std::string_view Texte) {
    std::string sortie;
    sortie.reserve(Texte.size());
    std::size_t i = 0;
    while (i < Texte.size()) {
        const auto o = static_cast<std::uint8_t>(Texte[i]);
        int suite = 0;
        char32_t point = 0;
        // The lead byte tells how many continuation bytes follow (suite) and gives the code
        // point's top bits.
        if (o < 0x80) {
            point = o;
        } else if ((o & 0xE0) == 0xC0) {
            suite = 1;
            point = o & 0x1F;
        } else if ((o & 0xF0) == 0xE0) {
            suite = 2;
            point = o & 0x0F;
        } else if ((o & 0xF8) == 0xF0) {
            suite = 3;
            point = o & 0x07;
        } else {
            // A stray continuation byte, or a byte 0xF8-0xFF, gives one '?' and is skipped alone.
            sortie += '?';
            ++i;
            continue;
        }
        ++i;
        bool valide = true;
        for (int k = 0; k < suite; ++k, ++i) {
            // On a bad or missing continuation byte, i is not advanced past it, so that byte
            // starts the next character. For "a\xC3", the end of the text ends the sequence and
            // gives "a?".
            if (i >= Texte.size() || (static_cast<std::uint8_t>(Texte[i]) & 0xC0) != 0x80) {
                valide = false;
                break;
            }
            point = (point << 6) | (static_cast<std::uint8_t>(Texte[i]) & 0x3F);
        }
        // A decoded point with no CP1252 byte, such as a CJK character or one outside the BMP,
        // also gives '?'.
        sortie += valide ? UnicodeVersCp1252(point) : '?';
    }
    return sortie;
}

bool DejaUtf8(std::string_view Texte) {
    bool horsAscii = false;
    for (std::size_t i = 0; i < Texte.size();) {
        const auto c = static_cast<unsigned char>(Texte[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        horsAscii = true;
        // n is the count of continuation bytes. Leads 0x80-0xC1 and 0xF5-0xFF give 0, rejecting
        // stray continuations, the overlong 0xC0/0xC1 forms and points past U+10FFFF.
        const std::size_t n = c >= 0xF5 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : 0;
        // The last continuation byte sits at i + n, so it must lie inside the text.
        if (n == 0 || i + n >= Texte.size()) return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(Texte[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    // Valid UTF-8 made only of ASCII, including an empty text, answers false.
    return horsAscii;
}

}  // namespace plateforme

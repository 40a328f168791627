/*
 * Converts texts between UTF-8 and CP1252 and lays numbers and short strings into byte buffers,
 * least-significant byte first. VersCP1252 and DepuisCP1252 share the kCP1252Haut table for the
 * bytes 0x80 to 0x9F. TArticle writes into a fixed, zero-filled buffer and checks each field
 * against its end; TFlux appends to a growing buffer, and its ChaineCourte borrows a TArticle so
 * the padding and the fit check are the same in both.
 */
#include "octets.h"

#include <cstring>
#include <stdexcept>

namespace basegen {

namespace {

// CP1252 bytes 0x80 to 0x9F; 0 where the code page leaves the byte undefined.
constexpr char16_t kCP1252Haut[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 to 0xFF equal their code point; only 0x80 to 0x9F need the linear
// table search, where zero entries never match.
bool OctetDe(char32_t point, std::uint8_t& octet) {
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) {
        octet = static_cast<std::uint8_t>(point);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kCP1252Haut[i] != 0 && kCP1252Haut[i] == point) {
            octet = static_cast<std::uint8_t>(0x80 + i);
            return true;
        }
    }
    return false;
}

// At most three bytes: DepuisCP1252 only passes byte values or table entries, all below 0x10000.
// Example: 0xE9 gives 0xC3 0xA9.
void AjouterUTF8(std::string& sortie, char32_t point) {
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

// Decodes one sequence at a time from its lead byte and maps the code point through OctetDe. The
// result builds in a local and reaches cp1252 only when the whole text converts, so on false the
// caller's string is unchanged.
bool VersCP1252(std::string_view utf8, std::string& cp1252) {
    std::string resultat;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto premier = static_cast<std::uint8_t>(utf8[i]);
        char32_t point = 0;
        std::size_t suite = 0;
        if (premier < 0x80) {
            point = premier;
        } else if ((premier & 0xE0) == 0xC0) {
            point = premier & 0x1F;
            suite = 1;
        } else if ((premier & 0xF0) == 0xE0) {
            point = premier & 0x0F;
            suite = 2;
        } else if ((premier & 0xF8) == 0xF0) {
            point = premier & 0x07;
            suite = 3;
        } else {
            return false;
        }
        if (i + suite >= utf8.size() && suite > 0) return false;
        // Each continuation byte must match 10xxxxxx and adds six low bits.
        for (std::size_t k = 1; k <= suite; ++k) {
            const auto octet = static_cast<std::uint8_t>(utf8[i + k]);
            if ((octet & 0xC0) != 0x80) return false;
            point = (point << 6) | (octet & 0x3F);
        }
        // An overlong form is not a character of its own.
        static const char32_t minimums[4] = {0, 0x80, 0x800, 0x10000};
        // Example: 0xC0 0x80 decodes to 0 with one continuation byte, below the minimum 0x80, so
        // it is refused.
        if (point < minimums[suite]) return false;
        std::uint8_t octet = 0;
        // Surrogates and values past U+10FFFF, which the four-byte branch can produce, have no
        // byte here and fail.
        if (!OctetDe(point, octet)) return false;
        resultat += static_cast<char>(octet);
        i += suite + 1;
    }
    cp1252 = std::move(resultat);
    return true;
}

// Undefined bytes in 0x80 to 0x9F become the code point of the same value, which VersCP1252 then
// refuses.
std::string DepuisCP1252(std::string_view cp1252) {
    std::string sortie;
    for (const char c : cp1252) {
        const auto octet = static_cast<std::uint8_t>(c);
        char32_t point = octet;
        if (octet >= 0x80 && octet < 0xA0)
            point = kCP1252Haut[octet - 0x80] != 0 ? kCP1252Haut[octet - 0x80] : octet;
        AjouterUTF8(sortie, point);
    }
    return sortie;
}

// Byte for byte, so the length never changes; 0xDF and 0xD7 are left as they are.
std::string MinusculesCP1252(std::string_view cp1252) {
    std::string sortie(cp1252);
    for (char& c : sortie) {
        const auto octet = static_cast<std::uint8_t>(c);
        if ((octet >= 'A' && octet <= 'Z') || (octet >= 0xC0 && octet <= 0xDE && octet != 0xD7)) {
            c = static_cast<char>(octet + 0x20);
        } else if (octet == 0x8A || octet == 0x8C || octet == 0x8E) {
            c = static_cast<char>(octet + 0x10);
        } else if (octet == 0x9F) {
            c = static_cast<char>(0xFF);
        }
    }
    return sortie;
}

// Example for 30 December 1899: a = 1899, ere = 4, annee_ere = 299, jour_annee = 304, jour_ere =
// 109511, jours_unix = -25569, result 0. No time of day is added, so the result is a whole number.
double DateDepuis1899(int annee, int mois, int jour) {
    // Days from the civil date (proleptic Gregorian), then shifted to the 30 December 1899 origin.
    const int a = annee - (mois <= 2 ? 1 : 0);
    const int ere = (a >= 0 ? a : a - 399) / 400;
    const int annee_ere = a - ere * 400;
    const int jour_annee = (153 * (mois + (mois > 2 ? -3 : 9)) + 2) / 5 + jour - 1;
    const int jour_ere = annee_ere * 365 + annee_ere / 4 - annee_ere / 100 + jour_annee;
    // 719468 days take the March-based count to 1 January 1970; adding 25569 moves the origin to
    // 30 December 1899.
    const long jours_unix = static_cast<long>(ere) * 146097 + jour_ere - 719468;
    return static_cast<double>(jours_unix + 25569);
}

// Subtracting from the size keeps position + taille from overflowing.
void TArticle::Verifier(std::size_t position, std::size_t taille) const {
    if (position > octets_.size() || taille > octets_.size() - position) {
        throw std::logic_error("champ hors de l'article");
    }
}

void TArticle::Octet(std::size_t position, std::uint8_t valeur) {
    Verifier(position, 1);
    octets_[position] = valeur;
}

void TArticle::Mot(std::size_t position, std::uint16_t valeur) {
    Verifier(position, 2);
    octets_[position] = static_cast<std::uint8_t>(valeur);
    octets_[position + 1] = static_cast<std::uint8_t>(valeur >> 8);
}

void TArticle::Cardinal(std::size_t position, std::uint32_t valeur) {
    Verifier(position, 4);
    for (int i = 0; i < 4; ++i)
        octets_[position + i] = static_cast<std::uint8_t>(valeur >> (8 * i));
}

void TArticle::Entier(std::size_t position, std::int32_t valeur) {
    Cardinal(position, static_cast<std::uint32_t>(valeur));
}

void TArticle::Reel(std::size_t position, double valeur) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &valeur, sizeof bits);
    Verifier(position, 8);
    for (int i = 0; i < 8; ++i)
        octets_[position + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The length byte caps largeur at 255. Bytes after the text keep what the record already holds,
// zero on a fresh record.
void TArticle::ChaineCourte(std::size_t position, std::size_t largeur, std::string_view cp1252) {
    if (cp1252.size() > largeur || largeur > 255) throw std::logic_error("texte plus long que son champ");
    Verifier(position, largeur + 1);
    octets_[position] = static_cast<std::uint8_t>(cp1252.size());
    std::memcpy(octets_.data() + position + 1, cp1252.data(), cp1252.size());
}

void TArticle::Brut(std::size_t position, const std::uint8_t* donnees, std::size_t taille) {
    Verifier(position, taille);
    if (taille > 0) std::memcpy(octets_.data() + position, donnees, taille);
}

void TFlux::Mot(std::uint16_t valeur) {
    Octet(static_cast<std::uint8_t>(valeur));
    Octet(static_cast<std::uint8_t>(valeur >> 8));
}

void TFlux::Entier(std::int32_t valeur) {
    const auto bits = static_cast<std::uint32_t>(valeur);
    for (int i = 0; i < 4; ++i)
        Octet(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void TFlux::Reel(double valeur) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &valeur, sizeof bits);
    for (int i = 0; i < 8; ++i)
        Octet(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// The Int32 length counts the CP1252 bytes; no terminator follows.
void TFlux::Texte(std::string_view cp1252) {
    Entier(static_cast<std::int32_t>(cp1252.size()));
    octets_.insert(octets_.end(), cp1252.begin(), cp1252.end());
}

void TFlux::ChaineCourte(std::size_t largeur, std::string_view cp1252) {
    // A fresh zero-filled record gives the zero padding, and a text too long throws before
    // anything is appended.
    TArticle champ(largeur + 1);
    champ.ChaineCourte(0, largeur, cp1252);
    Brut(champ.octets());
}

}  // namespace basegen

/*
 * Turns typed XML values into the text the XML layer writes, and turns text back for booleans,
 * week sets and cardinals. ValeurTypeeEnTexte dispatches on the type code with its top bit masked
 * off. It reads the variant through helpers that accept a few cross-type forms and throw
 * EConvertError otherwise. The other functions each format one kind: zero-padded integers, RGB
 * colours, day/month/year dates with an optional time, alignment and font-style names, bit strings
 * and week strings. A separator split completes the set. The parsers fail soft, answering false, 0
 * or an empty set.
 */
#include "webserver/xml/velhttp_chaine.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "foundation/text/code_page_erreur.h"
#include "foundation/text/texte_nombre.h"

namespace {

constexpr std::int64_t kMillisecondesParJour = 86'400'000;
// Days from 30/12/1899 to 01/01/0001, to 31/12/9999 and to 01/01/1970.
constexpr std::int64_t kPremierJour = -693593;
constexpr std::int64_t kDernierJour = 2958465;
constexpr std::int64_t kDecalageUnix = 25569;

[[noreturn]] void ErreurType(std::uint8_t Type) {
    throw EConvertError("Valeur de type incompatible avec le type XML " + std::to_string(Type));
}

// Accepts an integer, a boolean as 0 or 1, or a text holding one signed decimal and nothing after
// it. %n checks that the whole text was consumed, so "12a" and "" throw. Leading spaces pass,
// since %lld skips them.
std::int64_t LireEntier(std::uint8_t Type, const TValeurXml& v) {
    if (const auto* e = std::get_if<std::int64_t>(&v)) return *e;
    if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (const auto* t = std::get_if<std::string>(&v)) {
        long long n = 0;
        int fin = 0;
        if (!t->empty() && std::sscanf(t->c_str(), "%lld%n", &n, &fin) == 1 &&
            static_cast<std::size_t>(fin) == t->size())
            return n;
    }
    ErreurType(Type);
}

// Accepts a real, or an integer widened to a real. A text is refused here, unlike in LireEntier.
double LireReel(std::uint8_t Type, const TValeurXml& v) {
    if (const auto* r = std::get_if<double>(&v)) return *r;
    if (const auto* e = std::get_if<std::int64_t>(&v)) return static_cast<double>(*e);
    ErreurType(Type);
}

// Only the exact alternative is accepted, and the returned reference points into the caller's
// variant.
template <typename T>
const T& Lire(std::uint8_t Type, const TValeurXml& v) {
    if (const auto* x = std::get_if<T>(&v)) return *x;
    ErreurType(Type);
}

std::string DeuxChiffres(int n) {
    return EntierEnTexteZeros(n, 2);
}

}  // namespace

std::string ValeurTypeeEnTexte(std::uint8_t Type, const TValeurXml& Valeur) {
    // The top bit is masked off for the dispatch, but the full code goes into error messages. An
    // unknown code gives the empty text.
    switch (Type & 0x7F) {
        case kTypeXmlEntier:
            return std::to_string(LireEntier(Type, Valeur));
        case kTypeXmlBooleen:
            // An integer is accepted for a boolean, and any non-zero value is true.
            if (const auto* e = std::get_if<std::int64_t>(&Valeur)) return BooleenEnTexte(*e != 0);
            return BooleenEnTexte(Lire<bool>(Type, Valeur));
        case kTypeXmlChaine:
        case kTypeXmlTexte:
            // An integer given for a text is written in decimal.
            if (const auto* e = std::get_if<std::int64_t>(&Valeur)) return std::to_string(*e);
            return Lire<std::string>(Type, Valeur);
        case kTypeXmlCouleur:
            return CouleurEnTexteRGB(static_cast<std::uint32_t>(LireEntier(Type, Valeur)));
        case kTypeXmlAlignement:
            return AlignementEnTexte(LireEntier(Type, Valeur));
        case kTypeXmlStylesPolice:
            return StylesPoliceEnTexte(static_cast<std::uint32_t>(LireEntier(Type, Valeur)));
        case kTypeXmlDateHeure:
            // Dates written here always carry their time part whenever it is at least one second.
            return DateHeureEnTexte(true, LireReel(Type, Valeur));
        case kTypeXmlEnsemble:
            return DomaineEnTexte(Lire<TypeDomaineHebdomadaire>(Type, Valeur));
        case kTypeXmlChampsDeBits:
            return ChampsDeBitsEnTexte(Lire<TypeChampsDeBits>(Type, Valeur));
        case kTypeXmlReel:
            return ReelEnTexte(LireReel(Type, Valeur));
        default:
            return {};
    }
}

std::string BooleenEnTexte(bool b) {
    return b ? "true" : "false";
}

bool TexteEnBooleen(std::string_view Texte) {
    // Only "1" and "true" in any letter case are true. "0", "yes", " true" and anything else are
    // false.
    if (Texte == "1") return true;
    if (Texte.size() != 4) return false;
    constexpr std::string_view kVrai = "TRUE";
    for (std::size_t i = 0; i < 4; ++i) {
        char c = Texte[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != kVrai[i]) return false;
    }
    return true;
}

// The magnitude is taken as unsigned so that the lowest int64 negates without overflow, and the
// sign counts toward the width. Example: -5 at width 3 gives "-05", and 1234 at width 2 stays
// "1234".
std::string EntierEnTexteZeros(std::int64_t Valeur, int Largeur) {
    std::string chiffres =
        std::to_string(Valeur < 0 ? -static_cast<std::uint64_t>(Valeur) : static_cast<std::uint64_t>(Valeur));
    const std::size_t signe = Valeur < 0 ? 1 : 0;
    if (Largeur > 0 && chiffres.size() + signe < static_cast<std::size_t>(Largeur))
        chiffres.insert(0, static_cast<std::size_t>(Largeur) - chiffres.size() - signe, '0');
    return signe != 0 ? "-" + chiffres : chiffres;
}

// The low byte is written first and the top byte is ignored. For example, 0x0000FF gives
// "#FF0000".
std::string CouleurEnTexteRGB(std::uint32_t Couleur) {
    constexpr char kChiffres[] = "0123456789ABCDEF";
    std::string texte = "#";
    for (int octet = 0; octet < 3; ++octet) {
        const unsigned v = Couleur >> (8 * octet) & 0xFF;
        texte += kChiffres[v >> 4];
        texte += kChiffres[v & 0x0F];
    }
    return texte;
}

std::string DateHeureEnTexte(bool AvecHeure, double DateHeure) {
    // Values outside the supported day range are written as plain numbers. NaN fails both
    // comparisons, so it is written that way too.
    if (!(DateHeure > static_cast<double>(kPremierJour) - 1.0 &&
          DateHeure < static_cast<double>(kDernierJour) + 1.0))
        return ReelEnTexte(DateHeure);
    // Rounding to the millisecond happens before the split, so a time a hair under midnight rolls
    // to the next day instead of showing 24:00:00.
    const std::int64_t total = std::llround(DateHeure * static_cast<double>(kMillisecondesParJour));
    // Division truncates toward zero, so the day is the integer part and the time is the fraction
    // without its sign. For example, -1.25 gives day -1 at 06:00:00.
    const std::int64_t jours = total / kMillisecondesParJour;
    std::int64_t temps = total % kMillisecondesParJour;
    if (temps < 0) temps = -temps;
    // The rounded day can still leave the range at its edges, hence this second check.
    if (jours < kPremierJour || jours > kDernierJour) return ReelEnTexte(DateHeure);

    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{jours - kDecalageUnix}}};
    // The year is padded to two digits only, so 2024 stays whole while year 5 shows "05".
    std::string texte = DeuxChiffres(static_cast<int>(static_cast<unsigned>(date.day()))) + "/" +
                        DeuxChiffres(static_cast<int>(static_cast<unsigned>(date.month()))) + "/" +
                        DeuxChiffres(static_cast<int>(date.year()));
    // Milliseconds are dropped. A time under one second writes no time part, so midnight gives the
    // date alone.
    const int secondes = static_cast<int>(temps / 1000);
    if (AvecHeure && secondes > 0) {
        // Appended piece by piece (a chain of temporaries trips g++ 12's -Wrestrict).
        texte += ' ';
        texte += DeuxChiffres(secondes / 3600);
        texte += ':';
        texte += DeuxChiffres(secondes / 60 % 60);
        texte += ':';
        texte += DeuxChiffres(secondes % 60);
    }
    return texte;
}

std::string AlignementEnTexte(std::int64_t Alignement) {
    // Any code other than 1 or 2, including 0 and negative codes, falls back to left-justified.
    switch (Alignement) {
        case 1:
            return "taRightJustify";
        case 2:
            return "taCenter";
        default:
            return "taLeftJustify";
    }
}

std::string StylesPoliceEnTexte(std::uint32_t Styles) {
    std::string texte;
    // The names run together with no separator; for example, 5 gives "fsBoldfsUnderline".
    if (Styles & 1) texte += "fsBold";
    if (Styles & 2) texte += "fsItalic";
    if (Styles & 4) texte += "fsUnderline";
    if (Styles & 8) texte += "fsStrikeOut";
    return texte;
}

std::string ChampsDeBitsEnTexte(const TypeChampsDeBits& Champs) {
    std::string texte;
    texte.reserve(Champs.size());
    // Writes one character per bit, first element first.
    for (bool b : Champs)
        texte += b ? '1' : '0';
    return texte;
}

std::string ReelEnTexte(double Valeur) {
    return detail::TexteNombreGeneralLocal(Valeur);
}

std::string DomaineEnTexte(const TypeDomaineHebdomadaire& Semaines) {
    // The text is always 52 characters long, and character k-1 stands for week k.
    std::string texte(52, '0');
    for (int k = 1; k <= 52; ++k)
        if (Semaines.Contient(k)) texte[static_cast<std::size_t>(k - 1)] = '1';
    return texte;
}

TypeDomaineHebdomadaire TexteEnDomaine(std::string_view Texte) {
    TypeDomaineHebdomadaire semaines;
    // Characters past the 52nd are ignored, and a short text leaves the remaining weeks out. Any
    // character other than '1' counts as absent.
    for (std::size_t k = 1; k <= 52 && k <= Texte.size(); ++k)
        if (Texte[k - 1] == '1') semaines.Inclure(static_cast<std::int32_t>(k));
    return semaines;
}

std::uint32_t TexteEnCardinal(std::string_view Texte) {
    // More than 10 digits cannot fit in 32 bits. A 64-bit sum of at most 10 digits cannot
    // overflow, so the final check catches 4294967296 and above. Empty, signed or non-digit text
    // gives 0, as does "0".
    if (Texte.empty() || Texte.size() > 10) return 0;
    std::uint64_t valeur = 0;
    for (char c : Texte) {
        if (c < '0' || c > '9') return 0;
        valeur = valeur * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return valeur > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(valeur);
}

// Splits at the first occurrence: "a,b,c" with "," leaves Tete "a" and Texte "b,c". Without the
// separator, the whole text moves to Tete. The clear is needed because a moved-from string has an
// unspecified value.
void DecouperAuSeparateur(std::string& Texte, std::string_view Separateur, std::string& Tete) {
    if (Separateur.empty()) throw std::invalid_argument("DecouperAuSeparateur : s\xC3\xA9parateur vide");
    const std::size_t position = Texte.find(Separateur);
    if (position == std::string::npos) {
        Tete = std::move(Texte);
        Texte.clear();
        return;
    }
    Tete.assign(Texte, 0, position);
    Texte.erase(0, position + Separateur.size());
}

bool EssayerDecouperAuSeparateur(std::string& Texte, std::string_view Separateur, std::string& Tete) {
    // The throwing case becomes false; otherwise the answer is true, whether or not the separator
    // was found.
    if (Separateur.empty()) return false;
    DecouperAuSeparateur(Texte, Separateur, Tete);
    return true;
}

/*
 * Turns setting and export values into texts and back: booleans, integers, zero-padded numbers,
 * date-times, weekly domains, font styles, alignments and colours, with a text splitter and a
 * control placement helper. Each method is a static that works on its arguments alone;
 * DateHeureVersChaine takes its date part from DecoderDate and writes each field with two digits.
 */
#include "timetable/calendar/methodes_conversion_chaine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "foundation/text/majuscules_locale.h"
#include "timetable/calendar/deux_chiffres.h"

TV_DEFINIR_CLASSE(TMethodesConversionChaine, TClasseNonInstanciable)

namespace {}  // namespace

// Upper-cases first, so "vrai" and "True" match; blanks are not trimmed, so " 1" is False.
bool TMethodesConversionChaine::ChaineVersBooleen(const std::string& Texte) {
    const std::string t = MajusculesLocale(Texte);
    return t == "1" || t == "TRUE" || t == "VRAI";
}

std::string TMethodesConversionChaine::BooleenVersChaine(bool Valeur) {
    return Valeur ? "vrai" : "faux";
}

// Only spaces are trimmed, and one leading "+" is skipped because from_chars does not accept it; a
// trailing character, an empty text or a value outside Int32 all answer 0.
std::int32_t TMethodesConversionChaine::ChaineVersEntier(const std::string& Texte) {
    std::size_t debut = 0, fin = Texte.size();
    while (debut < fin && Texte[debut] == ' ')
        ++debut;
    while (fin > debut && Texte[fin - 1] == ' ')
        --fin;
    if (debut < fin && Texte[debut] == '+') ++debut;
    std::int32_t valeur = 0;
    const auto r = std::from_chars(Texte.data() + debut, Texte.data() + fin, valeur);
    if (r.ec != std::errc() || r.ptr != Texte.data() + fin) return 0;
    return valeur;
}

std::string TMethodesConversionChaine::EntierVersChaineZeros(std::int32_t Valeur, std::int32_t Largeur) {
    const bool negatif = Valeur < 0;
    // Negating in 64 bits keeps INT32_MIN from overflowing; the sign counts towards the width: -5
    // at width 3 gives "-05".
    std::string chiffres = std::to_string(negatif ? -static_cast<std::int64_t>(Valeur) : Valeur);
    const std::int32_t manque = Largeur - static_cast<std::int32_t>(chiffres.size()) - (negatif ? 1 : 0);
    if (manque > 0) chiffres.insert(0, static_cast<std::size_t>(manque), '0');
    return negatif ? "-" + chiffres : chiffres;
}

std::string TMethodesConversionChaine::DateHeureVersChaine(TDateHeure Date, bool AvecHeure) {
    const TDateCivile d = DecoderDate(Date);
    std::string texte = calendrier::DeuxChiffres(d.Jour) + "/" + calendrier::DeuxChiffres(d.Mois) + "/" +
                        std::to_string(d.Annee);
    // A non-finite date decodes as day 0, 30/12/1899, and gets no time.
    if (!AvecHeure || !std::isfinite(Date)) return texte;
    // The time comes from the fraction's magnitude, rounded to the second; the modulo turns a
    // rounding up to 86400 into 0, so a time within half a second of midnight is left out. 0.5
    // gives 43200 s, " 12:00:00".
    const double fraction = std::fabs(Date - std::trunc(Date));
    const auto secondes = static_cast<std::int64_t>(std::llround(fraction * 86400.0)) % 86400;
    if (secondes == 0) return texte;
    return texte + " " + calendrier::DeuxChiffres(secondes / 3600) + ":" +
           calendrier::DeuxChiffres(secondes / 60 % 60) + ":" + calendrier::DeuxChiffres(secondes % 60);
}

std::string TMethodesConversionChaine::DomaineVersChaine(const TypeDomaineHebdomadaire& Ensemble) {
    return TMethodesDomaine::EnChaineBinaire(Ensemble);
}

std::string TMethodesConversionChaine::TableauBooleensVersChaine(const std::vector<bool>& Tableau) {
    std::string texte;
    texte.reserve(Tableau.size());
    for (bool b : Tableau)
        texte += b ? '1' : '0';
    return texte;
}

std::string TMethodesConversionChaine::AlignementVersChaine(std::int32_t Alignement) {
    if (Alignement == 1) return "taRightJustify";
    if (Alignement == 2) return "taCenter";
    return "taLeftJustify";
}

// Styles are joined without a separator: 3 gives "fsBoldfsItalic"; bits above 3 are ignored.
std::string TMethodesConversionChaine::StylesPoliceVersChaine(std::uint8_t Styles) {
    std::string texte;
    if (Styles & 1) texte += "fsBold";
    if (Styles & 2) texte += "fsItalic";
    if (Styles & 4) texte += "fsUnderline";
    if (Styles & 8) texte += "fsStrikeOut";
    return texte;
}

std::string TMethodesConversionChaine::CouleurVersChaine(std::uint32_t Couleur) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string texte = "#";
    for (int octet = 0; octet < 3; ++octet) {
        // Low byte first: 0x00FF8000 gives "#0080FF"; bits above 24 are ignored.
        const std::uint32_t v = Couleur >> (8 * octet) & 0xFF;
        texte += kHex[v >> 4];
        texte += kHex[v & 15];
    }
    return texte;
}

std::string TMethodesConversionChaine::ExtraireJusquASeparateur(std::string& Source,
                                                                const std::string& Separateur) {
    if (Separateur.empty()) return Source;
    const std::size_t p = Source.find(Separateur);
    if (p == std::string::npos) {
        std::string tout;
        tout.swap(Source);
        return tout;
    }
    // "a;b;c" split on ";" answers "a" and leaves "b;c".
    std::string avant = Source.substr(0, p);
    Source.erase(0, p + Separateur.size());
    return avant;
}

void PlacerControleApres(TPositionControle& Controle, const TPositionControle* Precedent, std::int32_t Left) {
    // The given offset plus the preceding control's right edge, or the offset alone without one;
    // Width is untouched.
    Controle.Left = Left + (Precedent != nullptr ? Precedent->Left + Precedent->Width : 0);
}

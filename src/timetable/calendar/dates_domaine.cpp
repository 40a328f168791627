/*
 * Writes dates with the usual d/m/y letter runs and builds the French text for the first and last
 * dates of a week set. FormaterDate scans a format, groups each run of one letter regardless of
 * case and replaces it by a number or a name. EnChaineDates picks its link words from keywords in
 * the lowered format and computes the start and end dates from the set's first and last weeks. It
 * then reads letter counts from the rest of the format, rebuilds a format from them through
 * FormatDesComptes and passes both dates through FormaterDate.
 */
#include "timetable/calendar/dates_domaine.h"

#include <algorithm>
#include <cctype>

#include "foundation/text/rogner.h"
#include "timetable/calendar/textes_traduits.h"

namespace {

std::string Rogner(std::string_view s) {
    return std::string(RognerBlancs(s));
}

std::string DeuxChiffresDate(std::int32_t n) {
    std::string t = std::to_string(n % 100);
    return t.size() < 2 ? "0" + t : t;
}

// Counts the run of lettre starting at position and moves position past it, so successive calls
// read the counts one after another; a different character yields 0 and leaves position unchanged.
std::int32_t CompterEnTete(const std::string& s, std::size_t& position, char lettre) {
    std::int32_t n = 0;
    while (position < s.size() && s[position] == lettre) {
        ++n;
        ++position;
    }
    return n;
}

struct TComptes {
    std::int32_t j = 0, d = 0, m = 0, y = 0;
};

// The date format of the counts: day names, day, month and year, trimmed, without a final "/".
std::string FormatDesComptes(const TComptes& c) {
    // A numeric month (m = 2) joins the parts with "/", other counts with spaces: d = 2, m = 2, y
    // = 4 give "dd/mm/yyyy", while d = 1, m = 4, y = 4 give "d mmmm yyyy".
    const std::string separateur = c.m == 2 ? "/" : " ";
    std::string f = std::string(static_cast<std::size_t>(c.j), 'd') + " " +
                    std::string(static_cast<std::size_t>(c.d), 'd') + separateur +
                    std::string(static_cast<std::size_t>(c.m), 'm') + separateur +
                    std::string(static_cast<std::size_t>(c.y), 'y');
    f = Rogner(f);
    // Trimming first puts a dangling separator last, so with m = 2 and y = 0 the text "dd/mm/"
    // becomes "dd/mm"; the second trim removes any space left before it.
    while (!f.empty() && f.back() == '/')
        f.pop_back();
    return Rogner(f);
}

}  // namespace

std::string FormaterDate(const std::string& Format, TDateHeure Date) {
    const TDateCivile dc = DecoderDate(Date);
    std::string texte;
    std::size_t i = 0;
    while (i < Format.size()) {
        const char c = Format[i];
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (l != 'd' && l != 'm' && l != 'y') {
            texte += c;
            ++i;
            continue;
        }
        std::size_t n = 0;
        // The run ignores case, so "dD" counts as 2.
        while (i < Format.size() && std::tolower(static_cast<unsigned char>(Format[i])) == l) {
            ++n;
            ++i;
        }
        if (l == 'd') {
            // Three or more "d" give the day name, the long one from four: the tests expect "mer."
            // for "ddd" and "mercredi" for "dddd".
            if (n == 1)
                texte += std::to_string(dc.Jour);
            else if (n == 2)
                texte += DeuxChiffresDate(dc.Jour);
            else
                texte += NomJour(TJourZR::JourDeLaSemaine(Date), n >= 4);
        } else if (l == 'm') {
            if (n == 1)
                texte += std::to_string(dc.Mois);
            else if (n == 2)
                texte += DeuxChiffresDate(dc.Mois);
            else
                texte += NomMois(dc.Mois, n >= 4);
        } else {
            // One or two "y" give two digits and longer runs give the whole year, so "yyy" writes
            // 2024.
            texte += n <= 2 ? DeuxChiffresDate(dc.Annee) : std::to_string(dc.Annee);
        }
    }
    return texte;
}

std::string EnChaineDates(const TypeDomaineHebdomadaire& Ensemble, std::int32_t DecalagePremierJour,
                          std::int32_t DecalageDernierJour, const std::string& Format,
                          TDateHeure PremiereDate) {
    // Week 0 means the set has no week, so there is nothing to date.
    const std::int32_t premiere = TMethodesDomaine::PremiereSemaine(Ensemble);
    if (premiere == 0) return "?";
    const std::int32_t derniere = TMethodesDomaine::DerniereSemaine(Ensemble);
    const bool seule = TMethodesDomaine::NombreSemaines(Ensemble) == 1;
    const bool unJour = DecalagePremierJour == DecalageDernierJour;
    // A single date needs a single week and equal offsets; week 2 with offsets 2 and 2 gives "le
    // 11/09/2024" in the tests.
    const bool uneDate = seule && unJour;

    // Lower-cased and trimmed so that "DUAU..." matches the same keywords as "duau...".
    std::string format = Format;
    std::transform(format.begin(), format.end(), format.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    format = Rogner(format);

    std::string premierMot, secondMot;
    bool tiret = false;
    std::size_t retires = 0;
    // The keywords are searched anywhere, but retires strips that many characters from the front,
    // so the counts are read after the mode words: "duauddmmyyyy" leaves "ddmmyyyy".
    if (format.find("au") != std::string::npos) {
        if (!uneDate) secondMot = plateforme::ChargerChaineRessource(Domaine_RS_DomaineAu);
        if (format.find("du") != std::string::npos) {
            premierMot =
                plateforme::ChargerChaineRessource(uneDate ? Domaine_RS_DomaineLe : Domaine_RS_DomaineDu);
            retires = 4;
        } else {
            retires = 2;
        }
    } else if (format.find("entrele") != std::string::npos) {
        if (uneDate) {
            premierMot = plateforme::ChargerChaineRessource(Domaine_RS_DomaineLe);
        } else {
            premierMot = plateforme::ChargerChaineRessource(Domaine_RS_DomaineEntreLe);
            secondMot = plateforme::ChargerChaineRessource(Domaine_RS_DomaineEtLe);
        }
        retires = 7;
    } else if (format.find("tiret") != std::string::npos) {
        tiret = true;
        // The dash mode never has a first word, and a single date gets no dash.
        if (!uneDate) secondMot = "-";
        retires = 5;
    }
    if (!premierMot.empty()) premierMot += ' ';
    if (!secondMot.empty()) secondMot = " " + secondMot + " ";

    // Week w starts 7 x (w - 1) days after PremiereDate. With 2 Sept 2024, weeks 1 and 3 and
    // offsets 0 and 4 give 2 Sept and 20 Sept.
    const TDateHeure debut = PremiereDate + 7.0 * (premiere - 1) + DecalagePremierJour;
    const TDateHeure fin = PremiereDate + 7.0 * (derniere - 1) + DecalageDernierJour;
    const TDateCivile cd = DecoderDate(debut), cf = DecoderDate(fin);

    // A format made only of mode words leaves an empty rest, so every count is 0.
    const std::string reste = retires < format.size() ? format.substr(retires) : std::string();
    std::size_t p = 0;
    TComptes c;
    // The counts must come in the order j, d, m, y. In "mmdd" the day count stops at "m", so d = 0
    // and m = 2, and the trailing "dd" is never read.
    c.j = CompterEnTete(reste, p, 'j');
    c.d = CompterEnTete(reste, p, 'd');
    c.m = CompterEnTete(reste, p, 'm');
    // "fyy" gives a two-digit year only when the years differ: weeks 1 and 20 give "02/09/24 au
    // 13/01/25", weeks 1 and 3 give "02/09 au 20/09".
    if (reste.compare(p, 3, "fyy") == 0)
        c.y = cd.Annee != cf.Annee ? 2 : 0;
    else
        c.y = CompterEnTete(reste, p, 'y');

    if (uneDate) return Rogner(premierMot + FormaterDate(FormatDesComptes(c), debut));

    const std::string texteFin = FormaterDate(FormatDesComptes(c), fin);
    TComptes cDebut = c;
    // With the month in letters and one year, the start drops its year, and also its month when
    // both months match: "dmmmmyyyy" over weeks 1 and 3 gives "du 2 au 20 septembre 2024". Numeric
    // months and the dash mode keep the full start.
    if (!tiret && c.y > 0 && c.m > 2 && cd.Annee == cf.Annee) {
        cDebut.y = 0;
        if (cd.Mois == cf.Mois) cDebut.m = 0;
    }
    const std::string texteDebut = FormaterDate(FormatDesComptes(cDebut), debut);
    return Rogner(premierMot + texteDebut + secondMot + texteFin);
}

/*
 * Gives the calendar's translated day, month and hour texts. Each text is looked up by key in the
 * dictionary, and a French CP1252 default is used when the lookup yields nothing.
 */
#include "timetable/calendar/textes_traduits.h"

#include <array>

#include "i18n/dictionnaire.h"

namespace {

// The French defaults, indexed by day minus 1 with Monday first; each key array is aligned with
// its default array, entry for entry.
constexpr std::array<const char*, 7> kJoursComplets{"lundi",    "mardi",  "mercredi", "jeudi",
                                                    "vendredi", "samedi", "dimanche"};
constexpr std::array<const char*, 7> kJoursCourts{"lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."};
constexpr std::array<const char*, 7> kClesJoursComplets{
    "VelConstLundi",    "VelConstMardi",  "VelConstMercredi", "VelConstJeudi",
    "VelConstVendredi", "VelConstSamedi", "VelConstDimanche"};
constexpr std::array<const char*, 7> kClesJoursCourts{"VelConstLun.4", "VelConstMar.4", "VelConstMer.4",
                                                      "VelConstJeu.4", "VelConstVen.4", "VelConstSam.4",
                                                      "VelConstDim.4"};
// CP1252 bytes written as hex escapes. "d\xE9" is split from "cembre" because 'c' is a hex digit
// and would otherwise extend the escape.
constexpr std::array<const char*, 12> kMoisComplets{"janvier",
                                                    "f\xE9vrier",
                                                    "mars",
                                                    "avril",
                                                    "mai",
                                                    "juin",
                                                    "juillet",
                                                    "ao\xFBt",
                                                    "septembre",
                                                    "octobre",
                                                    "novembre",
                                                    "d\xE9"
                                                    "cembre"};
constexpr std::array<const char*, 12> kMoisCourts{"janv.",
                                                  "f\xE9v"
                                                  "r.",
                                                  "mars",
                                                  "avr.",
                                                  "mai",
                                                  "juin",
                                                  "juil.",
                                                  "ao\xFBt",
                                                  "sept.",
                                                  "oct.",
                                                  "nov.",
                                                  "d\xE9"
                                                  "c."};

}  // namespace

std::string TexteTraduit(std::string_view Cle, std::string_view Defaut) {
    std::string texte;
    Traduire(Cle, texte);
    // An empty translation also falls back to the default, so a key can never produce an empty
    // text.
    if (texte.empty()) texte = Defaut;
    return texte;
}

std::string NomJour(std::int32_t Jour, bool Complet) {
    // Anything outside 1..7 gives empty without a lookup.
    if (Jour < 1 || Jour > 7) return {};
    const auto i = static_cast<std::size_t>(Jour - 1);
    return Complet ? TexteTraduit(kClesJoursComplets[i], kJoursComplets[i])
                   : TexteTraduit(kClesJoursCourts[i], kJoursCourts[i]);
}

std::string NomMois(std::int32_t Mois, bool Complet) {
    if (Mois < 1 || Mois > 12) return {};
    const auto i = static_cast<std::size_t>(Mois - 1);
    // The month number becomes the end of the key: month 3 gives "VelConstMois3", or
    // "VelConstMoisCourt3" for the short form.
    const std::string cle = (Complet ? "VelConstMois" : "VelConstMoisCourt") + std::to_string(Mois);
    return TexteTraduit(cle, Complet ? kMoisComplets[i] : kMoisCourts[i]);
}

std::string SuffixeHeure() {
    return TexteTraduit("VelConstSuffixeHeure", "h");
}

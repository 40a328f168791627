/*
 * Links the reference tables with the parameters. The preferences block's four places (flag, first
 * place, last place, length) and its 0x80030004 value are copied into the status parameters and
 * back. Each intake is followed by a normalisation against the grid's places per day and per hour.
 * The CFA flag is read from the base parameters through a source installed once.
 */
#include "timetable/reference/liens_parametres.h"

#include "timetable/parameters/grille.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/parameters/preferences.h"
#include "timetable/reference/familles.h"
#include "timetable/reference/statuts.h"

namespace {
bool OptionCFA() {
    return ParametresBase().OptionCFA != 0;
}

void Normaliser(bool AvecValeurs) {
    NormaliserParametresStatut(AvecValeurs, Grille().PlacesParJour, Grille().PlacesParHeure);
}
}  // namespace

void NormaliserStatutsPreferences() {
    Normaliser(false);
}

void PrendreStatutsPreferences(const TStatutsPreferences& s) {
    TParametresStatuts v;
    // Any nonzero flag counts as set; DonnerStatutsPreferences gives it back as 1, so 5 comes back
    // as 1.
    v.StatutFenetre = s.Places[0] != 0;
    v.PremierePlaceFenetre = s.Places[1];
    v.DernierePlaceFenetre = s.Places[2];
    v.LongueurFenetre = s.Places[3];
    v.Valeur0004 = s.Statut0004;  // the block's reader fills it later in the block
    AffecterParametresStatuts(v);
    Normaliser(true);
}

void DonnerStatutsPreferences(TStatutsPreferences& s) {
    const TParametresStatuts& v = ParametresStatuts();
    s.Places = {static_cast<std::uint16_t>(v.StatutFenetre ? 1 : 0),
                static_cast<std::uint16_t>(v.PremierePlaceFenetre),
                static_cast<std::uint16_t>(v.DernierePlaceFenetre),
                static_cast<std::uint16_t>(v.LongueurFenetre)};
    s.Statut0004 = v.Valeur0004;
}

void InstallerLiensParametresReference() {
    DefinirSourceDrapeauCFA(&OptionCFA);
}

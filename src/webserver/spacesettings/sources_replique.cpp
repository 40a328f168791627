/*
 * Answers the publication settings' questions by reading the replica's base parameters, sites and
 * grid. Each call builds its answer again from the current state, and nothing is cached between
 * calls.
 */
#include "webserver/spacesettings/sources_replique.h"

#include "timetable/calendar/libelles_heures.h"
#include "timetable/parameters/grille.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/parameters/variables_parametres.h"
#include "timetable/reference/jours_feries.h"
#include "timetable/sites/sites.h"

std::string NomEtablissementReplique() {
    return VariablesParametres().NomEtablissement;
}

bool GestionDesSitesReplique() {
    return ObtenirSites().GestionSitesActive() != 0;
}

TDonneesParametresGeneraux ParametresGenerauxReplique() {
    TDonneesParametresGeneraux d;
    const TParametresBase& p = ParametresBase();
    d.PremiereDate = p.PremiereDate;
    // The structure keeps the day before the last date, so one day is taken off what the base
    // reports.
    d.DerniereDate = p.DerniereDate() - 1;
    const std::uint8_t jours = p.GetJoursOuvres();
    // Bit j of the base's working-day byte gives index j-1, so bit 1 is Monday and bit 0 is never
    // read. For example, a byte of 0x3E marks Monday to Friday.
    for (int j = 1; j <= 7; ++j)
        d.JoursOuvres[static_cast<std::size_t>(j - 1)] = (jours >> j & 1) != 0;
    // The closed period: the weeks of the year already passed (the base's passed weeks, kept up to date by
    // the weekly update of the global data module).
    d.PeriodeCloturee = TypeDomaineHebdomadaire{};
    for (std::int32_t w = 1; w <= 52; ++w)
        if (p.SemainesPassees.Contient(w)) d.PeriodeCloturee.Inclure(w);
    d.NombreJoursOuvres = p.NombreJoursOuvres();
    // There are always 365 marks, whatever the length of the year. Mark k is for the day
    // PremiereDate + k.
    d.JoursFeries.assign(365, false);
    for (int k = 0; k < 365; ++k)
        d.JoursFeries[static_cast<std::size_t>(k)] = EstJourFerie(p.PremiereDate + k);
    const TGrille& g = Grille();
    d.PlacesParHeure = g.PlacesParHeure;
    d.PlacesParJour = g.PlacesParJour;
    d.LibellesHeures.clear();
    for (int place = 0; place < g.PlacesParJour; ++place)
        d.LibellesHeures.push_back(LibelleHeure(0, place));
    // The end label is LibelleHeure with first argument 1 on the last place. With no places, both
    // the list and the end label stay empty.
    d.LibelleFin = g.PlacesParJour > 0 ? LibelleHeure(1, g.PlacesParJour - 1) : std::string();
    return d;
}

#include "webserver/spacesettings/sources_replique.h"

#include "timetable/calendar/libelles_heures.h"
#include "timetable/parameters/grille.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/parameters/variables_parametres.h"
#include "timetable/reference/jours_feries.h"
#include "timetable/sites/sites.h"
#include "webserver/spacesettings/sources_publication.h"

namespace {

bool ParametresGenerauxReplique(TDonneesParametresGeneraux& D) {
    const TParametresBase& p = ParametresBase();
    D.PremiereDate = p.PremiereDate;
    D.DerniereDate = p.DerniereDate() - 1;
    const std::uint8_t jours = p.GetJoursOuvres();
    for (int j = 1; j <= 7; ++j)
        D.JoursOuvres[static_cast<std::size_t>(j - 1)] = (jours >> j & 1) != 0;
    // The closed period: the weeks of the year already passed (the base's passed weeks, kept up to date by
    // the weekly update of the global data module).
    D.PeriodeCloturee = TypeDomaineHebdomadaire{};
    for (std::int32_t w = 1; w <= 52; ++w)
        if (p.SemainesPassees.Contient(w)) D.PeriodeCloturee.Inclure(w);
    D.NombreJoursOuvres = p.NombreJoursOuvres();
    D.JoursFeries.assign(365, false);
    for (int k = 0; k < 365; ++k)
        D.JoursFeries[static_cast<std::size_t>(k)] = EstJourFerie(p.PremiereDate + k);
    const TGrille& g = Grille();
    D.PlacesParHeure = g.PlacesParHeure;
    D.PlacesParJour = g.PlacesParJour;
    D.LibellesHeures.clear();
    for (int place = 0; place < g.PlacesParJour; ++place)
        D.LibellesHeures.push_back(LibelleHeure(0, place));
    D.LibelleFin = g.PlacesParJour > 0 ? LibelleHeure(1, g.PlacesParJour - 1) : std::string();
    return true;
}

}  // namespace

void BrancherSourcesReplique() {
    TSourcesPublication& s = SourcesPublication();
    s.NomEtablissement = [] { return VariablesParametres().NomEtablissement; };
    s.GestionDesSites = [] { return ObtenirSites().GestionSitesActive() != 0; };
    s.ParametresGeneraux = &ParametresGenerauxReplique;
}

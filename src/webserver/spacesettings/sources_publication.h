// The base's general data that the publication settings write (read from the replica by
// spacesettings/sources_replique.h), and the one source from outside the library, installed by the HTTP data
// module: the page keyword of each space (unset: empty, and reported to the error sink: the home page would
// link the space to no address).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/system/domaine_hebdomadaire.h"

// The base's calendar and day settings written in the general parameters of the spaces.
struct TDonneesParametresGeneraux {
    double PremiereDate = 0;  // first date of the timetable year (days since 30/12/1899)
    double DerniereDate = 0;  // the day before its last date
    std::vector<bool> JoursOuvres = std::vector<bool>(7, false);  // Monday to Sunday
    TypeDomaineHebdomadaire PeriodeCloturee;
    std::int32_t NombreJoursOuvres = 0;
    std::vector<bool> JoursFeries;  // one per day from the first date
    std::int32_t PlacesParHeure = 0;
    std::int32_t PlacesParJour = 0;
    std::int32_t DebPauseDejeune = 0;
    std::int32_t FinPauseDejeune = 0;
    // The label of each place of the day (empty when undefined) and the label of the end of the last place.
    std::vector<std::string> LibellesHeures;
    std::string LibelleFin;
    bool PauseDejeuneDefinie = false;
    // The base's lunch-break option set: the first and third options.
    bool PauseOption1 = false;
    bool PauseOption3 = false;
};

struct TSourcesPublication {
    std::function<std::string(std::int32_t Espace)> MotCleEspace;  // the page keyword of a space 0 to 2
};

TSourcesPublication& SourcesPublication();

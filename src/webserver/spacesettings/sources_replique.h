// What the publication settings read from the replica, when asked: the establishment name of the base
// parameters (NomEtablissementReplique), whether sites are managed (GestionDesSitesReplique), and the general
// data of the spaces (ParametresGenerauxReplique: first date, the day before the last date, working days
// Monday first, their count, one holiday mark per day of the year from the first date, places per hour and
// per day, the hour label of each place of the day and the end label of the last, the closed period: the
// base's passed weeks 1 to 52). The lunch break has no source in the replica's parameters: it is never
// defined, and no lunch-break element is written. The page keywords stay with the HTTP data module
// (sources_publication.h).
#pragma once

#include <string>

#include "webserver/spacesettings/sources_publication.h"

std::string NomEtablissementReplique();
bool GestionDesSitesReplique();
TDonneesParametresGeneraux ParametresGenerauxReplique();

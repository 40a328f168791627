// The publication settings' outside sources read from the replica (sources_publication.h): the
// establishment name of the base parameters, whether sites are managed, and the general data of the spaces
// (first date, the day before the last date, working days Monday first, their count, one holiday mark per
// day of the year from the first date, places per hour and per day, the hour label of each place of the day
// and the end label of the last, the closed period: the base's passed weeks 1 to 52). The lunch break has no
// source in the replica's parameters: no lunch-break element is written. The page keywords stay with the HTTP data
// module. Run once at start-up
// (InitialiserModulePublication); the sources read the replica when asked.
#pragma once

void BrancherSourcesReplique();

// The sessions of a course read from the timetable replica (ISourceSeances of liste_seances.h).
//
// Courses are named by their network numbers. LireCours: the course's kind, its parent's network number
// (0 when none), state, week set, place, LibellePlaceCours without end hour and its typology text; False for
// an unknown course. CoursFils: the children of a parent, by record number. RessourcesCours: every resource
// published on the web attached to the course, one entry per relation (kind, name and the relation's week
// set). Reads the replica through the row readers and moves no table's cursor: any thread may read while
// nothing changes the replica.
#pragma once

#include "webserver/publishing/sessions/liste_seances.h"

class TSourceSeancesReplique : public ISourceSeances {
  public:
    bool LireCours(std::int32_t Numero, TCoursSeances& Cours) override;
    std::vector<std::int32_t> CoursFils(std::int32_t Parent) override;
    std::vector<TRessourceSeances> RessourcesCours(std::int32_t Cours) override;
    double PremiereDate() override;
    std::int32_t PlacesParJour() override;
};

// The process-wide source the dispatcher's composer uses.
TSourceSeancesReplique& SourceSeancesReplique();

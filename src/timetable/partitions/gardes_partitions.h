// Scope guards of this theme's walks: each saves a table's current row on the table's own stack of
// current rows and reads it again when the scope ends (exceptions included).
#pragma once

#include "timetable/partitions/vel_liens_partie.h"
#include "timetable/partitions/vel_partition.h"
#include "timetable/resources/ressource.h"

template <void (*Sauver)(), void (*Restaurer)()>
class TGardeCurseur {
  public:
    TGardeCurseur() { Sauver(); }
    ~TGardeCurseur() { Restaurer(); }
    TGardeCurseur(const TGardeCurseur&) = delete;
    TGardeCurseur& operator=(const TGardeCurseur&) = delete;
};

// The guards of the tables that several units of the theme walk.
using TGardeRessource = TGardeCurseur<&SauverRessourceCourante, &RestaurerRessourceCourante>;
using TGardePartition = TGardeCurseur<&SauverPartitionCourante, &RestaurerPartitionCourante>;
using TGardeLien = TGardeCurseur<&SauverLienPartieCourant, &RestaurerLienPartieCourant>;

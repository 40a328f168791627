// Test support of the publication settings table: a replica base made network base 0 at 6.0.7 with the
// publication settings unit installed and every table created empty (Ouvrir), and the tables freed, network
// base 0 unset and the installed units removed again (Fermer).
#pragma once

#include "timetable/base/essai_octets_test.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "webserver/spacesettings/table_publication.h"

namespace essai_base_publication {

inline void Ouvrir(TVelNetBase& Base) {
    DefinirNetBaseZero(&Base);
    NumerosTables().fill(-1);
    InstallerTablePublication();
    Base.SetVersion(essai_octets::Version(6, 0, 7));
    CreerTablesReplique();
}

inline void Fermer() {
    LibererTablesReplique();
    DefinirNetBaseZero(nullptr);
    RoutinesTables() = {};
}

}  // namespace essai_base_publication

// The rights context of the timetable tests: no one logged in on an empty user base, which the rules map to
// the modification mask, as a program connected in modification mode before its login. The timetable test
// program's environment installs it; a test that sets a context of its own puts this one back when it ends
// (RetablirContexteAutorisationsEssai), as an unset context refuses every right.
#pragma once

#include <string>

#include "clientserver/userbase/base_utilisateurs.h"
#include "timetable/global/autorisations.h"

inline void RetablirContexteAutorisationsEssai() {
    // Never freed: the context may be read until the program's end.
    static auto* base = new TBaseUtilisateurs;
    DefinirContexteAutorisations(base, [] { return std::string(); });
}

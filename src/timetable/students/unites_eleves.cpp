/*
 * Installs the routines of the students and enrolments table units on every call, and traces the
 * initialisation of the theme's three modules once per process; the finaliser traces them back.
 */
#include "timetable/students/unites_eleves.h"

#include <iterator>

#include "foundation/trace/trace_module.h"
#include "timetable/reference/unite_reference.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"

namespace {
constexpr const char* kModulesEleves[] = {"VelEleve", "VelRelationRessourceEleve",
                                          "VelAffRelationRessourceEleve"};
}  // namespace

void InstallerUnitesEleves() {
    // Only the first call runs the lambda, so later installs re-register the routines but trace
    // nothing.
    static const bool trace = [] {
        for (const char* module : kModulesEleves)
            TracerModule(TexteInitialisationModule(module));
        return true;
    }();
    (void)trace;
    InstallerUniteReference<UEleve>();
    InstallerUniteReference<URelationEleve>();
}

void FinaliserUnitesEleves() {
    // Walks the module names backwards, so finalisation is traced in the reverse order of
    // initialisation.
    for (auto it = std::rbegin(kModulesEleves); it != std::rend(kModulesEleves); ++it)
        TracerModule(TexteFinalisationModule(*it));
}

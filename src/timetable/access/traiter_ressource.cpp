/*
 * Calls a routine for the current resource and for the resources its kind brings in, walking
 * relations and stopping on the first non-zero answer. A process-wide state holds one routine and
 * one visited set per call in progress. The public entry pushes them, and a guard pops them even
 * when an exception leaves. Every helper reads only the innermost (last) entries. Traiter picks
 * the walk by kind, Liees and Diplomes save and restore the current resource around each walk, and
 * the entry puts back the starting record at the end.
 */
#include "timetable/access/traiter_ressource.h"

#include <set>
#include <stdexcept>
#include <vector>

#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/ressource.h"

namespace {

// Routines and Visites grow and shrink together, one entry per call in progress; ModeMemorise
// carries a group call's Mode to its member lambda, and a nested group call overwrites it.
struct TEtat {
    std::vector<std::function<std::uint8_t()>> Routines;
    std::vector<std::set<std::uint32_t>> Visites;
    std::uint8_t ModeMemorise = 0;
};
// Function-local static, built on first use and shared by every call.
TEtat& Etat() {
    static TEtat e;
    return e;
}

// The current record number, 0 when there is no table; 0 is then read as no current resource.
std::uint32_t Courante() {
    return URessource::Table != nullptr ? XiNumeroCourant(URessource::Table) : 0;
}

// Precondition: at least one call in progress, since back() on an empty vector is undefined.
std::uint8_t Appeler() {
    return Etat().Routines.back()();
}

// The routine for the current resource unless this call already visited it.
std::uint8_t AppelerFiltre() {
    // insert reports false for a number already in this call's set, so a second reach answers 0
    // without calling and lets the walk go on.
    if (!Etat().Visites.back().insert(Courante()).second) return 0;
    return Appeler();
}

// The resources related to the current one (ParcourirRessourcesLiees), Action for each until it answers
// non-zero (that answer, else 0); the current resource restored.
std::uint8_t Liees(bool Mode, const std::function<std::uint8_t()>& Action) {
    SauverRessourceCourante();
    std::uint8_t r = 0;
    // r keeps the last answer, so a walk over no resource leaves it 0.
    ParcourirRessourcesLiees(Mode, [&] { return (r = Action()) != 0; });
    RestaurerRessourceCourante();
    return r;
}

// The diplomas containing the current resource (ParcourirRessourcesContenant), likewise.
std::uint8_t Diplomes(const std::function<std::uint8_t()>& Action) {
    SauverRessourceCourante();
    std::uint8_t r = 0;
    ParcourirRessourcesContenant(GR_Diplome, [&] { return (r = Action()) != 0; });
    RestaurerRessourceCourante();
    return r;
}

// A part or option: the diplomas containing it, then (when none stopped) itself and its relations through
// the filter.
std::uint8_t TraiterPartie(bool Mode) {
    // Diplomes calls Appeler unfiltered, so a containing diploma is called even when this call has
    // already visited it.
    std::uint8_t r = Diplomes(&Appeler);
    if (r != 0) return r;
    // Marks the part visited, so it is skipped if its own relation walk reaches it.
    r = AppelerFiltre();
    if (r != 0) return r;
    return Liees(Mode, &AppelerFiltre);
}

std::uint8_t Traiter(bool AvecMembres, bool Mode) {
    // Record number 0 means no current row: nothing is called.
    if (URessource::Table == nullptr || Courante() == 0) return 0;
    switch (URessource::Ligne()->Genre) {
        case GR_Enseignant:
        case GR_Salle:
            return Appeler();
        case GR_Groupe: {
            if (!AvecMembres) return Appeler();
            // Set before the routine runs, so a nested group call made by the routine replaces it
            // for this call's member walks.
            Etat().ModeMemorise = Mode ? 1 : 0;
            const std::uint8_t r = Appeler();
            if (r != 0) return r;
            // With a group holding a diploma D and a part P that D also holds, the calls are
            // group, D, P (through D's relations, now visited), then D again as the diploma
            // containing P, while P itself is filtered out.
            return Liees(false, []() -> std::uint8_t {
                const bool mode = Etat().ModeMemorise != 0;
                switch (URessource::Ligne()->Genre) {
                    case GR_Diplome: {
                        const std::uint8_t d = Appeler();
                        if (d != 0) return d;
                        return Liees(mode, &AppelerFiltre);
                    }
                    case GR_Partie:
                    case GR_Option:
                        return TraiterPartie(mode);
                    default:
                        return 0;
                }
            });
        }
        case GR_Diplome: {
            const std::uint8_t r = Appeler();
            if (r != 0) return r;
            return Liees(Mode, &AppelerFiltre);
        }
        case GR_Partie:
        case GR_Option: {
            // Only here does a part pass itself through the filter and walk its own relations.
            if (AvecMembres) return TraiterPartie(Mode);
            const std::uint8_t r = Diplomes(&Appeler);
            // Without members, neither the part nor the diplomas go through the filter.
            return r != 0 ? r : Appeler();
        }
        default:
            return 0;
    }
}

}  // namespace

// Counts calls in progress for both forms, since the pointer form goes through the function form.
int ProfondeurTraiterRessource() {
    return static_cast<int>(Etat().Routines.size());
}

std::uint8_t TraiterRessourceEtMembres(bool AvecMembres, bool Mode,
                                       const std::function<std::uint8_t()>& Methode) {
    TEtat& e = Etat();
    // Checked before pushing, so a refused 13th call leaves both stacks as they were.
    if (e.Routines.size() >= kProfondeurTraiterRessource)
        throw std::length_error("TraiterRessourceEtMembres : plus de 12 appels imbriqués");
    e.Routines.push_back(Methode);
    e.Visites.emplace_back();
    // The destructor pops both stacks whether Traiter returns or throws, which keeps the depth
    // balanced after an exception.
    struct TDepiler {
        ~TDepiler() {
            Etat().Routines.pop_back();
            Etat().Visites.pop_back();
        }
    } depiler;
    const std::uint32_t r = Courante();
    const std::uint8_t resultat = Traiter(AvecMembres, Mode);
    // The routine and the walks may move the current row; the start is put back only when there
    // was one.
    if (URessource::Table != nullptr && r != 0) XiLireNumero(URessource::Table, r);
    return resultat;
}

std::uint8_t TraiterRessourceEtMembres(bool AvecMembres, bool Mode, TypeRoutineRessource Routine,
                                       void* Donnee) {
    // A null routine answers 0 and pushes nothing.
    if (Routine == nullptr) return 0;
    return TraiterRessourceEtMembres(AvecMembres, Mode, [Routine, Donnee] { return Routine(Donnee); });
}

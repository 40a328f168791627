/*
 * Sweeps the 42 replica tables through the routines RoutineEffective gives, whether installed or
 * default, in two fixed orders, and keeps the module state the opening needs: the not-placed
 * value, the places-per-week reader, the colour reset and the after-loading pass. CreerTables
 * always frees the tables before creating them, and it is the only place that reads the not-placed
 * value. OuvrirReplique checks that the base of index 0 is network base 0 before reading, and
 * frees the tables when the reading fails.
 */
#include "timetable/base/vel_ouver.h"

#include <array>

#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/application_reseau.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "foundation/results/erreur.h"
#include "timetable/base/vel_net_base.h"

namespace {

// Table numbers (declaration order) in the order of creation and release.
constexpr std::array<int32_t, kNombreTablesReplique> kOrdreCreation{
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,  // .CIV ... .CUR
    15, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,  // .STP .RES ... .ICR
    31, 32, 33, 34, 35, 36, 37,                              // .PAM ... .LSL
    38,                                                      // .PSI
    16, 17,                                                  // the sites object
    39, 14, 40, 41,                                          // .RRM .MDL .RCM .RAP
};

// Table numbers in the order of the cursor sweeps.
constexpr std::array<int32_t, kNombreTablesReplique> kOrdreCurseurs{
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,  // .CIV ... .CUR
    15, 18, 19, 20, 21, 22, 23, 24, 37,                      // .STP .RES ... .LCL .LSL
    25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,          // .RGC ... .RRE
    38, 16, 17, 39, 14, 40, 41,                              // .PSI, sites, .RRM .MDL .RCM .RAP
};

// Both orders list each number 0..41 once, so each sweep calls one routine per table; a table with
// no installed routine runs its default one.
void Balayer(const std::array<int32_t, kNombreTablesReplique>& Ordre, void (*TRoutinesTable::*Routine)()) {
    for (int32_t i : Ordre)
        RoutineEffective(i, Routine)();
}

// Stays at 20 until the first CreerTables reads the places per week.
int32_t nonPlace = kPlacesParSemaineParDefaut;
TLecturePlacesParSemaine lecturePlaces = nullptr;
void (*reinitialisationValeurs)() = nullptr;

}  // namespace

void CreerTables() {
    // Freeing first is what makes a second creation give empty tables; on tables never created the
    // release does nothing.
    LibererTables();
    Balayer(kOrdreCreation, &TRoutinesTable::Creer);
    // Read only here: a reader installed afterwards, returning 35 for example, leaves the value at
    // 20 until the next CreerTables.
    nonPlace = PlacesParSemaineGrille();
}

void LibererTables() {
    Balayer(kOrdreCreation, &TRoutinesTable::Liberer);
}

void SauverCurseursTables() {
    Balayer(kOrdreCurseurs, &TRoutinesTable::SauverCurseur);
}

void RestaurerCurseursTables() {
    Balayer(kOrdreCurseurs, &TRoutinesTable::RestaurerCurseur);
}

int32_t ValeurNonPlace() {
    return nonPlace;
}

void DefinirLecturePlacesParSemaine(TLecturePlacesParSemaine Lecture) {
    lecturePlaces = Lecture;
}

bool LecturePlacesParSemaineDefinie() {
    return lecturePlaces != nullptr;
}

int32_t PlacesParSemaineGrille() {
    return lecturePlaces != nullptr ? lecturePlaces() : kPlacesParSemaineParDefaut;
}

void ReinitialiserJeuxCouleurs() {
    if (reinitialisationValeurs != nullptr) reinitialisationValeurs();
}

void DefinirReinitialisationValeursAffFamille(void (*Reinitialisation)()) {
    reinitialisationValeurs = Reinitialisation;
}

void FermerReplique() {
    LibererTables();
    SetBaseChargee(false);
    // Without network base 0, or when it has no control file, the step is skipped and the colour
    // reset still runs.
    if (TNetBase* base = NetBaseZero())
        if (IControleBase* controle = base->Controle()) controle->SetFermee(true);
    ReinitialiserJeuxCouleurs();
}

TErreur* OuvrirReplique(plateforme::TStream& Flux, const std::string& Dossier) {
    TNetBase* base = NetBaseParIndice(0);
    if (base == nullptr) return TErreur::Creer("OuvrirReplique : aucune base réseau 0");
    // The tables declare themselves into network base 0: the base read must be that one.
    if (base != NetBaseZero()) return TErreur::Creer("OuvrirReplique : la base 0 n'est pas la réplique");
    // On a failure the tables are freed, so no partly filled table is kept, and the reader's error
    // is returned unchanged.
    TErreur* e = LireBaseDepuisFlux(*base, Flux, Dossier);
    if (e != nullptr) LibererTables();
    return e;
}

namespace {
// A function-local static returned by reference, so the same slot is both read and assigned
// through the call.
void (*&PasseInstallee())() {
    static void (*passe)() = nullptr;
    return passe;
}
}  // namespace

void (*DefinirPasseApresChargement(void (*Passe)()))() {
    // The previous pass is returned so that a caller can put it back later.
    void (*avant)() = PasseInstallee();
    PasseInstallee() = Passe;
    return avant;
}

void PasseApresChargement() {
    if (PasseInstallee() != nullptr) PasseInstallee()();
}

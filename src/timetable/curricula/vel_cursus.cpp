/*
 * Binds one row layout to two replica units, index 13 (.CUR) and 14 (.MDL). One template supplies
 * their keys, the conversions between network record and row, and a declaration that fixes the
 * record size before the generic declaration runs. The free functions hand look-ups to curricula
 * helpers and keep the .CUR cursor on a private stack. InstallerUnitesCursus registers both units
 * and then replaces routine slots, so that the template's Declarer and the .CUR stack are used.
 */
#include "timetable/curricula/vel_cursus.h"

#include <cstring>

#include "clientserver/data/net_base.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/system/version.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/curricula/outils_curricula.h"

namespace {

// Built on first use and kept for the program's life: SauverCursusCourant pushes onto it and
// RestaurerCursusCourant pops from it.
curricula::TPileCurseur& PileCursus() {
    static curricula::TPileCurseur p;
    return p;
}

// Both resets pass an empty local action, so only the reset code goes through
// ExecuterReinitialisation.
void ReinitialiserTableCursus() {
    ExecuterReinitialisation(kReinitialiserCursus, {});
}
void ReinitialiserTableModules() {
    ExecuterReinitialisation(kReinitialiserModules, {});
}

// Checks the connected base's version, or VersionCourante when NetBaseZero gives no base.
bool BaseAvant4099() {
    const TNetBase* base = NetBaseZero();
    const TypeVersion& v = base != nullptr ? base->Version : VersionCourante();
    return EstVersionInferieureA(v, 4, 0, 99, 0, 3);
}

}  // namespace

template <>
void (*const VelCursus::Reinitialiser)() = &ReinitialiserTableCursus;
template <>
void (*const VelModule::Reinitialiser)() = &ReinitialiserTableModules;

// Key fields are given by their addresses in the row buffer from Ligne(). Keys 2 and 3 are unique,
// so a second row with the same name and code in the comparator's order is refused. Key 4 allows
// duplicates and puts MarqueCursus first, compared with ComparerOctetInverse.
template <int32_t Indice>
void TUniteCursusModule<Indice>::DefinirCles() {
    TypeArticleCursus* l = Ligne();
    XiDefinirCle(Table, kCleCursusNomCode, 2, true);
    XiDefinirChampCle(Table, kCleCursusNomCode, 1, l->Nom, sizeof l->Nom, ComparerChaineCourte);
    XiDefinirChampCle(Table, kCleCursusNomCode, 2, l->Code, sizeof l->Code, ComparerChaineCourte);
    XiDefinirCle(Table, kCleCursusCodeNom, 2, true);
    XiDefinirChampCle(Table, kCleCursusCodeNom, 1, l->Code, sizeof l->Code, ComparerChaineCourte);
    XiDefinirChampCle(Table, kCleCursusCodeNom, 2, l->Nom, sizeof l->Nom, ComparerChaineCourte);
    XiDefinirCle(Table, kCleCursusMarqueNom, 2, false);
    XiDefinirChampCle(Table, kCleCursusMarqueNom, 1, &l->MarqueCursus, 1, ComparerOctetInverse);
    XiDefinirChampCle(Table, kCleCursusMarqueNom, 2, l->Nom, sizeof l->Nom, ComparerChaineCourte);
}

template <int32_t Indice>
bool TUniteCursusModule<Indice>::NetVersLigne(const void* Net, void* Ligne_, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const uint8_t*>(Net);
    auto* l = static_cast<TypeArticleCursus*>(Ligne_);
    // Nom always comes from the first 31 bytes. Code is read only from a 52-byte record; with the
    // 31-byte form it is written empty, so the row never keeps an earlier code.
    curricula::CopierTexteCourt(l->Nom, sizeof l->Nom, n, 31);
    if (TailleNet >= 52)
        curricula::CopierTexteCourt(l->Code, sizeof l->Code, n + 31, 21);
    else
        curricula::EcrireTexteCourt(l->Code, sizeof l->Code, "");
    l->MarqueCursus = 1;
    return true;
}

template <int32_t Indice>
bool TUniteCursusModule<Indice>::LigneVersNet(const void* Ligne_, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* n = static_cast<uint8_t*>(Net);
    const auto* l = static_cast<const TypeArticleCursus*>(Ligne_);
    // Zeroing first leaves every byte past each text at zero, and in the 31-byte form only Nom is
    // written.
    std::memset(n, 0, static_cast<size_t>(TailleNet));
    curricula::CopierTexteCourt(n, 31, l->Nom, sizeof l->Nom);
    if (TailleNet >= 52) curricula::CopierTexteCourt(n + 31, 21, l->Code, sizeof l->Code);
    return true;
}

template <int32_t Indice>
void TUniteCursusModule<Indice>::Declarer() {
    // Only .CUR shrinks, to 31 bytes on an old base, while .MDL stays at 52. The size is set
    // before the generic Declarer, so the table is declared at it: a 4.0.98 base declares .CUR at
    // 31.
    TailleNet = (Indice == 13 && BaseAvant4099()) ? 31 : 52;
    TUniteTable<TUniteCursusModule<Indice>>::Declarer();
}

// The template's members are defined only in this file, so both units are instantiated here.
template struct TUniteCursusModule<13>;
template struct TUniteCursusModule<14>;

uint32_t NumeroCursus(uint32_t NumeroReseau) {
    return curricula::EnregistrementDe<VelCursus>(NumeroReseau);
}
uint32_t NumeroReseauCursus(uint32_t Enregistrement) {
    return curricula::NumeroDe<VelCursus>(Enregistrement);
}
bool CursusExiste(uint32_t Enregistrement) {
    return curricula::ExisteEnregistrement<VelCursus>(Enregistrement);
}
uint32_t NumeroModule(uint32_t NumeroReseau) {
    return curricula::EnregistrementDe<VelModule>(NumeroReseau);
}
uint32_t NumeroReseauModule(uint32_t Enregistrement) {
    return curricula::NumeroDe<VelModule>(Enregistrement);
}
bool ModuleExiste(uint32_t Enregistrement) {
    return curricula::ExisteEnregistrement<VelModule>(Enregistrement);
}

bool TrouverCursusParNumero(uint32_t NumeroReseau) {
    return TUniteTable<VelCursus>::TrouverParNumero(NumeroReseau);
}
bool TrouverModuleParNumero(uint32_t NumeroReseau) {
    return TUniteTable<VelModule>::TrouverParNumero(NumeroReseau);
}

void SauverCursusCourant() {
    PileCursus().Sauver(VelCursus::Table);
}
void RestaurerCursusCourant() {
    PileCursus().Restaurer(VelCursus::Table);
}

void InstallerUnitesCursus() {
    InstallerUnite<VelCursus>();
    InstallerUnite<VelModule>();
    RoutinesTables()[VelCursus::IndiceTable].Declarer = &VelCursus::Declarer;
    RoutinesTables()[VelCursus::IndiceTable].SauverCurseur = &SauverCursusCourant;
    RoutinesTables()[VelCursus::IndiceTable].RestaurerCurseur = &RestaurerCursusCourant;
    RoutinesTables()[VelModule::IndiceTable].Declarer = &VelModule::Declarer;
}

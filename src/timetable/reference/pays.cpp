/*
 * Implements the country, place and admission-mode units: their keys, their conversions between
 * network records and rows, their resets, and the lookup of a row's number from its record number.
 * Codes and names are short strings copied field by field. A place's country is kept in the row as
 * a record number of the country table, and on the network as that country's number, converted in
 * each direction through UnitePays::IndiceTable. A deletion needs no conversion in any of the
 * three units.
 */
#include "timetable/reference/pays.h"

#include <cstring>

#include "dataengines/xi/comparateurs_xi.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/unite_reference.h"

namespace cp = champs_pays;
namespace clieu = champs_lieu;
namespace cm = champs_modalite;

namespace {

// The key spans Longueur + 1 bytes so that the short string's length byte is included: a
// 30-character name compares 31 bytes.
void CleNom(TypeTableXi Table, std::int32_t Cle, int Decalage, int Longueur, bool Unique) {
    XiDefinirCle(Table, Cle, 1, Unique);
    XiDefinirChampCle(Table, Cle, 1, static_cast<std::uint8_t*>(Table) + Decalage, Longueur + 1,
                      ComparerChaineCourte);
}

// Reads and writes with the same length, so the destination field gets at most Longueur
// characters.
void CopierChaine(const void* Source, int DecalageSource, void* Destination, int DecalageDestination,
                  int Longueur) {
    reference::EcrireChaine(Destination, DecalageDestination, Longueur,
                            reference::LireChaine(Source, DecalageSource, Longueur));
}

// The number of a row of the unit's table from its record number, the current row kept.
template <class U>
std::int32_t NumeroDe(std::uint32_t Enregistrement) {
    // A missing table or record 0 answers 0 without moving the current row.
    if (U::Table == nullptr || Enregistrement == 0) return 0;
    // The saved pointer is restored after the read, so the caller's current row survives the
    // lookup.
    XiSauverPointeur(U::Table);
    // A record that cannot be read gives 0, the same answer as an absent one.
    const std::int32_t n = XiLireNumero(U::Table, Enregistrement) ? reference::LireI32(U::Table, 0) : 0;
    XiRestaurerPointeur(U::Table);
    return n;
}

}  // namespace

void (*const UnitePays::Reinitialiser)() = &ReinitialiserPays;
void (*const UniteLieux::Reinitialiser)() = &ReinitialiserLieux;
void (*const UniteModalitesAdmission::Reinitialiser)() = &ReinitialiserModalitesAdmission;

// The code key is non-unique, while both name keys are unique, so two countries can share a code
// but not a name or second name.
void UnitePays::DefinirCles() {
    reference::DefinirCleNumero(Table, cp::CleNumero);
    CleNom(Table, cp::CleCode, cp::Code, cp::LongueurCode, false);
    CleNom(Table, cp::CleNom, cp::Nom, cp::LongueurNom, true);
    CleNom(Table, cp::CleNom2, cp::Nom2, cp::LongueurNom, true);
}

// Network offsets 0, 4 and 35: the code takes 4 bytes and each name 31, which makes the 66-byte
// record.
bool UnitePays::NetVersLigne(const void* Net, void* Ligne, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    CopierChaine(Net, 0, Ligne, cp::Code, cp::LongueurCode);
    CopierChaine(Net, 4, Ligne, cp::Nom, cp::LongueurNom);
    CopierChaine(Net, 35, Ligne, cp::Nom2, cp::LongueurNom);
    return true;
}

bool UnitePays::LigneVersNet(const void* Ligne, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    CopierChaine(Ligne, cp::Code, Net, 0, cp::LongueurCode);
    CopierChaine(Ligne, cp::Nom, Net, 4, cp::LongueurNom);
    CopierChaine(Ligne, cp::Nom2, Net, 35, cp::LongueurNom);
    return true;
}

void UniteLieux::DefinirCles() {
    XiDefinirCle(Table, clieu::ClePays, 1, false);
    XiDefinirChampCle(Table, clieu::ClePays, 1, static_cast<std::uint8_t*>(Table) + clieu::Pays, 4,
                      ComparerCardinal);
    reference::DefinirCleNumero(Table, clieu::CleNumero);
    CleNom(Table, clieu::CleNom, clieu::Nom, clieu::LongueurNom, true);
}

// The conversion's result is ignored: an unknown country number leaves the reference at 0 and the
// record is still accepted.
bool UniteLieux::NetVersLigne(const void* Net, void* Ligne, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    CopierChaine(Net, 0, Ligne, clieu::Nom, clieu::LongueurNom);
    std::uint32_t pays = 0;
    reference::NumeroVersEnregistrement(UnitePays::IndiceTable, reference::LireI32(Net, 32), pays);
    reference::EcrireI32(Ligne, clieu::Pays, static_cast<std::int32_t>(pays));
    return true;
}

bool UniteLieux::LigneVersNet(const void* Ligne, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    // Zeroes the record so the padding byte between the name and the country number at 32 is zero.
    std::memset(Net, 0, clieu::TailleNet);
    CopierChaine(Ligne, clieu::Nom, Net, 0, clieu::LongueurNom);
    reference::EcrireI32(
        Net, 32,
        reference::EnregistrementVersNumero(
            UnitePays::IndiceTable, static_cast<std::uint32_t>(reference::LireI32(Ligne, clieu::Pays))));
    return true;
}

void UniteModalitesAdmission::DefinirCles() {
    reference::DefinirCleNumero(Table, cm::CleNumero);
    CleNom(Table, cm::CleNom, cm::Nom, cm::LongueurNom, true);
}

// The record is only the name, 61 bytes from offset 0.
bool UniteModalitesAdmission::NetVersLigne(const void* Net, void* Ligne, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    CopierChaine(Net, 0, Ligne, cm::Nom, cm::LongueurNom);
    return true;
}

bool UniteModalitesAdmission::LigneVersNet(const void* Ligne, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    CopierChaine(Ligne, cm::Nom, Net, 0, cm::LongueurNom);
    return true;
}

void InstallerUnitesPays() {
    InstallerUniteReference<UnitePays>();
    InstallerUniteReference<UniteLieux>();
    InstallerUniteReference<UniteModalitesAdmission>();
}

// Sends the reset code with no data; the reset has no effect on the local table.
void ReinitialiserPays() {
    ExecuterReinitialisation(kReinitialiserPays, {});
}
void ReinitialiserLieux() {
    ExecuterReinitialisation(kReinitialiserLieux, {});
}
void ReinitialiserModalitesAdmission() {
    ExecuterReinitialisation(kReinitialiserModalitesAdmission, {});
}

std::int32_t NumeroPays(std::uint32_t Enregistrement) {
    return NumeroDe<UnitePays>(Enregistrement);
}
std::int32_t NumeroLieu(std::uint32_t Enregistrement) {
    return NumeroDe<UniteLieux>(Enregistrement);
}
std::int32_t NumeroModaliteAdmission(std::uint32_t Enregistrement) {
    return NumeroDe<UniteModalitesAdmission>(Enregistrement);
}

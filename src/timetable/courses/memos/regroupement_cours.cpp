/*
 * Sets up the grouping table with its two keys and converts between the 9-byte network record and
 * the 16-byte row. Lookups by Numero or by record number go through the unit's reader and leave
 * the current row alone. Creer declares the keys on the fields of the row buffer, so the keys and
 * the conversions share that buffer. The reset operation has an empty local action.
 * InstallerUniteRegroupements puts the unit's routines, including the cursor save and restore of
 * TUniteTable, into the table's slot.
 */
#include "timetable/courses/memos/regroupement_cours.h"

#include <cstring>

#include "dataengines/xi/comparateurs_xi.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/resources/unite_ligne.h"

namespace {

using RoutinesRegroupements = TRoutinesUnite<VelRegroupementCours, TypeArticleRegroupement, 25>;

}  // namespace

void VelRegroupementCours::Creer() {
    RoutinesRegroupements::Creer();
    TypeArticleRegroupement* l = Ligne();
    // Key 1 compares Nom's whole short-text field with ComparerChaineCourte and is unique, so two
    // names differing only in case collide. Key 2 compares the four bytes of Numero as a signed
    // integer and allows duplicates.
    XiDefinirCle(Table, kCleRegroupementNom, 1, true);
    XiDefinirChampCle(Table, kCleRegroupementNom, 1, &l->Nom, TTexteCourt<8>::Taille, ComparerChaineCourte);
    XiDefinirCle(Table, kCleRegroupementNumero, 1, false);
    XiDefinirChampCle(Table, kCleRegroupementNumero, 1, &l->Numero, 4, ComparerLongInt);
}
bool VelRegroupementCours::ApresChargement() {
    // The answer is false whether or not the reset ran.
    if (RoutinesRegroupements::ReinitialisationPermise()) ReinitialiserTableRegroupements();
    return false;
}

bool VelRegroupementCours::NetVersLigne(const void* Net, void* Ligne_, std::uint32_t Numero,
                                        TypeGenreModif Genre) {
    // A deletion carries no record data, so neither side is touched.
    if (Genre == GM_Suppression) return true;
    auto* l = static_cast<TypeArticleRegroupement*>(Ligne_);
    // Clearing the three unused bytes keeps leftovers of an earlier row in the buffer out of the
    // stored row.
    std::memset(l->Inutilise, 0, sizeof l->Inutilise);
    l->Numero = static_cast<std::int32_t>(Numero);
    // Nom.Lire takes the length byte at offset 0; the test's length byte of 200 comes back as 8
    // characters.
    l->Nom.Lire(static_cast<const std::uint8_t*>(Net));
    return true;
}

bool VelRegroupementCours::LigneVersNet(const void* Ligne_, void* Net, std::uint32_t Numero,
                                        TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* l = static_cast<TypeArticleRegroupement*>(const_cast<void*>(Ligne_));
    l->Nom.Ecrire(static_cast<std::uint8_t*>(Net));
    // Numero 0 leaves the row's Numero as it was, as the test's conversion with 0 relies on.
    if (Numero != 0) l->Numero = static_cast<std::int32_t>(Numero);
    return true;
}

bool ChercherRegroupementParNumero(std::uint32_t Numero) {
    return RoutinesRegroupements::TrouverParNumero(Numero);
}

std::uint32_t RegroupementDeNumero(std::uint32_t Numero) {
    // Numero 0 answers 0 without a search.
    if (Numero == 0) return 0;
    TypeArticleRegroupement image{};
    image.Numero = static_cast<std::int32_t>(Numero);
    // Only Numero is filled in the search image, because key 2 reads nothing else.
    return VelRegroupementCours::Lecteur().Premiere(kCleRegroupementNumero, image).Numero;
}

std::uint32_t NumeroDuRegroupement(std::uint32_t Enregistrement) {
    const TypeArticleRegroupement* l = VelRegroupementCours::Lecteur().Ligne(Enregistrement);
    return l != nullptr ? static_cast<std::uint32_t>(l->Numero) : 0;
}

std::string NomDuRegroupement(std::uint32_t Enregistrement) {
    const TypeArticleRegroupement* l = VelRegroupementCours::Lecteur().Ligne(Enregistrement);
    return l != nullptr ? l->Nom.Texte() : std::string();
}

void ReinitialiserTableRegroupements() {
    // The local action is empty; the test shows a local reset keeps every grouping row and raises
    // no signal.
    ExecuterReinitialisation(kReinitialiserRegroupements, [] {});
}

void InstallerUniteRegroupements() {
    using T = TUniteTable<VelRegroupementCours>;
    // The slot is indexed by the table number, 25, so it must match IndiceTable.
    RoutinesTables()[VelRegroupementCours::IndiceTable] =
        TRoutinesTable{&VelRegroupementCours::Declarer, &VelRegroupementCours::Creer,
                       &VelRegroupementCours::Liberer, &T::SauverCurseur, &T::RestaurerCurseur};
}

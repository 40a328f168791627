/*
 * Keeps the table that assigns subjects to resources of different kinds, and converts its rows to
 * and from a 12-byte network record. The kind byte, the resource Numero and the subject Numero sit
 * at offsets 0, 4 and 8, and bytes 1 to 3 stay zero. Reading resolves the resource through the
 * replicated resource table, and the kind decides whether that resolution is allowed. Reset goes
 * through ExecuterReinitialisation with no local work.
 */
#include "timetable/curricula/vel_relation_ressource_matiere.h"

#include <cstring>

#include "dataengines/xi/comparateurs_xi.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/curricula/vel_matiere.h"
#include "timetable/resources/recherche_ressources.h"

namespace {

using TableRessourcesMatieres = TUniteTable<VelRelationRessourceMatiere>;

// The only kinds for which a replicated resource Numero is resolved to a record number: 0, 2, 3
// and 4.
bool GenreAvecNumero(uint32_t Genre) {
    return Genre == 0 || Genre == 2 || Genre == 3 || Genre == 4;
}

}  // namespace

void (*const VelRelationRessourceMatiere::Reinitialiser)() = &ReinitialiserTableRessourceMatiere;

// Key 2 is unique over kind, resource and subject, so one resource cannot list the same subject
// twice. Keys 3 and 4 allow duplicates and serve lookups by subject, or by kind and subject.
void VelRelationRessourceMatiere::DefinirCles() {
    TypeArticleRelationRessourceMatiere* l = Ligne();
    XiDefinirCle(Table, kCleRessourceMatiereGenreRessource, 3, true);
    XiDefinirChampCle(Table, kCleRessourceMatiereGenreRessource, 1, &l->GenreRessource, 1, ComparerOctet);
    XiDefinirChampCle(Table, kCleRessourceMatiereGenreRessource, 2, &l->Ressource, 4, ComparerCardinal);
    XiDefinirChampCle(Table, kCleRessourceMatiereGenreRessource, 3, &l->Matiere, 4, ComparerCardinal);
    XiDefinirCle(Table, kCleRessourceMatiereMatiere, 3, false);
    XiDefinirChampCle(Table, kCleRessourceMatiereMatiere, 1, &l->Matiere, 4, ComparerCardinal);
    XiDefinirChampCle(Table, kCleRessourceMatiereMatiere, 2, &l->GenreRessource, 1, ComparerOctet);
    XiDefinirChampCle(Table, kCleRessourceMatiereMatiere, 3, &l->Ressource, 4, ComparerCardinal);
    XiDefinirCle(Table, kCleRessourceMatiereGenreMatiere, 2, false);
    XiDefinirChampCle(Table, kCleRessourceMatiereGenreMatiere, 1, &l->GenreRessource, 1, ComparerOctet);
    XiDefinirChampCle(Table, kCleRessourceMatiereGenreMatiere, 2, &l->Matiere, 4, ComparerCardinal);
}

bool VelRelationRessourceMatiere::NetVersLigne(const void* Net, void* Ligne_, uint32_t,
                                               TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const uint8_t*>(Net);
    auto* l = static_cast<TypeArticleRelationRessourceMatiere*>(Ligne_);
    const uint8_t genre = n[0];
    const uint32_t numero = curricula::LireCardinal(n + 4);
    uint32_t ressource = 0;
    // The kind is checked only when the Numero matches a replicated resource. An unmatched Numero
    // leaves Ressource at 0 and accepts any kind.
    if (curricula::EnregistrementReplique(curricula::kIndiceRessources, numero) != 0) {
        if (!GenreAvecNumero(genre)) return false;
        // For example, kind 1 with a known Numero is refused. Kind 2 with the same Numero gets
        // whatever record NumeroRessourceDeGenre finds for that kind.
        ressource = NumeroRessourceDeGenre(numero, genre);
    }
    l->GenreRessource = genre;
    // The padding is zeroed because the whole row takes part in storage and comparison of the kind
    // field's neighbours.
    std::memset(l->Inutilise, 0, sizeof l->Inutilise);
    l->Ressource = ressource;
    // The subject is not checked; an unknown Numero is stored as it maps.
    l->Matiere = NumeroMatiere(curricula::LireCardinal(n + 8));
    return true;
}

bool VelRelationRessourceMatiere::LigneVersNet(const void* Ligne_, void* Net, uint32_t,
                                               TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* n = static_cast<uint8_t*>(Net);
    const auto* l = static_cast<const TypeArticleRelationRessourceMatiere*>(Ligne_);
    // Clears all 12 bytes, so bytes 1 to 3 and any unmapped Numero go out as zero.
    std::memset(n, 0, TailleNet);
    n[0] = l->GenreRessource;
    curricula::EcrireCardinal(n + 4, static_cast<uint32_t>(NumeroReseauRessource(l->Ressource)));
    curricula::EcrireCardinal(n + 8, NumeroReseauMatiere(l->Matiere));
    return true;
}

bool TrouverRelationRessourceMatiereParNumero(uint32_t NumeroReseau) {
    return TableRessourcesMatieres::TrouverParNumero(NumeroReseau);
}
void ReinitialiserTableRessourceMatiere() {
    ExecuterReinitialisation(kReinitialiserRessourceMatiere, {});
}

void InstallerUniteRessourceMatiere() {
    InstallerUnite<VelRelationRessourceMatiere>();
}

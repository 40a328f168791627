/*
 * Keeps the table of subject-to-subject relations and converts its rows to the 8-byte network
 * record. Declarer decides once, from the base version, whether the network carries record numbers
 * (AncienFormat) or Numeros, and NetVersLigne follows that choice. CreerRelationMatieres either
 * sends a request with the two Numeros and positions on the answered row, or inserts the pair
 * locally in both directions through Inserer. Each local insert notes a creation, and one
 * modification signal follows both inserts.
 */
#include "timetable/curricula/vel_relation_matieres.h"

#include <cstring>

#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/system/version.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/curricula/vel_matiere.h"

namespace {

using TableRelationsMatieres = TUniteTable<VelRelationMatieres>;

// Clears the shared line buffer before filling it, so Numero and the other fields are zero before
// XiAjouter. Returns false when there is no buffer or the add fails; a change is noted only after
// a successful add.
bool Inserer(uint32_t A, uint32_t B) {
    TypeArticleRelationMatieres* l = LigneRelationMatieres();
    if (l == nullptr) return false;
    std::memset(l, 0, sizeof *l);
    l->Matiere1 = A;
    l->Matiere2 = B;
    if (!XiAjouter(VelRelationMatieres::Table)) return false;
    curricula::NoterChangementTable(VelRelationMatieres::IndiceTable, GM_Creation);
    return true;
}

}  // namespace

void (*const VelRelationMatieres::Reinitialiser)() = &ReinitialiserTableRelationsMatieres;

// Both orders of the pair form unique keys, so the same (Matiere1, Matiere2) pair cannot be stored
// twice.
void VelRelationMatieres::DefinirCles() {
    TypeArticleRelationMatieres* l = Ligne();
    XiDefinirCle(Table, kCleRelationMatieres12, 2, true);
    XiDefinirChampCle(Table, kCleRelationMatieres12, 1, &l->Matiere1, 4, ComparerCardinal);
    XiDefinirChampCle(Table, kCleRelationMatieres12, 2, &l->Matiere2, 4, ComparerCardinal);
    XiDefinirCle(Table, kCleRelationMatieres21, 2, true);
    XiDefinirChampCle(Table, kCleRelationMatieres21, 1, &l->Matiere2, 4, ComparerCardinal);
    XiDefinirChampCle(Table, kCleRelationMatieres21, 2, &l->Matiere1, 4, ComparerCardinal);
}

bool VelRelationMatieres::NetVersLigne(const void* Net, void* Ligne_, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const uint8_t*>(Net);
    auto* l = static_cast<TypeArticleRelationMatieres*>(Ligne_);
    const uint32_t a = curricula::LireCardinal(n);
    const uint32_t b = curricula::LireCardinal(n + 4);
    // Old bases send record numbers, checked only for existence. For example, (4, 9) with subject
    // 9 absent becomes a row of (0, 0) that is still accepted.
    if (AncienFormat) {
        if (MatiereExiste(a) && MatiereExiste(b)) {
            l->Matiere1 = a;
            l->Matiere2 = b;
        } else {
            l->Matiere1 = 0;
            l->Matiere2 = 0;
        }
        return true;
    }
    // Newer bases send Numeros; either one failing to map to a record refuses the whole record.
    const uint32_t ra = NumeroMatiere(a);
    const uint32_t rb = NumeroMatiere(b);
    if (ra == 0 || rb == 0) return false;
    l->Matiere1 = ra;
    l->Matiere2 = rb;
    return true;
}

bool VelRelationMatieres::LigneVersNet(const void* Ligne_, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* n = static_cast<uint8_t*>(Net);
    const auto* l = static_cast<const TypeArticleRelationMatieres*>(Ligne_);
    const uint32_t a = NumeroReseauMatiere(l->Matiere1);
    const uint32_t b = NumeroReseauMatiere(l->Matiere2);
    // Nothing is written when either subject has no Numero, and the refusal is reported by
    // returning false.
    if (a == 0 || b == 0) return false;
    curricula::EcrireCardinal(n, a);
    curricula::EcrireCardinal(n + 4, b);
    return true;
}

void VelRelationMatieres::Declarer() {
    const TNetBase* base = NetBaseZero();
    // AncienFormat must be set before the table is declared, because the declaration's conversions
    // read it. Without a base, the current version is used, which is not older than 4.0.99.
    AncienFormat = EstVersionInferieureA(base != nullptr ? base->Version : VersionCourante(), 4, 0, 99, 0, 3);
    TableRelationsMatieres::Declarer();
}

bool TrouverRelationMatieresParNumero(uint32_t NumeroReseau) {
    return TableRelationsMatieres::TrouverParNumero(NumeroReseau);
}

void ReinitialiserTableRelationsMatieres() {
    ExecuterReinitialisation(kReinitialiserRelationsMatieres, {});
}

// Answers true only when a row was created and, in request mode, found again.
bool CreerRelationMatieres(uint32_t MatiereA, uint32_t MatiereB) {
    TGardeTraitement garde(kCreerRelationMatieres);
    if (ModificationsParRequetes()) {
        const uint32_t a = NumeroReseauMatiere(MatiereA);
        const uint32_t b = NumeroReseauMatiere(MatiereB);
        if (a == 0 || b == 0) return false;
        uint8_t donnees[8];
        curricula::EcrireCardinal(donnees, a);
        curricula::EcrireCardinal(donnees + 4, b);
        uint8_t reponse[4] = {0, 0, 0, 0};
        // A zero result from the send counts as failure. Otherwise the reply's first 4 bytes hold
        // the Numero of the created row, and TrouverParNumero looks it up.
        if (EnvoyerRequeteAuServeur(kCreerRelationMatieres, 0, 8, donnees, 0, reponse, sizeof reponse) == 0)
            return false;
        return TableRelationsMatieres::TrouverParNumero(curricula::LireCardinal(reponse));
    }
    if (VelRelationMatieres::Table == nullptr) return false;
    bool reussi = Inserer(MatiereA, MatiereB);
    // The reverse pair is inserted only for distinct subjects: (5, 7) gives rows (5, 7) and (7,
    // 5), while (5, 5) gives one row. The second insert runs even if the first failed, because it
    // is evaluated before "&& reussi".
    if (MatiereA != MatiereB) reussi = Inserer(MatiereB, MatiereA) && reussi;
    // Signalled once, even when an insert failed.
    SignalerModification();
    return reussi;
}

void InstallerUniteRelationsMatieres() {
    InstallerUnite<VelRelationMatieres>();
    TRoutinesTable& r = RoutinesTables()[VelRelationMatieres::IndiceTable];
    r.Declarer = &VelRelationMatieres::Declarer;
}

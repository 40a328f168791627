/*
 * Implements the subject table unit: ten keys, conversion between the 228-byte network record and
 * the row, look-up wrappers, the row reset and subject creation. A per-table counter in
 * CompteursTables holds the largest external number seen. Every record read raises it, and a local
 * creation takes counter + 1 and raises the counter after success. CreerMatiere hands
 * ExecuterChangementLigne lambdas that capture its arguments by reference, so they are valid only
 * during that call.
 */
#include "timetable/curricula/vel_matiere.h"

#include <cstring>

#include "dataengines/xi/comparateurs_xi.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/curricula/liens_curricula.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/curricula/vel_relation_matieres.h"

namespace {

using TableMatieres = TUniteTable<VelMatiere>;

// A reference into CompteursTables at the slot that kTablesReplique gives for this table, so
// callers update the counter in place.
int32_t& CompteurMatieres() {
    return CompteursTables()[static_cast<size_t>(kTablesReplique[VelMatiere::IndiceTable].IndiceCompteur)];
}

// The counter only ever rises, compared as unsigned: with counter 12, external number 40 gives 40,
// and external number 7 leaves 12.
void RelevementCompteur(uint32_t NumeroExterne) {
    int32_t& c = CompteurMatieres();
    if (NumeroExterne > static_cast<uint32_t>(c)) c = static_cast<int32_t>(NumeroExterne);
}

}  // namespace

void (*const VelMatiere::Reinitialiser)() = &ReinitialiserTableMatieres;

// The lambda fixes ComparerChaineCourte for text fields. Only keys 2 and 7 are unique.
// OrdreMatiere compares as signed (ComparerLongInt), NumeroExterne as unsigned (ComparerCardinal),
// and both marks sort descending.
void VelMatiere::DefinirCles() {
    TypeArticleMatiere* l = Ligne();
    auto texte = [](int32_t Cle, int32_t Champ, uint8_t* Adresse, size_t Taille) {
        XiDefinirChampCle(Table, Cle, Champ, Adresse, static_cast<int32_t>(Taille), ComparerChaineCourte);
    };
    XiDefinirCle(Table, kCleMatiereNomCode, 2, true);
    texte(kCleMatiereNomCode, 1, l->Nom, sizeof l->Nom);
    texte(kCleMatiereNomCode, 2, l->Code, sizeof l->Code);
    XiDefinirCle(Table, kCleMatiereCodeNom, 2, false);
    texte(kCleMatiereCodeNom, 1, l->Code, sizeof l->Code);
    texte(kCleMatiereCodeNom, 2, l->Nom, sizeof l->Nom);
    XiDefinirCle(Table, kCleMatiereMarquesOrdre, 4, false);
    XiDefinirChampCle(Table, kCleMatiereMarquesOrdre, 1, &l->MarqueMatiere2, 1, ComparerOctetInverse);
    XiDefinirChampCle(Table, kCleMatiereMarquesOrdre, 2, &l->MarqueMatiere1, 1, ComparerOctetInverse);
    XiDefinirChampCle(Table, kCleMatiereMarquesOrdre, 3, &l->OrdreMatiere, 4, ComparerLongInt);
    texte(kCleMatiereMarquesOrdre, 4, l->Nom, sizeof l->Nom);
    XiDefinirCle(Table, kCleMatiereOrdre, 1, false);
    XiDefinirChampCle(Table, kCleMatiereOrdre, 1, &l->OrdreMatiere, 4, ComparerLongInt);
    XiDefinirCle(Table, kCleMatiereNomLong, 1, false);
    texte(kCleMatiereNomLong, 1, l->NomLong, sizeof l->NomLong);
    XiDefinirCle(Table, kCleMatiereNumeroExterne, 1, true);
    XiDefinirChampCle(Table, kCleMatiereNumeroExterne, 1, &l->NumeroExterne, 4, ComparerCardinal);
    XiDefinirCle(Table, kCleMatiereMarqueNom, 3, false);
    XiDefinirChampCle(Table, kCleMatiereMarqueNom, 1, &l->MarqueMatiere2, 1, ComparerOctetInverse);
    texte(kCleMatiereMarqueNom, 2, l->Nom, sizeof l->Nom);
    texte(kCleMatiereMarqueNom, 3, l->Code, sizeof l->Code);
    XiDefinirCle(Table, kCleMatiereIdentifiant, 1, false);
    texte(kCleMatiereIdentifiant, 1, l->Identifiant, sizeof l->Identifiant);
    XiDefinirCle(Table, kCleMatiereCodeUtilisateur, 3, false);
    texte(kCleMatiereCodeUtilisateur, 1, l->CodeUtilisateur, sizeof l->CodeUtilisateur);
    texte(kCleMatiereCodeUtilisateur, 2, l->Nom, sizeof l->Nom);
    texte(kCleMatiereCodeUtilisateur, 3, l->Code, sizeof l->Code);
}

bool VelMatiere::NetVersLigne(const void* Net, void* Ligne_, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const uint8_t*>(Net);
    auto* l = static_cast<TypeArticleMatiere*>(Ligne_);
    // A creation starts from a zeroed row that keeps only Numero, with marks 0 and 1. A
    // modification keeps OrdreMatiere and both marks, which the record never carries.
    if (Genre == GM_Creation) {
        const int32_t numero = l->Numero;
        std::memset(l, 0, sizeof *l);
        l->Numero = numero;
        l->MarqueMatiere1 = 0;
        l->MarqueMatiere2 = 1;
    }
    // Bytes 195, 212 to 215 and 222 to 223 lie between fields and are not read.
    curricula::CopierTexteCourt(l->Code, sizeof l->Code, n, 17);
    curricula::CopierTexteCourt(l->Identifiant, sizeof l->Identifiant, n + 17, 81);
    curricula::CopierTexteCourt(l->Nom, sizeof l->Nom, n + 98, 31);
    curricula::CopierTexteCourt(l->NomLong, sizeof l->NomLong, n + 129, 66);
    l->Couleur = curricula::LireEntier(n + 196);
    l->ValeurMatiere1 = curricula::LireEntier(n + 200);
    l->LimiteMatiere1 = curricula::LireEntier(n + 204);
    l->LimiteMatiere2 = curricula::LireEntier(n + 208);
    l->Presence = n[216];
    l->IndicateurMatiere = n[217];
    curricula::CopierTexteCourt(l->CodeUtilisateur, sizeof l->CodeUtilisateur, n + 218, 4);
    l->NumeroExterne = curricula::LireCardinal(n + 224);
    // Reading NumeroExterne 40 while the counter is 12 raises the counter to 40, so the next local
    // creation takes 41.
    RelevementCompteur(l->NumeroExterne);
    return true;
}

bool VelMatiere::LigneVersNet(const void* Ligne_, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* n = static_cast<uint8_t*>(Net);
    const auto* l = static_cast<const TypeArticleMatiere*>(Ligne_);
    // Zeroing first keeps the gap bytes and every text tail at zero.
    std::memset(n, 0, TailleNet);
    curricula::CopierTexteCourt(n, 17, l->Code, sizeof l->Code);
    curricula::CopierTexteCourt(n + 17, 81, l->Identifiant, sizeof l->Identifiant);
    curricula::CopierTexteCourt(n + 98, 31, l->Nom, sizeof l->Nom);
    curricula::CopierTexteCourt(n + 129, 66, l->NomLong, sizeof l->NomLong);
    curricula::EcrireEntier(n + 196, l->Couleur);
    curricula::EcrireEntier(n + 200, l->ValeurMatiere1);
    curricula::EcrireEntier(n + 204, l->LimiteMatiere1);
    curricula::EcrireEntier(n + 208, l->LimiteMatiere2);
    n[216] = l->Presence;
    n[217] = l->IndicateurMatiere;
    curricula::CopierTexteCourt(n + 218, 4, l->CodeUtilisateur, sizeof l->CodeUtilisateur);
    curricula::EcrireCardinal(n + 224, l->NumeroExterne);
    return true;
}

bool TrouverMatiereParNumero(uint32_t NumeroReseau) {
    return TableMatieres::TrouverParNumero(NumeroReseau);
}
void SauverMatiereCourante() {
    TableMatieres::SauverCurseur();
}
void RestaurerMatiereCourante() {
    TableMatieres::RestaurerCurseur();
}
uint32_t NumeroReseauMatiere(uint32_t Enregistrement) {
    return curricula::NumeroDe<VelMatiere>(Enregistrement);
}
uint32_t NumeroMatiere(uint32_t NumeroReseau) {
    return curricula::EnregistrementDe<VelMatiere>(NumeroReseau);
}
bool MatiereExiste(uint32_t Enregistrement) {
    return curricula::ExisteEnregistrement<VelMatiere>(Enregistrement);
}

std::string TexteMatiereAPreciser() {
    return curricula::Traduction("VelMatiereMatiereAPreciser", "Mati\xE8re \xE0 preciser");
}

std::string TexteReservationSalles() {
    return curricula::Traduction("VelMatiereRéservationSalles", "R\xE9servation de salles");
}

// Does nothing without a row buffer. A network creation sets marks 0 and 1, but this reset sets
// both to 1, sets Presence and writes the code from CodeUtilisateurConnecte.
void ReinitialiserMatiere() {
    TypeArticleMatiere* l = LigneMatiere();
    if (l == nullptr) return;
    std::memset(l, 0, sizeof *l);
    l->MarqueMatiere2 = 1;
    l->MarqueMatiere1 = 1;
    l->Presence = 1;
    curricula::EcrireTexteCourt(l->CodeUtilisateur, sizeof l->CodeUtilisateur,
                                curricula::CodeUtilisateurConnecte());
    l->Couleur = static_cast<int32_t>(0xFF00000Fu);
}

void ReinitialiserTableMatieres() {
    // The local action passes no force, so it still needs the right to create subjects.
    ExecuterReinitialisation(kReinitialiserMatieres, [] { CreerMatiere("", "", false); });
}

bool CreerMatiere(const std::string& Code, const std::string& Nom, bool Force) {
    if (!curricula::DroitCreerMatieres() && !Force) return false;
    const bool local = !ModificationsParRequetes();
    // Computed before the change runs: with counter 12 the new subject gets 13.
    const uint32_t externe = static_cast<uint32_t>(CompteurMatieres()) + 1;
    TChangementLigne c;
    c.Code = kCreerMatiere;
    c.Genre = TypeChangementLigne::Creation;
    c.Table = VelMatiere::Table;
    c.TailleArticle = VelMatiere::TailleLigne;
    c.NumeroTable = curricula::NumeroTableDeclaree(VelMatiere::IndiceTable);
    // The request is 49 bytes: the code in 17, the name in 31 and the force flag last.
    c.ConstruireRequete = [&] {
        TRequeteTraitement r;
        r.Donnees.assign(49, 0);
        curricula::EcrireTexteCourt(r.Donnees.data(), 17, Code);
        curricula::EcrireTexteCourt(r.Donnees.data() + 17, 31, Nom);
        r.Donnees[48] = Force ? 1 : 0;
        return r;
    };
    // Starts from the reset row, then sets code, name and the external number computed above.
    c.Remplir = [&] {
        ReinitialiserMatiere();
        curricula::EcrireTexteCourt(LigneMatiere()->Code, sizeof LigneMatiere()->Code, Code);
        curricula::EcrireTexteCourt(LigneMatiere()->Nom, sizeof LigneMatiere()->Nom, Nom);
        LigneMatiere()->NumeroExterne = externe;
    };
    c.TrouverParNumero = &TableMatieres::TrouverParNumero;
    // The guard lives until CreerMatiere returns, so it covers both the change and the relation
    // creation after it.
    TGardeTraitement garde(kCreerMatiere);
    if (!ExecuterChangementLigne(c)) return false;
    // In request mode the counter and the relation are left alone here.
    if (!local) return true;
    RelevementCompteur(externe);
    // The name is read back from the row, so the comparison uses the stored text, not the
    // argument. A subject gets its relation with itself, by its current record number, only when
    // its name is neither reserved text.
    const std::string nom = curricula::LireTexteCourt(LigneMatiere()->Nom, sizeof LigneMatiere()->Nom);
    if (nom != TexteMatiereAPreciser() && nom != TexteReservationSalles()) {
        const uint32_t s = XiNumeroCourant(VelMatiere::Table);
        CreerRelationMatieres(s, s);
    }
    return true;
}

void InstallerUniteMatieres() {
    InstallerUnite<VelMatiere>();
}

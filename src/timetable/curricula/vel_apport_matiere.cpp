/*
 * Keeps the subject contribution rows, each linking a subject, an optional typology and an element
 * (a curriculum, a module or, in older formats, a class resource) with a value. At declaration,
 * the base's version picks one of three network layouts: 112, 16 or 20 bytes. Convertir reads any
 * of them into a row, turning network numbers into record numbers. SerialiserApportMatiere writes
 * only the 20-byte layout. The current network class checks each row with four verifiers whose
 * shared correction deletes it. Deletion goes through the change path, and ParcourirApportsElement
 * walks the rows of one element.
 */
#include "timetable/curricula/vel_apport_matiere.h"

#include <cstring>
#include <string>
#include <vector>

#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/results/erreur.h"
#include "foundation/system/version.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/curricula/liens_curricula.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/curricula/vel_cursus.h"
#include "timetable/curricula/vel_matiere.h"
#include "timetable/curricula/vel_relation_apport_periode.h"
#include "timetable/curricula/vel_typologie_cours.h"

TV_DEFINIR_CLASSE(TNetCustomRelationApportMatiere, TNetXi)
TV_DEFINIR_CLASSE(TNetRelationApportMatiere2064, TNetCustomRelationApportMatiere)
TV_DEFINIR_CLASSE(TNetRelationApportMatiere4099, TNetCustomRelationApportMatiere)
TV_DEFINIR_CLASSE(TNetRelationApportMatiere, TNetCustomRelationApportMatiere)
TV_DEFINIR_CLASSE(TVerificateurApportMatiere, TVerificationArticle)
TV_DEFINIR_CLASSE(TVerificateurMatiereApportMatiere, TVerificateurApportMatiere)
TV_DEFINIR_CLASSE(TVerificateurTypeApportMatiere, TVerificateurApportMatiere)
TV_DEFINIR_CLASSE(TVerificateurGenreApportMatiere, TVerificateurApportMatiere)
TV_DEFINIR_CLASSE(TVerificateurNumeroElementApportMatiere, TVerificateurApportMatiere)

namespace {

using TableApportsMatieres = TUniteTable<VelApportMatiere>;

// The three layouts, which Declarer sizes at 112, 16 and 20 bytes.
enum class TypeFormatApport { F2064, F4099, Courant };

// The record number of the typology "Cours", 0 when absent; read through the row readers.
uint32_t TypologieCours() {
    // The search image has only the name set, so the name key's first match is the typology named
    // Cours.
    TypeArticleTypologie image{};
    curricula::EcrireTexteCourt(image.Nom, sizeof image.Nom, "Cours");
    return VelTypologieCours::Lecteur().Premiere(kCleTypologieNom, image).Numero;
}

// Keeps l's Numero; every other field comes from n. All errors are collected rather than stopping
// at the first, and l is written only when there are none, so a failed conversion leaves the row
// as it was.
TErreur* Convertir(TypeFormatApport Format, const uint8_t* n, TypeArticleApportMatiere* l) {
    TErreur* erreurs = nullptr;
    TypeArticleApportMatiere r{};
    r.Numero = l->Numero;
    uint32_t matiere = 0;
    if (Format == TypeFormatApport::F2064) {
        // The 112-byte layout holds only class contributions: the subject at 0, the resource at 4,
        // the value at 108, and the typology is always Cours.
        const std::string titre = "Export TNetRelationApportMatiere2064";
        matiere = curricula::LireCardinal(n);
        r.GenreApport = kApportClasse;
        r.Element =
            curricula::EnregistrementReplique(curricula::kIndiceRessources, curricula::LireCardinal(n + 4));
        if (r.Element == 0) curricula::AjouterErreur(erreurs, "Impossible d'accéder à la ressource", titre);
        r.ValeurApport = curricula::LireEntier(n + 108);
        r.Matiere = NumeroMatiere(matiere);
        if (r.Matiere == 0) curricula::AjouterErreur(erreurs, "Impossible d'accéder à la matière", titre);
        r.Typologie = TypologieCours();
    } else {
        const std::string titre = Format == TypeFormatApport::F4099 ? "Export TNetRelationApportMatiere4099"
                                                                    : "Export TNetRelationApportMatiere";
        // The 16- and 20-byte layouts have the value at 0, the subject at 4, the kind byte at 8
        // and the element at 12; bytes 9 to 11 are not read.
        r.ValeurApport = curricula::LireEntier(n);
        matiere = curricula::LireCardinal(n + 4);
        r.GenreApport = n[8];
        const uint32_t element = curricula::LireCardinal(n + 12);
        // The element is translated in the table of its kind. An unknown kind leaves Element at 0
        // without an error.
        switch (r.GenreApport) {
            case kApportCursus:
                r.Element = NumeroCursus(element);
                if (r.Element == 0)
                    curricula::AjouterErreur(erreurs, "Impossible d'accéder au cursus", titre);
                break;
            case kApportClasse:
                // The 20-byte format rejects class contributions, while the 16-byte format still
                // maps them to a resource.
                if (Format == TypeFormatApport::Courant) {
                    curricula::AjouterErreur(erreurs, "Plus d'apport de classe dans RelationApportMatiere",
                                             titre);
                } else {
                    r.Element = curricula::EnregistrementReplique(curricula::kIndiceRessources, element);
                    if (r.Element == 0)
                        curricula::AjouterErreur(erreurs, "Impossible d'accéder à la classe", titre);
                }
                break;
            case kApportModule:
                r.Element = NumeroModule(element);
                if (r.Element == 0)
                    curricula::AjouterErreur(erreurs, "Impossible d'accéder au module", titre);
                break;
            default:
                break;
        }
        r.Matiere = NumeroMatiere(matiere);
        if (r.Matiere == 0) curricula::AjouterErreur(erreurs, "Impossible d'accéder à la matière", titre);
        if (Format == TypeFormatApport::Courant) {
            // Only the 20-byte layout carries a typology, at offset 16. A 0 there leaves Typologie
            // at 0 with no error, while the older layouts take Cours, which is itself 0 when that
            // typology is absent.
            const uint32_t typologie = curricula::LireCardinal(n + 16);
            if (typologie != 0) {
                r.Typologie = NumeroTypologie(typologie);
                if (r.Typologie == 0)
                    curricula::AjouterErreur(erreurs, "Impossible d'accéder à la typologie de cours", titre);
            }
        } else {
            r.Typologie = TypologieCours();
        }
    }
    if (erreurs == nullptr) *l = r;
    return erreurs;
}

// Zeroing first leaves the padding bytes 9 to 11 at 0. Record numbers are written as network
// numbers of the element's kind, an unknown kind writes element 0, and Typologie 0 is written as
// 0.
void SerialiserApportMatiere(const TypeArticleApportMatiere* l, uint8_t* n) {
    std::memset(n, 0, 20);
    curricula::EcrireEntier(n, l->ValeurApport);
    curricula::EcrireCardinal(n + 4, NumeroReseauMatiere(l->Matiere));
    n[8] = l->GenreApport;
    uint32_t element = 0;
    switch (l->GenreApport) {
        case kApportCursus:
            element = NumeroReseauCursus(l->Element);
            break;
        case kApportClasse:
            element = curricula::NumeroReplique(curricula::kIndiceRessources, l->Element);
            break;
        case kApportModule:
            element = NumeroReseauModule(l->Element);
            break;
        default:
            break;
    }
    curricula::EcrireCardinal(n + 12, element);
    curricula::EcrireCardinal(n + 16, l->Typologie != 0 ? NumeroReseauTypologie(l->Typologie) : 0);
}

TErreur* Erreur(const std::string& Texte) {
    return TErreur::Creer(Texte);
}

}  // namespace

void (*const VelApportMatiere::Reinitialiser)() = &ReinitialiserTableApports;

// The element key orders rows by kind, element, subject and typology. ParcourirApportsElement
// relies on this to find all rows of one element next to each other.
void VelApportMatiere::DefinirCles() {
    TypeArticleApportMatiere* l = Ligne();
    XiDefinirCle(Table, kCleApportElement, 4, true);
    XiDefinirChampCle(Table, kCleApportElement, 1, &l->GenreApport, 1, ComparerOctet);
    XiDefinirChampCle(Table, kCleApportElement, 2, &l->Element, 4, ComparerCardinal);
    XiDefinirChampCle(Table, kCleApportElement, 3, &l->Matiere, 4, ComparerCardinal);
    XiDefinirChampCle(Table, kCleApportElement, 4, &l->Typologie, 4, ComparerCardinal);
}

bool VelApportMatiere::NetVersLigne(const void* Net, void* Ligne_, uint32_t, TypeGenreModif Genre) {
    // A deletion carries no fields to convert, so it always succeeds.
    if (Genre == GM_Suppression) return true;
    return Convertir(TypeFormatApport::Courant, static_cast<const uint8_t*>(Net),
                     static_cast<TypeArticleApportMatiere*>(Ligne_)) == nullptr;
}

bool VelApportMatiere::LigneVersNet(const void* Ligne_, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    SerialiserApportMatiere(static_cast<const TypeArticleApportMatiere*>(Ligne_), static_cast<uint8_t*>(Net));
    return true;
}

void VelApportMatiere::Declarer() {
    const TNetBase* base = NetBaseZero();
    // Without base 0, the program's own version picks the layout.
    const TypeVersion& v = base != nullptr ? base->Version : VersionCourante();
    // The versions are tested from oldest to newest. TailleNet must be set before
    // DeclarerAvecClasse, which reads it.
    if (EstVersionInferieureA(v, 2, 0, 65, 0, 3)) {
        TailleNet = 112;
        curricula::DeclarerAvecClasse<TNetRelationApportMatiere2064, VelApportMatiere>();
    } else if (EstVersionInferieureA(v, 4, 0, 99, 0, 3)) {
        TailleNet = 16;
        curricula::DeclarerAvecClasse<TNetRelationApportMatiere4099, VelApportMatiere>();
    } else {
        TailleNet = 20;
        curricula::DeclarerAvecClasse<TNetRelationApportMatiere, VelApportMatiere>();
    }
}

// The two older classes only read records; serialisation and verifications are defined only for
// the current class in this file.
TErreur* TNetRelationApportMatiere2064::DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne_,
                                                            TypeGenreModif) {
    return Convertir(TypeFormatApport::F2064, NetRecord, reinterpret_cast<TypeArticleApportMatiere*>(Ligne_));
}

TErreur* TNetRelationApportMatiere4099::DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne_,
                                                            TypeGenreModif) {
    return Convertir(TypeFormatApport::F4099, NetRecord, reinterpret_cast<TypeArticleApportMatiere*>(Ligne_));
}

// Registers four checks on each current-format row: subject, typology, kind and element. A failure
// of any of them is handled by TVerificateurApportMatiere::CorrigerArticle.
void TNetRelationApportMatiere::DefinirVerifications() {
    AjouterVerification(std::make_unique<TVerificateurMatiereApportMatiere>());
    AjouterVerification(std::make_unique<TVerificateurTypeApportMatiere>());
    AjouterVerification(std::make_unique<TVerificateurGenreApportMatiere>());
    AjouterVerification(std::make_unique<TVerificateurNumeroElementApportMatiere>());
}

TErreur* TNetRelationApportMatiere::DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne_,
                                                        TypeGenreModif) {
    return Convertir(TypeFormatApport::Courant, NetRecord,
                     reinterpret_cast<TypeArticleApportMatiere*>(Ligne_));
}

TErreur* TNetRelationApportMatiere::SerialiserArticle(const uint8_t* Ligne_, uint8_t* NetRecord,
                                                      TypeGenreModif) {
    SerialiserApportMatiere(reinterpret_cast<const TypeArticleApportMatiere*>(Ligne_), NetRecord);
    return nullptr;
}

// The correction shared by the four checks deletes the current contribution and stops the
// remaining checks. The deletion's result is not used, so a refused deletion still stops the
// checks.
TErreur* TVerificateurApportMatiere::CorrigerArticle(TOptionsVerificationArticle* Options) {
    SupprimerApportMatiere();
    Options->Continuer = false;
    return nullptr;
}

TErreur* TVerificateurMatiereApportMatiere::VerifierArticle(TOptionsVerificationArticle*) {
    const uint32_t m = LigneApportMatiere()->Matiere;
    if (MatiereExiste(m)) return nullptr;
    return Erreur("Impossible d'accèder à la matière no = " + std::to_string(m));
}

TErreur* TVerificateurTypeApportMatiere::VerifierArticle(TOptionsVerificationArticle*) {
    const uint32_t t = LigneApportMatiere()->Typologie;
    if (!TypologieExiste(t)) return Erreur("Impossible d'accèder au type no = " + std::to_string(t));
    // A typology of kind 0 exists but cannot take a contribution.
    if (GenreDeTypologie(t) == 0) return Erreur("Structure de type incompatible avec l'apport matière");
    return nullptr;
}

TErreur* TVerificateurGenreApportMatiere::VerifierArticle(TOptionsVerificationArticle*) {
    const uint8_t g = LigneApportMatiere()->GenreApport;
    // Only curriculum and module contributions pass; class and unknown kinds fail.
    if (g == kApportCursus || g == kApportModule) return nullptr;
    return Erreur("Genre apport matière incompatible");
}

// Any kind other than curriculum or module passes here; the kind check reports it instead.
TErreur* TVerificateurNumeroElementApportMatiere::VerifierArticle(TOptionsVerificationArticle*) {
    const TypeArticleApportMatiere* l = LigneApportMatiere();
    if (l->GenreApport == kApportCursus && !CursusExiste(l->Element))
        return Erreur("Impossible d'accèder au cursus no = " + std::to_string(l->Element));
    if (l->GenreApport == kApportModule && !ModuleExiste(l->Element))
        return Erreur("Impossible d'accèder au module no = " + std::to_string(l->Element));
    return nullptr;
}

bool TrouverApportMatiereParNumero(uint32_t NumeroReseau) {
    return TableApportsMatieres::TrouverParNumero(NumeroReseau);
}
// Network number to record number through the number key's first match; 0 for an absent row or for
// 0.
uint32_t NumeroApportMatiere(uint32_t NumeroReseau) {
    return curricula::EnregistrementDe<VelApportMatiere>(NumeroReseau);
}
uint32_t NumeroReseauApportMatiere(uint32_t Enregistrement) {
    return curricula::NumeroDe<VelApportMatiere>(Enregistrement);
}
bool ApportMatiereExiste(uint32_t Enregistrement) {
    return curricula::ExisteEnregistrement<VelApportMatiere>(Enregistrement);
}

// Sends the reset through the shared reset path with no data.
void ReinitialiserTableApports() {
    ExecuterReinitialisation(kReinitialiserApports, {});
}

// Needs the right to modify curricula and a current row. Answers whether that record is gone
// afterwards. The record and network numbers are read before the change, so they outlast it.
bool SupprimerApportMatiere() {
    if (!curricula::DroitModifierCursus()) return false;
    TypeTableXi table = VelApportMatiere::Table;
    if (table == nullptr || XiNumeroCourant(table) == 0) return false;
    const uint32_t enregistrement = XiNumeroCourant(table);
    const int32_t numero = LigneApportMatiere()->Numero;
    {
        TGardeTraitement garde(kSupprimerApportMatiere);
        // Locally, the contribution's periods are deleted first. That may move the cursor, so the
        // row is read again; if it is already gone, the deletion counts as done.
        if (!ModificationsParRequetes()) {
            SupprimerPeriodesApport(enregistrement);
            if (!XiLireNumero(table, enregistrement)) return true;
        }
        TChangementLigne c;
        c.Code = kSupprimerApportMatiere;
        c.Genre = TypeChangementLigne::Suppression;
        c.Table = table;
        c.TailleArticle = VelApportMatiere::TailleLigne;
        c.NumeroTable = curricula::NumeroTableDeclaree(VelApportMatiere::IndiceTable);
        // Captures the network number by value, so the request does not depend on which row is
        // current when it is built.
        c.ConstruireRequete = [numero] {
            TRequeteTraitement r;
            r.Parametre = numero;
            return r;
        };
        ExecuterChangementLigne(c);
    }
    // Success is judged by record number after the change, not by the change's own outcome.
    return !curricula::ExisteEnregistrement<VelApportMatiere>(enregistrement);
}

// Calls Routine with each contribution of kind Genre and element Element current. Answers true
// when a call returns true, which stops the walk; answers false without a table or routine.
bool ParcourirApportsElement(uint32_t Element, uint8_t Genre, TypeRoutineParcoursXi Routine, void* Donnee) {
    TypeTableXi table = VelApportMatiere::Table;
    if (table == nullptr || Routine == nullptr) return false;
    // The curriculum, resource and contribution positions are saved here and restored in reverse
    // order at the end, so the caller's current rows survive the walk.
    SauverCursusCourant();
    curricula::SauverPositionReplique(curricula::kIndiceRessources);
    TableApportsMatieres::SauverCurseur();
    std::vector<uint32_t> apports;
    // Clearing the row before setting kind and element makes the key search start from subject 0
    // and typology 0 for that element.
    std::memset(LigneApportMatiere(), 0, sizeof(TypeArticleApportMatiere));
    LigneApportMatiere()->GenreApport = Genre;
    LigneApportMatiere()->Element = Element;
    XiChercherParCle(table, kCleApportElement);
    // Record numbers are gathered first, so routines that move or change the table cannot disturb
    // the scan. The loop stops at the first row of another kind or element.
    while (XiNumeroCourant(table) != 0 && LigneApportMatiere()->GenreApport == Genre &&
           LigneApportMatiere()->Element == Element) {
        apports.push_back(XiNumeroCourant(table));
        if (!XiSuivant(table, kCleApportElement)) break;
    }
    bool arrete = false;
    for (uint32_t a : apports) {
        // A row deleted by an earlier routine call no longer reads and is skipped.
        if (!XiLireNumero(table, a)) continue;
        if (Routine(Donnee)) {
            arrete = true;
            break;
        }
    }
    TableApportsMatieres::RestaurerCurseur();
    curricula::RestaurerPositionReplique(curricula::kIndiceRessources);
    RestaurerCursusCourant();
    return arrete;
}

void InstallerUniteApports() {
    InstallerUnite<VelApportMatiere>();
    // The declaration routine picks the network layout by version, so it is registered for this
    // unit's table index.
    RoutinesTables()[VelApportMatiere::IndiceTable].Declarer = &VelApportMatiere::Declarer;
}

/*
 * Builds and releases the course relations table (.RLC) and the kinship table (.RPC) with their
 * keys, and declares each to network base 0 with its conversion and after-load callbacks. .RLC
 * converts through the TNetRelationCours class; .RPC converts through plain
 * NetVersLigne/LigneVersNet routines. Both find-by-number lookups go through TrouverSurCle on the
 * Numero key. std::function adapters wrap the void*-based walkers for other units.
 * InstallerUnitesRelationsCours places each table's declare, create, free and cursor routines in
 * the shared routines array at its table index.
 */
#include "timetable/courses/relations/relation_cours.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "clientserver/data/net_base.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/results/erreur.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/unite_table.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/relations/acces_cours.h"
#include "timetable/courses/relations/parcours_cours.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/references_reseau.h"

TV_DEFINIR_CLASSE(TNetRelationCours, TNetXi)

namespace {

// Finds a row by its Numero on key Cle; on no match the previous row is read again (buffer cleared when
// there was none).
bool TrouverSurCle(TypeTableXi Table, std::int32_t Cle, std::uint32_t Numero) {
    // Numero is the row's first field, stored as int32, so the value is converted to signed to
    // match the signed comparator on the Numero key before being copied into the first 4 bytes of
    // the row buffer.
    const auto n = static_cast<std::int32_t>(Numero);
    return ChercherSurCle(Table, Cle, [Table, n] { std::memcpy(Table, &n, 4); });
}

}  // namespace

void VelRelationCours::CreerTable(TypeTableXi& T) {
    // The row size is the whole struct and the table gets NombreCles (3) keys, numbered 1 to 3 by
    // the constants.
    XiCreerTable(T, 0, static_cast<std::int32_t>(sizeof(TypeArticleRelationCours)), NombreCles);
    // The table handle doubles as the address of its row buffer, so the field addresses taken from
    // l give each key field's offset.
    auto* l = static_cast<TypeArticleRelationCours*>(T);
    // The third argument is the key's field count and the fourth its uniqueness flag; compare the
    // true at the unique .RPC child key.
    XiDefinirCle(T, kCleRelationRessourceCours, 2, false);
    XiDefinirChampCle(T, kCleRelationRessourceCours, 1, &l->Ressource, 4, ComparerCardinal);
    XiDefinirChampCle(T, kCleRelationRessourceCours, 2, &l->Cours, 4, ComparerCardinal);
    XiDefinirCle(T, kCleRelationCoursGenre, 3, false);
    XiDefinirChampCle(T, kCleRelationCoursGenre, 1, &l->Cours, 4, ComparerCardinal);
    // The one-byte kind sits between course and resource, so a course's relations come grouped by
    // resource kind in key 2 order.
    XiDefinirChampCle(T, kCleRelationCoursGenre, 2, &l->GenreRessource, 1, ComparerOctet);
    XiDefinirChampCle(T, kCleRelationCoursGenre, 3, &l->Ressource, 4, ComparerCardinal);
    XiDefinirCle(T, kCleRelationNumero, 1, false);
    XiDefinirChampCle(T, kCleRelationNumero, 1, &l->Numero, 4, ComparerLongInt);
}

void VelRelationCours::Creer() {
    // Freeing first means Creer can be called again without leaking the previous table.
    Liberer();
    CreerTable(Table);
}

void VelRelationCours::Liberer() {
    if (Table != nullptr) XiDetruireTable(Table);
    // Resetting to null lets a later Liberer, or the cursor helpers below, see that no table
    // exists.
    Table = nullptr;
}

bool VelRelationCours::TrouverParNumero(std::uint32_t Numero) {
    return TrouverSurCle(Table, kCleRelationNumero, Numero);
}

bool VelRelationCours::ApresChargement() {
    if (ReinitialisationPermise()) ExecuterReinitialisation(kReinitialiserRelationsCours, {});
    // Always answers false; the reset operation runs only when ReinitialisationPermise allows it.
    return false;
}

void VelRelationCours::Declarer() {
    TNetBase* base = NetBaseZero();
    // Declaring needs base 0 to exist already; otherwise a logic_error is thrown.
    if (base == nullptr) throw std::logic_error("VelRelationCours : aucune base d'indice 0");
    const char* tag = kTablesReplique[IndiceTable].Tag;
    auto* t = base->AjouterNetXi<TNetRelationCours>(&Table, TailleNet, tag, tag, false, false);
    t->ProcApresChargement = &ApresChargement;
    t->ProcArticleExiste = &TrouverParNumero;
    // Records the network data number at this table's index in NumerosTables.
    NumerosTables()[static_cast<std::size_t>(IndiceTable)] = t->NumeroDonnee;
}

TErreur* TNetRelationCours::DeserialiserArticle(const std::uint8_t* n, std::uint8_t* Ligne_,
                                                TypeGenreModif Genre) {
    // A deletion order needs no row conversion; a null answer means success.
    if (Genre == GM_Suppression) return nullptr;
    const std::string titre = "Export TNetRelationCours";
    TErreur* erreurs = nullptr;
    // Both lookups run before any return, so a record missing both its resource and its course
    // yields both errors in one list.
    const std::uint32_t ressource =
        EnregistrementDeReference(kIndiceTableRessources, curricula::LireCardinal(n));
    if (ressource == 0)
        TErreur::AjouterA(TErreur::Creer("Impossible d'accéder à la ressource"), erreurs, titre);
    const std::uint32_t cours = NumeroCours(curricula::LireCardinal(n + 4));
    if (cours == 0) TErreur::AjouterA(TErreur::Creer("Impossible d'accéder au cours"), erreurs, titre);
    if (erreurs != nullptr) return erreurs;
    auto* l = reinterpret_cast<TypeArticleRelationCours*>(Ligne_);
    l->Ressource = ressource;
    l->Cours = cours;
    // The kind is not sent over the network; it is taken again from the local resource.
    l->GenreRessource = GenreDeRessource(ressource);
    // Seven Domaine bytes start at offset 8; byte 15 of the 16-byte record is left unread.
    std::memcpy(l->Domaine.Octets.data(), n + 8, 7);
    // A row read from the network is never transient.
    l->Transitoire = 0;
    return nullptr;
}

TErreur* TNetRelationCours::SerialiserArticle(const std::uint8_t* Ligne_, std::uint8_t* n, TypeGenreModif) {
    const auto* l = reinterpret_cast<const TypeArticleRelationCours*>(Ligne_);
    // A transient row is refused before the memset, so the network buffer is left untouched.
    if (l->Transitoire != 0) return TErreurAnnulation::Creer("Relation de cours transitoire non écrite");
    // Zeroing first makes the unused byte 15 go out as 0.
    std::memset(n, 0, kTailleNetRelationCours);
    curricula::EcrireCardinal(n, ReferenceDEnregistrement(kIndiceTableRessources, l->Ressource));
    curricula::EcrireCardinal(n + 4, NumeroReseauCours(l->Cours));
    std::memcpy(n + 8, l->Domaine.Octets.data(), 7);
    return nullptr;
}

void VelRelationParenteCours::Creer() {
    Liberer();
    XiCreerTable(Table, 0, static_cast<std::int32_t>(sizeof(TypeArticleParenteCours)), NombreCles);
    TypeArticleParenteCours* l = Ligne();
    XiDefinirCle(Table, kCleParenteNumero, 1, false);
    XiDefinirChampCle(Table, kCleParenteNumero, 1, &l->Numero, 4, ComparerLongInt);
    XiDefinirCle(Table, kCleParenteParentEnfant, 2, false);
    XiDefinirChampCle(Table, kCleParenteParentEnfant, 1, &l->Parent, 4, ComparerCardinal);
    XiDefinirChampCle(Table, kCleParenteParentEnfant, 2, &l->Enfant, 4, ComparerCardinal);
    // Unique key: a second kinship row for the same child is not allowed.
    XiDefinirCle(Table, kCleParenteEnfant, 1, true);
    XiDefinirChampCle(Table, kCleParenteEnfant, 1, &l->Enfant, 4, ComparerCardinal);
}

void VelRelationParenteCours::Liberer() {
    if (Table != nullptr) XiDetruireTable(Table);
    Table = nullptr;
}

bool VelRelationParenteCours::TrouverParNumero(std::uint32_t Numero) {
    return TrouverSurCle(Table, kCleParenteNumero, Numero);
}

bool VelRelationParenteCours::ApresChargement() {
    if (ReinitialisationPermise()) ExecuterReinitialisation(kReinitialiserParentesCours, {});
    return false;
}

bool VelRelationParenteCours::NetVersLigne(const void* Net, void* Ligne_, std::uint32_t,
                                           TypeGenreModif Genre) {
    // Deletions pass with no conversion.
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    const std::uint32_t parent = NumeroCours(curricula::LireCardinal(n));
    const std::uint32_t enfant = NumeroCours(curricula::LireCardinal(n + 4));
    // Answering false refuses the record, and the row buffer is not written.
    if (parent == 0 || enfant == 0) return false;
    auto* l = static_cast<TypeArticleParenteCours*>(Ligne_);
    l->Parent = parent;
    l->Enfant = enfant;
    return true;
}

bool VelRelationParenteCours::LigneVersNet(const void* Ligne_, void* Net, std::uint32_t,
                                           TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* l = static_cast<const TypeArticleParenteCours*>(Ligne_);
    auto* n = static_cast<std::uint8_t*>(Net);
    curricula::EcrireCardinal(n, NumeroReseauCours(l->Parent));
    curricula::EcrireCardinal(n + 4, NumeroReseauCours(l->Enfant));
    return true;
}

void VelRelationParenteCours::Declarer() {
    // Only the conversion, after-load and row-exists callbacks are supplied; every other slot is
    // null.
    NumerosTables()[static_cast<std::size_t>(IndiceTable)] =
        DeclarerNetXi(nullptr, &Table, TailleNet, kTablesReplique[IndiceTable].Tag, &NetVersLigne,
                      &LigneVersNet, &ApresChargement, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      &TrouverParNumero, nullptr, nullptr);
}

void SauverRelationCoursCourante() {
    // Does nothing when the table has not been created.
    if (VelRelationCours::Table != nullptr) XiSauverPointeur(VelRelationCours::Table);
}
void RestaurerRelationCoursCourante() {
    if (VelRelationCours::Table != nullptr) XiRestaurerPointeur(VelRelationCours::Table);
}
bool ChercherRelationCoursParNumero(std::uint32_t Numero) {
    return VelRelationCours::TrouverParNumero(Numero);
}
void ReinitialiserLigneRelationCours(TypeArticleRelationCours& Ligne) {
    std::memset(static_cast<void*>(&Ligne), 0, sizeof Ligne);
}
std::uint32_t RelationCoursCourante() {
    // Also answers 0 when the table does not exist.
    return VelRelationCours::Table != nullptr ? XiNumeroCourant(VelRelationCours::Table) : 0;
}

bool ChercherParenteCoursParNumero(std::uint32_t Numero) {
    return VelRelationParenteCours::TrouverParNumero(Numero);
}

bool PositionnerSurParentCours() {
    TVueCours c;
    // The short-circuit calls CoursParentCourant only for a child whose row was read, so any other
    // course leaves the position unchanged.
    return LireCours(CoursCourant(), c) && c.Genre == GC_Enfant && CoursParentCourant();
}

void ParcourirEnfantsCours(const std::function<bool()>& Action) {
    // The std::function travels through void*; an answer of true becomes 1, which stops the walk.
    // SoiDAbord false keeps the course itself out of the visits.
    ParcourirEnfantsDuCours(
        [](void* d) -> std::uint8_t { return (*static_cast<const std::function<bool()>*>(d))() ? 1 : 0; },
        const_cast<std::function<bool()>*>(&Action), false);
}

void ParcourirRessourcesCoursCourant(
    const TypeDomaineHebdomadaire& Semaines,
    const std::function<void(std::uint32_t Ressource, const TypeDomaineHebdomadaire& Domaine)>& Action) {
    using TAction = std::function<void(std::uint32_t, const TypeDomaineHebdomadaire&)>;
    // Each visit reads the resource and week set from the .RLC row current at that moment;
    // answering 0 means the walk never stops early.
    ParcourirRessourcesDuCours(
        [](void* d) -> std::uint8_t {
            (*static_cast<const TAction*>(d))(LigneRelationCours()->Ressource, LigneRelationCours()->Domaine);
            return 0;
        },
        const_cast<void*>(static_cast<const void*>(&Action)), true, Semaines, false);
}

void ParcourirCoursRessourceCourante(const TypeDomaineHebdomadaire& Semaines,
                                     const std::function<void()>& Action) {
    // Answering 0 makes the walk visit every matching course.
    ParcourirCoursRessource(
        [](void* d) -> std::uint8_t {
            (*static_cast<const std::function<void()>*>(d))();
            return 0;
        },
        const_cast<void*>(static_cast<const void*>(&Action)), false, Semaines, false, false);
}

void InstallerUnitesRelationsCours() {
    // The routines go in the order declare, create, free, save cursor, restore cursor, at slot 28.
    RoutinesTables()[kIndiceTableRelationsCours] =
        TRoutinesTable{&VelRelationCours::Declarer, &VelRelationCours::Creer, &VelRelationCours::Liberer,
                       &SauverRelationCoursCourante, &RestaurerRelationCoursCourante};
    using P = TUniteTable<VelRelationParenteCours>;
    // .RPC has no cursor routines of its own, so it takes the generic TUniteTable ones.
    RoutinesTables()[kIndiceTableParentesCours] =
        TRoutinesTable{&VelRelationParenteCours::Declarer, &VelRelationParenteCours::Creer,
                       &VelRelationParenteCours::Liberer, &P::SauverCurseur, &P::RestaurerCurseur};
}

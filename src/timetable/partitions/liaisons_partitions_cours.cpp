/*
 * Implements the calls between the partitions theme and the courses by reading and moving the
 * current rows of the course, relation, resource and partition tables. Walks collect record
 * numbers into vectors first and act on them afterwards, so a callback or a later read never moves
 * a row while a walk over that table is still running. Scope guards or saved record numbers put
 * back each current row the code moves, on every return path. Record number 0 stands for "none"
 * throughout: it is never added to a list and it ends a call early.
 */
#include "timetable/partitions/liaisons_partitions_cours.h"

#include <algorithm>
#include <cstring>

#include "timetable/base/vel_ouver.h"
#include "timetable/courses/memos/fiche_cours.h"
#include "timetable/courses/relations/operations_relations_cours.h"
#include "timetable/courses/relations/parcours_cours.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/partitions/gardes_partitions.h"
#include "timetable/partitions/outils_partitions.h"
#include "timetable/partitions/vel_liens_partie.h"
#include "timetable/partitions/vel_partition.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/students/relation_eleve.h"

namespace {

using TGardeRelationCours = TGardeCurseur<&SauverRelationCoursCourante, &RestaurerRelationCoursCourante>;
using TGardeCours = TGardeCurseur<&SauverCoursCourant, &RestaurerCoursCourant>;

// Without the courses table there is no current course, so the answer is 0, the same as no current
// row.
std::uint32_t CoursCourant() {
    return VelCours::Table != nullptr ? XiNumeroCourant(VelCours::Table) : 0;
}

// Skips 0 and any number already present; the linear search keeps first-insertion order, so
// callers get resources in walk order.
void Ajouter(std::vector<std::uint32_t>& Liste, std::uint32_t n) {
    if (n != 0 && std::find(Liste.begin(), Liste.end(), n) == Liste.end()) Liste.push_back(n);
}

// Walk callback: adds the resource the walk has just made current and always answers 0, so every
// visited resource is collected.
std::uint8_t AjouterCourante(void* Donnee) {
    Ajouter(*static_cast<std::vector<std::uint32_t>*>(Donnee), XiNumeroCourant(URessource::Table));
    return 0;
}

// The relation record numbers of (current course, Ressource).
std::vector<std::uint32_t> RelationsCours(std::uint32_t Ressource) {
    // Stays empty when there is no current course; RelationsRessourceCours is not called then.
    std::vector<std::uint32_t> r;
    const std::uint32_t cours = CoursCourant();
    if (cours != 0) RelationsRessourceCours(Ressource, cours, r);
    return r;
}

// A placed course: one of its places (Place over Duree, within the week) already holds a course in B's
// occupancy row over Semaines.
bool ConflitCoursPlace(std::uint32_t Cours, std::uint32_t B, const TypeDomaineHebdomadaire& Semaines) {
    // Without the resources table no occupancy row can be built, so there is no conflict.
    if (URessource::Table == nullptr) return false;
    const TypeArticleCours* c = VelCours::Lecteur().Ligne(Cours);
    if (c == nullptr) return false;
    // Building the occupancy row walks the resource's courses (the current ones restored after).
    TGardeCours gardeCours;
    // Both guards start before B is read, so the resource and course rows that the occupancy build
    // moves are restored on every return below.
    TGardeRessource gardeRessource;
    const std::int32_t place = c->Place, duree = c->Duree;
    const std::int32_t places = PlacesParSemaineGrille();
    // A place outside 0 to places-1 gives no conflict; this also keeps every index into ligne in
    // range.
    if (places <= 0 || place < 0 || place >= places) return false;
    if (!XiLireNumero(URessource::Table, B)) return false;
    std::vector<TypeCaseOccupation> ligne(static_cast<std::size_t>(places), 0);
    ConstruireLigneOccupationRessource(Semaines, ligne);
    // A duration of 0 or less still checks one place, and the span is cut at the week's end.
    // Example: place 3 and duration 2 check places 3 and 4. A cell counts as occupied when its
    // bits under kMasqueNombreCase are not zero.
    for (std::int32_t p = place; p < place + std::max(duree, 1) && p < places; ++p)
        if ((ligne[static_cast<std::size_t>(p)] & kMasqueNombreCase) != 0) return true;
    return false;
}

}  // namespace

std::uint8_t GenreCoursCourantPartitions() {
    // LigneCours is only read when a course is current; otherwise the answer is 0.
    return CoursCourant() != 0 ? LigneCours()->Genre : std::uint8_t{0};
}

std::uint32_t CoursCourantPartitions() {
    return CoursCourant();
}

bool LireCoursPartitions(std::uint32_t Cours) {
    return VelCours::Table != nullptr && XiLireNumero(VelCours::Table, Cours);
}

TypeDomaineHebdomadaire SemainesPotentiellesCoursCourant() {
    return CoursCourant() != 0 ? LigneCours()->DomainePotentiel : TypeDomaineHebdomadaire{};
}

bool CoursCourantAvecGroupe() {
    // Looks for a group over all weeks 1 to 52.
    return !RessourcesCoursCourantParGenre(GR_Groupe, partitions::ToutesSemaines()).empty();
}

std::vector<std::uint32_t> RessourcesCoursCourantParGenre(std::uint8_t Genre,
                                                          const TypeDomaineHebdomadaire& Semaines) {
    std::vector<std::uint32_t> r;
    if (CoursCourant() == 0) return r;
    // The walk moves the current resource and relation rows; the guards put them back when r is
    // returned.
    TGardeRessource garde;
    TGardeRelationCours gardeRelation;
    ParcourirRessourcesCoursParGenre(Genre, &AjouterCourante, &r, Semaines, false);
    return r;
}

TypeDomaineHebdomadaire SemainesRelationCoursCourant(std::uint32_t Ressource) {
    TypeDomaineHebdomadaire d{};
    const TLecteurLignes<TypeArticleRelationCours> relations = VelRelationCours::Lecteur();
    // Joins the week sets of every relation between the current course and Ressource; numbers
    // whose row cannot be read are skipped.
    for (const std::uint32_t n : RelationsCours(Ressource))
        if (const TypeArticleRelationCours* l = relations.Ligne(n)) d = d + l->Domaine;
    return d;
}

bool ModifierSemainesRelationCoursCourant(std::uint32_t Ressource, const TypeDomaineHebdomadaire& Semaines) {
    const std::vector<std::uint32_t> relations = RelationsCours(Ressource);
    if (relations.empty() || VelRelationCours::Table == nullptr) return false;
    TGardeRelationCours garde;
    // Only the first relation found is changed; the guard makes it current for
    // ModifierDomaineRelationCours and then restores the row that was current before.
    if (!XiLireNumero(VelRelationCours::Table, relations.front())) return false;
    return ModifierDomaineRelationCours(Semaines);
}

bool CoursEnConflit(std::uint32_t A, std::uint32_t B) {
    if (VelCours::Table == nullptr || VelRelationCours::Table == nullptr) return false;
    std::vector<std::uint32_t> relations;
    // A's relations over all weeks; the line readers below reach rows by number without moving the
    // current rows.
    RelationsDeRessource(A, relations);
    TGardeRessource gardeRessource;
    const TLecteurLignes<TypeArticleRelationCours> lecteurRelations = VelRelationCours::Lecteur();
    const TLecteurLignes<TypeArticleCours> lecteurCours = VelCours::Lecteur();
    for (const std::uint32_t n : relations) {
        const TypeArticleRelationCours* r = lecteurRelations.Ligne(n);
        if (r == nullptr) continue;
        const std::uint32_t cours = r->Cours;
        const TypeArticleCours* c = lecteurCours.Ligne(cours);
        if (c == nullptr) continue;
        // Only the weeks where A's relation and the course's week set meet can conflict; a course
        // where they do not meet is skipped.
        const TypeDomaineHebdomadaire semaines = r->Domaine * DomaineEffectifCours(*c);
        if (semaines.EstVide()) continue;
        if (EstEtatPlace(c->Etat)) {
            if (ConflitCoursPlace(cours, B, semaines)) return true;
            continue;
        }
        // B is read again on each pass because ConflitCoursPlace restores the row current before
        // it. If B is absent, no course can conflict, so the answer is false.
        if (!XiLireNumero(URessource::Table, B)) return false;
        if (RessourceAssisteAuCours(cours, semaines)) return true;
    }
    return false;
}

bool RetirerRessourceCoursCourant(std::uint32_t Ressource) {
    return RetirerRessourceDuCours(CoursCourant(), Ressource, partitions::ToutesSemaines());
}

std::int32_t CompterElevesRessource(std::uint32_t Ressource, std::uint8_t Genre) {
    std::int32_t n = 0;
    // CompterUn adds one to n for each student the walk visits.
    ParcourirElevesRessource(Genre, Ressource, &CompterUn, &n);
    return n;
}

void RessourcesAssociees(std::uint32_t Ressource, bool AvecPartiesLiees, bool AvecRattachements,
                         std::vector<std::uint32_t>& Ressources) {
    if (URessource::Table == nullptr) return;
    TGardeRessource garde;
    // If Ressource is absent, nothing is appended. The guard still restores the row that was
    // current on entry.
    if (!XiLireNumero(URessource::Table, Ressource)) return;
    // Reads r, which moves the current resource row, then gathers every resource the
    // related-resources walk makes current.
    const auto liees = [](std::uint32_t r) {
        std::vector<std::uint32_t> v;
        if (!XiLireNumero(URessource::Table, r)) return v;
        ParcourirRessourcesLiees(false, [&] {
            v.push_back(XiNumeroCourant(URessource::Table));
            return false;
        });
        return v;
    };
    const auto partieOuOption = [](TypeGenreRessource g) { return g == GR_Partie || g == GR_Option; };
    // The kind is read before any lambda moves the current row, so it is Ressource's own kind.
    switch (URessource::Ligne()->Genre) {
        case GR_Groupe: {
            // Members are gathered first; the reads below move the current resource row, so they
            // run only after the member walk has ended.
            std::vector<std::uint32_t> membres;
            ParcourirMembresGroupe(Ressource, [&] {
                membres.push_back(XiNumeroCourant(URessource::Table));
                return false;
            });
            for (const std::uint32_t m : membres) {
                Ajouter(Ressources, m);
                const TypeGenreRessource genre = GenreDeRessource(m);
                // A diploma member adds its related resources, and any other member adds its
                // attaching resource. Example (see the tests): group G1 with member L1 gives L1
                // and then L1's part TD1.
                if (genre == GR_Diplome) {
                    for (const std::uint32_t r : liees(m))
                        Ajouter(Ressources, r);
                } else {
                    Ajouter(Ressources, RessourceDeRattachement(m));
                }
                if (AvecPartiesLiees && partieOuOption(genre))
                    for (const std::uint32_t b : LiensDeRessource(m))
                        Ajouter(Ressources, b);
            }
            break;
        }
        case GR_Diplome:
            if (AvecRattachements)
                for (const std::uint32_t r : liees(Ressource))
                    Ajouter(Ressources, r);
            break;
        case GR_Partie:
        case GR_Option:
            // A part or option adds its diploma first and then its links, so TD1 linked to TD2
            // gives {L1, TD2}.
            if (AvecRattachements) Ajouter(Ressources, RessourceDeRattachement(Ressource));
            if (AvecPartiesLiees)
                for (const std::uint32_t b : LiensDeRessource(Ressource))
                    Ajouter(Ressources, b);
            break;
        default:
            break;
    }
    // Removes any 0 from the whole list, including entries that were there before the call.
    std::erase(Ressources, 0u);
}

std::uint8_t ParcourirPartitionsDiplome(TypeGenreRessource Genre, TypeRoutineParcours Routine, void* Donnee) {
    const std::uint32_t diplome = URessource::Table != nullptr ? XiNumeroCourant(URessource::Table) : 0;
    // Answers 0 without calling Routine when no resource is current, Routine is null, or the
    // current resource is not a diploma.
    if (diplome == 0 || Routine == nullptr || URessource::Ligne()->Genre != GR_Diplome) return 0;
    if (UPartition::Table == nullptr) return 0;
    const std::uint32_t avant = XiNumeroCourant(UPartition::Table);
    std::vector<std::uint32_t> retenues;
    PourPartitionsDuDiplome(diplome, [&retenues, Genre](std::uint32_t p, const TypeArticlePartition& l) {
        // GR_Option keeps the partition with an empty name; any other Genre keeps the named ones.
        if ((Genre == GR_Option) == l.Nom.EstVide()) retenues.push_back(p);
    });
    std::uint8_t reponse = 0;
    // Partitions are selected before Routine runs, so Routine may move rows freely; the first
    // non-zero answer stops the walk and is returned.
    for (const std::uint32_t p : retenues) {
        XiLireNumero(UPartition::Table, p);
        reponse = Routine(Donnee);
        if (reponse != 0) break;
    }
    // Routine may have moved both rows; the diploma and the partition that was current before the
    // call are read again.
    XiLireNumero(URessource::Table, diplome);
    XiLireNumero(UPartition::Table, avant);
    return reponse;
}

std::int32_t NombreMembresPartition(std::uint32_t Partition) {
    if (UPartition::Table == nullptr) return 0;
    const std::uint32_t avant = XiNumeroCourant(UPartition::Table);
    std::int32_t n = 0;
    if (XiLireNumero(UPartition::Table, Partition))
        ParcourirMembresPartition(
            [](void* d) {
                ++*static_cast<std::int32_t*>(d);
                return false;
            },
            &n);
    // The partition current on entry is read again, whether or not Partition was found. An absent
    // partition leaves n at 0.
    XiLireNumero(UPartition::Table, avant);
    return n;
}

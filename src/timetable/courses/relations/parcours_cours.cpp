/*
 * Walks the relations between courses and resources in two families: cursor forms make each
 * visited relation, course and resource current in the shared tables and call a routine, while the
 * by-number forms read rows through the row readers and hand them to an action. The cursor forms
 * share the process-wide multiple-room flag. TEtatParcours notes that flag and the current rows on
 * entry and puts them back on exit. TListeEmpruntee lets nested walks reuse snapshot vectors. A
 * room whose row counts several rooms has its adjacent relations folded into one visit unless
 * ParRelation is set, and a non-zero answer stops a walk and becomes its result.
 */
#include "timetable/courses/relations/parcours_cours.h"

#include <cstring>
#include <memory>
#include <vector>

#include "timetable/courses/relations/acces_cours.h"
#include "timetable/courses/relations/liens_relations_cours.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/resources/recherche_ressources.h"

namespace {

// Answers 0 when the table is absent, and the traversals treat 0 as no resource at all.
std::uint32_t RessourceCourante() {
    return URessource::Table != nullptr ? XiNumeroCourant(URessource::Table) : 0;
}
// Answers false when the table is absent or the read fails; callers use that to skip a visit.
bool RendreRessourceCourante(std::uint32_t Ressource) {
    return URessource::Table != nullptr && XiLireNumero(URessource::Table, Ressource);
}
// The read's result is not reported; only TEtatParcours uses this, to put back the relation noted
// on entry.
void RendreRelationCourante(std::uint32_t Relation) {
    if (VelRelationCours::Table != nullptr) XiLireNumero(VelRelationCours::Table, Relation);
}

// Whether a resource is a room standing for several rooms, the resources' position kept.
bool EstSalleMultipleRessource(std::uint32_t Ressource) {
    // Record 0 names no resource, so the answer is false without touching the cursor.
    if (URessource::Table == nullptr || Ressource == 0) return false;
    const std::uint32_t avant = XiNumeroCourant(URessource::Table);
    // The buffer already holds Ressource, so no read is needed and nothing has to be put back.
    if (avant == Ressource) return EstSalleMultiple();
    const bool multiple = XiLireNumero(URessource::Table, Ressource) && EstSalleMultiple();
    // Runs whether or not the read of Ressource succeeded, so the cursor ends where it started; a
    // failed read answers false through the short-circuit.
    XiLireNumero(URessource::Table, avant);
    return multiple;
}

// Saves the flag and the current rows on entry, restores them on exit.
class TEtatParcours {
  public:
    // Members initialise in declaration order, so the noted values are those before any cursor
    // moves; it must be constructed before the walk reads anything.
    TEtatParcours()
        : drapeau_(SalleMultipleCourante()),
          relation_(VelRelationCours::Table != nullptr ? XiNumeroCourant(VelRelationCours::Table) : 0),
          cours_(CoursCourant()),
          ressource_(RessourceCourante()) {}
    // Runs on every return path of a traversal, early breaks included; each restore is a re-read
    // by record number.
    ~TEtatParcours() {
        RendreRessourceCourante(ressource_);
        RendreCoursCourant(cours_);
        RendreRelationCourante(relation_);
        SalleMultipleCourante() = drapeau_;
    }
    // A copy would restore the same positions twice.
    TEtatParcours(const TEtatParcours&) = delete;
    TEtatParcours& operator=(const TEtatParcours&) = delete;

  private:
    bool drapeau_;
    std::uint32_t relation_;
    std::uint32_t cours_;
    std::uint32_t ressource_;
};

// The snapshot lists of the walks in progress, kept between calls so that the web's repeated walks do not
// allocate; a routine that starts a nested walk borrows the next one.
class TListeEmpruntee {
  public:
    // The borrowed list may still hold a finished walk's entries; clear empties it while keeping
    // its capacity, which is what avoids new allocations.
    TListeEmpruntee() : Liste(Emprunter()) { Liste.clear(); }
    // Lowering the depth hands this list to the next walk at the same level; scoped lifetimes
    // release borrowers in reverse order, which this relies on.
    ~TListeEmpruntee() { --Profondeur(); }
    TListeEmpruntee(const TListeEmpruntee&) = delete;
    TListeEmpruntee& operator=(const TListeEmpruntee&) = delete;
    // Refers into a vector owned through unique_ptr, so adding lists for deeper walks never moves
    // it.
    std::vector<std::uint32_t>& Liste;

  private:
    static std::size_t& Profondeur() {
        static std::size_t profondeur = 0;
        return profondeur;
    }
    // Example: a walk at depth 0 gets list 0 and depth becomes 1; a routine it calls that starts
    // another walk finds p equal to size 1, so list 1 is created once and reused after that.
    static std::vector<std::uint32_t>& Emprunter() {
        static std::vector<std::unique_ptr<std::vector<std::uint32_t>>> listes;
        const std::size_t p = Profondeur()++;
        if (p == listes.size()) listes.push_back(std::make_unique<std::vector<std::uint32_t>>());
        return *listes[p];
    }
};

// The common body of the routine and method forms: Appeler wraps the caller's callback, and the
// relations of the current resource are walked with the course of each made current.
template <class F>
std::uint8_t CoursRessource(F Appeler, bool ParRelation, const TypeDomaineHebdomadaire& Semaines,
                            bool AccepterVide, bool ToutesSemaines) {
    if (!ToutesSemaines && !AccepterVide && Semaines.EstVide()) return 0;
    const std::uint32_t ressource = RessourceCourante();
    if (ressource == 0 || VelRelationCours::Table == nullptr) return 0;
    // Created after the early exits, which then leave every table untouched, and before
    // RelationsDeRessource or the reads below move a cursor.
    TEtatParcours etat;
    // The resource does not change during the walk, so the flag is set once for every visit.
    const bool multiple = EstSalleMultiple();
    SalleMultipleCourante() = multiple;
    TListeEmpruntee emprunt;
    std::vector<std::uint32_t>& relations = emprunt.Liste;
    // Snapshot taken before any call, so routines that edit relations do not upset the order; each
    // entry is re-read and checked below.
    RelationsDeRessource(ressource, relations);
    std::uint8_t reponse = 0;
    for (std::size_t i = 0; i < relations.size(); ++i) {
        // An entry deleted since the snapshot fails the read, and one moved to another resource
        // fails the check; both are skipped.
        if (!XiLireNumero(VelRelationCours::Table, relations[i]) ||
            VelRelationCours::Ligne()->Ressource != ressource)
            continue;
        const std::uint32_t cours = VelRelationCours::Ligne()->Cours;
        TypeDomaineHebdomadaire w = VelRelationCours::Ligne()->Domaine;
        // Folding a run: in key 1 order a multiple room's relations to one course are adjacent.
        // Example: weeks {1,2} and {5} for one course give w = {1,2,5}, with one visit.
        if (multiple && !ParRelation) {
            std::size_t dernier = i;
            // Stops at the first unreadable entry or the first entry for another resource or
            // course, which is left in the buffer.
            for (std::size_t j = i + 1; j < relations.size(); ++j) {
                if (!XiLireNumero(VelRelationCours::Table, relations[j]) ||
                    VelRelationCours::Ligne()->Ressource != ressource ||
                    VelRelationCours::Ligne()->Cours != cours)
                    break;
                w = w + VelRelationCours::Ligne()->Domaine;
                dernier = j;
            }
            // The inner loop may have left the buffer on an entry past the run, so the run's last
            // relation is read back to be current during the call.
            XiLireNumero(VelRelationCours::Table, relations[dernier]);
            i = dernier;
        }
        // A relation outside the weeks asked for is passed over before its course is read.
        const TypeDomaineHebdomadaire semaines = w * Semaines;
        if (!ToutesSemaines && semaines.EstVide()) continue;
        // A course that cannot be read skips the relation without calling.
        if (!RendreCoursCourant(cours)) continue;
        const bool appeler = ToutesSemaines || !(LigneCours()->DomainePotentiel * semaines).EstVide();
        if (!appeler) continue;
        reponse = Appeler();
        // The routine may move the resource cursor; putting it back makes each visit see the
        // resource current as the first did.
        if (RessourceCourante() != ressource) RendreRessourceCourante(ressource);
        if (reponse != 0) break;
    }
    return reponse;
}

// A resource row read without a position, and whether it stands for several rooms.
const TypeArticleRessource* LigneRessourceLue(std::uint32_t Ressource) {
    // Reads through the row reader, so no cursor moves; 0 answers null.
    return Ressource != 0 ? URessource::Lecteur().Ligne(Ressource) : nullptr;
}
bool EstSalleMultipleLue(const TypeArticleRessource* Ligne) {
    // A null row, a resource of another kind, or a room counting a single room all answer false.
    return Ligne != nullptr && Ligne->Genre == GR_Salle && Ligne->NombreSalles > 1;
}

// The relations of a course in key 2 order, as (record number, row) pairs; those of one kind when Genre
// is given.
std::vector<TLigneLue<TypeArticleRelationCours>> RelationsLuesDuCours(std::uint32_t Cours, bool UnGenre,
                                                                      TypeGenreRessource Genre) {
    // The zeroed key image sets only course and kind; the last argument is 2 when the kind must
    // match as well, and 1 for the course alone.
    TypeArticleRelationCours image{};
    image.Cours = Cours;
    image.GenreRessource = Genre;
    const auto plage = VelRelationCours::Lecteur().Egales(kCleRelationCoursGenre, image, UnGenre ? 2 : 1);
    return {plage.begin(), plage.end()};
}

}  // namespace

// A function-local static, false until some traversal sets it.
bool& SalleMultipleCourante() {
    static bool drapeau = false;
    return drapeau;
}

std::uint8_t ParcourirCoursRessource(TypeRoutineParcours Routine, void* Donnee, bool ParRelation,
                                     const TypeDomaineHebdomadaire& Semaines, bool AccepterVide,
                                     bool ToutesSemaines) {
    // A null routine answers 0 before any state is noted or moved.
    if (Routine == nullptr) return 0;
    return CoursRessource([&] { return Routine(Donnee); }, ParRelation, Semaines, AccepterVide,
                          ToutesSemaines);
}

std::uint8_t ParcourirCoursRessourceMethode(TMethode Methode, void* Donnee, bool ParRelation,
                                            const TypeDomaineHebdomadaire& Semaines, bool AccepterVide,
                                            bool ToutesSemaines) {
    if (!Methode.Assignee()) return 0;
    return CoursRessource(
        [&]() -> std::uint8_t {
            // Maps the method's wide result to a byte that stays non-zero whenever the result is:
            // 0 gives 0, 0x100 gives 1 because its low byte is 0, and 0x1FF gives 0xFF.
            const std::intptr_t r = Methode(Donnee);
            return r == 0                                     ? 0
                   : static_cast<std::uint8_t>(r & 0xFF) == 0 ? 1
                                                              : static_cast<std::uint8_t>(r & 0xFF);
        },
        ParRelation, Semaines, AccepterVide, ToutesSemaines);
}

std::uint8_t ParcourirCoursSalleEtRattachees(TypeRoutineParcours Routine, void* Donnee, bool ParRelation,
                                             const TypeDomaineHebdomadaire& Semaines, bool AccepterVide,
                                             bool ToutesSemaines) {
    // The same early exit as the walk below, checked here so the room scan is not run for nothing.
    if (!ToutesSemaines && !AccepterVide && Semaines.EstVide()) return 0;
    const std::uint32_t salle = RessourceCourante();
    if (salle == 0 || Routine == nullptr) return 0;
    std::vector<std::uint32_t> salles;
    {
        // Overwrites the resource buffer with a zeroed search image of kind room; the buffer's
        // previous contents are lost, hence the re-read of salle afterwards.
        TypeArticleRessource* l = URessource::Ligne();
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Genre = GR_Salle;
        XiChercherParCle(URessource::Table, 1);
        // Ends at the table's end or at the first row of another kind.
        while (XiNumeroCourant(URessource::Table) != 0 && URessource::Ligne()->Genre == GR_Salle) {
            const std::uint32_t n = XiNumeroCourant(URessource::Table);
            // Collected before any walk, because each walk moves the resource cursor and would
            // break this scan.
            if (n == salle || SalleDeRattachementRelations(n) == salle) salles.push_back(n);
            if (!XiSuivant(URessource::Table, 1)) break;
        }
        RendreRessourceCourante(salle);
    }
    std::uint8_t reponse = 0;
    for (std::uint32_t n : salles) {
        // Each kept room is made current so the single-resource walk runs on it; one that cannot
        // be read is skipped.
        if (!RendreRessourceCourante(n)) continue;
        reponse =
            ParcourirCoursRessource(Routine, Donnee, ParRelation, Semaines, AccepterVide, ToutesSemaines);
        if (reponse != 0) break;
    }
    RendreRessourceCourante(salle);
    return reponse;
}

std::uint8_t ParcourirRessourcesDuCours(TypeRoutineParcours Routine, void* Donnee, bool ParRelation,
                                        const TypeDomaineHebdomadaire& Semaines, bool ToutesSemaines) {
    // With no AccepterVide, an empty Semaines without ToutesSemaines always answers 0.
    if (!ToutesSemaines && Semaines.EstVide()) return 0;
    const std::uint32_t cours = CoursCourant();
    if (cours == 0 || Routine == nullptr || VelRelationCours::Table == nullptr) return 0;
    TEtatParcours etat;
    // Both lists are filled before any call, so the routine cannot disturb the collection.
    std::vector<std::uint32_t> relations;
    RelationsDuCours(cours, relations);
    std::vector<std::uint32_t> retenues;
    for (std::size_t i = 0; i < relations.size(); ++i) {
        if (!XiLireNumero(VelRelationCours::Table, relations[i])) continue;
        const bool passe = ToutesSemaines || !(VelRelationCours::Ligne()->Domaine * Semaines).EstVide();
        if (!passe) continue;
        const std::uint32_t ressource = VelRelationCours::Ligne()->Ressource;
        // EstSalleMultipleRessource moves only the resource cursor, so the relation buffer still
        // holds relations[i] for the checks below.
        if (!EstSalleMultipleRessource(ressource)) {
            retenues.push_back(relations[i]);
            continue;
        }
        // Example: entries r1 and r2 for multiple room M, then r3 for another resource, give r1
        // and r2 with ParRelation and r2 alone without it; r2's weeks are not tested.
        std::size_t dernier = i;
        if (ParRelation) retenues.push_back(relations[i]);
        for (std::size_t j = i + 1; j < relations.size(); ++j) {
            if (!XiLireNumero(VelRelationCours::Table, relations[j]) ||
                VelRelationCours::Ligne()->Ressource != ressource)
                break;
            if (ParRelation) retenues.push_back(relations[j]);
            dernier = j;
        }
        if (!ParRelation) retenues.push_back(relations[dernier]);
        i = dernier;
    }
    std::uint8_t reponse = 0;
    for (std::uint32_t n : retenues) {
        if (!XiLireNumero(VelRelationCours::Table, n)) continue;
        const std::uint32_t ressource = VelRelationCours::Ligne()->Ressource;
        if (!RendreRessourceCourante(ressource)) continue;
        // The flag follows each visited resource, since a course's resources differ in kind.
        SalleMultipleCourante() = EstSalleMultiple();
        reponse = Routine(Donnee);
        // The routine may move the course cursor, and the next visit expects the course current.
        RendreCoursCourant(cours);
        if (reponse != 0) break;
    }
    return reponse;
}

std::uint8_t ParcourirRessourcesCoursParGenre(TypeGenreRessource Genre, TypeRoutineParcours Routine,
                                              void* Donnee, const TypeDomaineHebdomadaire& Semaines,
                                              bool ToutesSemaines) {
    // No week check up front: an empty Semaines without ToutesSemaines passes every relation over
    // and answers 0.
    const std::uint32_t cours = CoursCourant();
    if (cours == 0 || Routine == nullptr || VelRelationCours::Table == nullptr) return 0;
    TEtatParcours etat;
    // True when the cursor sits on a relation of this course and kind, which ends the range.
    auto dansPlage = [&] {
        return XiNumeroCourant(VelRelationCours::Table) != 0 && VelRelationCours::Ligne()->Cours == cours &&
               VelRelationCours::Ligne()->GenreRessource == Genre;
    };
    // The relation after Relation in key 2 order, within the course and kind (0: none).
    auto suivante = [&](std::uint32_t Relation) -> std::uint32_t {
        // The relation is read back because the routine or run skipping may have moved the cursor;
        // the rank on key 2 is then taken from it before stepping.
        if (!XiLireNumero(VelRelationCours::Table, Relation)) return 0;
        XiRangCourant(VelRelationCours::Table, kCleRelationCoursGenre);
        if (!XiSuivant(VelRelationCours::Table, kCleRelationCoursGenre) || !dansPlage()) return 0;
        return XiNumeroCourant(VelRelationCours::Table);
    };
    // The zeroed buffer with course and kind set is the search image; the seek lands at or after
    // it, and dansPlage checks that it is in range.
    std::memset(static_cast<void*>(VelRelationCours::Ligne()), 0, sizeof(TypeArticleRelationCours));
    VelRelationCours::Ligne()->Cours = cours;
    VelRelationCours::Ligne()->GenreRessource = Genre;
    XiChercherParCle(VelRelationCours::Table, kCleRelationCoursGenre);
    std::uint32_t relation = dansPlage() ? XiNumeroCourant(VelRelationCours::Table) : 0;
    std::uint8_t reponse = 0;
    while (relation != 0) {
        if (!XiLireNumero(VelRelationCours::Table, relation)) break;
        const bool passe = ToutesSemaines || !(VelRelationCours::Ligne()->Domaine * Semaines).EstVide();
        const std::uint32_t ressource = VelRelationCours::Ligne()->Ressource;
        // The next relation is noted before the call, so the walk goes on from there whatever the
        // routine does to the cursor.
        std::uint32_t prochaine = suivante(relation);
        if (!passe) {
            relation = prochaine;
            continue;
        }
        bool multiple = false;
        // The run is followed through prochaine until another resource appears, leaving relation
        // on the run's last entry and prochaine on the first entry after it.
        if (Genre == GR_Salle && EstSalleMultipleRessource(ressource)) {
            multiple = true;
            while (prochaine != 0 && XiLireNumero(VelRelationCours::Table, prochaine) &&
                   VelRelationCours::Ligne()->Ressource == ressource) {
                relation = prochaine;
                prochaine = suivante(relation);
            }
        }
        // The buffer may hold prochaine after the look-ahead, so the visited relation is read back
        // to be current.
        XiLireNumero(VelRelationCours::Table, relation);
        if (RendreRessourceCourante(ressource)) {
            SalleMultipleCourante() = multiple;
            reponse = Routine(Donnee);
            RendreCoursCourant(cours);
            if (reponse != 0) break;
        }
        relation = prochaine;
    }
    return reponse;
}

std::uint8_t CompterUn(void* Donnee) {
    // Donnee must point to a std::int32_t.
    ++*static_cast<std::int32_t*>(Donnee);
    return 0;
}

std::int32_t NombreRessourcesDuCours() {
    // Weeks 1 to 52 are included, but ToutesSemaines is set below, so no relation is filtered out.
    TypeDomaineHebdomadaire semaines;
    for (std::int32_t s = 1; s <= 52; ++s)
        semaines.Inclure(s);
    std::int32_t n = 0;
    // With ParRelation on, every relation of a multiple room's run counts, not only the last.
    ParcourirRessourcesDuCours(&CompterUn, &n, true, semaines, true);
    return n;
}

// ---- the forms by record number ----

std::uint8_t ParcourirCoursRessourceLus(std::uint32_t Ressource, bool ParRelation,
                                        const TypeDomaineHebdomadaire& Semaines, bool AccepterVide,
                                        bool ToutesSemaines, const TActionVisite& Action) {
    if (!ToutesSemaines && !AccepterVide && Semaines.EstVide()) return 0;
    const TypeArticleRessource* ligneRessource = LigneRessourceLue(Ressource);
    // An unreadable resource, an absent relation table or an empty action answers 0.
    if (ligneRessource == nullptr || VelRelationCours::Table == nullptr || !Action) return 0;
    const bool multiple = EstSalleMultipleLue(ligneRessource);
    TypeArticleRelationCours image{};
    image.Ressource = Ressource;
    // The range on the resource key holds the relations of Ressource only, so the run test below
    // compares courses alone.
    const auto plage = VelRelationCours::Lecteur().Egales(kCleRelationRessourceCours, image, 1);
    const std::vector<TLigneLue<TypeArticleRelationCours>> relations(plage.begin(), plage.end());
    const TLecteurLignes<TypeArticleCours> cours = VelCours::Lecteur();
    for (std::size_t i = 0; i < relations.size(); ++i) {
        TLigneLue<TypeArticleRelationCours> relation = relations[i];
        TypeDomaineHebdomadaire w = relation->Domaine;
        if (multiple && !ParRelation) {
            // A room standing for several rooms is visited once per run of its relations to one course.
            std::size_t dernier = i;
            for (std::size_t j = i + 1; j < relations.size() && relations[j]->Cours == relation->Cours; ++j) {
                w = w + relations[j]->Domaine;
                dernier = j;
            }
            // The visit carries the run's last relation, as the cursor form leaves it current.
            relation = relations[dernier];
            i = dernier;
        }
        const TypeDomaineHebdomadaire semaines = w * Semaines;
        if (!ToutesSemaines && semaines.EstVide()) continue;
        const TypeArticleCours* ligneCours = cours.Ligne(relation->Cours);
        // A relation whose course row is missing is skipped like a course the cursor form cannot
        // read.
        if (ligneCours == nullptr) continue;
        if (!ToutesSemaines && (ligneCours->DomainePotentiel * semaines).EstVide()) continue;
        const TVisiteCoursRessource visite{relation.Numero, relation.Ligne, relation->Cours, ligneCours,
                                           Ressource,       ligneRessource, multiple};
        if (const std::uint8_t reponse = Action(visite); reponse != 0) return reponse;
    }
    return 0;
}

std::uint8_t ParcourirRessourcesDuCoursLus(std::uint32_t Cours, bool ParRelation,
                                           const TypeDomaineHebdomadaire& Semaines, bool ToutesSemaines,
                                           const TActionVisite& Action) {
    if (!ToutesSemaines && Semaines.EstVide()) return 0;
    const TypeArticleCours* ligneCours = Cours != 0 ? VelCours::Lecteur().Ligne(Cours) : nullptr;
    if (ligneCours == nullptr || !Action || VelRelationCours::Table == nullptr) return 0;
    // false selects every kind, so the Genre argument plays no part.
    const std::vector<TLigneLue<TypeArticleRelationCours>> relations = RelationsLuesDuCours(Cours, false, 0);
    std::vector<TLigneLue<TypeArticleRelationCours>> retenues;
    for (std::size_t i = 0; i < relations.size(); ++i) {
        const TLigneLue<TypeArticleRelationCours> relation = relations[i];
        if (!ToutesSemaines && (relation->Domaine * Semaines).EstVide()) continue;
        const std::uint32_t ressource = relation->Ressource;
        // A missing resource row is not multiple, so its relation is kept here and dropped at
        // visit time.
        if (!EstSalleMultipleLue(LigneRessourceLue(ressource))) {
            retenues.push_back(relation);
            continue;
        }
        // The relations of a multiple room that follow come with it, whatever their weeks.
        std::size_t dernier = i;
        if (ParRelation) retenues.push_back(relation);
        for (std::size_t j = i + 1; j < relations.size() && relations[j]->Ressource == ressource; ++j) {
            if (ParRelation) retenues.push_back(relations[j]);
            dernier = j;
        }
        if (!ParRelation) retenues.push_back(relations[dernier]);
        i = dernier;
    }
    // The resource row is looked up again for the visit; a row missing by then is skipped.
    for (const TLigneLue<TypeArticleRelationCours> relation : retenues) {
        const TypeArticleRessource* ligneRessource = LigneRessourceLue(relation->Ressource);
        if (ligneRessource == nullptr) continue;
        const TVisiteCoursRessource visite{relation.Numero,
                                           relation.Ligne,
                                           Cours,
                                           ligneCours,
                                           relation->Ressource,
                                           ligneRessource,
                                           EstSalleMultipleLue(ligneRessource)};
        if (const std::uint8_t reponse = Action(visite); reponse != 0) return reponse;
    }
    return 0;
}

std::uint8_t ParcourirRessourcesCoursParGenreLus(std::uint32_t Cours, TypeGenreRessource Genre,
                                                 const TypeDomaineHebdomadaire& Semaines, bool ToutesSemaines,
                                                 const TActionVisite& Action) {
    // There is no week check up front; an empty Semaines without ToutesSemaines just fails every
    // relation.
    const TypeArticleCours* ligneCours = Cours != 0 ? VelCours::Lecteur().Ligne(Cours) : nullptr;
    if (ligneCours == nullptr || !Action || VelRelationCours::Table == nullptr) return 0;
    const std::vector<TLigneLue<TypeArticleRelationCours>> relations =
        RelationsLuesDuCours(Cours, true, Genre);
    for (std::size_t i = 0; i < relations.size(); ++i) {
        TLigneLue<TypeArticleRelationCours> relation = relations[i];
        if (!ToutesSemaines && (relation->Domaine * Semaines).EstVide()) continue;
        const std::uint32_t ressource = relation->Ressource;
        const TypeArticleRessource* ligneRessource = LigneRessourceLue(ressource);
        bool multiple = false;
        // A missing resource row is not multiple, so only that relation is skipped below and no
        // run is folded.
        if (Genre == GR_Salle && EstSalleMultipleLue(ligneRessource)) {
            // A room standing for several rooms: one visit per run of its relations, the last of the run.
            multiple = true;
            while (i + 1 < relations.size() && relations[i + 1]->Ressource == ressource)
                ++i;
            relation = relations[i];
        }
        if (ligneRessource == nullptr) continue;
        const TVisiteCoursRessource visite{relation.Numero, relation.Ligne, Cours,   ligneCours,
                                           ressource,       ligneRessource, multiple};
        if (const std::uint8_t reponse = Action(visite); reponse != 0) return reponse;
    }
    return 0;
}

/*
 * Fills the course services and relation links that are still unset with lambdas over the course
 * traversals. Each traversal takes a C routine and a void* argument. The lambdas pass their
 * std::function through that argument, and VisiterEnfant and VisiterRessource cast it back and
 * call it once per visited record. Members set earlier are left as they are.
 */
#include "timetable/courses/memos/liaisons_cours.h"

#include <functional>

#include "dataengines/xi/liste_numeros.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/relations/liens_relations_cours.h"
#include "timetable/courses/relations/parcours_cours.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/services_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/resources/ressource.h"

namespace {

using TActionEnfant = std::function<bool()>;
using TActionRessource = std::function<void(std::uint32_t, const TypeDomaineHebdomadaire&)>;

std::uint8_t VisiterEnfant(void* Donnee) {
    // The action's True becomes 1; the tests show that this ends the children's walk.
    return (*static_cast<const TActionEnfant*>(Donnee))() ? 1 : 0;
}

std::uint8_t VisiterRessource(void* Donnee) {
    const TypeArticleRelationCours* r = VelRelationCours::Ligne();
    // Passes the current resource's number and the current relation's week set. When there is no
    // relation row or no resource table, nothing is called.
    if (r == nullptr || URessource::Table == nullptr) return 0;
    (*static_cast<const TActionRessource*>(Donnee))(XiNumeroCourant(URessource::Table), r->Domaine);
    return 0;
}

}  // namespace

void InstallerLiaisonsCours() {
    TServicesCours& s = ServicesCours();
    if (!s.PositionnerSurParent) {
        s.PositionnerSurParent = [] {
            const TypeArticleCours* c = LigneCours();
            // No current course, a record number of 0, or a course that is not a child all give
            // False; otherwise the answer is CoursParentCourant's.
            if (c == nullptr || XiNumeroCourant(VelCours::Table) == 0 || c->Genre != GC_Enfant) return false;
            return CoursParentCourant();
        };
    }
    if (!s.ParcourirEnfantsDuCours) {
        s.ParcourirEnfantsDuCours = [](const TActionEnfant& Action) {
            ParcourirEnfantsDuCours(&VisiterEnfant, const_cast<TActionEnfant*>(&Action), false);
        };
    }
    if (!s.ParcourirRessourcesCours) {
        s.ParcourirRessourcesCours = [](const TypeDomaineHebdomadaire& Semaines,
                                        const TActionRessource& Action) {
            ParcourirRessourcesDuCours(&VisiterRessource, const_cast<TActionRessource*>(&Action), true,
                                       Semaines, false);
        };
    }
    TLiensRelationsCours& l = LiensRelationsCours();
    if (!l.EtendreDomainesRessourcesCours) {
        l.EtendreDomainesRessourcesCours = [](std::uint32_t Cours) {
            // Wraps the course in a one-number list so the list routine can be used. The list is
            // initialised, filled, used and then freed, in that order.
            TypeListeNumeros liste;
            ListeNumerosInitialiser(liste);
            ListeNumerosAjouter(Cours, liste);
            EtendreDomainesRessourcesListe(liste);
            ListeNumerosLiberer(liste);
        };
    }
}

#include "webserver/publishing/sessions/source_seances_replique.h"

#include "dataengines/xi/xi.h"
#include "timetable/courses/relations/acces_cours.h"
#include "timetable/courses/relations/parcours_cours.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/textes_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/resources/ressource.h"

namespace {

std::uint8_t NoterEnfant(void* Donnee) {
    const TypeArticleCours* l = LigneCours();
    if (l != nullptr) static_cast<std::vector<std::int32_t>*>(Donnee)->push_back(l->Numero);
    return 0;
}

std::uint8_t NoterRessource(void* Donnee) {
    const TypeArticleRessource* r = URessource::Ligne();
    const TypeArticleRelationCours* rel = LigneRelationCours();
    // A resource that is not published on the web is not named.
    if (r == nullptr || rel == nullptr || r->Publie == 0) return 0;
    static_cast<std::vector<TRessourceSeances>*>(Donnee)->push_back({r->Genre, r->Nom.Texte(), rel->Domaine});
    return 0;
}

}  // namespace

bool TSourceSeancesReplique::LireCours(std::int32_t Numero, TCoursSeances& Cours) {
    if (Numero <= 0) return false;
    SauverCoursCourant();
    const bool trouve = ChercherCoursParNumero(static_cast<std::uint32_t>(Numero));
    if (trouve) {
        const TypeArticleCours l = *LigneCours();
        Cours.Numero = l.Numero;
        Cours.TypeGenreCours = l.Genre;
        Cours.Etat = l.Etat;
        Cours.Semaines = l.Domaine;
        Cours.Place = l.Place;
        Cours.LibellePlace = LibellePlaceCours(false);
        Cours.Typologie = LibelleTypologieCours();
        Cours.Parent = 0;
        const std::uint32_t soi = CoursCourant();
        const std::uint32_t parent = CoursParentDe(soi);
        if (parent != 0 && parent != soi && RendreCoursCourant(parent)) Cours.Parent = LigneCours()->Numero;
    }
    RestaurerCoursCourant();
    return trouve;
}

std::vector<std::int32_t> TSourceSeancesReplique::CoursFils(std::int32_t Parent) {
    std::vector<std::int32_t> fils;
    if (Parent <= 0) return fils;
    SauverCoursCourant();
    if (ChercherCoursParNumero(static_cast<std::uint32_t>(Parent)))
        ParcourirEnfantsDuCours(&NoterEnfant, &fils, false);
    RestaurerCoursCourant();
    return fils;
}

std::vector<TRessourceSeances> TSourceSeancesReplique::RessourcesCours(std::int32_t Cours) {
    std::vector<TRessourceSeances> ressources;
    if (Cours <= 0) return ressources;
    SauverCoursCourant();
    if (ChercherCoursParNumero(static_cast<std::uint32_t>(Cours))) {
        TypeDomaineHebdomadaire toutes;
        ParcourirRessourcesDuCours(&NoterRessource, &ressources, true, toutes, true);
    }
    RestaurerCoursCourant();
    return ressources;
}

double TSourceSeancesReplique::PremiereDate() {
    return ParametresBase().PremiereDate;
}

std::int32_t TSourceSeancesReplique::PlacesParJour() {
    return Grille().PlacesParJour;
}

TSourceSeancesReplique& SourceSeancesReplique() {
    static TSourceSeancesReplique source;
    return source;
}

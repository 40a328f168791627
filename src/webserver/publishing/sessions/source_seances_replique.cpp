/*
 * Answers the session composer's questions about courses from the timetable replica, reading rows
 * through the row readers instead of table cursors. Every method starts by finding the course
 * through CoursParNumero. A missing course, or a number of 0 or below, gives false or an empty
 * list. LireCours copies the row and resolves the parent. CoursFils turns child records into
 * network numbers. RessourcesCours keeps published resources only. SourceSeancesReplique hands out
 * the one shared instance.
 */
#include "webserver/publishing/sessions/source_seances_replique.h"

#include "timetable/courses/relations/parcours_cours.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/textes_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/resources/ressource.h"

namespace {

// The course of that network number read through the row readers (none when absent).
TLigneLue<TypeArticleCours> CoursParNumero(std::int32_t Numero) {
    // Numbers of 0 or below are refused before any lookup, so 0 or -3 give an empty row and each
    // caller returns false or an empty list.
    if (Numero <= 0) return {};
    // The image starts zeroed and gets only the network number, which the lookup by
    // kCleCoursNumero is given.
    TypeArticleCours image{};
    image.Numero = Numero;
    return VelCours::Lecteur().Premiere(kCleCoursNumero, image);
}

}  // namespace

// The rows are read through the row readers: no table's cursor moves, so the composer may run beside others.
bool TSourceSeancesReplique::LireCours(std::int32_t Numero, TCoursSeances& Cours) {
    const TLigneLue<TypeArticleCours> cours = CoursParNumero(Numero);
    if (!cours) return false;
    const TypeArticleCours& l = *cours;
    Cours.Numero = l.Numero;
    Cours.TypeGenreCours = l.Genre;
    Cours.Etat = l.Etat;
    Cours.Semaines = l.Domaine;
    Cours.Place = l.Place;
    Cours.LibellePlace = LibellePlaceCours(l, false);
    Cours.Typologie = LibelleTypologieCours(l);
    // Reset first: a course with no parent, or one whose parent row cannot be read, reports 0.
    Cours.Parent = 0;
    // CoursParentDe and Ligne work on the read row's own number. Cours.Parent is given the parent
    // row's network number.
    const std::uint32_t parent = CoursParentDe(cours.Numero);
    // A parent of 0, or one equal to the course itself, counts as none, so a course never names
    // itself as its parent.
    if (parent != 0 && parent != cours.Numero)
        if (const TypeArticleCours* p = VelCours::Lecteur().Ligne(parent)) Cours.Parent = p->Numero;
    return true;
}

std::vector<std::int32_t> TSourceSeancesReplique::CoursFils(std::int32_t Parent) {
    std::vector<std::int32_t> fils;
    const TLigneLue<TypeArticleCours> parent = CoursParNumero(Parent);
    if (!parent) return fils;
    std::vector<std::uint32_t> enfants;
    EnfantsDuCours(parent.Numero, enfants);
    for (const std::uint32_t e : enfants)
        if (const TypeArticleCours* l = VelCours::Lecteur().Ligne(e)) fils.push_back(l->Numero);
    return fils;
}

std::vector<TRessourceSeances> TSourceSeancesReplique::RessourcesCours(std::int32_t Cours) {
    std::vector<TRessourceSeances> ressources;
    const TLigneLue<TypeArticleCours> cours = CoursParNumero(Cours);
    if (!cours) return ressources;
    ParcourirRessourcesDuCoursLus(cours.Numero, true, {}, true, [&](const TVisiteCoursRessource& v) {
        // A resource that is not published on the web is not named.
        const TypeArticleRessource& r = *v.LigneRessource;
        // One entry per relation: a published resource tied twice to the course appears twice,
        // each time with that relation's week set.
        if (r.Publie != 0) ressources.push_back({r.Genre, r.Nom.Texte(), v.LigneRelation->Domaine});
        return std::uint8_t{0};
    });
    return ressources;
}

double TSourceSeancesReplique::PremiereDate() {
    return ParametresBase().PremiereDate;
}

std::int32_t TSourceSeancesReplique::PlacesParJour() {
    return Grille().PlacesParJour;
}

// A function-local static: it is built on the first call and the same object is returned to every
// caller after that.
TSourceSeancesReplique& SourceSeancesReplique() {
    static TSourceSeancesReplique source;
    return source;
}

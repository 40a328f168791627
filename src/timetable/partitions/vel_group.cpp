/*
 * Matches the student sets attending a course (diplomas, parts, options) against the sets related
 * to each group, and adjusts the current course's group relations. Every list goes through Trier
 * so that lists compare with ==. GroupeDuCours makes another course current for its search and
 * then restores the previous one. RegrouperCours works on the current course and, with Appliquer
 * false, only reports whether a change is due.
 */
#include "timetable/partitions/vel_group.h"

#include <algorithm>

#include "timetable/partitions/gardes_partitions.h"
#include "timetable/partitions/liaisons_partitions_cours.h"
#include "timetable/partitions/outils_partitions.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/ressource.h"

namespace {

// Gives a sorted, duplicate-free form so that lists compare equal whatever their order: {5, 2, 5}
// becomes {2, 5}.
std::vector<std::uint32_t> Trier(std::vector<std::uint32_t> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// The resources that ParcourirRessourcesLiees (mode False) gives for Ressource, of the kinds Accepter takes.
template <class Accepter>
std::vector<std::uint32_t> Liees(std::uint32_t Ressource, Accepter accepter) {
    std::vector<std::uint32_t> r;
    // No table or no such row gives an empty list, so two absent resources count as having the
    // same related resources.
    if (URessource::Table == nullptr) return r;
    TGardeRessource garde;
    if (!XiLireNumero(URessource::Table, Ressource)) return r;
    // Returning false on each row keeps the walk going over all related resources, each one
    // current while the callback runs.
    ParcourirRessourcesLiees(false, [&] {
        if (accepter(URessource::Ligne()->Genre)) r.push_back(XiNumeroCourant(URessource::Table));
        return false;
    });
    return Trier(std::move(r));
}

bool EstEnsemble(TypeGenreRessource Genre) {
    return Genre == GR_Diplome || Genre == GR_Partie || Genre == GR_Option;
}

TypeDomaineHebdomadaire Moins(const TypeDomaineHebdomadaire& A, const TypeDomaineHebdomadaire& B) {
    TypeDomaineHebdomadaire r{};
    for (std::size_t i = 0; i < r.Octets.size(); ++i)
        r.Octets[i] = static_cast<std::uint8_t>(A.Octets[i] & ~B.Octets[i]);
    return r;
}

std::vector<std::uint32_t> RessourcesCours(std::uint8_t Genre, const TypeDomaineHebdomadaire& Semaines) {
    return RessourcesCoursCourantParGenre(Genre, Semaines);
}

std::vector<std::uint32_t> EnsemblesCours(const TypeDomaineHebdomadaire& Semaines) {
    std::vector<std::uint32_t> r;
    for (const std::uint8_t g : {GR_Diplome, GR_Partie, GR_Option})
        for (const std::uint32_t n : RessourcesCours(g, Semaines))
            r.push_back(n);
    return Trier(std::move(r));
}

bool Retirer(std::uint32_t Ressource) {
    return RetirerRessourceCoursCourant(Ressource);
}

}  // namespace

bool MemesRessourcesLiees(std::uint32_t A, std::uint32_t B) {
    const auto tout = [](TypeGenreRessource) { return true; };
    return Liees(A, tout) == Liees(B, tout);
}

bool GroupeCorrespond(const std::vector<std::uint32_t>& Liste, std::uint32_t Groupe) {
    // Liste is sorted first, so its order and duplicates don't matter; an empty Liste matches a
    // group related to no diploma, part or option.
    return Trier(Liste) == Liees(Groupe, &EstEnsemble);
}

bool ChercherGroupe(const std::vector<std::uint32_t>& Liste, std::uint32_t Exclu, std::uint32_t& Groupe) {
    Groupe = 0;
    struct TRecherche {
        const std::vector<std::uint32_t>* Liste;
        std::uint32_t Exclu;
        std::uint32_t Trouve = 0;
    } recherche{&Liste, Exclu};
    // The callback returns 1 to stop at the first match by name, and it reaches its search state
    // through the void pointer.
    ParcourirRessourcesGenreParNom(
        GR_Groupe,
        [](void* Donnee) -> std::uint8_t {
            auto* r = static_cast<TRecherche*>(Donnee);
            const std::uint32_t g = XiNumeroCourant(URessource::Table);
            if (g == r->Exclu || !GroupeCorrespond(*r->Liste, g)) return 0;
            r->Trouve = g;
            return 1;
        },
        &recherche);
    Groupe = recherche.Trouve;
    return Groupe != 0;
}

bool GroupeDuCours(std::uint32_t Cours, std::uint32_t& Groupe) {
    Groupe = 0;
    // The previous course is read back afterwards unless there was none or it was Cours itself.
    const std::uint32_t avant = CoursCourantPartitions();
    if (!LireCoursPartitions(Cours)) return false;
    const std::vector<std::uint32_t> liste = EnsemblesCours(SemainesPotentiellesCoursCourant());
    const bool trouve = ChercherGroupe(liste, 0, Groupe);
    if (avant != 0 && avant != Cours) LireCoursPartitions(avant);
    return trouve;
}

bool RegrouperCours(bool Appliquer) {
    if (GenreCoursCourantPartitions() == 0) return false;
    if (!CoursCourantAvecGroupe()) return false;
    const TypeDomaineHebdomadaire potentielles = SemainesPotentiellesCoursCourant();
    const TypeDomaineHebdomadaire toutes = partitions::ToutesSemaines();
    // Groups are taken within the potential weeks, but the student sets below are taken over all
    // weeks.
    const std::vector<std::uint32_t> groupes = RessourcesCours(GR_Groupe, potentielles);
    if (groupes.size() >= 2) {
        if (Appliquer)
            for (const std::uint32_t g : groupes)
                Retirer(g);
        return true;
    }
    // With no student set in any week, Appliquer takes out every group of the course, even those
    // outside its potential weeks.
    const std::vector<std::uint32_t> ensembles = EnsemblesCours(toutes);
    if (ensembles.empty()) {
        if (Appliquer)
            for (const std::uint32_t g : RessourcesCours(GR_Groupe, toutes))
                Retirer(g);
        return true;
    }
    if (groupes.empty()) return false;

    const std::uint32_t g = groupes.front();
    std::uint32_t trouve = 0;
    const std::uint32_t cours = CoursCourantPartitions();
    // ChercherGroupe returns the first match by name, so g also passes when it has the same
    // related resources as that match.
    if (GroupeDuCours(cours, trouve) && (trouve == g || MemesRessourcesLiees(g, trouve))) {
        const auto semaines = [](std::uint32_t r) { return SemainesRelationCoursCourant(r); };
        TypeDomaineHebdomadaire w = toutes;
        // w narrows to the weeks attended by every set that meets the potential weeks. Example: G1
        // over weeks 1-20 and 45, L1 over 1-10, potential weeks 1-20. Then w is 1-10 and communes
        // is 1-20, so G1 becomes 1-10 plus 45, because Moins keeps its weeks outside the potential
        // ones.
        for (const std::uint32_t e : ensembles) {
            const TypeDomaineHebdomadaire se = semaines(e);
            if (!(se * potentielles).EstVide()) w = w * se;
        }
        const TypeDomaineHebdomadaire relation = semaines(g);
        const TypeDomaineHebdomadaire communes = potentielles * relation;
        if (w * communes == communes) return false;
        if (Appliquer) ModifierSemainesRelationCoursCourant(g, Moins(relation, potentielles) + w * communes);
        return true;
    }
    if (Appliquer) Retirer(g);
    return true;
}

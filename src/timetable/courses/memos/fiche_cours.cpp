/*
 * Builds the occupancy row of the current resource. The row is cleared first. A multiple room then
 * takes its summary and nothing else; any other resource gets its unavailability flags place by
 * place, and then its courses' record numbers. The short form passes the replica's own three
 * sources to the long form. The course source sends a std::function through the traversal's void*
 * argument, and VisiterCoursCourant casts it back and hands it each course it visits. Flags are
 * written before courses, and MarquerCours keeps the top bits, so courses never clear a flag.
 */
#include "timetable/courses/memos/fiche_cours.h"

#include <algorithm>
#include <vector>

#include "timetable/courses/relations/parcours_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/grids/occupation.h"
#include "timetable/parameters/grille.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/unavailabilities/indisponibilites.h"

namespace {

// Placed course states: 1, 2 and 5. Any other state, such as 3, leaves the row untouched.
bool EtatPlace(std::uint8_t Etat) {
    return Etat == 1 || Etat == 2 || Etat == 5;
}

// Only the low 26 bits change. An empty cell with course 7 gives 7, cell 7 with course 7 stays 7,
// and cell 7 with course 9 gives 0x03FFFFFF. A cell already at 0x03FFFFFF stays there, because its
// number is neither 0 nor the course's.
void MarquerCours(TypeCaseOccupation& Case, std::uint32_t Cours) {
    const TypeCaseOccupation n = Case & kMasqueNombreCase;
    TypeCaseOccupation nouveau = kPlusieursCours;
    if (n == 0)
        nouveau = Cours & kMasqueNombreCase;
    else if (n == (Cours & kMasqueNombreCase))
        nouveau = n;
    Case = (Case & ~kMasqueNombreCase) | nouveau;
}

using TVisiteCours = std::function<void(const TCoursOccupation&)>;

// The course walk's routine: the current course with the current relation's week set.
std::uint8_t VisiterCoursCourant(void* Donnee) {
    // Returns 0 in every case. When no course row or no relation row is current, the visit is
    // skipped.
    const TypeArticleCours* c = LigneCours();
    const TypeArticleRelationCours* r = VelRelationCours::Ligne();
    if (c == nullptr || r == nullptr) return 0;
    TCoursOccupation o;
    o.Enregistrement = XiNumeroCourant(VelCours::Table);
    o.Genre = c->Genre;
    o.Etat = c->Etat;
    o.Domaine = c->Domaine;
    o.DomaineRelation = r->Domaine;
    o.Place = c->Place;
    o.Duree = c->Duree;
    (*static_cast<const TVisiteCours*>(Donnee))(o);
    return 0;
}

// The courses of the current resource by the traversal, by relation off.
void ParcourirCoursParRelations(const TypeDomaineHebdomadaire& Semaines, const TVisiteCours& Visiter) {
    // The const_cast only lets the callback travel through void*; VisiterCoursCourant casts it
    // back to const before calling it.
    ParcourirCoursRessource(&VisiterCoursCourant, const_cast<TVisiteCours*>(&Visiter), false, Semaines, false,
                            false);
}

}  // namespace

void ConstruireLigneOccupationRessource(const TypeDomaineHebdomadaire& Semaines,
                                        std::span<TypeCaseOccupation> Ligne) {
    // Built once on first call; it holds only function pointers.
    static const TSourcesOccupation replique{&ResumeSalleMultiple, &ParcourirIndisponibilitesOccupation,
                                             &ParcourirCoursParRelations};
    ConstruireLigneOccupationRessource(Semaines, Ligne, replique);
}

void ConstruireLigneOccupationRessource(const TypeDomaineHebdomadaire& Semaines,
                                        std::span<TypeCaseOccupation> Ligne,
                                        const TSourcesOccupation& Sources) {
    // The row length caps the count of places. A 3-cell row with 8 places gives 3, and a negative
    // PlacesParSemaine gives 0. Cells past the count are still cleared.
    const auto places =
        static_cast<std::int32_t>(std::min<std::size_t>(Ligne.size(), std::max(PlacesParSemaine(), 0)));
    std::fill(Ligne.begin(), Ligne.end(), 0u);
    if (places == 0) return;
    const TSourcesOccupation& liens = Sources;

    // The summary gets only the first places cells; no unavailability flags or course numbers are
    // added.
    if (EstSalleMultiple()) {
        if (liens.ResumeSalleMultiple)
            liens.ResumeSalleMultiple(Semaines, Ligne.first(static_cast<std::size_t>(places)));
        return;
    }

    std::vector<TypeDomaineHebdomadaire> strictes(static_cast<std::size_t>(places));
    std::vector<TypeDomaineHebdomadaire> souples(static_cast<std::size_t>(places));
    if (liens.ParcourirIndisponibilites) {
        liens.ParcourirIndisponibilites([&](const TIndisponibiliteOccupation& I) {
            // Only weeks asked for count. Weeks {1,2} with an unavailability on {1,2,9} give
            // {1,2}. The span is clipped to the row: places 6 to 40 with 8 places cover 6 and 7.
            const TypeDomaineHebdomadaire communes = Semaines * I.Semaines;
            if (communes.EstVide()) return;
            std::vector<TypeDomaineHebdomadaire>& table = I.Genre == 1 ? strictes : souples;
            const std::int32_t debut = std::max(I.PremierePlace, 0);
            const std::int32_t fin = std::min(I.DernierePlace, places - 1);
            for (std::int32_t p = debut; p <= fin; ++p)
                table[static_cast<std::size_t>(p)] = table[static_cast<std::size_t>(p)] + communes;
        });
    }
    for (std::int32_t p = 0; p < places; ++p) {
        const TypeDomaineHebdomadaire& s = strictes[static_cast<std::size_t>(p)];
        TypeDomaineHebdomadaire m = souples[static_cast<std::size_t>(p)];
        // Takes strict weeks out of soft ones byte by byte, so a week strictly blocked at a place
        // never also counts as soft there.
        for (std::size_t i = 0; i < m.Octets.size(); ++i)
            m.Octets[i] = static_cast<std::uint8_t>(m.Octets[i] & ~s.Octets[i]);
        TypeCaseOccupation& c = Ligne[static_cast<std::size_t>(p)];
        // Total means the union equals the weeks asked for. Strict {1,2} asked over {1,2} gives A
        // and A total; soft {1} over {1,2} gives B alone.
        if (!s.EstVide()) c |= kBitA | (s == Semaines ? kBitATotal : 0u);
        if (!m.EstVide()) c |= kBitB | (m == Semaines ? kBitBTotal : 0u);
        c &= ~kMasqueNombreCase;
    }

    if (!liens.ParcourirCours) return;
    liens.ParcourirCours(Semaines, [&](const TCoursOccupation& C) {
        // Parents (kind 0), unplaced courses, and courses whose weeks, relation weeks and asked
        // weeks share no week are skipped.
        if (C.Genre == 0 || !EtatPlace(C.Etat)) return;
        if ((Semaines * C.Domaine * C.DomaineRelation).EstVide()) return;
        const std::int32_t debut = std::max(C.Place, 0);
        // Place 6 with Duree 5 over 8 places marks 6 and 7. A negative duration counts as 0, so
        // the end comes before the start and nothing is marked.
        const std::int32_t fin = std::min(C.Place + std::max(C.Duree, 0) - 1, places - 1);
        for (std::int32_t p = debut; p <= fin; ++p)
            MarquerCours(Ligne[static_cast<std::size_t>(p)], C.Enregistrement);
    });
}

/*
 * Builds, in one process-wide grid, the per-week course counts of the current room and its
 * attached rooms, with flags from its unavailabilities, and codes and decodes the occupancy cell.
 * ConstruireOccupation zeroes or reallocates the rows, runs two unavailability passes that set A
 * or B flags in row 0, then a relation pass that counts into rows 1-52, and last folds each week's
 * counts into row 0 as a maximum. The traversal callbacks reach the grid through a TConstruction
 * passed as void*. ResumeSalleMultiple lends the global slot to a temporary build and restores the
 * previous grid afterwards.
 */
#include "timetable/grids/occupation.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "dataengines/xi/xi.h"
#include "timetable/courses/relations/parcours_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/split/compactage_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/grids/changer_etat_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/resources/ressource.h"
#include "timetable/unavailabilities/indisponibilites.h"

namespace {

// Clamps a negative places-per-week to 0, so allocation sizes and loop bounds never go negative.
std::int32_t Places() {
    return std::max(PlacesParSemaine(), 0);
}

// The weeks 1 to 52 of a set, in order.
template <typename F>
void PourChaqueSemaine(const TypeDomaineHebdomadaire& Semaines, F&& Action) {
    for (std::int32_t octet = 0; octet < 7; ++octet) {
        std::uint32_t bits = Semaines.Octets[static_cast<std::size_t>(octet)];
        if (octet == 0) bits &= 0xFEu;  // week 0 is never a member
        if (octet == 6) bits &= 0x1Fu;  // nor are weeks 53 to 55
        while (bits != 0) {
            // Takes the lowest set bit as the week and then clears it: octet 1 holding 0x05 gives
            // weeks 8 and then 10.
            const int b = __builtin_ctz(bits);
            bits &= bits - 1;
            Action(octet * 8 + b);
        }
    }
}

// Cuts a set to weeks 1-52, so equality tests such as the "total" check compare only real weeks.
TypeDomaineHebdomadaire SansHorsAnnee(TypeDomaineHebdomadaire D) {
    D.Octets[0] = static_cast<std::uint8_t>(D.Octets[0] & 0xFEu);
    D.Octets[6] = static_cast<std::uint8_t>(D.Octets[6] & 0x1Fu);
    return D;
}

// Build state shared by both callbacks: the target grid, the queried weeks already cut to 1-52,
// and the row length.
struct TConstruction {
    TypeGrilleOccupation* Grille;
    TypeDomaineHebdomadaire Semaines;
    std::int32_t Places;
};

// One unavailability row of the current room: the summary cells of its places get the kind's flags.
template <bool GenreA>
bool MarquerIndisponibilite(void* Donnee) {
    const auto& c = *static_cast<const TConstruction*>(Donnee);
    const TypeArticleIndisponibilite* i = VelDisponibiliteRessource::Ligne();
    const TypeDomaineHebdomadaire communes = c.Semaines * SansHorsAnnee(i->Semaines);
    if (communes.EstVide()) return false;
    // Each row is compared alone: queried {1,2} with one row on {1} and another on {2} at the same
    // place sets A but never A total.
    const bool total = communes == c.Semaines;
    const TypeCaseOccupation drapeau = GenreA ? kBitA : kBitB;
    const TypeCaseOccupation drapeauTotal = GenreA ? kBitATotal : kBitBTotal;
    TypeCaseOccupation* resume = c.Grille->Lignes[0].get();
    const std::int32_t debut = std::max(i->PremierePlace, 0);
    // Clipped to the last place: DernierePlace = P + 5 stops at P - 1.
    const std::int32_t fin = std::min(i->DernierePlace, c.Places - 1);
    for (std::int32_t p = debut; p <= fin; ++p) {
        TypeCaseOccupation& cell = resume[p];
        cell |= drapeau;
        if (total) cell |= drapeauTotal;
    }
    return false;
}

// One course-resource relation of the room or of a room attached to it, its course current.
std::uint8_t CompterCours(void* Donnee) {
    const auto& c = *static_cast<const TConstruction*>(Donnee);
    const TypeArticleCours* cours = LigneCours();
    const TypeArticleRelationCours* relation = VelRelationCours::Ligne();
    if (cours == nullptr || relation == nullptr) return 0;
    // Parent, unplaced (Place equals the row length), zero- or negative-duration and transient
    // courses add nothing.
    if (cours->Genre == GC_Parent || cours->Place == c.Places || cours->Duree <= 0 || cours->Transitoire != 0)
        return 0;
    const std::int32_t debut = std::max(cours->Place, 0);
    // Widened to 64 bits so Place + Duree cannot overflow; Place P - 2 with Duree 5 ends at min(P
    // + 2, P - 1) = P - 1.
    const std::int32_t fin = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{cours->Place} + cours->Duree - 1, c.Places - 1));
    if (debut > fin) return 0;
    // Adds 1 per place for each week in all three sets, so a course reached through two relations
    // counts twice.
    PourChaqueSemaine(c.Semaines * cours->Domaine * relation->Domaine, [&](std::int32_t w) {
        TypeCaseOccupation* ligne = c.Grille->Lignes[w].get();
        for (std::int32_t p = debut; p <= fin; ++p)
            ++ligne[p];
    });
    return 0;
}

}  // namespace

void CoderCaseOccupation(bool A, bool ATotal, bool B, bool BTotal, std::uint32_t Nombre,
                         TypeCaseOccupation& Case) {
    // The count is masked first, so it can never spill into the flag bits: 0xFFFFFFFF keeps only
    // 0x03FFFFFF.
    Case = Nombre & kMasqueNombreCase;
    if (A) {
        Case |= kBitA;
        if (ATotal) Case |= kBitATotal;
    }
    if (B) {
        Case |= kBitB;
        if (BTotal) Case |= kBitBTotal;
    }
}

void DecoderCaseOccupation(TypeCaseOccupation Case, std::uint32_t& Nombre, bool& A, bool& ATotal, bool& B,
                           bool& BTotal) {
    Nombre = Case & kMasqueNombreCase;
    A = (Case & kBitA) != 0;
    // A total bit is read only under its flag, so a stray total bit decodes as not total.
    ATotal = A && (Case & kBitATotal) != 0;
    B = (Case & kBitB) != 0;
    BTotal = B && (Case & kBitBTotal) != 0;
}

TypeLigneOccupation AllouerLigneOccupation() {
    // make_unique of an array value-initialises, so the row starts all zero.
    return std::make_unique<TypeCaseOccupation[]>(static_cast<std::size_t>(Places()));
}

void LibererLigneOccupation(TypeLigneOccupation& Ligne) {
    Ligne.reset();
}

void EffacerLigneOccupation(TypeCaseOccupation* Ligne) {
    if (Ligne != nullptr) std::fill_n(Ligne, Places(), 0u);
}

void CopierLigneOccupation(const TypeCaseOccupation* Source, TypeCaseOccupation* Destination) {
    if (Source != nullptr && Destination != nullptr) std::copy_n(Source, Places(), Destination);
}

TypeEnsemblePlaces AllouerEnsemblePlaces() {
    // One bit per place, 32 per word, plus one word: 40 places give 2 words, 64 give 3.
    return std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(Places() / 32 + 1));
}

void LibererEnsemblePlaces(TypeEnsemblePlaces& Ensemble) {
    Ensemble.reset();
}

std::unique_ptr<TypeGrilleOccupation>& GrilleOccupation() {
    // Function-local static, so it is created on first call and stays null until a build fills it.
    static std::unique_ptr<TypeGrilleOccupation> grille;
    return grille;
}

void ConstruireOccupation(const TypeDomaineHebdomadaire& Semaines) {
    const std::int32_t places = Places();
    std::unique_ptr<TypeGrilleOccupation>& g = GrilleOccupation();
    if (!g) g = std::make_unique<TypeGrilleOccupation>();
    // Rows are reallocated only when missing or when the place count changed; otherwise they are
    // zeroed in place, so row pointers taken earlier stay valid.
    if (!g->Lignes || g->Places != places) {
        g->Lignes = std::make_unique<TypeLigneOccupation[]>(kLignesGrilleOccupation);
        for (std::int32_t w = 0; w < kLignesGrilleOccupation; ++w)
            g->Lignes[w] = std::make_unique<TypeCaseOccupation[]>(static_cast<std::size_t>(places));
        g->Places = places;
    } else {
        for (std::int32_t w = 0; w < kLignesGrilleOccupation; ++w)
            std::fill_n(g->Lignes[w].get(), places, 0u);
    }
    // Stored as given, while the passes use the copy cut to weeks 1-52.
    g->Semaines = Semaines;

    TConstruction c{g.get(), SansHorsAnnee(Semaines), places};
    // Returning here still leaves a zeroed grid that records the queried weeks.
    if (c.Semaines.EstVide() || places == 0 || URessource::Table == nullptr ||
        XiNumeroCourant(URessource::Table) == 0)
        return;

    if (VelDisponibiliteRessource::Table != nullptr) {
        // The A pass uses kGenreIndisponibilite and the B pass kind 0; both only OR flag bits, so
        // their order does not matter.
        ParcourirIndisponibilitesRessource(&MarquerIndisponibilite<true>, &c, kGenreIndisponibilite,
                                           c.Semaines, false);
        ParcourirIndisponibilitesRessource(&MarquerIndisponibilite<false>, &c, 0, c.Semaines, false);
    }
    if (VelCours::Table != nullptr && VelRelationCours::Table != nullptr)
        ParcourirCoursSalleEtRattachees(&CompterCours, &c, true, c.Semaines, true, false);

    // Runs after the counting, because it takes the largest masked weekly count while keeping the
    // flag bits already set above it: counts of 2 and 1 at a place give 2.
    TypeCaseOccupation* resume = g->Lignes[0].get();
    PourChaqueSemaine(c.Semaines, [&](std::int32_t w) {
        const TypeCaseOccupation* ligne = g->Lignes[w].get();
        for (std::int32_t p = 0; p < places; ++p) {
            const TypeCaseOccupation n = ligne[p] & kMasqueNombreCase;
            if (n > (resume[p] & kMasqueNombreCase)) resume[p] = (resume[p] & ~kMasqueNombreCase) | n;
        }
    });
}

void LibererOccupation() {
    GrilleOccupation().reset();
}

void ResumeSalleMultiple(const TypeDomaineHebdomadaire& Semaines, std::span<TypeCaseOccupation> Ligne) {
    // The grid in use is moved out, and TRemise's destructor moves it back even when the build
    // throws.
    std::unique_ptr<TypeGrilleOccupation> sauvee = std::move(GrilleOccupation());
    struct TRemise {
        std::unique_ptr<TypeGrilleOccupation>& Sauvee;
        ~TRemise() { GrilleOccupation() = std::move(Sauvee); }
    } remise{sauvee};
    ConstruireOccupation(Semaines);
    const TypeGrilleOccupation& g = *GrilleOccupation();
    // Copies only as far as both the span and the grid row go.
    const std::size_t n = std::min<std::size_t>(Ligne.size(), static_cast<std::size_t>(g.Places));
    std::copy_n(g.Lignes[0].get(), n, Ligne.begin());
    // Frees the temporary grid before TRemise puts the saved one back into the slot.
    LibererOccupation();
}

bool CopierIndisponibilitesDuGenre() {
    if (URessource::Table == nullptr) return false;
    const std::uint32_t ressource = XiNumeroCourant(URessource::Table);
    if (ressource == 0 || !XiLireNumero(URessource::Table, ressource)) return false;
    const TypeGenreRessource genre = URessource::Ligne()->Genre;
    // Blanks the record buffer except its kind, so the key-9 search lands on the first row of that
    // kind.
    std::memset(static_cast<void*>(URessource::Ligne()), 0, sizeof(TypeArticleRessource));
    URessource::Ligne()->Genre = genre;
    XiChercherParCle(URessource::Table, 9);
    std::uint32_t defaut = 0;
    // The search may land on a row of another kind or on none, and then there is no default.
    if (XiNumeroCourant(URessource::Table) != 0 && URessource::Ligne()->Genre == genre)
        defaut = XiNumeroCourant(URessource::Table);
    // The search moved the table, so R is read again before comparing and copying.
    XiLireNumero(URessource::Table, ressource);
    if (defaut == 0 || defaut == ressource) return false;
    const bool copie = CopierIndisponibilites(kIndiceIndisposRessources, defaut, ressource);
    // Leaves the resources table on R after the copy.
    XiLireNumero(URessource::Table, ressource);
    return copie;
}

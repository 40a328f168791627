/*
 * Backs the week grid with two flat vectors of the same size, one cell and one mark byte per
 * place, both indexed by day times places per day plus place in the day. Placer keeps every
 * course-holding cell copied with its whole block, so any one cell of a block tells its full
 * extent, and DebutDeBloc reads that copy. Marquer and RunsMarques use only the marks.
 */
#include "webserver/compose/grille_semaine.h"

#include <algorithm>

// Negative sizes become 0, giving an empty grid on which Placer always refuses. Marques_ takes its
// size from Cellules_, which works because the members are declared in this order.
TGrilleSemaine::TGrilleSemaine(std::int32_t Jours, std::int32_t PlacesParJour)
    : Jours_(std::max(Jours, 0)),
      PlacesParJour_(std::max(PlacesParJour, 0)),
      Cellules_(static_cast<std::size_t>(Jours_) * static_cast<std::size_t>(PlacesParJour_)),
      Marques_(Cellules_.size(), 0) {}

void TGrilleSemaine::Vider() {
    std::fill(Cellules_.begin(), Cellules_.end(), TCelluleGrille{});
    std::fill(Marques_.begin(), Marques_.end(), 0);
}

bool TGrilleSemaine::Placer(std::int32_t Place, std::int32_t Duree, std::uint32_t Cours) {
    const std::int32_t n = NombrePlaces();
    if (Place < 0 || Place >= n || Duree < 1) return false;
    const std::int32_t s = Place;
    // The end is computed in 64 bits so a huge duration cannot overflow: place 19, duration
    // 0x7fffffff, 20 places gives end 19.
    const std::int32_t e =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{Place} + Duree - 1, n - 1));
    std::int32_t premier = n;
    std::int32_t dernier = -1;
    for (std::int32_t p = s; p <= e; ++p) {
        const TCelluleGrille& c = Cellule(p);
        if (c.NombreCours == 0) continue;
        premier = std::min(premier, c.Debut);
        dernier = std::max(dernier, c.Fin);
    }
    if (dernier < 0) {
        for (std::int32_t p = s; p <= e; ++p)
            Cellules_[static_cast<std::size_t>(p)] = {s, e, Cours, 1};
        return true;
    }
    // Each cell copies its whole block's bounds, so this span covers every block met in full, even
    // one that only partly overlaps [s, e].
    const std::int32_t debut = std::min(premier, s);
    const std::int32_t fin = std::max(dernier, e);
    std::uint32_t somme = 0;
    // Each block is counted once by jumping past its last place. Chain A 1-2, B 5-6, C 2-5: span
    // 1-6, A adds 1 and jumps to 3, places 3 and 4 are free, B adds 1, so the sum is 2 and the new
    // count is 3.
    for (std::int32_t p = debut; p <= fin;) {
        const TCelluleGrille& c = Cellule(p);
        if (c.NombreCours != 0) {
            somme += c.NombreCours;
            // Taking the max with p guarantees the walk always moves forward.
            p = std::max(c.Fin, p) + 1;
        } else {
            ++p;
        }
    }
    for (std::int32_t p = debut; p <= fin; ++p)
        Cellules_[static_cast<std::size_t>(p)] = {debut, fin, 0, somme + 1};
    return true;
}

bool TGrilleSemaine::DebutDeBloc(std::int32_t Jour, std::int32_t PlaceJour) const {
    const std::int32_t p = Jour * PlacesParJour_ + PlaceJour;
    const TCelluleGrille& c = Cellule(p);
    return c.NombreCours != 0 && c.Debut == p;
}

// Bounds are cut to the week. A reversed or fully outside range marks nothing.
void TGrilleSemaine::Marquer(std::int32_t Premiere, std::int32_t Derniere) {
    const std::int32_t debut = std::max(Premiere, 0);
    const std::int32_t fin = std::min(Derniere, NombrePlaces() - 1);
    for (std::int32_t p = debut; p <= fin; ++p)
        Marques_[static_cast<std::size_t>(p)] = 1;
}

// Appends to the strings without clearing them. A run stops at a day's end: on 3 days of 4 places,
// marks 3 to 5 give runs 3-3 and 4-5.
void TGrilleSemaine::RunsMarques(std::string& Debuts, std::string& Fins) const {
    for (std::int32_t j = 0; j < Jours_; ++j) {
        const std::int32_t base = j * PlacesParJour_;
        std::int32_t q = 0;
        while (q < PlacesParJour_) {
            if (!Marquee(base + q)) {
                ++q;
                continue;
            }
            const std::int32_t debut = q;
            while (q + 1 < PlacesParJour_ && Marquee(base + q + 1))
                ++q;
            Debuts += std::to_string(base + debut) + "!!";
            Fins += std::to_string(base + q) + "!!";
            ++q;
        }
    }
}

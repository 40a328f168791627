/*
 * Holds the working-day bits of a base and answers its queries by scanning days 1 to 7 through
 * EstOuvre. DefinirJours hands each change to ExecuterReglage with a builder for the one-byte
 * request and an action that stores the set. ExecuterRequete replays a received request with Local
 * set, so the change is applied here.
 */
#include "timetable/calendar/jours_ouvres.h"

#include "timetable/base/chemin_modification.h"
#include "timetable/parameters/grille.h"

bool TJoursOuvres::DefinirJours(std::uint8_t Ensemble) {
    if (Ensemble == Ensemble_) return false;
    // The local flag is true for a free-standing copy (Lie false) or while ExecuterRequete replays
    // a request.
    return ExecuterReglage(
        kCodeDefinirJoursOuvres, !Lie || Local,
        [Ensemble] {
            TRequeteTraitement r;
            r.Donnees = {Ensemble};
            return r;
        },
        [this, Ensemble] {
            Ensemble_ = Ensemble;
            Modifie = true;
        });
}

bool TJoursOuvres::ExecuterRequete(TypeCodeTraitement Code, const std::uint8_t* Donnees,
                                   std::uint32_t Taille) {
    if (Code != kCodeDefinirJoursOuvres) return false;
    if (Donnees == nullptr || Taille < 1) return false;
    Local = true;
    // The result of DefinirJours is not used, so replaying the current set still returns true.
    DefinirJours(Donnees[0]);
    Local = false;
    return true;
}

std::int32_t TJoursOuvres::NombreJours() const noexcept {
    std::int32_t n = 0;
    for (std::int32_t j = 1; j <= 7; ++j)
        if (EstOuvre(j)) ++n;
    return n;
}

std::int32_t TJoursOuvres::PremierJour() const noexcept {
    for (std::int32_t j = 1; j <= 7; ++j)
        if (EstOuvre(j)) return j;
    return 1;
}

std::int32_t TJoursOuvres::DernierJour() const noexcept {
    for (std::int32_t j = 7; j >= 1; --j)
        if (EstOuvre(j)) return j;
    return 1;
}

// N counts down on each working day: with days 2 to 6, N = 4 stops on day 6.
std::int32_t TJoursOuvres::JourOuvre(std::int32_t N) const noexcept {
    for (std::int32_t j = 1; j <= 7; ++j)
        if (EstOuvre(j) && N-- == 0) return j;
    return 1;
}

std::int32_t TJoursOuvres::JourDePlace(std::int32_t Place) const noexcept {
    const std::int32_t parJour = Grille().PlacesParJour;
    // With 20 places per day, place 99 is index 4, which is day 6 for days 2 to 6; a grid without
    // places gives the first working day.
    return JourOuvre(parJour > 0 ? Place / parJour : 0);
}

std::int32_t TJoursOuvres::RangJour(std::int32_t Jour, std::int32_t Depuis) const noexcept {
    std::int32_t n = 0;
    for (std::int32_t j = Depuis < 1 ? 1 : Depuis; j < Jour && j <= 7; ++j)
        if (EstOuvre(j)) ++n;
    return n;
}

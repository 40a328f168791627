/*
 * Holds the single grid instance and recomputes its derived counts from the places per day and the
 * working days.
 */
#include "timetable/parameters/grille.h"

TGrille& Grille() {
    static TGrille grille;
    return grille;
}

void DeriverGrille() {
    TGrille& g = Grille();
    g.DernierePlaceJour = g.PlacesParJour - 1;
    g.PlacesParSemaine = g.PlacesParJour * g.JoursOuvres;
    g.DernierePlaceSemaine = g.PlacesParSemaine - 1;
    // This is integer division: 100 places per week give 3 words, and MotsPlacesPlusUn is then 4.
    g.MotsPlaces = g.PlacesParSemaine / 32;
    g.MotsPlacesPlusUn = g.MotsPlaces + 1;
}

std::int32_t PlacesParSemaine() {
    return Grille().PlacesParSemaine;
}

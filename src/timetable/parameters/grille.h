// The grid of the timetable: process-wide values that every place computation reads.
//
// Start values: 20 places per day (last place 19), 10 hours per day, 2 places per hour, 1 working day (last
// index 0), 20 places per week (last 19), place words 0 (places per week div 32) and 1 (plus one), places per
// hour at reading 2, stored places per hour 0 (the places per hour of a base whose grid is converted).
// The places per hour take the values 1, 2, 4 or 6.
//
// DeriverGrille(): last place of the day, places per week, last place of the week and the two place-word
// counts from the places per day and the working days (run when a preferences block is read).
// PlacesParSemaine(): the places per week in force, the not-placed value of the course table and the
// occupancy grids.
//
// Main thread only.
#pragma once

#include <cstdint>

struct TGrille {
    std::int32_t PlacesParJour = 20;
    std::int32_t DernierePlaceJour = 19;
    std::int32_t HeuresParJour = 10;
    std::int32_t PlacesParHeure = 2;
    std::int32_t JoursOuvres = 1;
    std::int32_t DernierJourOuvre = 0;
    std::int32_t PlacesParSemaine = 20;
    std::int32_t DernierePlaceSemaine = 19;
    std::int32_t MotsPlaces = 0;
    std::int32_t MotsPlacesPlusUn = 1;
    std::int32_t PlacesParHeureLecture = 2;
    std::int32_t PlacesParHeureStockees = 0;
};

TGrille& Grille();
void DeriverGrille();
std::int32_t PlacesParSemaine();

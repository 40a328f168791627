// The week grid of a timetable answer: one cell per place of the week (day index x places per day + place in
// the day), each holding the block that covers it: its first and last place, its course number (0 for a block
// of several courses) and its number of courses (0 for a free cell).
//
// Placer(place, duration, course) merges the course into the grid: over its places, the blocks it meets are
// joined with it into one block (first place the smallest, last place the largest, count their sum + 1,
// course 0); a course that meets none becomes a block of its own. The blocks are therefore the connected
// stretches of overlapping courses, and their counts add up to the courses placed, in any order.
// Bad input never indexes outside the grid: a course's stretch is cut to the week (a course starting outside
// it, or with a duration below 1, is left out and Placer answers False).
//
// The place marks (unavailabilities): Marquer(first, last) marks the places of the week between them (cut to
// the week); RunsMarques(debuts, fins) writes, day by day, each run of consecutive marked places of a day as
// its first place followed by "!!" in debuts and its last place followed by "!!" in fins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TCelluleGrille {
    std::int32_t Debut = 0;
    std::int32_t Fin = 0;
    std::uint32_t Cours = 0;
    std::uint32_t NombreCours = 0;
};

class TGrilleSemaine {
  public:
    TGrilleSemaine(std::int32_t Jours, std::int32_t PlacesParJour);

    void Vider();
    bool Placer(std::int32_t Place, std::int32_t Duree, std::uint32_t Cours);
    const TCelluleGrille& Cellule(std::int32_t Place) const {
        return Cellules_[static_cast<std::size_t>(Place)];
    }
    // The cell at (day, place in the day) holds courses and its block starts there.
    bool DebutDeBloc(std::int32_t Jour, std::int32_t PlaceJour) const;

    void Marquer(std::int32_t Premiere, std::int32_t Derniere);
    bool Marquee(std::int32_t Place) const { return Marques_[static_cast<std::size_t>(Place)] != 0; }
    void RunsMarques(std::string& Debuts, std::string& Fins) const;

    std::int32_t Jours() const { return Jours_; }
    std::int32_t PlacesParJour() const { return PlacesParJour_; }
    std::int32_t NombrePlaces() const { return Jours_ * PlacesParJour_; }

  private:
    std::int32_t Jours_;
    std::int32_t PlacesParJour_;
    std::vector<TCelluleGrille> Cellules_;
    std::vector<std::uint8_t> Marques_;
};

// The scaled sample base: an institution of a given size, made deterministically from a seed, for the
// benchmarks. The rows are description rows (the same builder checks them); sizes default to about 50,000
// courses, 2,000 teachers, 20,000 students and 150,000 course relations; the base is named ECHELLE. One seed
// always gives the same rows, hence the same bytes: the generator is a 64-bit split-mix sequence and uses no
// library distribution.
#pragma once

#include <cstdint>
#include <vector>

#include "description.h"

namespace basegen {

struct TParametresEchelle {
    std::uint64_t graine = 1;
    int cours = 50000;
    int enseignants = 2000;
    int etudiants = 20000;
    int relations = 150000;  // course relations (.RLC rows), spread over the courses, at least one per course
};

// Throws std::invalid_argument for sizes out of range (no teacher, fewer relations than courses ...).
std::vector<TLigneDescription> LignesEchelle(const TParametresEchelle& parametres);

}  // namespace basegen

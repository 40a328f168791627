/*
 * Picks the answers to drop when the memory held for peers passes the bound: it sums their bytes
 * plus Entrante, then drops droppable non-readers, oldest first, until the total fits.
 */
#include "webserver/http/memoire_reponses.h"

#include <algorithm>

bool Lecteur(const TReponseTenue& Tenue) {
    return Tenue.Reprise || Tenue.Pris >= kPrisLecteur;
}

std::vector<std::size_t> ReponsesALacher(const std::vector<TReponseTenue>& Tenues, std::int64_t Borne,
                                         std::int64_t Entrante) {
    std::int64_t total = Entrante;
    for (const TReponseTenue& t : Tenues)
        total += t.Octets;
    std::vector<std::size_t> lachees;
    if (Borne <= 0 || total <= Borne) return lachees;
    std::vector<std::size_t> ordre;
    for (std::size_t i = 0; i < Tenues.size(); ++i)
        if (Tenues[i].PairRetient && !Tenues[i].Epargnee && !Lecteur(Tenues[i])) ordre.push_back(i);
    // stable_sort keeps the Tenues order among equal Debut values.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](std::size_t a, std::size_t b) { return Tenues[a].Debut < Tenues[b].Debut; });
    for (const std::size_t i : ordre) {
        // Stops once the total fits, even with candidates left; if the candidates run out first,
        // the total stays above the bound.
        if (total <= Borne) break;
        lachees.push_back(i);
        total -= Tenues[i].Octets;
    }
    return lachees;
}

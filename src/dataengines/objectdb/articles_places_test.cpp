/*
 * Checks the paged sequence against a plain vector through thousands of random edits. It also
 * checks the ordered search and forward walk over a sorted sequence, and the rejection of ranks
 * outside 1..count (or 1..count + 1 for insertion).
 */
#include "dataengines/objectdb/articles_places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

#include "foundation/containers/tableau_indices.h"

namespace {

// Every 97th rank is sampled through Valeur so that lookups land in many pages, while Aplatir and
// FormeFlux cover the whole order.
void VerifierCommeModele(const TArticlesPlaces& places, const std::vector<uint32_t>& modele) {
    ASSERT_EQ(places.NombreElements(), static_cast<int32_t>(modele.size()));
    ASSERT_EQ(places.Aplatir(), modele);
    for (std::size_t i = 0; i < modele.size(); i += 97)
        ASSERT_EQ(places.Valeur(static_cast<int32_t>(i) + 1), modele[i]);
    const auto flux = places.FormeFlux();
    ASSERT_EQ(flux->NombreElements(), static_cast<int32_t>(modele.size()));
    EXPECT_TRUE(modele.empty() || std::equal(modele.begin(), modele.end(), flux->Valeurs()));
}

// Insertions and removals at random ranks, past several page splits and page removals, against a vector.
TEST(TArticlesPlaces, FollowsAPlainSequence) {
    // A fixed seed makes the edit sequence repeatable.
    std::mt19937 hasard(7);
    TArticlesPlaces places;
    std::vector<uint32_t> modele;
    for (int k = 0; k < 6000; ++k) {
        // Below 50 values only insertions happen. Above that, about two thirds of the edits
        // insert, so the sequence grows through several page splits.
        const bool inserer = modele.size() < 50 || hasard() % 3 != 0;
        if (inserer) {
            const auto rang = static_cast<int32_t>(hasard() % (modele.size() + 1)) + 1;
            const uint32_t valeur = hasard();
            places.InsererA(valeur, rang);
            modele.insert(modele.begin() + (rang - 1), valeur);
        } else {
            const auto rang = static_cast<int32_t>(hasard() % modele.size()) + 1;
            places.SupprimerA(rang);
            modele.erase(modele.begin() + (rang - 1));
        }
        if (k % 500 == 0) ASSERT_NO_FATAL_FAILURE(VerifierCommeModele(places, modele));
    }
    ASSERT_NO_FATAL_FAILURE(VerifierCommeModele(places, modele));
    // Removing from the front until the sequence is empty also removes every page.
    while (!modele.empty()) {
        places.SupprimerA(1);
        modele.erase(modele.begin());
    }
    ASSERT_NO_FATAL_FAILURE(VerifierCommeModele(places, modele));
}

TEST(TArticlesPlaces, SearchesAndWalks) {
    std::vector<uint32_t> valeurs;
    // Builds 1000 sorted values: 0, 3, ..., 2997.
    for (uint32_t v = 0; v < 3000; v += 3)
        valeurs.push_back(v);
    TArticlesPlaces places;
    places.Remplacer(valeurs);
    for (const uint32_t cherche : {0u, 1u, 3u, 1500u, 2997u, 2998u, 5000u}) {
        const auto attendu = std::lower_bound(valeurs.begin(), valeurs.end(), cherche) - valeurs.begin() + 1;
        // The expected rank is lower_bound's position plus 1; 5000 is past every value and gives
        // 1001.
        EXPECT_EQ(places.PremierRangNonAvant([&](uint32_t v) { return v < cherche; }), attendu) << cherche;
    }
    std::vector<uint32_t> lus;
    places.ParcourirDepuis(999, [&](uint32_t v) {
        lus.push_back(v);
        return lus.size() < 3;
    });
    // Rank 999 holds 2994. The walk ends at the sequence end after 2997, before the callback ever
    // returns false.
    EXPECT_EQ(lus, (std::vector<uint32_t>{2994, 2997}));
    // An empty sequence answers rank 1.
    EXPECT_EQ(TArticlesPlaces().PremierRangNonAvant([](uint32_t) { return true; }), 1);
}

TEST(TArticlesPlaces, RanksOutsideTheSequenceAreRefused) {
    TArticlesPlaces places;
    // On an empty sequence, rank 1 is the only rank accepted for insertion.
    EXPECT_THROW(places.InsererA(1, 2), std::out_of_range);
    places.InsererA(1, 1);
    EXPECT_THROW(places.Valeur(0), std::out_of_range);
    EXPECT_THROW(places.Valeur(2), std::out_of_range);
    EXPECT_THROW(places.SupprimerA(2), std::out_of_range);
    EXPECT_EQ(places.NombreElements(), 1);
}

}  // namespace

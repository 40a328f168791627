#include "dataengines/objectdb/indexes/articles_places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

#include "foundation/containers/arrays/tableau_indices.h"

namespace {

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
    std::mt19937 hasard(7);
    TArticlesPlaces places;
    std::vector<uint32_t> modele;
    for (int k = 0; k < 6000; ++k) {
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
        if (k % 500 == 0) {
            ASSERT_NO_FATAL_FAILURE(VerifierCommeModele(places, modele));
        }
    }
    ASSERT_NO_FATAL_FAILURE(VerifierCommeModele(places, modele));
    while (!modele.empty()) {
        places.SupprimerA(1);
        modele.erase(modele.begin());
    }
    ASSERT_NO_FATAL_FAILURE(VerifierCommeModele(places, modele));
}

TEST(TArticlesPlaces, SearchesAndWalks) {
    std::vector<uint32_t> valeurs;
    for (uint32_t v = 0; v < 3000; v += 3)
        valeurs.push_back(v);
    TArticlesPlaces places;
    places.Remplacer(valeurs);
    for (const uint32_t cherche : {0u, 1u, 3u, 1500u, 2997u, 2998u, 5000u}) {
        const auto attendu = std::lower_bound(valeurs.begin(), valeurs.end(), cherche) - valeurs.begin() + 1;
        EXPECT_EQ(places.PremierRangNonAvant([&](uint32_t v) { return v < cherche; }), attendu) << cherche;
    }
    std::vector<uint32_t> lus;
    places.ParcourirDepuis(999, [&](uint32_t v) {
        lus.push_back(v);
        return lus.size() < 3;
    });
    EXPECT_EQ(lus, (std::vector<uint32_t>{2994, 2997}));
    EXPECT_EQ(TArticlesPlaces().PremierRangNonAvant([](uint32_t) { return true; }), 1);
}

TEST(TArticlesPlaces, RanksOutsideTheSequenceAreRefused) {
    TArticlesPlaces places;
    EXPECT_THROW(places.InsererA(1, 2), std::out_of_range);
    places.InsererA(1, 1);
    EXPECT_THROW(places.Valeur(0), std::out_of_range);
    EXPECT_THROW(places.Valeur(2), std::out_of_range);
    EXPECT_THROW(places.SupprimerA(2), std::out_of_range);
    EXPECT_EQ(places.NombreElements(), 1);
}

// Keys beside the placed articles, with pages of 2 to 4 values so that splits and emptied pages come often:
// a sorted sequence of (key, article) kept by inserting at the sorted place and removing at random, against
// a sorted vector. Each search by key answers std::lower_bound's rank, the articles on either side of it,
// and, for a key one article holds, that article (from the hash table's place once a search has seen it);
// each search by (key, article) answers the pair's lower_bound rank.
TEST(TArticlesPlaces, KeysBesideTheArticlesFollowASortedVector) {
    std::map<uint32_t, int64_t> cleDe;  // the source of keys
    TArticlesPlaces places(2);
    places.ActiverCles([&](uint32_t article, int64_t& cle) {
        const auto trouve = cleDe.find(article);
        if (trouve == cleDe.end()) return false;
        cle = trouve->second;
        return true;
    });
    ASSERT_TRUE(places.AvecCles());
    std::vector<std::pair<int64_t, uint32_t>> modele;
    std::mt19937 hasard(11);
    uint32_t prochain = 0;
    const auto verifier = [&](int64_t cle) {
        const auto it = std::lower_bound(modele.begin(), modele.end(), std::make_pair(cle, uint32_t{0}));
        const auto rang = static_cast<int32_t>(it - modele.begin()) + 1;
        uint32_t precedent = 0, suivant = 0;
        ASSERT_EQ(places.PremierRangCleNonAvant(cle, precedent, suivant), rang) << cle;
        EXPECT_EQ(suivant, it == modele.end() ? TArticlesPlaces::kAucun : it->second);
        const bool seul =
            it != modele.end() && it->first == cle && (it + 1 == modele.end() || (it + 1)->first != cle);
        const uint32_t avant = it == modele.begin() ? TArticlesPlaces::kAucun : (it - 1)->second;
        EXPECT_TRUE(precedent == avant || (seul && precedent == TArticlesPlaces::kAucun)) << cle;
        if (rang <= places.NombreElements()) {
            EXPECT_EQ(places.Valeur(rang), suivant);
        }
        // Once searched, a key one article holds is found through the hash table's place: nothing said
        // before.
        if (seul) {
            uint32_t precedent2 = 0, suivant2 = 0;
            EXPECT_EQ(places.PremierRangCleNonAvant(cle, precedent2, suivant2), rang) << cle;
            EXPECT_EQ(precedent2, TArticlesPlaces::kAucun) << cle;
            EXPECT_EQ(suivant2, it->second) << cle;
            EXPECT_EQ(places.Valeur(rang), suivant2);
        }
        // The pairs (key, article): the rank of an article placed there, or where it would go.
        for (const uint32_t article : {0u, prochain / 2, prochain}) {
            const auto paire = std::lower_bound(modele.begin(), modele.end(), std::make_pair(cle, article));
            EXPECT_EQ(places.PremierRangPaireNonAvant(cle, article),
                      static_cast<int32_t>(paire - modele.begin()) + 1)
                << cle << " " << article;
        }
    };
    for (int k = 0; k < 3000; ++k) {
        if (modele.size() < 20 || hasard() % 5 < 3) {
            const auto cle = static_cast<int64_t>(hasard() % 400) - 200;  // duplicates on purpose
            const uint32_t article = prochain++;
            cleDe[article] = cle;
            const auto it = std::lower_bound(modele.begin(), modele.end(), std::make_pair(cle, article));
            places.InsererA(article, static_cast<int32_t>(it - modele.begin()) + 1);
            modele.insert(it, {cle, article});
        } else {
            const auto rang = static_cast<int32_t>(hasard() % modele.size()) + 1;
            places.SupprimerA(rang);
            modele.erase(modele.begin() + (rang - 1));
        }
        ASSERT_TRUE(places.AvecCles());
        // No rank remembered by an earlier search outlives the change.
        for (std::size_t r = 0; r < modele.size(); ++r)
            ASSERT_EQ(places.Valeur(static_cast<int32_t>(r) + 1), modele[r].second) << r;
        for (int c = 0; c < 4; ++c)
            ASSERT_NO_FATAL_FAILURE(verifier(static_cast<int64_t>(hasard() % 420) - 210));
        // A key twice in a row: the second search goes through the hash table's place.
        if (!modele.empty()) {
            const int64_t cle = modele[hasard() % modele.size()].first;
            ASSERT_NO_FATAL_FAILURE(verifier(cle));
            ASSERT_NO_FATAL_FAILURE(verifier(cle));
        }
    }
    std::vector<uint32_t> articles;
    for (const auto& [cle, article] : modele)
        articles.push_back(article);
    EXPECT_EQ(places.Aplatir(), articles);

    // Replacing the sequence takes every key again.
    places.Remplacer(articles);
    ASSERT_TRUE(places.AvecCles());
    for (int64_t cle = -205; cle <= 205; ++cle)
        ASSERT_NO_FATAL_FAILURE(verifier(cle));
}

// A key search for a key no article holds is remembered for the pair search that follows it, and
// forgotten when the sequence changes.
TEST(TArticlesPlaces, AnAbsentKeyIsRememberedUntilTheSequenceChanges) {
    std::map<uint32_t, int64_t> cleDe = {{0, 10}, {1, 20}, {2, 15}};
    TArticlesPlaces places(2);
    places.ActiverCles([&](uint32_t article, int64_t& cle) {
        cle = cleDe.at(article);
        return true;
    });
    places.InsererA(0, 1);
    places.InsererA(1, 2);
    uint32_t precedent = 0, suivant = 0;
    EXPECT_EQ(places.PremierRangCleNonAvant(15, precedent, suivant), 2);
    EXPECT_EQ(places.PremierRangPaireNonAvant(15, 2), 2);
    places.InsererA(2, 2);  // key 15 is now held
    EXPECT_EQ(places.PremierRangPaireNonAvant(15, 3), 3);
    EXPECT_EQ(places.PremierRangPaireNonAvant(15, 1), 2);
    EXPECT_EQ(places.PremierRangCleNonAvant(30, precedent, suivant), 4);
    EXPECT_EQ(places.PremierRangPaireNonAvant(30, 0), 4);
    places.SupprimerA(3);
    EXPECT_EQ(places.PremierRangPaireNonAvant(30, 0), 3);
}

// Keys stop when the source has none for an article, come back with the next replacement, and a copy of
// the sequence carries none.
TEST(TArticlesPlaces, KeysStopWhereTheSourceHasNone) {
    TArticlesPlaces places(2);
    places.ActiverCles([](uint32_t article, int64_t& cle) {
        cle = article;
        return article != 99;
    });
    for (uint32_t a = 0; a < 10; ++a)
        places.InsererA(a, static_cast<int32_t>(a) + 1);
    ASSERT_TRUE(places.AvecCles());
    uint32_t precedent = 0, suivant = 0;
    EXPECT_EQ(places.PremierRangCleNonAvant(4, precedent, suivant), 5);
    EXPECT_EQ(suivant, 4u);

    const TArticlesPlaces copie(places);
    EXPECT_FALSE(copie.AvecCles());
    EXPECT_EQ(copie.Aplatir(), places.Aplatir());

    places.InsererA(99, 11);
    EXPECT_FALSE(places.AvecCles());
    EXPECT_EQ(places.NombreElements(), 11);
    places.SupprimerA(11);
    EXPECT_FALSE(places.AvecCles());
    places.Remplacer(places.Aplatir());
    EXPECT_TRUE(places.AvecCles());
    places.ActiverCles(nullptr);
    EXPECT_FALSE(places.AvecCles());
    places.Vider();
    EXPECT_FALSE(places.AvecCles());
}

}  // namespace

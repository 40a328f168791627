#include "dataengines/objectdb/columns/champ_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/text/texte_locale.h"

namespace {

// The sorts over keys give what sorting the articles by (key, article) gives: keys with many equals and
// spread over all their bytes, ascending and reversed, from articles in ascending order or not, on both
// sides of the size where the radix sort takes over.
TEST(TrierArticlesSelonCles, AsSortingByKeyThenArticle) {
    std::mt19937_64 hasard(11);
    for (const std::size_t n : {0u, 1u, 2u, 5u, 63u, 64u, 65u, 300u, 5000u}) {
        for (const bool inverser : {false, true}) {
            for (const bool melanges : {false, true}) {
                std::vector<uint32_t> articles(n);
                std::vector<uint64_t> cles(n);
                for (std::size_t i = 0; i < n; ++i) {
                    articles[i] = static_cast<uint32_t>(3 * i + hasard() % 3);
                    const uint64_t tirage = hasard();
                    // Few distinct keys, or keys differing in any byte, the top one included.
                    cles[i] = i % 2 == 0 ? tirage % 7 : tirage;
                }
                if (melanges) std::shuffle(articles.begin(), articles.end(), hasard);
                std::vector<std::pair<uint64_t, uint32_t>> attendus;
                for (std::size_t i = 0; i < n; ++i)
                    attendus.emplace_back(inverser ? ~cles[i] : cles[i], articles[i]);
                std::sort(attendus.begin(), attendus.end());
                detail::TrierArticlesSelonCles(articles, cles, inverser);
                ASSERT_EQ(articles.size(), n);
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_EQ(articles[i], attendus[i].second)
                        << n << " " << inverser << " " << melanges << " " << i;
            }
        }
    }
}

// The sort over word-sort keys gives what sorting by the comparison, then by article, gives: texts with
// hyphens, apostrophes, accents, case variants, equal and empty texts and prefixes of one another.
TEST(TrierArticlesSelonTextesMots, AsSortingByTheComparisonThenArticle) {
    static const char* const kMorceaux[] = {"",      "a",    "A",    "-",  "'",  "mi",  "MI",
                                            "temps", "\xE9", "\xC9", "e",  "co", "op",  "l",
                                            "\xB7",  "nom-", "1",    "12", " ",  "\xAD"};
    std::mt19937 hasard(5);
    std::vector<std::string> textes;
    for (int i = 0; i < 3000; ++i) {
        std::string t;
        for (uint32_t k = hasard() % 5; k > 0; --k)
            t += kMorceaux[hasard() % std::size(kMorceaux)];
        textes.push_back(t);
    }
    for (const bool inverser : {false, true}) {
        std::vector<uint32_t> articles(textes.size());
        std::vector<const std::string*> valeurs;
        for (std::size_t i = 0; i < textes.size(); ++i) {
            articles[i] = static_cast<uint32_t>(i);
            valeurs.push_back(&textes[i]);
        }
        std::vector<uint32_t> attendus = articles;
        std::sort(attendus.begin(), attendus.end(), [&](uint32_t a, uint32_t b) {
            int r = plateforme::ComparerTexteLocaleMots(textes[a], textes[b]);
            if (inverser) r = -r;
            return r != 0 ? r < 0 : a < b;
        });
        detail::TrierArticlesSelonTextesMots(articles, valeurs, inverser);
        EXPECT_EQ(articles, attendus) << inverser;
    }
}

}  // namespace

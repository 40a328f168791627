#include "dataengines/objectdb/indexes/table_hachage_cles.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// Additions and removals of keys far apart, against a count per key, through growth and removals that
// shift the entries of a probe run back: every key must stay findable.
TEST(TTableHachageCles, CountsFollowAMapThroughGrowthAndRemovals) {
    TTableHachageCles table;
    EXPECT_EQ(table.Trouver(5), nullptr);
    std::map<int64_t, uint32_t> modele;
    std::mt19937 hasard(3);
    for (int k = 0; k < 20000; ++k) {
        const int64_t cle = static_cast<int64_t>(hasard() % 600) * (int64_t{1} << 40) - 7;
        if (hasard() % 3 != 0) {
            table.Ajouter(cle, static_cast<uint32_t>(k), 1, 2);
            ++modele[cle];
        } else {
            table.Retirer(cle);
            const auto it = modele.find(cle);
            if (it != modele.end() && --it->second == 0) modele.erase(it);
        }
        if (k % 1000 != 0) continue;
        ASSERT_EQ(table.NombreCles(), modele.size());
        for (int64_t c = 0; c < 600; ++c) {
            const int64_t cherchee = c * (int64_t{1} << 40) - 7;
            const auto it = modele.find(cherchee);
            TTableHachageCles::Entree* e = table.Trouver(cherchee);
            ASSERT_EQ(e != nullptr, it != modele.end()) << c;
            if (e != nullptr) {
                ASSERT_EQ(table.NombreArticles(e), it->second) << c;
            }
        }
    }
}

// A key one article holds remembers it and its place; a second article makes it unknown, and it stays
// unknown when one is left again until a search sets it.
TEST(TTableHachageCles, AKeyHeldByOneArticleKeepsItsPlace) {
    TTableHachageCles table;
    table.Ajouter(42, 7, 3, 5);
    TTableHachageCles::Entree* e = table.Trouver(42);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Article, 7u);
    EXPECT_EQ(TTableHachageCles::Page(e), 3u);
    EXPECT_EQ(TTableHachageCles::Decalage(e), 5u);

    table.Ajouter(42, 8, 3, 6);
    e = table.Trouver(42);
    EXPECT_EQ(table.NombreArticles(e), 2u);
    EXPECT_EQ(e->Article, TTableHachageCles::kAucun);
    table.Retirer(42);
    e = table.Trouver(42);
    EXPECT_EQ(table.NombreArticles(e), 1u);
    EXPECT_EQ(e->Article, TTableHachageCles::kAucun);
    TTableHachageCles::Retenir(e, 8, 2, 1);
    EXPECT_EQ(table.Trouver(42)->Article, 8u);

    // A place past what an entry holds is not kept.
    TTableHachageCles::Retenir(e, 8, std::size_t{1} << 21, 0);
    EXPECT_EQ(e->Lieu, TTableHachageCles::kAucun);
    TTableHachageCles::Retenir(e, 8, 0, 2048);
    EXPECT_EQ(e->Lieu, TTableHachageCles::kAucun);

    table.Retirer(42);
    EXPECT_EQ(table.Trouver(42), nullptr);
    table.Retirer(42);  // not there: nothing changes
    EXPECT_EQ(table.NombreCles(), 0u);
}

}  // namespace

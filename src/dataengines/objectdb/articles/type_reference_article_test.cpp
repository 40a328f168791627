/*
 * Checks the null-reference test for each missing part, the run text of column sets including the
 * empty set and the top bit 255, and the trace names for values outside their enumerations.
 */
#include "dataengines/objectdb/articles/type_reference_article.h"

#include <gtest/gtest.h>

namespace {

// A fake non-null address for checks that never dereference the table.
TCustomTable* TableFictive() {
    return reinterpret_cast<TCustomTable*>(uintptr_t{0x1000});
}

TEST(TypeReferenceArticle, NullWhenEitherIndexOrTableIsMissing) {
    EXPECT_TRUE(EstReferenceNulle(ReferenceArticleNulle()));
    EXPECT_TRUE(EstReferenceNulle(TypeReferenceArticle(kAucunArticle, TableFictive())));
    EXPECT_TRUE(EstReferenceNulle(TypeReferenceArticle(3, nullptr)));
    EXPECT_FALSE(EstReferenceNulle(TypeReferenceArticle(0, TableFictive())));
}

TEST(TChaineType, TexteEnsemble) {
    const struct {
        std::initializer_list<int> membres;
        const char* attendu;
    } cas[] = {
        {{0, 1, 2, 5, 7, 8, 9}, "[0..2,5,7..9]"}, {{255}, "[255]"}, {{}, "[]"}, {{254, 255}, "[254..255]"}};
    for (const auto& c : cas) {
        TypeEnsembleChamps e;
        for (int m : c.membres)
            e.set(m);
        EXPECT_EQ(TChaineType::TexteEnsemble(e), c.attendu);
    }
}

TEST(TChaineType, NamesAndUnknown) {
    EXPECT_EQ(TChaineType::NomEtatInstance(EI_EnChargement), "EI_EnChargement");
    EXPECT_EQ(TChaineType::NomRegleUnicite(ruiCleUniqueSiNonNulle), "ruiCleUniqueSiNonNulle");
    EXPECT_EQ(TChaineType::NomRegleSuppression(RSR_SuppressionInterdite), "RSR_SuppressionInterdite");
    // The values 3, -1 and 7 lie outside their enumerations and fall to the default name.
    EXPECT_EQ(TChaineType::NomEtatInstance(3), "Inconnu");
    EXPECT_EQ(TChaineType::NomRegleUnicite(-1), "Inconnu");
    EXPECT_EQ(TChaineType::NomRegleSuppression(7), "Inconnu");
}

}  // namespace

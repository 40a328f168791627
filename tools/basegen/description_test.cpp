/*
 * Checks LireDescription on a valid text for row numbers, symbols, fields, quotes and escapes. It
 * also checks four faulty texts, each of which must throw an EDescription naming the expected
 * line.
 */
#include "description.h"

#include <gtest/gtest.h>

namespace basegen {
namespace {

TEST(LireDescription, RowsSymbolsFieldsAndQuotes) {
    const auto lignes = LireDescription(
        "# comment\n\n  teacher MARTIN name=\"MARTIN Paul\" civility=civility:M\r\n"
        "holiday start=2024-11-01\n"
        "course resources=teacher:A,room:B memo=\"un \\\"mot\\\" \\\\ fin\"\n");
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(lignes[0].numero, 3);
    EXPECT_EQ(lignes[0].type, "teacher");
    EXPECT_EQ(lignes[0].symbole, "MARTIN");
    ASSERT_EQ(lignes[0].champs.size(), 2u);
    EXPECT_EQ(lignes[0].champs[0].second, "MARTIN Paul");
    EXPECT_EQ(lignes[1].symbole, "");
    EXPECT_EQ(lignes[1].champs[0].first, "start");
    EXPECT_EQ(lignes[2].champs[1].second, "un \"mot\" \\ fin");
}

TEST(LireDescription, ErrorsNameTheLine) {
    const struct {
        const char* texte;
        int ligne;
    } cas[] = {
        {"teacher A name=\"open\n", 1},
        {"\nteacher A name=x name=y\n", 2},
        {"a\n\nteacher A B\n", 3},
        {"teacher A:B name=x\n", 1},
    };
    for (const auto& c : cas) {
        try {
            LireDescription(c.texte);
            ADD_FAILURE() << c.texte;
        } catch (const EDescription& erreur) {
            EXPECT_EQ(erreur.ligne(), c.ligne) << c.texte;
        }
    }
}

}  // namespace
}  // namespace basegen

/*
 * Tests short-string truncation and, on a bidirectional association, value ordering, reverse
 * lookup and removal by the empty value.
 */
#include "foundation/containers/associations/association_cardinal_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TAssociationCardinalString, ShortStringsHoldAtMost255Characters) {
    EXPECT_EQ(TypeChaineCourte().Texte(), "");
    EXPECT_EQ(TypeChaineCourte("&amp;").Texte(), "&amp;");
    const std::string longue(300, 'x');
    // Only the first 255 characters of the 300 are kept.
    EXPECT_EQ(TypeChaineCourte(longue).Texte(), longue.substr(0, 255));
    EXPECT_EQ(TypeChaineCourte(std::string(255, 'y')).Texte().size(), 255u);
}

TEST(TAssociationCardinalString, ValuesOrderByBytesAndTheGivenEmptyValueRemoves) {
    TAssociationCardinalString a(TypeChaineCourte(""), true);
    const std::vector<std::pair<std::uint32_t, const char*>> entites = {
        {34, "&quot;"}, {38, "&amp;"}, {60, "&lt;"}, {62, "&gt;"}, {39, "&amp"}};
    for (const auto& [code, texte] : entites)
        a.Ecrire(code, TypeChaineCourte(texte));

    std::vector<std::string> valeurs;
    TypeChaineCourte v;
    // Values walk in byte order: "&amp" is a proper prefix of "&amp;" and so comes first, then 'g'
    // < 'l' < 'q' decides the rest.
    for (bool encore = a.PremiereValeur(v); encore; encore = a.ValeurSuivante(v))
        valeurs.emplace_back(v.Texte());
    EXPECT_EQ(valeurs, (std::vector<std::string>{"&amp", "&amp;", "&gt;", "&lt;", "&quot;"}));

    std::uint32_t code = 0;
    ASSERT_TRUE(a.CleDeValeur(TypeChaineCourte("&lt;"), code));
    EXPECT_EQ(code, 60u);
    // Reverse lookup compares bytes exactly, so the upper-case form is not found.
    EXPECT_FALSE(a.CleDeValeur(TypeChaineCourte("&LT;"), code));
    EXPECT_EQ(a.Lire(38).Texte(), "&amp;");
    // The absent key 1 reads the empty string given at creation.
    EXPECT_EQ(a.Lire(1).Texte(), "");

    // Writing the empty string removes key 38 and also its entry in the value index.
    a.Ecrire(38, TypeChaineCourte(""));
    EXPECT_FALSE(a.Existe(38));
    EXPECT_FALSE(a.CleDeValeur(TypeChaineCourte("&amp;"), code));
}

#include "foundation/text/comparaison_ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ComparerSansCasseAscii, OrdreDesOctetsAbaisses) {
    struct Cas {
        std::string a;
        std::string b;
        int attendu;
    };
    const Cas cas[] = {
        {"", "", 0},
        {"", "a", -1},
        {"TArticle", "tarticle", 0},
        {"Abc", "abd", -1},
        {"abd", "ABC", 1},
        // A start of the other orders first.
        {"Nom", "nomS", -1},
        {"NOMS", "nom", 1},
        // The lowered bytes order: "_" (95) before "a" and "A" (97); "[" (91) before "Z", read as "z" (122).
        {"_", "A", -1},
        {"[", "Z", -1},
        {"`", "a", -1},
        // Bytes of 128 or more are unsigned and not folded: CP1252 "É" (201) and "é" (233) differ.
        {"\xC9", "\xE9", -1},
        {"z", "\xE9", -1},
        {std::string("a\0b", 3), std::string("A\0B", 3), 0},
        {std::string("a\0b", 3), std::string("a\0c", 3), -1},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(ComparerSansCasseAscii(c.a, c.b), c.attendu) << c.a << " / " << c.b;
        EXPECT_EQ(ComparerSansCasseAscii(c.b, c.a), -c.attendu) << c.b << " / " << c.a;
    }
}

}  // namespace

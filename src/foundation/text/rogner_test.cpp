#include "foundation/text/rogner.h"

#include <gtest/gtest.h>

#include <string>

TEST(RognerBlancs, EnlevesAuxDeuxBoutsSeulement) {
    struct Cas {
        std::string Texte, Attendu;
    };
    const Cas cas[] = {
        {"", ""},
        {" \t\r\n", ""},
        {"abc", "abc"},
        {"  a b  ", "a b"},
        {std::string("\0x\x1f", 3), "x"},
        {"\x7f\xc3\xa9 ", "\x7f\xc3\xa9"},  // DEL and bytes above 127 are not blanks
    };
    for (const Cas& c : cas)
        EXPECT_EQ(RognerBlancs(c.Texte), c.Attendu) << c.Texte;
}

#include "ui/texte_qt.h"

#include <gtest/gtest.h>

namespace {

// CP1252 differs from Latin-1 in 0x80-0x9F: a Latin-1 reading would give control characters there.
TEST(TexteQt, ReadsTheWholeCodePage) {
    struct Cas {
        const char* Cp1252;
        const char16_t* Attendu;
    };
    const Cas cas[] = {
        {"", u""},
        {"Salle B 204", u"Salle B 204"},
        {"r\xE9serv\xE9", u"r\u00E9serv\u00E9"},             // é, as in Latin-1
        {"\x80 \x9C\x75vre \x85", u"\u20AC \u0153uvre \u2026"},  // €, œ, … from 0x80-0x9F
        {"\x93guillemets\x94", u"\u201Cguillemets\u201D"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TexteQtCp1252(c.Cp1252), QString::fromUtf16(c.Attendu)) << c.Cp1252;
}

}  // namespace

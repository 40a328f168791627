#include "foundation/text/majuscules_ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MajusculesAscii, SeulesLesLettresAsciiChangent) {
    struct Cas {
        std::string texte;
        std::string attendu;
    };
    const Cas cas[] = {
        {"", ""},
        {"abcxyz", "ABCXYZ"},
        {"Ext.krn", "EXT.KRN"},
        {"a-z_0 9@[`{", "A-Z_0 9@[`{"},
        {std::string("a\0b", 3), std::string("A\0B", 3)},
        // CP1252 "é" and the UTF-8 bytes of "é" stay as they are.
        {"\xE9t\xE9", "\xE9T\xE9"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(MajusculesAscii(c.texte), c.attendu) << c.texte;
}

}  // namespace

#include "foundation/text/majuscules_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Under the "C" locale only the ASCII letters have an upper case.
TEST(MajusculesLocale, SousLaLocaleCLesLettresAscii) {
    const std::string avant = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(MajusculesLocale(""), "");
    EXPECT_EQ(MajusculesLocale("Fond_bleu 2"), "FOND_BLEU 2");
    EXPECT_EQ(MajusculesLocale(std::string("a\0\xE9", 3)), std::string("A\0\xE9", 3));
    std::setlocale(LC_CTYPE, avant.c_str());
}

}  // namespace

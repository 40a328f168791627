/*
 * Tests the code-page table and its two conversions. Each code page the table names must open and
 * carry plain ASCII both ways unchanged. A code page the table lacks must fail and leave the
 * caller's string as it was. A text long enough to make the output grow several times must come
 * back whole.
 */
#include "foundation/text/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every code page the table names must be one this system's iconv can open.
TEST(CodePage, ChaquePageDeLaTableSOuvre) {
    int trouvees = 0;
    // The scan covers every number below 70000, so this bound must stay above the largest code
    // page in the table (65000).
    for (std::int32_t page = 0; page < 70000; ++page) {
        // UTF-8 and US-ASCII have their own conversions, so the table must not name them.
        if (page == detail::kPageDeCodeUTF8 || page == detail::kPageDeCodeUSASCII) {
            EXPECT_EQ(detail::NomIconvPageDeCode(page), nullptr);
            continue;
        }
        if (detail::NomIconvPageDeCode(page) == nullptr) continue;
        ++trouvees;
        std::u16string texte;
        EXPECT_TRUE(detail::MultiOctetVersUTF16("Az", page, texte)) << page;
        EXPECT_EQ(texte, u"Az") << page;
        std::string octets;
        EXPECT_TRUE(detail::UTF16VersMultiOctet(u"Az", page, octets)) << page;
        EXPECT_EQ(octets, "Az") << page;
    }
    // Guards against a scan that opens almost nothing, which would let the loop pass without
    // checking anything.
    EXPECT_GT(trouvees, 40);
    EXPECT_STREQ(detail::NomIconvPageDeCode(0), "CP1252");
    EXPECT_STREQ(detail::NomIconvPageDeCode(28591), "ISO-8859-1");
}

TEST(CodePage, PageInconnueLaisseLeResultat) {
    std::u16string texte = u"garde";
    EXPECT_FALSE(detail::MultiOctetVersUTF16("x", 4242, texte));
    EXPECT_EQ(texte, u"garde");
    std::string octets = "garde";
    EXPECT_FALSE(detail::UTF16VersMultiOctet(u"x", 4242, octets));
    EXPECT_EQ(octets, "garde");
}

// Long texts make the converter grow its output several times.
TEST(CodePage, TexteLongEnPlusieursMorceaux) {
    std::u16string texte;
    for (int i = 0; i < 5000; ++i)
        texte += u"\u65E5\u0100";
    std::string octets;
    ASSERT_TRUE(detail::UTF16VersMultiOctet(texte, 932, octets));
    // Each pair gives 2 + 1 = 3 bytes, so 5000 pairs give 15000 bytes.
    EXPECT_EQ(octets.size(), 5000u * 3);
    std::u16string relu;
    ASSERT_TRUE(detail::MultiOctetVersUTF16(octets, 932, relu));
    std::u16string attendu;
    for (int i = 0; i < 5000; ++i)
        attendu += u"\u65E5?";
    EXPECT_EQ(relu, attendu);
}

}  // namespace

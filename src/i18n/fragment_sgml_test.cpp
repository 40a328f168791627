#include "i18n/fragment_sgml.h"

#include <gtest/gtest.h>

#include <string>

#include "i18n/entites_html_par_defaut.h"

namespace {

constexpr std::int32_t kCP1252 = 1252;
constexpr std::int32_t kLatin1 = 28591;
constexpr std::int32_t kUTF8 = 65001;

class FragmentSgml : public testing::Test {
  protected:
    TEntitesHtml entites;
    TFragmentSgml fragment{entites};
};

TEST_F(FragmentSgml, CreationVide) {
    EXPECT_EQ(fragment.ClassName(), "TFragmentSgml");
    EXPECT_TRUE(fragment.InheritsFrom(TChaineUnicode::Classe()));
    EXPECT_EQ(&fragment.GetEntites(), &entites);
    EXPECT_EQ(fragment.GetUTF8(), "");
    EXPECT_EQ(fragment.GetTexte(kCP1252), "");
    EXPECT_EQ(fragment.LireUtf8(), "");
}

TEST_F(FragmentSgml, EuroLuEnCP1252DevientLeCaractere) {
    fragment.SetTexte(kCP1252, "5 &euro;");
    EXPECT_EQ(fragment.GetUTF8(), "5 \xE2\x82\xAC");
    // ISO-8859-1 has no euro sign: the entity comes back; in CP1252 the character stays a character.
    EXPECT_EQ(fragment.GetTexte(kLatin1), "5 &euro;");
    EXPECT_EQ(fragment.GetTexte(kCP1252), "5 \x80");
    EXPECT_EQ(fragment.GetTexte(kUTF8), "5 \xE2\x82\xAC");

    fragment.SetTexte(kCP1252, "5 \x80");
    EXPECT_EQ(fragment.GetTexte(kLatin1), "5 &euro;");
}

TEST_F(FragmentSgml, EntitesDeBalisageGardeesDansToutesLesPagesDeCode) {
    fragment.SetTexte(kCP1252, "a &lt; b &gt; c &amp; &quot;d&quot; &#60;");
    const std::string attendu = "a &lt; b &gt; c &amp; &quot;d&quot; &lt;";
    EXPECT_EQ(fragment.GetUTF8(), attendu);
    for (const std::int32_t page : {kLatin1, kUTF8, 20127, 28597, kCP1252})
        EXPECT_EQ(fragment.GetTexte(page), attendu) << page;
}

// Each case: bytes in a code page and the UTF-8 form the fragment reads from them.
struct CasLecture {
    const char* octets;
    std::int32_t page;
    const char* utf8;
};

class LectureDUnePageDeCode : public testing::TestWithParam<CasLecture> {};

TEST_P(LectureDUnePageDeCode, DonneLeTexteUTF8) {
    TEntitesHtml entites;
    TFragmentSgml fragment(entites);
    fragment.SetTexte(GetParam().page, GetParam().octets);
    EXPECT_EQ(fragment.GetUTF8(), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, LectureDUnePageDeCode,
    testing::Values(CasLecture{"No\xEBl &euro;", kCP1252, "No\xC3\xABl \xE2\x82\xAC"},
                    CasLecture{"&eacute;t&eacute;", kLatin1, "\xC3\xA9t\xC3\xA9"},
                    CasLecture{"&#233;t&#00233;", kCP1252, "\xC3\xA9t\xC3\xA9"},
                    CasLecture{"&alpha;&#946;", kCP1252, "\xCE\xB1\xCE\xB2"},
                    CasLecture{"&nbsp;&#160;", kLatin1, "\xC2\xA0\xC2\xA0"},
                    // The first code above 127 becomes a character, a code of 127 or less stays an entity:
                    // the table's name when it has one, else as it was.
                    CasLecture{"&#128;&#127;", kLatin1, "\xC2\x80&#127;"},
                    CasLecture{"&#60;&#62;&#38;&#34;", kCP1252, "&lt;&gt;&amp;&quot;"},
                    CasLecture{"&#39;&#65;&#0065;", kCP1252, "&#39;&#65;&#0065;"},
                    CasLecture{"&#65535;", kCP1252, "\xEF\xBF\xBF"},
                    // Half of a surrogate pair is no character: it stays an entity.
                    CasLecture{"&#55357;&#56832;", kCP1252, "&#55357;&#56832;"},
                    CasLecture{"\xC3\xA9 &eacute; &lt;", kUTF8, "\xC3\xA9 \xC3\xA9 &lt;"},
                    CasLecture{"\xE1\xE2 &alpha;", 28597, "\xCE\xB1\xCE\xB2 \xCE\xB1"}));

// Each case: a UTF-8 text, a code page, and the fragment's text in that code page.
struct CasEcriture {
    const char* utf8;
    std::int32_t page;
    const char* octets;
};

class EcritureDansUnePageDeCode : public testing::TestWithParam<CasEcriture> {};

TEST_P(EcritureDansUnePageDeCode, GardeCeQuiManqueEnEntites) {
    TEntitesHtml entites;
    TFragmentSgml fragment(entites);
    fragment.SetUTF8(GetParam().utf8);
    EXPECT_EQ(fragment.GetTexte(GetParam().page), GetParam().octets);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, EcritureDansUnePageDeCode,
    testing::Values(
        CasEcriture{"No\xC3\xABl \xE2\x82\xAC", kCP1252, "No\xEBl \x80"},
        CasEcriture{"No\xC3\xABl \xE2\x82\xAC", kLatin1, "No\xEBl &euro;"},
        CasEcriture{"No\xC3\xABl \xE2\x82\xAC", kUTF8, "No\xC3\xABl \xE2\x82\xAC"},
        CasEcriture{"\xC5\x92uvre \xC5\x93", kLatin1, "&OElig;uvre &oelig;"},
        CasEcriture{"\xC5\x92uvre", kCP1252, "\x8Cuvre"},
        // A character without a name that the code page lacks: its code in decimal, every occurrence.
        CasEcriture{"\xC5\x91 x \xC5\x91?", kCP1252, "&#337; x &#337;?"},
        CasEcriture{"\xCE\xB1\xCE\xB2", kCP1252, "&alpha;&beta;"},
        CasEcriture{"\xCE\xB1\xCE\xB2", 28597, "\xE1\xE2"},
        CasEcriture{"\xC3\xA9t\xC3\xA9", 20127, "&eacute;t&eacute;"},
        // A character above U+FFFF: its whole code point.
        CasEcriture{"\xF0\x9F\x98\x80!", kCP1252, "&#128512;!"},
        CasEcriture{"\xF0\x9F\x98\x80!", kUTF8, "\xF0\x9F\x98\x80!"},
        // Numeric entities already in the text are named where the table can.
        CasEcriture{"&#233; &#39; &#8364;", kCP1252, "&eacute; &#39; &euro;"},
        CasEcriture{"&lt;&eacute;&gt;", kLatin1, "&lt;&eacute;&gt;"},
        // A code page that composes: "a" and a combining grave accent come back as one character, so the
        // first character that does not survive, and the later ones like it, become entities.
        CasEcriture{"la\xCC\x80 a", 1258, "l&#97;\xCC &#97;"}));

// Each case: a text in CP1252 that the fragment cannot read, and the message.
struct CasErreurFragment {
    const char* octets;
    const char* message;
};

class ErreursDeLecture : public testing::TestWithParam<CasErreurFragment> {};

TEST_P(ErreursDeLecture, LeveEConvertError) {
    TEntitesHtml entites;
    TFragmentSgml fragment(entites);
    fragment.SetTexte(kCP1252, GetParam().octets);
    try {
        fragment.GetUTF8();
        FAIL() << GetParam().octets;
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ErreursDeLecture,
    testing::Values(CasErreurFragment{"AT&T",
                                      "Une entit\xE9 n'est pas termin\xE9"
                                      "e dans la cha\xEEne 'AT&T' \xE0 la position 3"},
                    CasErreurFragment{
                        "&#65536;", "L'entit\xE9 '&#65536;' est invalide, cha\xEEne '&#65536;', position 1"},
                    CasErreurFragment{
                        "&#x20AC;", "L'entit\xE9 '&#x20AC;' est invalide, cha\xEEne '&#x20AC;', position 1"},
                    CasErreurFragment{"5 &Euro;", "L'entit\xE9 '&Euro;' est inconnue"},
                    // The message quotes the text in UTF-8, positions counted in its bytes.
                    CasErreurFragment{"\xE9t\xE9 &x",
                                      "Une entit\xE9 n'est pas termin\xE9"
                                      "e dans la cha\xEEne '\xC3\xA9t\xC3\xA9 &x' \xE0 la "
                                      "position 7"}));

TEST_F(FragmentSgml, EntiteNumeriqueInvalideDuTexteUTF8RefuseeALEcriture) {
    fragment.SetUTF8("&#70000;");
    EXPECT_THROW(fragment.GetTexte(kCP1252), EConvertError);
    // An entity this class writes for a character above U+FFFF is refused when read back.
    TFragmentSgml relu(entites);
    relu.SetTexte(kCP1252, "&#128512;");
    EXPECT_THROW(relu.GetUTF8(), EConvertError);
}

TEST_F(FragmentSgml, LectureDuTexteSimple) {
    fragment.SetTexte(kCP1252, "a &lt; b &amp;amp; &euro; &quot;q&quot; &eacute;");
    EXPECT_EQ(fragment.LireUtf8(), "a < b &amp; \xE2\x82\xAC \"q\" \xC3\xA9");
    EXPECT_EQ(fragment.LireTexte(kCP1252), "a < b &amp; \x80 \"q\" \xE9");
    // The plain conversion: what the code page lacks is lost.
    EXPECT_EQ(fragment.LireTexte(kLatin1), "a < b &amp; ? \"q\" \xE9");
    // The SGML text itself is unchanged by reading it plain.
    EXPECT_EQ(fragment.GetTexte(kLatin1), "a &lt; b &amp;amp; &euro; &quot;q&quot; \xE9");
}

TEST(FragmentSgmlPartage, AvecLaTableParDefaut) {
    TFragmentSgml fragment(EntitesHtmlParDefaut());
    fragment.SetTexte(0, "&hellip;");
    EXPECT_EQ(fragment.GetTexte(0), "&hellip;");
    EXPECT_EQ(fragment.GetUTF8(), "\xE2\x80\xA6");
    EXPECT_EQ(fragment.GetTexte(kLatin1), "&hellip;");
    EXPECT_EQ(fragment.GetTexte(0), "\x85");
}

}  // namespace

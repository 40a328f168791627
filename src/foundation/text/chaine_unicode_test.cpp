/*
 * Tests the two-copy text: the class-level conversions against a table of code pages, the error
 * for an unknown code page, and the state changes of objects through their setters and getters.
 * ChaineObservee exposes the protected copies, page and state, so tests can check which copies are
 * valid and whether storage was kept. ChaineTracee overrides two conversions to record each call
 * the object makes.
 */
#include "foundation/text/chaine_unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives the tests a view of the object's state.
class ChaineObservee : public TChaineUnicode {
  public:
    // The accessors return references, so tests can compare the buffer addresses of the stored
    // copies.
    const std::string& CopieTexte() const { return Texte; }
    const std::string& CopieUTF8() const { return UTF8; }
    std::int32_t Page() const { return PageDeCode; }
    int EtatCopies() const { return Etat; }
};

// É t é space à space N o ë l space en dash space « ç a »
const std::u16string kNoel = u"\u00C9t\u00E9 \u00E0 No\u00EBl \u2013 \u00AB\u00E7a\u00BB";

TEST(ChaineUnicode, CreationVideDansLesDeuxFormes) {
    ChaineObservee c;
    EXPECT_EQ(c.ClassName(), "TChaineUnicode");
    EXPECT_TRUE(c.InheritsFrom(TObject::Classe()));
    EXPECT_EQ(c.EtatCopies(), 2);
    EXPECT_EQ(c.Page(), 0);
    EXPECT_EQ(c.GetUTF8(), "");
    EXPECT_EQ(c.GetTexte(0), "");
}

TEST(ChaineUnicode, TranslitterationVersUSASCII) {
    EXPECT_EQ(TChaineUnicode::WideVersAnsi(kNoel, 20127), "Ete a Noel - <ca>");
}

TEST(ChaineUnicode, OctetNonAsciiLuEnUSASCIIDevientPointDInterrogation) {
    EXPECT_EQ(TChaineUnicode::AnsiVersWide("\xE9", 20127), u"?");
    EXPECT_EQ(TChaineUnicode::AnsiVersWide("A~\x7F\x80\xFF", 20127), u"A~\x7F??");
    EXPECT_EQ(TChaineUnicode::AnsiVersUTF8("caf\xE9", 20127), "caf?");
}

// Each case: a text, the code page, its bytes in that code page, and the text read back from those bytes
// (different from the text when the code page lacks some of its characters).
struct CasPageDeCode {
    const char* nom;
    std::int32_t page;
    std::u16string texte;
    std::string octets;
    std::u16string relu;
};

class AllerRetourTest : public testing::TestWithParam<CasPageDeCode> {};

// Each case is checked in both directions and through the UTF-8 routes, which must match writing
// from and reading into UTF-16.
TEST_P(AllerRetourTest, EcritPuisRelit) {
    const CasPageDeCode& cas = GetParam();
    EXPECT_EQ(TChaineUnicode::WideVersAnsi(cas.texte, cas.page), cas.octets);
    EXPECT_EQ(TChaineUnicode::AnsiVersWide(cas.octets, cas.page), cas.relu);
    // The UTF-8 routes agree with the wide ones.
    const std::string utf8 = TChaineUnicode::WideVersAnsi(cas.texte, 65001);
    EXPECT_EQ(TChaineUnicode::UTF8VersAnsi(utf8, cas.page), cas.octets);
    // Reading back must give the UTF-8 form of relu, not of texte, since characters the page lacks
    // come back changed.
    EXPECT_EQ(TChaineUnicode::AnsiVersUTF8(cas.octets, cas.page),
              TChaineUnicode::WideVersAnsi(cas.relu, 65001));
}

// The cases' nom fields become the test names through the generator below.
INSTANTIATE_TEST_SUITE_P(
    PagesDeCode, AllerRetourTest,
    testing::Values(
        CasPageDeCode{"CP1252Euro", 1252, u"\u20AC 5 \u00E9t\u00E9 \u0153uvre \u2013 \u00AB\u00BB",
                      "\x80 5 \xE9t\xE9 \x9Cuvre \x96 \xAB\xBB",
                      u"\u20AC 5 \u00E9t\u00E9 \u0153uvre \u2013 \u00AB\u00BB"},
        CasPageDeCode{"PageParDefautEstCP1252", 0, u"\u20AC\u00FF", "\x80\xFF", u"\u20AC\u00FF"},
        // Characters CP1252 lacks: one "?" each, a surrogate pair counting as one character.
        CasPageDeCode{"CP1252CaracteresAbsents", 1252, u"a\u0100b\u0416c\U0001F600d", "a?b?c?d", u"a?b?c?d"},
        CasPageDeCode{"CP1252SurrogatIsole", 1252,
                      u"a\xD800"
                      u"b\xDC00",
                      "a?b?", u"a?b?"},
        CasPageDeCode{"CP1252SurrogatFinal", 1252, u"ab\xD83D", "ab?", u"ab?"},
        // The five bytes CP1252 leaves undefined survive a round trip.
        CasPageDeCode{"CP1252OctetsNonDefinis", 1252, u"\u0081\u008D\u008F\u0090\u009D",
                      "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
        CasPageDeCode{"ISO88591", 28591, u"\u00E9t\u00E9 \u00FF\u0080", "\xE9t\xE9 \xFF\x80",
                      u"\u00E9t\u00E9 \u00FF\u0080"},
        // The euro sign and the oe ligature are not in ISO-8859-1.
        CasPageDeCode{"ISO88591EuroAbsent", 28591, u"5 \u20AC \u0153", "5 ? ?", u"5 ? ?"},
        CasPageDeCode{"UTF8", 65001, u"\u20AC \u00E9 \U0001F600", "\xE2\x82\xAC \xC3\xA9 \xF0\x9F\x98\x80",
                      u"\u20AC \u00E9 \U0001F600"},
        // UTF-8 lacks nothing but lone surrogates, written as U+FFFD.
        CasPageDeCode{"UTF8SurrogatIsole", 65001, u"a\xDC00", "a\xEF\xBF\xBD", u"a\uFFFD"},
        CasPageDeCode{"USASCII", 20127, u"\u20AC\u00E9A", "?eA", u"?eA"},
        CasPageDeCode{"CP1251", 1251, u"\u0416\u00E9", "\xC6?", u"\u0416?"},
        CasPageDeCode{"ShiftJIS", 932, u"\u65E5\u672C", "\x93\xFA\x96\x7B", u"\u65E5\u672C"},
        // In a stateful encoding the "?" is written in the right shift state.
        CasPageDeCode{"ISO2022JPCaractereAbsent", 50220, u"\u65E5\u0100\u672C",
                      "\x1B$BF|\x1B(B?\x1B$BK\\\x1B(B", u"\u65E5?\u672C"},
        CasPageDeCode{"Vide", 1252, u"", "", u""}),
    [](const testing::TestParamInfo<CasPageDeCode>& info) { return std::string(info.param.nom); });

TEST(ChaineUnicode, OctetsIllisiblesDevenantCaractereDeRemplacement) {
    EXPECT_EQ(TChaineUnicode::AnsiVersWide("a\x82", 932), u"a\uFFFD");              // cut short
    EXPECT_EQ(TChaineUnicode::AnsiVersWide("\x81\x20z", 932), u"\uFFFD z");         // bad trail byte
    EXPECT_EQ(TChaineUnicode::AnsiVersWide("\xC3(\xFF", 65001), u"\uFFFD(\uFFFD");  // ill-formed UTF-8
}

TEST(ChaineUnicode, PageDeCodeInconnueNommeeDansLErreur) {
    // Returns the message of the EConvertError the call raises, or a marker text when it raises
    // none, so each expectation compares plain strings.
    const auto message = [](auto&& conversion) -> std::string {
        try {
            conversion();
        } catch (const EConvertError& e) {
            return e.what();
        }
        return "pas d'erreur";
    };
    const std::string attendu =
        "La page de code 12345 n'est pas install\xE9"
        "e";  // CP1252
    // Each of the four class-level conversions raises the same message for the unknown page 12345.
    EXPECT_EQ(message([] { TChaineUnicode::AnsiVersWide("abc", 12345); }), attendu);
    EXPECT_EQ(message([] { TChaineUnicode::WideVersAnsi(u"abc", 12345); }), attendu);
    EXPECT_EQ(message([] { TChaineUnicode::AnsiVersUTF8("abc", 12345); }), attendu);
    EXPECT_EQ(message([] { TChaineUnicode::UTF8VersAnsi("abc", 12345); }), attendu);
    EXPECT_EQ(message([] { TChaineUnicode::AnsiVersWide("x", -1); }),
              "La page de code -1 n'est pas install\xE9"
              "e");
    // An object reaches the same error through GetTexte, which converts its UTF-8 copy into the
    // unknown page.
    EXPECT_EQ(message([] {
                  TChaineUnicode c;
                  c.SetUTF8("abc");
                  c.GetTexte(12345);
              }),
              attendu);
    // An empty text converts without asking the system.
    EXPECT_EQ(TChaineUnicode::AnsiVersWide("", 12345), u"");
    EXPECT_EQ(TChaineUnicode::WideVersAnsi(u"", 12345), "");
}

TEST(ChaineUnicode, UTF8LuEnCP1252PuisEnUSASCII) {
    TChaineUnicode c;
    c.SetUTF8("\xC3\x89t\xC3\xA9 \xE2\x82\xAC");  // "Été €"
    // The second GetTexte converts from the UTF-8 copy, so switching pages does not depend on the
    // first page's bytes.
    EXPECT_EQ(c.GetTexte(1252), "\xC9t\xE9 \x80");
    EXPECT_EQ(c.GetTexte(20127), "Ete ?");
    EXPECT_EQ(c.GetUTF8(), "\xC3\x89t\xC3\xA9 \xE2\x82\xAC");
}

TEST(ChaineUnicode, ChangerDePageGardeLesCaracteres) {
    ChaineObservee c;
    c.SetTexte(1252, "\xE9t\xE9 \x80");
    EXPECT_EQ(c.EtatCopies(), 0);
    // Changing the page first converts the 8-bit copy to UTF-8 from page 1252, leaving only UTF-8
    // valid; the characters are kept while the bytes will change.
    c.SetPageDeCode(28591);
    EXPECT_EQ(c.EtatCopies(), 1);
    // Reading in ISO-8859-1 re-encodes from UTF-8; a character absent from that page becomes a
    // question mark.
    EXPECT_EQ(c.GetTexte(28591), "\xE9t\xE9 ?");
    EXPECT_EQ(c.EtatCopies(), 2);
    EXPECT_EQ(c.GetUTF8(), "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
    // Reading in page 65001 returns the UTF-8 bytes unchanged.
    EXPECT_EQ(c.GetTexte(65001), "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
    // Going back to 1252 rebuilds the original bytes from the kept UTF-8 copy.
    EXPECT_EQ(c.GetTexte(1252), "\xE9t\xE9 \x80");
}

TEST(ChaineUnicode, UTF8DUnTexteEnPage65001RendLesMemesOctets) {
    TChaineUnicode c;
    // Page 65001 is copied as it is in both directions, so even ill-formed bytes survive.
    const std::string octets = "\xC3\xA9\xFF\xC3";  // not even well-formed
    c.SetTexte(65001, octets);
    EXPECT_EQ(c.GetUTF8(), octets);
}

TEST(ChaineUnicode, SetTexteApresSetUTF8RemplaceToujours) {
    // After SetUTF8 the 8-bit copy is stale: setting the same 8-bit text again must make it current.
    TChaineUnicode c;
    c.SetTexte(1252, "a");
    EXPECT_EQ(c.GetUTF8(), "a");
    c.SetUTF8("b");
    // Page and text match the old ones, so only the state test in SetTexte keeps this call from
    // being skipped and GetUTF8 from answering b.
    c.SetTexte(1252, "a");
    EXPECT_EQ(c.GetUTF8(), "a");
    EXPECT_EQ(c.GetTexte(1252), "a");
}

TEST(ChaineUnicode, SetUTF8ApresSetTexteRemplaceToujours) {
    TChaineUnicode c;
    c.SetUTF8("\xC3\xA9");
    c.SetTexte(1252, "z");
    // The UTF-8 matches the stale copy, yet state 0 forces it to be stored again.
    c.SetUTF8("\xC3\xA9");
    EXPECT_EQ(c.GetTexte(1252), "\xE9");
}

TEST(ChaineUnicode, TexteInchangeGardeSonStockage) {
    ChaineObservee c;
    // The text is long enough to live outside the string object, so its buffer address shows
    // whether it was reallocated.
    c.SetTexte(1252, "un texte assez long pour ne pas tenir dans la petite chaine");
    EXPECT_EQ(c.GetUTF8(), c.CopieTexte());
    const char* texte = c.CopieTexte().data();
    const char* utf8 = c.CopieUTF8().data();
    // Same page and same text in state 2: nothing is stored and both copies stay valid.
    c.SetTexte(1252, std::string(c.CopieTexte()));
    EXPECT_EQ(c.EtatCopies(), 2);
    // A new page with the same bytes changes only PageDeCode; AssignerSiDifferent leaves the
    // buffer in place.
    c.SetTexte(28591, std::string(c.CopieTexte()));
    EXPECT_EQ(c.EtatCopies(), 0);
    // The text is ASCII, so regenerating UTF-8 from the new page gives the same bytes and the
    // UTF-8 buffer is not replaced either.
    EXPECT_EQ(c.GetUTF8(), c.CopieTexte());
    EXPECT_EQ(c.CopieTexte().data(), texte);
    EXPECT_EQ(c.CopieUTF8().data(), utf8);
}

TEST(ChaineUnicode, SetWideEncodeEnUTF8) {
    ChaineObservee c;
    // The UTF-16 input is encoded to UTF-8 and stored through SetUTF8, which leaves state 1.
    c.SetWide(u"\u00E9\U0001F600");
    EXPECT_EQ(c.EtatCopies(), 1);
    EXPECT_EQ(c.GetUTF8(), "\xC3\xA9\xF0\x9F\x98\x80");
    // The surrogate pair has no CP1252 form and becomes a single question mark.
    EXPECT_EQ(c.GetTexte(1252), "\xE9?");
}

TEST(ChaineUnicode, RetoursChariotDeChaqueCopieValide) {
    {
        ChaineObservee c;  // Etat 0: only the 8-bit copy
        c.SetTexte(1252, "a\r\nb\rc");
        // In state 0 only the 8-bit copy is converted; GetUTF8 then derives UTF-8 from the
        // converted text.
        c.ConvertirRetoursChariot(RC_HTML);
        EXPECT_EQ(c.CopieTexte(), "a<BR/>b<BR/>c");
        EXPECT_EQ(c.GetUTF8(), "a<BR/>b<BR/>c");
    }
    {
        ChaineObservee c;  // Etat 1: only UTF-8
        c.SetTexte(1252, "x\ny");
        c.SetUTF8("\xC3\xA9\n\xC3\xA9");
        // In state 1 the stale 8-bit copy keeps its original line break; only UTF-8 is converted.
        c.ConvertirRetoursChariot(RC_CRLF);
        EXPECT_EQ(c.CopieTexte(), "x\ny");
        EXPECT_EQ(c.GetUTF8(), "\xC3\xA9\r\n\xC3\xA9");
        EXPECT_EQ(c.GetTexte(1252), "\xE9\r\n\xE9");
    }
    {
        ChaineObservee c;  // Etat 2: both
        c.SetTexte(1252, "\xE9\r\xE9");
        c.GetUTF8();
        // In state 2 both copies are converted, so they still agree.
        c.ConvertirRetoursChariot(RC_Echappe);
        EXPECT_EQ(c.CopieTexte(), "\xE9\\n\xE9");
        EXPECT_EQ(c.CopieUTF8(), "\xC3\xA9\\n\xC3\xA9");
    }
}

// A descendant replacing the conversions sees each call the object makes.
class ChaineTracee : public TChaineUnicode {
  public:
    std::vector<std::string> appels;
    std::string DoAnsiVersUTF8(std::string_view Texte, std::int32_t PageDeCode) override {
        appels.push_back("AnsiVersUTF8 " + std::to_string(PageDeCode));
        // Wrapping the result in brackets shows which values came through this conversion.
        return "[" + TChaineUnicode::DoAnsiVersUTF8(Texte, PageDeCode) + "]";
    }
    std::string DoUTF8VersAnsi(std::string_view Texte, std::int32_t PageDeCode) override {
        appels.push_back("UTF8VersAnsi " + std::to_string(PageDeCode));
        return TChaineUnicode::DoUTF8VersAnsi(Texte, PageDeCode);
    }
};

TEST(ChaineUnicode, UnDescendantRemplaceLesConversions) {
    ChaineTracee c;
    c.SetTexte(1252, "\xE9");
    EXPECT_EQ(c.GetUTF8(), "[\xC3\xA9]");
    // The second call finds state 2 and returns the stored copy without converting.
    EXPECT_EQ(c.GetUTF8(), "[\xC3\xA9]");  // converted once
    c.SetTexte(1252, "a");
    // SetPageDeCode converts the 8-bit text to UTF-8 through the override, then GetTexte converts
    // back through DoUTF8VersAnsi, so the brackets reach the result.
    EXPECT_EQ(c.GetTexte(28591), "[a]");
    // Three calls, one for each conversion actually needed and none for the repeated GetUTF8.
    EXPECT_EQ(c.appels,
              (std::vector<std::string>{"AnsiVersUTF8 1252", "AnsiVersUTF8 1252", "UTF8VersAnsi 28591"}));
}

}  // namespace

/*
 * Tests the wide text element methods. They must compare exactly as the 8-bit methods do when
 * CP1252 holds the texts, keep a total order beyond it, and handle the empty value, copy and array
 * creation. Each element is its unit count then little-endian units, every truncated stream
 * raises, and the dump shows the text in the ANSI code page.
 */
#include "foundation/containers/element_methods/methodes_widestring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_widestring.h"
#include "foundation/containers/element_methods/methodes_string.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/trace/traceur.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"

namespace {

using Octets = std::vector<uint8_t>;

Octets Contenu(TCustomFormatter& f) {
    const uint8_t* m = f.GetMemoire();
    return m == nullptr ? Octets{} : Octets(m, m + f.GetTaille());
}

// Wraps Comparer with criterion and parameter 0, which it ignores.
int8_t Comparer(const std::u16string& a, const std::u16string& b) {
    return TMethodesWideString::Comparer(a, b, 0, 0);
}

TEST(TMethodesWideString, ComparesLikeTheEightBitTextsWhenCp1252HoldsThem) {
    struct Cas {
        std::u16string a, b;
        std::string a8, b8;  // the same texts in CP1252
    };
    const Cas cas[] = {
        {u"abc", u"ABC", "abc", "ABC"},
        {u"abc", u"abd", "abc", "abd"},
        {u"b", u"A", "b", "A"},
        {u"", u"a", "", "a"},
        {u"\u00E9t\u00E9", u"\u00C9T\u00C9", "\xE9t\xE9", "\xC9T\xC9"},
        {u"e", u"\u00E9", "e", "\xE9"},
        {u"\u0153uvre", u"OEUVRE", "\x9Cuvre", "OEUVRE"},
        {u"\u20AC", u"$", "\x80", "$"},
        {u"\u0160a", u"sa",
         "\x8A"
         "a",
         "sa"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Comparer(c.a, c.b), TMethodesString::Comparer(c.a8, c.b8, 0, 0)) << c.a8 << " / " << c.b8;
    EXPECT_EQ(Comparer(u"abc", u"ABC"), 0);
}

TEST(TMethodesWideString, TextsBeyondCp1252FollowATotalOrder) {
    // Beyond CP1252 the case of a letter counts; whatever the texts, the order stays consistent.
    EXPECT_NE(Comparer(u"\u03A9", u"\u03C9"), 0);
    // Step 1 finds the texts equal when case is ignored, and step 2 finds the same unit after
    // each, so the result is 0.
    EXPECT_EQ(Comparer(u"a\u03A9", u"A\u03A9"), 0);
    EXPECT_EQ(Comparer(u"x\U0001F600", u"X\U0001F600"), 0);
    EXPECT_NE(Comparer(u"\U0001F600", u"\U0001F601"), 0);
    // The first letters already differ in step 1, so the character beyond CP1252 is never reached.
    EXPECT_EQ(Comparer(u"b\u03A9", u"a\u03A9"), 1);

    const std::u16string textes[] = {u"a?",
                                     u"A?",
                                     u"a\u03A9",
                                     u"A\u03A9",
                                     u"a\u03C9",
                                     u"",
                                     u"\u03A9",
                                     u"ab",
                                     u"AB",
                                     u"a",
                                     std::u16string(1, char16_t{0xD800}),
                                     u"a\u00E9",
                                     u"\u0100b",
                                     u"\u0100",
                                     u"?b",
                                     u"z"};
    // Every pair and triple of the 16 texts, 4096 triples, is checked for reflexivity,
    // antisymmetry, and transitivity of both "at most" and "equal".
    for (const auto& a : textes) {
        EXPECT_EQ(Comparer(a, a), 0);
        for (const auto& b : textes) {
            EXPECT_EQ(Comparer(a, b), -Comparer(b, a));
            for (const auto& c : textes) {
                const int8_t ab = Comparer(a, b);
                const int8_t bc = Comparer(b, c);
                if (ab <= 0 && bc <= 0) {
                    EXPECT_LE(Comparer(a, c), 0);
                }
                if (ab == 0 && bc == 0) {
                    EXPECT_EQ(Comparer(a, c), 0);
                }
            }
        }
    }
}

TEST(TMethodesWideString, EmptyValueCopyAndCreation) {
    EXPECT_EQ(TMethodesWideString::ValeurVide(), u"");
    std::u16string destination = u"ancien";
    TMethodesWideString::Copier(u"neuf", destination, nullptr);
    EXPECT_EQ(destination, u"neuf");
    auto a = TMethodesWideString::CreerArray(8, true, false, false);
    EXPECT_EQ(a->ClassName(), "TArrayOfWideString");
    EXPECT_EQ(a->GetElementsParPage(), 8);
}

TEST(TMethodesWideString, OneElementIsItsUnitCountThenItsUnits) {
    struct Cas {
        std::u16string texte;
        Octets octets;
    };
    // Counts are in units, not characters: U+1F600 is the pair D83D DE00, so its count is 2 and
    // its bytes are 3D D8 00 DE. U+20AC is written as AC 20.
    const Cas cas[] = {
        {u"", {0, 0, 0, 0}},
        {u"ab", {2, 0, 0, 0, 'a', 0, 'b', 0}},
        {std::u16string(u"a\0b", 3), {3, 0, 0, 0, 'a', 0, 0, 0, 'b', 0}},
        {u"\u20AC", {1, 0, 0, 0, 0xAC, 0x20}},
        {u"\U0001F600", {2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}},
    };
    for (const Cas& c : cas) {
        TBinaryFormatter f(nullptr, nullptr, false);
        TMethodesWideString::Ecrire(c.texte, &f, nullptr);
        EXPECT_EQ(Contenu(f), c.octets);
        f.SetPosition(0);
        EXPECT_EQ(TMethodesWideString::Lire(&f, nullptr), c.texte);
    }
}

TEST(TMethodesWideString, AShortElementIsAReadError) {
    // The streams end, in order: before the count, inside the count, before the one unit, halfway
    // through it, and one unit short of two.
    const Octets cas[] = {{}, {1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0, 'a'}, {2, 0, 0, 0, 'a', 0}};
    for (const Octets& octets : cas) {
        plateforme::TMemoryBlockStream flux(octets.data(), static_cast<int64_t>(octets.size()));
        TBinaryFormatter f(&flux, nullptr, false);
        EXPECT_THROW(TMethodesWideString::Lire(&f, nullptr), plateforme::EReadError) << octets.size();
    }
}

TEST(TMethodesWideString, DumpShowsTheTextInTheAnsiCodePage) {
    struct Cas {
        std::u16string texte;
        std::string dump;
    };
    const Cas cas[] = {
        {u"abc", "WideString\r\n  Valeur = abc\r\n"},
        {u"\u00E9t\u00E9 \u20AC", "WideString\r\n  Valeur = \xE9t\xE9 \x80\r\n"},
        {u"\u03A9", "WideString\r\n  Valeur = ?\r\n"},
        {u"", "WideString\r\n  Valeur = \r\n"},
    };
    for (const Cas& c : cas) {
        TCustomTraceur traceur;
        EXPECT_EQ(TMethodesWideString::Tracer(c.texte, false, &traceur), c.dump);
    }
}

}  // namespace

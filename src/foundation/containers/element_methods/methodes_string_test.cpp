/*
 * Tests the 8-bit text element methods. They cover the case-ignoring locale order, the word sort
 * of hyphens and apostrophes, the empty value, copy and array creation, and the count-then-bytes
 * stream form read back. They also check that every truncated stream raises the read error and
 * that the dump holds the text as is.
 */
#include "foundation/containers/element_methods/methodes_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_string.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/trace/traceur.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"

namespace {

using Octets = std::vector<uint8_t>;

// Copies the bytes the formatter has written into its own memory. A formatter that has allocated
// nothing answers nullptr, which is taken as no bytes.
Octets Contenu(TCustomFormatter& f) {
    const uint8_t* m = f.GetMemoire();
    return m == nullptr ? Octets{} : Octets(m, m + f.GetTaille());
}

TEST(TMethodesString, ComparesInTheLocaleOrderCaseIgnored) {
    using namespace std::string_literals;
    struct Cas {
        std::string a, b;
        int8_t attendu;
    };
    // Criterion 3 and parameter 4 are passed only to show that they change nothing. The pairs with
    // bytes above 127 show that order and case folding apply to them too. "a\0b"s checks that
    // bytes after a zero byte still count, and "10" < "9" shows that digits compare as text, not
    // as numbers.
    const Cas cas[] = {
        {"abc", "ABC", 0},      {"ABC", "abc", 0}, {"abc", "abd", -1},
        {"b", "A", 1},          {"", "", 0},       {"", "a", -1},
        {"a", "", 1},           {"e", "\xE9", -1}, {"\xE9t\xE9", "\xC9T\xC9", 0},
        {"a\0b"s, "a\0c"s, -1}, {"10", "9", -1},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TMethodesString::Comparer(c.a, c.b, 3, 4), c.attendu) << c.a << " / " << c.b;
}

TEST(TMethodesString, HyphensAndApostrophesFollowWordSort) {
    // The record store's short-string keys use string sort, where these come out in byte-ish punctuation
    // order; array elements keep words together.
    const std::vector<std::string> attendu = {"aujourdhui",  "aujourd'hui", "Aujourd-hui", "l\xE9",
                                              "l'\xE9t\xE9", "mise",        "mitemps",     "MI-TEMPS",
                                              "mi-temps-",   "mitemps-z"};
    std::vector<std::string> tries = {"l'\xE9t\xE9", "Aujourd-hui", "mi-temps-", "aujourd'hui", "mitemps-z",
                                      "l\xE9",       "MI-TEMPS",    "mise",      "aujourdhui",  "mitemps"};
    // stable_sort needs a strict ordering, taken here as Comparer < 0. Being stable, it would keep
    // the input order of any two texts compared equal.
    std::stable_sort(tries.begin(), tries.end(), [](const std::string& a, const std::string& b) {
        return TMethodesString::Comparer(a, b, 0, 0) < 0;
    });
    EXPECT_EQ(tries, attendu);
    // Both texts carry the hyphen in the same place, so only case differs and the result is 0.
    EXPECT_EQ(TMethodesString::Comparer("mi-temps", "MI-TEMPS", 0, 0), 0);
}

TEST(TMethodesString, EmptyValueCopyAndCreation) {
    EXPECT_EQ(TMethodesString::ValeurVide(), "");
    std::string destination = "ancien";
    TMethodesString::Copier("neuf", destination, nullptr);
    EXPECT_EQ(destination, "neuf");
    auto a = TMethodesString::CreerArray(4, false, true, false);
    EXPECT_EQ(a->ClassName(), "TArrayOfString");
    EXPECT_EQ(a->GetElementsParPage(), 4);
    EXPECT_FALSE(a->GetDynamique());
    EXPECT_TRUE(a->GetLibererElements());
}

// A formatter built without a stream writes into its own memory. Each case checks the bytes,
// rewinds to position 0 and reads the element back. The count is a 4-byte little-endian Int32.
TEST(TMethodesString, OneElementIsItsLengthThenItsBytes) {
    using namespace std::string_literals;
    struct Cas {
        std::string texte;
        Octets octets;
    };
    const Cas cas[] = {
        {"", {0, 0, 0, 0}},
        {"ab", {2, 0, 0, 0, 'a', 'b'}},
        {"a\0b"s, {3, 0, 0, 0, 'a', 0, 'b'}},
        {"\xE9\xFF", {2, 0, 0, 0, 0xE9, 0xFF}},
    };
    for (const Cas& c : cas) {
        TBinaryFormatter f(nullptr, nullptr, false);
        TMethodesString::Ecrire(c.texte, &f, nullptr);
        EXPECT_EQ(Contenu(f), c.octets);
        f.SetPosition(0);
        const std::string relu = TMethodesString::Lire(&f, nullptr);
        EXPECT_EQ(relu, c.texte);
        EXPECT_EQ(relu.size(), c.texte.size());
    }
}

TEST(TMethodesString, AShortElementIsAReadError) {
    // The streams end, in order: before the count, inside the count, before the 2 announced bytes,
    // one byte short of 3, and with a count near the Int32 maximum over a single byte.
    const Octets cas[] = {{}, {2, 0}, {2, 0, 0, 0}, {3, 0, 0, 0, 'a', 'b'}, {0xFF, 0xFF, 0xFF, 0x7F, 'a'}};
    for (const Octets& octets : cas) {
        // Here the formatter reads from a fixed memory stream, so reading past its end is the
        // short-stream case.
        plateforme::TMemoryBlockStream flux(octets.data(), static_cast<int64_t>(octets.size()));
        TBinaryFormatter f(&flux, nullptr, false);
        EXPECT_THROW(TMethodesString::Lire(&f, nullptr), plateforme::EReadError) << octets.size();
    }
}

// Detail makes no difference, each line ends in "\r\n", and the value line is indented one level.
// The traceur's level comes back to 0.
TEST(TMethodesString, DumpOfOneElement) {
    TCustomTraceur traceur;
    EXPECT_EQ(TMethodesString::Tracer("abc", true, &traceur), "STRING\r\n  Valeur = abc\r\n");
    EXPECT_EQ(TMethodesString::Tracer("", false, &traceur), "STRING\r\n  Valeur = \r\n");
    EXPECT_EQ(traceur.Niveau(), 0);
}

}  // namespace

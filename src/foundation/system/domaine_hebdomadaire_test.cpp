/*
 * Checks the byte layout and set operators of TypeDomaineHebdomadaire, and each TMethodesDomaine
 * routine, mostly through tables of cases labelled by name so that a failure shows which case
 * broke. Semaines builds a week set through Inclure, so values it receives outside 0 to 55 are
 * dropped silently. Membres sets members of a 256-member bitset directly. Expected values are
 * built with these same helpers, so equality of whole sets is compared rather than single bits.
 */
#include "foundation/system/domaine_hebdomadaire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

TypeDomaineHebdomadaire Semaines(std::initializer_list<int> semaines) {
    TypeDomaineHebdomadaire d;
    for (int s : semaines)
        d.Inclure(s);
    return d;
}

std::bitset<256> Membres(std::initializer_list<int> membres) {
    std::bitset<256> e;
    for (int m : membres)
        e.set(static_cast<std::size_t>(m));
    return e;
}

TEST(TypeDomaineHebdomadaire, BitNOfTheSevenBytesIsWeekN) {
    // Weeks 0 and 1 give 0x03 in byte 0, and week 8 is bit 0 of byte 1. Weeks 52 and 55 are bits 4
    // and 7 of byte 6, and 0x10 | 0x80 gives 0x90.
    const TypeDomaineHebdomadaire d = Semaines({0, 1, 8, 52, 55});
    const std::uint8_t attendu[7] = {0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0x90};
    EXPECT_EQ(std::memcmp(d.Octets.data(), attendu, 7), 0);
    EXPECT_TRUE(d.Contient(52));
    EXPECT_FALSE(d.Contient(51));
    EXPECT_FALSE(d.Contient(-1));
    EXPECT_FALSE(d.Contient(56));

    TypeDomaineHebdomadaire e = d;
    // 56 and -3 fall outside 0 to 55, so Inclure leaves the bytes as they were and e still equals
    // d.
    e.Inclure(56);
    e.Inclure(-3);
    EXPECT_EQ(e, d) << "members outside 0..55 are ignored";
    e.Exclure(8);
    EXPECT_FALSE(e.Contient(8));
    // After Exclure(8), e holds 0, 1, 52 and 55; intersecting with 1, 2 and 52 leaves 1 and 52.
    EXPECT_EQ(e * Semaines({1, 2, 52}), Semaines({1, 52}));
    EXPECT_EQ(Semaines({1}) + Semaines({2}), Semaines({1, 2}));
    EXPECT_TRUE(TypeDomaineHebdomadaire{}.EstVide());
    EXPECT_FALSE(Semaines({55}).EstVide());
    EXPECT_EQ(Semaines({3, 10, 55}).Elargir(), Membres({3, 10, 55}));
}

TEST(TMethodesDomaine, Comparer) {
    struct Cas {
        const char* nom;
        TypeDomaineHebdomadaire a, b;
        std::int32_t attendu;
    };
    // The expected sign is -1 when A holds the highest differing week (52 down to 0), 1 when B
    // does. Weeks 53 to 55 never make a difference.
    const Cas cas[] = {
        {"{1} against {2}: B holds the later week", Semaines({1}), Semaines({2}), 1},
        {"{2} against {1}", Semaines({2}), Semaines({1}), -1},
        {"equal sets", Semaines({1, 5, 52}), Semaines({1, 5, 52}), 0},
        {"two empty sets", {}, {}, 0},
        {"something against nothing", Semaines({1}), {}, -1},
        {"nothing against something", {}, Semaines({30}), 1},
        {"the highest difference decides", Semaines({1, 2, 40}), Semaines({3, 4, 39, 40}), 1},
        {"week 52 first", Semaines({52}), Semaines({1, 2, 3, 51}), -1},
        {"week 0 compared last", Semaines({0, 7}), Semaines({7}), -1},
        {"week 0 alone", {}, Semaines({0}), 1},
        {"weeks 53 to 55 are not compared", Semaines({4, 53}), Semaines({4, 55}), 0},
        {"not even against an empty set", Semaines({53, 54, 55}), {}, 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TMethodesDomaine::Comparer(c.a, c.b), c.attendu) << c.nom;

    // Sorted ascending, later weeks come first.
    std::vector<TypeDomaineHebdomadaire> v{Semaines({1}), Semaines({2}), Semaines({1, 2})};
    // Comparer(a, b) < 0 puts sets holding later weeks first. {1,2} and {2} first differ at week
    // 1, which {1,2} holds, so {1,2} precedes {2}. {2} and {1} differ at 2, so {2} precedes {1}.
    std::sort(v.begin(), v.end(),
              [](const auto& a, const auto& b) { return TMethodesDomaine::Comparer(a, b) < 0; });
    EXPECT_EQ(v[0], Semaines({1, 2}));
    EXPECT_EQ(v[1], Semaines({2}));
    EXPECT_EQ(v[2], Semaines({1}));
}

TEST(TMethodesDomaine, EnChaineIntervalles) {
    struct Cas {
        const char* nom;
        std::bitset<256> ensemble;
        std::int32_t n;
        std::string attendu;
    };
    std::bitset<256> tout;
    // A set holding all 256 members, used to show that output stops at N or at 255.
    tout.set();
    const Cas cas[] = {
        {"empty set", {}, 52, "[]"},
        {"1, 2, 3 and 7", Membres({1, 2, 3, 7}), 52, "[1..3,7]"},
        {"one member", Membres({9}), 52, "[9]"},
        {"two consecutive members make a run", Membres({9, 10}), 52, "[9..10]"},
        {"single members", Membres({1, 3, 5}), 52, "[1,3,5]"},
        {"member 0 ignored", Membres({0, 1, 2}), 52, "[1..2]"},
        {"only member 0", Membres({0}), 52, "[]"},
        {"every member up to N", tout, 52, "[1..52]"},
        {"run ending at N", Membres({50, 51, 52}), 52, "[50..52]"},
        {"members above N are not written", Membres({52, 53, 54}), 52, "[52]"},
        {"N = 1", Membres({1, 2}), 1, "[1]"},
        {"N = 0", Membres({1}), 0, "[]"},
        {"negative N", Membres({1}), -5, "[]"},
        {"all 255 members", tout, 255, "[1..255]"},
        {"N above 255 stops at 255", Membres({254, 255}), 1000, "[254..255]"},
        {"runs and singles mixed", Membres({2, 4, 5, 6, 8, 10, 11}), 52, "[2,4..6,8,10..11]"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TMethodesDomaine::EnChaineIntervalles(c.ensemble, c.n), c.attendu) << c.nom;

    // The way the week-set arrays call it.
    EXPECT_EQ(TMethodesDomaine::EnChaineIntervalles(Semaines({1, 2, 3, 7}).Elargir(), 52), "[1..3,7]");
    EXPECT_EQ(TMethodesDomaine::EnChaineIntervalles(TypeDomaineHebdomadaire{}.Elargir(), 52), "[]");
}

// Weeks 0 and 53 to 55 are absent for the first, last, count, first-N, envelope and binary routines.
TEST(TMethodesDomaine, WeeksOfASet) {
    struct Cas {
        const char* nom;
        TypeDomaineHebdomadaire ensemble;
        int premiere, derniere, nombre;
    };
    // In "spread", weeks 0 and 55 are stored yet ignored, leaving 3, 9 and 52: first 3, last 52,
    // count 3.
    const Cas cas[] = {
        {"empty", {}, 0, 0, 0},
        {"only weeks 0 and 53..55", Semaines({0, 53, 54, 55}), 0, 0, 0},
        {"one week", Semaines({7}), 7, 7, 1},
        {"spread", Semaines({0, 3, 9, 52, 55}), 3, 52, 3},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(TMethodesDomaine::PremiereSemaine(c.ensemble), c.premiere) << c.nom;
        EXPECT_EQ(TMethodesDomaine::DerniereSemaine(c.ensemble), c.derniere) << c.nom;
        EXPECT_EQ(TMethodesDomaine::NombreSemaines(c.ensemble), c.nombre) << c.nom;
    }

    TypeDomaineHebdomadaire e = Semaines({0, 3, 9, 54});
    TMethodesDomaine::EnveloppeDomaine(e);
    // The envelope runs from 3 to 9. Week 0 and week 54 disappear because the set is reset before
    // filling.
    EXPECT_EQ(e, Semaines({3, 4, 5, 6, 7, 8, 9}));
    e = Semaines({0, 54});
    TMethodesDomaine::EnveloppeDomaine(e);
    EXPECT_TRUE(e.EstVide());

    // Week 0 is not one of the first three, so the result is 2, 5 and 9. Asking for 10 weeks from
    // a two-week set gives just those two.
    EXPECT_EQ(TMethodesDomaine::PremieresSemaines(Semaines({0, 2, 5, 9, 11}), 3), Semaines({2, 5, 9}));
    EXPECT_EQ(TMethodesDomaine::PremieresSemaines(Semaines({2, 5}), 10), Semaines({2, 5}));
    EXPECT_TRUE(TMethodesDomaine::PremieresSemaines(Semaines({2, 5}), 0).EstVide());

    // Weeks 0 and 53 have no character. Weeks 1 and 3 give "1010" at the start, week 52 gives the
    // last character, and there are three '1' characters in all.
    const std::string binaire = TMethodesDomaine::EnChaineBinaire(Semaines({0, 1, 3, 52, 53}));
    EXPECT_EQ(binaire.size(), 52u);
    EXPECT_EQ(binaire.substr(0, 4), "1010");
    EXPECT_EQ(binaire.back(), '1');
    EXPECT_EQ(std::count(binaire.begin(), binaire.end(), '1'), 3);
}

}  // namespace

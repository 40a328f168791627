#include "dataengines/xi/comparateurs_xi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A short-string field: a length byte followed by the characters, padded with 'z' to its size.
std::string Courte(const std::string& texte, std::size_t taille = 32) {
    std::string champ(taille, 'z');
    champ[0] = static_cast<char>(texte.size());
    std::memcpy(champ.data() + 1, texte.data(), texte.size());
    return champ;
}

TEST(ComparateursXi, OneByteAndFourByteValues) {
    const unsigned char a = 200, b = 3;
    EXPECT_EQ(ComparerOctet(&a, &b, 0), 1);
    EXPECT_EQ(ComparerOctetInverse(&a, &b, 0), -1);
    EXPECT_EQ(ComparerOctet(&a, &a, 0), 0);

    const std::uint32_t grand = 0x80000000u, petit = 1;
    EXPECT_EQ(ComparerCardinal(&grand, &petit, 4), 1);  // unsigned
    EXPECT_EQ(ComparerEntier(&grand, &petit, 4), -1);   // the same bits, signed
    EXPECT_EQ(ComparerLongInt(&grand, &petit, 4), -1);
    EXPECT_EQ(ComparerLongInt(&petit, &petit, 4), 0);
}

TEST(ComparateursXi, ByteBlocks) {
    const unsigned char a[] = {1, 2, 0x80};
    const unsigned char b[] = {1, 2, 0x7F};
    struct Cas {
        std::int32_t longueur;
        std::int32_t attendu;
    };
    for (const Cas& c : {Cas{0, 0}, Cas{-4, 0}, Cas{2, 0}, Cas{3, 1}}) {
        EXPECT_EQ(ComparerOctets(a, b, c.longueur), c.attendu) << c.longueur;
        EXPECT_EQ(ComparerOctets(b, a, c.longueur), -c.attendu) << c.longueur;
    }
    const unsigned char x = 9, y = 200;
    EXPECT_EQ(ComparerOctets(&x, &y, 0), 0);  // length 0: equal whatever the contents
}

TEST(ComparateursXi, CardinalArraysAreLexicographic) {
    const std::uint32_t a[] = {5, 1, 9};
    const std::uint32_t b[] = {5, 2, 0};
    EXPECT_EQ(ComparerTableauCardinaux(a, b, 12), -1);
    EXPECT_EQ(ComparerTableauCardinaux(b, a, 12), 1);
    EXPECT_EQ(ComparerTableauCardinaux(a, b, 4), 0);
    EXPECT_EQ(ComparerTableauCardinaux(a, b, 7), 0);  // Parametre div 4 values
}

TEST(ComparateursXi, DoublesWithTolerance) {
    struct Cas {
        double stocke, cherche;
        std::int32_t attendu;
    };
    const Cas cas[] = {
        {1.0, 1.0 + 1e-13, 0}, {1.0, 1.0001, -1},    {1.0001, 1.0, 1}, {0.0, 5e-13, 0},
        {0.0, 2e-12, -1},      {1e6, 1e6 + 5e-7, 0}, {-3.0, 2.0, -1},  {1e6, 1e6 + 1e-5, -1},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(ComparerTableauDoubles(&c.stocke, &c.cherche, 8), c.attendu)
            << c.stocke << " " << c.cherche;
        EXPECT_EQ(ComparerDouble(&c.stocke, &c.cherche, 8), c.attendu);
    }
    const double a[] = {1.0, 2.0}, b[] = {1.0, 3.0};
    EXPECT_EQ(ComparerTableauDoubles(a, b, 16), -1);
    EXPECT_EQ(ComparerTableauDoubles(a, b, 8), 0);
}

TEST(ComparateursXi, ShortStringsInLocaleOrderIgnoringCase) {
    struct Cas {
        const char* stocke;
        const char* cherche;
        std::int32_t attendu;
    };
    const Cas cas[] = {{"abc", "ABC", 0}, {"", "a", -1}, {"b", "A", 1}, {"abc", "abd", -1}, {"abc", "ab", 1}};
    for (const Cas& c : cas) {
        const std::string s = Courte(c.stocke), r = Courte(c.cherche);
        EXPECT_EQ(ComparerChaineCourte(s.data(), r.data(), 0), c.attendu) << c.stocke << " / " << c.cherche;
        EXPECT_EQ(ComparerChaineCourte(s.data(), r.data(), 32), c.attendu);
    }
}

TEST(ComparateursXi, ShortStringsUseStringSort) {
    // Hyphens and apostrophes are punctuation like any other here, before the letters (the text elements of
    // arrays use word sort instead, where "coop" comes first).
    struct Cas {
        const char* stocke;
        const char* cherche;
        std::int32_t attendu;
    };
    const Cas cas[] = {{"co-op", "coop", -1},
                       {"mi-temps", "mise", -1},
                       {"aujourd'hui", "aujourdhui", -1},
                       {"a-b", "a'b", -1},
                       {"CO-OP", "co-op", 0}};
    for (const Cas& c : cas) {
        const std::string s = Courte(c.stocke), r = Courte(c.cherche);
        EXPECT_EQ(ComparerChaineCourte(s.data(), r.data(), 0), c.attendu) << c.stocke << " / " << c.cherche;
        EXPECT_EQ(ComparerChaineCourte(r.data(), s.data(), 0), -c.attendu) << c.cherche << " / " << c.stocke;
    }
}

TEST(ComparateursXi, ShortStringLengthByteIsClampedToTheField) {
    // Fields of 4 bytes (3 characters) whose length bytes claim 200: only the 3 characters count.
    unsigned char a[4] = {200, 'a', 'b', 'c'};
    unsigned char b[4] = {200, 'A', 'B', 'C'};
    EXPECT_EQ(ComparerChaineCourte(a, b, 4), 0);
    b[3] = 'D';
    EXPECT_EQ(ComparerChaineCourte(a, b, 4), -1);
    // A parameter of 1 leaves no room for characters.
    EXPECT_EQ(ComparerChaineCourte(a, b, 1), 0);
}

TEST(ComparateursXi, WidthsReadByTheComparators) {
    using detail::LargeurLueParComparateur;
    EXPECT_EQ(LargeurLueParComparateur(ComparerOctets, 7), 7);
    EXPECT_EQ(LargeurLueParComparateur(ComparerOctets, -7), 0);
    EXPECT_EQ(LargeurLueParComparateur(ComparerCardinal, 0), 4);
    EXPECT_EQ(LargeurLueParComparateur(ComparerOctetInverse, 0), 1);
    EXPECT_EQ(LargeurLueParComparateur(ComparerDouble, 8), 8);
    EXPECT_EQ(LargeurLueParComparateur(ComparerTableauCardinaux, 10), 8);
    EXPECT_EQ(LargeurLueParComparateur(ComparerChaineCourte, 31), 31);
    EXPECT_EQ(LargeurLueParComparateur(ComparerChaineCourte, 0), 256);
    EXPECT_EQ(LargeurLueParComparateur(ComparerChaineCourte, 1000), 256);
    auto autre = [](const void*, const void*, std::int32_t) -> std::int32_t { return 0; };
    EXPECT_EQ(LargeurLueParComparateur(autre, 4), -1);
}

TEST(ComparateursXi, CountingAction) {
    std::int32_t n = 41;
    EXPECT_FALSE(CompterParcours(&n));
    EXPECT_EQ(n, 42);
    EXPECT_FALSE(CompterParcours(nullptr));
}

}  // namespace

#include "dataengines/xi/stockage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

void* P(std::uintptr_t v) {
    return reinterpret_cast<void*>(v);
}
std::uintptr_t Adresse(void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

std::vector<std::uintptr_t> ToutDepiler(TStockage& s) {
    std::vector<std::uintptr_t> sortis;
    while (s.NonVide())
        sortis.push_back(Adresse(s.Depiler()));
    return sortis;
}

TEST(Stockage, StackAndQueueOrder) {
    struct Cas {
        bool pile;
        std::vector<std::uintptr_t> attendu;
    };
    for (const Cas& c : {Cas{true, {3, 2, 1}}, Cas{false, {1, 2, 3}}}) {
        TStockage s(c.pile);
        for (std::uintptr_t v : {1, 2, 3})
            s.Empiler(P(v));
        EXPECT_EQ(ToutDepiler(s), c.attendu);
        EXPECT_EQ(s.Depiler(), nullptr);
        EXPECT_EQ(s.NombreBlocs(), 0u);
    }
    TStockage defaut;
    defaut.Empiler(P(1));
    defaut.Empiler(P(2));
    EXPECT_EQ(Adresse(defaut.Depiler()), 2u);
    TPile pile;
    pile.Empiler(P(1));
    pile.Empiler(P(2));
    EXPECT_EQ(Adresse(pile.Depiler()), 2u);
}

TEST(Stockage, GrowsAndShrinksByBlocksOfTen) {
    for (bool mode : {true, false}) {
        TStockage s(mode);
        EXPECT_FALSE(s.NonVide());
        for (std::uintptr_t v = 1; v <= 10; ++v)
            s.Empiler(P(v));
        EXPECT_EQ(s.NombreBlocs(), 1u);
        s.Empiler(P(11));
        EXPECT_EQ(s.NombreBlocs(), 2u);
        s.Depiler();
        EXPECT_EQ(s.Nombre(), 10u);
        EXPECT_EQ(s.NombreBlocs(), 1u);
        EXPECT_EQ(ToutDepiler(s).size(), 10u);
        EXPECT_EQ(s.NombreBlocs(), 0u);
    }
}

// Around a block boundary the memory keeps one spare block, so that a push and a pop from empty (or
// across 10, 20...) do not free and take the slots again; the counted blocks stay as described.
TEST(Stockage, KeepsOneSpareBlockAcrossBoundaries) {
    for (bool mode : {true, false}) {
        TStockage s(mode);
        s.Empiler(P(1));
        EXPECT_EQ(s.Depiler(), P(1));
        EXPECT_EQ(s.NombreBlocs(), 0u);
        EXPECT_EQ(s.BlocsAlloues(), 1u);
        for (std::uintptr_t v = 1; v <= 31; ++v)
            s.Empiler(P(v));
        EXPECT_EQ(s.NombreBlocs(), 4u);
        EXPECT_EQ(s.BlocsAlloues(), 4u);
        for (int i = 0; i < 21; ++i)
            s.Depiler();
        EXPECT_EQ(s.NombreBlocs(), 1u);
        EXPECT_EQ(s.BlocsAlloues(), 2u);
        // Pushed again into the spare block: the items come out in order, nothing stale shows.
        for (std::uintptr_t v = 100; v < 105; ++v)
            s.Empiler(P(v));
        EXPECT_EQ(s.NombreBlocs(), 2u);
        EXPECT_EQ(s.BlocsAlloues(), 2u);
        const std::vector<std::uintptr_t> sortis = ToutDepiler(s);
        const std::vector<std::uintptr_t> attendu =
            mode ? std::vector<std::uintptr_t>{104, 103, 102, 101, 100, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}
                 : std::vector<std::uintptr_t>{22, 23, 24,  25,  26,  27,  28, 29,
                                               30, 31, 100, 101, 102, 103, 104};
        EXPECT_EQ(sortis, attendu);
        EXPECT_EQ(s.NombreBlocs(), 0u);
        EXPECT_EQ(s.BlocsAlloues(), 1u);
        EXPECT_EQ(s.Depiler(), nullptr);
    }
}

TEST(Stockage, CopiedStackPopsInTheSameOrder) {
    TPile source;
    for (std::uintptr_t v : {4, 5, 6})
        source.Empiler(P(v));
    TPile copie;
    copie.EmpilerStockage(&source);
    copie.EmpilerStockage(nullptr);
    TPile vide;
    copie.EmpilerStockage(&vide);
    EXPECT_EQ(ToutDepiler(copie), (std::vector<std::uintptr_t>{6, 5, 4}));
    EXPECT_EQ(source.Nombre(), 3u);

    source.EmpilerStockage(&source);  // onto itself: its items once more
    EXPECT_EQ(ToutDepiler(source), (std::vector<std::uintptr_t>{6, 5, 4, 6, 5, 4}));
}

}  // namespace

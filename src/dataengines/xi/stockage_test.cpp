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

#include "dataengines/objectdb/tables/array_of_base_et_table.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/trace/traceur.h"

namespace {

TBase* Base(uintptr_t Adresse) {
    return reinterpret_cast<TBase*>(Adresse);
}
TCustomTable* Table(uintptr_t Adresse) {
    return reinterpret_cast<TCustomTable*>(Adresse);
}

TEST(ArrayOfBaseEtTable, OnePairPerBaseOrderedByTheBaseOnly) {
    TArrayOfBaseEtTable paires(32, true, false, false);
    paires.SetAvecDoublons(false);
    paires.SetToujoursTrie(true);
    EXPECT_GE(paires.Ajouter(TypeBaseEtTable{Base(0x2000), Table(0x10)}), 0);
    EXPECT_GE(paires.Ajouter(TypeBaseEtTable{nullptr, Table(0x30)}), 0);
    EXPECT_GE(paires.Ajouter(TypeBaseEtTable{Base(0x1000), nullptr}), 0);
    // Same base, another table: refused.
    EXPECT_EQ(paires.Ajouter(TypeBaseEtTable{Base(0x2000), Table(0x20)}), -1);
    ASSERT_EQ(paires.GetNombreElements(), 3);
    EXPECT_EQ(paires.Lire(0).Base, nullptr);
    EXPECT_EQ(paires.Lire(1).Base, Base(0x1000));
    EXPECT_EQ(paires.Lire(2).Table, Table(0x10));
    int32_t position = -1;
    EXPECT_TRUE(paires.Chercher(TypeBaseEtTable{Base(0x2000), nullptr}, position, -1));
    EXPECT_EQ(position, 2);
}

TEST(ArrayOfBaseEtTable, EmptyPairDumpsNilForBothFields) {
    TCustomTraceur traceur;
    const std::string texte =
        TMethodesBaseEtTable::Tracer(TMethodesBaseEtTable::ValeurVide(), false, &traceur);
    EXPECT_NE(texte.find("TypeBaseEtTable"), std::string::npos);
    EXPECT_NE(texte.find("Base = NIL"), std::string::npos);
    EXPECT_NE(texte.find("Table = NIL"), std::string::npos);
}

}  // namespace

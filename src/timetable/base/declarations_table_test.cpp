// The declarations every table unit shares: one table variable per table, even where two tables share a
// row type or a stand-in and the table's own unit have rows of the same size; the tag of the table number.
#include "timetable/base/declarations_table.h"

#include <gtest/gtest.h>

#include <cstring>

#include "timetable/base/unite_table.h"
#include "timetable/curricula/vel_cursus.h"
#include "timetable/reference/civilites.h"
#include "timetable/reference/libelles.h"
#include "timetable/unavailabilities/indisponibilites.h"

TEST(DeclarationsTable, UneVariableParTable) {
    EXPECT_NE(&VelCursus::Table, &VelModule::Table);
    EXPECT_NE(&UniteLibellesClasses::Table, &UniteLibellesSalles::Table);
    EXPECT_NE(&VelDisponibiliteRessource::Table, &VelDisponibiliteCours::Table);
    // The stand-in of .CIV has the row size of the civilities' own unit.
    static_assert(TLigneBrute<0, 6>::TailleLigne == UniteCivilites::TailleLigne);
    EXPECT_NE((&TLigneBrute<0, 6>::Table), &UniteCivilites::Table);
}

TEST(DeclarationsTable, TagEtTailleDeLaTable) {
    EXPECT_STREQ(UniteCivilites::Tag, ".CIV");
    EXPECT_STREQ(VelModule::Tag, ".MDL");
    EXPECT_STREQ(UniteLibellesSalles::Tag, ".LSL");
    EXPECT_EQ(VelCursus::IndiceTable, 13);
    EXPECT_EQ(VelCursus::TailleLigne, static_cast<std::int32_t>(sizeof(TypeArticleCursus)));
}

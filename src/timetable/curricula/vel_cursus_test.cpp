// Curricula and modules: the record both ways at the current and the old size, the unique keys, the
// look-ups by network and record number keeping the current row, clamped length bytes.
#include "timetable/curricula/vel_cursus.h"

#include <gtest/gtest.h>

#include "timetable/curricula/essai_curricula_test.h"

using namespace essai_curricula;
using curricula::LireTexteCourt;

namespace {

// Nom goes in a 31-byte field at 0 and Code in a 21-byte field at 31, the layout NetVersLigne
// reads.
TEnregistrement RecordCursus(const std::string& Nom, const std::string& Code) {
    TEnregistrement e(52);
    e.Texte(0, 31, Nom).Texte(31, 21, Code);
    return e;
}

TEST(VelCursus, RecordBothWaysAndUniqueKeys) {
    // A 6.0.7 base is not old, so .CUR is declared at 52 bytes. Creer's second argument is the
    // network number that TrouverCursusParNumero then looks up.
    TBaseCurricula b(Version(6, 0, 7));
    ASSERT_EQ(b.Table(curricula::kIndiceCursus)->TailleArticle, 52);
    b.Creer(curricula::kIndiceCursus, 52, RecordCursus("Licence 1", "L1"));
    b.Creer(curricula::kIndiceModules, 52, RecordCursus("Algo", "ALG"));
    ASSERT_TRUE(TrouverCursusParNumero(52));
    EXPECT_EQ(LireTexteCourt(LigneCursus()->Nom, 31), "Licence 1");
    EXPECT_EQ(LireTexteCourt(LigneCursus()->Code, 21), "L1");
    EXPECT_EQ(LigneCursus()->MarqueCursus, 1);

    // Same name and code in another case: refused by key 2, the table unchanged.
    EXPECT_NE(b.Ordre(curricula::kIndiceCursus, GM_Creation, 104, RecordCursus("LICENCE 1", "l1").Octets),
              nullptr);
    EXPECT_EQ(XiNombreArticles(VelCursus::Table), 1u);

    // Converting the stored row back must give the exact bytes sent, zero padding included,
    // because LigneVersNet zeroes the record first.
    uint8_t net[52];
    ASSERT_TRUE(VelCursus::LigneVersNet(LigneCursus(), net, 0, GM_Modification));
    EXPECT_EQ(std::vector<uint8_t>(net, net + 52), RecordCursus("Licence 1", "L1").Octets);
}

TEST(VelCursus, OldCurriculumHasAnEmptyCode) {
    // A 4.0.98 base shrinks .CUR to 31 bytes while .MDL stays at 52.
    TBaseCurricula b(Version(4, 0, 98));
    ASSERT_EQ(b.Table(curricula::kIndiceCursus)->TailleArticle, 31);
    ASSERT_EQ(b.Table(curricula::kIndiceModules)->TailleArticle, 52);
    TEnregistrement e(31);
    e.Texte(0, 31, "Master");
    b.Creer(curricula::kIndiceCursus, 31, e);
    ASSERT_TRUE(TrouverCursusParNumero(31));
    EXPECT_EQ(LireTexteCourt(LigneCursus()->Nom, 31), "Master");
    // The record has no Code bytes, so NetVersLigne writes an empty Code.
    EXPECT_EQ(LigneCursus()->Code[0], 0);
}

TEST(VelCursus, LengthBytesClampedToTheirFields) {
    TBaseCurricula b(Version(6, 0, 7));
    TEnregistrement e(52);
    for (size_t i = 0; i < 52; ++i)
        e.Octet(i, 'x');
    // Length bytes 200 and 250 exceed the 30 and 20 characters the fields hold. The row keeps 30
    // characters of Nom and a Code length of 20.
    e.Octet(0, 200).Octet(31, 250);
    b.Creer(curricula::kIndiceModules, 52, e);
    ASSERT_TRUE(TrouverModuleParNumero(52));
    EXPECT_EQ(LireTexteCourt(LigneModule()->Nom, 31), std::string(30, 'x'));
    EXPECT_EQ(LigneModule()->Code[0], 20);
}

TEST(VelCursus, LookUpsKeepTheCurrentRow) {
    TBaseCurricula b(Version(6, 0, 7));
    b.Creer(curricula::kIndiceCursus, 52, RecordCursus("A", "a"));
    b.Creer(curricula::kIndiceCursus, 104, RecordCursus("B", "b"));
    ASSERT_TRUE(TrouverCursusParNumero(104));
    const uint32_t courant = XiNumeroCourant(VelCursus::Table);
    const uint32_t a = NumeroCursus(52);
    EXPECT_NE(a, 0u);
    EXPECT_EQ(NumeroReseauCursus(a), 52u);
    EXPECT_TRUE(CursusExiste(a));
    // Network number 156 was never created, record 99 does not exist and the module table is
    // empty. Each of these gives 0 or false, and the current .CUR row must not move.
    EXPECT_EQ(NumeroCursus(156), 0u);
    EXPECT_EQ(NumeroCursus(0), 0u);
    EXPECT_EQ(NumeroReseauCursus(99), 0u);
    EXPECT_FALSE(CursusExiste(0));
    EXPECT_EQ(NumeroModule(52), 0u);
    EXPECT_EQ(XiNumeroCourant(VelCursus::Table), courant);

    // Save, move to network number 52, then restore: the table must be back at the position of
    // 104.
    SauverCursusCourant();
    ASSERT_TRUE(TrouverCursusParNumero(52));
    RestaurerCursusCourant();
    EXPECT_EQ(XiNumeroCourant(VelCursus::Table), courant);
    RestaurerCursusCourant();  // empty stack: nothing
    EXPECT_EQ(XiNumeroCourant(VelCursus::Table), courant);
}

}  // namespace

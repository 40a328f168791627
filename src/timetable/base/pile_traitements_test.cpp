/*
 * Checks four things about the operation stack: the reading of the bottom code, a pop on an empty
 * stack, the thresholds at which its storage grows and shrinks, and the guard's pop on both normal
 * and exceptional exits. The stack persists across cases, so the fixture drains it before and
 * after each one. Bare DepilerTraitement calls stop it from ever going below zero.
 */
#include "timetable/base/pile_traitements.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The stack is process-wide: every case starts and ends with it empty.
class PileTraitements : public ::testing::Test {
  protected:
    void SetUp() override { Vider(); }
    void TearDown() override { Vider(); }
    static void Vider() {
        while (NombreTraitements() > 0)
            DepilerTraitement();
    }
};

TEST_F(PileTraitements, TraitementInitialNommeLOperationLaPlusExterieure) {
    EXPECT_EQ(TraitementInitial(), 0u);
    EXPECT_EQ(EmpilerTraitement(0x80190205u), 1);
    EXPECT_EQ(EmpilerTraitement(0x80010201u), 2);
    EXPECT_EQ(TraitementInitial(), 0x80190205u);
    DepilerTraitement();
    EXPECT_EQ(TraitementInitial(), 0x80190205u);
    DepilerTraitement();
    EXPECT_EQ(TraitementInitial(), 0u);
}

TEST_F(PileTraitements, DepilerUnePileVideNeChangeRien) {
    DepilerTraitement();
    EXPECT_EQ(NombreTraitements(), 0);
    EXPECT_EQ(EmpilerTraitement(0x80060100u), 1);
}

TEST_F(PileTraitements, LaCapaciteCroitEtDecroitParPasDe50) {
    // Whatever capacity an earlier case left behind, it is at most 100, since 150 shrinks back
    // once the count drops to 49. From 0, 50 or 100, 51 pushes end at 100.
    ASSERT_LE(CapaciteTraitements(), 100);
    for (int I = 0; I < 51; ++I)
        EmpilerTraitement(0x80110100u);
    EXPECT_EQ(CapaciteTraitements(), 100);
    // A shrink needs the count plus 100 to fall below the capacity: never at 100.
    Vider();
    EXPECT_EQ(CapaciteTraitements(), 100);

    // From a capacity of 100, the 101st push grows the storage once more, to 150.
    for (int I = 0; I < 101; ++I)
        EmpilerTraitement(static_cast<TypeCodeTraitement>(0x80110000u + I));
    EXPECT_EQ(CapaciteTraitements(), 150);
    while (NombreTraitements() > 50)
        DepilerTraitement();
    EXPECT_EQ(CapaciteTraitements(), 150);
    // A count of 49 plus 100 is 149, which is below 150, so this pop shrinks the capacity to 100.
    DepilerTraitement();
    EXPECT_EQ(NombreTraitements(), 49);
    EXPECT_EQ(CapaciteTraitements(), 100);
    // The codes below survive the reallocations.
    EXPECT_EQ(TraitementInitial(), 0x80110000u);
}

TEST_F(PileTraitements, LaGardeDepileSurExceptionCommeSurRetour) {
    {
        TGardeTraitement Garde(0x80190400u);
        EXPECT_EQ(NombreTraitements(), 1);
    }
    EXPECT_EQ(NombreTraitements(), 0);
    // The throw destroys both guards, the inner one first, so two pops bring the stack back to
    // empty.
    EXPECT_THROW(
        {
            TGardeTraitement Exterieure(0x80190400u);
            TGardeTraitement Interieure(0x80190205u);
            EXPECT_EQ(TraitementInitial(), 0x80190400u);
            throw std::runtime_error("echec");
        },
        std::runtime_error);
    EXPECT_EQ(NombreTraitements(), 0);
}

TEST(CodeTraitement, DisposeEtFamille) {
    // These run at compile time; SUCCEED only gives the case a run-time result.
    static_assert(CodeTraitement(kFamilleCours, 0x02, 0x05) == 0x80190205u);
    static_assert(CodeTraitement(kFamilleRessources, kOperationModifier, 0x30) == 0x80110230u);
    static_assert(FamilleRequete(0x80010203u) == 0x00010000u);
    static_assert(FamilleCode(0x80270003u) == kFamilleMemosCours);
    static_assert(OperationCode(0x80190402u) == 0x04 && SousOperationCode(0x80190402u) == 0x02);
    SUCCEED();
}

}  // namespace

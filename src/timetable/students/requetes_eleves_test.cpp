// The reset operations of the students and enrolments tables through the change path: the bare code to the
// server in request mode, nothing locally (no row, no signal); and the tables' after-load callback, which
// runs them unless the base is merging or reading a whole-base stream.
#include <gtest/gtest.h>

#include <memory>

#include "timetable/base/essai_chemin_test.h"
#include "timetable/students/eleve.h"
#include "timetable/students/essai_eleves_test.h"
#include "timetable/students/relation_eleve.h"

namespace {

using namespace essai_eleves;

// Builds a fresh students base on top of the change-path fixture for each test and drops it before
// the fixture's own teardown runs.
class RequetesEleves : public essai_chemin::TEssaiChemin {
  protected:
    void SetUp() override {
        TEssaiChemin::SetUp();
        // A fatal failure in the fixture's setup leaves B null; gtest then skips the test body as
        // well.
        if (HasFatalFailure()) return;
        B = std::make_unique<TBaseEleves>(Version(6, 0, 7));
    }
    void TearDown() override {
        B.reset();
        TEssaiChemin::TearDown();
    }
    std::unique_ptr<TBaseEleves> B;
};

// One table's reset: its name for the trace, the reset function, the request code it must send and
// the index the base knows the table by.
struct TCas {
    const char* Nom;
    void (*Reinitialiser)();
    TypeCodeTraitement Code;
    std::int32_t Indice;
};

const TCas kCas[] = {
    {"students", &ReinitialiserEleves, 0x802a0000, kIndiceTableEleves},
    {"enrolments", &ReinitialiserRelationsEleves, 0x802b0000, kIndiceTableRelationsEleves},
};

TEST_F(RequetesEleves, RequestModeSendsTheBareCode) {
    for (const TCas& c : kCas) {
        SCOPED_TRACE(c.Nom);
        // Counting from the current size keeps the second case independent of the request the
        // first one left.
        const std::size_t avant = Requetes().size();
        c.Reinitialiser();
        const auto r = Requetes();
        ASSERT_EQ(r.size(), avant + 1);
        EXPECT_EQ(r.back()->Requete, c.Code);
        EXPECT_EQ(r.back()->Valeur, 0u);
        EXPECT_TRUE(r.back()->Donnees.empty());
        // Nothing may run locally in request mode, so the treatment count stays at zero.
        EXPECT_EQ(NombreTraitements(), 0);
    }
    EXPECT_TRUE(Signaux.empty());
}

TEST_F(RequetesEleves, LocallyNothing) {
    // In local mode the resets touch nothing: no request, no signal, and both tables stay empty.
    ModeLocal(true);
    for (const TCas& c : kCas) {
        SCOPED_TRACE(c.Nom);
        c.Reinitialiser();
        EXPECT_EQ(NombreTraitements(), 0);
    }
    EXPECT_TRUE(Requetes().empty());
    EXPECT_TRUE(Signaux.empty());
    EXPECT_EQ(XiNombreArticles(UEleve::Table), 0u);
    EXPECT_EQ(XiNombreArticles(URelationEleve::Table), 0u);
}

TEST_F(RequetesEleves, TheAfterLoadCallbackResetsUnlessMergingOrReadingAStream) {
    for (const TCas& c : kCas) {
        SCOPED_TRACE(c.Nom);
        TNetXi* t = B->Table(c.Indice);
        ASSERT_NE(t, nullptr);
        std::size_t avant = Requetes().size();
        // With no merge or stream state set, the callback answers nullptr and sends exactly one
        // reset request.
        EXPECT_EQ(t->FaireApresChargementFichier(), nullptr);
        ASSERT_EQ(Requetes().size(), avant + 1);
        EXPECT_EQ(Requetes().back()->Requete, c.Code);
        // Each state alone must suppress the reset; it is removed before the next one so the two
        // never combine.
        for (std::uint8_t etat : {EB_Fusion, EB_LectureFlux}) {
            B->Base.AjouterEtat(etat);
            avant = Requetes().size();
            EXPECT_EQ(t->FaireApresChargementFichier(), nullptr);
            EXPECT_EQ(Requetes().size(), avant);
            B->Base.RetirerEtat(etat);
        }
    }
}

}  // namespace

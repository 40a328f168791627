#include "foundation/parameters/custom_parametre.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/object/classe_finalisable.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/trace/traceur.h"

namespace {

using Octets = std::vector<uint8_t>;

Octets Contenu(TCustomFormatter& f) {
    const uint8_t* m = f.GetMemoire();
    return m == nullptr ? Octets{} : Octets(m, m + f.GetTaille());
}

// A parameter that counts its destructions, to see what the collector frees.
class TParametreSondeTest : public TCustomParametre {
    TV_DECLARER_CLASSE(TParametreSondeTest)
    explicit TParametreSondeTest(bool Temporaire = false) : TCustomParametre(Temporaire) {}
    explicit TParametreSondeTest(TConstructionVierge v) : TCustomParametre(v) {}
    ~TParametreSondeTest() override { ++Destructions; }
    static inline int Destructions = 0;
};
TV_DEFINIR_CLASSE_VIERGE(TParametreSondeTest, TCustomParametre)

class TNonParametreTest : public TObject {
    TV_DECLARER_CLASSE(TNonParametreTest)
    TNonParametreTest() = default;
    explicit TNonParametreTest(TConstructionVierge) {}
};
TV_DEFINIR_CLASSE_VIERGE(TNonParametreTest, TObject)

class CustomParametre : public ::testing::Test {
  protected:
    void SetUp() override {
        FinaliserClassesFinalisables();
        TSingletonRamasseMiettes::SetActif(true);
        Passe();
        TParametreSondeTest::Destructions = 0;
    }
    void TearDown() override {
        Passe();
        FinaliserClassesFinalisables();
    }
    static void Passe() { TSingletonRamasseMiettes::Executer(); }
};

TEST_F(CustomParametre, ANewParameterIsNamelessAtIndexZeroAndPermanent) {
    TCustomParametre p;
    EXPECT_EQ(p.Nom, "");
    EXPECT_EQ(p.Indice, 0);
    EXPECT_FALSE(p.Temporaire());
    EXPECT_FALSE(p.EstTemporaire());
    TCustomParametre nomme("Largeur", false);
    EXPECT_EQ(nomme.Nom, "Largeur");
}

TEST_F(CustomParametre, ATemporaryParameterIsFreedByTheNextPass) {
    auto* p = new TParametreSondeTest(true);
    EXPECT_TRUE(p->Temporaire());
    EXPECT_TRUE(p->EstTemporaire());
    Passe();
    EXPECT_EQ(TParametreSondeTest::Destructions, 1);
}

TEST_F(CustomParametre, MadePermanentThenDestroyedLeavesTheCollectorWithoutIt) {
    auto* p = new TParametreSondeTest(true);
    p->RendrePermanent();
    EXPECT_FALSE(p->Temporaire());
    EXPECT_FALSE(p->EstTemporaire());
    delete p;
    EXPECT_EQ(TSingletonRamasseMiettes::IndiceDe(p), -1);
    Passe();  // would free it a second time if the collector still held it
    EXPECT_EQ(TParametreSondeTest::Destructions, 1);
}

TEST_F(CustomParametre, DestroyingATemporaryParameterTakesItOutOfTheCollector) {
    auto* p = new TParametreSondeTest(true);
    delete p;
    EXPECT_EQ(TSingletonRamasseMiettes::IndiceDe(p), -1);
    Passe();
    EXPECT_EQ(TParametreSondeTest::Destructions, 1);
}

TEST_F(CustomParametre, DestroyingAParameterHandedToTheCollectorDirectlyTakesItOut) {
    auto* p = new TParametreSondeTest();
    TSingletonRamasseMiettes::Ajouter(p);
    EXPECT_FALSE(p->Temporaire());
    delete p;
    EXPECT_EQ(TSingletonRamasseMiettes::IndiceDe(p), -1);
    Passe();
    EXPECT_EQ(TParametreSondeTest::Destructions, 1);
}

TEST_F(CustomParametre, RendreTemporaireJoinsTheCollectorOnce) {
    auto p = std::make_unique<TParametreSondeTest>();
    p->RendreTemporaire();
    p->RendreTemporaire();
    EXPECT_TRUE(p->EstTemporaire());
    p->RendrePermanent();
    EXPECT_FALSE(p->EstTemporaire());
    Passe();
    EXPECT_EQ(TParametreSondeTest::Destructions, 0);
}

TEST_F(CustomParametre, WritesNameIndexAndTemporaryFlag) {
    TCustomParametre p("Ab", false);
    p.Indice = -2;
    TBinaryFormatter f(nullptr, nullptr, false);
    p.Ecrire(&f, nullptr);
    EXPECT_EQ(Contenu(f), (Octets{2, 0, 0, 0, 'A', 'b', 0xFE, 0xFF, 0xFF, 0xFF, 0}));

    auto t = std::make_unique<TCustomParametre>(true);
    TBinaryFormatter g(nullptr, nullptr, false);
    t->Ecrire(&g, nullptr);
    EXPECT_EQ(Contenu(g), (Octets{0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(CustomParametre, ReadingTheTemporaryFlagRegistersTheParameter) {
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireChaine("Nom");
    f.EcrireEntier(7);
    f.EcrireBooleen(true);
    f.SetPosition(0);
    auto* p = new TParametreSondeTest(TConstructionVierge{});
    p->Lire(&f, nullptr);
    EXPECT_EQ(p->Nom, "Nom");
    EXPECT_EQ(p->Indice, 7);
    EXPECT_TRUE(p->Temporaire());
    EXPECT_TRUE(p->EstTemporaire());
    Passe();
    EXPECT_EQ(TParametreSondeTest::Destructions, 1);
}

TEST_F(CustomParametre, AssignerCopiesTheNameOnly) {
    TCustomParametre source("Source", false), cible("Cible", false);
    source.Indice = 5;
    cible.Indice = 9;
    auto temporaire = std::make_unique<TCustomParametre>(true);
    temporaire->Nom = "T";
    cible.Assigner(*temporaire);
    EXPECT_EQ(cible.Nom, "T");
    EXPECT_EQ(cible.Indice, 9);
    EXPECT_FALSE(cible.Temporaire());
    temporaire->RendrePermanent();
}

TEST_F(CustomParametre, CreerParametreBuildsANamedBlankInstanceOfTheClass) {
    auto p = TCustomParametre::CreerParametre(TParametreSondeTest::Classe(), "Prop", false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ClassType(), TParametreSondeTest::Classe());
    EXPECT_EQ(p->Nom, "Prop");
    EXPECT_FALSE(p->EstTemporaire());

    auto t = TCustomParametre::CreerParametre(TParametreSondeTest::Classe(), "T", true);
    EXPECT_TRUE(t->EstTemporaire());
    t->RendrePermanent();

    EXPECT_THROW(TCustomParametre::CreerParametre(nullptr, "x", false), std::invalid_argument);
    EXPECT_THROW(TCustomParametre::CreerParametre(TNonParametreTest::Classe(), "x", false),
                 std::invalid_argument);
}

TEST_F(CustomParametre, OffersItsInterfaces) {
    TCustomParametre p;
    EXPECT_TRUE(Supports(&p, ITracable::IID));
    EXPECT_TRUE(Supports(&p, IObjetTemporaire::IID));
    EXPECT_TRUE(Supports(&p, ISerializable::IID));
    EXPECT_TRUE(Supports(&p, IObjetSerialisable::IID));
}

TEST_F(CustomParametre, TheBaseDumpIsTheClassNameAndNothingWhenTracingIsOff) {
    TCustomTraceur traceur;
    TCustomParametre p;
    EXPECT_EQ(p.Tracer(false, &traceur), "TCustomParametre\r\n");
    EXPECT_TRUE(p.GetTraceActive());
    p.SetTraceActive(false);
    EXPECT_EQ(p.Tracer(true, &traceur), "");
    EXPECT_EQ(p.TexteTrace(), "");
    // The companion answers for the parameter.
    ITracable* tracable = nullptr;
    ASSERT_TRUE(Supports(&p, tracable));
    EXPECT_FALSE(tracable->GetTraceActive());
}

}  // namespace

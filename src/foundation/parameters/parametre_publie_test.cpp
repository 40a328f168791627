/*
 * Tests which parameter TParametrePublie's Create makes for a type, the byte form with and without
 * a parameter, read errors, ownership of a parameter read as temporary, and the trace. The fixture
 * runs the collector and finalises finalisable classes around each test.
 */
#include "foundation/parameters/parametre_publie.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/object/classe_finalisable.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/parametre.h"
#include "foundation/serialization/propriete_publiee_test_octets.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

namespace {

class TDeclarante : public TObject {
    TV_DECLARER_CLASSE(TDeclarante)
};

}  // namespace

TV_DEFINIR_CLASSE(TDeclarante, TObject)

namespace {

class ParametrePublie : public ::testing::Test {
  protected:
    // Activates the collector and empties it, then registers the classes that reading by name
    // needs.
    void SetUp() override {
        FinaliserClassesFinalisables();
        TSingletonRamasseMiettes::SetActif(true);
        TSingletonRamasseMiettes::Executer();
        InitialiserParametres();
        EnregistrerClasse(TProprietePubliee::Classe());
        EnregistrerClasse(TParametrePublie::Classe());
        EnregistrerClasse(TDeclarante::Classe());
    }
    void TearDown() override {
        // Frees whatever the test left to the collector.
        TSingletonRamasseMiettes::Executer();
        FinaliserClassesFinalisables();
    }

    // Reads the bytes back as a descriptor owned by the returned pointer.
    static std::unique_ptr<TParametrePublie> Relire(const test_proprietes::Octets& o) {
        using namespace test_proprietes;
        TBinaryFormatter f(nullptr, nullptr, false);
        Remplir(f, o);
        return std::unique_ptr<TParametrePublie>(LireObjetDe<TParametrePublie>(f, nullptr));
    }

    // The descriptor part: class name, "NIL", the owner class, the label, the type text and the
    // kind as an integer.
    static test_proprietes::Octets Description(std::string_view Libelle, std::string_view Type,
                                               int32_t Kind) {
        using namespace test_proprietes;
        return Chaine("TParametrePublie") + Chaine("NIL") + Chaine("TDeclarante") + Chaine(Libelle) +
               Chaine(Type) + Entier(Kind);
    }
};

TEST_F(ParametrePublie, CreateMakesTheParameterRegisteredForTheTypeNamedAfterTheProperty) {
    TParametrePublie p(TDeclarante::Classe(), "Quand", "TDateTime", tkFloat, nullptr, true);
    ASSERT_NE(p.Parametre, nullptr);
    EXPECT_EQ(p.Parametre->ClassType(), TParametreTDateTime::Classe());
    EXPECT_EQ(p.Parametre->Nom, "Quand");
    EXPECT_FALSE(p.Parametre->Temporaire());
    // IndiceDe gives -1: the parameter created is not held by the collector.
    EXPECT_EQ(TSingletonRamasseMiettes::IndiceDe(p.Parametre.get()), -1);

    // A type unknown to the registry gives no parameter, and so does the empty type.
    TParametrePublie inconnu(TDeclarante::Classe(), "X", "TypeInconnu", tkRecord, nullptr, true);
    EXPECT_EQ(inconnu.Parametre, nullptr);
    TParametrePublie vide(TDeclarante::Classe(), "", "", tkUnknown, nullptr, false);
    EXPECT_EQ(vide.Parametre, nullptr);
}

TEST_F(ParametrePublie, StreamBytesAndRoundTrip) {
    using namespace test_proprietes;
    // The type is given as "String"; the bytes expected below show it written as "STRING", the
    // name the string parameter is found under.
    TParametrePublie p(TDeclarante::Classe(), "LeMessage", "String", tkLString, nullptr, true);
    static_cast<TParametreString&>(*p.Parametre).SetValeur("Oups");
    // The parameter follows as its own object: class name, "NIL", Nom taken from the label, Indice
    // 0, not temporary, then its text.
    const Octets attendu = Description("LeMessage", "STRING", 10) + Chaine("TParametreString") +
                           Chaine("NIL") + Chaine("LeMessage") + Entier(0) + Booleen(false) + Chaine("Oups");
    EXPECT_EQ(EcrireObjet(&p), attendu);

    std::unique_ptr<TParametrePublie> lu = Relire(attendu);
    EXPECT_EQ(lu->Libelle, "LeMessage");
    ASSERT_NE(lu->Parametre, nullptr);
    auto* chaine = dynamic_cast<TParametreString*>(lu->Parametre.get());
    ASSERT_NE(chaine, nullptr);
    EXPECT_EQ(chaine->GetValeur(), "Oups");
    EXPECT_EQ(chaine->Nom, "LeMessage");
}

TEST_F(ParametrePublie, AbsentParameterIsWrittenAsNil) {
    using namespace test_proprietes;
    TParametrePublie vide(TDeclarante::Classe(), "", "", tkUnknown, nullptr, false);
    const Octets attendu = Description("", "", 0) + Chaine("NIL");
    EXPECT_EQ(EcrireObjet(&vide), attendu);
    // "NIL" in place of the parameter reads back as no parameter.
    EXPECT_EQ(Relire(attendu)->Parametre, nullptr);
}

TEST_F(ParametrePublie, AnotherObjectWhereTheParameterIsExpectedIsAReadError) {
    using namespace test_proprietes;
    // A descriptor of a string property, then in place of its parameter another descriptor (class name,
    // own form, owner class, name, type, kind).
    const Octets o = Description("A", "STRING", 10) + Chaine("TProprietePubliee") + Chaine("NIL") +
                     Chaine("TDeclarante") + Chaine("B") + Chaine("STRING") + Entier(10);
    // The second descriptor is refused as a parameter, so reading the whole stream fails.
    EXPECT_THROW(Relire(o), plateforme::EReadError);
}

TEST_F(ParametrePublie, AParameterReadAsTemporaryBelongsToItsDescriptor) {
    using namespace test_proprietes;
    // Booleen(true) sets the Temporaire flag in the stream.
    const Octets o = Description("N", "INTEGER", 1) + Chaine("TParametreInteger") + Chaine("NIL") +
                     Chaine("N") + Entier(0) + Booleen(true) + Entier(42);
    std::unique_ptr<TParametrePublie> lu = Relire(o);
    ASSERT_NE(lu->Parametre, nullptr);
    EXPECT_FALSE(lu->Parametre->Temporaire());
    // Neither the flag nor the object's temporary state survives the read.
    EXPECT_FALSE(lu->Parametre->EstTemporaire());
    // A collector pass must leave the parameter alone, so its value 42 is still there.
    TSingletonRamasseMiettes::Executer();
    EXPECT_EQ(static_cast<TParametreInteger&>(*lu->Parametre).GetValeur(), 42);
}

TEST_F(ParametrePublie, TraceAddsTheParameterLine) {
    // The default tracer's level is set to 0 first, so the expected indentation does not depend on
    // earlier use of that shared tracer.
    TraceurParDefaut()->SetNiveau(0);
    TParametrePublie p(TDeclarante::Classe(), "LeMessage", "String", tkLString, nullptr, true);
    static_cast<TParametreString&>(*p.Parametre).SetValeur("Oups");
    TCustomTraceur traceur;
    EXPECT_EQ(p.Tracer(true, &traceur),
              "TParametrePublie\r\n  Libelle = LeMessage\r\n  NomDuType = STRING\r\n  Type = tkLString\r\n"
              "  Parametre = TParametreString\r\n    STRING\r\n      Valeur = Oups\r\n  \r\n");

    TParametrePublie vide(TDeclarante::Classe(), "", "", tkUnknown, nullptr, false);
    // Without Tracer's class line, each property line starts at level 0.
    EXPECT_EQ(vide.TracerProprietes(&traceur),
              "Libelle = \r\nNomDuType = \r\nType = tkUnknown\r\nParametre = NIL\r\n");
    vide.SetTraceActive(false);
    // With the trace off, Tracer gives nothing, not even the class line.
    EXPECT_EQ(vide.Tracer(true, &traceur), "");
}

}  // namespace

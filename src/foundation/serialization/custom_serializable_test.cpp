/*
 * Tests TCustomSerializable through a binary formatter. Creation by Create registers the class, so
 * a written object can be read back. The base class writes only its name and "NIL", and EcrireDans
 * matches EcrireObjet in both forms. An aggregated object answers ISerializable through its
 * controller. A counter class writes its Int32, and a format class writes the same counter alone.
 */
#include "foundation/serialization/custom_serializable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/object/classe_finalisable.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/binary_formatter_with_size.h"
#include "foundation/serialization/formatter_format.h"

namespace {

using Octets = std::vector<uint8_t>;

// Bytes written so far, or empty when the formatter's stream is not a memory stream.
Octets Contenu(TCustomFormatter& f) {
    const uint8_t* m = f.GetMemoire();
    return m == nullptr ? Octets{} : Octets(m, m + f.GetTaille());
}

class TCompteurSerialisableTest : public TCustomSerializable {
    TV_DECLARER_CLASSE(TCompteurSerialisableTest)

    explicit TCompteurSerialisableTest(int32_t valeur, IInterface* Controleur = nullptr)
        : TCustomSerializable(Controleur), Valeur(valeur) {}
    explicit TCompteurSerialisableTest(TConstructionVierge v) : TCustomSerializable(v) {}

    void Ecrire(IFormatter* f, TClasseFormat) override { f->EcrireEntier(Valeur); }
    void Lire(IFormatter* f, TClasseFormat) override { f->LireEntier(Valeur); }

    int32_t Valeur = 0;
};
TV_DEFINIR_CLASSE_VIERGE(TCompteurSerialisableTest, TCustomSerializable)

// A format class writing the counter alone.
class TFormatCompteurTest : public TCustomFormatSerialisation {
    TV_DECLARER_CLASSE_FORMAT(TFormatCompteurTest)
    static void Ecrire(TObject* o, IInterface* i) {
        IFormatter* f = nullptr;
        ASSERT_TRUE(Supports(i, f));
        f->EcrireEntier(static_cast<TCompteurSerialisableTest*>(o)->Valeur);
    }
};
TV_DEFINIR_CLASSE_FORMAT(TFormatCompteurTest, TCustomFormatSerialisation)

class CustomSerializableTest : public ::testing::Test {
  protected:
    // Runs around every test; the first test expects the counter class not to be registered when
    // it starts.
    void SetUp() override { FinaliserClassesFinalisables(); }
    void TearDown() override { FinaliserClassesFinalisables(); }
};

TEST_F(CustomSerializableTest, ConstructionRegistersTheClassSoThatItCanBeRead) {
    ASSERT_EQ(TGestionnaireNomsDeClasse::Trouver("TCompteurSerialisableTest"), nullptr);
    // Create runs AfterConstruction, which registers the class.
    auto objet = TCustomSerializable::Create<TCompteurSerialisableTest>(42);
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TCompteurSerialisableTest"),
              TCompteurSerialisableTest::Classe());

    TBinaryFormatterWithSize f(nullptr, nullptr, false);
    f.EcrireObjet(objet.get(), nullptr);
    f.SetPosition(0);
    std::unique_ptr<TCompteurSerialisableTest> lu(LireObjetDe<TCompteurSerialisableTest>(f, nullptr));
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(lu->Valeur, 42);
}

TEST_F(CustomSerializableTest, BaseWritesAndReadsNoState) {
    auto objet = TCustomSerializable::Create<TCustomSerializable>();
    TBinaryFormatterWithSize f(nullptr, nullptr, false);
    f.EcrireObjet(objet.get(), nullptr);
    // An Int32 length and the 19 characters of "TCustomSerializable", then an Int32 length and
    // "NIL"; no state follows.
    EXPECT_EQ(f.GetTaille(), 4 + 19 + 4 + 3);
    f.SetPosition(0);
    std::unique_ptr<TObject> lu(f.LireObjet(nullptr));
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(lu->ClassType(), TCustomSerializable::Classe());
    // Reading stops exactly at the end, so the blank instance's Lire consumed nothing.
    EXPECT_EQ(f.GetPosition(), f.GetTaille());
}

TEST_F(CustomSerializableTest, EcrireDansWritesWhatEcrireObjetWrites) {
    EnregistrerClasseFormat(TFormatCompteurTest::ClasseFormat());
    TCompteurSerialisableTest objet(0x0A0B0C0D);
    for (TClasseFormat format : {static_cast<TClasseFormat>(nullptr), TFormatCompteurTest::ClasseFormat()}) {
        SCOPED_TRACE(format == nullptr ? "own form" : "format class");
        TBinaryFormatterWithSize parObjet(nullptr, nullptr, false);
        TBinaryFormatterWithSize parEcrireDans(nullptr, nullptr, false);
        parObjet.EcrireObjet(&objet, format);
        IObjetSerialisable* serialisable = nullptr;
        ASSERT_TRUE(Supports(&objet, serialisable));
        serialisable->EcrireDans(&parEcrireDans, format);
        EXPECT_EQ(Contenu(parEcrireDans), Contenu(parObjet));
        // The class name alone takes 4 + 25 bytes, so a larger size shows that more was written
        // after it.
        EXPECT_GT(parObjet.GetTaille(), 4 + 25);
    }
}

// Aggregated into a controller, the object is found serializable through the controller, and written
// under its own class name.
TEST_F(CustomSerializableTest, AggregatedObjectIsQueriedThroughItsController) {
    TCompteurSerialisableTest controleur(1);
    TCompteurSerialisableTest agrege(2, &controleur);
    ISerializable* s = nullptr;
    ASSERT_TRUE(Supports(&agrege, s));
    // The interface found is the controller's, not the aggregated object's own.
    EXPECT_EQ(s, static_cast<ISerializable*>(&controleur));

    TBinaryFormatterWithSize f(nullptr, nullptr, false);
    f.EcrireObjet(&agrege, nullptr);
    f.SetPosition(0);
    std::string nom, format;
    int32_t valeur = 0;
    f.LireChaine(nom);
    f.LireChaine(format);
    // Reads the layout by hand: the class name, "NIL" for the own form, then the Int32 state.
    f.LireEntier(valeur);
    EXPECT_EQ(nom, "TCompteurSerialisableTest");
    // The name is the aggregated object's class, but the state is the controller's 1, since Ecrire
    // ran through the controller's ISerializable.
    EXPECT_EQ(valeur, 1);
}

}  // namespace

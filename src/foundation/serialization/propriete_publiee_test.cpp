/*
 * Tests the published-property descriptor: exact stream bytes and round trips for several kinds of
 * property, the low-byte rule for the kind, read errors for unknown class names, what Create does
 * to its input, building by descriptor class, and the trace lines. SetUp re-initialises the
 * registries and registers the descriptor, parameter descriptor and owner classes by name, because
 * reading turns names into classes through that registry.
 */
#include "foundation/serialization/propriete_publiee.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/object/classe_finalisable.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/parametre.h"
#include "foundation/parameters/parametre_publie.h"
#include "foundation/serialization/propriete_publiee_test_octets.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

namespace {

// The owner class whose published properties the descriptors describe.
class TProprietaire : public TObject {
    TV_DECLARER_CLASSE(TProprietaire)
};

}  // namespace

// Four properties in order: a String, an object, a class-typed property whose class is
// TProprietaire, and an Integer whose final false makes it not stored.
TV_DEFINIR_CLASSE_PUBLIEE(TProprietaire, TObject, Publiee("LeMessage", TypesPublies::String, 0),
                          Publiee("Lien", TypesPublies::Objet, 1),
                          Publiee("Cible", TypesPublies::Classe<TProprietaire>(), 2),
                          Publiee("Cache", TypesPublies::Integer, 3, false))

namespace {

class ProprietePubliee : public ::testing::Test {
  protected:
    void SetUp() override {
        FinaliserClassesFinalisables();
        InitialiserParametres();
        EnregistrerClasse(TProprietePubliee::Classe());
        EnregistrerClasse(TParametrePublie::Classe());
        EnregistrerClasse(TProprietaire::Classe());
    }
    void TearDown() override { FinaliserClassesFinalisables(); }

    // Reads one descriptor back from the given bytes, starting at position 0.
    static std::unique_ptr<TProprietePubliee> Relire(const test_proprietes::Octets& o) {
        using namespace test_proprietes;
        TBinaryFormatter f(nullptr, nullptr, false);
        Remplir(f, o);
        return std::unique_ptr<TProprietePubliee>(LireObjetDe<TProprietePubliee>(f, nullptr));
    }
};

TEST_F(ProprietePubliee, StreamBytes) {
    using namespace test_proprietes;
    const TClass proprietaire = TProprietaire::Classe();
    struct Cas {
        const char* nom;
        TProprietePubliee descripteur;
        Octets attendu;
    };
    // Every record opens with the descriptor's class name and "NIL" for its format class.
    const Octets tete = Chaine("TProprietePubliee") + Chaine("NIL");
    // The kinds written are 10 for the String, 7 for both class cases, 0 for the filler and 16 for
    // the Int64. Only the class cases append a class name, and a nil owner is written "NIL".
    Cas cas[] = {
        {"string",
         {proprietaire, "LeMessage", "String", tkLString, nullptr, true},
         tete + Chaine("TProprietaire") + Chaine("LeMessage") + Chaine("STRING") + Entier(10)},
        {"TObject class",
         {proprietaire, "Lien", "TObject", tkClass, TObject::Classe(), true},
         tete + Chaine("TProprietaire") + Chaine("Lien") + Chaine("TOBJECT") + Entier(7) + Chaine("TObject")},
        {"registered class",
         {proprietaire, "Cible", "TProprietaire", tkClass, proprietaire, true},
         tete + Chaine("TProprietaire") + Chaine("Cible") + Chaine("TPROPRIETAIRE") + Entier(7) +
             Chaine("TProprietaire")},
        {"filler",
         {proprietaire, "", "", tkUnknown, nullptr, false},
         tete + Chaine("TProprietaire") + Chaine("") + Chaine("") + Entier(0)},
        {"no owner",
         {nullptr, "X", "Int64", tkInt64, nullptr, true},
         tete + Chaine("NIL") + Chaine("X") + Chaine("INT64") + Entier(16)},
    };
    // Stocke reads back false even where it was written from a true descriptor.
    for (Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(EcrireObjet(&c.descripteur), c.attendu);
        std::unique_ptr<TProprietePubliee> lu = Relire(c.attendu);
        ASSERT_NE(lu, nullptr);
        EXPECT_EQ(lu->ClassType(), TProprietePubliee::Classe());
        EXPECT_EQ(lu->ClasseProprietaire, c.descripteur.ClasseProprietaire);
        EXPECT_EQ(lu->Libelle, c.descripteur.Libelle);
        EXPECT_EQ(lu->NomDuType, c.descripteur.NomDuType);
        EXPECT_EQ(lu->TypeKind, c.descripteur.TypeKind);
        EXPECT_EQ(lu->ClasseObjet, c.descripteur.ClasseObjet);
        EXPECT_FALSE(lu->Stocke);
    }
}

TEST_F(ProprietePubliee, ReadingKeepsTheLowByteOfTheKind) {
    using namespace test_proprietes;
    // The kind's high byte 0x01 is dropped on reading, leaving 7, so the class name after it is
    // still read.
    const Octets o = Chaine("TProprietePubliee") + Chaine("NIL") + Chaine("TProprietaire") + Chaine("Lien") +
                     Chaine("TOBJECT") + Entier(0x0107) + Chaine("TObject");
    std::unique_ptr<TProprietePubliee> lu = Relire(o);
    EXPECT_EQ(lu->TypeKind, tkClass);
    EXPECT_EQ(lu->ClasseObjet, TObject::Classe());
}

TEST_F(ProprietePubliee, UnknownClassNamesAreReadErrors) {
    using namespace test_proprietes;
    const Octets tete = Chaine("TProprietePubliee") + Chaine("NIL");
    // In order: an unknown owner name, an unknown object class name, and a class-typed record with
    // no class name at all.
    const std::vector<Octets> cas = {
        tete + Chaine("TInconnue") + Chaine("A") + Chaine("STRING") + Entier(10),
        tete + Chaine("TProprietaire") + Chaine("A") + Chaine("TINCONNUE") + Entier(7) + Chaine("TInconnue"),
        tete + Chaine("TProprietaire") + Chaine("A") + Chaine("X") + Entier(7),  // cut before the class
    };
    for (const Octets& o : cas)
        EXPECT_THROW(Relire(o), plateforme::EReadError);
}

// A nil object class becomes TObject, and "WideString" becomes "WIDESTRING".
TEST_F(ProprietePubliee, CreateUpperCasesTheTypeNameAndTakesNilAsTheRootClass) {
    TProprietePubliee p(TProprietaire::Classe(), "Nom", "WideString", tkWString, nullptr, true);
    EXPECT_EQ(p.NomDuType, "WIDESTRING");
    EXPECT_EQ(p.ClasseObjet, TObject::Classe());
    EXPECT_TRUE(p.Stocke);
}

TEST_F(ProprietePubliee, CreationByClassRunsTheDescriptorClassesOwnCreate) {
    // The four properties come back in declaration order, so infos[3] is the unstored "Cache".
    const std::vector<TInfoPropriete> infos = ProprietesPubliees(TProprietaire::Classe());
    ASSERT_EQ(infos.size(), 4u);

    std::unique_ptr<TProprietePubliee> simple = TProprietePubliee::CreerDescripteurDepuisInfo(
        TProprietePubliee::Classe(), infos[0].ClasseDeclarante, infos[0]);
    EXPECT_EQ(simple->ClassType(), TProprietePubliee::Classe());
    EXPECT_EQ(simple->Libelle, "LeMessage");
    EXPECT_EQ(simple->NomDuType, "STRING");

    // TParametrePublie's own Create runs and builds a TParametreInteger named after the property;
    // Stocke stays false, as declared.
    std::unique_ptr<TProprietePubliee> avecParametre = TProprietePubliee::CreerDescripteurDepuisInfo(
        TParametrePublie::Classe(), infos[3].ClasseDeclarante, infos[3]);
    auto* publie = dynamic_cast<TParametrePublie*>(avecParametre.get());
    ASSERT_NE(publie, nullptr);
    EXPECT_EQ(publie->ClasseProprietaire, TProprietaire::Classe());
    EXPECT_EQ(publie->NomDuType, "INTEGER");
    EXPECT_EQ(publie->TypeKind, tkInteger);
    EXPECT_FALSE(publie->Stocke);
    ASSERT_NE(publie->Parametre, nullptr);
    EXPECT_EQ(publie->Parametre->ClassType(), TParametreInteger::Classe());
    EXPECT_EQ(publie->Parametre->Nom, "Cache");

    std::unique_ptr<TProprietePubliee> classe = TProprietePubliee::CreerDescripteurDepuisInfo(
        TProprietePubliee::Classe(), infos[2].ClasseDeclarante, infos[2]);
    EXPECT_EQ(classe->NomDuType, "TPROPRIETAIRE");
    EXPECT_EQ(classe->ClasseObjet, TProprietaire::Classe());

    // TProprietaire is not a TProprietePubliee, and nullptr is no class; both raise
    // std::invalid_argument.
    EXPECT_THROW(
        TProprietePubliee::CreerDescripteur(TProprietaire::Classe(), nullptr, "", "", 0, nullptr, false),
        std::invalid_argument);
    EXPECT_THROW(TProprietePubliee::CreerDescripteur(nullptr, nullptr, "", "", 0, nullptr, false),
                 std::invalid_argument);
}

// Each dump starts with the class name, then one line per property, indented two spaces and ended
// with "\r\n"; the filler shows empty values and tkUnknown.
TEST_F(ProprietePubliee, TraceLines) {
    struct Cas {
        TProprietePubliee descripteur;
        std::string attendu;
    };
    Cas cas[] = {
        {{TProprietaire::Classe(), "LeMessage", "String", tkLString, nullptr, true},
         "TProprietePubliee\r\n  Libelle = LeMessage\r\n  NomDuType = STRING\r\n  Type = tkLString\r\n"},
        {{TProprietaire::Classe(), "Cible", "TProprietaire", tkClass, TProprietaire::Classe(), true},
         "TProprietePubliee\r\n  Libelle = Cible\r\n  NomDuType = TPROPRIETAIRE\r\n  Type = tkClass\r\n"
         "  Classe = TProprietaire\r\n"},
        {{TProprietaire::Classe(), "", "", tkUnknown, nullptr, false},
         "TProprietePubliee\r\n  Libelle = \r\n  NomDuType = \r\n  Type = tkUnknown\r\n"},
    };
    for (Cas& c : cas) {
        TCustomTraceur traceur;
        EXPECT_EQ(c.descripteur.Tracer(true, &traceur), c.attendu);
        // The dump ends with the tracer back at its starting level.
        EXPECT_EQ(traceur.Niveau(), 0);
    }
    // TexteTraceDe uses the default tracer, so its level is set to 0 here; its text then equals
    // the detailed dump above.
    TraceurParDefaut()->SetNiveau(0);
    EXPECT_EQ(TProprietePubliee::TexteTraceDe(&cas[0].descripteur), cas[0].attendu);
    EXPECT_EQ(TProprietePubliee::TexteTraceDe(nullptr), "NULL");
}

// With the trace off, every entry point answers empty, and the counter shows the tracer was never
// used.
TEST_F(ProprietePubliee, NothingIsTracedWhileTracingIsOff) {
    TProprietePubliee p(TProprietaire::Classe(), "A", "String", tkLString, nullptr, true);
    p.SetTraceActive(false);
    TCustomTraceur traceur;
    EXPECT_EQ(p.Tracer(true, &traceur), "");
    EXPECT_EQ(p.TracerProprietes(&traceur), "");
    EXPECT_EQ(p.TexteTrace(), "");
    EXPECT_EQ(TProprietePubliee::TexteTraceDe(&p), "");
    EXPECT_EQ(traceur.Compteur(), 0);
}

}  // namespace

/*
 * Tests TSerializable against byte layouts built by hand. OctetsMessage spells out the whole
 * stream of a one-property object, and Relire reads such bytes back through a TBinaryFormatter.
 * Before each test the fixture finalizes classes, runs the collector and registers the parameter,
 * array and published-property classes. After each test it runs the collector and finalizes again,
 * so objects left temporary are freed between tests. The test classes cover a constructor-set
 * property, an inherited property plus an added one, a class declaring nothing, a class with no
 * properties, and one property of each registered kind.
 */
#include "foundation/serialization/serializable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/classe_finalisable.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/parametre_duree.h"
#include "foundation/serialization/propriete_publiee_test_octets.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/trace/traceur.h"

namespace {

// A message, as an error holds it: one string property of index 0; its constructor sets it.
class TMessageEssai : public TSerializable {
    TV_DECLARER_CLASSE(TMessageEssai)
    static constexpr int32_t iLeMessage = 0;
    // Index 0 is set while only TMessageEssai's part is built. For a TMessageCode this value
    // survives the list rebuild that happens later.
    explicit TMessageEssai(const std::string& Message = {}, bool Temporaire = false)
        : TSerializable(Temporaire) {
        SetChaineParIndice(iLeMessage, Message);
    }
    explicit TMessageEssai(TConstructionVierge v) : TSerializable(v) {}
    std::string GetLeMessage() { return GetChaineParIndice(iLeMessage); }
};

// Inherits LeMessage and adds Code.
class TMessageCode : public TMessageEssai {
    TV_DECLARER_CLASSE(TMessageCode)
    explicit TMessageCode(const std::string& Message = {}, int32_t Code = 0) : TMessageEssai(Message) {
        // Index 1 exists only in TMessageCode's list, so this call makes Liste rebuild for
        // TMessageCode, carrying index 0's value across.
        SetEntierParIndice(1, Code);
    }
    explicit TMessageCode(TConstructionVierge v) : TMessageEssai(v) {}
};

// Declares nothing of its own.
class TMessageSimple : public TMessageEssai {
    TV_DECLARER_CLASSE(TMessageSimple)
    using TMessageEssai::TMessageEssai;
};

class TSansPropriete : public TSerializable {
    TV_DECLARER_CLASSE(TSansPropriete)
    using TSerializable::TSerializable;
};

// One property of each kind the parameter registry holds.
class TToutesSortes : public TSerializable {
    TV_DECLARER_CLASSE(TToutesSortes)
    using TSerializable::TSerializable;
};

}  // namespace

// TMessageCode's Code takes index 1, after the inherited LeMessage at 0, so the indexes run
// without gaps.
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TMessageEssai, TSerializable, Publiee("LeMessage", TypesPublies::String, 0))
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TMessageCode, TMessageEssai, Publiee("Code", TypesPublies::Integer, 1))
TV_DEFINIR_CLASSE_VIERGE(TMessageSimple, TMessageEssai)
TV_DEFINIR_CLASSE_VIERGE(TSansPropriete, TSerializable)
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(
    TToutesSortes, TSerializable, Publiee("Entier", TypesPublies::Integer, 0),
    Publiee("Long", TypesPublies::LongInt, 1), Publiee("Cardinal", TypesPublies::Cardinal, 2),
    Publiee("Booleen", TypesPublies::Boolean, 3), Publiee("Double", TypesPublies::Double, 4),
    Publiee("Reel", TypesPublies::Real, 5), Publiee("Simple", TypesPublies::Single, 6),
    Publiee("Date", TypesPublies::TDateTime, 7), Publiee("Chaine", TypesPublies::String, 8),
    Publiee("Large", TypesPublies::WideString, 9), Publiee("Grand", TypesPublies::Int64, 10),
    Publiee("Duree", TypesPublies::DureeStockee, 11), Publiee("Objet", TypesPublies::Objet, 12))

namespace {

class Serializable : public ::testing::Test {
  protected:
    void SetUp() override {
        FinaliserClassesFinalisables();
        // The collector is enabled, and a pass frees anything left over before the classes are
        // registered.
        TSingletonRamasseMiettes::SetActif(true);
        TSingletonRamasseMiettes::Executer();
        InitialiserParametres();
        InitialiserModuleArrayOfTObject();
        InitialiserProprietesPubliees();
    }
    void TearDown() override {
        TSingletonRamasseMiettes::Executer();
        FinaliserClassesFinalisables();
    }

    template <class T>
    static std::unique_ptr<T> Relire(const test_proprietes::Octets& o) {
        using namespace test_proprietes;
        TBinaryFormatter f(nullptr, nullptr, false);
        Remplir(f, o);
        // LireObjetDe<T> reads with a null class format. The returned pointer takes ownership of
        // the object read.
        return std::unique_ptr<T>(LireObjetDe<T>(f, nullptr));
    }

    // The whole layout of a TMessageEssai holding Message.
    static test_proprietes::Octets OctetsMessage(std::string_view Classe, bool Temporaire,
                                                 std::string_view Message) {
        using namespace test_proprietes;
        // The object's class and NIL, then the flag. Then the list: its class and NIL, a
        // one-element header, the descriptor (owner TMessageEssai, label, type STRING with kind
        // 10), and the TParametreString with its value. Last come the object's class and the
        // descriptor class, which close the list.
        return Chaine(Classe) + Chaine("NIL") + Booleen(Temporaire) + Chaine("TListeParametresPublies") +
               Chaine("NIL") + TeteListe(1) + Entier(0) + Chaine("TParametrePublie") + Chaine("NIL") +
               Chaine("TMessageEssai") + Chaine("LeMessage") + Chaine("STRING") + Entier(10) +
               Chaine("TParametreString") + Chaine("NIL") + Chaine("LeMessage") + Entier(0) + Booleen(false) +
               Chaine(Message) + Chaine(Classe) + Chaine("TParametrePublie");
    }
};

TEST_F(Serializable, StreamLayoutOfAOnePropertyObject) {
    using namespace test_proprietes;
    // Create registers the class by name, so the stream can be read back by name.
    auto message = TCustomSerializable::Create<TMessageEssai>("Fichier absent");
    const Octets attendu = OctetsMessage("TMessageEssai", false, "Fichier absent");
    EXPECT_EQ(EcrireObjet(message.get()), attendu);

    std::unique_ptr<TMessageEssai> lu = Relire<TMessageEssai>(attendu);
    EXPECT_EQ(lu->GetLeMessage(), "Fichier absent");
    EXPECT_EQ(lu->GetChaineParIndice(0), "Fichier absent");
    EXPECT_EQ(lu->Liste()->GetClasse(), TMessageEssai::Classe());
    EXPECT_FALSE(lu->EstTemporaire());
    // A list read from a stream is kept as read, so writing the copy again gives the same bytes.
    EXPECT_EQ(EcrireObjet(lu.get()), attendu);

    // A descendant that declares nothing lists its class; the owner stays the declaring class.
    auto simple = TCustomSerializable::Create<TMessageSimple>("x");
    // The closing class name becomes TMessageSimple, while the descriptor's owner stays
    // TMessageEssai.
    EXPECT_EQ(EcrireObjet(simple.get()), OctetsMessage("TMessageSimple", false, "x"));
}

TEST_F(Serializable, EveryKindRoundTripsByClassName) {
    using namespace test_proprietes;
    auto objet = TCustomSerializable::Create<TToutesSortes>();
    auto cible = TCustomSerializable::Create<TMessageEssai>("cible");
    objet->SetEntierParIndice(0, -7);
    // The LongInt property is held by a TParametreInteger. The largest int32 checks that nothing
    // is cut.
    objet->SetValeurParIndice<TParametreInteger>(1, 2147483647);
    // The value is above the int32 range, checking that the cardinal stays unsigned through the
    // stream.
    objet->SetCardinalParIndice(2, 4000000000u);
    objet->SetBooleenParIndice(3, true);
    objet->SetValeurParIndice<TParametreDouble>(4, 0.1);
    objet->SetValeurParIndice<TParametreReal>(5, -2.5e300);
    objet->SetValeurParIndice<TParametreSingle>(6, 1.5f);
    objet->SetDateParIndice(7, 45000.75);
    // These bytes are not ASCII and must come back unchanged.
    objet->SetChaineParIndice(8, std::string("\xE9t\xE9", 3));
    objet->SetValeurParIndice<TParametreWideString>(9, u"\u00e9t\u00e9");
    objet->SetValeurParIndice<TParametreInt64>(10, -9000000000000LL);
    objet->SetValeurParIndice<TParametreDuree>(11, TypeDureeStockee{1.5, nullptr});
    // The object is only referenced, but the stream carries it whole.
    objet->SetObjetParIndice(12, cible.get());

    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(objet.get(), nullptr);
    f.SetPosition(0);
    std::unique_ptr<TObject> lu(f.LireObjet(nullptr));
    auto* copie = dynamic_cast<TToutesSortes*>(lu.get());
    ASSERT_NE(copie, nullptr);
    // The whole stream was consumed.
    EXPECT_EQ(f.GetPosition(), f.GetTaille());

    EXPECT_EQ(copie->GetEntierParIndice(0), -7);
    EXPECT_EQ(copie->GetValeurParIndice<TParametreInteger>(1), 2147483647);
    EXPECT_EQ(copie->GetCardinalParIndice(2), 4000000000u);
    EXPECT_TRUE(copie->GetBooleenParIndice(3));
    EXPECT_EQ(copie->GetValeurParIndice<TParametreDouble>(4), 0.1);
    EXPECT_EQ(copie->GetValeurParIndice<TParametreReal>(5), -2.5e300);
    EXPECT_EQ(copie->GetValeurParIndice<TParametreSingle>(6), 1.5f);
    EXPECT_EQ(copie->GetDateParIndice(7), 45000.75);
    EXPECT_EQ(copie->GetChaineParIndice(8), std::string("\xE9t\xE9", 3));
    EXPECT_EQ(copie->GetValeurParIndice<TParametreWideString>(9), u"\u00e9t\u00e9");
    EXPECT_EQ(copie->GetValeurParIndice<TParametreInt64>(10), -9000000000000LL);
    EXPECT_EQ(Valeur(copie->GetValeurParIndice<TParametreDuree>(11)), 1.5);
    // The object read is a new one, handed to the collector until its new owner takes it.
    auto* cibleLue = dynamic_cast<TMessageEssai*>(copie->GetObjetParIndice(12));
    ASSERT_NE(cibleLue, nullptr);
    EXPECT_NE(cibleLue, cible.get());
    EXPECT_EQ(cibleLue->GetLeMessage(), "cible");

    // Expected type name and kind for each position, in index order.
    const std::vector<std::pair<std::string, uint8_t>> types = {
        {"INTEGER", 1}, {"LONGINT", 1},     {"CARDINAL", 1}, {"BOOLEAN", 3},
        {"DOUBLE", 4},  {"REAL", 4},        {"SINGLE", 4},   {"TDATETIME", 4},
        {"STRING", 10}, {"WIDESTRING", 11}, {"INT64", 16},   {"TYPEDUREESTOCKEE", 14},
        {"TOBJECT", 7}};
    TListeParametresPublies* liste = copie->Liste();
    ASSERT_EQ(liste->GetNombreElements(), static_cast<int32_t>(types.size()));
    for (int32_t i = 0; i < liste->GetNombreElements(); ++i) {
        EXPECT_EQ(liste->Descripteur(i)->NomDuType, types[static_cast<size_t>(i)].first);
        EXPECT_EQ(liste->Descripteur(i)->TypeKind, types[static_cast<size_t>(i)].second);
        EXPECT_EQ(liste->Descripteur(i)->ClasseProprietaire, TToutesSortes::Classe());
    }
    // An Objet property records TObject as its object class.
    EXPECT_EQ(liste->Descripteur(12)->ClasseObjet, TObject::Classe());
}

TEST_F(Serializable, InheritedPropertiesComeFirstAndConstructorsKeepTheirValues) {
    using namespace test_proprietes;
    auto objet = TCustomSerializable::Create<TMessageCode>("m", 42);
    TListeParametresPublies* liste = objet->Liste();
    // After TMessageCode's constructor, the rebuilt list belongs to TMessageCode.
    EXPECT_EQ(liste->GetClasse(), TMessageCode::Classe());
    ASSERT_EQ(liste->GetNombreElements(), 2);
    EXPECT_EQ(liste->Descripteur(0)->Libelle, "LeMessage");
    EXPECT_EQ(liste->Descripteur(0)->ClasseProprietaire, TMessageEssai::Classe());
    EXPECT_EQ(liste->Descripteur(1)->Libelle, "Code");
    EXPECT_EQ(liste->Descripteur(1)->ClasseProprietaire, TMessageCode::Classe());
    EXPECT_EQ(objet->GetLeMessage(), "m");
    EXPECT_EQ(objet->GetEntierParIndice(1), 42);

    std::unique_ptr<TMessageCode> lu = Relire<TMessageCode>(EcrireObjet(objet.get()));
    EXPECT_EQ(lu->GetLeMessage(), "m");
    EXPECT_EQ(lu->GetEntierParIndice(1), 42);

    auto vide = TCustomSerializable::Create<TSansPropriete>();
    EXPECT_EQ(vide->Liste()->GetNombreElements(), 0);
    // An empty list is still written with a zero-element header and both closing names.
    EXPECT_EQ(EcrireObjet(vide.get()), Chaine("TSansPropriete") + Chaine("NIL") + Booleen(false) +
                                           Chaine("TListeParametresPublies") + Chaine("NIL") + TeteListe(0) +
                                           Chaine("TSansPropriete") + Chaine("TParametrePublie"));
}

TEST_F(Serializable, ATemporaryObjectIsTemporaryAgainInTheReader) {
    using namespace test_proprietes;
    // Created without Create, so AfterConstruction is called by hand. Passing true registers the
    // object with the collector.
    auto* temporaire = new TMessageEssai("t", true);  // the collector owns it
    temporaire->AfterConstruction();
    EXPECT_TRUE(temporaire->Temporaire());
    EXPECT_TRUE(temporaire->EstTemporaire());
    const Octets octets = EcrireObjet(temporaire);
    EXPECT_EQ(octets, OctetsMessage("TMessageEssai", true, "t"));

    // Reading a true flag registers the reader's copy with the collector too.
    std::unique_ptr<TMessageEssai> lu = Relire<TMessageEssai>(octets);
    EXPECT_TRUE(lu->Temporaire());
    EXPECT_TRUE(lu->EstTemporaire());
    lu->RendrePermanent();
    EXPECT_FALSE(lu->EstTemporaire());
    lu->RendreTemporaire();
    // The object is registered again, so ownership passes to the collector.
    lu.release();  // the collector frees it now

    TSingletonRamasseMiettes::Executer();
    // After the pass, nothing is left to destroy.
    EXPECT_EQ(TSingletonRamasseMiettes::ServiceExistant()->ListeADetruire()->Count(), 0);

    // Destroyed before the pass, it leaves the collector.
    { TMessageEssai avant("a", true); }
    EXPECT_EQ(TSingletonRamasseMiettes::ServiceExistant()->ListeADetruire()->Count(), 0);
}

TEST_F(Serializable, AccessorsRefuseMissingPropertiesAndOtherTypes) {
    TMessageEssai message("m");
    // Index 1 is past the single entry, and -1 fails the lower bound.
    EXPECT_THROW(message.GetChaineParIndice(1), std::out_of_range);
    EXPECT_THROW(message.GetChaineParIndice(-1), std::out_of_range);
    // Index 0 holds a TParametreString, so asking for an integer or an object raises EInvalidCast.
    EXPECT_THROW(message.GetEntierParIndice(0), EInvalidCast);
    EXPECT_THROW(message.SetObjetParIndice(0, nullptr), EInvalidCast);
    EXPECT_EQ(message.GetLeMessage(), "m");

    // A blank instance has no list until it is read.
    TMessageEssai vierge{TConstructionVierge{}};
    EXPECT_EQ(vierge.Liste(), nullptr);
    EXPECT_THROW(vierge.GetChaineParIndice(0), std::out_of_range);
}

// A reader that catches stream errors (every network reader) must see this one too.
TEST_F(Serializable, AnotherObjectInPlaceOfTheListIsAReadError) {
    using namespace test_proprietes;
    // A published-property list, not a parameter list, is written where the list belongs.
    TListeProprietesPubliees autre(TMessageEssai::Classe());
    const Octets liste = EcrireObjet(&autre);
    autre.LibererDescripteurs();
    // The object (class name, own form), not temporary, then a property list of another class.
    EXPECT_THROW(Relire<TMessageEssai>(Chaine("TMessageEssai") + Chaine("NIL") + Booleen(false) + liste),
                 plateforme::EReadError);

    std::unique_ptr<TMessageEssai> sansListe =
        Relire<TMessageEssai>(Chaine("TMessageEssai") + Chaine("NIL") + Booleen(false) + Chaine("NIL"));
    EXPECT_EQ(sansListe->Liste(), nullptr);
}

TEST_F(Serializable, TraceIsTheBlockOfTheParameters) {
    TMessageCode message("m", 3);
    TCustomTraceur traceur;
    // The expected dump is the class name, then each parameter's class, type and value. Each level
    // is indented two more spaces and ends with CRLF.
    EXPECT_EQ(message.Tracer(true, &traceur),
              "TMessageCode\r\n"
              "  TParametreString\r\n    STRING\r\n      Valeur = m\r\n"
              "  TParametreInteger\r\n    INTEGER\r\n      Valeur = 3\r\n");
    // The tracer's level is back to 0 after the dump.
    EXPECT_EQ(traceur.Niveau(), 0);
    EXPECT_EQ(message.TracerProprietes(&traceur), "");

    // With the trace off, Tracer, TracerContenu and TexteTrace all return empty.
    message.SetTraceActive(false);
    EXPECT_EQ(message.Tracer(true, &traceur), "");
    EXPECT_EQ(message.TracerContenu(true, &traceur), "");
    EXPECT_EQ(message.TexteTrace(), "");
}

TEST_F(Serializable, StartUpRegistersTheFourClasses) {
    // Finalizing first makes the registration start from scratch.
    FinaliserClassesFinalisables();
    InitialiserProprietesPubliees();
    for (const char* nom :
         {"TProprietePubliee", "TListeProprietesPubliees", "TParametrePublie", "TListeParametresPublies"})
        EXPECT_NE(TGestionnaireNomsDeClasse::Trouver(nom), nullptr) << nom;
}

}  // namespace

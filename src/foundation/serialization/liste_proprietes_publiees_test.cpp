/*
 * Tests that a property list built for a class holds one descriptor per published property, each
 * in its slot, ancestors' properties first and fillers in gaps, and that the list writes the byte
 * form built by the helpers and reads it back. Every test starts from re-initialised registries:
 * SetUp finalises the finalisable classes, then initialises the parameters, the array module and
 * the published properties, in that order. A list built from a class does not own its descriptors,
 * so each test frees them with LibererDescripteurs before the list is destroyed.
 */
#include "foundation/serialization/liste_proprietes_publiees.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/classe_finalisable.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/parametre.h"
#include "foundation/parameters/parametre_publie.h"
#include "foundation/serialization/propriete_publiee_test_octets.h"
#include "foundation/serialization/serializable.h"

namespace {

// Publishes an Integer in slot 0 and a String in slot 1; THeritiere adds to these.
class TDeuxProprietes : public TObject {
    TV_DECLARER_CLASSE(TDeuxProprietes)
};
// Defined with the plain class macro, so it publishes nothing and its list is empty.
class TAucunePropriete : public TObject {
    TV_DECLARER_CLASSE(TAucunePropriete)
};
// Indices 0 and 2, then one without index, then one whose index was already passed.
class TIndicesEnDesordre : public TObject {
    TV_DECLARER_CLASSE(TIndicesEnDesordre)
};
// Adds a Cardinal in slot 2 after the two inherited properties; those keep TDeuxProprietes as
// their owner class.
class THeritiere : public TDeuxProprietes {
    TV_DECLARER_CLASSE(THeritiere)
};

}  // namespace

// The number after the type is the property's slot; a property with no number takes the next free
// position.
TV_DEFINIR_CLASSE_PUBLIEE(TDeuxProprietes, TObject, Publiee("Premier", TypesPublies::Integer, 0),
                          Publiee("Second", TypesPublies::String, 1))
TV_DEFINIR_CLASSE(TAucunePropriete, TObject)
TV_DEFINIR_CLASSE_PUBLIEE(TIndicesEnDesordre, TObject, Publiee("A", TypesPublies::Integer, 0),
                          Publiee("C", TypesPublies::Boolean, 2), Publiee("D", TypesPublies::Double),
                          Publiee("E", TypesPublies::Int64, 1))
TV_DEFINIR_CLASSE_PUBLIEE(THeritiere, TDeuxProprietes, Publiee("Troisieme", TypesPublies::Cardinal, 2))

namespace {

class ListeProprietesPubliees : public ::testing::Test {
  protected:
    // Finalising first drops what an earlier test registered, so each test sees the same
    // registries; TearDown finalises again.
    void SetUp() override {
        FinaliserClassesFinalisables();
        InitialiserParametres();
        InitialiserModuleArrayOfTObject();
        InitialiserProprietesPubliees();
    }
    void TearDown() override { FinaliserClassesFinalisables(); }
};

// One expected descriptor: kind is compared with TypeKind and stocke with Stocke.
struct Attendu {
    std::string libelle;
    TClass proprietaire;
    std::string type;
    uint8_t kind;
    bool stocke;
};

// The count is checked with ASSERT so that the loop never asks for a slot past the end of the
// list; each descriptor must also be an instance of the list's descriptor class.
void Verifier(TListeProprietesPubliees& liste, const std::vector<Attendu>& attendus) {
    ASSERT_EQ(liste.GetNombreElements(), static_cast<int32_t>(attendus.size()));
    for (size_t i = 0; i < attendus.size(); ++i) {
        // Marks each failure with the slot number.
        SCOPED_TRACE(i);
        TProprietePubliee* d = liste.Descripteur(static_cast<int32_t>(i));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->ClassType(), liste.GetClasseDescripteur());
        EXPECT_EQ(d->Libelle, attendus[i].libelle);
        EXPECT_EQ(d->ClasseProprietaire, attendus[i].proprietaire);
        EXPECT_EQ(d->NomDuType, attendus[i].type);
        EXPECT_EQ(d->TypeKind, attendus[i].kind);
        EXPECT_EQ(d->Stocke, attendus[i].stocke);
    }
}

TEST_F(ListeProprietesPubliees, DescriptorsSitAtTheirIndexes) {
    const TClass deux = TDeuxProprietes::Classe(), desordre = TIndicesEnDesordre::Classe();
    struct Cas {
        TClass classe;
        std::vector<Attendu> attendus;
    };
    // Worked order for TIndicesEnDesordre: A takes 0, C takes 2 and leaves 1 to a filler with an
    // empty name, unknown kind and Stocke false, D has no index and goes to 3, and E's index 1 is
    // already passed, so E goes to 4.
    const std::vector<Cas> cas = {
        {deux, {{"Premier", deux, "INTEGER", tkInteger, true}, {"Second", deux, "STRING", tkLString, true}}},
        {TAucunePropriete::Classe(), {}},
        {nullptr, {}},
        // A gap gets a filler; without an index, or with one already passed, a property takes the next
        // position.
        {desordre,
         {{"A", desordre, "INTEGER", tkInteger, true},
          {"", desordre, "", tkUnknown, false},
          {"C", desordre, "BOOLEAN", tkEnumeration, true},
          {"D", desordre, "DOUBLE", tkFloat, true},
          {"E", desordre, "INT64", tkInt64, true}}},
        {THeritiere::Classe(),
         {{"Premier", deux, "INTEGER", tkInteger, true},
          {"Second", deux, "STRING", tkLString, true},
          {"Troisieme", THeritiere::Classe(), "CARDINAL", tkInteger, true}}},
    };
    for (const Cas& c : cas) {
        // A nil class has no NomClasse to read, so the trace shows "nil" instead.
        SCOPED_TRACE(c.classe == nullptr ? "nil" : std::string(c.classe->NomClasse));
        TListeProprietesPubliees liste(c.classe);
        EXPECT_EQ(liste.GetClasse(), c.classe);
        EXPECT_EQ(liste.GetClasseDescripteur(), TProprietePubliee::Classe());
        EXPECT_EQ(liste.GetElementsParPage(), 32);
        EXPECT_TRUE(liste.GetDynamique());
        EXPECT_FALSE(liste.GetLibererElements());
        EXPECT_FALSE(liste.EstTemporaire());
        Verifier(liste, c.attendus);
        // GetLibererElements is false, so the list leaves its descriptors alone; they are freed
        // here, and the count drops to 0.
        liste.LibererDescripteurs();
        EXPECT_EQ(liste.GetNombreElements(), 0);
    }
}

// A descriptor class given to the constructor builds every slot; for the String property,
// TParametrePublie carries a TParametreString.
TEST_F(ListeProprietesPubliees, TheDescriptorClassBuildsEachDescriptor) {
    TListeProprietesPubliees liste(TDeuxProprietes::Classe(), TParametrePublie::Classe());
    EXPECT_EQ(liste.GetClasseDescripteur(), TParametrePublie::Classe());
    auto* second = dynamic_cast<TParametrePublie*>(liste.Descripteur(1));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->Parametre, nullptr);
    EXPECT_EQ(second->Parametre->ClassType(), TParametreString::Classe());
    liste.LibererDescripteurs();
}

TEST_F(ListeProprietesPubliees, StreamBytesAndReadingBack) {
    using namespace test_proprietes;
    TListeProprietesPubliees liste(TDeuxProprietes::Classe());
    // The header of each descriptor record: its class name, "NIL" for the format class, then the
    // owner class name.
    const Octets descripteur = Chaine("TProprietePubliee") + Chaine("NIL") + Chaine("TDeuxProprietes");
    // An Int32 comes before each record (0, then 1). The kinds 1 and 10 follow the type names, and
    // the list's class and descriptor class names close the stream.
    const Octets attendu = Chaine("TListeProprietesPubliees") + Chaine("NIL") + TeteListe(2) + Entier(0) +
                           descripteur + Chaine("Premier") + Chaine("INTEGER") + Entier(1) + Entier(1) +
                           descripteur + Chaine("Second") + Chaine("STRING") + Entier(10) +
                           Chaine("TDeuxProprietes") + Chaine("TProprietePubliee");
    EXPECT_EQ(EcrireObjet(&liste), attendu);
    liste.LibererDescripteurs();

    TBinaryFormatter f(nullptr, nullptr, false);
    Remplir(f, attendu);
    std::unique_ptr<TListeProprietesPubliees> lue(LireObjetDe<TListeProprietesPubliees>(f, nullptr));
    EXPECT_EQ(lue->GetClasse(), TDeuxProprietes::Classe());
    EXPECT_EQ(lue->GetClasseDescripteur(), TProprietePubliee::Classe());
    // Two elements fit in one page, so the capacity read back is 32.
    EXPECT_EQ(lue->GetNombreTotalElements(), 32);
    // The descriptors read are the list's: destroying it destroys them (the leak checker watches).
    Verifier(*lue, {{"Premier", TDeuxProprietes::Classe(), "INTEGER", tkInteger, false},
                    {"Second", TDeuxProprietes::Classe(), "STRING", tkLString, false}});
}

TEST_F(ListeProprietesPubliees, EmptyListsAndNilClasses) {
    using namespace test_proprietes;
    struct Cas {
        TClass classe;
        Octets fin;
    };
    const std::vector<Cas> cas = {
        {TAucunePropriete::Classe(), Chaine("TAucunePropriete")},
        {nullptr, Chaine("NIL")},
    };
    for (const Cas& c : cas) {
        // With no records, the class name ("NIL" for nullptr) and the descriptor class name follow
        // the header directly.
        TListeProprietesPubliees liste(c.classe);
        const Octets attendu = Chaine("TListeProprietesPubliees") + Chaine("NIL") + TeteListe(0) + c.fin +
                               Chaine("TProprietePubliee");
        EXPECT_EQ(EcrireObjet(&liste), attendu);
        TBinaryFormatter f(nullptr, nullptr, false);
        Remplir(f, attendu);
        std::unique_ptr<TListeProprietesPubliees> lue(LireObjetDe<TListeProprietesPubliees>(f, nullptr));
        EXPECT_EQ(lue->GetClasse(), c.classe);
        EXPECT_EQ(lue->GetNombreElements(), 0);
    }
}

TEST_F(ListeProprietesPubliees, AFailedReadDestroysWhatItRead) {
    using namespace test_proprietes;
    TListeProprietesPubliees liste(TDeuxProprietes::Classe());
    const Octets complet = EcrireObjet(&liste);
    liste.LibererDescripteurs();
    // The closing names take 4+15 and 4+17 bytes, so cutting 2*4+15+17 = 40 removes both, and the
    // list's class name is replaced with one that no class is registered under.
    const Octets classeInconnue = Octets(complet.begin(), complet.end() - 2 * 4 - 15 - 17) +
                                  Chaine("TInconnue") + Chaine("TProprietePubliee");
    const std::vector<Octets> cas = {
        classeInconnue, Octets(complet.begin(), complet.end() - 50),  // cut inside the second descriptor
    };
    for (const Octets& o : cas) {
        TBinaryFormatter f(nullptr, nullptr, false);
        // Makes the read failure raise plateforme::EReadError so EXPECT_THROW can catch it.
        f.DeclencherExceptions = true;
        Remplir(f, o);
        // The unique_ptr would free an object if one were returned; the test expects the throw
        // instead.
        EXPECT_THROW(std::unique_ptr<TObject>(f.LireObjet(nullptr)), plateforme::EReadError);
    }
}

}  // namespace

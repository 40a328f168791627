/*
 * Checks who destroys the objects held by the object arrays. TCompte counts its destructions in a
 * caller's counter, and TCompteLu counts them in a shared static that the reading fixture resets.
 * Each test can therefore tell how many objects an operation, a destruction or a failed reading
 * freed. The tests cover the owning sparse array's release points, Assigner and ownership, paged
 * and fixed arrays that never destroy, round trips by class name, hand-built and truncated
 * streams, and elements handed to the garbage collector by an object parameter.
 */
#include "foundation/containers/arrays/array_of_tobject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/parametre.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/serialization/custom_serializable.h"
#include "foundation/services/ramasse_miettes.h"
#include "platform/streams/flux_erreurs.h"

namespace {

// Counts its destructions in a counter that outlives it.
class TCompte : public TObject {
  public:
    explicit TCompte(int* Detruits_) : Detruits(Detruits_) {}
    ~TCompte() override { ++*Detruits; }
    int* Detruits;
};

// An owning array holding three counted objects in slots 0, 1 and 2.
struct Fixture {
    int detruits = 0;
    std::unique_ptr<TArrayOfTObject> a;
    std::vector<TObject*> objets;

    // The array gets 32 elements per page and Dynamique, with ownership set by possede. objets
    // keeps the same pointers, so tests can compare slots with them or free them when the array
    // does not own.
    explicit Fixture(bool possede) : a(std::make_unique<TArrayOfTObject>(32, true, possede, false)) {
        for (int i = 0; i < 3; ++i) {
            objets.push_back(new TCompte(&detruits));
            a->Ajouter(objets.back());
        }
    }
    // Makes a fresh counted object for an operation to write into the array; an owning array then
    // accounts for its destruction.
    TObject* Nouveau() { return new TCompte(&detruits); }
};

TEST(TArrayOfTObject, AnOwningArrayDestroysWhatLeavesIt) {
    struct Cas {
        const char* nom;
        std::function<void(Fixture&)> operation;
        int detruitsApresOperation;
        // Objects the operation took out without destroying them; the test frees them.
        int horsTableau;
    };
    // Each case gives the destructions it causes at once. Writing the same object over itself
    // frees nothing, while writing a different one frees the object replaced. Supprimer of the
    // last slot frees it, but Echanger and Deplacer only move pointers.
    const Cas cas[] = {
        {"nothing", [](Fixture&) {}, 0, 0},
        {"Effacer by place", [](Fixture& f) { f.a->Effacer(1, true); }, 1, 0},
        {"Retirer", [](Fixture& f) { f.a->Retirer(f.objets[0]); }, 1, 0},
        {"EcrirePlace of another object", [](Fixture& f) { f.a->EcrirePlace(f.Nouveau(), 2); }, 1, 0},
        {"EcrirePlace of the same object", [](Fixture& f) { f.a->EcrirePlace(f.objets[2], 2); }, 0, 0},
        {"Vider", [](Fixture& f) { f.a->Vider(); }, 3, 0},
        {"capacity cut", [](Fixture& f) { f.a->SetNombreTotalElements(0); }, 3, 0},
        {"Supprimer of the last slot", [](Fixture& f) { f.a->Supprimer(2, true); }, 1, 0},
        {"Echanger and Deplacer",
         [](Fixture& f) {
             f.a->Echanger(0, 2, true);
             f.a->Deplacer(0, 5, true);
         },
         0, 0},
    };
    for (const Cas& c : cas) {
        // A fresh fixture for each case, so every count starts at 0.
        Fixture f(true);
        const int avant = f.a->GetNombreElements();
        c.operation(f);
        EXPECT_EQ(f.detruits, c.detruitsApresOperation) << c.nom;
        const int restants = f.a->GetNombreElements();
        // Destroying the owning array frees whatever is still occupied, so the final total is the
        // immediate destructions plus the remaining count.
        f.a.reset();
        EXPECT_EQ(f.detruits, c.detruitsApresOperation + restants) << c.nom;
        EXPECT_LE(restants, avant + 1) << c.nom;
    }
}

TEST(TArrayOfTObject, ShiftingDeletionAndANonOwningArrayDestroyNothing) {
    Fixture f(true);
    TObject* milieu = f.objets[1];
    // Supprimer of a middle slot shifts the later slots down, so slot 1 now holds the third
    // object. It does not free the removed object, which the test deletes itself.
    EXPECT_TRUE(f.a->Supprimer(1, true));
    EXPECT_EQ(f.detruits, 0);
    EXPECT_EQ(f.a->Lire(1), f.objets[2]);
    delete milieu;

    // Without ownership, Effacer, writing an object into another slot and destroying the array
    // free nothing. The test deletes the three objects itself.
    Fixture g(false);
    g.a->Effacer(0, true);
    g.a->EcrirePlace(g.objets[0], 1);
    g.a.reset();
    EXPECT_EQ(g.detruits, 0);
    for (TObject* o : g.objets)
        delete o;
    EXPECT_EQ(g.detruits, 3);
}

TEST(TArrayOfTObject, AnAssignedCopyOfAnOwningArrayDoesNotOwn) {
    Fixture f(true);
    TArrayOfTObject copie(8, false, true, false);
    // The copy was built owning with 8 elements per page. After Assigner it does not own, takes
    // ElementsParPage 32 and holds the source's pointers, so its Vider frees nothing and the
    // source still frees all three.
    copie.Assigner(f.a.get(), nullptr);
    EXPECT_FALSE(copie.GetLibererElements());
    EXPECT_EQ(copie.GetElementsParPage(), 32);
    EXPECT_EQ(copie.Lire(2), f.objets[2]);
    copie.Vider();
    EXPECT_EQ(f.detruits, 0);
    // The copy holds these pointers again when the source frees them. Being non-owning, it leaves
    // them alone when it goes at the end of the test.
    copie.Assigner(f.a.get(), nullptr);
    f.a.reset();
    EXPECT_EQ(f.detruits, 3);

    // A source that does not own keeps every property the family copies, ownership included.
    Fixture g(false);
    TArrayOfTObject copieLibre(32, true, true, false);
    copieLibre.Assigner(g.a.get(), nullptr);
    EXPECT_FALSE(copieLibre.GetLibererElements());
    for (TObject* o : g.objets)
        delete o;
}

TEST(TArrayOfTObject, ReadsBackItsObjectsByClassName) {
    InitialiserModuleArrayOfTObject();
    InitialiserParametres();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TArrayOfTObject"), TArrayOfTObject::Classe());

    TArrayOfTObject a(32, true, true, false);
    auto* texte = new TParametreString("nom", false);
    texte->Valeur = "valeur";
    auto* entier = new TParametreInteger("n", false);
    entier->Valeur = -3;
    a.EcrirePlace(texte, 0);
    a.EcrirePlace(entier, 4);
    // Writing nullptr still occupies slot 2: the read array counts 3 elements, and slot 2 is not
    // free but reads nullptr.
    a.EcrirePlace(nullptr, 2);

    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(&a, nullptr);
    f.SetPosition(0);
    std::unique_ptr<TArrayOfTObject> relu(LireObjetDe<TArrayOfTObject>(f, nullptr));
    ASSERT_NE(relu, nullptr);
    // Ownership travels with the stream, so the read array owns its objects. The reading creates
    // new objects, hence entierRelu differs from entier.
    EXPECT_TRUE(relu->GetLibererElements());
    EXPECT_EQ(relu->GetNombreElements(), 3);
    auto* texteRelu = dynamic_cast<TParametreString*>(relu->LirePlace(0));
    ASSERT_NE(texteRelu, nullptr);
    EXPECT_EQ(texteRelu->Valeur, "valeur");
    EXPECT_EQ(relu->LirePlace(2), nullptr);
    EXPECT_FALSE(relu->EstPlaceLibre(2));
    auto* entierRelu = dynamic_cast<TParametreInteger*>(relu->LirePlace(4));
    ASSERT_NE(entierRelu, nullptr);
    EXPECT_EQ(entierRelu->Valeur, -3);
    EXPECT_NE(entierRelu, entier);
}

}  // namespace

namespace {

TEST(TArrayOfTObject, PagedAndFixedArraysNeverDestroyTheirObjects) {
    InitialiserModuleArrayOfTObject();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TPagedArrayOfTObject"), TPagedArrayOfTObject::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TFixedArrayOfTObject"), TFixedArrayOfTObject::Classe());

    int detruits = 0;
    TCompte un(&detruits), deux(&detruits);
    {
        // Although built with LibererElements true, the paged array frees nothing when an object
        // is replaced or erased. The fixed array starts with nullptr in its slots, and its Vider
        // frees nothing either, so detruits stays 0.
        TPagedArrayOfTObject pagine(4, true, true, false);
        pagine.EcrirePlace(&un, 6);
        pagine.EcrirePlace(&deux, 6);
        pagine.Effacer(6, true);
        TFixedArrayOfTObject fixe(2, true, false);
        EXPECT_EQ(fixe.LirePlace(1), nullptr);
        fixe.EcrirePlace(&un, 0);
        fixe.EcrirePlace(&deux, 0);
        fixe.Vider();
        pagine.EcrirePlace(&un, 0);
    }
    EXPECT_EQ(detruits, 0);
}

}  // namespace

namespace {

// A serializable object without state that counts its destructions, to see who frees what a reading made.
class TCompteLu : public TCustomSerializable {
    TV_DECLARER_CLASSE(TCompteLu)
    TCompteLu() = default;
    explicit TCompteLu(TConstructionVierge v) : TCustomSerializable(v) {}
    ~TCompteLu() override { ++Detruits; }
    // Ecrire and Lire write and read nothing, so a reading recreates the object only from what
    // names its class.
    void Ecrire(IFormatter*, TClasseFormat) override {}
    void Lire(IFormatter*, TClasseFormat) override {}
    // Static, so it counts objects made by a reading that no test holds; SetUp resets it.
    static inline int Detruits = 0;
};

}  // namespace

TV_DEFINIR_CLASSE_VIERGE(TCompteLu, TCustomSerializable)

namespace {

using Octets = std::vector<uint8_t>;

// Concatenates byte sequences to build streams by hand.
Octets operator+(Octets a, const Octets& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Four bytes, least significant first: Entier(2) gives 02 00 00 00.
Octets Entier(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

// A text is its length in Entier form followed by its bytes: Chaine("NIL") is 03 00 00 00 and then
// the three letters.
Octets Chaine(std::string_view s) {
    return Entier(static_cast<int32_t>(s.size())) + Octets(s.begin(), s.end());
}

Octets EcrireObjet(TObject* o) {
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(o, nullptr);
    return Octets(f.GetMemoire(), f.GetMemoire() + f.GetTaille());
}

// Copies the bytes into a new formatter and rewinds before reading; the unique_ptr owns whatever
// is returned.
std::unique_ptr<TObject> LireObjet(const Octets& o) {
    TBinaryFormatter f(nullptr, nullptr, false);
    f.Ecrire(o.data(), static_cast<int32_t>(o.size()));
    f.SetPosition(0);
    return std::unique_ptr<TObject>(f.LireObjet(nullptr));
}

class ArrayOfTObjectLu : public ::testing::Test {
  protected:
    void SetUp() override {
        // Before each test, registers the three array classes and TCompteLu so that readings can
        // build them by name, and zeroes the counter.
        InitialiserModuleArrayOfTObject();
        EnregistrerClasse(TCompteLu::Classe());
        TCompteLu::Detruits = 0;
    }
};

// A non-owning array whose stream fails after its first element: the object reader destroys the array, and
// the element, which no caller ever received, must go with it.
TEST_F(ArrayOfTObjectLu, AReadingCutAfterAnElementDestroysIt) {
    const Octets octets = Chaine("TArrayOfTObject") + Chaine("NIL") +  // class name, own form
                          Octets{0x00} +                               // LibererElements: False
                          Entier(2) + Octets{0x00, 0x00} +  // capacity 2, AvecDoublons, ToujoursTrie
                          Entier(1) + Octets{0x00} +        // ElementsParPage 1, Dynamique
                          Entier(0) + Entier(0) +           // CritereComparaison, Maximum
                          Entier(2) + Octets{0x01, 0x01} +  // 2 elements, slots 0 and 1 occupied
                          Entier(0) + Chaine("TCompteLu") + Chaine("NIL") +  // slot 0: an object
                          Entier(1);                                         // slot 1: cut short
    EXPECT_THROW(LireObjet(octets), plateforme::EReadError);
    // Exactly one destruction: the object read for slot 0, and none for the slot that was cut
    // short.
    EXPECT_EQ(TCompteLu::Detruits, 1);
}

// Every array of the family cut after its first element, owning or not: the reading frees what it read.
TEST_F(ArrayOfTObjectLu, EveryArrayOfTheFamilyFreesWhatAFailedReadingMade) {
    // Writes two new TCompteLu into slots 0 and 1 and returns the object's stream. a is the array
    // seen as TCustomArray for EcrireObjet, and t is the same array seen as the template base for
    // EcrirePlace.
    auto remplir = [](TCustomArray& a, TTemplateCustomArray<TMethodesTObject>& t) {
        t.EcrirePlace(new TCompteLu(), 0);
        t.EcrirePlace(new TCompteLu(), 1);
        return EcrireObjet(&a);
    };
    struct Cas {
        const char* nom;
        std::function<Octets()> ecrire;
    };
    const Cas cas[] = {
        {"sparse, not owning",
         [&] {
             TArrayOfTObject a(4, true, false, false);
             const Octets o = remplir(a, a);
             // Not owning, so the test frees both originals itself. For a TCompteLu,
             // LibererObjetLu finds no elements to add.
             LibererObjetLu(a.LirePlace(0));
             LibererObjetLu(a.LirePlace(1));
             return o;
         }},
        {"sparse, owning",
         [&] {
             TArrayOfTObject a(4, true, true, false);
             // Owning: the array frees both originals when the lambda ends.
             return remplir(a, a);
         }},
        {"fixed",
         [&] {
             TFixedArrayOfTObject a(2, false, false);
             // Fixed and paged arrays never destroy their objects, so the originals are deleted
             // after writing.
             const Octets o = remplir(a, a);
             delete a.LirePlace(0);
             delete a.LirePlace(1);
             return o;
         }},
        {"paged, two pages",
         [&] {
             // One element per page puts the two objects on two pages.
             TPagedArrayOfTObject a(1, true, false, false);
             const Octets o = remplir(a, a);
             delete a.LirePlace(0);
             delete a.LirePlace(1);
             return o;
         }},
    };
    for (const Cas& c : cas) {
        const Octets complet = c.ecrire();
        // Each lambda's array and originals are gone by now, and the reset makes only objects
        // created by the reading count.
        TCompteLu::Detruits = 0;
        // Cut inside the second element's class name: the first one was read.
        const Octets coupe(complet.begin(), complet.end() - 5);
        EXPECT_THROW(LireObjet(coupe), plateforme::EReadError) << c.nom;
        EXPECT_EQ(TCompteLu::Detruits, 1) << c.nom;

        // Read whole, the elements are the reader's: LibererObjetLu frees them with the array, each once.
        TCompteLu::Detruits = 0;
        std::unique_ptr<TObject> lu = LireObjet(complet);
        ASSERT_NE(lu, nullptr) << c.nom;
        // Read whole, each of the four arrays ends with exactly two destructions through
        // LibererObjetLu, whether or not it owns: for the owning one, ElementsNonPossedes is empty
        // and freeing the array frees both elements.
        LibererObjetLu(lu.release());
        EXPECT_EQ(TCompteLu::Detruits, 2) << c.nom;
    }
}

// An object parameter hands what it reads to the collector: an object array read there takes its elements
// with it.
TEST_F(ArrayOfTObjectLu, AnObjectParameterHandsTheElementsOfAnArrayReadToTheCollector) {
    InitialiserParametres();
    // The collector is switched on and run once before the test's objects exist.
    TSingletonRamasseMiettes::SetActif(true);
    TSingletonRamasseMiettes::Executer();
    // A non-owning array holds a stack TCompteLu and is the value of an object parameter, so the
    // stream carries the array and its element.
    TArrayOfTObject a(4, true, false, false);
    TCompteLu element;
    a.EcrirePlace(&element, 0);
    TParametreObject parametre("objet", false);
    parametre.Valeur = &a;
    const Octets octets = EcrireObjet(&parametre);
    TCompteLu::Detruits = 0;

    std::unique_ptr<TObject> lu = LireObjet(octets);
    ASSERT_NE(lu, nullptr);
    auto* relu = dynamic_cast<TArrayOfTObject*>(static_cast<TParametreObject&>(*lu).Valeur);
    ASSERT_NE(relu, nullptr);
    // The test expects IndiceDe of the element that was read to be 0 or more.
    EXPECT_GE(TSingletonRamasseMiettes::IndiceDe(relu->LirePlace(0)), 0);
    lu.reset();
    // After the parameter is destroyed, running the collector destroys the one element that was
    // read. The original stack element is not yet destroyed when the count is checked.
    TSingletonRamasseMiettes::Executer();
    EXPECT_EQ(TCompteLu::Detruits, 1);
}

}  // namespace

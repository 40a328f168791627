#include "foundation/containers/array_of_tobject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/binary_formatter.h"
#include "foundation/gestionnaire_noms_de_classe.h"
#include "foundation/parametre.h"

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

    explicit Fixture(bool possede) : a(std::make_unique<TArrayOfTObject>(32, true, possede, false)) {
        for (int i = 0; i < 3; ++i) {
            objets.push_back(new TCompte(&detruits));
            a->Ajouter(objets.back());
        }
    }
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
        Fixture f(true);
        const int avant = f.a->GetNombreElements();
        c.operation(f);
        EXPECT_EQ(f.detruits, c.detruitsApresOperation) << c.nom;
        const int restants = f.a->GetNombreElements();
        f.a.reset();
        EXPECT_EQ(f.detruits, c.detruitsApresOperation + restants) << c.nom;
        EXPECT_LE(restants, avant + 1) << c.nom;
    }
}

TEST(TArrayOfTObject, ShiftingDeletionAndANonOwningArrayDestroyNothing) {
    Fixture f(true);
    TObject* milieu = f.objets[1];
    EXPECT_TRUE(f.a->Supprimer(1, true));
    EXPECT_EQ(f.detruits, 0);
    EXPECT_EQ(f.a->Lire(1), f.objets[2]);
    delete milieu;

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
    copie.Assigner(f.a.get(), nullptr);
    EXPECT_FALSE(copie.GetLibererElements());
    EXPECT_EQ(copie.GetElementsParPage(), 32);
    EXPECT_EQ(copie.Lire(2), f.objets[2]);
    copie.Vider();
    EXPECT_EQ(f.detruits, 0);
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
    a.EcrirePlace(nullptr, 2);

    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(&a, nullptr);
    f.SetPosition(0);
    std::unique_ptr<TArrayOfTObject> relu(LireObjetDe<TArrayOfTObject>(f, nullptr));
    ASSERT_NE(relu, nullptr);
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

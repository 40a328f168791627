#include "foundation/parameters/liste_parametres_publies.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/classe_finalisable.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/serialization/propriete_publiee_test_octets.h"
#include "foundation/serialization/serializable.h"
#include "foundation/services/ramasse_miettes_etat_test.h"
#include "platform/streams/flux_erreurs.h"

namespace {

// Indices 0 and 2: position 1 is a filler.
class TAvecTrou : public TObject {
    TV_DECLARER_CLASSE(TAvecTrou)
};

}  // namespace

TV_DEFINIR_CLASSE_PUBLIEE(TAvecTrou, TObject, Publiee("Nom", TypesPublies::String, 0),
                          Publiee("Taille", TypesPublies::Int64, 2))

namespace {

class ListeParametresPublies : public ::testing::Test {
  protected:
    void SetUp() override {
        FinaliserClassesFinalisables();
        InitialiserParametres();
        InitialiserModuleArrayOfTObject();
        InitialiserProprietesPubliees();
    }
    void TearDown() override { FinaliserClassesFinalisables(); }
};

// The leak checker sees whether the list destroys its descriptors and their parameters.
TEST_F(ListeParametresPublies, HoldsParametersByPositionAndOwnsItsDescriptors) {
    TListeParametresPublies liste(TAvecTrou::Classe());
    EXPECT_EQ(liste.GetClasseDescripteur(), TParametrePublie::Classe());
    EXPECT_FALSE(liste.GetLibererElements());
    ASSERT_EQ(liste.GetNombreElements(), 3);
    ASSERT_NE(liste.Parametre(0), nullptr);
    EXPECT_EQ(liste.Parametre(0)->ClassType(), TParametreString::Classe());
    EXPECT_EQ(liste.Parametre(0)->Nom, "Nom");
    EXPECT_EQ(liste.Parametre(1), nullptr);
    ASSERT_NE(liste.Parametre(2), nullptr);
    EXPECT_EQ(liste.Parametre(2)->ClassType(), TParametreInt64::Classe());
    EXPECT_EQ(liste.Parametre(3), nullptr);  // an empty slot of the page
    EXPECT_THROW(liste.Parametre(32), std::out_of_range);
    EXPECT_THROW(liste.Parametre(-1), std::out_of_range);
}

TEST_F(ListeParametresPublies, ReadingIntoAFilledListDestroysItsDescriptorsFirst) {
    TListeParametresPublies source(TAvecTrou::Classe());
    static_cast<TParametreString*>(source.Parametre(0))->SetValeur("lu");
    TBinaryFormatter f(nullptr, nullptr, false);
    source.Ecrire(&f, nullptr);
    f.SetPosition(0);

    TListeParametresPublies cible(TAvecTrou::Classe());
    cible.Lire(&f, nullptr);
    ASSERT_EQ(cible.GetNombreElements(), 3);
    EXPECT_EQ(static_cast<TParametreString*>(cible.Parametre(0))->GetValeur(), "lu");
    EXPECT_EQ(cible.GetClasse(), TAvecTrou::Classe());
}

// A list whose stream sets the array's LibererElements: its descriptors must still be destroyed once, by
// the list, when it is destroyed and when its reading fails.
TEST_F(ListeParametresPublies, TheStreamsLibererElementsDoesNotMakeTheArrayFreeTheDescriptors) {
    using namespace test_proprietes;
    Octets occupation(32, 0x00);
    occupation[0] = 0x01;
    const Octets liste = Chaine("TListeParametresPublies") + Chaine("NIL") +  // class name, own form
                         Octets{0x01} +                     // LibererElements: True (the one byte)
                         Entier(32) + Octets{0x01, 0x00} +  // capacity, AvecDoublons, ToujoursTrie
                         Entier(32) + Octets{0x01} +        // ElementsParPage, Dynamique
                         Entier(0) + Entier(0x7FFFFFFF) +   // CritereComparaison, Maximum
                         Entier(1) + occupation +           // one element, in slot 0
                         Entier(0) + Chaine("TProprietePubliee") + Chaine("NIL") +  // slot 0: a descriptor
                         Chaine("NIL") + Chaine("") + Chaine("") + Entier(0);  // no owner, name, type; kind 0
    const Octets fin = Chaine("NIL") + Chaine("NIL");  // the listed class, the descriptor class

    {
        TBinaryFormatter f(nullptr, nullptr, false);
        Remplir(f, liste + fin);
        std::unique_ptr<TListeParametresPublies> lue(LireObjetDe<TListeParametresPublies>(f, nullptr));
        ASSERT_EQ(lue->GetNombreElements(), 1);
        EXPECT_FALSE(lue->GetLibererElements());
    }  // destroyed: each descriptor once (the address checker watches)
    TBinaryFormatter f(nullptr, nullptr, false);
    Remplir(f, liste);  // cut before the class names: the reading fails after the descriptors
    EXPECT_THROW(std::unique_ptr<TObject>(f.LireObjet(nullptr)), plateforme::EReadError);
}

// What a list reads from a stream is the list's alone. An object written temporary (a parameter, a result)
// registers itself with the collector as it is read; left there, a collector pass frees it and the list frees
// it again when it goes. The same holds for what the list frees with its elements: the elements of the object
// arrays it read, whether the array owns them or leaves them to its reader.
class ListeParametresPubliesLue : public ListeParametresPublies {
  protected:
    void SetUp() override {
        ListeParametresPublies::SetUp();
        InitialiserModuleResultat();
        collecteur_.Activer();
    }
    void TearDown() override {
        TSingletonRamasseMiettes::Executer();
        collecteur_.Restaurer();
        ListeParametresPublies::TearDown();
    }

    static int32_t Temporaires() {
        TServiceRamasseMiettes* service = TSingletonRamasseMiettes::ServiceExistant();
        return service == nullptr ? 0 : service->ListeADetruire()->Count();
    }

    // A parameter of class Classe, written while it is temporary; then destroyed.
    static test_proprietes::Octets ParametreTemporaire(TClass Classe) {
        std::unique_ptr<TCustomParametre> parametre = TCustomParametre::CreerParametre(Classe, "p", true);
        return test_proprietes::EcrireObjet(parametre.get());
    }

    // An object array (the class itself, or its paged kind, which never owns) holding a Single parameter
    // written temporary; Possedant: the array owns it (and destroys it).
    template <class A>
    static test_proprietes::Octets ArrayTenant(bool Possedant) {
        std::unique_ptr<TCustomParametre> parametre =
            TCustomParametre::CreerParametre(TParametreSingle::Classe(), "p", true);
        A array(32, true, Possedant, false);
        array.Ajouter(parametre.get());
        if (Possedant) (void)parametre.release();
        return test_proprietes::EcrireObjet(&array);
    }

    // An owning object array holding an array that leaves to its reader a Single parameter written
    // temporary: nothing frees that parameter with the list, so it stays with the collector.
    static test_proprietes::Octets ArrayDansArrayPossedant() {
        std::unique_ptr<TCustomParametre> parametre =
            TCustomParametre::CreerParametre(TParametreSingle::Classe(), "p", true);
        TArrayOfTObject externe(32, true, true, false);
        auto* interne = new TArrayOfTObject(32, true, false, false);
        externe.Ajouter(interne);
        interne->Ajouter(parametre.get());
        return test_proprietes::EcrireObjet(&externe);
    }

    // A list whose slot 0 holds Element (an object's bytes).
    static test_proprietes::Octets ListeTenant(const test_proprietes::Octets& Element) {
        using namespace test_proprietes;
        return Chaine("TListeParametresPublies") + Chaine("NIL") + TeteListe(1) + Entier(0) + Element +
               Chaine("NIL") + Chaine("NIL");
    }

  private:
    TEtatRamasseMiettesSauve collecteur_;
};

TEST_F(ListeParametresPubliesLue, WhatTheListReadLeavesTheCollectorAndIsFreedOnce) {
    struct Cas {
        const char* Nom;
        std::function<test_proprietes::Octets()> Element;
        int32_t LaissesAuRamasseMiettes = 0;  // read objects that nothing frees with the list
    };
    const std::vector<Cas> cas = {
        {"a Single parameter", [] { return ParametreTemporaire(TParametreSingle::Classe()); }},
        {"a String parameter", [] { return ParametreTemporaire(TParametreString::Classe()); }},
        {"a result",
         [] {
             std::unique_ptr<TErreur> erreur(new TErreur("lue"));
             return test_proprietes::EcrireObjet(erreur.get());
         }},
        {"an array that leaves its element to its reader", [] { return ArrayTenant<TArrayOfTObject>(false); }},
        {"an array that owns its element", [] { return ArrayTenant<TArrayOfTObject>(true); }},
        {"a paged array", [] { return ArrayTenant<TPagedArrayOfTObject>(false); }},
        {"an owning array holding an array that leaves its element to its reader", ArrayDansArrayPossedant,
         1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const test_proprietes::Octets octets = ListeTenant(c.Element());
        TSingletonRamasseMiettes::Executer();
        const int32_t avant = Temporaires();
        TBinaryFormatter f(nullptr, nullptr, false);
        test_proprietes::Remplir(f, octets);
        std::unique_ptr<TListeParametresPublies> lue(LireObjetDe<TListeParametresPublies>(f, nullptr));
        ASSERT_NE(lue, nullptr);
        ASSERT_EQ(lue->GetNombreElements(), 1);
        EXPECT_EQ(Temporaires(), avant + c.LaissesAuRamasseMiettes);  // nothing the list frees
        TSingletonRamasseMiettes::Executer();
        lue.reset();  // each object freed once: the address checker watches
    }
}

}  // namespace

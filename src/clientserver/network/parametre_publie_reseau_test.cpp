/*
 * Tests for the network parameter descriptor, its list and the object parameter. Each check builds
 * a value, writes it with a fresh TBinaryFormatter and compares the bytes with ones assembled from
 * the ChampsParametre, Chaine, Entier and Booleen helpers, or reads bytes back through Lecteur.
 * The read tests also check who ends up owning what: a value kept by its descriptor must survive a
 * collector pass, and objects read must be queued in TSingletonRamasseMiettes in the right order.
 */
#include "clientserver/network/parametre_publie_reseau.h"

#include <gtest/gtest.h>

#include <memory>

#include "clientserver/network/essai_reseau_test.h"
#include "clientserver/network/ordres_essai_test.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/parameters/registre_types_parametre.h"
#include "foundation/results/erreur.h"
#include "platform/streams/flux_erreurs.h"

using namespace essai;

namespace {

class ParametresReseau : public EssaiReseau {
  protected:
    // The test orders are registered once for the suite, after the base setup, because the
    // descriptors and lists below are built from TOrdreTrois.
    static void SetUpTestSuite() {
        EssaiReseau::SetUpTestSuite();
        EnregistrerOrdresEssai();
    }

    // A descriptor of an Integer property named P holding Valeur.
    static std::unique_ptr<TParametrePublieReseau> Descripteur(int32_t Valeur) {
        // The static_cast below holds only because an "Integer" descriptor creates a
        // TParametreInteger. No DefinirSens is called, so the descriptor starts travelling in
        // neither direction.
        auto d = std::make_unique<TParametrePublieReseau>(TOrdreTrois::Classe(), "P", "Integer", tkInteger,
                                                          nullptr, true);
        static_cast<TParametreInteger*>(d->Parametre.get())->SetValeur(Valeur);
        return d;
    }

    // A new formatter per call means the result is exactly what this one Ecrire produced; with
    // Mode nullptr that is always empty.
    static Octets Ecrire(TParametrePublieReseau& d, TClasseFormat Mode) {
        TBinaryFormatter f(nullptr, nullptr, false);
        d.Ecrire(&f, Mode);
        return Contenu(f);
    }
};

// Trace for Sens 2: the request form is empty and the response form is the name, index and flag
// fields of "P" followed by Entier(5).
TEST_F(ParametresReseau, DirectionsDecideInWhichFormTheValueTravels) {
    const Octets valeur = ChampsParametre("P") + Entier(5);
    struct Cas {
        int32_t Sens;
        bool Requete, Reponse;
    };
    const Cas cas[] = {{1, true, false}, {2, false, true}, {3, true, true}};
    for (const Cas& c : cas) {
        auto d = Descripteur(5);
        d->DefinirSens(c.Sens);
        EXPECT_EQ(Ecrire(*d, TFSModeRequete::ClasseFormat()), c.Requete ? valeur : Octets{}) << c.Sens;
        EXPECT_EQ(Ecrire(*d, TFSModeReponse::ClasseFormat()), c.Reponse ? valeur : Octets{}) << c.Sens;
        // The own form and other formats carry nothing.
        EXPECT_EQ(Ecrire(*d, nullptr), Octets{});
    }
}

// FormatsParMode is still empty, so both modes miss the key and nothing is written.
TEST_F(ParametresReseau, ANewDescriptorTravelsInNeitherForm) {
    auto d = Descripteur(5);
    EXPECT_EQ(Ecrire(*d, TFSModeRequete::ClasseFormat()), Octets{});
    EXPECT_EQ(Ecrire(*d, TFSModeReponse::ClasseFormat()), Octets{});
}

TEST_F(ParametresReseau, OnlyOneTwoAndThreeChangeTheDirections) {
    auto d = Descripteur(5);
    d->DefinirSens(3);
    // Starting from direction 3, the values 0, 4 and -1 must leave both modes mapped; only the
    // final DefinirSens(1) removes the response.
    for (int32_t sens : {0, 4, -1}) {
        d->DefinirSens(sens);
        EXPECT_TRUE(d->Voyage(TFSModeRequete::ClasseFormat()));
        EXPECT_TRUE(d->Voyage(TFSModeReponse::ClasseFormat()));
    }
    d->DefinirSens(1);
    EXPECT_TRUE(d->Voyage(TFSModeRequete::ClasseFormat()));
    EXPECT_FALSE(d->Voyage(TFSModeReponse::ClasseFormat()));
}

TEST_F(ParametresReseau, TheContentFormIsTheValueParameterAndTheReferenceNothing) {
    auto d = Descripteur(9);
    TBinaryFormatter f(nullptr, nullptr, false);
    // The reference form adds no bytes, so the content written next starts the buffer at offset 0,
    // where SetPosition rewinds to read it back.
    d->EcrireReference(&f);
    EXPECT_EQ(Contenu(f), Octets{});
    d->EcrireContenu(&f);
    EXPECT_EQ(Contenu(f), ChampsParametre("P") + Entier(9));
    auto copie = Descripteur(0);
    f.SetPosition(0);
    copie->LireContenu(&f);
    EXPECT_EQ(static_cast<TParametreInteger*>(copie->Parametre.get())->GetValeur(), 9);
}

TEST_F(ParametresReseau, AValueReadAsTemporaryStaysWithItsDescriptor) {
    // The layout is name "P", Indice 0, Temporaire true, then the value 3.
    const Octets donnees = Chaine("P") + Entier(0) + Booleen(true) + Entier(3);
    auto d = Descripteur(0);
    d->DefinirSens(1);
    auto lecteur = Lecteur(donnees);
    d->Lire(lecteur.get(), TFSModeRequete::ClasseFormat());
    EXPECT_FALSE(d->Parametre->Temporaire());
    // The collector pass must not free the value, since the descriptor still holds it and must
    // still read 3.
    TSingletonRamasseMiettes::Executer();
    EXPECT_EQ(static_cast<TParametreInteger*>(d->Parametre.get())->GetValeur(), 3);
}

// Cut after its temporary flag: the reading raises, and the parameter, which the descriptor keeps, is not
// left to the collector (a pass would free it under the descriptor).
TEST_F(ParametresReseau, AValueCutAfterItsTemporaryFlagStaysWithItsDescriptor) {
    auto d = Descripteur(0);
    d->DefinirSens(3);
    for (TClasseFormat mode : {TFSModeRequete::ClasseFormat(), TFSModeReponse::ClasseFormat()}) {
        // A single byte stands where an Int32 is expected, so the value read raises after the
        // temporary flag was read as true. The loop covers both modes because direction 3 maps
        // both.
        auto lecteur = Lecteur(Chaine("P") + Entier(0) + Booleen(true) + Octets{0x03});
        EXPECT_THROW(d->Lire(lecteur.get(), mode), plateforme::EReadError);
        EXPECT_FALSE(d->Parametre->EstTemporaire());
        EXPECT_FALSE(d->Parametre->Temporaire());
    }
    TSingletonRamasseMiettes::Executer();
}

// The expected bytes show TOrdreTrois publishing A and B as integers and C as a string, in that
// order. Index 3 is past the end and gives nullptr.
TEST_F(ParametresReseau, TheListWritesOnlyTheValuesInListOrder) {
    TListeParametresPubliesReseau liste(TOrdreTrois::Classe());
    ASSERT_EQ(liste.GetNombreElements(), 3);
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_NE(liste.ParametreReseau(i), nullptr);
    static_cast<TParametreInteger*>(liste.Parametre(0))->SetValeur(10);
    static_cast<TParametreInteger*>(liste.Parametre(1))->SetValeur(11);
    static_cast<TParametreString*>(liste.Parametre(2))->SetValeur("douze");
    EXPECT_EQ(liste.ParametreReseau(3), nullptr);
    liste.ParametreReseau(0)->DefinirSens(1);
    liste.ParametreReseau(1)->DefinirSens(2);
    liste.ParametreReseau(2)->DefinirSens(3);
    TBinaryFormatter f(nullptr, nullptr, false);
    static_cast<ISerializable&>(liste).Ecrire(&f, TFSModeRequete::ClasseFormat());
    // The request form holds A (direction 1) and C (direction 3), and the response form holds B
    // and C, with no count or separator between them.
    EXPECT_EQ(Contenu(f), ChampsParametre("A") + Entier(10) + ChampsParametre("C") + Chaine("douze"));
    TBinaryFormatter g(nullptr, nullptr, false);
    static_cast<ISerializable&>(liste).Ecrire(&g, TFSModeReponse::ClasseFormat());
    EXPECT_EQ(Contenu(g), ChampsParametre("B") + Entier(11) + ChampsParametre("C") + Chaine("douze"));
    // After direction 1 on the parameter that went both ways, the response no longer carries it.
    liste.ParametreReseau(2)->DefinirSens(1);
    TBinaryFormatter h(nullptr, nullptr, false);
    static_cast<ISerializable&>(liste).Ecrire(&h, TFSModeReponse::ClasseFormat());
    EXPECT_EQ(Contenu(h), ChampsParametre("B") + Entier(11));
}

TEST_F(ParametresReseau, TheObjectParameterCarriesTObjectProperties) {
    // The lookup uses an upper-case name and still finds the network class registered for
    // "TObject".
    EXPECT_EQ(TrouverClasseParametre("TOBJECT"), TParametreObjetReseau::Classe());
    auto* ordre = new TOrdreObjet();
    TErreur* erreur = TErreur::Creer("porté");
    // SetObjetParIndice reaches the property because the network parameter derives from
    // TParametreObject.
    ordre->SetObjetParIndice(0, erreur);
    EXPECT_EQ(ordre->Objet(), erreur);
    EXPECT_EQ(ordre->ParametreParIndice(0).ClassType(), TParametreObjetReseau::Classe());
}

TEST_F(ParametresReseau, ANilObjectWritesItsFieldsAndNil) {
    TParametreObjetReseau parametre("O", false);
    TBinaryFormatter f(nullptr, nullptr, false);
    parametre.Ecrire(&f, nullptr);
    EXPECT_EQ(Contenu(f), ChampsParametre("O") + Chaine("NIL"));
}

TEST_F(ParametresReseau, AnObjectReadIsHandedToTheCollector) {
    TErreur* erreur = TErreur::Creer("porté");
    // The original is made permanent and deleted by the test; only the copy that is read back must
    // be temporary, that is, owned by the collector.
    erreur->RendrePermanent();
    TParametreObjetReseau ecrit("O", false);
    ecrit.SetValeur(erreur);
    TBinaryFormatterWithSize f(nullptr, nullptr, false);
    ecrit.Ecrire(&f, nullptr);
    // The same formatter class, TBinaryFormatterWithSize, has to be used to read what it wrote.
    auto lecteur = Lecteur<TBinaryFormatterWithSize>(Contenu(f));
    TParametreObjetReseau lu{TConstructionVierge{}};
    lu.Lire(lecteur.get(), nullptr);
    ASSERT_NE(lu.GetValeur(), nullptr);
    EXPECT_EQ(static_cast<TErreur*>(lu.GetValeur())->GetMessage(), "porté");
    EXPECT_TRUE(static_cast<TErreur*>(lu.GetValeur())->EstTemporaire());
    delete erreur;
}

// An object array read that leaves its elements to its reader: they go to the collector with it, after it
// (the leak checker watches).
TEST_F(ParametresReseau, TheElementsOfAnArrayReadGoToTheCollectorWithIt) {
    std::unique_ptr<TErreur> element(TErreur::Creer("élément"));
    element->RendrePermanent();
    TArrayOfTObject tableau(32, true, false, false);
    tableau.Ajouter(element.get());
    TParametreObjetReseau ecrit("O", false);
    ecrit.SetValeur(&tableau);
    TBinaryFormatter f(nullptr, nullptr, false);
    ecrit.Ecrire(&f, nullptr);
    auto lecteur = Lecteur(Contenu(f));
    TParametreObjetReseau lu{TConstructionVierge{}};
    lu.Lire(lecteur.get(), nullptr);
    auto* tableauLu = dynamic_cast<TArrayOfTObject*>(lu.GetValeur());
    ASSERT_NE(tableauLu, nullptr);
    ASSERT_EQ(tableauLu->GetNombreElements(), 1);
    TObject* elementLu = tableauLu->Lire(0);
    // The element must be queued after its array, so a higher collector index than the array's is
    // expected. Executer then frees both.
    const int32_t indiceTableau = TSingletonRamasseMiettes::IndiceDe(tableauLu);
    EXPECT_GE(indiceTableau, 0);
    EXPECT_GT(TSingletonRamasseMiettes::IndiceDe(elementLu), indiceTableau);
    TSingletonRamasseMiettes::Executer();
}

TEST_F(ParametresReseau, DestroyingTheParameterLeavesItsObjectAlive) {
    TErreur* erreur = TErreur::Creer("vivant");
    erreur->RendrePermanent();
    {
        auto parametre = std::make_unique<TParametreObjetReseau>("O", false);
        parametre->SetValeur(erreur);
        TParametreObjetReseau copie("X", false);
        // Assigner copies the value and also the name, so "X" becomes "O". Neither the copy nor
        // the original deletes the object when it leaves scope.
        copie.Assigner(*parametre);
        EXPECT_EQ(copie.GetValeur(), erreur);
        EXPECT_EQ(copie.Nom, "O");
    }
    EXPECT_EQ(erreur->GetMessage(), "vivant");
    delete erreur;
}

}  // namespace

/*
 * Tests the behaviour dispatch table, the type registry, interlocutor membership and the
 * current-interlocutor rules, type transactions over connectors, and sending by a network
 * interlocutor. TExecutantTout answers every execution interface with an error whose message tags
 * who answered and by which route. TOrdreNu and TInterlocuteurNu answer none, and TConnecteurEssai
 * records its transaction state and writes one byte per serialisation. Each test starts and ends
 * with an emptied registry, so registrations and the current interlocutor do not leak between
 * tests.
 */
#include "clientserver/network/interlocuteur.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "clientserver/network/comportement.h"
#include "clientserver/network/essai_reseau_test.h"
#include "clientserver/network/ordres_essai_test.h"
#include "foundation/results/erreur.h"

using namespace essai;

namespace {

// Answers every execution interface with an error whose message says who answered and how.
class TExecutantTout : public TObjetInterfacable,
                       public IExecutionLocale,
                       public IExecutionRequete,
                       public IExecutionAsynchrone,
                       public IExecutionParDefaut {
    TV_DECLARER_CLASSE(TExecutantTout)
    explicit TExecutantTout(std::string Qui_) : Qui(std::move(Qui_)) {}
    // Messages are Qui plus a route suffix, so "I.locale" shows the interlocutor answered locally
    // and "O.locale" shows the order did.
    TResultat* ExecuterLocalement(TObject*) override { return TErreur::Creer(Qui + ".locale"); }
    TResultat* ExecuterRequete(TObject*) override { return TErreur::Creer(Qui + ".requete"); }
    TResultat* ExecuterAsynchrone(TObject*) override { return TErreur::Creer(Qui + ".asynchrone"); }
    TResultat* ExecuterParDefaut(TObject*) override { return TErreur::Creer(Qui + ".defaut"); }
    // All four execution interfaces are offered, so either side can serve any behaviour.
    bool GetInterface(const TGUID& iid, void** out) override {
        return OffrirInterface<IExecutionLocale>(this, iid, out) ||
               OffrirInterface<IExecutionRequete>(this, iid, out) ||
               OffrirInterface<IExecutionAsynchrone>(this, iid, out) ||
               OffrirInterface<IExecutionParDefaut>(this, iid, out) ||
               TObjetInterfacable::GetInterface(iid, out);
    }
    std::string Qui;
};
TV_DEFINIR_CLASSE(TExecutantTout, TObjetInterfacable)

class TOrdreNu : public TObjetInterfacable {
    // Answers no execution interface, so a behaviour must fall back to the other side or fail
    // naming this class.
    TV_DECLARER_CLASSE(TOrdreNu)
};
TV_DEFINIR_CLASSE(TOrdreNu, TObjetInterfacable)

class TInterlocuteurNu : public TObjetInterfacable {
    // The interlocutor counterpart of TOrdreNu.
    TV_DECLARER_CLASSE(TInterlocuteurNu)
};
TV_DEFINIR_CLASSE(TInterlocuteurNu, TObjetInterfacable)

// A data connector taking part in transactions; its serialisation fails when told to.
class TConnecteurEssai : public TObjetInterfacable, public IConnecteurDeDonnee, public ITransactionReseau {
    TV_DECLARER_CLASSE(TConnecteurEssai)
    void SetIdentifiant(const TypeIdentifiantReseau&) override {}
    // Always reports the null identifier.
    void GetIdentifiant(TypeIdentifiantReseau& v) override { v = IdentifiantReseauNul; }
    void DeclarerObjets(TDeclarationObjetsReseau*) override {}
    void ParametrerObjets(TDeclarationObjetsReseau*) override {}
    void DebuterTransaction() override { Debute = true; }
    void TerminerTransaction() override { Debute = false; }
    TErreur* SerialiserTransaction(IFormatter* f) override {
        // One byte per call, written before any failure, so two connectors leave a formatter of
        // size 2 even when one fails.
        f->EcrireOctet(1);
        return Echoue ? TErreur::Creer("connecteur en échec") : nullptr;
    }
    TErreur* ValiderTransaction() override { return nullptr; }
    bool EnTransaction() override { return Debute; }
    bool GetInterface(const TGUID& iid, void** out) override {
        // Offers ITransactionReseau so the type's connector loop reaches it.
        return OffrirInterface<IConnecteurDeDonnee>(this, iid, out) ||
               OffrirInterface<IObjetReseau>(this, iid, out) ||
               OffrirInterface<ITransactionReseau>(this, iid, out) ||
               TObjetInterfacable::GetInterface(iid, out);
    }
    bool Debute = false;
    bool Echoue = false;
};
TV_DEFINIR_CLASSE(TConnecteurEssai, TObjetInterfacable)

class Interlocuteurs : public EssaiReseau {
  protected:
    static void SetUpTestSuite() {
        EssaiReseau::SetUpTestSuite();
        // Orders are registered once for the whole suite.
        EnregistrerOrdresEssai();
    }
    // Finalising at the start discards any registry or current interlocutor left by an earlier
    // test.
    void SetUp() override { TGestionnaireTypesInterlocuteur::Finaliser(); }
    void TearDown() override {
        // Finalising destroys the registered types and every interlocutor still listed, which is
        // why several tests leave interlocutors made with new undeleted.
        TGestionnaireTypesInterlocuteur::Finaliser();
        EssaiReseau::TearDown();
    }
};

// A null result reads "nil", so failed comparisons print readably.
std::string Message(TResultat* r) {
    return r == nullptr ? "nil" : r->GetMessage();
}

// Expected text of a behaviour's refusal; the class named is the side that could not serve.
std::string Erreur(std::string_view Comportement, std::string_view Classe) {
    return "Le comportement client serveur " + std::string(Comportement) +
           " n'est pas implémenté par la classe " + std::string(Classe);
}

TEST_F(Interlocuteurs, EveryRowOfTheBehaviourTable) {
    TExecutantTout ordreTout("O"), interlocuteurTout("I");
    TOrdreNu ordreNu;
    TInterlocuteurNu interlocuteurNu;
    struct Cas {
        TClasseComportement Comportement;
        TObject* Ordre;
        TObject* Interlocuteur;
        std::string Attendu;
    };
    // Local, asynchronous and request behaviours prefer the interlocutor and fall back to the
    // order, while the default behaviour uses only the order. When neither side serves, the local
    // behaviour names the order, and the asynchronous and request behaviours name the
    // interlocutor, or the order when there is no interlocutor.
    const Cas cas[] = {
        {TComportementLocal::ClasseComportement(), &ordreTout, &interlocuteurTout, "I.locale"},
        {TComportementLocal::ClasseComportement(), &ordreTout, &interlocuteurNu, "O.locale"},
        {TComportementLocal::ClasseComportement(), &ordreNu, &interlocuteurNu,
         Erreur("TComportementLocal", "TOrdreNu")},
        {TComportementLocal::ClasseComportement(), &ordreNu, nullptr,
         Erreur("TComportementLocal", "TOrdreNu")},
        {TComportementOrdreParDefaut::ClasseComportement(), &ordreTout, &interlocuteurTout, "O.defaut"},
        {TComportementOrdreParDefaut::ClasseComportement(), &ordreNu, &interlocuteurTout,
         Erreur("TComportementOrdreParDefaut", "TOrdreNu")},
        {TComportementOrdreParDefaut::ClasseComportement(), &ordreNu, nullptr,
         Erreur("TComportementOrdreParDefaut", "TOrdreNu")},
        {TComportementAsynchrone::ClasseComportement(), &ordreTout, &interlocuteurTout, "I.asynchrone"},
        {TComportementAsynchrone::ClasseComportement(), &ordreTout, &interlocuteurNu, "O.asynchrone"},
        {TComportementAsynchrone::ClasseComportement(), &ordreNu, &interlocuteurNu,
         Erreur("TComportementAsynchrone", "TInterlocuteurNu")},
        {TComportementAsynchrone::ClasseComportement(), &ordreNu, nullptr,
         Erreur("TComportementAsynchrone", "TOrdreNu")},
        {TComportementEnvoiRequete::ClasseComportement(), &ordreTout, &interlocuteurTout, "I.requete"},
        {TComportementEnvoiRequete::ClasseComportement(), &ordreTout, &interlocuteurNu, "O.requete"},
        {TComportementEnvoiRequete::ClasseComportement(), &ordreNu, &interlocuteurNu,
         Erreur("TComportementEnvoiRequete", "TInterlocuteurNu")},
        {TComportementEnvoiRequete::ClasseComportement(), &ordreNu, nullptr,
         Erreur("TComportementEnvoiRequete", "TOrdreNu")},
    };
    for (const Cas& c : cas) {
        TResultat* r = c.Comportement->Executer(c.Ordre, c.Interlocuteur);
        // Streaming the behaviour's class name identifies the failing row.
        EXPECT_EQ(Message(r), c.Attendu) << c.Comportement->Classe->NomClasse;
    }
    // The base behaviour throws std::logic_error instead of answering an error.
    EXPECT_THROW(TComportementCS::ClasseComportement()->Executer(&ordreTout, nullptr), std::logic_error);
}

TEST_F(Interlocuteurs, AddingATypeTwiceAnswersTheSameInstance) {
    // Nothing is registered yet, since SetUp finalised.
    EXPECT_EQ(TGestionnaireTypesInterlocuteur::Chercher(TTypeEssai::Classe()), nullptr);
    TTypeInterlocuteur* type = TGestionnaireTypesInterlocuteur::Ajouter(TTypeEssai::Classe());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->ClassType(), TTypeEssai::Classe());
    EXPECT_EQ(TGestionnaireTypesInterlocuteur::Ajouter(TTypeEssai::Classe()), type);
    EXPECT_EQ(TGestionnaireTypesInterlocuteur::Chercher(TTypeEssai::Classe()), type);
    EXPECT_EQ(TGestionnaireTypesInterlocuteur::ChercherSelonNom("TTypeEssai"), type);
    EXPECT_EQ(TGestionnaireTypesInterlocuteur::Chercher(TTypeAutre::Classe()), nullptr);
    // A class not derived from TTypeInterlocuteur is rejected with std::invalid_argument.
    EXPECT_THROW(TGestionnaireTypesInterlocuteur::Ajouter(TOrdreVide::Classe()), std::invalid_argument);
}

TEST_F(Interlocuteurs, AnInterlocutorBeforeAnyRegistrationBelongsToNoList) {
    TTypeEssai type;
    // Its constructor already tried to join and answered -1, since the registry has no map at all.
    auto interlocuteur = std::make_unique<TInterlocuteur>(&type);
    EXPECT_EQ(TGestionnaireTypesInterlocuteur::AjouterInterlocuteur(interlocuteur.get()), -1);
    EXPECT_EQ(type.Interlocuteurs->GetNombreElements(), 0);
    TGestionnaireTypesInterlocuteur::DefinirInterlocuteurCourant(interlocuteur.get());
    // The definition is refused because the type class is not registered.
    EXPECT_EQ(TGestionnaireTypesInterlocuteur::InterlocuteurCourant(), nullptr);
}

TEST_F(Interlocuteurs, AnInterlocutorJoinsItsRegisteredTypeOnce) {
    TTypeInterlocuteur* type = TGestionnaireTypesInterlocuteur::Ajouter(TTypeEssai::Classe());
    // Joins the registered list in its constructor, and TearDown's Finaliser deletes it.
    auto* interlocuteur = new TInterlocuteurReseau(type, nullptr);
    ASSERT_EQ(type->Interlocuteurs->GetNombreElements(), 1);
    EXPECT_EQ(type->Interlocuteurs->Lire(0), interlocuteur);
    // A second join is refused by the list without duplicates, so the count stays at 1.
    EXPECT_EQ(TGestionnaireTypesInterlocuteur::AjouterInterlocuteur(interlocuteur), -1);
    EXPECT_EQ(type->Interlocuteurs->GetNombreElements(), 1);
    EXPECT_EQ(interlocuteur->ConnexionCible, 0u);
    EXPECT_EQ(interlocuteur->Comportement, nullptr);
    // A null connection is never Actif.
    EXPECT_FALSE(interlocuteur->Actif());
}

TEST_F(Interlocuteurs, OnlyAnInterlocutorOfARegisteredTypeBecomesCurrent) {
    TTypeInterlocuteur* type = TGestionnaireTypesInterlocuteur::Ajouter(TTypeEssai::Classe());
    auto* courant = new TInterlocuteurReseau(type, nullptr);
    TGestionnaireTypesInterlocuteur::DefinirInterlocuteurCourant(courant);
    EXPECT_EQ(TGestionnaireTypesInterlocuteur::InterlocuteurCourant(), courant);

    TTypeAutre autre;  // never registered
    // Its constructor found no registered TTypeAutre, so the unique_ptr alone owns it.
    auto etranger = std::make_unique<TInterlocuteurReseau>(&autre, nullptr);
    TGestionnaireTypesInterlocuteur::DefinirInterlocuteurCourant(etranger.get());
    // A refused definition leaves the previous current interlocutor in place.
    EXPECT_EQ(TGestionnaireTypesInterlocuteur::InterlocuteurCourant(), courant);

    // A departing interlocutor leaves its list and is no longer current.
    delete courant;
    EXPECT_EQ(TGestionnaireTypesInterlocuteur::InterlocuteurCourant(), nullptr);
    EXPECT_EQ(type->Interlocuteurs->GetNombreElements(), 0);
}

TEST_F(Interlocuteurs, TransactionsMoveTheFlagAndReachTheConnectors) {
    TTypeInterlocuteur* type = TGestionnaireTypesInterlocuteur::Ajouter(TTypeEssai::Classe());
    EXPECT_FALSE(type->EnTransaction());
    type->DebuterTransaction();
    EXPECT_TRUE(type->EnTransaction());
    type->TerminerTransaction();
    EXPECT_FALSE(type->EnTransaction());
    // With no connectors, validation creates an empty formatter and answers no error.
    EXPECT_EQ(type->ValiderTransaction(), nullptr);
    EXPECT_NE(type->FormatterTransaction, nullptr);

    TConnecteurEssai bon, mauvais;
    mauvais.Echoue = true;
    TArrayOfIConnecteurDeDonnee connecteurs(32, true, false, false);
    connecteurs.Ajouter(&bon);
    connecteurs.Ajouter(&mauvais);
    // Connecteurs is only borrowed, so it is reset before the stack objects go.
    type->Connecteurs = &connecteurs;
    type->DebuterTransaction();
    EXPECT_TRUE(bon.Debute);
    EXPECT_TRUE(mauvais.Debute);
    // Both connectors serialise, although the second one fails.
    TErreur* erreur = type->ValiderTransaction();
    ASSERT_NE(erreur, nullptr);
    // The top error carries the title, and its single child is the failing connector's error.
    EXPECT_EQ(erreur->GetMessage(), "TTypeEssai : SerialiserTransaction");
    ASSERT_EQ(erreur->NombreFils(), 1);
    EXPECT_EQ(erreur->Enfant(0)->GetMessage(), "connecteur en échec");
    // One byte from each connector.
    EXPECT_EQ(type->FormatterTransaction->GetTaille(), 2);
    type->TerminerTransaction();
    EXPECT_FALSE(bon.Debute);
    // Unhooked so that the type, alive until TearDown, keeps no pointer to the stack list.
    type->Connecteurs = nullptr;
}

TEST_F(Interlocuteurs, TheInterlocutorSendsOnlyOverAnActiveConnection) {
    TTypeInterlocuteur* type = TGestionnaireTypesInterlocuteur::Ajouter(TTypeEssai::Classe());
    TConnexionEssai connexion;
    auto* interlocuteur = new TInterlocuteurReseau(type, &connexion);
    auto* ordre = new TOrdreVide(interlocuteur);
    // The test connection starts active.
    EXPECT_TRUE(interlocuteur->Actif());
    // The synchronous send answers the connection's result.
    EXPECT_NE(interlocuteur->ExecuterRequete(ordre), nullptr);
    // The asynchronous send always answers nullptr.
    EXPECT_EQ(interlocuteur->ExecuterAsynchrone(ordre), nullptr);
    EXPECT_EQ(connexion.Synchrones.size(), 1u);
    EXPECT_EQ(connexion.Asynchrones.size(), 1u);
    // Deactivating makes both sends do nothing: the counts stay at 1 and both answers are nullptr.
    connexion.EstActif = false;
    EXPECT_FALSE(interlocuteur->Actif());
    EXPECT_EQ(interlocuteur->ExecuterRequete(ordre), nullptr);
    EXPECT_EQ(interlocuteur->ExecuterAsynchrone(ordre), nullptr);
    EXPECT_EQ(connexion.Synchrones.size(), 1u);
    EXPECT_EQ(connexion.Asynchrones.size(), 1u);
    // Locally, the order runs here whatever the connection.
    TResultat* r = interlocuteur->ExecuterLocalement(ordre);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->EstErreur());
    // The order ran once here, although the connection is inactive.
    EXPECT_EQ(ordre->Executions, 1);
    // Something that is not an order.
    TOrdreNu nu;
    // An argument that is not a TOrdreReseau gets an error naming its class.
    EXPECT_EQ(Message(interlocuteur->ExecuterLocalement(&nu)),
              "TInterlocuteurReseau.ExecuterLocalement : la classe TOrdreNu n'est pas un ordre réseau");
}

}  // namespace

#include "clientserver/network/ordre_reseau.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "clientserver/network/essai_reseau_test.h"
#include "clientserver/network/ordres_essai_test.h"
#include "clientserver/session/ks_client_serveur.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "platform/streams/flux_erreurs.h"

using namespace essai;

namespace {

// The own form of a TResultat without property or child, still temporary: its flag, its empty parameter
// list (an empty sparse array of 32 per page, not owning, duplicates allowed, unsorted, dynamic, criterion 0,
// maximum 2147483647) and its child count.
Octets FormeResultatVide(std::string_view Classe) {
    return Booleen(true) + Chaine("TListeParametresPublies") + Chaine("NIL") + Octets{0x00} + Entier(0) +
           Octets{0x01, 0x00} + Entier(32) + Octets{0x01} + Entier(0) + Entier(2147483647) + Entier(0) +
           Chaine(Classe) + Chaine("TParametrePublie") + Entier(0);
}

// Where Motif first occurs in Texte. REQUIRES: it occurs.
size_t Position(const Octets& Texte, const Octets& Motif) {
    const auto trouve = std::search(Texte.begin(), Texte.end(), Motif.begin(), Motif.end());
    EXPECT_NE(trouve, Texte.end());
    return static_cast<size_t>(trouve - Texte.begin());
}

// Texte with the first occurrence of Motif replaced by Remplacement.
Octets Remplacer(const Octets& Texte, const Octets& Motif, const Octets& Remplacement) {
    const size_t position = Position(Texte, Motif);
    return Octets(Texte.begin(), Texte.begin() + static_cast<std::ptrdiff_t>(position)) + Remplacement +
           Octets(Texte.begin() + static_cast<std::ptrdiff_t>(position + Motif.size()), Texte.end());
}

Octets Requete(TOrdreReseau* Ordre) {
    return EcrireObjet(Ordre, TFSModeRequete::ClasseFormat());
}

Octets Reponse(TOrdreReseau* Ordre) {
    return EcrireObjet(Ordre, TFSModeReponse::ClasseFormat());
}

class Ordres : public EssaiReseau {
  protected:
    static void SetUpTestSuite() {
        EssaiReseau::SetUpTestSuite();
        EnregistrerOrdresEssai();
    }
    void SetUp() override { TGestionnaireTypesInterlocuteur::Finaliser(); }
    void TearDown() override {
        TGestionnaireTypesInterlocuteur::Finaliser();
        EssaiReseau::TearDown();
    }

    static int32_t Temporaires() {
        TServiceRamasseMiettes* service = TSingletonRamasseMiettes::ServiceExistant();
        return service == nullptr ? 0 : service->ListeADetruire()->Count();
    }
};

TEST_F(Ordres, AnOrderWithoutParametersIsItsNameTheModeAndOneBoolean) {
    auto* ordre = new TOrdreVide();
    EXPECT_TRUE(ordre->EstTemporaire());
    EXPECT_TRUE(ordre->AvecReponse);
    EXPECT_EQ(Requete(ordre), Chaine("TOrdreVide") + Chaine("TFSModeRequete") + Booleen(true));
    EXPECT_EQ(Reponse(ordre), Chaine("TOrdreVide") + Chaine("TFSModeReponse") + Chaine("NIL"));
}

TEST_F(Ordres, ACommandCarriesNoAnswerFlag) {
    auto* commande = new TCommandeEssai();
    EXPECT_FALSE(commande->AvecReponse);
    EXPECT_EQ(Requete(commande), Chaine("TCommandeEssai") + Chaine("TFSModeRequete") + Booleen(false));
    std::unique_ptr<TOrdreReseau> lue(LireOrdreReseau(*Lecteur(Requete(commande))));
    ASSERT_NE(lue, nullptr);
    EXPECT_FALSE(lue->AvecReponse);
}

TEST_F(Ordres, EachFormCarriesTheParametersOfItsDirection) {
    auto* ordre = new TOrdreTrois();
    ordre->SetA(7);
    ordre->SetB(8);
    ordre->SetC("c");
    EXPECT_EQ(Requete(ordre), Chaine("TOrdreTrois") + Chaine("TFSModeRequete") + ChampsParametre("A") +
                                  Entier(7) + ChampsParametre("C") + Chaine("c") + Booleen(true));
    EXPECT_EQ(Reponse(ordre), Chaine("TOrdreTrois") + Chaine("TFSModeReponse") + ChampsParametre("B") +
                                  Entier(8) + ChampsParametre("C") + Chaine("c") + Chaine("NIL"));
}

TEST_F(Ordres, ASuccessfulExecutionAnswersTheOkResult) {
    auto* ordre = new TOrdreTrois();
    ordre->SetA(2);
    TResultat* resultat = ordre->ExecuterAvecComportement(TComportementLocal::ClasseComportement());
    ASSERT_NE(resultat, nullptr);
    EXPECT_EQ(resultat, ordre->Resultat);
    EXPECT_EQ(resultat->ClassType(), TResultatOKOrdreReseau::Classe());
    EXPECT_FALSE(resultat->EstErreur());
    EXPECT_EQ(resultat->GetMessage(), "Traitement de l'ordre réseau : pas d'erreur");
    EXPECT_EQ(Reponse(ordre), Chaine("TOrdreTrois") + Chaine("TFSModeReponse") + ChampsParametre("B") +
                                  Entier(4) + ChampsParametre("C") + Chaine("!") +
                                  Chaine("TResultatOKOrdreReseau") + Chaine("NIL") +
                                  FormeResultatVide("TResultatOKOrdreReseau"));
}

TEST_F(Ordres, AFailingExecutionKeepsTheErrorAsResult) {
    auto* ordre = new TOrdreTrois();
    ordre->SetA(-1);
    TResultat* resultat = ordre->Executer();
    ASSERT_NE(resultat, nullptr);
    EXPECT_TRUE(resultat->EstErreur());
    EXPECT_EQ(resultat->GetMessage(), "A négatif");
}

TEST_F(Ordres, ARequestReadIntoABlankOrderBuildsItsListFirst) {
    auto* ordre = new TOrdreTrois();
    ordre->SetA(7);
    ordre->SetB(8);
    ordre->SetC("c");
    std::unique_ptr<TOrdreReseau> lu(LireOrdreReseau(*Lecteur(Requete(ordre))));
    auto* trois = dynamic_cast<TOrdreTrois*>(lu.get());
    ASSERT_NE(trois, nullptr);
    EXPECT_EQ(trois->A(), 7);
    EXPECT_EQ(trois->B(), 0);  // response only: not in the request
    EXPECT_EQ(trois->C(), "c");
    EXPECT_TRUE(trois->AvecReponse);
    EXPECT_EQ(trois->Interlocuteur, nullptr);
    EXPECT_EQ(trois->Resultat, nullptr);
    EXPECT_TRUE(trois->EstTemporaire());
    EXPECT_NE(trois->ListeReseau(), nullptr);
}

TEST_F(Ordres, AnAnswerBringsBackTheResponseParametersAndKeepsTheRequestOnes) {
    auto* emis = new TOrdreTrois();
    emis->SetA(7);
    emis->SetC("c");
    // The receiving side reads, executes and changes what it must not send back.
    std::unique_ptr<TOrdreReseau> recu(LireOrdreReseau(*Lecteur(Requete(emis))));
    auto* execute = static_cast<TOrdreTrois*>(recu.get());
    ASSERT_FALSE(execute->Executer()->EstErreur());
    execute->SetA(99);
    // The answer as the waiting order reads it: its response form without the names.
    TBinaryFormatter reponse(nullptr, nullptr, false);
    execute->EcrireReponse(&reponse);
    reponse.SetPosition(0);
    reponse.DeclencherExceptions = true;
    emis->Lire(&reponse, TFSModeReponse::ClasseFormat());
    EXPECT_EQ(emis->A(), 7);  // request only: kept on the sender
    EXPECT_EQ(emis->B(), 14);
    EXPECT_EQ(emis->C(), "c!");
    ASSERT_NE(emis->Resultat, nullptr);
    EXPECT_EQ(emis->Resultat->ClassType(), TResultatOKOrdreReseau::Classe());
    EXPECT_TRUE(emis->Resultat->EstTemporaire());
}

TEST_F(Ordres, ANilResultInTheAnswerLeavesNoResult) {
    auto* emis = new TOrdreVide();
    emis->ExecuterAvecComportement(TComportementLocal::ClasseComportement());
    ASSERT_NE(emis->Resultat, nullptr);
    auto* reponse = new TOrdreVide();
    auto lecteur = Lecteur(Reponse(reponse));
    std::unique_ptr<TObject> lu(lecteur->LireObjet(nullptr));
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(static_cast<TOrdreVide*>(lu.get())->Resultat, nullptr);
    // Read into an order that held a result: the old one is destroyed, none is left.
    TBinaryFormatter f(nullptr, nullptr, false);
    reponse->EcrireReponse(&f);
    f.SetPosition(0);
    emis->LireReponse(&f);
    EXPECT_EQ(emis->Resultat, nullptr);
}

TEST_F(Ordres, AnAnswerWhoseResultIsNotAResultIsAReadError) {
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(new TOrdreVide(), nullptr);  // an order in its own form, in place of a result
    const Octets donnees = Chaine("TOrdreVide") + Chaine("TFSModeReponse") + Contenu(f);
    EXPECT_THROW(Lecteur(donnees)->LireObjet(nullptr), plateforme::EReadError);
}

TEST_F(Ordres, EveryFormSurvivesTheWithSizeFormatter) {
    auto* ordre = new TOrdreTrois();
    ordre->SetA(3);
    ordre->SetC("z");
    ordre->Executer();
    for (TClasseFormat mode : {TFSModeRequete::ClasseFormat(), TFSModeReponse::ClasseFormat()}) {
        TBinaryFormatterWithSize f(nullptr, nullptr, false);
        f.EcrireObjet(ordre, mode);
        auto lecteur = Lecteur<TBinaryFormatterWithSize>(Contenu(f));
        std::unique_ptr<TOrdreReseau> lu(LireOrdreReseau(*lecteur));
        auto* trois = dynamic_cast<TOrdreTrois*>(lu.get());
        ASSERT_NE(trois, nullptr);
        EXPECT_EQ(lecteur->GetPosition(), lecteur->GetTaille());
        EXPECT_EQ(trois->C(), "z!");
        if (mode == TFSModeRequete::ClasseFormat()) {
            EXPECT_EQ(trois->A(), 3);
            EXPECT_EQ(trois->B(), 0);
        } else {
            EXPECT_EQ(trois->A(), 0);
            EXPECT_EQ(trois->B(), 6);
            ASSERT_NE(trois->Resultat, nullptr);
            EXPECT_FALSE(trois->Resultat->EstErreur());
        }
    }
}

TEST_F(Ordres, BadInputIsAReadErrorAndLeavesNoOrderBehind) {
    auto* ordre = new TOrdreTrois();
    ordre->SetA(7);
    ordre->SetC("c");
    const Octets requete = Requete(ordre);
    const int32_t avant = Temporaires();
    // Every cut of the request.
    for (size_t n = 0; n < requete.size(); ++n) {
        auto lecteur = Lecteur(Octets(requete.begin(), requete.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_THROW(LireOrdreReseau(*lecteur), plateforme::EReadError) << n;
    }
    EXPECT_EQ(Temporaires(), avant);
    // Unknown class, unknown mode, a class that is not an order.
    EXPECT_THROW(
        LireOrdreReseau(*Lecteur(Chaine("TOrdreInconnu") + Chaine("TFSModeRequete") + Booleen(true))),
        plateforme::EReadError);
    EXPECT_THROW(LireOrdreReseau(*Lecteur(Chaine("TOrdreVide") + Chaine("TFSModeInconnu") + Booleen(true))),
                 plateforme::EReadError);
    EXPECT_THROW(LireOrdreReseau(*Lecteur(Chaine("TResultatOKOrdreReseau") + Chaine("TFSModeRequete"))),
                 plateforme::EReadError);
    // The abstract order classes cannot be created from a stream.
    EXPECT_THROW(
        LireOrdreReseau(*Lecteur(Chaine("TRequeteReseau") + Chaine("TFSModeRequete") + Booleen(true))),
        plateforme::EReadError);
    EXPECT_EQ(Temporaires(), avant);
}

TEST_F(Ordres, CorruptedFormsFailCleanly) {
    auto* ordre = new TOrdreTrois();
    ordre->SetA(7);
    ordre->SetC("c");
    ordre->Executer();
    // Every byte of each form replaced by a few values: the reading succeeds or raises, and nothing else.
    for (const Octets& forme : {Requete(ordre), Reponse(ordre)}) {
        for (size_t i = 0; i < forme.size(); ++i) {
            for (uint8_t valeur : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}}) {
                Octets altere = forme;
                altere[i] = valeur;
                try {
                    std::unique_ptr<TOrdreReseau> lu(LireOrdreReseau(*Lecteur(altere)));
                } catch (const std::exception&) {
                }
            }
        }
    }
    TSingletonRamasseMiettes::Executer();
}

TEST_F(Ordres, AnOrderInItsOwnFormWritesNothingOfItsOwn) {
    auto* ordre = new TOrdreTrois();
    ordre->SetA(7);
    EXPECT_EQ(EcrireObjet(ordre, nullptr), Chaine("TOrdreTrois") + Chaine("NIL"));
}

TEST_F(Ordres, TheDefaultBehaviourWithoutInterlocutorRunsNothing) {
    auto* ordre = new TOrdreVide();
    ASSERT_EQ(ordre->Interlocuteur, nullptr);
    TResultat* resultat = ordre->ExecuterAvecComportement(nullptr);
    ASSERT_NE(resultat, nullptr);
    EXPECT_TRUE(resultat->EstErreur());
    EXPECT_EQ(resultat->GetMessage(),
              "TOrdreReseau.ExecuterParDefaut : l'ordre TOrdreVide n'a pas d'interlocuteur");
    EXPECT_EQ(ordre->Executions, 0);
}

TEST_F(Ordres, TheDefaultBehaviourRunsThroughTheCurrentInterlocutor) {
    TTypeInterlocuteur* type = TGestionnaireTypesInterlocuteur::Ajouter(TTypeEssai::Classe());
    TConnexionEssai connexion;
    auto* interlocuteur = new TInterlocuteurReseau(type, &connexion);
    TGestionnaireTypesInterlocuteur::DefinirInterlocuteurCourant(interlocuteur);

    interlocuteur->Comportement = TComportementLocal::ClasseComportement();
    auto* locale = new TOrdreVide();
    EXPECT_EQ(locale->Interlocuteur, interlocuteur);
    TResultat* resultat = locale->ExecuterAvecComportement(nullptr);
    ASSERT_NE(resultat, nullptr);
    EXPECT_FALSE(resultat->EstErreur());
    EXPECT_EQ(locale->Executions, 1);
    EXPECT_TRUE(connexion.Synchrones.empty());

    interlocuteur->Comportement = TComportementEnvoiRequete::ClasseComportement();
    auto* envoyee = new TOrdreVide();
    resultat = envoyee->ExecuterAvecComportement(nullptr);
    ASSERT_EQ(connexion.Synchrones.size(), 1u);
    EXPECT_EQ(connexion.Synchrones[0], envoyee);
    EXPECT_EQ(envoyee->Executions, 0);
    ASSERT_NE(resultat, nullptr);
    EXPECT_FALSE(resultat->EstErreur());

    // Not active: nothing is sent and the answer is nil.
    connexion.EstActif = false;
    EXPECT_EQ((new TOrdreVide())->ExecuterAvecComportement(nullptr), nullptr);
    EXPECT_EQ(connexion.Synchrones.size(), 1u);

    // An interlocutor without a behaviour runs nothing.
    interlocuteur->Comportement = nullptr;
    auto* sans = new TOrdreVide();
    resultat = sans->ExecuterAvecComportement(nullptr);
    ASSERT_NE(resultat, nullptr);
    EXPECT_EQ(resultat->GetMessage(),
              "TInterlocuteurReseau.Executer : pas de comportement pour exécuter l'ordre TOrdreVide");
    EXPECT_EQ(sans->Executions, 0);
}

TEST_F(Ordres, ANotificationIsSentOnlyThroughAnAsynchronousInterlocutor) {
    TTypeInterlocuteur* type = TGestionnaireTypesInterlocuteur::Ajouter(TTypeEssai::Classe());
    TConnexionEssai connexion;
    auto* interlocuteur = new TInterlocuteurReseau(type, &connexion);
    interlocuteur->ConnexionCible = 5;
    auto* notification = new TNotificationEssai(interlocuteur);
    EXPECT_FALSE(notification->AvecReponse);

    interlocuteur->Comportement = TComportementLocal::ClasseComportement();
    EXPECT_EQ(notification->EnvoyerAsynchrone(), nullptr);
    EXPECT_TRUE(connexion.Asynchrones.empty());

    interlocuteur->Comportement = TComportementAsynchrone::ClasseComportement();
    EXPECT_EQ(notification->EnvoyerAsynchrone(), nullptr);
    ASSERT_EQ(connexion.Asynchrones.size(), 1u);
    EXPECT_EQ(connexion.Asynchrones[0], notification);
    EXPECT_EQ(connexion.Cibles[0], 5u);

    // Given explicitly, a behaviour runs without the order's interlocutor: a plain order cannot be sent
    // asynchronously by itself.
    auto* ordre = new TOrdreVide(interlocuteur);
    TResultat* resultat = ordre->ExecuterAvecComportement(TComportementAsynchrone::ClasseComportement());
    ASSERT_NE(resultat, nullptr);
    EXPECT_EQ(resultat->GetMessage(),
              "Le comportement client serveur TComportementAsynchrone n'est pas implémenté par la classe "
              "TOrdreVide");
    EXPECT_EQ(connexion.Asynchrones.size(), 1u);
}

TEST_F(Ordres, TheRequestBehaviourWithoutInterlocutorNamesTheOrder) {
    TResultat* resultat =
        (new TOrdreVide())->ExecuterAvecComportement(TComportementEnvoiRequete::ClasseComportement());
    ASSERT_NE(resultat, nullptr);
    EXPECT_EQ(resultat->GetMessage(),
              "Le comportement client serveur TComportementEnvoiRequete n'est pas implémenté par la classe "
              "TOrdreVide");
}

// An answer that nobody waits for, carrying a remote error (the exception order): read, its hook run, then the
// collector's pass, as the client does. The error's parameter list holds, in place of its descriptor, a
// parameter that the stream marks temporary; the order's second parameter is whole, or cut short within its
// own error (the reading then fails after the first error was read). The parameter read belongs to the list
// alone, and every object read is freed once (the address checker watches).
TEST_F(Ordres, AnErrorAnswerFreesEveryObjectItReadOnce) {
    EnregistrerClasse(TOrdreDeclencherException::Classe());
    for (TClass classe : {TParametreSingle::Classe(), TParametreString::Classe()}) {
        for (bool coupee : {false, true}) {
            SCOPED_TRACE(std::string(classe->NomClasse) + (coupee ? ", cut" : ", whole"));
            // The answer as the writers make it...
            TErreur* erreur = TErreur::Creer("panne distante");
            TErreur* seconde = TErreur::Creer("seconde");
            auto* exception = new TOrdreDeclencherException();
            exception->SetErreurPourException(erreur);
            exception->SetExceptionSerialisable(seconde);
            Octets reponse = Reponse(exception);
            // ... its error holding the parameter in place of the descriptor of its message...
            std::unique_ptr<TCustomParametre> parametre = TCustomParametre::CreerParametre(classe, "p", true);
            const Octets formeErreur = EcrireObjet(erreur, nullptr);
            reponse = Remplacer(reponse, formeErreur,
                                Remplacer(formeErreur, EcrireObjet(erreur->Liste()->Descripteur(0), nullptr),
                                          EcrireObjet(parametre.get(), nullptr)));
            // ... and, cut, ending within the second error.
            if (coupee) reponse.resize(Position(reponse, EcrireObjet(seconde, nullptr)) + 20);
            parametre.reset();
            TSingletonRamasseMiettes::Executer();  // the objects written
            const int32_t avant = Temporaires();

            try {
                std::unique_ptr<TOrdreReseau> lu(LireOrdreReseau(*Lecteur(reponse)));
                EXPECT_FALSE(coupee);
                ASSERT_NE(lu, nullptr);
                lu->RendrePermanent();
                auto* lue = dynamic_cast<TOrdreDeclencherException*>(lu.get());
                ASSERT_NE(lue, nullptr);
                ASSERT_NE(lue->ErreurPourException(), nullptr);
                TObject* parametreLu = lue->ErreurPourException()->Liste()->LirePlace(0);
                ASSERT_NE(parametreLu, nullptr);
                EXPECT_EQ(parametreLu->ClassType(), classe);
                EXPECT_LT(TSingletonRamasseMiettes::IndiceDe(parametreLu), 0);  // the list's alone
                // The error's message is not a published string: the hook raises all the same.
                EXPECT_THROW(lu->TraiterReponse(), std::exception);
            } catch (const plateforme::EReadError&) {
                EXPECT_TRUE(coupee);
            }
            EXPECT_GT(Temporaires(), avant);  // the errors read, left to the collector
            TSingletonRamasseMiettes::Executer();
        }
    }
}

}  // namespace

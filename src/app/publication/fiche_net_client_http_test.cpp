// The client data module's events -> state, flags and logged message; the server version check; closing
// the base twice; the connection state machine's steps (with the module's events standing in for the
// server), the unattended return after a lost connection and the stop after a refused server.
#include "app/publication/fiche_net_client_http.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/environnement_test.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fermer_base.h"
#include "app/publication/machine_etats_client.h"
#include "app/registre.h"
#include "clientserver/codec/trace_simple.h"
#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "clientserver/dataclient/application_reseau.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/session/resultat_reponse_login.h"
#include "clientserver/transport/communication_tcp_client.h"
#include "clientserver/transport/minuteur.h"
#include "clientserver/userbase/essai_base_utilisateurs_test.h"
#include "foundation/system/version.h"
#include "foundation/trace/traceur_format.h"
#include "i18n/dictionnaire.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "platform/streams/flux_memoire.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/global/fiche_globales.h"
#include "timetable/parameters/parametres_base.h"

namespace {

TypeVersion Version(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    TypeVersion v;
    v.Majeur = a;
    v.Mineur = b;
    v.Release = c;
    v.Build = d;
    return v;
}

class TPublicationEssai : public IModulePublication {
  public:
    std::string Nom;
    bool Controle = true;
    int Activations = 0, Actualisations = 0;
    std::string NomPlanning() override { return Nom; }
    bool ControleLoginRequis() override { return Controle; }
    void SetControleLoginRequis(bool V) override { Controle = V; }
    bool Activation() override {
        ++Activations;
        return true;
    }
    void ActualiserCommandes() override { ++Actualisations; }
};

class FicheNetClientHttp : public testing::Test {
  protected:
    void SetUp() override {
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        Ecran = std::make_unique<TEcranClientNouveau>(fiche.get());
        Ecran->SurChangementEtat = [this](std::uint8_t a, std::uint8_t n) { Trace.push_back({a, n}); };
        Module = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *Ecran);
        Module->DesActivationServiceWeb = [this] { ++Desactivations; };
        Fermetures = 0;
        Module->Fiche().FermerBase = [this] { ++Fermetures; };
    }
    THorlogeManuelle Horloge;
    std::unique_ptr<TEcranClientNouveau> Ecran;
    std::unique_ptr<TFicheNetClientHttp> Module;
    std::vector<std::pair<int, int>> Trace;
    int Desactivations = 0, Fermetures = 0;
};

TEST_F(FicheNetClientHttp, ServerVersionSixZeroSevenOnThreePartsIsAccepted) {
    EXPECT_TRUE(Module->ClientDonneesVerifierVersionServeur(Version(6, 0, 7, 9)));
    EXPECT_FALSE(Module->ErreurConnexion);
    EXPECT_FALSE(Module->ClientDonneesVerifierVersionServeur(Version(6, 0, 8, 2)));
    EXPECT_TRUE(Module->ErreurConnexion);
    EXPECT_TRUE(Module->ConnexionRefusee);
}

TEST_F(FicheNetClientHttp, EventsSetTheirStates) {
    Module->ClientDonneesSurConnexionServeur();
    EXPECT_EQ(Ecran->EtatClient(), 22);
    Module->ClientDonneesSurReceptionHostServeur(true);
    EXPECT_EQ(Ecran->EtatClient(), 23);
    // The version accepted when the server numbers the connection accepts it as well.
    Ecran->SetEtatClient(22);
    Module->ClientDonneesSurVersionServeurAcceptee();
    EXPECT_EQ(Ecran->EtatClient(), 23);
    Ecran->IdentifiantLogin = "KXF";
    Module->Fiche().SetProfilServeurConnecte(5);
    Ecran->SetEtatClient(26);
    Module->ClientDonneesSurReponseLogin(MotDePasseIncorrect);
    EXPECT_EQ(Ecran->EtatClient(), 24);
    EXPECT_TRUE(Module->DernierCodeAccepte.empty()) << "a refused code is never remembered";
    EXPECT_EQ(Module->Fiche().ProfilServeurConnecte(), 0);
    EXPECT_TRUE(Ecran->UtilisateurConnecte().empty());
    Ecran->SetEtatClient(26);
    Ecran->LoginSaisiParUtilisateur = true;  // typed in the login dialog
    Module->ClientDonneesSurReponseLogin(LoginOk);
    EXPECT_EQ(Ecran->EtatClient(), 27);
    EXPECT_EQ(Ecran->UtilisateurConnecte(), "KXF");
    // The code that worked is what the login dialog shows next, in this run and the next one.
    EXPECT_EQ(Module->DernierCodeAccepte, "KXF");
    {
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        TEcranClientNouveau ecran(fiche.get());
        TFicheNetClientHttp suivant(std::move(fiche), ecran);
        suivant.ChargerParametresConnexion();
        EXPECT_EQ(suivant.DernierCodeAccepte, "KXF");
    }
    // A second login on a connection that already received the base goes to 29 at once.
    Module->BaseRecue = true;
    Ecran->SetEtatClient(26);
    Module->ClientDonneesSurReponseLogin(LoginOk);
    EXPECT_EQ(Ecran->EtatClient(), 29);
}

// Only a login typed in the login dialog connects its user once accepted (and so unlocks the window); the
// data client's login with the kept credentials (a reconnection) is accepted and goes on to the base, its
// user connecting nobody and leaving the window's user as it is. The typed login's mark is used by one
// answer, and forgotten by a refusal and by the connection's loss before the answer. The guest's code typed
// there, in an answer that names no user, connects nobody.
TEST_F(FicheNetClientHttp, OnlyALoginTypedInTheDialogConnectsItsUser) {
    const auto accepte = [this] {
        Ecran->SetEtatClient(26);
        Module->ClientDonneesSurReponseLogin(LoginOk);
    };
    const struct {
        const char* Nom;
        bool Saisi;
        const char* Avant;            // the window's user before
        std::function<void()> Entre;  // between the validation and the accepted answer
        const char* Apres;
        const char* Identifiant = "KXF";
    } cas[] = {
        {"saisi", true, "", [] {}, "KXF"},
        {"saisi par un autre que le connecte", true, "ADM", [] {}, "KXF"},
        {"identifiants gardes (reconnexion)", false, "", [] {}, ""},
        {"identifiants gardes, une personne connectee", false, "ADM", [] {}, "ADM"},
        {"saisi puis refuse", true, "",
         [this] {
             Ecran->SetEtatClient(26);
             Module->ClientDonneesSurReponseLogin(MotDePasseIncorrect);
         },
         ""},
        {"saisi puis connexion perdue", true, "", [this] { Module->ClientDonneesSurDeconnexionServeur(); },
         ""},
        {"l'invite saisi", true, "", [] {}, "", "HWK"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Ecran->DefinirUtilisateurConnecte(c.Avant);
        Ecran->IdentifiantLogin = c.Identifiant;
        Ecran->LoginSaisiParUtilisateur = c.Saisi;
        c.Entre();
        accepte();
        EXPECT_EQ(Ecran->EtatClient(), 27);
        EXPECT_EQ(Ecran->UtilisateurConnecte(), c.Apres);
        EXPECT_FALSE(Ecran->LoginSaisiParUtilisateur);
        // A second accepted answer (the server's order of reconnection) connects nobody more.
        Ecran->DefinirUtilisateurConnecte("");
        accepte();
        EXPECT_EQ(Ecran->UtilisateurConnecte(), "");
    }
}

// A login the server refuses disconnects its user from the window when he is the one connected there: the
// kept login sent again at the server's order of reconnection, or in state 26; the caption then names nobody.
// Another user connected to the window stays. With the window's rules, their lock does it (the hook).
TEST_F(FicheNetClientHttp, ARefusedLoginDisconnectsItsUserFromTheWindow) {
    const struct {
        const char* Nom;
        bool Reconnexion;
        const char* Avant;
        const char* Identifiant;
        const char* Apres;
    } cas[] = {
        {"the kept login refused at the server's order of reconnection", true, "MAR", "MAR", ""},
        {"the kept login refused in state 26", false, "MAR", "MAR", ""},
        {"another user connected to the window", true, "ADM", "MAR", "ADM"},
        {"nobody connected", false, "", "MAR", ""},
    };
    TKsClientDonnees& client = Module->Fiche().ClientDonnees();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Ecran->DefinirUtilisateurConnecte(c.Avant);
        Ecran->IdentifiantLogin = c.Identifiant;
        Ecran->SetEtatClient(c.Reconnexion ? 30 : 26);
        if (c.Reconnexion) client.SurReconnexion(client);
        Module->ClientDonneesSurReponseLogin(MotDePasseIncorrect);
        EXPECT_EQ(Ecran->EtatClient(), 24);
        EXPECT_EQ(Ecran->UtilisateurConnecte(), c.Apres);
    }
    int verrouillages = 0;
    Ecran->SurDeconnexionUtilisateur = [&] { ++verrouillages; };
    Ecran->DefinirUtilisateurConnecte("MAR");
    Ecran->SetEtatClient(26);
    Module->ClientDonneesSurReponseLogin(LoginInconnu);
    EXPECT_EQ(verrouillages, 1);
}

// A login answer outside state 26 (the server's own initiative) and a host record outside state 22 (sent
// again in the session) change nothing: no state, no profile, no flag; the login answer is logged, the host
// record once the base is published; a version accepted outside state 22 (a new connection number in the
// session) changes nothing either, silently.
TEST_F(FicheNetClientHttp, AnswersNobodyAskedForAreLoggedAndIgnored) {
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    Ecran->IdentifiantLogin = "KXF";
    Ecran->LoginSaisiParUtilisateur = true;
    const struct {
        std::uint8_t Etat;
        std::function<void()> Evenement;
        std::string Journal;
    } cas[] = {
        {30, [this] { Module->ClientDonneesSurReponseLogin(MotDePasseIncorrect); },
         "R\xE9"
         "ponse de login 3 ignor\xE9"
         "e (\xE9"
         "tat EnEdition)"},
        {28, [this] { Module->ClientDonneesSurReponseLogin(GroupeInconnu); },
         "R\xE9"
         "ponse de login 5 ignor\xE9"
         "e (\xE9"
         "tat EnCoursDeChargementBase)"},
        {30, [this] { Module->ClientDonneesSurReponseLogin(LoginOk); },
         "R\xE9"
         "ponse de login 0 ignor\xE9"
         "e (\xE9"
         "tat EnEdition)"},
        {30, [this] { Module->ClientDonneesSurReceptionHostServeur(true); },
         "Host du serveur re\xE7u en cours de session (\xE9tat EnEdition)"},
        // Before the base is published, silent: the host record a server sends only when asked comes
        // after the version the opening asks for, once the connection is ready (or later, on a slow line).
        {23, [this] { Module->ClientDonneesSurReceptionHostServeur(true); }, ""},
        {27, [this] { Module->ClientDonneesSurReceptionHostServeur(true); }, ""},
        {29, [this] { Module->ClientDonneesSurReceptionHostServeur(true); }, ""},
        // The version that passes when the server numbers the connection: silent outside state 22.
        {30, [this] { Module->ClientDonneesSurVersionServeurAcceptee(); }, ""},
        {23, [this] { Module->ClientDonneesSurVersionServeurAcceptee(); }, ""},
    };
    for (const auto& c : cas) {
        ui.Vider();
        Module->Fiche().SetProfilServeurConnecte(5);
        Ecran->SetEtatClient(c.Etat);
        Trace.clear();
        c.Evenement();
        // Nobody is connected to the window, even by a login typed before.
        EXPECT_TRUE(Ecran->UtilisateurConnecte().empty()) << c.Journal;
        EXPECT_EQ(Ecran->EtatClient(), c.Etat) << c.Journal;
        EXPECT_TRUE(Trace.empty()) << c.Journal;
        EXPECT_EQ(Module->Fiche().ProfilServeurConnecte(), 5) << c.Journal;
        EXPECT_FALSE(Module->LoginRefuse) << c.Journal;
        EXPECT_TRUE(ui.Messages().empty()) << c.Journal;
        EXPECT_EQ(ui.Journal(),
                  c.Journal.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Journal});
    }
}

// A server message shows its title once, as the title.
TEST_F(FicheNetClientHttp, AServerMessageCarriesItsTitleOnce) {
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    Module->ClientDonneesSurReceptionMessage("Bonjour");
    ASSERT_EQ(ui.Evenements().size(), 1u);
    EXPECT_EQ(ui.Evenements()[0].Texte, "Bonjour");
}

TEST_F(FicheNetClientHttp, ABaseThatFailedToReadIsClosedAndNothingIsPublished) {
    Ecran->SetEtatClient(28);
    Module->BaseRecue = true;
    Ecran->LoginEnvoye = true;
    Module->ClientDonneesSurLireStream(StreamBase, false);
    EXPECT_EQ(Ecran->EtatClient(), 0);
    EXPECT_FALSE(Ecran->LoginEnvoye);  // the next connection logs in again
    EXPECT_FALSE(Module->ConnexionRefusee);
    EXPECT_FALSE(Module->BaseRecue);
    EXPECT_FALSE(Module->Fiche().BaseChargee());
    // The user information arriving afterwards does not lead to publication.
    Module->ClientDonneesSurLireStream(StreamInfosUtilisateur, true);
    EXPECT_EQ(Ecran->EtatClient(), 0);
}

TEST_F(FicheNetClientHttp, UserInformationAfterTheBaseGivesState29) {
    Ecran->SetEtatClient(28);
    Module->BaseRecue = true;
    Module->Fiche().SetBaseChargee(true);
    Module->ClientDonneesSurLireStream(StreamBase, true);
    EXPECT_EQ(Ecran->EtatClient(), 28);
    Module->ClientDonneesSurLireStream(StreamInfosUtilisateur, true);
    EXPECT_EQ(Ecran->EtatClient(), 29);
}

// Only a connection that was made and that this program did not close itself is reported as interrupted.
TEST_F(FicheNetClientHttp, OnlyALostConnectionIsReportedAsInterrupted) {
    struct Cas {
        std::uint8_t Etat;
        bool Demandee;
        bool Signalee;
    };
    for (const Cas& c :
         {Cas{21, false, false}, Cas{30, true, false}, Cas{30, false, true}, Cas{24, false, true}}) {
        plateforme::TInterfaceUtilisateurEnregistreuse ui;
        Ecran->SetEtatClient(c.Etat);
        Ecran->DeconnexionDemandee = c.Demandee;
        Module->ClientDonneesSurDeconnexionServeur();
        std::size_t messages = 0;
        for (const auto& e : ui.Evenements())  // the messages, not the progress window's hiding
            if (e.Genre == plateforme::TInterfaceUtilisateurEnregistreuse::EGenre::Message ||
                e.Genre == plateforme::TInterfaceUtilisateurEnregistreuse::EGenre::MessageAvecDelai)
                ++messages;
        EXPECT_EQ(messages, c.Signalee ? 1u : 0u) << int(c.Etat) << " " << c.Demandee;
        EXPECT_EQ(Ecran->EtatClient(), 0);
    }
    // A new connection clears the deliberate close.
    Ecran->DeconnexionDemandee = true;
    Module->ClientDonneesSurConnexionServeur();
    EXPECT_FALSE(Ecran->DeconnexionDemandee);
}

TEST_F(FicheNetClientHttp, ALostConnectionClosesTheBaseAndStopsPublication) {
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    Ecran->SetEtatClient(30);
    Ecran->LoginEnvoye = true;
    Module->BaseRecue = true;
    Module->Fiche().SetBaseChargee(true);
    Module->Fiche().SetProfilServeurConnecte(5);
    Module->ClientDonneesSurDeconnexionServeur();
    EXPECT_EQ(Ecran->EtatClient(), 0);
    EXPECT_EQ(Fermetures, 1);
    EXPECT_EQ(Desactivations, 1);
    EXPECT_FALSE(Module->BaseRecue);
    EXPECT_FALSE(Module->Fiche().BaseChargee());
    EXPECT_EQ(Module->Fiche().ProfilServeurConnecte(), 0);
    EXPECT_FALSE(Ecran->LoginEnvoye);
    EXPECT_FALSE(Module->ErreurConnexion);
    // A transfer it cut leaves no progress window.
    ASSERT_FALSE(ui.Evenements().empty());
    EXPECT_EQ(ui.Evenements()[0].Genre,
              plateforme::TInterfaceUtilisateurEnregistreuse::EGenre::ProgressionMasquee);
}

TEST_F(FicheNetClientHttp, ServerDisconnectionKinds) {
    struct Cas {
        std::uint8_t Genre;
        bool Erreur;
    };
    for (const Cas c : {Cas{2, false}, Cas{3, false}, Cas{5, true}, Cas{6, true}, Cas{7, true}}) {
        Module->EffacerErreurs();
        Module->FinInterdiction = 0;
        Module->BaseRecue = true;
        Module->Fiche().SetBaseChargee(true);
        Module->ClientDonneesDeconnexionApplicatif(c.Genre, 2);
        EXPECT_EQ(Module->ErreurConnexion, c.Erreur) << int(c.Genre);
        EXPECT_EQ(Module->ConnexionRefusee, c.Erreur) << int(c.Genre);
        EXPECT_FALSE(Module->BaseRecue);
        EXPECT_FALSE(Module->Fiche().BaseChargee());
        EXPECT_EQ(Module->FinInterdiction > 0, c.Genre == 7) << int(c.Genre);
    }
}

std::string TexteCleFicheHttp(const char* Cle) {
    std::string t;
    Traduire(Cle, t);
    return t;
}

// The refusals of a login: their messages, the service's own when run as one, the planning named for an
// unknown group (read before the profile number is reset).
TEST_F(FicheNetClientHttp, LoginRefusalsShowTheirMessages) {
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    essai_base::Recevoir(Module->Fiche().BaseUtilisateurs(), dbpeer::ScenarioEssai());
    Ecran->IdentifiantLogin = "KXF";
    const std::string refus = TexteCleFicheHttp("ZrServeurPrincipalNouveauLoginIncorrect");
    const std::string service = TexteCleFicheHttp("EcrNetClientServiceLoginIncorrect");
    const std::string groupe =
        FormaterTexte(TexteCleFicheHttp("EcrLicencesGroupeInconnu1"), {"KXF", "Principal"}) + "\r\n" +
        TexteCleFicheHttp("EcrLicencesGroupeInconnu2");
    ASSERT_FALSE(service.empty());
    const struct {
        std::uint8_t Reponse;
        bool ModeService;
        std::vector<std::string> Messages;
    } cas[] = {
        {MotDePasseIncorrect, false, {refus}},
        {MotDePasseIncorrect, true, {refus, service}},
        {LoginInconnu, true, {refus, service}},
        {GroupeInconnu, false, {groupe}},
        {GroupeInconnu, true, {groupe}},
        {UtilisateurDejaLogue, true, {TexteCleFicheHttp("EcrNetClientLoginDejaLogue")}},
    };
    for (const auto& c : cas) {
        ui.Vider();
        Module->ModeService = c.ModeService;
        Module->Fiche().SetProfilServeurConnecte(5);
        Ecran->SetEtatClient(26);
        Module->ClientDonneesSurReponseLogin(c.Reponse);
        EXPECT_EQ(ui.Messages(), c.Messages) << int(c.Reponse) << " " << c.ModeService;
        EXPECT_EQ(Module->Fiche().ProfilServeurConnecte(), 0);
        EXPECT_EQ(Ecran->EtatClient(), 24);
    }
}

// A socket error of the TCP communication, through the transport's own handler slot: the message names the
// error and the server's address and port, closes itself after 25 s (none for the server's own close); only a
// connection error stops the automatic reconnection.
TEST_F(FicheNetClientHttp, ASocketErrorShowsItsMessageAndAConnectionErrorStopsTheRetries) {
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    TCommunicationTcpClient* tcp = Module->Fiche().ClientDonnees().CommunicationTcp();
    ASSERT_NE(tcp, nullptr);
    ASSERT_TRUE(tcp->SurErreurSocket);
    // The address with the port tried.
    const std::string adresse = Module->Fiche().ClientDonnees().AdresseIpServeur() + ':' +
                                Module->Fiche().ClientDonnees().PortTcpServeur();
    const struct {
        TErrorEvent Genre;
        const char* Cle;
        bool Erreur;
    } cas[] = {
        {TErrorEvent::eeGeneral, "VclCommTcpErreurGenerale", false},
        {TErrorEvent::eeSend, "VclCommTcpErreurEnvoi", false},
        {TErrorEvent::eeReceive, "VclCommTcpErreurLecture", false},
        {TErrorEvent::eeConnect, "VclCommTcpErreurConnexion", true},
        {TErrorEvent::eeDisconnect, nullptr, false},  // the server's close: the lost connection tells it
        {TErrorEvent::eeAccept, "VclCommTcpErreurAcceptationConnexion", false},
        {TErrorEvent::eeLookup, "VclCommTcpErreurInconnue", false},
    };
    for (const auto& c : cas) {
        ui.Vider();
        Module->EffacerErreurs();
        int code = 10061;
        tcp->SurErreurSocket(*tcp, c.Genre, code);
        EXPECT_EQ(code, 0) << static_cast<int>(c.Genre);
        EXPECT_EQ(Module->ErreurConnexion, c.Erreur) << static_cast<int>(c.Genre);
        const auto e = ui.Evenements();
        if (c.Cle == nullptr) {
            EXPECT_TRUE(e.empty());
            continue;
        }
        ASSERT_EQ(e.size(), 1u) << c.Cle;
        EXPECT_EQ(e[0].Genre, plateforme::TInterfaceUtilisateurEnregistreuse::EGenre::MessageAvecDelai);
        EXPECT_EQ(e[0].Delai, 25000);
        EXPECT_TRUE(e[0].Titre.empty());
        EXPECT_EQ(e[0].Texte, FormaterTexte(TexteCleFicheHttp("VclCommTcpErreurReseauFormat"),
                                            {TexteCleFicheHttp(c.Cle), adresse}) +
                                  "\r\n" + TexteCleFicheHttp("VclCommTcpVerifierParametresReseau"))
            << c.Cle;
    }
}

// A stream the server asks of this client: the user information of network base 0 is written under the
// progress window; without a base, or for another kind, it is refused (and the window hidden all the same).
TEST_F(FicheNetClientHttp, AStreamAskedOfThisClientIsWrittenUnderTheProgressWindow) {
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    using G = plateforme::TInterfaceUtilisateurEnregistreuse::EGenre;
    std::vector<std::uint8_t> donnees;
    TNetBase* precedente = NetBaseZero();
    DefinirNetBaseZero(nullptr);
    EXPECT_FALSE(Module->ClientDonneesSurPreparerStream(StreamInfosUtilisateur, donnees));
    EXPECT_FALSE(Module->ClientDonneesSurPreparerStream(StreamBase, donnees));
    EXPECT_FALSE(Module->ClientDonneesSurPreparerStream(9, donnees));
    {
        TNetBase base;
        DefinirNetBaseZero(&base);
        ui.Vider();
        ASSERT_TRUE(Module->ClientDonneesSurPreparerStream(StreamInfosUtilisateur, donnees));
        EXPECT_FALSE(donnees.empty());
        const auto e = ui.Evenements();
        ASSERT_EQ(e.size(), 2u);
        EXPECT_EQ(e[0].Genre, G::ProgressionAffichee);
        EXPECT_EQ(e[0].Texte, TexteCleFicheHttp("EcranVelStreamInfosutilisateurVersServeur"));
        EXPECT_EQ(e[1].Genre, G::ProgressionMasquee);
        // The base itself only once it is loaded.
        EXPECT_FALSE(Module->ClientDonneesSurPreparerStream(StreamBase, donnees));
        DefinirNetBaseZero(nullptr);
    }
    DefinirNetBaseZero(precedente);
}

// A base received: the chunks move the progress window on (text unchanged), the read shows its own text
// from 0 of 100, and the window hides once the stream is read (here refused: nothing reads it).
TEST_F(FicheNetClientHttp, ABaseLoadShowsAndHidesTheProgress) {
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    using G = plateforme::TInterfaceUtilisateurEnregistreuse::EGenre;
    TKsClientDonnees& c = Module->Fiche().ClientDonnees();
    ASSERT_TRUE(c.SurProgressionStream);
    ASSERT_TRUE(c.SurLireStream);
    Ecran->SetEtatClient(28);
    c.SurProgressionStream(c, StreamBase, 4096, 10000);
    plateforme::TMemoryStream flux;
    c.SurLireStream(c, flux, StreamBase, "");
    const auto e = ui.Evenements();
    std::vector<G> progression;
    for (const auto& x : e)
        if (x.Genre == G::Progression || x.Genre == G::ProgressionAffichee ||
            x.Genre == G::ProgressionMasquee)
            progression.push_back(x.Genre);
    ASSERT_GE(progression.size(), 3u);
    EXPECT_EQ(progression[0], G::Progression);
    EXPECT_EQ(progression[1], G::Progression);
    EXPECT_EQ(progression.back(), G::ProgressionMasquee);
    const auto premier =
        std::find_if(e.begin(), e.end(), [](const auto& x) { return x.Genre == G::Progression; });
    ASSERT_NE(premier, e.end());
    EXPECT_TRUE(premier->Texte.empty());
    EXPECT_EQ(premier->Valeur, 4096);
    EXPECT_EQ(premier->Maximum, 10000);
    const auto lecture =
        std::find_if(premier + 1, e.end(), [](const auto& x) { return x.Genre == G::Progression; });
    ASSERT_NE(lecture, e.end());
    EXPECT_EQ(lecture->Texte, TexteCleFicheHttp("EcranVelLectureDeLaBase"));
    EXPECT_EQ(lecture->Valeur, 0);
    EXPECT_EQ(lecture->Maximum, 100);
    EXPECT_EQ(Ecran->EtatClient(), 0);  // the base that could not be read is not published
}

TEST_F(FicheNetClientHttp, ClosingTheBaseTwiceFreesItOnce) {
    Module->Fiche().SetBaseChargee(true);
    FermerBase(Module->Fiche(), true);
    FermerBase(Module->Fiche(), true);
    EXPECT_EQ(Fermetures, 1);
    EXPECT_FALSE(Module->Fiche().BaseChargee());
}

// The base file of the global data module: after the user information it names network base 0 and is
// loaded; closing the base unloads it and clears its modified flag and the base parameters'.
TEST_F(FicheNetClientHttp, TheBaseFileFollowsTheReplicaReceivedAndClosed) {
    class TApplicationEssai : public IApplicationReseau {
      public:
        TNetBase* NetBase(std::int32_t Indice) override { return Indice == 0 ? &Base : nullptr; }
        bool BaseExiste(std::int32_t Indice) const override { return Indice == 0; }
        TVelNetBase Base;
    } application;
    application.Base.NomBase = "/srv/torvendalique/Bases/EDT 2026.KRN";
    IApplicationReseau* avant = ApplicationReseau();
    DefinirApplicationReseau(&application);
    {
        TFicheGlobales globales;
        Ecran->SetEtatClient(28);
        Module->BaseRecue = true;
        Module->Fiche().SetBaseChargee(true);
        Module->ClientDonneesSurLireStream(StreamInfosUtilisateur, true);
        EXPECT_EQ(Ecran->EtatClient(), 29);
        EXPECT_EQ(globales.FichierKrn.NomFichier(), application.Base.NomBase);
        EXPECT_TRUE(globales.FichierKrn.Charge());

        globales.FichierKrn.SetModifie(true);
        ParametresBase().Modifie = true;
        FermerBase(Module->Fiche(), true);
        EXPECT_EQ(Fermetures, 1);
        EXPECT_FALSE(globales.FichierKrn.Charge());
        EXPECT_FALSE(globales.FichierKrn.Modifie());
        EXPECT_FALSE(ParametresBase().Modifie);
        // The base file alone loaded still closes the base.
        globales.FichierKrn.SetCharge(true);
        FermerBase(Module->Fiche(), true);
        EXPECT_EQ(Fermetures, 2);
        EXPECT_FALSE(globales.FichierKrn.Charge());
    }
    DefinirApplicationReseau(avant);
}

TEST_F(FicheNetClientHttp, StateTraceNamesAndSameStateTwice) {
    EXPECT_EQ(NomEtatClient(0), "SuspendreRechercheControleur");
    EXPECT_EQ(NomEtatClient(30), "EnEdition");
    EXPECT_EQ(NomEtatClient(5), "? ? ? ? ? ? ?");
    Trace.clear();
    Ecran->GetEtatClientChange();
    Ecran->SetEtatClient(20);
    Ecran->SetEtatClient(20);
    EXPECT_EQ(Trace.size(), 1u);
    EXPECT_TRUE(Ecran->GetEtatClientChange());
    EXPECT_FALSE(Ecran->GetEtatClientChange());
}

// The records the base's read refused go to the state trace, one line per table that refused some.
TEST(ArticlesRefuses, TheCountOfEachTableGoesToTheStateTrace) {
    TDossierTemporaire dossier("refuses");
    const std::string fichier = (dossier.Chemin / "Etats.traces").string();
    TTraceSimple trace("EtatClient", false, false, fichier);
    trace.SetNiveau(1);
    TNetBase base;
    TypeTableXi tables[3] = {};
    TNetXi* a = base.AjouterNetXi<TNetXi>(&tables[0], 8, "Enseignants", ".ENS", true, false);
    base.AjouterNetXi<TNetXi>(&tables[1], 8, "Salles", ".SAL", true, false);
    TNetXi* c = base.AjouterNetXi<TNetXi>(&tables[2], 8, "Cours", ".COU", true, false);
    a->NombreArticlesRefuses = 2;
    c->NombreArticlesRefuses = 1;
    TracerArticlesRefuses(base, trace);
    std::ifstream f(fichier, std::ios::binary);
    const std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(texte,
              "2 article(s) refus\xE9(s) : table .ENS\r\n"
              "1 article(s) refus\xE9(s) : table .COU\r\n");
}

// The connection settings: the scope whose "Derniere Sauvegarde" is not older wins for every value (the
// machine scope on equal dates); the reconnection delay read with them.
TEST(ParametresConnexion, TheNewerScopeWinsForEveryValue) {
    struct Cas {
        const char* DateMachine;
        const char* DateUtilisateur;
        const char* Adresse;
    };
    for (const Cas c : {Cas{"01/02/2020 10:00:00", "01/02/2020 10:00:01", "127.0.0.2"},
                        Cas{"02/02/2020 00:00:00", "01/02/2020 23:59:59", "127.0.0.1"},
                        Cas{"01/02/2020 10:00:00", "01/02/2020 10:00:00", "127.0.0.1"}}) {
        TRegistre r;
        r.SetRacine("Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion");
        r.EcrireChaineMachine("Derniere Sauvegarde", c.DateMachine);
        r.EcrireChaineMachine("Adresse IP du Serveur", "127.0.0.1");
        r.EcrireChaineMachine("Port TCP du Serveur", "41001");
        r.EcrireEntierMachine("Delai Reconnexion", 4);
        r.EcrireChaineUtilisateur("Derniere Sauvegarde", c.DateUtilisateur);
        r.EcrireChaineUtilisateur("Adresse IP du Serveur", "127.0.0.2");
        r.EcrireChaineUtilisateur("Port TCP du Serveur", "41002");
        r.EcrireEntierUtilisateur("Delai Reconnexion", 9);
        THorlogeManuelle horloge;
        auto fiche = std::make_unique<TFicheNetClient>(&horloge);
        TFicheNetClient& f = *fiche;
        TEcranClientNouveau ecran(&f);
        TFicheNetClientHttp module(std::move(fiche), ecran);
        const bool machine = std::string(c.Adresse) == "127.0.0.1";
        EXPECT_EQ(f.ClientDonnees().AdresseIpServeur(), c.Adresse)
            << c.DateMachine << " " << c.DateUtilisateur;
        EXPECT_EQ(f.ClientDonnees().PortTcpServeur(), machine ? "41001" : "41002");
        EXPECT_EQ(module.DelaiReconnexion, machine ? 4 : 9);
        EXPECT_EQ(module.ModeConnexion, 2);
    }
}

// A value of the user file refused at a start that read the user file first (its date the newer) is still
// read first after a save, which keeps it as written: the next start refuses it again, says it and keeps the
// default, never the machine file's value for it.
TEST(ParametresConnexion, ARefusedValueOfTheFileReadFirstStaysFirstAfterASave) {
    TRegistre r;
    r.SetRacine("Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion");
    r.EcrireChaineMachine("Derniere Sauvegarde", "01/02/2020 10:00:00");
    r.EcrireChaineMachine("Adresse IP du Serveur", "127.0.0.2");
    r.EcrireChaineMachine("Port TCP du Serveur", "41001");
    r.EcrireChaineUtilisateur("Derniere Sauvegarde", "01/02/2020 10:00:01");
    r.EcrireChaineUtilisateur("Adresse IP du Serveur", "127.0.0.5\\");
    r.EcrireChaineUtilisateur("Port TCP du Serveur", "41002");
    std::string defaut;
    for (int demarrage = 1; demarrage <= 3; ++demarrage) {
        SCOPED_TRACE(demarrage);
        THorlogeManuelle horloge;
        auto fiche = std::make_unique<TFicheNetClient>(&horloge);
        TFicheNetClient& f = *fiche;
        TEcranClientNouveau ecran(&f);
        TFicheNetClientHttp module(std::move(fiche), ecran);
        if (demarrage == 1) defaut = f.ClientDonnees().AdresseIpServeur();
        EXPECT_NE(defaut, "127.0.0.2");
        EXPECT_EQ(f.ClientDonnees().AdresseIpServeur(), defaut);
        EXPECT_EQ(f.ClientDonnees().PortTcpServeur(), "41002");
        ASSERT_EQ(module.ReglagesRefuses().size(), 1u);
        EXPECT_EQ(module.ReglagesRefuses()[0].Nom, "Adresse IP du Serveur");
        module.EnregistrerParametresConnexion();
        EXPECT_EQ(r.LireChaineUtilisateur("Adresse IP du Serveur", ""), "127.0.0.5\\");
    }
}

// One copy of the program as the tests make it: its connection settings read at its construction, from the
// settings folders in force then.
struct TCopieProgramme {
    THorlogeManuelle Horloge;
    std::unique_ptr<TFicheNetClient> Fiche = std::make_unique<TFicheNetClient>(&Horloge);
    TFicheNetClient& F = *Fiche;
    TEcranClientNouveau Ecran{&F};
    TFicheNetClientHttp Module{std::move(Fiche), Ecran};
    TKsClientDonnees& Client() { return F.ClientDonnees(); }
};

// The settings folders of a test: the machine folder shared, a user folder per account; the variables are
// given back at the end.
class TDossiersReglages {
  public:
    TDossiersReglages() : dossier_("copies") {
        for (int i = 0; i < 2; ++i)
            if (const char* v = std::getenv(kNoms[i])) anciens_[i] = v;
        ::setenv(plateforme::kVariableReglagesMachine, (dossier_.Chemin / "machine").c_str(), 1);
        Utilisateur(0);
    }
    ~TDossiersReglages() {
        for (int i = 0; i < 2; ++i) {
            if (anciens_[i])
                ::setenv(kNoms[i], anciens_[i]->c_str(), 1);
            else
                ::unsetenv(kNoms[i]);
        }
    }
    // The user folder of account Compte from now on.
    void Utilisateur(int Compte) {
        ::setenv(plateforme::kVariableReglagesUtilisateur,
                 (dossier_.Chemin / ("utilisateur" + std::to_string(Compte))).c_str(), 1);
    }

  private:
    static constexpr const char* kNoms[2] = {plateforme::kVariableReglagesMachine,
                                             plateforme::kVariableReglagesUtilisateur};
    TDossierTemporaire dossier_;
    std::optional<std::string> anciens_[2];
};

// Two copies of the program on one machine settings file (two program folders), of one account or of two:
// the administrator changes the server in one and saves; the other, left untouched (or with only its port
// changed), is closed last and saves: the next start of either account reads the new server (and the other
// copy's port). A copy that changed nothing writes nothing, not even the date.
TEST(ParametresConnexion, ACopyWritesOnlyWhatItChangedAndKeepsWhatAnotherSaved) {
    const struct {
        const char* Nom;
        bool DeuxComptes;
        bool PortChangeParB;
    } cas[] = {
        {"one account, B untouched", false, false},
        {"two accounts, B untouched", true, false},
        {"one account, B changes its port", false, true},
        {"two accounts, B changes its port", true, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TDossiersReglages dossiers;
        TRegistre r;
        r.SetRacine("Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion");
        for (const int compte : {0, 1}) {
            dossiers.Utilisateur(compte);
            r.EcrireChaine("Derniere Sauvegarde", "01/02/2020 10:00:00");
            r.EcrireChaine("Adresse IP du Serveur", "10.0.0.1");
            r.EcrireChaine("Port TCP du Serveur", "41001");
        }
        const int compteB = c.DeuxComptes ? 1 : 0;
        dossiers.Utilisateur(0);
        TCopieProgramme a;
        dossiers.Utilisateur(compteB);
        TCopieProgramme b;
        EXPECT_EQ(b.Client().AdresseIpServeur(), "10.0.0.1");
        // A: the administrator's change, saved.
        dossiers.Utilisateur(0);
        a.Client().SetAdresseIpServeur("10.0.0.2");
        a.Module.EnregistrerParametresConnexion();
        a.Module.EnregistrerParametresConnexion();  // the window's end after the frame's: nothing more
        // B, closed last.
        dossiers.Utilisateur(compteB);
        const std::string avantB = r.LireChaineUtilisateur("Derniere Sauvegarde", "");
        if (c.PortChangeParB) b.Client().SetPortTcpServeur("41009");
        b.Module.EnregistrerParametresConnexion();
        if (!c.PortChangeParB) EXPECT_EQ(r.LireChaineUtilisateur("Derniere Sauvegarde", ""), avantB);
        for (const int compte : {0, 1}) {
            SCOPED_TRACE(compte);
            dossiers.Utilisateur(compte);
            TCopieProgramme suivante;
            EXPECT_EQ(suivante.Client().AdresseIpServeur(), "10.0.0.2");
            EXPECT_EQ(suivante.Client().PortTcpServeur(), c.PortChangeParB ? "41009" : "41001");
        }
    }
}

// The date a save writes, and what it keeps read first. A machine file dated ahead of the clock: a save that
// keeps a refused value of the user file read first dates the user file past it (not back to the clock's
// time), so that the next start reads the user file first again and refuses that value again. A user file
// read first (the newer) whose values differ from the machine file's: a save of one change dates both files
// alike (the machine file then read first) and the values not changed still read as the user file held them.
TEST(ParametresConnexion, ASaveKeepsTheFileReadFirstAndTheValuesItDidNotChange) {
    TDossiersReglages dossiers;
    TRegistre r;
    r.SetRacine("Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion");
    {
        SCOPED_TRACE("a machine file dated ahead");
        r.EcrireChaineMachine("Derniere Sauvegarde", "01/01/2099 00:00:00");
        r.EcrireChaineMachine("Adresse IP du Serveur", "127.0.0.2");
        r.EcrireChaineUtilisateur("Derniere Sauvegarde", "01/01/2099 00:00:01");
        r.EcrireChaineUtilisateur("Adresse IP du Serveur", "127.0.0.5\\");
        {
            TCopieProgramme copie;
            ASSERT_EQ(copie.Module.ReglagesRefuses().size(), 1u);
            copie.Client().SetPortTcpServeur("41005");
            copie.Module.EnregistrerParametresConnexion();
        }
        EXPECT_EQ(r.LireChaineUtilisateur("Derniere Sauvegarde", ""), "01/01/2099 00:00:01");
        EXPECT_EQ(r.LireChaineMachine("Derniere Sauvegarde", ""), "01/01/2099 00:00:00");
        TCopieProgramme suivante;
        EXPECT_EQ(suivante.Module.ReglagesRefuses().size(), 1u);
        EXPECT_NE(suivante.Client().AdresseIpServeur(), "127.0.0.2");
        EXPECT_EQ(suivante.Client().PortTcpServeur(), "41005");
    }
    {
        SCOPED_TRACE("a user file read first");
        r.EcrireChaineMachine("Derniere Sauvegarde", "01/02/2020 10:00:00");
        r.EcrireChaineMachine("Adresse IP du Serveur", "127.0.0.1");
        r.EcrireChaineMachine("Port TCP du Serveur", "41001");
        r.EcrireChaineUtilisateur("Derniere Sauvegarde", "01/02/2020 10:00:01");
        r.EcrireChaineUtilisateur("Adresse IP du Serveur", "127.0.0.3");
        r.EcrireChaineUtilisateur("Port TCP du Serveur", "41002");
        {
            TCopieProgramme copie;
            EXPECT_EQ(copie.Client().PortTcpServeur(), "41002");
            copie.Client().SetAdresseIpServeur("127.0.0.4");
            copie.Module.EnregistrerParametresConnexion();
        }
        EXPECT_EQ(r.LireChaineUtilisateur("Derniere Sauvegarde", ""),
                  r.LireChaineMachine("Derniere Sauvegarde", ""));
        TCopieProgramme suivante;
        EXPECT_EQ(suivante.Client().AdresseIpServeur(), "127.0.0.4");
        EXPECT_EQ(suivante.Client().PortTcpServeur(), "41002");
    }
}

class MachineEtats : public FicheNetClientHttp {
  protected:
    void SetUp() override {
        FicheNetClientHttp::SetUp();
        NouvelleMachine();
    }
    void NouvelleMachine() {
        Machine = std::make_unique<TMachineEtatsClient>(*Ecran, *Module, Publication,
                                                        [this](int delai, std::function<void()> action) {
                                                            Delai = delai;
                                                            Differe = std::move(action);
                                                        });
        Machine->Arreter = [this](int code) { Arret = code; };
        Machine->SansSurveillance = true;
    }
    std::uint8_t Pas() {
        bool done = true;
        Machine->TraiterEtatClient(done);
        return Ecran->EtatClient();
    }
    TPublicationEssai Publication;
    std::unique_ptr<TMachineEtatsClient> Machine;
    int Delai = -1, Arret = -1;
    std::function<void()> Differe;
};

TEST_F(MachineEtats, FromLoggedInToPublishing) {
    Ecran->SetEtatClient(27);
    EXPECT_EQ(Pas(), 28);
    EXPECT_EQ(Pas(), 28);  // waits for the base
    Ecran->SetEtatClient(29);
    EXPECT_EQ(Pas(), 30);
    EXPECT_EQ(Publication.Activations, 1);
    EXPECT_EQ(Pas(), 30);
    EXPECT_EQ(Publication.Actualisations, 1);
    EXPECT_EQ(Pas(), 30);  // nothing changed: not acted on again
    EXPECT_EQ(Publication.Actualisations, 1);
}

TEST_F(MachineEtats, HostAcceptedLogsInWithoutADialog) {
    Ecran->SetEtatClient(23);
    EXPECT_EQ(Pas(), 25);
    EXPECT_FALSE(Publication.Controle);
    Ecran->LoginEnvoye = true;  // already sent on this connection: straight to 27
    EXPECT_EQ(Pas(), 27);
}

// The login already sent on this connection: the kept credentials connect nobody to the window; a login
// typed in the dialog connects its user.
TEST_F(MachineEtats, ALoginAlreadySentConnectsOnlyATypedLogin) {
    for (const bool saisi : {false, true}) {
        SCOPED_TRACE(saisi);
        Ecran->DefinirUtilisateurConnecte("");
        Ecran->IdentifiantLogin = "KXF";
        Ecran->LoginEnvoye = true;
        Ecran->LoginSaisiParUtilisateur = saisi;
        Ecran->SetEtatClient(25);
        EXPECT_EQ(Pas(), 27);
        EXPECT_EQ(Ecran->UtilisateurConnecte(), saisi ? "KXF" : "");
        EXPECT_FALSE(Ecran->LoginSaisiParUtilisateur);
    }
}

TEST_F(MachineEtats, WithALoginDialogItWaitsForTheTypedLoginAndShowsTheDialogMeanwhile) {
    std::vector<bool> affichages;
    Machine->DialogueLogin = true;
    Machine->AfficherDialogueLogin = [&](bool Afficher) { affichages.push_back(Afficher); };
    Ecran->SetEtatClient(23);
    EXPECT_EQ(Pas(), 24);
    EXPECT_EQ(Pas(), 24);
    EXPECT_EQ(Pas(), 24);  // nothing typed yet
    EXPECT_EQ(affichages, std::vector<bool>{true});
    // Validated: the login goes and the dialog hides.
    Ecran->SetEtatClient(25);
    EXPECT_EQ(Pas(), 26);
    EXPECT_EQ(affichages, (std::vector<bool>{true, false}));
    // Refused: shown again, the connection kept.
    Module->ClientDonneesSurReponseLogin(MotDePasseIncorrect);
    EXPECT_EQ(Pas(), 24);
    EXPECT_EQ(affichages, (std::vector<bool>{true, false, true}));
    // Cancelled: hidden at the stopped condition.
    Ecran->SetEtatClient(0);
    EXPECT_EQ(Pas(), 1);
    EXPECT_EQ(affichages, (std::vector<bool>{true, false, true, false}));
}

// The delay 0 (which the settings accept, an earlier version wrote it) is the smallest one, not a retry at
// once: at once, an outage was about 40,000 tries a minute. After a base that was not read (a read given up
// on refused records, for one), each try downloads the whole base again, which the smallest delay did about
// 55 times a minute: the smallest delay doubles at each base not read in a row, up to a minute, a lost link
// between them changing nothing, until a base is read.
TEST_F(MachineEtats, ALostConnectionReturnsToTwoAfterTheDelay) {
    enum class TAvant { Liaison, BaseNonLue, BaseLue };
    struct Cas {
        std::int32_t Reglage;
        TAvant Avant;  // what ended the connection (BaseLue: a base read and published, then the link lost)
        int DelaiMs;
    };
    const Cas cas[] = {
        {7, TAvant::Liaison, 7000},      {1, TAvant::Liaison, 1000},     {0, TAvant::Liaison, 1000},
        {0, TAvant::BaseNonLue, 1000},   {1, TAvant::BaseNonLue, 2000},  {0, TAvant::Liaison, 1000},
        {0, TAvant::BaseNonLue, 4000},   {0, TAvant::BaseNonLue, 8000},  {0, TAvant::BaseNonLue, 16000},
        {0, TAvant::BaseNonLue, 32000},  {0, TAvant::BaseNonLue, 60000}, {1, TAvant::BaseNonLue, 60000},
        {90, TAvant::BaseNonLue, 90000}, {0, TAvant::BaseLue, 1000},     {0, TAvant::BaseNonLue, 1000},
    };
    for (std::size_t i = 0; i < std::size(cas); ++i) {
        const Cas& c = cas[i];
        SCOPED_TRACE(i);
        Module->DelaiReconnexion = c.Reglage;
        Differe = nullptr;
        if (c.Avant == TAvant::BaseNonLue) {
            Ecran->SetEtatClient(28);
            Module->ClientDonneesSurLireStream(StreamBase, false);
            ASSERT_EQ(Ecran->EtatClient(), 0);
        } else {
            if (c.Avant == TAvant::BaseLue) {
                Ecran->SetEtatClient(29);
                ASSERT_EQ(Pas(), 30);
            }
            Ecran->SetEtatClient(0);
        }
        EXPECT_EQ(Pas(), 1);
        EXPECT_EQ(Delai, c.DelaiMs) << c.Reglage;
        ASSERT_TRUE(Differe);
        EXPECT_EQ(Pas(), 1);
        Differe();
        EXPECT_EQ(Ecran->EtatClient(), 2);
        EXPECT_EQ(Arret, -1);
    }
}

TEST_F(MachineEtats, ARefusedServerStopsTheProgram) {
    Module->ClientDonneesVerifierVersionServeur(Version(6, 0, 8, 2));
    Ecran->SetEtatClient(0);
    EXPECT_EQ(Pas(), 1);
    EXPECT_EQ(Arret, 1);
    EXPECT_FALSE(Differe);
}

TEST_F(MachineEtats, ARefusedLoginWithoutADialogStopsOrRetries) {
    struct Cas {
        std::uint8_t Reponse;
        bool Arret;
    };
    for (const Cas c :
         {Cas{MotDePasseIncorrect, true}, Cas{GroupeInconnu, true}, Cas{UtilisateurDejaLogue, false}}) {
        Module->EffacerErreurs();
        Arret = -1;
        Differe = nullptr;
        Ecran->SetEtatClient(26);
        Ecran->LoginEnvoye = true;
        Module->ClientDonneesSurReponseLogin(c.Reponse);
        EXPECT_EQ(Pas(), 0);
        EXPECT_FALSE(Ecran->LoginEnvoye);
        EXPECT_EQ(Pas(), 1);
        EXPECT_EQ(Arret, c.Arret ? 1 : -1) << int(c.Reponse);
        EXPECT_EQ(static_cast<bool>(Differe), !c.Arret) << int(c.Reponse);
    }
}

TEST_F(MachineEtats, ASilentServerIsLeftAfterTheDelayAMovingTransferIsNot) {
    Module->DelaiReponse = 3;
    Ecran->SetEtatClient(27);
    EXPECT_EQ(Pas(), 28);
    EXPECT_EQ(Delai, 3000);
    ASSERT_TRUE(Differe);
    ++Module->Activite;  // a chunk arrived: checked again later
    auto verifier = std::move(Differe);
    Differe = nullptr;
    verifier();
    EXPECT_EQ(Ecran->EtatClient(), 28);
    ASSERT_TRUE(Differe);
    verifier = std::move(Differe);
    verifier();  // nothing since
    EXPECT_EQ(Ecran->EtatClient(), 0);
    EXPECT_FALSE(Module->ConnexionRefusee);

    // A check scheduled for a state that was left since does nothing.
    Ecran->SetEtatClient(27);
    EXPECT_EQ(Pas(), 28);
    verifier = std::move(Differe);
    Ecran->SetEtatClient(29);
    verifier();
    EXPECT_EQ(Ecran->EtatClient(), 29);
}

// A link the program cut for the server's silence is tried again by itself with the window as well (before,
// a window left alone stayed without its site until someone pressed "Se connecter"), and the box names the
// delays, not an internal state, and closes itself. Any other stop with the window waits for its user, and
// drops the retry of a cut still pending.
TEST_F(MachineEtats, ALinkCutForSilenceIsTriedAgainWithTheWindowToo) {
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    Module->DelaiReponse = 3;
    Module->DelaiReconnexion = 7;
    for (const bool sansSurveillance : {true, false}) {
        SCOPED_TRACE(sansSurveillance);
        Machine->SansSurveillance = sansSurveillance;
        Differe = nullptr;
        Ecran->SetEtatClient(27);
        EXPECT_EQ(Pas(), 28);
        ASSERT_TRUE(Differe);
        ui.Vider();
        std::exchange(Differe, nullptr)();  // the silence check: nothing came
        EXPECT_EQ(Ecran->EtatClient(), 0);
        EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Le serveur de donn\xE9"
                                                          "es ne r\xE9pond plus depuis 3 s : d\xE9"
                                                          "connexion, nouvel essai dans 7 s."});
        // The box closes itself: at a window nobody watches, it holds the retry no longer.
        for (const auto& e : ui.Evenements())
            if (e.Genre == plateforme::TInterfaceUtilisateurEnregistreuse::EGenre::MessageAvecDelai)
                EXPECT_GT(e.Delai, 0);
        EXPECT_EQ(Pas(), 1);
        ASSERT_TRUE(Differe);
        EXPECT_EQ(Delai, 7000);
        Module->ErreurConnexion = true;  // as a failed connection leaves it
        std::exchange(Differe, nullptr)();
        EXPECT_EQ(Ecran->EtatClient(), 2);
        EXPECT_FALSE(Module->ErreurConnexion);
    }
    // With the window, a lost link waits for its user; and a stop after a cut drops the cut's retry.
    Ecran->SetEtatClient(30);
    Module->ClientDonneesSurDeconnexionServeur();
    EXPECT_EQ(Pas(), 1);
    EXPECT_FALSE(Differe);
    Ecran->SetEtatClient(28);
    Module->ServeurMuet();
    EXPECT_EQ(Pas(), 1);
    auto reprise = std::exchange(Differe, nullptr);
    ASSERT_TRUE(reprise);
    Ecran->SetEtatClient(0);  // the user's own stop
    EXPECT_EQ(Pas(), 1);
    EXPECT_FALSE(Differe);
    reprise();
    EXPECT_EQ(Ecran->EtatClient(), 1);
}

// A machine destroyed while its retry or its silence check is pending: the action handed to the scheduler
// does nothing when it comes (before, it reached the destroyed machine).
TEST_F(MachineEtats, AnActionScheduledBeforeTheMachineWasDestroyedDoesNothing) {
    for (const std::uint8_t depart : {std::uint8_t{0}, std::uint8_t{27}}) {
        NouvelleMachine();
        Differe = nullptr;
        Ecran->SetEtatClient(depart);
        const std::uint8_t attente = Pas();
        ASSERT_TRUE(Differe) << int(depart);
        Machine.reset();
        Differe();
        EXPECT_EQ(Ecran->EtatClient(), attente) << int(depart);
    }
}

// The default timer, on Qt's event loop: a silence check left pending by a destroyed machine never fires; the
// same check of a living machine leaves the silent server. The loop runs until a timer started later than the
// check, with a later deadline, has fired.
TEST_F(FicheNetClientHttp, TheDefaultTimerOfADestroyedMachineNeverFires) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    for (const bool detruire : {false, true}) {
        TPublicationEssai publication;
        auto machine = std::make_unique<TMachineEtatsClient>(*Ecran, *Module, publication);
        Module->DelaiReponse = 1;
        Ecran->SetEtatClient(27);
        bool done = true;
        machine->TraiterEtatClient(done);
        ASSERT_EQ(Ecran->EtatClient(), 28);
        if (detruire) machine.reset();

        QEventLoop boucle;
        bool passe = false;
        QTimer::singleShot(Module->DelaiReponse * 1000 + 100, &boucle, [&] {
            passe = true;
            boucle.quit();
        });
        QTimer plafond;
        plafond.setSingleShot(true);
        QObject::connect(&plafond, &QTimer::timeout, &boucle, &QEventLoop::quit);
        plafond.start(60000);
        boucle.exec();
        ASSERT_TRUE(passe) << detruire;
        EXPECT_EQ(Ecran->EtatClient(), detruire ? 28 : 0) << detruire;
    }
}

// An outage of many tries, each entering a state that waits for the server and then losing the connection:
// with the default timers, what waits is one retry and one silence check, not one of each per try (each
// silence check used to wait its whole delay, 2 minutes by default, long after its state was left).
TEST_F(FicheNetClientHttp, WhatWaitsStaysTheSameHoweverManyTriesAnOutageTakes) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    TPublicationEssai publication;
    TMachineEtatsClient machine(*Ecran, *Module, publication);
    machine.SansSurveillance = true;
    for (int essai = 0; essai < 1000; ++essai) {
        for (const std::uint8_t etat : {std::uint8_t{21}, std::uint8_t{0}}) {
            Ecran->SetEtatClient(etat);
            bool done = true;
            machine.TraiterEtatClient(done);
        }
        ASSERT_EQ(Ecran->EtatClient(), 1);
    }
    EXPECT_EQ(machine.ActionsPlanifiees(), 2);
}

TEST_F(MachineEtats, AConnectionErrorInStateTwoStops) {
    Module->ErreurConnexion = true;
    Ecran->ForcerChangementEtatClient();
    EXPECT_EQ(Pas(), 0);
}

}  // namespace

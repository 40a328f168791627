// The client data module against the database-server test peer (loopback, in process), through the real
// event path: the version of each connection decides whether it is accepted, whether the server sends its
// host record unasked or only when asked (a refused one stops at 0 with the cause sent); a ban carries its
// length to FinInterdiction, and a later refused address still shows the ban; a stream the peer asks of this
// client is served with the user information of network base 0; a base received moves the progress window on
// and hides it.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/publication/journal_connexion.h"
#include "app/publication/machine_etats_client.h"
#include "clientserver/codec/codage.h"
#include "clientserver/codec/protocole.h"
#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/communication_tcp_client.h"
#include "clientserver/transport/minuteur.h"
#include "i18n/dictionnaire.h"
#include "pair.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "platform/streams/flux_memoire.h"
#include "scenario.h"

namespace {

// Runs the event loop until Condition holds (at most Delai ms, by default the tests' cap); answers
// Condition().
bool TournerJusquaPairHttp(const std::function<bool()>& Condition, int Delai = attente_essais::kPlafondMs) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(Delai);
    while (!Condition() && std::chrono::steady_clock::now() < fin)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return Condition();
}

std::string TraductionPair(const char* Cle) {
    std::string t;
    Traduire(Cle, t);
    return t;
}

class FicheNetClientHttpPair : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(QCoreApplication::instance(), nullptr);
        InitialiserModuleSession();
        InitialiserCodage();
        Pair = dbpeer::DemarrerPairEssai(Options);
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        Ecran = std::make_unique<TEcranClientNouveau>(fiche.get());
        Ecran->SurChangementEtat = [this](std::uint8_t, std::uint8_t n) { Etats.push_back(n); };
        Module = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *Ecran);
        TKsClientDonnees& c = Module->Fiche().ClientDonnees();
        c.SetAdresseIpServeur("127.0.0.1");
        c.SetPortTcpServeur(std::to_string(Pair->PortTcp()));
        c.SetPortUdpServeur(std::to_string(Pair->PortUdp()));
    }
    void TearDown() override {
        Module.reset();
        Ecran.reset();
        Pair.reset();
    }
    void Commande(const std::string& Ligne) {
        const std::string r = Pair->Commande(Ligne);
        ASSERT_EQ(r.rfind("ok", 0), 0u) << Ligne << " : " << r;
    }
    // Connects (state 21 as the state machine would) and waits for the state.
    bool Connecter(std::uint8_t Etat) {
        Ecran->SetEtatClient(21);
        if (!Module->Fiche().ClientDonnees().Activer(2)) return false;
        return TournerJusquaPairHttp([&] { return Ecran->EtatClient() == Etat; });
    }
    bool Vu(std::uint8_t Etat) const { return std::find(Etats.begin(), Etats.end(), Etat) != Etats.end(); }
    bool Montre(const std::string& Message) const {
        const auto m = Ui.Messages();
        return std::find(m.begin(), m.end(), Message) != m.end();
    }

    // Logs in as the supervisor; true once the server answered.
    bool SeConnecter() {
        TKsClientDonnees& c = Module->Fiche().ClientDonnees();
        bool repondu = false;
        auto login = c.SurReponseLogin;
        c.SurReponseLogin = [&, login](TKsClient& k, std::uint32_t n, std::int32_t u,
                                       TypeResultatReponseLogin r, TypeStatutConnection s) {
            login(k, n, u, r, s);
            repondu = true;
        };
        const bool fait = Connecter(23) && (c.Identifier(0, "KXF", "secret", "superviseur", ""), true) &&
                          TournerJusquaPairHttp([&] { return repondu; });
        c.SurReponseLogin = login;
        return fait;
    }

    dbpeer::TOptionsPair Options;
    plateforme::TInterfaceUtilisateurEnregistreuse Ui;
    THorlogeManuelle Horloge;
    std::unique_ptr<dbpeer::TPairBaseDonnees> Pair;
    std::unique_ptr<TEcranClientNouveau> Ecran;
    std::unique_ptr<TFicheNetClientHttp> Module;
    std::vector<int> Etats;
};

// Whether the server sends its host record unasked or only when asked, the version asked at each connection
// decides: accepted, state 23, and the host record's server-profile number kept for the login; refused (on
// the first connection, or on a reconnection to a server upgraded meanwhile), the stopped condition with the
// cause sent, never 23.
TEST_F(FicheNetClientHttpPair, TheVersionOfEachConnectionDecidesWhicheverWayTheServerSendsItsHost) {
    const auto refusVersion = [this] {
        std::size_t n = 0;
        for (const auto& r : Pair->Recus())
            if (r.Code == CM_DECONNEXION && !r.Donnees.empty() && r.Donnees[0] == MDA_VersionsIncompatibles)
                ++n;
        return n;
    };
    const auto refusee = [&, this](const char* Cas) {
        SCOPED_TRACE(Cas);
        const std::size_t avant = refusVersion();
        Module->EffacerErreurs();
        Etats.clear();
        ASSERT_TRUE(Connecter(0));
        EXPECT_FALSE(Vu(23));
        EXPECT_TRUE(Module->ConnexionRefusee);
        ASSERT_TRUE(TournerJusquaPairHttp([&] { return refusVersion() == avant + 1; }));
        ASSERT_TRUE(TournerJusquaPairHttp([&] { return !Module->Fiche().ClientDonnees().TcpActif(); }));
    };
    // Each mode with a server-profile number of its own.
    for (const auto& [mode, profil] : {std::pair{"host_ident 1", 7}, std::pair{"host_ident 0", 8}}) {
        SCOPED_TRACE(mode);
        Commande(mode);
        Commande("version 6.0.8.2");
        refusee("premiere connexion");

        Commande("version 6.0.7.2");
        Commande("profil_serveur " + std::to_string(profil));
        Module->EffacerErreurs();
        ASSERT_TRUE(Connecter(23));
        // The host record has come, unasked or after the version asked: the login will carry its
        // server-profile number.
        ASSERT_TRUE(TournerJusquaPairHttp(
            [&, profil = profil] { return Module->Fiche().ClientDonnees().ParametreLogin() == profil; }));

        // The server closes and comes back with another version: asked again, refused.
        Commande("version 6.0.8.2");
        Pair->Fermer(0);
        ASSERT_TRUE(TournerJusquaPairHttp([&] { return Ecran->EtatClient() == 0; }));
        ASSERT_TRUE(TournerJusquaPairHttp([&] { return !Module->Fiche().ClientDonnees().TcpActif(); }));
        refusee("reconnexion");
    }
}

TEST_F(FicheNetClientHttpPair, ABanCarriesItsLengthAndALaterRefusalStillShowsIt) {
    ASSERT_TRUE(Connecter(23));
    const double avant = static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0;
    Commande("deconnexion 7 2.5");
    ASSERT_TRUE(TournerJusquaPairHttp([&] { return Module->FinInterdiction > 0; }));
    EXPECT_NEAR(Module->FinInterdiction, avant + 2.5, 0.01);
    EXPECT_TRUE(Module->ErreurConnexion);
    EXPECT_TRUE(Montre(TraductionPair("EcrNetClientBlacklistageSurServeur")));

    // Within the ban, a refused address names the ban.
    TournerJusquaPairHttp([&] { return Ecran->EtatClient() == 0; });
    Module->EffacerErreurs();
    Ui.Vider();
    ASSERT_TRUE(Connecter(23));
    Commande("deconnexion 5");
    ASSERT_TRUE(TournerJusquaPairHttp([&] { return Ecran->EtatClient() == 0; }));
    EXPECT_TRUE(Montre(TraductionPair("EcrNetClientBlacklistageSurServeur")));
    EXPECT_FALSE(Montre(TraductionPair("EcrNetClientAdresseIpNonAutoriseeSurServeur")));
}

TEST_F(FicheNetClientHttpPair, TheUserInformationIsServedWhenThePeerAsksForIt) {
    TNetBase base;
    TNetBase* precedente = NetBaseZero();
    DefinirNetBaseZero(&base);
    ASSERT_TRUE(SeConnecter());
    Ui.Vider();
    Commande("demander_stream 1");
    ASSERT_TRUE(
        TournerJusquaPairHttp([&] { return Pair->Etat().StreamsRecus.count(StreamInfosUtilisateur) != 0; }));
    plateforme::TMemoryStream attendu;
    ASSERT_EQ(base.EcrireInfosUtilisateurDansStream(attendu), nullptr);
    const std::vector<std::uint8_t> octets(attendu.Memory(), attendu.Memory() + attendu.Size());
    EXPECT_EQ(Pair->Etat().StreamsRecus[StreamInfosUtilisateur], octets);
    // Under the progress window, shown then hidden.
    using G = plateforme::TInterfaceUtilisateurEnregistreuse::EGenre;
    std::vector<G> progression;
    for (const auto& e : Ui.Evenements())
        if (e.Genre == G::ProgressionAffichee || e.Genre == G::ProgressionMasquee)
            progression.push_back(e.Genre);
    EXPECT_EQ(progression, (std::vector<G>{G::ProgressionAffichee, G::ProgressionMasquee}));
    DefinirNetBaseZero(precedente);
}

// What the state machine needs of the publication here: nothing.
class TPublicationSilence : public IModulePublication {
  public:
    std::string NomPlanning() override { return {}; }
    bool ControleLoginRequis() override { return false; }
    void SetControleLoginRequis(bool) override {}
    bool Activation() override { return true; }
    void ActualiserCommandes() override {}
};

// While the connection waits for the server (here the login's answer, state 26), whatever the server sends
// (a keep-alive, the notices of a long operation begun and ended, a modification order) is no silence: the
// check finds the server spoke and looks again "Delai Reponse" after its last word (before, only a transfer
// moving on counted, and a server talking every second was left at the delay); silent since, it is left.
TEST_F(FicheNetClientHttpPair, AServerThatTalksWhileTheConnectionWaitsIsNotLeft) {
    TPublicationSilence publication;
    int delai = -1;
    std::function<void()> differe;
    TMachineEtatsClient machine(*Ecran, *Module, publication, [&](int d, std::function<void()> a) {
        delai = d;
        differe = std::move(a);
    });
    Module->DelaiReponse = 3;
    ASSERT_TRUE(Connecter(23));
    Ecran->SetEtatClient(26);
    bool done = true;
    machine.TraiterEtatClient(done);
    ASSERT_TRUE(differe);
    EXPECT_EQ(delai, 3000);
    const TCommunicationTcpClient& tcp = *Module->Fiche().ClientDonnees().CommunicationTcp();
    std::vector<std::uint8_t> debut(202), fin(202);
    debut[0] = 1;
    const struct {
        const char* Nom;
        std::uint32_t Code;
        std::vector<std::uint8_t> Donnees;
    } paroles[] = {
        {"entretien", 0, {}},
        {"traitement long commence", CM_TRAITEMENT_LONG_MODIFIE, debut},
        {"traitement long fini", CM_TRAITEMENT_LONG_MODIFIE, fin},
        {"ordre de modification", CM_ENVOYER_ORDRE_MODIF, std::vector<std::uint8_t>(9)},
    };
    for (const auto& p : paroles) {
        SCOPED_TRACE(p.Nom);
        const std::uint64_t avant = tcp.Receptions();
        ASSERT_TRUE(Pair->Pousser(0, p.Code, p.Donnees));
        ASSERT_TRUE(TournerJusquaPairHttp([&] { return tcp.Receptions() > avant; }));
        std::exchange(differe, nullptr)();
        EXPECT_EQ(Ecran->EtatClient(), 26);
        ASSERT_TRUE(differe);
        EXPECT_GT(delai, 0);
        EXPECT_LE(delai, 3000);
    }
    // Nothing since its last word.
    std::exchange(differe, nullptr)();
    EXPECT_EQ(Ecran->EtatClient(), 0);
    EXPECT_TRUE(Module->ReprendreApresCoupure);
}

// The server says a long operation has begun (the peer's "traitement_long 1") while the connection waits for
// it (state 26), then says nothing: its silence is no fault, three checks in a row leave it be, each looking
// again a whole "Delai Reponse" later (before, the second one cut the link). Once it says the operation
// ended ("traitement_long 0"), the check looks again "Delai Reponse" after that word and, silent since, the
// server is left. A link closed during the operation is seen at once, as a lost link, not as a silence.
TEST_F(FicheNetClientHttpPair, AServerInALongOperationIsNotLeftUntilItEndsAndADroppedLinkIsSeen) {
    TPublicationSilence publication;
    int delai = -1;
    std::function<void()> differe;
    TMachineEtatsClient machine(*Ecran, *Module, publication, [&](int d, std::function<void()> a) {
        delai = d;
        differe = std::move(a);
    });
    Module->DelaiReponse = 3;
    const TCommunicationTcpClient& tcp = *Module->Fiche().ClientDonnees().CommunicationTcp();
    for (const bool fermer : {false, true}) {
        SCOPED_TRACE(fermer ? "lien ferme" : "fin annoncee");
        Module->EffacerErreurs();
        Module->ReprendreApresCoupure = false;
        ASSERT_TRUE(Connecter(23));
        Ecran->SetEtatClient(26);
        bool done = true;
        differe = nullptr;
        machine.TraiterEtatClient(done);
        ASSERT_TRUE(differe);
        Commande("traitement_long 1");
        ASSERT_TRUE(TournerJusquaPairHttp([&] { return tcp.TraitementLongEnCours(); }));
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            std::exchange(differe, nullptr)();
            EXPECT_EQ(Ecran->EtatClient(), 26);
            ASSERT_TRUE(differe);
            EXPECT_EQ(delai, 3000);
        }
        if (fermer) {
            Pair->Fermer(0);
            ASSERT_TRUE(TournerJusquaPairHttp([&] { return Ecran->EtatClient() == 0; }));
            EXPECT_FALSE(Module->ReprendreApresCoupure);
            EXPECT_FALSE(tcp.TraitementLongEnCours());
            // The check still pending finds its state left.
            std::exchange(differe, nullptr)();
            EXPECT_FALSE(differe);
            EXPECT_EQ(Ecran->EtatClient(), 0);
            continue;
        }
        const std::uint64_t avant = tcp.Receptions();
        Commande("traitement_long 0");
        ASSERT_TRUE(TournerJusquaPairHttp([&] { return tcp.Receptions() > avant; }));
        EXPECT_FALSE(tcp.TraitementLongEnCours());
        std::exchange(differe, nullptr)();
        EXPECT_EQ(Ecran->EtatClient(), 26);
        ASSERT_TRUE(differe);
        EXPECT_GT(delai, 0);
        EXPECT_LE(delai, 3000);
        // Nothing since the operation's end.
        std::exchange(differe, nullptr)();
        EXPECT_EQ(Ecran->EtatClient(), 0);
        EXPECT_TRUE(Module->ReprendreApresCoupure);
        ASSERT_TRUE(TournerJusquaPairHttp([&] { return !Module->Fiche().ClientDonnees().TcpActif(); }));
    }
}

// The server orders a reconnection while the base is published: the data client logs in again with the kept
// credentials, once for each order. Accepted, the session goes on as it was (state 30, publishing, nothing
// logged as ignored). Refused (the account already logged, its password wrong, its group unknown), the
// refusal is acted on: its message, the open profile 0, the state back to the login (24), the publication
// stopped and the base closed, and the journal says why.
TEST_F(FicheNetClientHttpPair, TheAnswerToTheLoginOfAReconnectionIsActedOn) {
    int reponses = 0;
    TKsClientDonnees& c = Module->Fiche().ClientDonnees();
    auto login = c.SurReponseLogin;
    c.SurReponseLogin = [&reponses, login](TKsClient& k, std::uint32_t n, std::int32_t u,
                                           TypeResultatReponseLogin r, TypeStatutConnection s) {
        login(k, n, u, r, s);
        ++reponses;
    };
    int arrets = 0;
    Module->DesActivationServiceWeb = [&arrets] { ++arrets; };
    ASSERT_TRUE(Connecter(23));
    // Logged in by this program (state 26) and publishing.
    const auto publier = [&] {
        Commande("login KXF 0 0");
        const int avant = reponses;
        Ecran->SetEtatClient(26);
        c.Identifier(0, "KXF", "secret", "superviseur", "");
        ASSERT_TRUE(TournerJusquaPairHttp([&] { return reponses > avant; }));
        ASSERT_EQ(Ecran->EtatClient(), Module->BaseRecue ? 29 : 27);
        Module->BaseRecue = true;
        Ecran->SetEtatClient(30);
        Module->Journal().PublicationDemarree();
    };
    const struct {
        std::uint8_t Reponse;
        bool Refus;
        bool RefusDefinitif;
    } cas[] = {{0, false, false}, {1, true, false}, {3, true, true}, {5, true, true}, {0, false, false}};
    for (const auto& k : cas) {
        SCOPED_TRACE(int(k.Reponse));
        ASSERT_NO_FATAL_FAILURE(publier());
        const std::int32_t profil = Module->Fiche().ProfilServeurConnecte();
        ASSERT_NE(profil, 0);
        Commande("login KXF " + std::to_string(k.Reponse) + " 0");
        Ui.Vider();
        arrets = 0;
        const int avant = reponses;
        Commande("reconnexion");
        ASSERT_TRUE(TournerJusquaPairHttp([&] { return reponses > avant; }));
        // Whatever else comes meanwhile: one answer for one order.
        TournerJusquaPairHttp([] { return false; }, 300);
        EXPECT_EQ(reponses, avant + 1);
        for (const std::string& l : Ui.Journal())
            EXPECT_EQ(l.find("ignor\xE9"), std::string::npos) << l;
        if (!k.Refus) {
            EXPECT_EQ(Ecran->EtatClient(), 30);
            EXPECT_EQ(arrets, 0);
            EXPECT_TRUE(Module->BaseRecue);
            EXPECT_EQ(Module->Fiche().ProfilServeurConnecte(), profil);
            EXPECT_EQ(Ui.Journal(),
                      std::vector<std::string>{"Login accept\xE9 apr\xE8s l'ordre de reconnexion du "
                                               "serveur (\xE9tat EnEdition)"});
            continue;
        }
        EXPECT_EQ(Ecran->EtatClient(), 24);
        EXPECT_EQ(arrets, 1);
        EXPECT_FALSE(Module->BaseRecue);
        EXPECT_EQ(Module->Fiche().ProfilServeurConnecte(), 0);
        EXPECT_EQ(Module->LoginRefuse, k.RefusDefinitif);
        EXPECT_FALSE(Ui.Messages().empty());
        const std::string cause = "login refus\xE9 (r\xE9ponse " + std::to_string(k.Reponse) + ")";
        EXPECT_EQ(Ui.Journal(),
                  (std::vector<std::string>{"Login refus\xE9 par le serveur de donn\xE9"
                                            "es : r\xE9ponse " +
                                                std::to_string(k.Reponse) + " (\xE9tat EnEdition)",
                                            "Publication arr\xEAt\xE9"
                                            "e : " +
                                                cause}));
        Module->EffacerErreurs();
    }
}

// The peer's guest identified, as the sample base's is, by the guest code and an empty identifier: what the
// login dialog sends for an empty code.
class FicheNetClientHttpPairInvite : public FicheNetClientHttpPair {
  protected:
    void SetUp() override {
        Options.Scenario = dbpeer::ScenarioEssai();
        for (auto& u : Options.Scenario.Utilisateurs)
            if (u.Code == "HWK") u.Identifiant.clear();
        FicheNetClientHttpPair::SetUp();
    }
};

// A login typed in the login dialog is refused when the server answers that its user is the guest, whatever
// was typed (an empty code here): the session logged out at once, nothing of the base asked, the message of
// a wrong login, the journal's line, the open profile 0 and the dialog asked again (24). The same guest by
// the program's own login (not typed), and another user identified under the guest code as the dialog sends
// him, go on to the base (27).
TEST_F(FicheNetClientHttpPairInvite, ATypedLoginTheServerAcceptsAsItsGuestIsRefused) {
    const struct {
        const char* Nom;
        bool Saisi;
        const char* Identifiant;
        const char* MotDePasse;
        bool Refuse;
        const char* Utilisateur;  // the window's user after the answer
    } cas[] = {
        {"l'invite saisi", true, "", "", true, ""},
        {"l'invite du programme", false, "", "", false, ""},
        {"le superviseur sous le code de l'invite", true, "KXF", "SECRET", false, "KXF"},
    };
    TKsClientDonnees& c = Module->Fiche().ClientDonnees();
    ASSERT_TRUE(Connecter(23));
    for (const auto& k : cas) {
        SCOPED_TRACE(k.Nom);
        bool repondu = false;
        auto login = c.SurReponseLogin;
        c.SurReponseLogin = [&, login](TKsClient& s, std::uint32_t n, std::int32_t u,
                                       TypeResultatReponseLogin r, TypeStatutConnection t) {
            login(s, n, u, r, t);
            repondu = true;
        };
        Ui.Vider();
        Ecran->DefinirUtilisateurConnecte("");
        Module->Fiche().SetProfilServeurConnecte(5);
        const auto logouts = std::count_if(Pair->Recus().begin(), Pair->Recus().end(),
                                           [](const auto& o) { return o.Code == CM_LOGOUT; });
        Ecran->IdentifiantLogin = k.Identifiant;
        Ecran->LoginSaisiParUtilisateur = k.Saisi;
        Ecran->SetEtatClient(26);
        c.Identifier(c.NumeroConnexion(), "HWK", k.MotDePasse, k.Identifiant, "");
        ASSERT_TRUE(TournerJusquaPairHttp([&] { return repondu; }));
        c.SurReponseLogin = login;
        EXPECT_FALSE(Ecran->LoginSaisiParUtilisateur);
        EXPECT_EQ(Ecran->UtilisateurConnecte(), k.Utilisateur);
        if (!k.Refuse) {
            EXPECT_EQ(Ecran->EtatClient(), 27);
            EXPECT_TRUE(Ui.Journal().empty());
            // Logged out for the next case.
            c.Logout(0);
            continue;
        }
        EXPECT_EQ(Ecran->EtatClient(), 24);
        EXPECT_EQ(Module->Fiche().ProfilServeurConnecte(), 0);
        EXPECT_TRUE(Montre(TraductionPair("ZrServeurPrincipalNouveauLoginIncorrect")));
        EXPECT_EQ(Ui.Journal(),
                  std::vector<std::string>{"Login de l'invit\xE9 refus\xE9 (\xE9tat EnCoursDeLogin)"});
        ASSERT_TRUE(TournerJusquaPairHttp([&] {
            return std::count_if(Pair->Recus().begin(), Pair->Recus().end(),
                                 [](const auto& o) { return o.Code == CM_LOGOUT; }) > logouts;
        }));
        EXPECT_EQ(Pair->UtilisateurConnecte(c.NumeroConnexion()), "");
    }
    // The code accepted is remembered in the user's settings, which the other tests share.
    Module->MemoriserCodeAccepte("");
}

}  // namespace

namespace {

// The peer serving the sample base.
class FicheNetClientHttpPairBase : public FicheNetClientHttpPair {
  protected:
    void SetUp() override {
        Options.FichierBase = TV_ECHANTILLON "/DEMO.flux";
        FicheNetClientHttpPair::SetUp();
    }
};

// A base received over the connection: each chunk moves the progress window on out of the stream's size, the
// read shows its own text from 0 of 100, and the window hides once the stream is handled (here not read: no
// replica is plugged in, so nothing is published).
TEST_F(FicheNetClientHttpPairBase, ABaseReceivedMovesTheProgressWindowOnAndHidesIt) {
    ASSERT_TRUE(SeConnecter());
    Ecran->SetEtatClient(28);
    Ui.Vider();
    using G = plateforme::TInterfaceUtilisateurEnregistreuse::EGenre;
    const auto masquee = [&] {
        for (const auto& e : Ui.Evenements())
            if (e.Genre == G::ProgressionMasquee) return true;
        return false;
    };
    Module->Fiche().ClientDonnees().DemanderStream(StreamBase);
    ASSERT_TRUE(TournerJusquaPairHttp(masquee));
    std::vector<plateforme::TInterfaceUtilisateurEnregistreuse::TEvenement> progression;
    for (const auto& e : Ui.Evenements())
        if (e.Genre == G::Progression || e.Genre == G::ProgressionMasquee) progression.push_back(e);
    ASSERT_GE(progression.size(), 4u);
    // The chunks: the text unchanged, the value growing up to the total.
    const int total = progression[0].Maximum;
    EXPECT_GT(total, 4096);
    std::size_t i = 0;
    int precedente = -1;
    for (; i < progression.size() && progression[i].Genre == G::Progression && progression[i].Texte.empty();
         ++i) {
        EXPECT_EQ(progression[i].Maximum, total);
        EXPECT_GE(progression[i].Valeur, precedente);
        precedente = progression[i].Valeur;
    }
    EXPECT_EQ(precedente, total);
    ASSERT_LT(i + 1, progression.size());
    EXPECT_EQ(progression[i].Texte, TraductionPair("EcranVelLectureDeLaBase"));
    EXPECT_EQ(progression[i].Valeur, 0);
    EXPECT_EQ(progression[i].Maximum, 100);
    EXPECT_EQ(progression[i + 1].Genre, G::ProgressionMasquee);
}

}  // namespace

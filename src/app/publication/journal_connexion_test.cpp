// What the journals say of the link to the database server and of the publication, on an injected clock:
// the client data module's events standing in for the server, the unattended state machine trying again.
// The journal lines (the log and the errors journal) and the log lines (the state changes, the headless
// messages) are recorded as the program writes them.
#include "app/publication/journal_connexion.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/journal_erreurs.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/publication/machine_etats_client.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/session/resultat_reponse_login.h"
#include "clientserver/transport/minuteur.h"
#include "foundation/results/puits_erreurs.h"
#include "foundation/services/minuterie.h"
#include "foundation/system/version.h"
#include "platform/interface_utilisateur.h"

namespace {

// A timer the test fires by hand.
class TMinuterieManuelle : public IMinuterie {
  public:
    void Planifier(const void* Cle, std::int64_t Echeance, TAction Action) override {
        plans_[Cle] = {Echeance, std::move(Action)};
    }
    void Annuler(const void* Cle) override { plans_.erase(Cle); }
    void Retirer(const void* Cle) override { plans_.erase(Cle); }
    void Echoir(std::int64_t Maintenant) {
        for (auto it = plans_.begin(); it != plans_.end();) {
            if (it->second.first > Maintenant) {
                ++it;
                continue;
            }
            TAction action = std::move(it->second.second);
            plans_.erase(it);
            action();
            it = plans_.begin();
        }
    }

  private:
    std::map<const void*, std::pair<std::int64_t, TAction>> plans_;
};

class TPublicationJournal : public IModulePublication {
  public:
    std::string NomPlanning() override { return {}; }
    bool ControleLoginRequis() override { return false; }
    void SetControleLoginRequis(bool) override {}
    // The listener opens (false: the port cannot be opened).
    bool Demarre = true;
    bool Activation() override { return Demarre; }
    void ActualiserCommandes() override {}
};

const std::string kOmises = " ligne(s) semblable(s) omise(s) en une minute";

std::string Etat(const char* De, const char* A) {
    return std::string("Etat client : de ") + De + " \xE0 " + A;
}

class JournalConnexion : public testing::Test {
  protected:
    void SetUp() override {
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        Ecran = std::make_unique<TEcranClientNouveau>(fiche.get());
        Module = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *Ecran);
        // The server the connection error names, whatever the settings files of other tests hold.
        Module->Fiche().ClientDonnees().SetAdresseIpServeur("127.0.0.1");
        Module->Fiche().ClientDonnees().SetPortTcpServeur("49300");
        Module->RemplacerJournal(std::make_unique<TJournalConnexion>(
            [this](const std::string& l) { Journal.push_back(l); },
            [this](const std::string& l) { Log.push_back(l); }, [this] { return Maintenant; }, &Minuterie));
        // As the program wires them: the state changes and the headless messages to the capped log.
        Ecran->SurChangementEtat = [this](std::uint8_t a, std::uint8_t n) {
            Module->Journal().EtatClient(a, n);
        };
        plateforme::DefinirSortieMessages([this](const std::string& l) { Module->Journal().Log(l); });
        Module->DesActivationServiceWeb = [this] { ++Arrets; };
        Machine = std::make_unique<TMachineEtatsClient>(
            *Ecran, *Module, Publication,
            [this](int, std::function<void()> action) { Differe = std::move(action); });
        Machine->SansSurveillance = true;
        Machine->Arreter = [this](int code) { Fin = code; };
    }
    void TearDown() override {
        plateforme::DefinirSortieMessages(nullptr);
        Machine.reset();
        Module.reset();
        Ecran.reset();
    }
    void A(std::int64_t t) {
        Maintenant = t;
        Minuterie.Echoir(t);
    }
    void Pas() {
        bool done = true;
        Machine->TraiterEtatClient(done);
    }
    // Connected, accepted, logged in, the base read: publishing.
    void Publier() {
        Module->ClientDonneesSurConnexionServeur();
        for (const std::uint8_t e : {23, 24, 25, 26, 27, 28, 29})
            Ecran->SetEtatClient(e);
        Pas();
    }
    // One try while the server is down: the state machine's way and the connection error's message.
    void Essai() {
        ASSERT_TRUE(Differe);
        auto relance = std::move(Differe);
        Differe = nullptr;
        relance();  // to 2, the errors cleared
        Ecran->SetEtatClient(20);
        Ecran->SetEtatClient(21);
        Module->ClientDonneesSurErreurSocketTcp(3);  // eeConnect
        Ecran->SetEtatClient(0);
        Pas();  // to 1, the next try scheduled
    }

    THorlogeManuelle Horloge;
    TMinuterieManuelle Minuterie;
    std::int64_t Maintenant = 1000;
    std::unique_ptr<TEcranClientNouveau> Ecran;
    std::unique_ptr<TFicheNetClientHttp> Module;
    TPublicationJournal Publication;
    std::unique_ptr<TMachineEtatsClient> Machine;
    std::function<void()> Differe;
    std::vector<std::string> Journal, Log;
    int Arrets = 0, Fin = -1;
};

// Publishing, the link lost for 90 s with a try every 5 s, back, then lost again: the journal tells each
// loss and stop with its cause and the start again, once; the log's lines of the tries come once a minute
// and then their count, written before what ends the outage.
TEST_F(JournalConnexion, AnOutageARecoveryAndANewStopAreToldOnceWithTheirCause) {
    Publier();
    ASSERT_EQ(Ecran->EtatClient(), 30);
    EXPECT_EQ(Journal, std::vector<std::string>{"Publication d\xE9marr\xE9"
                                                "e"});
    Journal.clear();
    Log.clear();

    A(1000);
    Module->ClientDonneesSurDeconnexionServeur();
    Pas();
    EXPECT_EQ(Arrets, 1);
    for (std::int64_t t = 1005; t < 1095; t += 5) {
        A(t);
        Essai();
    }
    A(1100);
    Publier();
    ASSERT_EQ(Ecran->EtatClient(), 30);
    A(1110);
    Module->ClientDonneesSurDeconnexionServeur();
    Pas();
    Machine.reset();
    Module->RemplacerJournal(std::make_unique<TJournalConnexion>());  // the counts left written

    const std::string perdue =
        "Liaison avec le serveur de donn\xE9"
        "es perdue : liaison interrompue";
    const std::string arretee =
        "Publication arr\xEAt\xE9"
        "e : liaison interrompue";
    EXPECT_EQ(Journal, (std::vector<std::string>{perdue, arretee, "Publication reprise", perdue, arretee}));

    // The log (UTF-8 messages, CP1252 state lines): each try's six lines once a minute, then their counts;
    // the counts left before the change that ends the outage.
    const std::string interrompue =
        "[message] La connexion avec le serveur de donn\xC3\xA9"
        "es est interrompue.";
    const std::string erreur =
        "[message] Erreur de connexion avec le serveur '127.0.0.1:49300'.\r\nV\xC3\xA9rifiez les "
        "param\xC3\xA8tres r\xC3\xA9seau de ce poste et l'adresse du serveur de donn\xC3\xA9"
        "es.";
    const std::string aSuspendre = Etat("EnCoursDeConnexionAuServeur", "SuspendreRechercheControleur");
    const std::string aSuspendue = Etat("SuspendreRechercheControleur", "RechercheControleurSuspendue");
    const std::string aDeconnecte = Etat("RechercheControleurSuspendue", "DeconnecteDuControleur");
    const std::string aSelectionne = Etat("DeconnecteDuControleur", "ServeurSelectionne");
    const std::string aConnexion = Etat("ServeurSelectionne", "EnCoursDeConnexionAuServeur");
    const auto n = [](const std::string& Ligne, int Omises) {
        return Ligne + " : " + std::to_string(Omises) + kOmises;
    };
    const std::vector<std::string> essai = {aDeconnecte, aSelectionne, aConnexion, erreur, aSuspendre};
    std::vector<std::string> attendu = {interrompue, Etat("EnEdition", "SuspendreRechercheControleur"),
                                        aSuspendue};                 // 1000
    attendu.insert(attendu.end(), essai.begin(), essai.end());       // 1005, then 1010 to 1055 counted
    attendu.insert(attendu.end(), {n(aSuspendue, 11), aSuspendue});  // 1060: the minute of 1000 over
    attendu.insert(attendu.end(), {n(aSelectionne, 11), n(aSuspendre, 11), n(aDeconnecte, 11),
                                   n(aConnexion, 11), n(erreur, 11)});  // 1065: the minute of 1005 over
    attendu.insert(attendu.end(), essai.begin(), essai.end());          // then 1070 to 1090 counted
    attendu.insert(attendu.end(),
                   {Etat("RechercheControleurSuspendue", "ConnecteAuServeur"),  // 1100
                    Etat("ConnecteAuServeur", "ConnexionServeurPrete"),
                    Etat("ConnexionServeurPrete", "EnCoursDeSaisieDuLogin"),
                    Etat("EnCoursDeSaisieDuLogin", "LoginSaisi"), Etat("LoginSaisi", "EnCoursDeLogin"),
                    Etat("EnCoursDeLogin", "Logue"), Etat("Logue", "EnCoursDeChargementBase"),
                    Etat("EnCoursDeChargementBase", "BaseChargee"), n(aSelectionne, 5), n(aSuspendre, 5),
                    n(aDeconnecte, 5), n(aConnexion, 5), n(aSuspendue, 6), n(erreur, 5),
                    Etat("BaseChargee", "EnEdition")});
    attendu.insert(attendu.end(),
                   {interrompue, Etat("EnEdition", "SuspendreRechercheControleur"), aSuspendue});  // 1110
    EXPECT_EQ(Log, attendu);
}

// Each cause of an end, as the journal gives it: the link, the publication it stops, and for a refusal of
// this server (its version, its address) the end of the unattended program.
TEST_F(JournalConnexion, EachEndIsJournaledWithItsCause) {
    const auto v = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        TypeVersion r;
        r.Majeur = a;
        r.Mineur = b;
        r.Release = c;
        r.Build = d;
        return r;
    };
    const std::string perdue =
        "Liaison avec le serveur de donn\xE9"
        "es perdue : ";
    const std::string arretee =
        "Publication arr\xEAt\xE9"
        "e : ";
    const std::string fin = "Arr\xEAt du programme : ";
    const std::string version =
        "version du serveur refus\xE9"
        "e (6.0.8.2)";
    const std::string login = "login refus\xE9 (r\xE9ponse 1)";
    const struct {
        const char* Nom;
        std::function<void()> Evenement;
        std::vector<std::string> Journal;
    } cas[] = {
        {"perte", [] {}, {perdue + "liaison interrompue", arretee + "liaison interrompue"}},
        {"version",
         [&] { Module->ClientDonneesVerifierVersionServeur(v(6, 0, 8, 2)); },
         {perdue + version, arretee + version, fin + version}},
        {"adresse",
         [&] { Module->ClientDonneesDeconnexionApplicatif(6, 0); },
         {perdue + "adresse refus\xE9"
                   "e par le serveur",
          arretee + "adresse refus\xE9"
                    "e par le serveur",
          fin + "adresse refus\xE9"
                "e par le serveur"}},
        {"bannie",
         [&] { Module->ClientDonneesDeconnexionApplicatif(7, 1); },
         {perdue + "adresse bannie par le serveur", arretee + "adresse bannie par le serveur",
          fin + "adresse bannie par le serveur"}},
        {"fermee par le serveur",
         [&] { Module->ClientDonneesDeconnexionApplicatif(3, 0); },
         {perdue + "connexion ferm\xE9"
                   "e par le serveur",
          arretee + "connexion ferm\xE9"
                    "e par le serveur"}},
        {"hote",
         [&] { Module->ClientDonneesSurReceptionHostServeur(false); },
         {perdue + "h\xF4te du serveur refus\xE9", arretee + "h\xF4te du serveur refus\xE9"}},
        {"base",
         [&] { Module->ClientDonneesSurLireStream(0, false); },
         {perdue + "base re\xE7ue illisible", arretee + "base re\xE7ue illisible"}},
        {"silence",
         [&] { Module->SignalerCauseArret(cause_arret::ServeurMuet()); },
         {perdue + "le serveur ne r\xE9pond plus", arretee + "le serveur ne r\xE9pond plus"}},
        // The server's order of reconnection, then its refusal of the login: the publication stops at once.
        {"login",
         [&] {
             TKsClientDonnees& c = Module->Fiche().ClientDonnees();
             c.SurReconnexion(c);
             Module->ClientDonneesSurReponseLogin(UtilisateurDejaLogue);
         },
         {"Login refus\xE9 par le serveur de donn\xE9"
          "es : r\xE9ponse 1 (\xE9tat EnEdition)",
          arretee + login, perdue + login}},
    };
    std::int64_t t = 1000;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        A(t += 100);
        Module->EffacerErreurs();
        Fin = -1;
        Publier();
        ASSERT_EQ(Ecran->EtatClient(), 30);
        Journal.clear();
        c.Evenement();
        // The transport's close of the connection.
        Module->ClientDonneesSurDeconnexionServeur();
        Pas();
        EXPECT_EQ(Journal, c.Journal);
        EXPECT_EQ(Fin, c.Journal.back().rfind(fin, 0) == 0 ? 1 : -1);
    }
}

// The errors the program's journal receives, in the order of the connection's journal lines: both kinds in
// one list, the program's journal's lines with their origin.
class TPuitsJournalConnexion : public IPuitsErreurs {
  public:
    explicit TPuitsJournalConnexion(std::vector<std::string>& Lignes) : lignes_(Lignes) {}
    void Recevoir(const TErreurSignalee& Erreur) override {
        lignes_.push_back(Erreur.Origine + " : " + Erreur.Texte);
    }

  private:
    std::vector<std::string>& lignes_;
};

// A base refused at every try writes the same lines of the layers below (the replica's refused records) each
// time: through the program's journal (TJournalVersPuits, on the injected clock) each line once a minute,
// then its count when its minute is over; the count of a minute not over is written as the publication
// starts again, before "Publication reprise", and the counts left when the route goes.
TEST_F(JournalConnexion, RepeatedLinesOfTheLayersBelowAreCountedAndTheCountsComeBeforeTheRecovery) {
    TPuitsJournalConnexion puits(Journal);
    const TRemplacementPuitsErreurs remplacement(puits);
    const std::string refuses = "1 article(s) refus\xE9(s) : table .RLC";
    {
        const TJournalVersPuits versPuits([this] { return Maintenant; }, &Minuterie);
        Publier();
        A(1000);
        Module->ClientDonneesSurDeconnexionServeur();
        Pas();
        // A try every ten seconds, refused: 1000 written, 1010 to 1050 counted, their count at 1060 (the end
        // of the minute, by the timer), then 1060 written (a new minute), 1070 and 1080 counted.
        for (std::int64_t t = 1000; t <= 1080; t += 10) {
            A(t);
            plateforme::JournaliserLigne(refuses);
        }
        A(1085);
        Publier();
        A(1090);
        plateforme::JournaliserLigne(refuses);
        A(1095);
        plateforme::JournaliserLigne(refuses);
    }
    const std::string ligne = "Journal : " + refuses;
    EXPECT_EQ(Journal, (std::vector<std::string>{
                           "Publication d\xE9marr\xE9"
                           "e",
                           "Liaison avec le serveur de donn\xE9"
                           "es perdue : liaison interrompue",
                           "Publication arr\xEAt\xE9"
                           "e : liaison interrompue",
                           ligne,                         // 1000
                           ligne + " : 5" + kOmises,      // 1060
                           ligne,                         //
                           ligne + " : 2" + kOmises,      // 1085: before the recovery
                           "Publication reprise", ligne,  // 1090
                           ligne + " : 1" + kOmises,      // the route gone
                       }));
}

}  // namespace

// The program run with a window (offscreen) against the database-server test peer, in a temporary program
// folder, through the probe acting as the user (sonde_fenetre --connexion / --modale): the login dialog the
// start-up made is shown at state 24, naming the profile and its base; the code and password typed in it
// log in (the peer knows the guest only under the typed identifier and password, both sent in upper case)
// and the base loads; a stop signal then ends the program with exit code 0. A stop signal also ends it
// while a modal box runs its nested loop over the dialog (a message box, the password dialog). Every wait
// is bounded; a failed case writes what the probe and the program did up to the failure (Rapporter).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/environnement_test.h"

#include "platform/attente_test.h"

namespace {

class ProgrammeFenetre : public testing::Test {
  protected:
    void SetUp() override {
        Dossier = std::make_unique<TDossierTemporaire>("programme_fenetre");
        for (const char* d : {"bin", "machine", "utilisateur"})
            std::filesystem::create_directories(Dossier->Chemin / d);
        Execution = DossierExecution();
        const auto bin = Dossier->Chemin / "bin";
        std::filesystem::copy_file(TV_MODULE_FR, bin / "Traduction-fr.rcc");
        std::filesystem::copy_file(TV_CONFIG_LNG, bin / "Config.lng");
        std::filesystem::copy_file(TV_SKIN_FICHIER, bin / "ZRSkin2008.skn");
        std::filesystem::create_directory_symlink(TV_WWWROOT, bin / "wwwroot");
        PortHttp = ReserveHttp.Port;
        PortPair = ReservePair.Port;
        std::ofstream(bin / "parametreNet.txt") << "version1.0;STRING:Port:" << PortHttp << ";\r\n";
        std::ofstream(Dossier->Chemin / "machine" / "Reglages.ini")
            << "[Software]\n"
               "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Adresse%20IP%20du%20Serveur=127.0.0.1\n"
               "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Port%20TCP%20du%20Serveur="
            << PortPair
            << "\n"
               "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Derniere%20Sauvegarde=01/01/2030 "
               "00:00:00\n"
               "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Delai%20Reconnexion=1\n";
        // The sample's users as the sample writes them: its logins are the ones the README gives.
        std::filesystem::copy_file(TV_ECHANTILLON "/DEMO.scenario.json",
                                   Dossier->Chemin / "utilisateurs.json");

        Environnement = QProcessEnvironment::systemEnvironment();
        Environnement.insert("XDG_RUNTIME_DIR", QString::fromStdString(Execution->Chemin.string()));
        Environnement.insert("TV_REGLAGES_MACHINE", Chemin("machine"));
        Environnement.insert("TV_REGLAGES_UTILISATEUR", Chemin("utilisateur"));
        Environnement.insert("TV_DOSSIER_PROGRAMME", Chemin("bin"));
        Environnement.insert("LC_ALL", "fr_FR.UTF-8");
        Environnement.insert("QT_QPA_PLATFORM", "offscreen");
        Environnement.insert("DISPLAY", ":0");
        Environnement.insert("LSAN_OPTIONS", "suppressions=" TV_LSAN_UI);
        Environnement.remove("INVOCATION_ID");
        Environnement.remove("CREDENTIALS_DIRECTORY");

        for (QProcess* p : {&Programme, &Pair, &ServeurX, &Gestionnaire})
            SignauxParDefaut(*p);
        Pair.setProcessEnvironment(Environnement);
        Pair.start(QStringLiteral(TV_DBPEER), {"--port", QString::number(PortPair), "--base", BaseServie(),
                                               "--users", Chemin("utilisateurs.json")});
        ASSERT_TRUE(Pair.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
        std::string sortie;
        const QDeadlineTimer limite(PlafondBorne(60000));
        while (sortie.find("LISTENING") == std::string::npos && !limite.hasExpired()) {
            Pair.waitForReadyRead(100);
            sortie += Pair.readAllStandardOutput().toStdString();
        }
        ASSERT_NE(sortie.find("LISTENING"), std::string::npos) << Pair.readAllStandardError().toStdString();
        const auto controle = sortie.find("control=");
        ASSERT_NE(controle, std::string::npos);
        PortControle = static_cast<std::uint16_t>(std::stoi(sortie.substr(controle + 8)));
    }
    // The whole-base stream the peer serves.
    virtual QString BaseServie() const { return QStringLiteral(TV_ECHANTILLON "/DEMO.flux"); }
    // One line command on the peer's control port; true when it answered "ok".
    bool Commande(const std::string& Ligne) {
        return CommandePairControle(PortControle, Ligne).rfind("ok", 0) == 0;
    }
    // Reads the program's output for Ms milliseconds (or until it ends).
    void Laisser(int Ms) {
        const QDeadlineTimer limite(Ms);
        while (!limite.hasExpired() && Programme.state() == QProcess::Running) {
            Programme.waitForReadyRead(100);
            Lire();
        }
        Lire();
    }
    void TearDown() override {
        if (HasFailure()) Rapporter();
        for (QProcess* p : {&Programme, &Pair, &Gestionnaire, &ServeurX}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(PlafondBorne(attente_essais::kPlafondMs));
        }
    }
    QString Chemin(const char* Nom) { return QString::fromStdString((Dossier->Chemin / Nom).string()); }

    void Lancer(const QStringList& Arguments) {
        // A previous run that has not ended (its stop failed) would be watched in place of the new one,
        // which a running process object does not start: it is ended first, and that is a failure.
        if (Programme.state() != QProcess::NotRunning) {
            ADD_FAILURE() << "the previous run of the program had not ended: killed before the next one";
            Programme.kill();
            Programme.waitForFinished(PlafondBorne(attente_essais::kPlafondMs));
            Programme.readAllStandardOutput();
            Programme.readAllStandardError();
        }
        Programme.setProcessEnvironment(Environnement);
        Programme.start(QStringLiteral(TV_SONDE_FENETRE), Arguments);
        ASSERT_TRUE(Programme.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)))
            << Programme.errorString().toStdString();
    }
    // What the probe and the program did up to a failure, on the test's output (RapporterExecution): the
    // probe's output and the program's standard error, how the run ended or, still running, the state of each
    // of its threads, the program's daily error journals, and how the test peer, the X server and the window
    // manager ended or stand, with their output.
    void Rapporter() {
        Lire();
        RapporterExecution("", Programme, Sortie, Journal, Dossier->Chemin / "bin" / "journaux",
                           {{"the test peer", &Pair},
                            {"the X server (Xvfb " + AffichageX + ")", &ServeurX},
                            {"the window manager", &Gestionnaire}});
    }
    // Reads both streams of the program until Flux (Sortie or Journal) holds Texte, at most 300 s: a start
    // that takes 10 s on idle cores took more than 60 s on two cores shared with a browser test, and the
    // login, the base's load and the main window more than 180 s on two busy cores beside the crowd of
    // thirty browser pages.
    bool Attendre(std::string& Flux, const std::string& Texte) {
        NoterEtape("waiting for \"" + Texte + "\" on the " +
                   (&Flux == &Sortie ? "standard output" : "standard error"));
        const QDeadlineTimer limite(PlafondBorne(300000));
        while (Flux.find(Texte) == std::string::npos && !limite.hasExpired() &&
               Programme.state() == QProcess::Running) {
            Programme.waitForReadyRead(100);
            Lire();
        }
        Lire();
        return Flux.find(Texte) != std::string::npos;
    }
    void Lire() {
        Sortie += Programme.readAllStandardOutput().toStdString();
        Journal += Programme.readAllStandardError().toStdString();
    }
    // A command to the probe run with --verrou; its answer line (the first line from then on that begins
    // "etat ": a box's line names the state too), empty when none came.
    std::string Piloter(const std::string& Commande) {
        const std::size_t debut = Sortie.size();
        NoterEtape("the probe's answer to \"" + Commande + "\"");
        Programme.write(QByteArray::fromStdString(Commande + "\n"));
        const auto ligne = [&]() -> std::size_t {
            for (std::size_t p = debut; (p = Sortie.find("etat ", p)) != std::string::npos; ++p)
                if ((p == 0 || Sortie[p - 1] == '\n') && Sortie.find('\n', p) != std::string::npos) return p;
            return std::string::npos;
        };
        const QDeadlineTimer limite(PlafondBorne(330000));
        while (ligne() == std::string::npos && !limite.hasExpired() &&
               Programme.state() == QProcess::Running) {
            Programme.waitForReadyRead(100);
            Lire();
        }
        const std::size_t p = ligne();
        return p == std::string::npos ? std::string() : Sortie.substr(p, Sortie.find('\n', p) - p);
    }
    // Reads the program's output until Condition holds (at most 300 s, as Attendre).
    bool Jusqua(const std::function<bool()>& Condition) {
        NoterEtape("waiting for a condition on the program's output");
        const QDeadlineTimer limite(PlafondBorne(300000));
        while (!Condition() && !limite.hasExpired() && Programme.state() == QProcess::Running) {
            Programme.waitForReadyRead(100);
            Lire();
        }
        return Condition();
    }
    static std::size_t Compter(const std::string& Flux, const std::string& Texte) {
        std::size_t n = 0;
        for (std::size_t p = 0; (p = Flux.find(Texte, p)) != std::string::npos; p += Texte.size())
            ++n;
        return n;
    }
    // A stop signal, then the end (at most 120 s): true when it ended by itself with exit code 0.
    bool Arreter() {
        Programme.terminate();
        const bool fini = Programme.waitForFinished(PlafondBorne(120000));
        Lire();
        return fini && Programme.exitStatus() == QProcess::NormalExit && Programme.exitCode() == 0;
    }
    // Starts a virtual X server (Xvfb) on a display number of its own, chosen by the server itself among the
    // free ones (a number chosen here could be taken by a parallel test between the check and the start, and
    // the program would then run on the other test's display), waits until it accepts connections (it then
    // writes its number), and points the program's environment at it. It is the fixture's, so that a
    // failure's report says how it ended or stands. No leak check at the exit of a run on it: with the X
    // connection's and the desktop bus's threads still there, the leak checker's own tracer can crash
    // ("Tracer caught signal 11"), which fails the run whatever the program did; the offscreen runs check the
    // windowed program's leaks. A failure is fatal (HasFatalFailure). It listens on its display's abstract
    // socket only, which its clients (xcb) reach first: no socket folder made in /tmp (/tmp/.X11-unix).
    void DemarrerServeurX() {
        ServeurX.start(QStringLiteral("/usr/bin/Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24",
                                                          "-nolisten", "tcp", "-nolisten", "unix"});
        ASSERT_TRUE(ServeurX.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
        std::string numero;
        const QDeadlineTimer prete(PlafondBorne(attente_essais::kPlafondMs));
        while (numero.find('\n') == std::string::npos && !prete.hasExpired() &&
               ServeurX.state() == QProcess::Running) {
            ServeurX.waitForReadyRead(100);
            numero += ServeurX.readAllStandardOutput().toStdString();
        }
        ASSERT_NE(numero.find('\n'), std::string::npos) << ServeurX.readAllStandardError().toStdString();
        AffichageX = ":" + numero.substr(0, numero.find('\n'));
        Environnement.insert("QT_QPA_PLATFORM", "xcb");
        Environnement.insert("DISPLAY", QString::fromStdString(AffichageX));
        const QString asan = Environnement.value("ASAN_OPTIONS");
        Environnement.insert("ASAN_OPTIONS", asan.isEmpty() ? "detect_leaks=0" : asan + ":detect_leaks=0");
    }

    // The status line of the program's answer to "GET /" on its HTTP port; empty when it does not answer
    // (nothing listens, or no answer within a minute).
    std::string PageAccueil() {
        const int s = ConnecterLoopback(PortHttp);
        if (s < 0) return {};
        const std::string requete = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        ::send(s, requete.data(), requete.size(), MSG_NOSIGNAL);
        std::string reponse;
        pollfd p{s, POLLIN, 0};
        char c = 0;
        while (reponse.find("\r\n") == std::string::npos && ::poll(&p, 1, PlafondBorne(60000)) > 0 &&
               ::recv(s, &c, 1, 0) == 1)
            reponse += c;
        ::close(s);
        return reponse.substr(0, reponse.find("\r\n"));
    }

    // The offset of the probe's "placement" line at Debut (its numbers Apres characters on), checked: within
    // 2 pixels of the main window's centre, measured once placed. A failure quotes the line (both frames, the
    // screen's capture) and says which it is: a box placed wrong or a measure taken before its placement.
    std::pair<int, int> Placement(std::size_t Debut, std::size_t Apres) {
        const std::string ligne = Sortie.substr(Debut, Sortie.find('\n', Debut) - Debut);
        std::istringstream mots(ligne.substr(std::min(Apres, ligne.size())));
        int dx = 1000, dy = 1000;
        mots >> dx >> dy;
        const bool placee =
            ligne.find(" placee") != std::string::npos && ligne.find(" non placee") == std::string::npos;
        EXPECT_TRUE(placee) << "measured before the window manager placed the box: " << ligne;
        EXPECT_TRUE(std::abs(dx) <= 2 && std::abs(dy) <= 2)
            << (placee ? "the box placed off the main window's centre: " : "an early measure: ") << ligne;
        return {dx, dy};
    }

    // Runs the program with the base's first read held (its progress window modal over the unlocked main
    // window), gives the probe the user's gesture Geste, and checks that the program ends in its usual order:
    // its last line and exit code 0.
    void FinPendantLaPremiereLecture(const char* Geste) {
        ASSERT_TRUE(Commande("pause_morceaux 1"));
        Lancer({"--verrou", "kxf", "kxf"});
        EXPECT_NE(Piloter("attendre 28").find("etat 28 verrou non "), std::string::npos) << Sortie << Journal;
        Piloter("attente");
        ASSERT_NE(Sortie.find("attente modale\n"), std::string::npos) << Sortie << Journal;
        Piloter(Geste);
        EXPECT_EQ(Sortie.find("fermer absent"), std::string::npos) << Sortie;
        ASSERT_TRUE(Programme.waitForFinished(PlafondBorne(120000))) << Sortie << Journal;
        Lire();
        EXPECT_EQ(Programme.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Programme.exitCode(), 0) << Journal;
        const std::string fin =
            "Arr\xC3\xAAt du programme : fen\xC3\xAAtre principale ferm\xC3\xA9"
            "e";
        EXPECT_NE(Journal.find(fin), std::string::npos) << Journal;
    }

    std::unique_ptr<TDossierTemporaire> Dossier, Execution;
    QProcessEnvironment Environnement;
    // The program's HTTP port and the test peer's, the test's own until it ends.
    TPortReserve ReserveHttp, ReservePair;
    std::uint16_t PortHttp = 0, PortPair = 0, PortControle = 0;
    // The X server (Xvfb, on display AffichageX) and the window manager of the tests that use them.
    QProcess Pair, Programme, ServeurX, Gestionnaire;
    std::string Sortie, Journal, AffichageX;
};

TEST_F(ProgrammeFenetre, TheCodeAndPasswordTypedInTheLoginDialogLogInAndTheBaseLoads) {
    // The sample's administrator, typed in lower case as a newcomer would.
    Lancer({"--connexion", "adm", "admin2024"});
    // Hidden until the state machine needs a login: shown at state 24, the dialog the start-up made.
    ASSERT_TRUE(Attendre(Sortie, "licence ")) << Journal;
    EXPECT_NE(Sortie.find("licence 24 oui\n"), std::string::npos) << Sortie;
    // The planning line: the profile's name and the base its row names.
    ASSERT_TRUE(Attendre(Sortie, "planning ")) << Journal;
    EXPECT_NE(Sortie.find("planning D\xC3\xA9monstration - DEMO\n"), std::string::npos) << Sortie;
    ASSERT_TRUE(Attendre(Journal, "de BaseChargee \xC3\xA0 EnEdition")) << Journal;
    const char* const etats[] = {"ConnexionServeurPrete",
                                 "EnCoursDeSaisieDuLogin",
                                 "LoginSaisi",
                                 "EnCoursDeLogin",
                                 "Logue",
                                 "EnCoursDeChargementBase",
                                 "BaseChargee"};
    std::size_t position = 0;
    for (std::size_t i = 0; i + 1 < std::size(etats); ++i) {
        const std::string ligne = std::string("de ") + etats[i] + " \xC3\xA0 " + etats[i + 1];
        position = Journal.find(ligne, position);
        ASSERT_NE(position, std::string::npos) << ligne << "\n" << Journal;
    }
    // The typed password is never written out, in either letter case.
    for (const char* motDePasse : {"admin2024", "ADMIN2024"}) {
        EXPECT_EQ(Journal.find(motDePasse), std::string::npos) << motDePasse;
        EXPECT_EQ(Sortie.find(motDePasse), std::string::npos) << motDePasse;
    }
    EXPECT_TRUE(Arreter()) << Journal;
}

// A user of the planning who may only modify, typing the login in "Identification" at a fresh start, is
// connected to the window; as the base is published the program does not hand that user the publication
// settings (the planning's administrator's): the window stays on the planning access list.
TEST_F(ProgrammeFenetre, AModifyingUserWhoLogsInAtStartIsNotLeftOnThePublicationSettings) {
    Lancer({"--verrou", "mar", "martin2024"});
    ASSERT_TRUE(Attendre(Journal, "de BaseChargee \xC3\xA0 EnEdition")) << Sortie << Journal;
    EXPECT_EQ(Piloter("attendre 30"),
              "etat 30 verrou non utilisateur MAR frame oui accueil non affichage PLANGS/ACCES")
        << Sortie << Journal;
    EXPECT_TRUE(Arreter()) << Journal;
}

// A desktop run is attended: a cancelled login, or a server that refuses this program's version, leaves it
// in the stopped condition until its user asks to connect again: no reconnection after the delay (one
// second here), no login dialog again, and the program goes on running.
TEST_F(ProgrammeFenetre, ADesktopRunWaitsForItsUserAfterACancelledLoginOrARefusedVersion) {
    const struct {
        const char* Nom;
        const char* Commande;  // to the peer before the start
        const char* Arret;     // the trace line of the stop
        std::size_t Dialogues;
    } cas[] = {
        {"login annule", nullptr, "de EnCoursDeSaisieDuLogin \xC3\xA0 SuspendreRechercheControleur", 1},
        {"version refusee", "version 6.0.8.2", "de ConnecteAuServeur \xC3\xA0 SuspendreRechercheControleur",
         0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Sortie.clear();
        Journal.clear();
        if (c.Commande != nullptr) ASSERT_TRUE(Commande(c.Commande));
        Lancer({"--annuler"});
        ASSERT_TRUE(Attendre(Journal, c.Arret)) << Journal;
        ASSERT_TRUE(
            Attendre(Journal, "de SuspendreRechercheControleur \xC3\xA0 RechercheControleurSuspendue"))
            << Journal;
        // Three reconnection delays later: still stopped, still running.
        Laisser(3000);
        EXPECT_EQ(Programme.state(), QProcess::Running) << Journal;
        EXPECT_EQ(Journal.find("de RechercheControleurSuspendue \xC3\xA0"), std::string::npos) << Journal;
        EXPECT_EQ(Journal.find("ConnexionServeurPrete") != std::string::npos, c.Dialogues > 0) << Journal;
        std::size_t dialogues = 0;
        for (std::size_t p = 0; (p = Sortie.find("licence ", p)) != std::string::npos; ++p)
            ++dialogues;
        EXPECT_EQ(dialogues, c.Dialogues) << Sortie;
        EXPECT_TRUE(Arreter()) << Journal;
    }
}

TEST_F(ProgrammeFenetre, AStopSignalEndsTheRunWhileAModalBoxIsOpen) {
    for (const char* boite : {"message", "dialogue"}) {
        SCOPED_TRACE(boite);
        Sortie.clear();
        Journal.clear();
        Lancer({"--modale", boite});
        ASSERT_TRUE(Attendre(Sortie, "modale\n")) << Sortie << Journal;
        EXPECT_TRUE(Arreter()) << Journal;
        // The box returned (its nested loop ended) before the program's normal shutdown.
        EXPECT_NE(Sortie.find("modale finie\n"), std::string::npos) << Sortie;
    }
}

// The first read of the base at an unlocked window, the peer holding its pieces: the progress window shows
// modal and has the keyboard. Ctrl+Q, or the window system's close of that window (Alt+F4), ends the program
// in its usual order, with its last line and exit code 0 (before, both were lost and only a signal ended it).
TEST_F(ProgrammeFenetre, CtrlQOrAltF4DuringTheFirstReadOfTheBaseEndTheProgram) {
    for (const char* commande : {"ctrl+q", "alt+f4"}) {
        SCOPED_TRACE(commande);
        Sortie.clear();
        Journal.clear();
        FinPendantLaPremiereLecture(commande);
    }
}

// On an X server, the main window's band close button clicked with the X server's mouse while the progress
// window of the base's first read holds the unlocked window (modal): the program ends in its usual order,
// with its last line and exit code 0 (before, the toolkit dropped the click).
TEST_F(ProgrammeFenetre, OnAVirtualXServerTheCloseButtonUnderTheFirstReadsWaitEndsTheProgram) {
    if (!std::filesystem::exists("/usr/bin/Xvfb"))
        GTEST_SKIP() << "Xvfb is missing (scripts/install-deps.sh installs it)";
    DemarrerServeurX();
    if (HasFatalFailure()) return;
    FinPendantLaPremiereLecture("fermer bouton");
}

// The peer serves the sample base with one .RLC record whose course does not exist (sample/refus).
class ProgrammeFenetreArticleRefuse : public ProgrammeFenetre {
  protected:
    QString BaseServie() const override { return QStringLiteral(TV_ECHANTILLON "/refus/DEMO.flux"); }

    // The probe answers "oui" to the question once the file it gives back exists; Non: the setting
    // AccepterArticlesRefuses at No.
    std::string QuestionRetenue(bool Non) {
        if (Non)
            std::ofstream(Dossier->Chemin / "machine" / "Reglages.ini", std::ios::app)
                << "Ombrelys\\Reseau\\AccepterArticlesRefuses=0\n";
        const std::string feu = (Dossier->Chemin / "feu").string();
        Environnement.insert("TV_SONDE_QUESTION", "oui");
        Environnement.insert("TV_SONDE_QUESTION_FEU", QString::fromStdString(feu));
        return feu;
    }
};

// A base with a record the replica refuses: the window asks the supervisor, once the base is read (still in
// the state of the base's load), with a confirmation offering "Oui" and "Non", and the load waits for the
// answer, given by the probe as a user clicks. Oui: the
// base is published without that record. Non: it is not published, and the journal says so and why.
TEST_F(ProgrammeFenetreArticleRefuse, TheReadWaitsForTheQuestionOnTheRefusedRecord) {
    const std::string publiee = "de BaseChargee \xC3\xA0 EnEdition";
    for (const std::string reponse : {"oui", "non"}) {
        SCOPED_TRACE(reponse);
        Sortie.clear();
        Journal.clear();
        Environnement.insert("TV_SONDE_QUESTION", QString::fromStdString(reponse));
        // The sample's supervisor.
        Lancer({"--connexion", "kxf", "kxf"});
        // The question, shown while the base is being read (state 28), with its two buttons.
        const std::string texte = ".RLC n'ont pas pu \xC3\xAAtre charg\xC3\xA9s.";
        ASSERT_TRUE(Attendre(Sortie, texte)) << Sortie << Journal;
        const auto question = Sortie.find(texte);
        const auto debut = Sortie.rfind("boite ", question);
        ASSERT_NE(debut, std::string::npos) << Sortie;
        const std::string ligne = Sortie.substr(debut, Sortie.find('\n', question) - debut);
        EXPECT_EQ(ligne.rfind("boite Confirmation - ", 0), 0u) << ligne;
        ASSERT_NE(ligne.find(" | &Oui &Non | Des articles de la table .RLC "), std::string::npos) << ligne;
        EXPECT_NE(ligne.find(" | etat 28 | oui"), std::string::npos) << ligne;
        ASSERT_TRUE(Attendre(Sortie, "reponse " + reponse + "\n")) << Sortie << Journal;
        const std::string repondu =
            std::string(reponse == "oui" ? " -> Oui" : " -> Non") + " (r\xC3\xA9ponse \xC3\xA0 la question)";
        if (reponse == "oui") {
            ASSERT_TRUE(Attendre(Journal, publiee)) << Journal;
            EXPECT_NE(Journal.find(repondu), std::string::npos) << Journal;
            EXPECT_EQ(Journal.find("n'a pas pu \xC3\xAAtre lue"), std::string::npos) << Journal;
        } else {
            ASSERT_TRUE(
                Attendre(Journal,
                         "La base re\xC3\xA7ue du serveur n'a pas pu \xC3\xAAtre lue : elle n'est pas "
                         "publi\xC3\xA9"
                         "e. Des articles de la table .RLC ont \xC3\xA9t\xC3\xA9 refus\xC3\xA9s et la "
                         "lecture n'a pas \xC3\xA9t\xC3\xA9 poursuivie (Non, r\xC3\xA9ponse \xC3\xA0 la "
                         "question)."))
                << Journal;
            // The answer came before the read ended: it was waited for.
            const auto ligneReponse = Journal.find(repondu);
            ASSERT_NE(ligneReponse, std::string::npos) << Journal;
            EXPECT_LT(ligneReponse, Journal.find("Lecture de la base impossible")) << Journal;
            EXPECT_EQ(Journal.find(publiee), std::string::npos) << Journal;
        }
        EXPECT_TRUE(Arreter()) << Journal;
    }
}

// AccepterArticlesRefuses at No on a locked console: the question waits for an administrator instead of the
// setting answering at once. The supervisor logs in ("Identification"), is asked and answers Oui: the base
// is published. Locked, the link lost, "Se connecter" connects again with the kept login (the window stays
// locked) and the base comes again: nothing is decided, the connection holds (state 28) and the lock button
// answers; once the supervisor has logged in in "Connexion", the question shows and his Oui publishes the
// base. Waiting so, a stop signal ends the program in order.
TEST_F(ProgrammeFenetreArticleRefuse, WithTheSettingAtNoALockedConsoleAsksTheAdministratorWhoUnlocks) {
    std::ofstream(Dossier->Chemin / "machine" / "Reglages.ini", std::ios::app)
        << "Ombrelys\\Reseau\\AccepterArticlesRefuses=0\n";
    Environnement.insert("TV_SONDE_QUESTION", "oui");
    const std::string publiee = "de BaseChargee \xC3\xA0 EnEdition";
    const std::string personne = " -> Oui (r\xC3\xA9ponse \xC3\xA0 la question)";
    const std::string lue = "1 article(s) refus\xC3\xA9(s) : table .RLC";
    Lancer({"--verrou", "kxf", "kxf"});
    ASSERT_TRUE(Attendre(Journal, publiee)) << Sortie << Journal;
    EXPECT_EQ(Compter(Journal, personne), 1u) << Journal;
    EXPECT_NE(Piloter("verrouiller bouton").find(" verrou oui utilisateur - "), std::string::npos) << Sortie;
    ASSERT_TRUE(Commande("fermer"));
    ASSERT_TRUE(Attendre(Journal, "de SuspendreRechercheControleur \xC3\xA0 RechercheControleurSuspendue"))
        << Journal;
    EXPECT_FALSE(Piloter("connecter").empty()) << Sortie;
    ASSERT_TRUE(Jusqua([&] { return Compter(Journal, lue) == 2; })) << Journal;
    EXPECT_EQ(Piloter("etat").rfind("etat 28 verrou oui utilisateur - ", 0), 0u) << Sortie << Journal;
    EXPECT_EQ(Journal.find(" -> Non"), std::string::npos) << Journal;
    EXPECT_NE(Piloter("deverrouiller kxf kxf").find(" verrou non utilisateur KXF "), std::string::npos)
        << Sortie;
    ASSERT_TRUE(Jusqua([&] { return Compter(Journal, publiee) == 2; })) << Journal;
    EXPECT_EQ(Compter(Journal, personne), 2u) << Journal;
    EXPECT_EQ(Journal.find(" -> Non"), std::string::npos) << Journal;
    // Waiting so again, a stop signal ends the wait and the program in order: the setting's No stands.
    EXPECT_NE(Piloter("verrouiller bouton").find(" verrou oui utilisateur - "), std::string::npos) << Sortie;
    ASSERT_TRUE(Commande("fermer"));
    ASSERT_TRUE(Jusqua([&] {
        return Compter(Journal, "de SuspendreRechercheControleur \xC3\xA0 RechercheControleurSuspendue") == 2;
    })) << Journal;
    EXPECT_FALSE(Piloter("connecter").empty()) << Sortie;
    ASSERT_TRUE(Jusqua([&] { return Compter(Journal, lue) == 3; })) << Journal;
    EXPECT_EQ(Piloter("etat").rfind("etat 28 verrou oui utilisateur - ", 0), 0u) << Sortie << Journal;
    EXPECT_TRUE(Arreter()) << Journal;
    EXPECT_NE(Journal.find(" -> Non (AccepterArticlesRefuses : aucun administrateur connect\xC3\xA9)"),
              std::string::npos)
        << Journal;
    EXPECT_NE(Journal.find("Arr\xC3\xAAt du programme : signal SIGTERM re\xC3\xA7u"), std::string::npos)
        << Journal;
}

// The question shown to the supervisor, who has not answered yet (his answers, and his reading of any box,
// wait for a file written later), when the link is lost: nobody is left at the locked window, and the
// setting (here absent: Yes) answers at once, journaled while the lost link's box is still open; that box is
// the only one shown, and the base, whose link is gone, is not published. The program goes on running,
// stopped as after any lost link. The answer's journal line goes to the standard error before the box's line
// reaches the standard output: the box is waited for on its own stream, with the journal line.
TEST_F(ProgrammeFenetreArticleRefuse, TheLinkLostWhileTheQuestionShowsAnswersItAtOnceWithOneBox) {
    const std::string feu = QuestionRetenue(false);
    const std::string question = ".RLC n'ont pas pu \xC3\xAAtre charg\xC3\xA9s.";
    const std::string interrompue =
        "| La connexion avec le serveur de donn\xC3\xA9"
        "es est interrompue.";
    const std::string reglage = " -> Oui (AccepterArticlesRefuses : aucun administrateur connect\xC3\xA9)";
    Lancer({"--connexion", "kxf", "kxf"});
    ASSERT_TRUE(Attendre(Sortie, question)) << Sortie << Journal;
    ASSERT_TRUE(Commande("fermer"));
    ASSERT_TRUE(Jusqua([&] {
        return Sortie.find(interrompue) != std::string::npos && Journal.find(reglage) != std::string::npos;
    })) << Journal
        << Sortie;
    // Journaled with the lost link's box still open (its reader waits for the file).
    EXPECT_EQ(Compter(Sortie, "\nboite "), 2u) << Sortie;
    std::ofstream(feu).put('1');
    ASSERT_TRUE(Attendre(Journal, "de SuspendreRechercheControleur \xC3\xA0 RechercheControleurSuspendue"))
        << Journal;
    EXPECT_TRUE(Arreter()) << Journal;
    EXPECT_EQ(Compter(Sortie, "\nboite "), 2u) << Sortie;
    EXPECT_EQ(Compter(Journal, " -> "), 1u) << Journal;
    EXPECT_EQ(Journal.find("de BaseChargee \xC3\xA0 EnEdition"), std::string::npos) << Journal;
    EXPECT_EQ(Sortie.find("reponse "), std::string::npos) << Sortie;
}

// Another client's exclusive mode taken while the question shows to the supervisor leaves it shown and
// decides nothing (the setting at No would drop the base). Released with its changes validated, the base is
// read again: the question closes unanswered, nothing of it journaled, and the newer base is asked about in
// turn; the supervisor's Oui publishes it.
TEST_F(ProgrammeFenetreArticleRefuse, AnotherClientsExclusiveModeLeavesTheQuestionToTheNewerBase) {
    const std::string feu = QuestionRetenue(true);
    const std::string question = "| Des articles de la table .RLC n'ont pas pu \xC3\xAAtre charg\xC3\xA9s.";
    const std::string publiee = "de BaseChargee \xC3\xA0 EnEdition";
    Lancer({"--connexion", "kxf", "kxf"});
    ASSERT_TRUE(Attendre(Sortie, question)) << Sortie << Journal;
    ASSERT_TRUE(Commande("mode_exclusif 3 1 0 0 4242 Poste de Jean"));
    ASSERT_TRUE(Commande("mode_exclusif 3 0 1 0 4242 Poste de Jean"));
    ASSERT_TRUE(Jusqua([&] {
        return Compter(Sortie, question) == 2 || Journal.find(" -> ") != std::string::npos;
    })) << Sortie
        << Journal;
    EXPECT_EQ(Compter(Sortie, question), 2u) << Sortie;
    EXPECT_EQ(Journal.find(" -> "), std::string::npos) << Journal;
    std::ofstream(feu).put('1');
    ASSERT_TRUE(Attendre(Journal, publiee)) << Journal;
    EXPECT_EQ(Compter(Journal, " -> Oui (r\xC3\xA9ponse \xC3\xA0 la question)"), 1u) << Journal;
    EXPECT_EQ(Compter(Journal, " -> "), 1u) << Journal;
    EXPECT_EQ(Journal.find("Publication arr\xC3\xAAt\xC3\xA9"), std::string::npos) << Journal;
    EXPECT_EQ(Compter(Sortie, "reponse oui"), 1u) << Sortie;
    EXPECT_TRUE(Arreter()) << Journal;
}

// AccepterArticlesRefuses at No, the question shown to the supervisor (who has not answered yet) when the
// inactivity lock comes: the lock answers nothing, the question waits for an administrator, and the window's
// state line and the journal say so, the connection held. The supervisor unlocks: the question shows again
// and his Oui publishes the base.
TEST_F(ProgrammeFenetreArticleRefuse, TheInactivityLockLeavesTheQuestionToAnAdministrator) {
    const std::string feu = QuestionRetenue(true);
    const std::string question = "| Des articles de la table .RLC n'ont pas pu \xC3\xAAtre charg\xC3\xA9s.";
    const std::string attente = " -> en attente d'un administrateur";
    Lancer({"--verrou", "kxf", "kxf"});
    ASSERT_TRUE(Attendre(Sortie, question)) << Sortie << Journal;
    EXPECT_NE(Piloter("verrouiller inactivite").find(" verrou oui utilisateur - "), std::string::npos)
        << Sortie;
    ASSERT_TRUE(Jusqua([&] {
        return Journal.find(attente) != std::string::npos || Journal.find(" -> Non") != std::string::npos;
    })) << Journal;
    EXPECT_EQ(Journal.find(" -> Non"), std::string::npos) << Journal;
    EXPECT_EQ(Compter(Journal, attente), 1u) << Journal;
    EXPECT_EQ(Piloter("ligne").rfind("etat 28 verrou oui utilisateur - ", 0), 0u) << Sortie << Journal;
    EXPECT_NE(Sortie.find("ligne TORVENDALIQUE.net - service arr\xC3\xAAt\xC3\xA9 - question en attente d'un "
                          "administrateur\n"),
              std::string::npos)
        << Sortie;
    EXPECT_NE(Piloter("deverrouiller kxf kxf").find(" verrou non utilisateur KXF "), std::string::npos)
        << Sortie;
    ASSERT_TRUE(Jusqua([&] { return Compter(Sortie, question) == 2; })) << Sortie << Journal;
    std::ofstream(feu).put('1');
    ASSERT_TRUE(Attendre(Journal, "de BaseChargee \xC3\xA0 EnEdition")) << Journal;
    EXPECT_EQ(Compter(Journal, " -> Oui (r\xC3\xA9ponse \xC3\xA0 la question)"), 1u) << Journal;
    EXPECT_EQ(Journal.find(" -> Non"), std::string::npos) << Journal;
    EXPECT_EQ(Piloter("ligne").rfind("etat 30 ", 0), 0u) << Sortie;
    EXPECT_EQ(Sortie.find("question en attente", Sortie.rfind("ligne ")), std::string::npos) << Sortie;
    EXPECT_TRUE(Arreter()) << Journal;
}

// AccepterArticlesRefuses at No, the question waiting for an administrator on the locked window (the base
// read again after a lost link and "Se connecter"): the window's state line and the journal say that a
// question waits for an administrator. The link lost meanwhile ends the wait at once: the setting's No is
// journaled while the lost link's box, the one box shown, is still open (its reader waits for a file).
TEST_F(ProgrammeFenetreArticleRefuse, ALostLinkEndsTheWaitForAnAdministratorWithOneBox) {
    // The boxes' reader answers at once while the file exists.
    const std::string feu = QuestionRetenue(true);
    std::ofstream(feu).put('1');
    const std::string lue = "1 article(s) refus\xC3\xA9(s) : table .RLC";
    const std::string suspendue = "de SuspendreRechercheControleur \xC3\xA0 RechercheControleurSuspendue";
    const std::string attente = " -> en attente d'un administrateur";
    const std::string non = " -> Non (AccepterArticlesRefuses : aucun administrateur connect\xC3\xA9)";
    Lancer({"--verrou", "kxf", "kxf"});
    ASSERT_TRUE(Attendre(Journal, "de BaseChargee \xC3\xA0 EnEdition")) << Sortie << Journal;
    EXPECT_NE(Piloter("verrouiller bouton").find(" verrou oui utilisateur - "), std::string::npos) << Sortie;
    ASSERT_TRUE(Commande("fermer"));
    ASSERT_TRUE(Attendre(Journal, suspendue)) << Journal;
    EXPECT_FALSE(Piloter("connecter").empty()) << Sortie;
    ASSERT_TRUE(Jusqua([&] {
        return Compter(Journal, lue) == 2 && Journal.find(attente) != std::string::npos;
    })) << Journal;
    EXPECT_EQ(Piloter("ligne").rfind("etat 28 verrou oui utilisateur - ", 0), 0u) << Sortie << Journal;
    EXPECT_NE(Sortie.find("ligne TORVENDALIQUE.net - service arr\xC3\xAAt\xC3\xA9 - question en attente d'un "
                          "administrateur\n"),
              std::string::npos)
        << Sortie;
    // From now on the boxes' reader takes a while.
    std::filesystem::remove(feu);
    const std::size_t boites = Compter(Sortie, "\nboite ");
    ASSERT_TRUE(Commande("fermer"));
    ASSERT_TRUE(Jusqua([&] { return Journal.find(non) != std::string::npos; })) << Journal << Sortie;
    EXPECT_EQ(Compter(Journal, " -> Non"), 1u) << Journal;
    std::ofstream(feu).put('1');
    // Stopped, as after any lost link (its trace line is capped for a minute: the state is asked).
    EXPECT_EQ(Piloter("attendre 1").rfind("etat 1 ", 0), 0u) << Sortie << Journal;
    EXPECT_TRUE(Arreter()) << Journal;
    EXPECT_EQ(Compter(Sortie, "\nboite "), boites + 1) << Sortie;
    EXPECT_EQ(Sortie.find("| La base re\xC3\xA7ue du serveur n'a pas pu"), std::string::npos) << Sortie;
}

// The question on refused records is asked only of an administrator at the unlocked window, once the base is
// read, while the site keeps answering; otherwise its setting (here absent: Yes) answers at once. Driven
// through the probe (sonde_fenetre --verrou) as the user: the supervisor logs in, the question shows and he
// walks away (his answer held until a file exists): the inactivity delay passes, which locks the window and
// withdraws the question, answered by the setting; the base is published. Another client's exclusive mode
// released reads the base again: on the locked window nothing is shown, the setting answers and the new base
// is published and served. Unlocked by the supervisor, the next read shows the question again, and the
// site answers while it shows; his answer then publishes the base.
TEST_F(ProgrammeFenetreArticleRefuse, OnlyAnAdministratorAtTheWindowIsAskedAndTheSiteAnswersMeanwhile) {
    const std::string feu = QuestionRetenue(false);
    const std::string question = " | Des articles de la table .RLC n'ont pas pu \xC3\xAAtre charg\xC3\xA9s.";
    const std::string publiee = "de BaseChargee \xC3\xA0 EnEdition";
    const std::string reglage = " -> Oui (AccepterArticlesRefuses : aucun administrateur connect\xC3\xA9)";
    const std::string personne = " -> Oui (r\xC3\xA9ponse \xC3\xA0 la question)";
    const std::string verrouillee = " verrou oui utilisateur - ";
    const std::string site = "Universit\xE9 de D\xE9monstration";
    // Another client takes the exclusive mode and releases it: the base is read again.
    const auto relireBase = [&] {
        return Commande("mode_exclusif 3 1 0 0 4242 Poste de Jean") &&
               Commande("mode_exclusif 3 0 1 0 4242 Poste de Jean");
    };
    Lancer({"--verrou", "kxf", "kxf"});
    ASSERT_TRUE(Attendre(Sortie, question)) << Sortie << Journal;
    EXPECT_NE(Piloter("verrouiller inactivite").find(verrouillee), std::string::npos) << Sortie;
    ASSERT_TRUE(Attendre(Journal, publiee)) << Journal;
    EXPECT_EQ(Compter(Journal, reglage), 1u) << Journal;
    EXPECT_EQ(Journal.find(" -> Non"), std::string::npos) << Journal;
    EXPECT_EQ(Sortie.find("reponse "), std::string::npos) << Sortie;
    EXPECT_EQ(Journal.find("Question en attente"), std::string::npos) << Journal;

    ASSERT_TRUE(relireBase());
    ASSERT_TRUE(Jusqua([&] { return Compter(Journal, publiee) == 2; })) << Journal;
    EXPECT_EQ(Compter(Journal, reglage), 2u) << Journal;
    EXPECT_EQ(Compter(Sortie, question), 1u) << Sortie;
    EXPECT_NE(Get(PortHttp, "/", false).find(site), std::string::npos);

    EXPECT_NE(Piloter("deverrouiller kxf kxf").find(" verrou non utilisateur KXF "), std::string::npos)
        << Sortie;
    ASSERT_TRUE(relireBase());
    ASSERT_TRUE(Jusqua([&] { return Compter(Sortie, question) == 2; })) << Sortie << Journal;
    // The question shows, unanswered: the site answers from the base just read.
    EXPECT_NE(Get(PortHttp, "/", false).find(site), std::string::npos);
    EXPECT_EQ(Compter(Journal, publiee), 2u) << Journal;
    std::ofstream(feu).put('1');
    ASSERT_TRUE(Jusqua([&] { return Compter(Journal, publiee) == 3; })) << Journal;
    EXPECT_EQ(Compter(Journal, personne), 1u) << Journal;
    EXPECT_EQ(Journal.find(" -> Non"), std::string::npos) << Journal;

    // Locked while the base is being received again (the peer holds its pieces): the wait window that shows
    // leaves the lock button its click, which reaches "Connexion" and unlocks.
    EXPECT_NE(Piloter("verrouiller bouton").find(verrouillee), std::string::npos) << Sortie;
    ASSERT_TRUE(Commande("pause_morceaux 1"));
    ASSERT_TRUE(relireBase());
    EXPECT_NE(Piloter("attente").find(verrouillee), std::string::npos) << Sortie;
    EXPECT_NE(Sortie.find("attente libre\n"), std::string::npos) << Sortie;
    EXPECT_NE(Piloter("deverrouiller kxf kxf").find(" verrou non utilisateur KXF "), std::string::npos)
        << Sortie;
    EXPECT_EQ(Sortie.find("bloque\n"), std::string::npos) << Sortie;
    ASSERT_TRUE(Commande("pause_morceaux 0"));
    ASSERT_TRUE(Jusqua([&] { return Compter(Journal, publiee) == 4; })) << Journal;
    EXPECT_TRUE(Arreter()) << Journal;
}

// The program with its window on a real X server (a virtual one, Xvfb, through the xcb platform, without a
// window manager), where the frameless windows and their shapes are real: logged in against the test peer up
// to the base published, the main window then taken from the screen into the build folder's captures. On the
// way, the login dialog, the main window, a drop-down of the main menu, a confirmation box, the drag ghost
// and the bubble of the lists are each compared, as the X window dump of the screen shows them, with what
// they render (the dump reads every window through its colormap, as capture and sharing tools do: a window
// over another of the program's came out black); both pictures of each are kept in the captures. Then the
// activation after a box and the first click on the main window, with the X server's own mouse.
TEST_F(ProgrammeFenetre, OnAVirtualXServerTheMainWindowReachesThePublishedBase) {
    const std::string xvfb = "/usr/bin/Xvfb";
    if (!std::filesystem::exists(xvfb))
        GTEST_SKIP() << "Xvfb is missing (scripts/install-deps.sh installs it)";
    if (!std::filesystem::exists("/usr/bin/xwd"))
        GTEST_SKIP() << "xwd is missing (scripts/install-deps.sh installs it)";
    DemarrerServeurX();
    if (HasFatalFailure()) return;

    const std::filesystem::path captures = TV_DOSSIER_CAPTURES;
    std::filesystem::create_directories(captures);
    const std::filesystem::path capture = captures / "fenetre_principale_x11.png";
    std::filesystem::remove(capture);
    Environnement.insert("TV_SONDE_CAPTURE", QString::fromStdString(capture.string()));
    Environnement.insert("TV_SONDE_FENETRES", QString::fromStdString(captures.string()));
    // The sample's supervisor.
    Lancer({"--connexion", "kxf", "kxf"});
    ASSERT_TRUE(Attendre(Sortie, "capture ")) << Sortie << Journal;
    ASSERT_EQ(Sortie.find("capture impossible"), std::string::npos) << Sortie;
    EXPECT_TRUE(Attendre(Sortie, "capture faite ")) << Sortie;
    EXPECT_NE(Journal.find("de BaseChargee \xC3\xA0 EnEdition"), std::string::npos) << Journal;
    EXPECT_GT(std::filesystem::exists(capture) ? std::filesystem::file_size(capture) : 0u, 1000u);
    // Each window as the screen shows it: not one colour, and (but for a blinking caret or a hover) as drawn.
    // Each window's line is waited for in turn: each takes a dump of the screen, slow on busy processors.
    const char* const fenetres[] = {"login", "principale", "menu", "confirmation", "fantome", "bulle"};
    for (const char* nom : fenetres)
        ASSERT_TRUE(Attendre(Sortie, std::string("fenetre ") + nom + " ")) << Sortie << Journal;
    ASSERT_TRUE(Attendre(Sortie, "fenetres faites")) << Sortie << Journal;
    for (const char* nom : fenetres) {
        SCOPED_TRACE(nom);
        const std::string debut = std::string("fenetre ") + nom + " ";
        const auto position = Sortie.find(debut);
        ASSERT_NE(position, std::string::npos) << Sortie;
        std::istringstream ligne(
            Sortie.substr(position + debut.size(), Sortie.find('\n', position) - position));
        std::string taille, aspect;
        int egaux = -1;
        ligne >> taille >> egaux >> aspect;
        EXPECT_EQ(aspect, "variee") << Sortie;
        EXPECT_GE(egaux, 90) << Sortie;
        EXPECT_TRUE(std::filesystem::exists(captures / (std::string(nom) + "_ecran.png")));
    }
    // Clicked with the X server's mouse: the confirmation box closed gives the activation back to the main
    // window, and the first click on the main window's button, while no window of the program is active,
    // acts at once.
    ASSERT_TRUE(Attendre(Sortie, "activation faite")) << Sortie << Journal;
    EXPECT_NE(Sortie.find("activation rendue oui\n"), std::string::npos) << Sortie;
    EXPECT_NE(Sortie.find("premier clic 1\n"), std::string::npos) << Sortie;
    EXPECT_TRUE(Arreter()) << Journal;
    ServeurX.terminate();
    ServeurX.waitForFinished(PlafondBorne(attente_essais::kPlafondMs));
}

// Right after the login dialog, as a new administrator on a desktop does it, on a virtual X server without a
// window manager and with openbox: the dialog "Identification" shows over the main window; one click on
// "Publier la base" with the X server's mouse leaves the site published, the click made as the program starts
// publishing by itself once the base is loaded (the state machine's step in state 29: a press made while the
// base loads waits in the queue meanwhile). The probe holds the press back until the button has painted
// "Arrêter la publication" and the event loop has come round after that paint, as a program slow to read its
// X events does: the press, made on "Publier la base", must not stop the site (before, the button took it
// for a press on the caption painted by then); nor the second click of a double click made slowly, which
// comes on "Arrêter la publication" within the double-click interval. The desktop names the main window with
// the planning and the caption, the product once and one kind of dash.
// The about box, a message box and the password dialog then open over the main window as well (their
// offsets from its centre recorded as the property "placements" of the test).
TEST_F(ProgrammeFenetre, OnARealDesktopOneClickAfterTheLoginPublishesAndTheLoginShowsOverTheWindow) {
    if (!std::filesystem::exists("/usr/bin/Xvfb"))
        GTEST_SKIP() << "Xvfb is missing (scripts/install-deps.sh installs it)";
    for (const std::string gestionnaire : {"", "openbox"}) {
        SCOPED_TRACE(gestionnaire.empty() ? "sans gestionnaire de fen\xC3\xAAtres" : gestionnaire);
        // Without openbox (scripts/install-deps.sh installs it), the run without a window manager alone.
        if (!gestionnaire.empty() && !std::filesystem::exists("/usr/bin/" + gestionnaire)) {
            ADD_FAILURE() << gestionnaire << " is missing (scripts/install-deps.sh installs it)";
            continue;
        }
        DemarrerServeurX();
        if (HasFatalFailure()) return;
        if (!gestionnaire.empty()) {
            // Managing the screen once it runs the start-up command.
            QProcessEnvironment environnement = Environnement;
            environnement.insert("HOME", QString::fromStdString(Dossier->Chemin.string()));
            Gestionnaire.setProcessEnvironment(environnement);
            Gestionnaire.start(QString::fromStdString("/usr/bin/" + gestionnaire),
                               {"--sm-disable", "--startup", "echo gestionnaire-pret"});
            ASSERT_TRUE(Gestionnaire.waitForStarted(PlafondBorne(attente_essais::kPlafondMs)));
            std::string pret;
            const QDeadlineTimer limite(PlafondBorne(120000));
            while (pret.find("gestionnaire-pret") == std::string::npos && !limite.hasExpired() &&
                   Gestionnaire.state() == QProcess::Running) {
                Gestionnaire.waitForReadyRead(100);
                pret += Gestionnaire.readAllStandardOutput().toStdString();
            }
            ASSERT_NE(pret.find("gestionnaire-pret"), std::string::npos)
                << Gestionnaire.readAllStandardError().toStdString();
        }
        Sortie.clear();
        Journal.clear();
        // The screen at each measure, for a failure's reader.
        const std::filesystem::path ecrans = std::filesystem::path(TV_DOSSIER_CAPTURES) /
                                             ("placements_" + (gestionnaire.empty() ? "sans" : gestionnaire));
        std::filesystem::create_directories(ecrans);
        Environnement.insert("TV_SONDE_PLACEMENTS", QString::fromStdString(ecrans.string()));
        Lancer({"--verrou", "kxf", "kxf"});
        Programme.write("publier\ntitre\nplacements\n");
        // The dialog's centre on the main window's (the rounding of odd sizes aside), measured once the
        // window system has placed it. The line gives both frames and the screen's capture: a box placed
        // wrong says "placee", a measure taken before the window manager placed it "non placee".
        ASSERT_TRUE(Attendre(Sortie, "placement ")) << Sortie << Journal;
        const auto [dx, dy] = Placement(Sortie.find("placement "), 10);
        std::string placements = (gestionnaire.empty() ? "sans" : gestionnaire) + ": identification " +
                                 std::to_string(dx) + " " + std::to_string(dy);
        ASSERT_TRUE(Attendre(Sortie, "titre ")) << Sortie << Journal;
        EXPECT_NE(Sortie.find("publier legende Publier la base publication oui\n"), std::string::npos)
            << Sortie << Journal;
        EXPECT_EQ(Journal.find("Publication arr\xC3\xAAt\xC3\xA9"
                               "e"),
                  std::string::npos)
            << Journal;
        EXPECT_EQ(PageAccueil().rfind("HTTP/1.1 200", 0), 0u) << Journal;
        EXPECT_NE(
            Sortie.find(
                "titre D\xC3\xA9monstration - TORVENDALIQUE.net 2008 - 6.0.7.2 - KXF connect\xC3\xA9\n"),
            std::string::npos)
            << Sortie;
        ASSERT_TRUE(Attendre(Sortie, "actions ")) << Sortie << Journal;
        for (const std::string boite : {"apropos", "message", "connexion"}) {
            SCOPED_TRACE(boite);
            const auto ligne = Sortie.find("placement " + boite + " ");
            ASSERT_NE(ligne, std::string::npos) << Sortie;
            const auto [x, y] = Placement(ligne, 11 + boite.size());
            placements += ", " + boite + " " + std::to_string(x) + " " + std::to_string(y);
        }
        // A window manager offers to minimise the main window.
        if (!gestionnaire.empty()) EXPECT_NE(Sortie.find("actions minimiser\n"), std::string::npos) << Sortie;
        RecordProperty("placements_" + (gestionnaire.empty() ? std::string("sans") : gestionnaire),
                       placements);
        EXPECT_TRUE(Arreter()) << Journal;
        for (QProcess* p : {&Gestionnaire, &ServeurX}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            p->waitForFinished(PlafondBorne(attente_essais::kPlafondMs));
        }
    }
}

}  // namespace

// The window's lock across a lost link and the server's order of reconnection, on the program itself through
// the probe acting as its user (sonde_fenetre --verrou), on the offscreen platform and on a virtual X server
// (Xvfb, skipped when missing): logged in as the supervisor through the login dialog, the base published,
// the window locked by its lock button, then (offscreen) by inactivity. Each time the peer closes the link;
// the locked window shows its connection settings, from which the user connects again; the program logs in
// again with the kept login, without the dialog, and publishes again: the window stays locked (home picture,
// no frame, no user), and so after the server's order of reconnection. An administrator's login (KXF / kxf in
// the password dialog) unlocks it on the publication settings. The window at each step goes into the build
// folder's captures.
TEST_F(ProgrammeFenetre, ALockedWindowStaysLockedAcrossALostLinkAndAReconnection) {
    const std::filesystem::path captures = TV_DOSSIER_CAPTURES;
    std::filesystem::create_directories(captures);
    // A command to the probe; its answer line ("etat ..."), empty when none came.
    const auto piloter = [this](const std::string& Commande) { return Piloter(Commande); };
    const auto jusqua = [this](const std::function<bool()>& Condition) { return Jusqua(Condition); };
    const auto compter = [](const std::string& Flux, const std::string& Texte) {
        return Compter(Flux, Texte);
    };
    const std::string publiee = "de BaseChargee \xC3\xA0 EnEdition";
    const std::string verrouillee = "verrou oui utilisateur - frame non accueil oui";
    const std::string deverrouillee =
        "etat 30 verrou non utilisateur KXF frame oui accueil non affichage PRM_PUB/PUB_HTTP_ADRESSE";
    for (const std::string plateforme : {"offscreen", "xcb"}) {
        SCOPED_TRACE(plateforme);
        if (plateforme == "xcb") {
            // Without Xvfb (scripts/install-deps.sh installs it) the offscreen run alone.
            if (!std::filesystem::exists("/usr/bin/Xvfb")) break;
            DemarrerServeurX();
            if (HasFatalFailure()) return;
        }
        const auto capturer = [&](const char* Etape) {
            piloter("capture " + (captures / ("verrou_" + plateforme + "_" + Etape + ".png")).string());
        };
        Sortie.clear();
        Journal.clear();
        Lancer({"--verrou", "kxf", "kxf"});
        ASSERT_TRUE(Attendre(Journal, publiee)) << Sortie << Journal;
        EXPECT_NE(piloter("attendre 30").find("verrou non utilisateur KXF frame oui"), std::string::npos)
            << Sortie;
        for (const std::string verrou : {"bouton", "inactivite"}) {
            SCOPED_TRACE(verrou);
            // The inactivity's lock is the same on both platforms: tested offscreen, which costs less.
            if (verrou == "inactivite" && plateforme == "xcb") continue;
            if (verrou == "inactivite") ASSERT_EQ(piloter("deverrouiller kxf kxf"), deverrouillee) << Journal;
            EXPECT_NE(piloter("verrouiller " + verrou).find(verrouillee), std::string::npos) << Sortie;
            capturer((verrou + "_verrouillee").c_str());

            // The link lost: the locked window shows its connection settings.
            ASSERT_TRUE(Commande("fermer"));
            EXPECT_EQ(piloter("attendre 1"),
                      "etat 1 verrou oui utilisateur - frame oui accueil non affichage PRM_CNX/LISTE")
                << Journal;
            capturer((verrou + "_deconnectee").c_str());

            // Connected again by its user: the kept login, no dialog, the base published again.
            const std::size_t publications = compter(Journal, publiee);
            piloter("connecter");
            ASSERT_NE(piloter("attendre 30").find("etat 30 "), std::string::npos) << Sortie << Journal;
            ASSERT_TRUE(jusqua([&] { return compter(Journal, publiee) > publications; })) << Journal;
            EXPECT_EQ(piloter("etat"), "etat 30 " + verrouillee + " affichage PRM_PUB/PUB_HTTP_ADRESSE")
                << Journal;
            capturer((verrou + "_reconnectee").c_str());

            // The server orders a reconnection: logged in again on the session (the answer acted on and
            // journaled), still locked.
            const std::size_t debut = Journal.size();
            ASSERT_TRUE(Commande("reconnexion"));
            ASSERT_TRUE(jusqua([&] {
                return Journal.find("Login accept\xC3\xA9 apr\xC3\xA8s l'ordre de reconnexion", debut) !=
                       std::string::npos;
            })) << Journal;
            EXPECT_EQ(Journal.find("ponse de login", debut), std::string::npos) << Journal;
            EXPECT_EQ(piloter("etat"), "etat 30 " + verrouillee + " affichage PRM_PUB/PUB_HTTP_ADRESSE")
                << Journal;
        }
        // The login dialog showed once, at the first connection only.
        EXPECT_EQ(compter(Sortie, "licence "), 1u) << Sortie;
        // An administrator's login unlocks the window on the publication settings.
        EXPECT_EQ(piloter("deverrouiller kxf kxf"), deverrouillee) << Journal;
        capturer("deverrouillee");
        EXPECT_TRUE(Arreter()) << Journal;
    }
    ServeurX.terminate();
    ServeurX.waitForFinished(PlafondBorne(attente_essais::kPlafondMs));
}

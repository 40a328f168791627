// The program binary itself: its switches, its fatal start-up conditions, and a service run stopped by
// SIGTERM. Each run has its own program folder, runtime folder and settings folders; every wait is bounded.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/environnement_test.h"
#include "platform/attente_test.h"

namespace {

class Programme : public testing::Test {
  protected:
    void SetUp() override {
        Dossier = std::make_unique<TDossierTemporaire>("programme");
        Execution = DossierExecution();
        std::filesystem::create_directories(Dossier->Chemin / "bin");
        Environnement = QProcessEnvironment::systemEnvironment();
        Environnement.insert("XDG_RUNTIME_DIR", QString::fromStdString(Execution->Chemin.string()));
        Environnement.insert("TV_REGLAGES_MACHINE", Chemin("machine"));
        Environnement.insert("TV_REGLAGES_UTILISATEUR", Chemin("utilisateur"));
        Environnement.insert("TV_DOSSIER_PROGRAMME", Chemin("bin"));
        Environnement.insert("LC_ALL", "fr_FR.UTF-8");
        Environnement.remove("INVOCATION_ID");
        Environnement.remove("CREDENTIALS_DIRECTORY");
    }
    QString Chemin(const char* Nom) { return QString::fromStdString((Dossier->Chemin / Nom).string()); }
    void InstallerModule() {
        std::filesystem::copy_file(TV_MODULE_FR, Dossier->Chemin / "bin" / "Traduction-fr.rcc");
        std::filesystem::copy_file(TV_CONFIG_LNG, Dossier->Chemin / "bin" / "Config.lng");
        std::filesystem::create_directory_symlink(TV_WWWROOT, Dossier->Chemin / "bin" / "wwwroot");
    }
    void Lancer(QProcess& P, const QStringList& Arguments) {
        SignauxParDefaut(P);
        P.setProcessEnvironment(Environnement);
        P.start(QStringLiteral(TV_PROGRAMME), Arguments);
        ASSERT_TRUE(P.waitForStarted(attente_essais::kPlafondMs));
    }
    // Waits (at most the tests' cap) until the standard error stream holds Texte.
    bool AttendreErreur(QProcess& P, std::string& Lu, const std::string& Texte) {
        const QDeadlineTimer limite(attente_essais::kPlafondMs);
        while (Lu.find(Texte) == std::string::npos && !limite.hasExpired()) {
            P.waitForReadyRead(200);
            Lu += P.readAllStandardError().toStdString();
        }
        return Lu.find(Texte) != std::string::npos;
    }
    struct TResultat {
        int code;
        std::string sortie, erreur;
    };
    TResultat Executer(const QStringList& Arguments) {
        QProcess p;
        Lancer(p, Arguments);
        EXPECT_TRUE(p.waitForFinished(60000)) << EtatProcessus(p, true);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << EtatProcessus(p);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }

    std::unique_ptr<TDossierTemporaire> Dossier, Execution;
    QProcessEnvironment Environnement;
};

// The start-up's windowed steps, through the probe of the program's start. On the offscreen platform the
// translation module is read although the message services (whose first picture asks for the resource
// module) are installed; the desktop layer is built before the global wait window (drawn with set 1), the
// icon is set, the login dialog exists hidden, and Finaliser frees them. Headless none of them runs.
TEST_F(Programme, TheWindowedStartUpBuildsTheDesktopLayerAndAHiddenLoginDialog) {
    InstallerModule();
    std::filesystem::copy_file(TV_SKIN_FICHIER, Dossier->Chemin / "bin" / "ZRSkin2008.skn");
    Environnement.insert("QT_QPA_PLATFORM", "offscreen");
    Environnement.insert("DISPLAY", ":0");
    Environnement.insert("LSAN_OPTIONS", "suppressions=" TV_LSAN_UI);
    for (const bool fenetre : {true, false}) {
        QStringList arguments{"--demarrage"};
        if (!fenetre) arguments << "--sans-fenetre";
        QProcess sonde;
        sonde.setProcessEnvironment(Environnement);
        sonde.start(QStringLiteral(TV_SONDE_FENETRE), arguments);
        ASSERT_TRUE(sonde.waitForFinished(60000));
        const std::string erreur = sonde.readAllStandardError().toStdString();
        EXPECT_EQ(sonde.exitCode(), 0) << erreur;
        std::string attendu = fenetre ? "fenetre\nfiche protocole\n" : "console\nsans fiche protocole\n";
        for (const char* e :
             {"jeux de skin", "bulles", "images lettres", "patience jeu 1", "icone", "licence cachee"})
            attendu += std::string(e) + (fenetre ? " oui\n" : " non\n");
        for (const char* e : {"fin jeux", "fin patience", "fin licence"})
            attendu += std::string(e) + " non\n";
        EXPECT_EQ(sonde.readAllStandardOutput().toStdString(), attendu) << fenetre << erreur;
    }
}

TEST_F(Programme, HelpNamesTheSwitches) {
    const TResultat r = Executer({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* mot : {"-svc", "/svc", "--help", "profil", "identifiants", "--sans-fenetre",
                            "TV_DOSSIER_PROGRAMME", "TV_REGLAGES_MACHINE", "TV_REGLAGES_UTILISATEUR",
                            "TV_HTTP_ADRESSE", "TV_HTTP_CONNEXIONS_PAR_ADRESSE", "TV_DOSSIER_UNITES_SYSTEMD",
                            "TV_DOSSIER_IDENTIFIANTS_SERVICES", "TMPDIR"})
        EXPECT_NE(r.sortie.find(mot), std::string::npos) << mot;
    // The single-instance lock is a file of the program folder; the runtime folder holds only the socket
    // that brings the first instance to the front.
    EXPECT_NE(r.sortie.find("journaux, verrou d'instance unique <nom>.verrou"), std::string::npos)
        << r.sortie;
    EXPECT_EQ(r.sortie.find("XDG_RUNTIME_DIR            dossier du verrou"), std::string::npos) << r.sortie;
}

TEST_F(Programme, WithoutTheTranslationModuleItEndsWithItsMessage) {
    const TResultat r = Executer({});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.erreur.find("Installation incorrecte : impossible de charger le module de ressources."),
              std::string::npos)
        << r.erreur;
}

TEST_F(Programme, ASecondInstanceEndsWithItsMessageAStopSignalEndsTheFirst) {
    InstallerModule();
    QProcess premiere;
    Lancer(premiere, {});
    // The first instance holds its lock once it runs its loop; wait for the lock file (bounded).
    bool pret = false;
    for (int i = 0; i < 300 && !pret; ++i) {
        premiere.waitForFinished(100);
        for (const auto& f : std::filesystem::directory_iterator(Execution->Chemin))
            if (f.path().extension() == ".instance") pret = true;
    }
    ASSERT_TRUE(pret);
    const TResultat seconde = Executer({});
    EXPECT_NE(seconde.code, 0);
    EXPECT_NE(seconde.erreur.find("ne peut \xC3\xAAtre \xC3\xA9x\xC3\xA9"
                                  "cut\xC3\xA9 qu'une seule fois."),
              std::string::npos)
        << seconde.erreur;
    premiere.terminate();
    ASSERT_TRUE(premiere.waitForFinished(attente_essais::kPlafondMs)) << EtatProcessus(premiere, true);
    EXPECT_EQ(premiere.exitStatus(), QProcess::NormalExit) << EtatProcessus(premiere);
    EXPECT_EQ(premiere.exitCode(), 0);
}

// Whether the account can run the file: a child becomes it and asks the system (each folder above the file
// crossed, the file executable). The child calls only what is safe after a fork.
bool CompteAtteintProgramme(uid_t Uid, gid_t Gid, const std::filesystem::path& Fichier) {
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(Gid, Gid, Gid) != 0 ||
            ::setresuid(Uid, Uid, Uid) != 0)
            ::_exit(2);
        ::_exit(::access(Fichier.c_str(), X_OK) == 0 ? 0 : 1);
    }
    if (enfant < 0) return false;
    int statut = 0;
    while (::waitpid(enfant, &statut, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

// Root's window and the service's account ("daemon") run one instance per program folder, in either order, in
// a program folder only root writes (the service then locks the file root's run left, read-only) and in one
// shared through the service's group: the second start ends with its message, before anything else is read.
TEST_F(Programme, RootAndTheServicesAccountRunOneInstanceInEveryLayout) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another account";
    const struct passwd* compte = getpwnam("daemon");
    if (compte == nullptr || compte->pw_uid == 0) GTEST_SKIP() << "no account \"daemon\" on this machine";
    static uid_t uidService;
    static gid_t gidService;
    uidService = compte->pw_uid;
    gidService = compte->pw_gid;
    InstallerModule();
    const std::filesystem::path bin = Dossier->Chemin / "bin";
    const std::filesystem::path runtimeService = Dossier->Chemin / "runtime_service";
    std::filesystem::create_directory(runtimeService);
    ASSERT_EQ(chown(runtimeService.c_str(), uidService, gidService), 0);
    ASSERT_EQ(chmod(runtimeService.c_str(), 0700), 0);
    ASSERT_EQ(chmod(Dossier->Chemin.c_str(), 0755), 0);
    // The program as the service's account can run it: the build's own, or, in a checkout that account
    // cannot enter (under /root, a home at 0700, a folder made by mktemp), the same file linked or copied
    // into the test's folder, which it can. Both accounts run the same file.
    std::filesystem::path programme = TV_PROGRAMME;
    if (!CompteAtteintProgramme(uidService, gidService, programme)) {
        const std::filesystem::path copie = Dossier->Chemin / "programme";
        std::filesystem::create_directory(copie);
        ASSERT_EQ(chmod(copie.c_str(), 0755), 0);
        programme = copie / programme.filename();
        std::error_code e;
        std::filesystem::create_hard_link(TV_PROGRAMME, programme, e);
        if (e) std::filesystem::copy_file(TV_PROGRAMME, programme, e);
        if (e || !CompteAtteintProgramme(uidService, gidService, programme))
            GTEST_SKIP() << "the account \"daemon\" can run neither " << TV_PROGRAMME << " nor a copy at "
                         << programme << (e ? " (" + e.message() + ")" : std::string())
                         << ": a folder above them is closed to it";
    }
    const auto demarrer = [&](QProcess& p, bool service) {
        QProcessEnvironment environnement = Environnement;
        if (service) {
            environnement.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtimeService.string()));
            p.setChildProcessModifier([] {
                RetablirSignauxEnvoyes();
                if (::setgroups(0, nullptr) != 0 || ::setresgid(gidService, gidService, gidService) != 0 ||
                    ::setresuid(uidService, uidService, uidService) != 0)
                    ::_exit(100);
            });
        } else {
            SignauxParDefaut(p);
        }
        p.setProcessEnvironment(environnement);
        p.start(QString::fromStdString(programme.string()), {});
        return p.waitForStarted(attente_essais::kPlafondMs);
    };
    const struct {
        const char* Nom;
        unsigned Mode;  // of the program folder, root's with the service's group
        bool ServiceDAbord;
    } cas[] = {
        {"root's folder, root first", 0755, false},
        {"root's folder, the service first", 0755, true},
        {"a group folder, root first", 02775, false},
        {"a group folder, the service first", 02775, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        ASSERT_EQ(chown(bin.c_str(), 0, gidService), 0);
        ASSERT_EQ(chmod(bin.c_str(), c.Mode), 0);
        // The socket an ended instance left behind would look like the first one's.
        for (const std::filesystem::path& r : {runtimeService, Execution->Chemin}) {
            std::error_code e;
            for (const auto& f : std::filesystem::directory_iterator(r, e))
                if (f.path().extension() == ".instance") std::filesystem::remove(f.path(), e);
        }
        QProcess premiere;
        ASSERT_TRUE(demarrer(premiere, c.ServiceDAbord)) << EtatProcessus(premiere, true);
        // The first instance holds its lock once it listens on its socket (bounded).
        const std::filesystem::path runtime = c.ServiceDAbord ? runtimeService : Execution->Chemin;
        bool pret = false;
        const QDeadlineTimer limite(attente_essais::kPlafondMs);
        while (!pret && !limite.hasExpired() && premiere.state() == QProcess::Running) {
            premiere.waitForFinished(100);
            std::error_code e;
            for (const auto& f : std::filesystem::directory_iterator(runtime, e))
                if (f.path().extension() == ".instance") pret = true;
        }
        ASSERT_TRUE(pret) << EtatProcessus(premiere, true) << premiere.readAllStandardError().toStdString();
        QProcess seconde;
        ASSERT_TRUE(demarrer(seconde, !c.ServiceDAbord)) << seconde.errorString().toStdString();
        EXPECT_TRUE(seconde.waitForFinished(attente_essais::kPlafondMs))
            << EtatProcessus(seconde, true) << "\nthe first's error output:\n"
            << premiere.readAllStandardError().toStdString();
        const std::string erreur = seconde.readAllStandardError().toStdString();
        EXPECT_NE(seconde.exitCode(), 0);
        EXPECT_NE(erreur.find("ne peut \xC3\xAAtre \xC3\xA9x\xC3\xA9"
                              "cut\xC3\xA9 qu'une seule fois."),
                  std::string::npos)
            << erreur;
        EXPECT_EQ(erreur.find("n'est pas s\xC3\xBBr"), std::string::npos) << erreur;
        EXPECT_EQ(erreur.find("Etat client"), std::string::npos) << erreur;  // no connection was tried
        premiere.terminate();
        ASSERT_TRUE(premiere.waitForFinished(attente_essais::kPlafondMs)) << EtatProcessus(premiere, true);
    }
}

TEST_F(Programme, AServiceRunStopsOnSigtermWithExitCodeZero) {
    InstallerModule();
    std::filesystem::create_directories(Dossier->Chemin / "identifiants");
    std::ofstream(Dossier->Chemin / "identifiants" / "identifiants") << "3 ABCsecret";
    Environnement.insert("INVOCATION_ID", "0123456789abcdef");
    Environnement.insert("CREDENTIALS_DIRECTORY", Chemin("identifiants"));
    QProcess service;
    Lancer(service, {"Salle A", "-svc"});
    std::string erreur;
    ASSERT_TRUE(AttendreErreur(service, erreur,
                               "en cours d'ex\xC3\xA9"
                               "cution"))
        << erreur;
    service.terminate();
    ASSERT_TRUE(service.waitForFinished(attente_essais::kPlafondMs)) << EtatProcessus(service, true);
    erreur += service.readAllStandardError().toStdString();
    EXPECT_EQ(service.exitStatus(), QProcess::NormalExit) << EtatProcessus(service);
    EXPECT_EQ(service.exitCode(), 0) << erreur;
    EXPECT_NE(erreur.find("arr\xC3\xAAt\xC3\xA9."), std::string::npos) << erreur;
    EXPECT_EQ(erreur.find("secret"), std::string::npos);
}

TEST_F(Programme, AServiceRunWithoutCredentialsEndsWithAFailure) {
    InstallerModule();
    Environnement.insert("INVOCATION_ID", "0123456789abcdef");
    const TResultat r = Executer({"Salle A", "-svc"});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.erreur.find("Les identifiants du service sont absents."), std::string::npos) << r.erreur;
}

}  // namespace

// The program binary itself: its switches, its fatal start-up conditions, and a service run stopped by
// SIGTERM. Each run has its own program folder, runtime folder and settings folders; every wait is bounded.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/environnement_test.h"
#include "platform/attente_test.h"
#include "platform/instance_unique.h"
#include "webserver/crypto/empreinte_md5.h"

namespace {

// Whether an instance of the program folder Dossier listens on its name: a connection to it, as a second
// start makes (a holder of this account hears it as a request to come to the front).
bool InstanceEcoute(const std::filesystem::path& Dossier) {
    const std::string nom =
        plateforme::NomAbstraitInstance(CalculerMD5Minuscules(plateforme::IdentiteDossier(Dossier.string())));
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::memcpy(adresse.sun_path + 1, nom.data(), nom.size());
    const int prise = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool ecoute =
        prise >= 0 &&
        ::connect(prise, reinterpret_cast<const sockaddr*>(&adresse),
                  static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + nom.size())) == 0;
    if (prise >= 0) ::close(prise);
    return ecoute;
}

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
    // The single instance is the program folder's, whatever its path; it needs no file nor runtime folder.
    EXPECT_NE(r.sortie.find("une seule\n                             instance par dossier, quel que soit le "
                            "chemin qui y m\xC3\xA8ne"),
              std::string::npos)
        << r.sortie;
    EXPECT_EQ(r.sortie.find(".verrou"), std::string::npos) << r.sortie;
    EXPECT_EQ(r.sortie.find("XDG_RUNTIME_DIR"), std::string::npos) << r.sortie;
}

TEST_F(Programme, WithoutTheTranslationModuleItEndsWithItsMessage) {
    const TResultat r = Executer({});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.erreur.find("Installation incorrecte : impossible de charger le module de ressources."),
              std::string::npos)
        << r.erreur;
}

// A fifo at a file the start reads (the web server's settings, the language file, the translation module),
// as whoever may write the program folder can plant it: the headless start never waits on it, and ends at
// once saying what the name holds.
TEST_F(Programme, AFifoAtAFileTheStartReadsEndsItAtOnceAndIsSaid) {
    InstallerModule();
    const std::filesystem::path bin = Dossier->Chemin / "bin";
    for (const char* nom : {"parametreNet.txt", "Config.lng", "Traduction-fr.rcc"}) {
        SCOPED_TRACE(nom);
        std::filesystem::remove(bin / "parametreNet.txt");
        std::filesystem::remove(bin / "Config.lng");
        std::filesystem::remove(bin / "Traduction-fr.rcc");
        std::filesystem::copy_file(TV_MODULE_FR, bin / "Traduction-fr.rcc");
        std::filesystem::copy_file(TV_CONFIG_LNG, bin / "Config.lng");
        std::filesystem::remove(bin / nom);
        ASSERT_EQ(::mkfifo((bin / nom).c_str(), 0666), 0);
        const TResultat r = Executer({"--sans-fenetre"});
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.erreur.find((bin / nom).string() +
                                "\" n'est pas un fichier ordinaire : c'est un tube nomm\xC3\xA9 (fifo)"),
                  std::string::npos)
            << r.erreur;
    }
}

TEST_F(Programme, ASecondInstanceEndsWithItsMessageAStopSignalEndsTheFirst) {
    InstallerModule();
    QProcess premiere;
    Lancer(premiere, {});
    // The first instance holds its name once it listens on it (bounded wait).
    const QDeadlineTimer limite(attente_essais::kPlafondMs);
    while (!InstanceEcoute(Dossier->Chemin / "bin") && !limite.hasExpired() &&
           premiere.state() == QProcess::Running)
        premiere.waitForFinished(100);
    ASSERT_TRUE(InstanceEcoute(Dossier->Chemin / "bin")) << EtatProcessus(premiere, true);
    const TResultat seconde = Executer({});
    EXPECT_NE(seconde.code, 0);
    EXPECT_NE(seconde.erreur.find("ne peut \xC3\xAAtre ex\xC3\xA9"
                                  "cut\xC3\xA9 qu'une seule fois."),
              std::string::npos)
        << seconde.erreur;
    premiere.terminate();
    ASSERT_TRUE(premiere.waitForFinished(attente_essais::kPlafondMs)) << EtatProcessus(premiere, true);
    EXPECT_EQ(premiere.exitStatus(), QProcess::NormalExit) << EtatProcessus(premiere);
    EXPECT_EQ(premiere.exitCode(), 0);
}

// Whether the account may use the file as Acces says (access(2)'s modes): a child becomes it and asks the
// system (each folder above the file crossed). The child calls only what is safe after a fork.
bool CompteAtteint(uid_t Uid, gid_t Gid, const std::filesystem::path& Fichier, int Acces) {
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(Gid, Gid, Gid) != 0 ||
            ::setresuid(Uid, Uid, Uid) != 0)
            ::_exit(2);
        ::_exit(::access(Fichier.c_str(), Acces) == 0 ? 0 : 1);
    }
    if (enfant < 0) return false;
    int statut = 0;
    while (::waitpid(enfant, &statut, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

// Root's window and the service's account ("daemon") run one instance per program folder, in either order,
// whatever the folder's mode and however the service gets the folder's group: its own group, a group given
// by its process only (systemd's SupplementaryGroups= or Group=, a group of which /etc/group does not make
// it a member), in a folder only root writes, one only root and the group may enter (0750) and one shared
// through the group; the second start names the program folder another way (a symbolic link, "./") and an
// earlier version's lock file, root's, is left there. The second start ends with its message naming the
// first, before any login.
TEST_F(Programme, RootAndTheServicesAccountRunOneInstanceInEveryLayout) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another account";
    const struct passwd* compte = getpwnam("daemon");
    if (compte == nullptr || compte->pw_uid == 0) GTEST_SKIP() << "no account \"daemon\" on this machine";
    // A group that no entry of the system names: the service can have it only from its process.
    gid_t gidProcessus = 60999;
    while (gidProcessus > 50000 && getgrgid(gidProcessus) != nullptr)
        --gidProcessus;
    ASSERT_EQ(getgrgid(gidProcessus), nullptr);
    const std::string nomService = compte->pw_name;
    static uid_t uidService;
    static gid_t gidService, groupePrincipal, groupeSupplementaire;
    uidService = compte->pw_uid;
    gidService = compte->pw_gid;
    InstallerModule();
    const std::filesystem::path bin = Dossier->Chemin / "bin";
    std::filesystem::create_directory_symlink(bin, Dossier->Chemin / "lien");
    // An earlier version's lock file, root's, mode 0600: nothing reads it any more.
    {
        const std::filesystem::path ancien = bin / (CalculerMD5Minuscules(bin.string() + "/") + ".verrou");
        std::ofstream(ancien) << "";
        ASSERT_EQ(chmod(ancien.c_str(), 0600), 0);
    }
    const std::filesystem::path runtimeService = Dossier->Chemin / "runtime_service";
    std::filesystem::create_directory(runtimeService);
    ASSERT_EQ(chown(runtimeService.c_str(), uidService, gidService), 0);
    ASSERT_EQ(chmod(runtimeService.c_str(), 0700), 0);
    ASSERT_EQ(chmod(Dossier->Chemin.c_str(), 0755), 0);
    // The program and its web files as the service's account can reach them: the build's own, or, in a
    // checkout that account cannot enter (under /root, a home at 0700, a folder made by mktemp), the same
    // program linked or copied into the test's folder, and a copy of the web files in the program folder.
    // Both accounts run the same file.
    std::filesystem::path programme = TV_PROGRAMME;
    if (!CompteAtteint(uidService, gidService, TV_WWWROOT, R_OK | X_OK)) {
        std::filesystem::remove(bin / "wwwroot");
        std::filesystem::copy(TV_WWWROOT, bin / "wwwroot", std::filesystem::copy_options::recursive);
    }
    if (!CompteAtteint(uidService, gidService, programme, X_OK)) {
        const std::filesystem::path copie = Dossier->Chemin / "programme";
        std::filesystem::create_directory(copie);
        ASSERT_EQ(chmod(copie.c_str(), 0755), 0);
        programme = copie / programme.filename();
        std::error_code e;
        std::filesystem::create_hard_link(TV_PROGRAMME, programme, e);
        if (e) std::filesystem::copy_file(TV_PROGRAMME, programme, e);
        if (e || !CompteAtteint(uidService, gidService, programme, X_OK))
            GTEST_SKIP() << "the account \"daemon\" can run neither " << TV_PROGRAMME << " nor a copy at "
                         << programme << (e ? " (" + e.message() + ")" : std::string())
                         << ": a folder above them is closed to it";
    }
    const auto demarrer = [&](QProcess& p, bool service, const std::string& dossierProgramme) {
        QProcessEnvironment environnement = Environnement;
        environnement.insert("TV_DOSSIER_PROGRAMME", QString::fromStdString(dossierProgramme));
        if (service) {
            environnement.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtimeService.string()));
            p.setChildProcessModifier([] {
                RetablirSignauxEnvoyes();
                if (::setgroups(groupeSupplementaire != 0 ? 1 : 0, &groupeSupplementaire) != 0 ||
                    ::setresgid(groupePrincipal, groupePrincipal, groupePrincipal) != 0 ||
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
    enum class EGroupe { DuCompte, Supplementaire, Principal };
    const struct {
        const char* Nom;
        unsigned Mode;  // of the program folder, root's with the service's group
        EGroupe Groupe;
        bool ServiceDAbord;
    } cas[] = {
        {"root's folder, root first", 0755, EGroupe::DuCompte, false},
        {"root's folder, the service first", 0755, EGroupe::DuCompte, true},
        {"a group folder, root first", 02775, EGroupe::DuCompte, false},
        {"a group folder, the service first", 02775, EGroupe::DuCompte, true},
        {"a 0750 folder, SupplementaryGroups=, root first", 0750, EGroupe::Supplementaire, false},
        {"a 0750 folder, SupplementaryGroups=, the service first", 0750, EGroupe::Supplementaire, true},
        {"a 0750 folder, Group=, root first", 0750, EGroupe::Principal, false},
        {"a group folder, SupplementaryGroups=, root first", 02775, EGroupe::Supplementaire, false},
        {"a group folder, Group=, the service first", 02775, EGroupe::Principal, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const gid_t groupe = c.Groupe == EGroupe::DuCompte ? gidService : gidProcessus;
        groupePrincipal = c.Groupe == EGroupe::Principal ? gidProcessus : gidService;
        groupeSupplementaire = c.Groupe == EGroupe::Supplementaire ? gidProcessus : 0;
        ASSERT_EQ(chown(bin.c_str(), 0, groupe), 0);
        ASSERT_EQ(chmod(bin.c_str(), c.Mode), 0);
        QProcess premiere;
        ASSERT_TRUE(demarrer(premiere, c.ServiceDAbord, bin.string())) << EtatProcessus(premiere, true);
        // The first instance holds its name once it listens on it (bounded wait).
        const QDeadlineTimer limite(attente_essais::kPlafondMs);
        while (!InstanceEcoute(bin) && !limite.hasExpired() && premiere.state() == QProcess::Running)
            premiere.waitForFinished(100);
        ASSERT_TRUE(InstanceEcoute(bin))
            << EtatProcessus(premiere, true) << premiere.readAllStandardError().toStdString();
        QProcess seconde;
        ASSERT_TRUE(demarrer(seconde, !c.ServiceDAbord,
                             (Dossier->Chemin / "lien").string() + (c.ServiceDAbord ? "/./" : "")));
        EXPECT_TRUE(seconde.waitForFinished(attente_essais::kPlafondMs))
            << EtatProcessus(seconde, true) << "\nthe first's error output:\n"
            << premiere.readAllStandardError().toStdString();
        const std::string erreur = seconde.readAllStandardError().toStdString();
        EXPECT_NE(seconde.exitCode(), 0);
        EXPECT_NE(erreur.find("ne peut \xC3\xAAtre ex\xC3\xA9"
                              "cut\xC3\xA9 qu'une seule fois."),
                  std::string::npos)
            << erreur;
        const std::string compteur = c.ServiceDAbord ? nomService : "root";
        EXPECT_NE(erreur.find("Instance en cours : processus " + std::to_string(premiere.processId()) +
                              " du compte " + compteur),
                  std::string::npos)
            << erreur;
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

// Whether /proc/locks lists Pid waiting for a flock lock on the file Fichier (its device and inode).
bool AttendVerrou(pid_t Pid, const std::filesystem::path& Fichier) {
    struct stat etat {};
    if (::stat(Fichier.c_str(), &etat) != 0) return false;
    std::ifstream locks("/proc/locks");
    std::string ligne;
    const std::string inode = ":" + std::to_string(etat.st_ino) + " ";
    while (std::getline(locks, ligne)) {
        std::istringstream champs(ligne);
        std::string numero, fleche, genre, mode, acces;
        long pid = 0;
        if (champs >> numero >> fleche >> genre >> mode >> acces >> pid && fleche == "->" &&
            genre == "FLOCK" && pid == Pid && ligne.find(inode) != std::string::npos)
            return true;
    }
    return false;
}

// A stop signal at a stage of the start ends the program there, in its usual order, with its window
// (offscreen), headless and as a service: the start's settings save waits for its lock (held by another
// process asleep in a blocking read; the probe makes the wait ten minutes long), and the signal comes once
// the program waits for it (its waiter listed in /proc/locks). The save's wait ends and the start goes no
// further: the modules are not made (the empty "parametreNet.txt" is never read, so never said); the end
// writes the kept save once the holder lets go (after the program has said it is kept), and the run ends
// with code 0, its last line naming the signal.
TEST_F(Programme, AStopSignalEndsTheStartAtTheStageItStands) {
    InstallerModule();
    std::filesystem::copy_file(TV_SKIN_FICHIER, Dossier->Chemin / "bin" / "ZRSkin2008.skn");
    std::ofstream(Dossier->Chemin / "bin" / "parametreNet.txt");
    std::filesystem::create_directories(Dossier->Chemin / "identifiants");
    std::ofstream(Dossier->Chemin / "identifiants" / "identifiants") << "3 ABCsecret";
    enum class EMode { Fenetre, SansFenetre, Service };
    const struct {
        const char* Nom;
        EMode Mode;
        int Signal;
        const char* Cause;
    } cas[] = {
        {"with its window", EMode::Fenetre, SIGHUP, "signal SIGHUP re\xC3\xA7u"},
        {"headless", EMode::SansFenetre, SIGINT, "signal SIGINT re\xC3\xA7u"},
        {"as a service", EMode::Service, SIGTERM, "signal SIGTERM re\xC3\xA7u"},
    };
    const std::filesystem::path machine = Dossier->Chemin / "machine";
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        std::filesystem::remove_all(machine);
        std::filesystem::create_directories(machine);
        const std::filesystem::path verrou = machine / "Reglages.ini.verrou";
        const int fd = ::open(verrou.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
        // The holder: asleep in a blocking read until the test closes its pipe (which the program started
        // meanwhile must not inherit).
        int suite[2];
        ASSERT_EQ(::pipe2(suite, O_CLOEXEC), 0);
        int tenu[2];
        ASSERT_EQ(::pipe2(tenu, O_CLOEXEC), 0);
        const pid_t tenant = ::fork();
        if (tenant == 0) {
            ::alarm(600);
            ::close(suite[1]);
            ::close(tenu[0]);
            const int f = ::open(verrou.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
            if (f < 0 || ::flock(f, LOCK_EX) != 0) ::_exit(1);
            [[maybe_unused]] const ssize_t n = ::write(tenu[1], "T", 1);
            char octet = 0;
            while (::read(suite[0], &octet, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(suite[0]);
        ::close(tenu[1]);
        struct TGarde {
            pid_t Pid;
            int Suite;
            ~TGarde() {
                if (Suite >= 0) ::close(Suite);
                ::kill(Pid, SIGKILL);
                int statut = 0;
                ::waitpid(Pid, &statut, 0);
            }
        } garde{tenant, suite[1]};
        char octet = 0;
        ASSERT_EQ(::read(tenu[0], &octet, 1), 1);
        ::close(tenu[0]);

        QProcessEnvironment environnement = Environnement;
        QStringList arguments{"--attente-verrou-longue"};
        if (c.Mode == EMode::Fenetre) {
            environnement.insert("QT_QPA_PLATFORM", "offscreen");
            environnement.insert("DISPLAY", ":0");
            environnement.insert("LSAN_OPTIONS", "suppressions=" TV_LSAN_UI);
        } else if (c.Mode == EMode::SansFenetre) {
            arguments << "--sans-fenetre";
        } else {
            environnement.insert("INVOCATION_ID", "0123456789abcdef");
            environnement.insert("CREDENTIALS_DIRECTORY", Chemin("identifiants"));
            arguments << "Salle A"
                      << "-svc";
        }
        QProcess sonde;
        SignauxParDefaut(sonde);
        sonde.setProcessEnvironment(environnement);
        sonde.start(QStringLiteral(TV_SONDE_FENETRE), arguments);
        ASSERT_TRUE(sonde.waitForStarted(attente_essais::kPlafondMs));
        const pid_t pid = static_cast<pid_t>(sonde.processId());
        // The start's save waits for the lock.
        const QDeadlineTimer limite(PlafondBorne(300000));
        while (!AttendVerrou(pid, verrou) && !limite.hasExpired() && sonde.state() == QProcess::Running)
            sonde.waitForFinished(20);
        ASSERT_TRUE(AttendVerrou(pid, verrou))
            << EtatProcessus(sonde, true) << sonde.readAllStandardError().toStdString();
        ::kill(pid, c.Signal);
        std::string erreur;
        ASSERT_TRUE(AttendreErreur(sonde, erreur, "Reglages.ini\" est gard\xC3\xA9")) << erreur;
        ::close(garde.Suite);
        garde.Suite = -1;
        ASSERT_TRUE(sonde.waitForFinished(PlafondBorne(300000))) << EtatProcessus(sonde, true) << erreur;
        erreur += sonde.readAllStandardError().toStdString();
        EXPECT_EQ(sonde.exitStatus(), QProcess::NormalExit) << EtatProcessus(sonde);
        EXPECT_EQ(sonde.exitCode(), 0) << erreur;
        EXPECT_NE(erreur.find(std::string("Arr\xC3\xAAt du programme : ") + c.Cause), std::string::npos)
            << erreur;
        EXPECT_EQ(erreur.find("fichier vide"), std::string::npos)
            << "the start went on after the signal: " << erreur;
        std::ifstream reglages(machine / "Reglages.ini");
        std::stringstream contenu;
        contenu << reglages.rdbuf();
        EXPECT_NE(contenu.str().find("NombreBasesMemorisees=5"), std::string::npos)
            << contenu.str() << erreur;
    }
}

TEST_F(Programme, AServiceRunWithoutCredentialsEndsWithAFailure) {
    InstallerModule();
    Environnement.insert("INVOCATION_ID", "0123456789abcdef");
    const TResultat r = Executer({"Salle A", "-svc"});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.erreur.find("Les identifiants du service sont absents."), std::string::npos) << r.erreur;
}

}  // namespace

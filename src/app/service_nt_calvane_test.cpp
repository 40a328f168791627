// Service mode on systemd: the "svc" switch, the unit and its escaping, and the control operations against
// a fake systemctl first on PATH (it logs its arguments and answers from files the test writes); the
// connection a service created from a window is given, in the settings files of the test's own folders.
#include "app/service_nt_calvane.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/application_serveur_http.h"
#include "app/environnement_test.h"
#include "app/publication/dependances_publication.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/minuteur.h"
#include "platform/files/dossier_programme.h"
#include "platform/files/magasin_reglages.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "platform/systemd.h"

namespace {

// Reads the whole file as raw bytes. A file that does not exist yields empty text, because nothing
// is copied into the string stream. Journal relies on this once the journal has been removed.
std::string Lire(const std::filesystem::path& Chemin) {
    std::ifstream f(Chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Writes in binary mode and truncates, so the fake tools read exactly these bytes with no newline
// translation.
void Ecrire(const std::filesystem::path& Chemin, const std::string& Texte) {
    std::ofstream(Chemin, std::ios::binary) << Texte;
}

// Only the second argument or a later one can be the switch. {"-svc"} alone is the program's own
// slot and stays false. "svc" without "-" or "/", "--svc" and "-svcx" are not the switch. A
// missing service name turns every line false, even {"prog", "-svc"}.
TEST(ServiceNTCalvane, TheSvcSwitchSelectsServiceModeOnlyWithAServiceName) {
    struct Cas {
        std::vector<std::string> ligne;
        bool nomme;
        bool service;
    };
    const Cas cas[] = {
        {{"prog", "-svc"}, true, true}, {{"prog", "/SVC"}, true, true},   {{"prog", "P", "-Svc"}, true, true},
        {{"prog", "svc"}, true, false}, {{"prog", "--svc"}, true, false}, {{"prog", "-svcx"}, true, false},
        {{"-svc"}, true, false},        {{"prog", "-svc"}, false, false},
    };
    // A fresh object per case, so no ModeService from an earlier case can leak into the next
    // check.
    for (const Cas& c : cas) {
        TServiceNTCalvane service;
        if (c.nomme) service.NomService = ".NETZR60Service";
        service.DeterminerModeService(c.ligne);
        // The last argument labels a failure. Two cases both end in "-svc", so the expected value
        // tells them apart.
        EXPECT_EQ(service.ModeService, c.service) << c.ligne.back();
    }
    // A display name alone counts as the "name" the switch needs; NomService is left empty here.
    TServiceNTCalvane affichage;
    affichage.NomAffichage = "Calvane - Serveur Http ZR60";
    affichage.DeterminerModeService({"prog", "-svc"});
    EXPECT_TRUE(affichage.ModeService);
}

// The leading dot is dropped and the rest lower-cased before ".service" is added. A name that
// already ends in ".service" is returned as it is.
TEST(ServiceNTCalvane, TheUnitIsNamedAfterTheServiceLowerCasedWithoutItsDot) {
    EXPECT_EQ(NomUnite(".NETZR60Service3"), "netzr60service3.service");
    EXPECT_EQ(NomUnite(".NETZR60Service"), "netzr60service.service");
    EXPECT_EQ(NomUnite("netzr60service3.service"), "netzr60service3.service");
}

// Reads one ExecStart argument back as systemd does: C escapes inside double quotes, "%%" and "$$".
std::vector<std::string> ArgumentsSystemd(const std::string& Ligne) {
    // Arguments are split on runs of spaces. A quoted argument ends at the next double quote, a
    // bare one at the next space.
    std::vector<std::string> arguments;
    std::size_t i = 0;
    while (i < Ligne.size()) {
        while (i < Ligne.size() && Ligne[i] == ' ')
            ++i;
        if (i >= Ligne.size()) break;
        std::string a;
        const bool guillemets = Ligne[i] == '"';
        if (guillemets) ++i;
        while (i < Ligne.size() && (guillemets ? Ligne[i] != '"' : Ligne[i] != ' ')) {
            // Characters are taken one by one, and each kind of escape is undone before the
            // character is appended.
            char c = Ligne[i++];
            // A backslash takes the next character literally, except "\x", which reads two hex
            // digits: "\x0a" gives a newline and "\x22" a double quote.
            if (c == '\\') {
                c = Ligne[i++];
                if (c == 'x') {
                    // Base 16 over exactly the two characters after the "x"; "e9" gives the byte
                    // 0xE9.
                    c = static_cast<char>(std::stoi(Ligne.substr(i, 2), nullptr, 16));
                    i += 2;
                }
            } else if ((c == '%' || c == '$') && i < Ligne.size() && Ligne[i] == c) {
                ++i;
            }
            a += c;
        }
        // Steps over the closing quote, so the next pass starts at the separating space.
        if (guillemets) ++i;
        arguments.push_back(a);
    }
    return arguments;
}

// The display name ends in a newline followed by "ExecStart=/bin/sh". The unit must not gain a
// second ExecStart line from it. The profile holds every character that needs escaping for
// systemd: quotes, "%", "\", "$" and a non-ASCII byte.
TEST(ServiceNTCalvane, TheUnitCarriesTheProfileEscapedAndTheCredentialsOnlyAsARootOnlyFile) {
    TServiceNTCalvane service;
    service.NomService = ".NETZR60Service3";
    service.NomAffichage =
        "Calvane - Serveur Http ZR60 Salle \"A\" 100% \\ $HOME \xE9t\xE9\nExecStart=/bin/sh";
    service.Description = "Publie les emplois du temps";
    service.Parametres = {"Salle \"A\" 100% \\ $HOME \xE9t\xE9\n"};
    service.Identifiants = "3 ABCsecret";
    const std::string texte =
        TexteUniteService(service, "/opt/mon prog/serveur", "web", "/etc/ombrelys/services/x.identifiants");
    // The credential text never appears in the unit; only the path of the file holding it does.
    EXPECT_EQ(texte.find("secret"), std::string::npos);
    std::vector<std::string> execStart;
    int lignesExecStart = 0;
    std::istringstream flux(texte);
    std::string ligne;
    while (std::getline(flux, ligne)) {
        if (ligne.rfind("ExecStart=", 0) == 0) {
            ++lignesExecStart;
            execStart = ArgumentsSystemd(ligne.substr(10));
            // Every byte of ExecStart is below 0x80. Non-ASCII bytes of the profile are written as
            // escapes, and the newline is written as an escape rather than raw.
            for (const char c : ligne)
                EXPECT_LT(static_cast<unsigned char>(c), 0x80) << ligne;
        }
    }
    // Exactly one ExecStart line, so the newline in the display name did not start a line of its
    // own.
    EXPECT_EQ(lignesExecStart, 1);
    // Read back as systemd would, the arguments are the executable (with its space), the profile
    // unchanged byte for byte, then "-svc".
    EXPECT_EQ(execStart, (std::vector<std::string>{"/opt/mon prog/serveur", service.Parametres[0], "-svc"}));
    EXPECT_NE(texte.find("\nLoadCredential=identifiants:/etc/ombrelys/services/x.identifiants\n"),
              std::string::npos);
    EXPECT_NE(texte.find("\nUser=web\n"), std::string::npos);
    EXPECT_NE(texte.find("\nAmbientCapabilities=CAP_NET_BIND_SERVICE\n"), std::string::npos);
    EXPECT_NE(texte.find("\nCapabilityBoundingSet=CAP_NET_BIND_SERVICE\n"), std::string::npos);
    EXPECT_NE(texte.find("\nLimitNOFILE=65536\n"), std::string::npos);
    // The single instance is a local socket's name of the host's network namespace.
    for (const char* option : {"PrivateNetwork=", "RestrictAddressFamilies=", "NetworkNamespacePath="})
        EXPECT_EQ(texte.find(option), std::string::npos) << option;
    // In Description the newline becomes a space and "%" is doubled. "\" and "$HOME" stay as they
    // are. The single byte \xE9 is written as the two bytes \xC3\xA9, the file's text being UTF-8.
    EXPECT_NE(
        texte.find("\nDescription=Calvane - Serveur Http ZR60 Salle \"A\" 100%% \\ $HOME \xC3\xA9t\xC3\xA9 "
                   "ExecStart=/bin/sh\n"),
        std::string::npos);
}

// The fake systemctl and its folders.
class ControleServices : public testing::Test {
  protected:
    void SetUp() override {
        const std::filesystem::path bin = Dossier.Chemin / "bin";
        std::filesystem::create_directories(bin);
        // The fake appends its whole argument line to "journal". If "erreur_<verb>" exists, it
        // copies that file to stderr. list-unit-files answers with "liste". show answers with
        // "etat" when LoadState is asked, else with "show". The exit code is read from
        // "code_<verb>", or 0 when that file is absent.
        Ecrire(bin / "systemctl",
               "#!/bin/sh\n"
               "echo \"$*\" >> \"$FAUX/journal\"\n"
               "[ -f \"$FAUX/erreur_$1\" ] && cat \"$FAUX/erreur_$1\" >&2\n"
               "case \"$1\" in\n"
               "  list-unit-files) cat \"$FAUX/liste\" ;;\n"
               "  show) case \"$*\" in *LoadState*) cat \"$FAUX/etat\" ;; *) cat \"$FAUX/show\" ;; esac ;;\n"
               "esac\n"
               "exit $(cat \"$FAUX/code_$1\" 2>/dev/null || echo 0)\n");
        // Without the execute bit the shell scripts would not run, and the code would find no
        // usable tool.
        std::filesystem::permissions(bin / "systemctl", std::filesystem::perms::owner_all);
        // A fake systemd-creds: fails unless the test asks it to encrypt ("chiffre" then the text reversed, to
        // the file named, or to its output for "-").
        Ecrire(bin / "systemd-creds",
               "#!/bin/sh\n"
               "echo \"systemd-creds $1 $2 $3\" >> \"$FAUX/journal_creds\"\n"
               "[ -f \"$FAUX/creds_ok\" ] || exit 1\n"
               "if [ \"$4\" = - ]; then { printf chiffre; rev; }; else { printf chiffre; rev; } > \"$4\"; fi\n");
        std::filesystem::permissions(bin / "systemd-creds", std::filesystem::perms::owner_all);
        // The fake folder comes first on PATH, so these scripts shadow the real systemctl and
        // systemd-creds.
        Chemin_ = std::make_unique<TVariableTemporaire>(
            "PATH", (bin.string() + ":" + std::string(std::getenv("PATH"))).c_str());
        // FAUX is how the scripts find the files the test writes and the journal they append to.
        Faux_ = std::make_unique<TVariableTemporaire>("FAUX", Dossier.Chemin.c_str());
        // Both service folders are redirected into the temporary folder, so nothing touches the
        // machine's real unit or credential folders.
        Unites_ = std::make_unique<TVariableTemporaire>("TV_DOSSIER_UNITES_SYSTEMD",
                                                        (Dossier.Chemin / "unites").c_str());
        Identifiants_ = std::make_unique<TVariableTemporaire>("TV_DOSSIER_IDENTIFIANTS_SERVICES",
                                                              (Dossier.Chemin / "identifiants").c_str());
        Service.NomService = ".NETZR60Service3";
        Service.NomAffichage = "Calvane - Serveur Http ZR60 Salle A";
        Service.Parametres = {"Salle A"};
        Service.Identifiants = "3 ABCsecret";
        // DelaiApresSuppression is static and stays set after the test. At 0, SupprimerServices
        // does not pause a second per deleted service.
        TServiceControlManager::DelaiApresSuppression = 0;
    }
    // The application given the test's service.
    void DecrireService(TApplicationServeurHttp& Application) const {
        // Copies the fixture's identity into the application. The credentials are set straight on
        // its service object, which the application holds as ServiceNT.
        Application.SetNomService(Service.NomService);
        Application.SetNomAffichageService(Service.NomAffichage);
        Application.SetParametresService(Service.Parametres);
        Application.ServiceNT->Identifiants = Service.Identifiants;
    }
    // One entry per systemctl call, in call order. Empty when the journal file is absent.
    std::vector<std::string> Journal() {
        std::vector<std::string> lignes;
        std::istringstream flux(Lire(Dossier.Chemin / "journal"));
        std::string ligne;
        while (std::getline(flux, ligne))
            lignes.push_back(ligne);
        return lignes;
    }

    TDossierTemporaire Dossier{"services"};
    TServiceNTCalvane Service;
    std::unique_ptr<TVariableTemporaire> Chemin_, Faux_, Unites_, Identifiants_;
};

TEST_F(ControleServices, InstallWritesTheUnitAndTheCredentialFileThenReloadsAndEnables) {
    // Two calls only, daemon-reload before enable. systemd-creds logs to a file of its own, so it
    // does not appear here.
    ASSERT_TRUE(TServiceControlManager::InstallerService(Service));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"daemon-reload", "enable netzr60service3.service"}));
    const auto unite = Dossier.Chemin / "unites" / "netzr60service3.service";
    const auto identifiants = Dossier.Chemin / "identifiants" / "netzr60service3.service.identifiants";
    // "creds_ok" is absent, so encryption fails and the file holds the clear text. Only its mode
    // 0600 protects it.
    EXPECT_EQ(Lire(identifiants), "3 ABCsecret");
    EXPECT_EQ(std::filesystem::status(identifiants).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string texte = Lire(unite);
    EXPECT_NE(texte.find("LoadCredential=identifiants:" + identifiants.string()), std::string::npos);
    // The profile argument is quoted and followed by "-svc" at the end of the ExecStart line.
    EXPECT_NE(texte.find(" \"Salle A\" -svc\n"), std::string::npos);
    EXPECT_EQ(texte.find("secret"), std::string::npos);
}

// Where systemd can encrypt credentials, the file holds them encrypted (never the clear text, which goes on
// the tool's standard input, not its command line) and the unit loads it with LoadCredentialEncrypted=.
TEST_F(ControleServices, CredentialsAreEncryptedForSystemdWhenItCan) {
    // An empty "creds_ok" is enough for the fake systemd-creds to succeed.
    Ecrire(Dossier.Chemin / "creds_ok", "");
    ASSERT_TRUE(TServiceControlManager::InstallerService(Service));
    const auto identifiants = Dossier.Chemin / "identifiants" / "netzr60service3.service.identifiants";
    // The reversed text proves the clear text went to the tool's standard input and its output
    // became the file.
    EXPECT_EQ(Lire(identifiants), "chiffretercesCBA 3");
    EXPECT_EQ(std::filesystem::status(identifiants).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // "-" as the third argument is the stdin input; the credential text is not among the logged
    // arguments.
    EXPECT_EQ(Lire(Dossier.Chemin / "journal_creds"), "systemd-creds encrypt --name=identifiants -\n");
    const std::string texte = Lire(Dossier.Chemin / "unites" / "netzr60service3.service");
    EXPECT_NE(texte.find("\nLoadCredentialEncrypted=identifiants:" + identifiants.string() + "\n"),
              std::string::npos);
    // Only the encrypted form is present, so systemd is not asked to load the file as clear text.
    EXPECT_EQ(texte.find("\nLoadCredential="), std::string::npos);
    EXPECT_EQ(texte.find("secret"), std::string::npos);
}

TEST_F(ControleServices, AFailedInstallRemovesWhatItWroteAndServiceModeRefusesIt) {
    // enable exits with 1 after daemon-reload has already succeeded, so the clean-up has both
    // files to remove.
    Ecrire(Dossier.Chemin / "code_enable", "1");
    EXPECT_FALSE(TServiceControlManager::InstallerService(Service));
    EXPECT_FALSE(std::filesystem::exists(Dossier.Chemin / "unites" / "netzr60service3.service"));
    EXPECT_FALSE(
        std::filesystem::exists(Dossier.Chemin / "identifiants" / "netzr60service3.service.identifiants"));
    // The failure and the journal are cleared, so the next step is judged on its own.
    std::filesystem::remove(Dossier.Chemin / "code_enable");
    std::filesystem::remove(Dossier.Chemin / "journal");
    // A process running as a service is refused before any systemctl call, which leaves no journal
    // at all.
    Service.ModeService = true;
    EXPECT_FALSE(TServiceControlManager::InstallerService(Service));
    EXPECT_FALSE(std::filesystem::exists(Dossier.Chemin / "journal"));
}

TEST_F(ControleServices, RemoveDisablesDeletesBothFilesAndReloads) {
    ASSERT_TRUE(TServiceControlManager::InstallerService(Service));
    std::filesystem::remove(Dossier.Chemin / "journal");
    // The order is disable, then daemon-reload, both files removed.
    EXPECT_TRUE(TServiceControlManager::SupprimerService(Service));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"disable netzr60service3.service", "daemon-reload"}));
    EXPECT_FALSE(std::filesystem::exists(Dossier.Chemin / "unites" / "netzr60service3.service"));
    EXPECT_FALSE(
        std::filesystem::exists(Dossier.Chemin / "identifiants" / "netzr60service3.service.identifiants"));
    // Nothing left to remove.
    EXPECT_FALSE(TServiceControlManager::SupprimerService(Service));
    // A name that is not a unit name is refused before systemctl or a file is touched.
    std::filesystem::remove(Dossier.Chemin / "journal");
    // A path-like name and a name starting with "-" (which systemctl would read as an option) are
    // refused. The journal check below shows no systemctl call was made for either.
    EXPECT_FALSE(TServiceControlManager::SupprimerServiceNomme("../../x"));
    EXPECT_FALSE(TServiceControlManager::SupprimerServiceNomme("-a"));
    // A name with a space is no unit name: state 0, and systemctl is not run.
    EXPECT_EQ(TServiceControlManager::EtatService("a b"), 0);
    Service.NomService = ".NETZR60 Service";
    // The same check guards installation. A space in NomService stops it before any file or
    // command.
    EXPECT_FALSE(TServiceControlManager::InstallerService(Service));
    EXPECT_FALSE(std::filesystem::exists(Dossier.Chemin / "journal"));
}

TEST_F(ControleServices, StateComesFromTheLoadAndActiveStates) {
    struct Cas {
        const char* sortie;
        int code;
        std::int32_t etat;
    };
    // The order of the two lines does not matter. "failed" counts as stopped (1).
    // LoadState=not-found gives 0 only while inactive; with ActiveState=active it still gives 4. A
    // nonzero exit gives 0 whatever was printed.
    const Cas cas[] = {
        {"LoadState=loaded\nActiveState=active\n", 0, 4},
        {"ActiveState=inactive\nLoadState=loaded\n", 0, 1},
        {"LoadState=loaded\nActiveState=failed\n", 0, 1},
        {"LoadState=loaded\nActiveState=activating\n", 0, 2},
        {"LoadState=loaded\nActiveState=deactivating\n", 0, 3},
        {"LoadState=loaded\nActiveState=reloading\n", 0, 5},
        {"LoadState=not-found\nActiveState=inactive\n", 0, 0},
        {"LoadState=not-found\nActiveState=active\n", 0, 4},
        {"", 1, 0},
    };
    for (const Cas& c : cas) {
        Ecrire(Dossier.Chemin / "etat", c.sortie);
        Ecrire(Dossier.Chemin / "code_show", std::to_string(c.code));
        EXPECT_EQ(TServiceControlManager::EtatService(".NETZR60Service3"), c.etat) << c.sortie;
    }
    // "--" comes before the unit name, so no name can be taken as an option.
    EXPECT_EQ(Journal().back(), "show -p LoadState -p ActiveState -- netzr60service3.service");
}

TEST_F(ControleServices, SearchKeepsOurServicesByDisplayNameTextAndProgramPath) {
    // Four unit files are listed: two of ours, one foreign service, and a template unit ending in
    // "@.service".
    Ecrire(Dossier.Chemin / "liste",
           "netzr60service3.service enabled enabled\nssh.service enabled enabled\n"
           "getty@.service enabled enabled\nnetzr60service.service disabled enabled\n");
    Ecrire(
        Dossier.Chemin / "show",
        "Id=netzr60service3.service\nDescription=Calvane - Serveur Http ZR60 Salle \xC3\xA9t\xC3\xA9\n"
        "ExecStart={ path=/Opt/Prog/serveur ; argv[]=/Opt/Prog/serveur \"Salle\" -svc ; ignore_errors=no "
        "}\n\n"
        "Id=ssh.service\nDescription=OpenBSD Secure Shell server ZR\nExecStart={ path=/usr/sbin/sshd ; }\n\n"
        "Id=netzr60service.service\nDescription=Calvane - Serveur Http ZR60\n"
        "ExecStart={ path=/srv/autre/serveur ; argv[]=/srv/autre/serveur -svc ; }\n");
    std::vector<std::string> noms, affichages;
    // An empty path keeps every program, and "ZR" must appear in the display name. The foreign
    // unit also contains "ZR" but is dropped because its display name lacks the required prefix.
    ASSERT_TRUE(TServiceControlManager::ChercherServices(noms, affichages, "", "ZR"));
    EXPECT_EQ(noms, (std::vector<std::string>{"netzr60service3.service", "netzr60service.service"}));
    // The UTF-8 bytes \xC3\xA9 of the Description come back as the single CP1252 byte \xE9.
    EXPECT_EQ(affichages[0], "Calvane - Serveur Http ZR60 Salle \xE9t\xE9");
    // The second call asks for three units: the template "getty@.service" is left out before show
    // is run.
    EXPECT_EQ(Journal()[1],
              "show -p Id -p Description -p ExecStart -- netzr60service3.service ssh.service "
              "netzr60service.service");

    struct Cas {
        const char* chemin;
        const char* texte;
        std::size_t trouves;
    };
    // The path is compared case-insensitively as a prefix, so "/opt/prog/" matches
    // "/Opt/Prog/serveur". The text is compared case-sensitively, so "zr" finds nothing. Both
    // empty keep the two units with the prefix.
    const Cas cas[] = {
        {"/opt/prog/", "", 1}, {"/OPT/PROG/serveur", "ZR", 1},
        {"/opt/autre", "", 0}, {"", "Salle", 1},
        {"", "zr", 0},         {"", "", 2},
    };
    for (const Cas& c : cas) {
        noms.clear();
        affichages.clear();
        EXPECT_EQ(TServiceControlManager::ChercherServices(noms, affichages, c.chemin, c.texte),
                  c.trouves > 0);
        EXPECT_EQ(noms.size(), c.trouves) << c.chemin << " " << c.texte;
    }
    // ExisteServices takes the text first and the path second, the reverse of ChercherServices.
    EXPECT_TRUE(TServiceControlManager::ExisteServices("Serveur Http ZR", "/opt/prog/serveur"));
    // When list-unit-files fails, no service is found.
    Ecrire(Dossier.Chemin / "code_list-unit-files", "1");
    EXPECT_FALSE(TServiceControlManager::ExisteServices("ZR", ""));
}

TEST_F(ControleServices, TheApplicationsCommandsRunUnderAWaitWindow) {
    using E = plateforme::TInterfaceUtilisateurEnregistreuse::EGenre;
    // The recorder is created first, so it records every window the commands open.
    plateforme::TInterfaceUtilisateurEnregistreuse interface;
    TApplicationServeurHttp application;
    DecrireService(application);
    EXPECT_TRUE(application.InstallerServiceWindows());
    EXPECT_TRUE(application.ResultatInstallation);
    EXPECT_TRUE(application.SupprimerServiceWindows());
    EXPECT_TRUE(application.ResultatSuppression);
    // The second removal finds nothing and answers false, yet it still runs under its own wait
    // window.
    EXPECT_FALSE(application.SupprimerServiceWindows());
    std::vector<E> genres;
    std::vector<std::string> textes;
    for (const auto& e : interface.Evenements()) {
        genres.push_back(e.Genre);
        if (e.Genre != E::FenetreCreee) continue;
        textes.push_back(e.Texte);
        EXPECT_EQ(e.Options, plateforme::PO_Infinie);  // the animated gauge: no length is known
    }
    // Each of the three commands opens, shows, hides and destroys one window, in that order and
    // with no overlap.
    const std::vector<E> fenetre{E::FenetreCreee, E::FenetreAffichee, E::FenetreMasquee, E::FenetreDetruite};
    std::vector<E> attendu;
    for (int i = 0; i < 3; ++i)
        attendu.insert(attendu.end(), fenetre.begin(), fenetre.end());
    EXPECT_EQ(genres, attendu);
    EXPECT_EQ(textes, (std::vector<std::string>{"Cr\xE9"
                                                "ation du service syst\xE8me en cours ...",
                                                "Suppression de services syst\xE8me en cours ...",
                                                "Suppression de services syst\xE8me en cours ..."}));
}

// The HTTP data module's service commands, over the application's: run under the wait window when the
// folders can be written; without the rights to write them, one message names the folder and nothing is
// written nor asked of systemd.
TEST_F(ControleServices, TheDataModulesCommandsNeedTheRightsToWriteTheServiceFolders) {
    using E = plateforme::TInterfaceUtilisateurEnregistreuse::EGenre;
    TApplicationServeurHttp application;
    DecrireService(application);
    // The data module's commands wrap the application's own commands.
    TServicesSystemePublication services(application);
    const auto unite = Dossier.Chemin / "unites" / "netzr60service3.service";
    {
        plateforme::TInterfaceUtilisateurEnregistreuse interface;
        std::string detail;
        // With the temporary folders writable, installation and removal run under the wait window
        // and really write and delete the unit file.
        EXPECT_TRUE(services.Installer(detail));
        EXPECT_TRUE(std::filesystem::exists(unite));
        EXPECT_TRUE(services.Supprimer());
        EXPECT_FALSE(std::filesystem::exists(unite));
        const auto evenements = interface.Evenements();
        ASSERT_FALSE(evenements.empty());
        EXPECT_EQ(evenements.front().Genre, E::FenetreCreee);
    }
    std::filesystem::remove(Dossier.Chemin / "journal");
    // A folder under a plain file can be made by no one, root included.
    Ecrire(Dossier.Chemin / "fichier", "");
    const std::string interdit = (Dossier.Chemin / "fichier" / "unites").string();
    const TVariableTemporaire unites("TV_DOSSIER_UNITES_SYSTEMD", interdit.c_str());
    std::string dossier;
    EXPECT_FALSE(TServiceControlManager::DroitsServices(dossier));
    // The folder named is the units folder as configured, not its parent, which is the plain file.
    EXPECT_EQ(dossier, interdit);
    // The creation gives the reason to the data module, whose box of the failure says it; the removals
    // show it in a box of their own.
    struct Cas {
        const char* nom;
        std::function<bool()> commande;
    };
    std::string detail;
    // Each removal refuses at once and shows exactly one box, titled "Droits insuffisants", naming
    // that folder; no wait window is opened.
    const Cas cas[] = {
        {"remove", [&] { return services.Supprimer(); }},
        {"remove all",
         [&] {
             services.SupprimerTous("ZR");
             return application.ResultatSuppressionTous;
         }},
    };
    for (const Cas& c : cas) {
        plateforme::TInterfaceUtilisateurEnregistreuse interface;
        EXPECT_FALSE(c.commande()) << c.nom;
        const auto evenements = interface.Evenements();
        ASSERT_EQ(evenements.size(), 1u) << c.nom;
        const auto& message = evenements.front();
        EXPECT_EQ(message.Genre, E::Message) << c.nom;
        EXPECT_EQ(message.Titre, "Droits insuffisants") << c.nom;
        EXPECT_EQ(message.Texte, TexteDroitsServices(interdit)) << c.nom;
    }
    {
        plateforme::TInterfaceUtilisateurEnregistreuse interface;
        // Creation shows no box of its own: the same text is handed back in detail, for the data
        // module's failure box.
        EXPECT_FALSE(services.Installer(detail));
        EXPECT_TRUE(interface.Evenements().empty());
        EXPECT_EQ(detail, TexteDroitsServices(interdit));
    }
    // No systemctl call and no credential file, so the rights check ran before anything was
    // written or asked.
    EXPECT_FALSE(std::filesystem::exists(Dossier.Chemin / "journal"));
    EXPECT_FALSE(
        std::filesystem::exists(Dossier.Chemin / "identifiants" / "netzr60service3.service.identifiants"));
    // The control itself refuses too, before anything is written.
    EXPECT_FALSE(TServiceControlManager::InstallerService(Service));
    EXPECT_FALSE(TServiceControlManager::SupprimerServiceNomme(Service.NomService));
    EXPECT_FALSE(std::filesystem::exists(Dossier.Chemin / "journal"));
}

TEST_F(ControleServices, RemovingAllServicesDeletesEachOneFound) {
    Ecrire(Dossier.Chemin / "liste", "netzr60service3.service enabled enabled\n");
    Ecrire(Dossier.Chemin / "show",
           "Id=netzr60service3.service\nDescription=Calvane - Serveur Http ZR60 A\n");
    // The state after deletion is "not found", which is reported once for the one service found.
    Ecrire(Dossier.Chemin / "etat", "LoadState=not-found\nActiveState=inactive\n");
    TServiceControlManager::SupprimerServices("ZR");
    const auto journal = Journal();
    // Five calls: the list, the show of the search, disable, daemon-reload, then the state asked
    // after the wait.
    ASSERT_EQ(journal.size(), 5u);
    EXPECT_EQ(journal[2], "disable netzr60service3.service");
    EXPECT_EQ(journal[4], "show -p LoadState -p ActiveState -- netzr60service3.service");
}

// The answers that enable the window's service commands: the menus are refreshed at each step of the
// connection, on the event loop, and systemctl takes seconds on a loaded machine. Each is asked once, then
// kept; a command that changes the services has them asked again (the service installed, then removed).
TEST_F(ControleServices, TheMenusAnswersAreAskedOnceUntilACommandChangesTheServices) {
    TApplicationServeurHttp application;
    DecrireService(application);
    TServicesSystemePublication services(application);
    Ecrire(Dossier.Chemin / "liste", "netzr60service3.service enabled enabled\n");
    Ecrire(Dossier.Chemin / "show", "Id=netzr60service3.service\nDescription=Calvane - Serveur Http ZR60 A\n");
    // The three questions the menus need: the service's state, the list of unit files, and the
    // details of our units.
    const std::vector<std::string> demandes = {"show -p LoadState -p ActiveState -- netzr60service3.service",
                                               "list-unit-files --type=service --no-legend --no-pager",
                                               "show -p Id -p Description -p ExecStart -- netzr60service3.service"};
    struct TEtape {
        const char* Nom;
        std::function<void()> Commande;  // run before the refreshes; nullptr: none
        const char* Etat;                // what systemctl answers for the service's state
        bool Enregistre;
    };
    // First the cold answers, then after installation (state "loaded", so registered), then after
    // removal.
    const TEtape etapes[] = {
        {"first refreshes", nullptr, "LoadState=not-found\nActiveState=inactive\n", false},
        {"installed",
         [&] {
             std::string detail;
             EXPECT_TRUE(services.Installer(detail));
         },
         "LoadState=loaded\nActiveState=inactive\n", true},
        {"removed", [&] { EXPECT_TRUE(services.Supprimer()); }, "LoadState=not-found\nActiveState=inactive\n",
         false},
    };
    // Each step writes the state systemd will report, then runs the command under a recorder that
    // absorbs its wait window. It then clears the journal before the refreshes.
    for (const TEtape& e : etapes) {
        SCOPED_TRACE(e.Nom);
        Ecrire(Dossier.Chemin / "etat", e.Etat);
        if (e.Commande) {
            plateforme::TInterfaceUtilisateurEnregistreuse interface;
            e.Commande();
        }
        std::filesystem::remove(Dossier.Chemin / "journal");
        // Three refreshes cost one call of each kind: after the first, the answers are served from
        // what was kept.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(services.EstEnregistre(), e.Enregistre);
            EXPECT_TRUE(services.ExisteServices("ZR"));
        }
        // Exactly once each, so a command that changed the services dropped the kept answers and
        // they were asked again.
        EXPECT_EQ(Journal(), demandes);
    }
}

// A copy of the program as its window holds the connection: its client data module, which reads the settings
// files of the folders in force at its construction.
struct TCopieFenetre {
    // Members are initialised in declaration order. F binds to the data module before Fiche is
    // moved into Module. Module then owns that object, so F and the screen's pointer stay valid.
    THorlogeManuelle Horloge;
    std::unique_ptr<TFicheNetClient> Fiche = std::make_unique<TFicheNetClient>(&Horloge);
    TFicheNetClient& F = *Fiche;
    TEcranClientNouveau Ecran{&F};
    TFicheNetClientHttp Module{std::move(Fiche), Ecran};
    TKsClientDonnees& Client() { return F.ClientDonnees(); }
};

constexpr const char* kCleConnexion = "Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion";

// A value of a settings file, none when it holds none.
std::optional<std::string> Valeur(plateforme::EPorteeReglages Portee, const char* Nom) {
    // Absent and present-but-empty are told apart: an absent value gives nullopt rather than the
    // default "".
    if (!plateforme::ReglageExiste(Portee, kCleConnexion, Nom)) return std::nullopt;
    return plateforme::LireTexteReglage(Portee, kCleConnexion, Nom, "");
}

// Root's window took its server from root's user file (a save of an earlier session); the machine file, which
// the service reads, holds another value only (written at the window's start). "Créer le service système
// associé" gives the service the connection the window uses: written to the machine file (its date and
// other values left, root's user file untouched), said in the line the box adds, and read by the service
// (its account's own user folder empty). Also a port typed in the window and not yet saved, a machine file
// that holds it already (nothing written), and a hand-edited value the machine file holds and the reading
// refused (kept, not the default that stands in for it). A machine file that cannot be written creates no
// service, and says why.
TEST_F(ControleServices, TheServiceCreatedFromAWindowGetsTheServerTheWindowUses) {
    using plateforme::EPorteeReglages;
    const struct {
        const char* Nom;
        bool MachineEcrite;  // the machine file written (when false: left byte for byte)
        std::function<void()> Fichiers;
        std::function<void(TCopieFenetre&)> Fenetre;  // what the window does before the creation
        const char* Adresse;                          // the server the window and the service use
        const char* Port;
        const char* AdresseMachine;  // the address the machine file holds afterwards
    } cas[] = {
        {"the server of root's user file", true,
         [] {
             // The machine file holds only a value under another key. The server comes from root's
             // user file, together with a save date that must not be copied.
             plateforme::EcrireTexteReglage(EPorteeReglages::Machine, "Software\\Ombrelys\\Session",
                                            "NombreBasesMemorisees", "10");
             plateforme::EcrireTexteReglage(EPorteeReglages::Utilisateur, kCleConnexion,
                                            "Derniere Sauvegarde", "01/02/2024 10:00:00");
             plateforme::EcrireTexteReglage(EPorteeReglages::Utilisateur, kCleConnexion,
                                            "Adresse IP du Serveur", "10.1.2.3");
             plateforme::EcrireTexteReglage(EPorteeReglages::Utilisateur, kCleConnexion,
                                            "Port TCP du Serveur", "50123");
         },
         nullptr, "10.1.2.3", "50123", "10.1.2.3"},
        {"a port typed in the window, not yet saved", true,
         [] {
             // The port typed in the window and not yet saved must win over the stored one.
             plateforme::EcrireTexteReglage(EPorteeReglages::Utilisateur, kCleConnexion,
                                            "Adresse IP du Serveur", "10.1.2.3");
         },
         [](TCopieFenetre& f) { f.Client().SetPortTcpServeur("50999"); }, "10.1.2.3", "50999", "10.1.2.3"},
        {"a machine file that holds it already", false,
         [] {
             // The machine file already holds this connection, with mode "2", so it is left byte
             // for byte.
             for (const auto& [nom, valeur] : {std::pair{"Derniere Sauvegarde", "01/02/2020 10:00:00"},
                                               {"Adresse IP du Serveur", "10.1.2.4"},
                                               {"Port TCP du Serveur", "50124"},
                                               {"Mode Connexion Serveur", "2"}})
                 plateforme::EcrireTexteReglage(EPorteeReglages::Machine, kCleConnexion, nom, valeur);
         },
         nullptr, "10.1.2.4", "50124", "10.1.2.4"},
        {"a hand-edited address of the machine file, refused", true,
         [] {
             // The trailing backslash makes the reading refuse the address, so the window uses the
             // defaults. The hand value stays in the file, while the port and mode are still
             // written.
             plateforme::EcrireTexteReglage(EPorteeReglages::Machine, kCleConnexion, "Adresse IP du Serveur",
                                            "10.1.2.5\\");
         },
         nullptr, "127.0.0.1", "49300", "10.1.2.5\\"},
    };
    TApplicationServeurHttp application;
    DecrireService(application);
    int numero = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Each case gets a folder of its own, so every settings file starts empty.
        const std::string dossier = (Dossier.Chemin / ("reglages" + std::to_string(++numero))).string();
        const TVariableTemporaire machine(plateforme::kVariableReglagesMachine,
                                          (dossier + "/machine").c_str());
        std::optional<TVariableTemporaire> utilisateur;
        // Held in an optional so the user folder can later be switched to the service account's
        // own.
        utilisateur.emplace(plateforme::kVariableReglagesUtilisateur, (dossier + "/racine").c_str());
        c.Fichiers();
        const std::string fichierMachine = plateforme::FichierReglages(EPorteeReglages::Machine);
        const std::string avantMachine = Lire(fichierMachine);
        const std::string avantUtilisateur = Lire(plateforme::FichierReglages(EPorteeReglages::Utilisateur));
        // Each case installs afresh; otherwise a unit left by the previous case would pass the
        // existence check.
        std::filesystem::remove_all(Dossier.Chemin / "unites");
        std::string detail;
        {
            // The window is destroyed at the end of this block, before the files are checked and
            // before the service's copy reads them.
            TCopieFenetre fenetre;
            if (c.Fenetre) c.Fenetre(fenetre);
            EXPECT_EQ(fenetre.Client().AdresseIpServeur(), c.Adresse);
            EXPECT_EQ(fenetre.Client().PortTcpServeur(), c.Port);
            // The lambda hands the window's module to the creation, so the connection it uses is
            // the window's, not one read from disk.
            TServicesSystemePublication services(application, [&fenetre] { return &fenetre.Module; });
            plateforme::TInterfaceUtilisateurEnregistreuse interface;
            ASSERT_TRUE(services.Installer(detail));
        }
        EXPECT_TRUE(std::filesystem::exists(Dossier.Chemin / "unites" / "netzr60service3.service"));
        // The line added to the box gives the address, the port and the machine file's path.
        EXPECT_EQ(detail,
                  "Serveur de donn\xe9"
                  "es du service : " +
                      std::string(c.Adresse) + ", port " + c.Port + " (" + fichierMachine + ").");
        // Root's user file is never written, whichever case applies.
        EXPECT_EQ(Lire(plateforme::FichierReglages(EPorteeReglages::Utilisateur)), avantUtilisateur);
        if (!c.MachineEcrite) EXPECT_EQ(Lire(fichierMachine), avantMachine);
        EXPECT_EQ(Valeur(EPorteeReglages::Machine, "Adresse IP du Serveur"), c.AdresseMachine);
        EXPECT_EQ(Valeur(EPorteeReglages::Machine, "Port TCP du Serveur"), c.Port);
        EXPECT_EQ(Valeur(EPorteeReglages::Machine, "Mode Connexion Serveur"), "2");
        // Only the first case: the save date is not carried into the machine file, and a value
        // under another key survives the write.
        if (numero == 1) {
            EXPECT_EQ(Valeur(EPorteeReglages::Machine, "Derniere Sauvegarde"), std::nullopt);
            EXPECT_EQ(plateforme::LireTexteReglage(EPorteeReglages::Machine, "Software\\Ombrelys\\Session",
                                                   "NombreBasesMemorisees", ""),
                      "10");
        }
        // The service: the machine file, and its account's own user folder.
        utilisateur.reset();
        utilisateur.emplace(plateforme::kVariableReglagesUtilisateur, (dossier + "/service").c_str());
        // A new copy built with an empty user folder can only get the connection from the machine
        // file.
        TCopieFenetre service;
        EXPECT_EQ(service.Client().AdresseIpServeur(), c.Adresse);
        EXPECT_EQ(service.Client().PortTcpServeur(), c.Port);
    }
    // A machine file that cannot be written (its folder under a plain file): no service, and why.
    Ecrire(Dossier.Chemin / "fichier", "");
    const TVariableTemporaire machine(plateforme::kVariableReglagesMachine,
                                      (Dossier.Chemin / "fichier" / "machine").c_str());
    std::filesystem::remove_all(Dossier.Chemin / "unites");
    std::filesystem::remove(Dossier.Chemin / "journal");
    TCopieFenetre fenetre;
    TServicesSystemePublication services(application, [&fenetre] { return &fenetre.Module; });
    std::string detail;
    plateforme::TInterfaceUtilisateurEnregistreuse interface;
    // Creation fails before the unit is written and before systemctl is run. detail opens with the
    // reason and adds that the folder cannot be created.
    EXPECT_FALSE(services.Installer(detail));
    EXPECT_EQ(detail.find("Le serveur de donn\xe9"
                          "es du service ne peut pas lui \xeatre donn\xe9 : Impossible d'\xe9"
                          "crire le fichier \"" +
                          plateforme::FichierReglages(EPorteeReglages::Machine) + "\""),
              0u)
        << detail;
    EXPECT_NE(detail.find("son dossier ne peut pas \xeatre cr\xe9\xe9"), std::string::npos) << detail;
    EXPECT_FALSE(std::filesystem::exists(Dossier.Chemin / "unites" / "netzr60service3.service"));
    EXPECT_FALSE(std::filesystem::exists(Dossier.Chemin / "journal"));
}

// A creation that fails says why, for the data module's box: the command of systemctl that failed with what
// it said, systemctl missing, a file of the service that cannot be written and the system's reason, the
// program run as a service. Nothing is left of the service.
TEST_F(ControleServices, ACreationThatFailsSaysWhy) {
    TApplicationServeurHttp application;
    DecrireService(application);
    TServicesSystemePublication services(application);
    // The unit and credential paths are the ones the cases block or check.
    const auto unite = Dossier.Chemin / "unites" / "netzr60service3.service";
    const auto identifiants = Dossier.Chemin / "identifiants" / "netzr60service3.service.identifiants";
    // An empty folder, used as the whole PATH for the case where systemctl cannot be found.
    const std::filesystem::path vide = Dossier.Chemin / "vide";
    std::filesystem::create_directories(vide);
    const struct {
        const char* Nom;
        std::function<void()> Panne;  // undone by the case's end (the folder's files removed)
        // Each reason is compared as a prefix: the system's own wording may follow it.
        std::string Raison;           // the beginning of the reason
    } cas[] = {
        {"enable refused",
         [&] {
             Ecrire(Dossier.Chemin / "code_enable", "1");
             Ecrire(Dossier.Chemin / "erreur_enable", "Failed to enable unit: Access denied\n");
         },
         "La commande \"systemctl enable netzr60service3.service\" a \xe9"
         "chou\xe9 (code 1) : Failed to enable unit: Access denied."},
        {"daemon-reload refused", [&] { Ecrire(Dossier.Chemin / "code_daemon-reload", "4"); },
         "La commande \"systemctl daemon-reload\" a \xe9"
         "chou\xe9 (code 4)."},
        {"no systemctl", [] {},
         "La commande \"systemctl daemon-reload\" a \xe9"
         "chou\xe9 : systemctl n'a pas pu \xeatre lanc\xe9 ("},
        {"the unit's name taken by a folder", [&] { std::filesystem::create_directories(unite); },
         "Le fichier \"" + unite.string() +
             "\" ne peut pas \xeatre \xe9"
             "crit : " +
             std::strerror(EISDIR) + "."},
        {"the credentials' name taken by a folder",
         [&] { std::filesystem::create_directories(identifiants); },
         "Le fichier \"" + identifiants.string() +
             "\" ne peut pas \xeatre \xe9"
             "crit : " +
             std::strerror(EISDIR) + "."},
        {"run as a service", [&] { application.ServiceNT->ModeService = true; },
         "Le programme est lanc\xe9 comme service syst\xe8me : il ne cr\xe9"
         "e pas de service."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Breaks the one thing the case names; the end of the loop undoes it.
        c.Panne();
        std::optional<TVariableTemporaire> chemin;
        // With PATH set to the empty folder, neither the fakes nor a real systemctl can be found.
        // The optional restores PATH when it goes out of scope.
        if (std::string(c.Nom) == "no systemctl") chemin.emplace("PATH", vide.c_str());
        std::string detail;
        {
            plateforme::TInterfaceUtilisateurEnregistreuse interface;
            EXPECT_FALSE(services.Installer(detail));
        }
        EXPECT_EQ(detail.substr(0, c.Raison.size()), c.Raison) << detail;
        // is_regular_file rather than exists: the folder cases leave a folder at these paths on
        // purpose.
        EXPECT_FALSE(std::filesystem::is_regular_file(unite));
        EXPECT_FALSE(std::filesystem::is_regular_file(identifiants));
        // Clears ModeService for the cases that follow, since only the last case sets it.
        application.ServiceNT->ModeService = false;
        for (const char* f : {"code_enable", "erreur_enable", "code_daemon-reload"})
            std::filesystem::remove(Dossier.Chemin / f);
        // Removing both folders also removes the folders that two of the cases planted.
        std::filesystem::remove_all(Dossier.Chemin / "unites");
        std::filesystem::remove_all(Dossier.Chemin / "identifiants");
    }
}

}  // namespace

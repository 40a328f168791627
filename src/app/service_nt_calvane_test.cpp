// Service mode on systemd: the "svc" switch, the unit and its escaping, and the control operations against
// a fake systemctl first on PATH (it logs its arguments and answers from files the test writes).
#include "app/service_nt_calvane.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/application_serveur_http.h"
#include "app/environnement_test.h"
#include "app/publication/dependances_publication.h"
#include "platform/files/dossier_programme.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "platform/systemd.h"

namespace {

std::string Lire(const std::filesystem::path& Chemin) {
    std::ifstream f(Chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void Ecrire(const std::filesystem::path& Chemin, const std::string& Texte) {
    std::ofstream(Chemin, std::ios::binary) << Texte;
}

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
    for (const Cas& c : cas) {
        TServiceNTCalvane service;
        if (c.nomme) service.NomService = ".NETZR60Service";
        service.DeterminerModeService(c.ligne);
        EXPECT_EQ(service.ModeService, c.service) << c.ligne.back();
    }
    TServiceNTCalvane affichage;
    affichage.NomAffichage = "Calvane - Serveur Http ZR60";
    affichage.DeterminerModeService({"prog", "-svc"});
    EXPECT_TRUE(affichage.ModeService);
}

TEST(ServiceNTCalvane, TheUnitIsNamedAfterTheServiceLowerCasedWithoutItsDot) {
    EXPECT_EQ(NomUnite(".NETZR60Service3"), "netzr60service3.service");
    EXPECT_EQ(NomUnite(".NETZR60Service"), "netzr60service.service");
    EXPECT_EQ(NomUnite("netzr60service3.service"), "netzr60service3.service");
}

// Reads one ExecStart argument back as systemd does: C escapes inside double quotes, "%%" and "$$".
std::vector<std::string> ArgumentsSystemd(const std::string& Ligne) {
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
            char c = Ligne[i++];
            if (c == '\\') {
                c = Ligne[i++];
                if (c == 'x') {
                    c = static_cast<char>(std::stoi(Ligne.substr(i, 2), nullptr, 16));
                    i += 2;
                }
            } else if ((c == '%' || c == '$') && i < Ligne.size() && Ligne[i] == c) {
                ++i;
            }
            a += c;
        }
        if (guillemets) ++i;
        arguments.push_back(a);
    }
    return arguments;
}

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
    EXPECT_EQ(texte.find("secret"), std::string::npos);
    std::vector<std::string> execStart;
    int lignesExecStart = 0;
    std::istringstream flux(texte);
    std::string ligne;
    while (std::getline(flux, ligne)) {
        if (ligne.rfind("ExecStart=", 0) == 0) {
            ++lignesExecStart;
            execStart = ArgumentsSystemd(ligne.substr(10));
            for (const char c : ligne)
                EXPECT_LT(static_cast<unsigned char>(c), 0x80) << ligne;
        }
    }
    EXPECT_EQ(lignesExecStart, 1);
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
        Ecrire(bin / "systemctl",
               "#!/bin/sh\n"
               "echo \"$*\" >> \"$FAUX/journal\"\n"
               "case \"$1\" in\n"
               "  list-unit-files) cat \"$FAUX/liste\" ;;\n"
               "  show) case \"$*\" in *LoadState*) cat \"$FAUX/etat\" ;; *) cat \"$FAUX/show\" ;; esac ;;\n"
               "esac\n"
               "exit $(cat \"$FAUX/code_$1\" 2>/dev/null || echo 0)\n");
        std::filesystem::permissions(bin / "systemctl", std::filesystem::perms::owner_all);
        // A fake systemd-creds: fails unless the test asks it to encrypt ("chiffre" then the text reversed, to
        // the file named, or to its output for "-").
        Ecrire(bin / "systemd-creds",
               "#!/bin/sh\n"
               "echo \"systemd-creds $1 $2 $3\" >> \"$FAUX/journal_creds\"\n"
               "[ -f \"$FAUX/creds_ok\" ] || exit 1\n"
               "if [ \"$4\" = - ]; then { printf chiffre; rev; }; else { printf chiffre; rev; } > \"$4\"; fi\n");
        std::filesystem::permissions(bin / "systemd-creds", std::filesystem::perms::owner_all);
        Chemin_ = std::make_unique<TVariableTemporaire>(
            "PATH", (bin.string() + ":" + std::string(std::getenv("PATH"))).c_str());
        Faux_ = std::make_unique<TVariableTemporaire>("FAUX", Dossier.Chemin.c_str());
        Unites_ = std::make_unique<TVariableTemporaire>("TV_DOSSIER_UNITES_SYSTEMD",
                                                        (Dossier.Chemin / "unites").c_str());
        Identifiants_ = std::make_unique<TVariableTemporaire>("TV_DOSSIER_IDENTIFIANTS_SERVICES",
                                                              (Dossier.Chemin / "identifiants").c_str());
        Service.NomService = ".NETZR60Service3";
        Service.NomAffichage = "Calvane - Serveur Http ZR60 Salle A";
        Service.Parametres = {"Salle A"};
        Service.Identifiants = "3 ABCsecret";
        TServiceControlManager::DelaiApresSuppression = 0;
    }
    // The application given the test's service.
    void DecrireService(TApplicationServeurHttp& Application) const {
        Application.SetNomService(Service.NomService);
        Application.SetNomAffichageService(Service.NomAffichage);
        Application.SetParametresService(Service.Parametres);
        Application.ServiceNT->Identifiants = Service.Identifiants;
    }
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
    ASSERT_TRUE(TServiceControlManager::InstallerService(Service));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"daemon-reload", "enable netzr60service3.service"}));
    const auto unite = Dossier.Chemin / "unites" / "netzr60service3.service";
    const auto identifiants = Dossier.Chemin / "identifiants" / "netzr60service3.service.identifiants";
    EXPECT_EQ(Lire(identifiants), "3 ABCsecret");
    EXPECT_EQ(std::filesystem::status(identifiants).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string texte = Lire(unite);
    EXPECT_NE(texte.find("LoadCredential=identifiants:" + identifiants.string()), std::string::npos);
    EXPECT_NE(texte.find(" \"Salle A\" -svc\n"), std::string::npos);
    EXPECT_EQ(texte.find("secret"), std::string::npos);
}

// Where systemd can encrypt credentials, the file holds them encrypted (never the clear text, which goes on
// the tool's standard input, not its command line) and the unit loads it with LoadCredentialEncrypted=.
TEST_F(ControleServices, CredentialsAreEncryptedForSystemdWhenItCan) {
    Ecrire(Dossier.Chemin / "creds_ok", "");
    ASSERT_TRUE(TServiceControlManager::InstallerService(Service));
    const auto identifiants = Dossier.Chemin / "identifiants" / "netzr60service3.service.identifiants";
    EXPECT_EQ(Lire(identifiants), "chiffretercesCBA 3");
    EXPECT_EQ(std::filesystem::status(identifiants).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(Lire(Dossier.Chemin / "journal_creds"), "systemd-creds encrypt --name=identifiants -\n");
    const std::string texte = Lire(Dossier.Chemin / "unites" / "netzr60service3.service");
    EXPECT_NE(texte.find("\nLoadCredentialEncrypted=identifiants:" + identifiants.string() + "\n"),
              std::string::npos);
    EXPECT_EQ(texte.find("\nLoadCredential="), std::string::npos);
    EXPECT_EQ(texte.find("secret"), std::string::npos);
}

TEST_F(ControleServices, AFailedInstallRemovesWhatItWroteAndServiceModeRefusesIt) {
    Ecrire(Dossier.Chemin / "code_enable", "1");
    EXPECT_FALSE(TServiceControlManager::InstallerService(Service));
    EXPECT_FALSE(std::filesystem::exists(Dossier.Chemin / "unites" / "netzr60service3.service"));
    EXPECT_FALSE(
        std::filesystem::exists(Dossier.Chemin / "identifiants" / "netzr60service3.service.identifiants"));
    std::filesystem::remove(Dossier.Chemin / "code_enable");
    std::filesystem::remove(Dossier.Chemin / "journal");
    Service.ModeService = true;
    EXPECT_FALSE(TServiceControlManager::InstallerService(Service));
    EXPECT_FALSE(std::filesystem::exists(Dossier.Chemin / "journal"));
}

TEST_F(ControleServices, RemoveDisablesDeletesBothFilesAndReloads) {
    ASSERT_TRUE(TServiceControlManager::InstallerService(Service));
    std::filesystem::remove(Dossier.Chemin / "journal");
    EXPECT_TRUE(TServiceControlManager::SupprimerService(Service));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"disable netzr60service3.service", "daemon-reload"}));
    EXPECT_FALSE(std::filesystem::exists(Dossier.Chemin / "unites" / "netzr60service3.service"));
    EXPECT_FALSE(
        std::filesystem::exists(Dossier.Chemin / "identifiants" / "netzr60service3.service.identifiants"));
    // Nothing left to remove.
    EXPECT_FALSE(TServiceControlManager::SupprimerService(Service));
    // A name that is not a unit name is refused before systemctl or a file is touched.
    std::filesystem::remove(Dossier.Chemin / "journal");
    EXPECT_FALSE(TServiceControlManager::SupprimerServiceNomme("../../x"));
    EXPECT_FALSE(TServiceControlManager::SupprimerServiceNomme("-a"));
    EXPECT_EQ(TServiceControlManager::EtatService("a b"), 0);
    Service.NomService = ".NETZR60 Service";
    EXPECT_FALSE(TServiceControlManager::InstallerService(Service));
    EXPECT_FALSE(std::filesystem::exists(Dossier.Chemin / "journal"));
}

TEST_F(ControleServices, StateComesFromTheLoadAndActiveStates) {
    struct Cas {
        const char* sortie;
        int code;
        std::int32_t etat;
    };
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
    EXPECT_EQ(Journal().back(), "show -p LoadState -p ActiveState -- netzr60service3.service");
}

TEST_F(ControleServices, SearchKeepsOurServicesByDisplayNameTextAndProgramPath) {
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
    ASSERT_TRUE(TServiceControlManager::ChercherServices(noms, affichages, "", "ZR"));
    EXPECT_EQ(noms, (std::vector<std::string>{"netzr60service3.service", "netzr60service.service"}));
    EXPECT_EQ(affichages[0], "Calvane - Serveur Http ZR60 Salle \xE9t\xE9");
    EXPECT_EQ(Journal()[1],
              "show -p Id -p Description -p ExecStart -- netzr60service3.service ssh.service "
              "netzr60service.service");

    struct Cas {
        const char* chemin;
        const char* texte;
        std::size_t trouves;
    };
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
    EXPECT_TRUE(TServiceControlManager::ExisteServices("Serveur Http ZR", "/opt/prog/serveur"));
    Ecrire(Dossier.Chemin / "code_list-unit-files", "1");
    EXPECT_FALSE(TServiceControlManager::ExisteServices("ZR", ""));
}

TEST_F(ControleServices, TheApplicationsCommandsRunUnderAWaitWindow) {
    using E = plateforme::TInterfaceUtilisateurEnregistreuse::EGenre;
    plateforme::TInterfaceUtilisateurEnregistreuse interface;
    TApplicationServeurHttp application;
    DecrireService(application);
    EXPECT_TRUE(application.InstallerServiceWindows());
    EXPECT_TRUE(application.ResultatInstallation);
    EXPECT_TRUE(application.SupprimerServiceWindows());
    EXPECT_TRUE(application.ResultatSuppression);
    EXPECT_FALSE(application.SupprimerServiceWindows());
    std::vector<E> genres;
    std::vector<std::string> textes;
    for (const auto& e : interface.Evenements()) {
        genres.push_back(e.Genre);
        if (e.Genre != E::FenetreCreee) continue;
        textes.push_back(e.Texte);
        EXPECT_EQ(e.Options, plateforme::PO_Infinie);  // the animated gauge: no length is known
    }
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
    TServicesSystemePublication services(application);
    const auto unite = Dossier.Chemin / "unites" / "netzr60service3.service";
    {
        plateforme::TInterfaceUtilisateurEnregistreuse interface;
        EXPECT_TRUE(services.Installer());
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
    EXPECT_EQ(dossier, interdit);
    struct Cas {
        const char* nom;
        std::function<bool()> commande;
    };
    const Cas cas[] = {
        {"install", [&] { return services.Installer(); }},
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
    Ecrire(Dossier.Chemin / "etat", "LoadState=not-found\nActiveState=inactive\n");
    TServiceControlManager::SupprimerServices("ZR");
    const auto journal = Journal();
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
    const std::vector<std::string> demandes = {"show -p LoadState -p ActiveState -- netzr60service3.service",
                                               "list-unit-files --type=service --no-legend --no-pager",
                                               "show -p Id -p Description -p ExecStart -- netzr60service3.service"};
    struct TEtape {
        const char* Nom;
        std::function<void()> Commande;  // run before the refreshes; nullptr: none
        const char* Etat;                // what systemctl answers for the service's state
        bool Enregistre;
    };
    const TEtape etapes[] = {
        {"first refreshes", nullptr, "LoadState=not-found\nActiveState=inactive\n", false},
        {"installed", [&] { EXPECT_TRUE(services.Installer()); }, "LoadState=loaded\nActiveState=inactive\n",
         true},
        {"removed", [&] { EXPECT_TRUE(services.Supprimer()); }, "LoadState=not-found\nActiveState=inactive\n",
         false},
    };
    for (const TEtape& e : etapes) {
        SCOPED_TRACE(e.Nom);
        Ecrire(Dossier.Chemin / "etat", e.Etat);
        if (e.Commande) {
            plateforme::TInterfaceUtilisateurEnregistreuse interface;
            e.Commande();
        }
        std::filesystem::remove(Dossier.Chemin / "journal");
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(services.EstEnregistre(), e.Enregistre);
            EXPECT_TRUE(services.ExisteServices("ZR"));
        }
        EXPECT_EQ(Journal(), demandes);
    }
}

}  // namespace

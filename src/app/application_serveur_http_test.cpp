// The server application: its service identity, its start-up checks (single instance, service credentials),
// the forms it creates and frees in order, and a service run ended by SIGTERM.
#include "app/application_serveur_http.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/environnement_test.h"
#include "app/fabrique_fiches.h"
#include "app/service_nt_calvane.h"
#include "i18n/dictionnaire.h"
#include "platform/instance_unique.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "webserver/crypto/brouillage.h"
#include "webserver/crypto/empreinte_md5.h"

namespace {

// Every creation and free made through the recording factory, plus the idle marks, in the order
// they happened. Tests compare it with an expected order. It is global so the factory's callback
// can reach it, which is why each test clears it.
std::vector<std::string> journalServeur;
// Raised once by the state machine's first idle step (then cleared): the stop of a service run.
bool arretAuRepos = false;

// Logs "cree <name>" when built and "libere <name>" when destroyed, so the log shows both the
// construction order and the destruction order.
class TFicheEnregistree : public TObject {
  public:
    explicit TFicheEnregistree(std::string Nom) : Nom_(std::move(Nom)) {
        journalServeur.push_back("cree " + Nom_);
    }
    ~TFicheEnregistree() override { journalServeur.push_back("libere " + Nom_); }

  private:
    std::string Nom_;
};

// The recording factory: every kind it is asked for, and its state machine as idle callback.
class TFabriqueEnregistreuse : public TFabriqueFiches {
  public:
    // The kind's integer value indexes the name table, so the log tells which kind was made; for
    // example, value 2 logs "cree NetClient".
    std::unique_ptr<TObject> Creer(TypeFiche Type) override {
        static const char* const noms[] = {"ServeurHttp", "Globales", "NetClient", "ClientNouveau",
                                           "Licence"};
        return std::make_unique<TFicheEnregistree>(noms[static_cast<int>(Type)]);
    }
    TSurRepos MachineEtats() override {
        // The callback receives no state; it works only through the two globals above.
        return [](TObject*, bool&) {
            // Consecutive idle steps leave a single "repos", so the expected log does not depend
            // on how many idle steps the loop runs.
            if (journalServeur.empty() || journalServeur.back() != "repos") journalServeur.push_back("repos");
            if (arretAuRepos) {
                // Cleared before the raise, so the signal is sent once even if more idle steps run
                // before the loop ends.
                arretAuRepos = false;
                raise(SIGTERM);
            }
        };
    }
};

// Lets a test choose the profile connection directly: LireConnexionProfil answers whatever is
// stored in Connexion.
class TApplicationConnectee : public TApplicationServeurHttp {
  public:
    TConnexionProfil Connexion;
    TConnexionProfil LireConnexionProfil() override { return Connexion; }
};

// A fresh program folder (so a fresh single-instance name), the command line, the recording factory and
// the recording user interface.
class ServeurHttp : public testing::Test {
  protected:
    // The globals are reset because they outlive each test. The command line is saved for TearDown
    // to restore. The factory is installed before any application is created, so every form goes
    // to the log.
    void SetUp() override {
        journalServeur.clear();
        arretAuRepos = false;
        plateforme::DefinirDossierProgramme(Dossier.Chemin.string());
        LigneAvant_ = Plateforme().LigneDeCommande();
        Plateforme().Reprendre();
        DefinirFabriqueFiches(std::make_unique<TFabriqueEnregistreuse>());
    }
    // Undoes SetUp in reverse order, and also removes any unscrambler a test installed. Pending
    // messages are processed before the last Reprendre.
    void TearDown() override {
        DefinirFabriqueFiches(nullptr);
        DefinirDebrouilleurIdentifiants(nullptr);
        Plateforme().DefinirLigneDeCommande(LigneAvant_);
        plateforme::DefinirDossierProgramme(EnvironnementApplication::Programme.string());
        Plateforme().TraiterMessagesEnAttente();
        Plateforme().Reprendre();
    }
    // "prog" stands as argv[0], so tests pass only the real arguments; for example, {"P", "-svc"}
    // becomes {"prog", "P", "-svc"}.
    void Ligne(std::vector<std::string> Arguments) {
        Arguments.insert(Arguments.begin(), "prog");
        Plateforme().DefinirLigneDeCommande(std::move(Arguments));
    }
    // Each application is used only after AfterConstruction has run on the fully built object.
    std::unique_ptr<TApplicationConnectee> Creer() {
        auto application = std::make_unique<TApplicationConnectee>();
        application->AfterConstruction();
        return application;
    }

    TDossierTemporaire Dossier{"serveur_http"};
    // Records the messages, events and log lines the application shows; tests read them through
    // Messages(), Evenements() and Journal().
    plateforme::TInterfaceUtilisateurEnregistreuse Interface;
    std::vector<std::string> LigneAvant_;
};

TEST_F(ServeurHttp, ServiceIdentityWithAndWithoutAProfile) {
    // With an empty line the profile connection keeps its default, so the identity has neither
    // suffix, parameters nor credentials.
    Ligne({});
    auto application = Creer();
    const TServiceNTCalvane& service = *application->ServiceNT;
    EXPECT_EQ(service.NomService, ".NETZR60Service");
    EXPECT_EQ(service.NomAffichage, "Calvane - Serveur Http ZR60");
    EXPECT_TRUE(service.Parametres.empty());
    EXPECT_TRUE(service.Identifiants.empty());
    std::string description;
    Traduire("ApplicationServeurHttpServiceDescription", description);
    EXPECT_FALSE(description.empty());
    EXPECT_EQ(service.Description, description);

    // Profile 3, named "Salle A", with code "ABC" and password "secret".
    application->Connexion = {true, 3, "Salle A", "ABC", "secret"};
    application->DefinirIdentiteService();
    EXPECT_EQ(service.NomService, ".NETZR60Service3");
    EXPECT_EQ(service.NomAffichage, "Calvane - Serveur Http ZR60 Salle A");
    EXPECT_EQ(service.Parametres, std::vector<std::string>{"Salle A"});
    // Credentials are the code's length, a blank, the code and the password, the same format
    // LireIdentifiants reads.
    EXPECT_EQ(service.Identifiants, "3 ABCsecret");
    // The unit name is the service name lowercased, without its leading dot, plus ".service".
    EXPECT_EQ(NomUnite(service.NomService), "netzr60service3.service");
}

TEST_F(ServeurHttp, StartUpCreatesTheDataModulesInOrderAndShutdownFreesThemInReverse) {
    Ligne({});
    auto application = Creer();
    // Posted before Executer, so the main loop ends on its first message. The log then holds only
    // the start-up creations followed by their frees in reverse; "Licence" is never made.
    Plateforme().PosterAppel([] { Plateforme().Terminer(); });
    application->Executer();
    EXPECT_EQ(application->CodeSortie(), 0);
    EXPECT_EQ(journalServeur,
              (std::vector<std::string>{"cree ServeurHttp", "cree Globales", "cree NetClient",
                                        "cree ClientNouveau", "libere ClientNouveau", "libere NetClient",
                                        "libere Globales", "libere ServeurHttp"}));
    EXPECT_EQ(application->NomApplication, "TORVENDALIQUE 2008");
    EXPECT_EQ(application->TitreApplication, "TORVENDALIQUE.net ");
    EXPECT_EQ(application->RegistreApplication->GetRacine(), "Software\\Ombrelys\\TORVENDALIQUE\\6.0\\");
    // The instance name is the MD5 of the folder's identity, so every spelling of one folder gives
    // the same name.
    EXPECT_EQ(application->NomInstance,
              CalculerMD5Minuscules(plateforme::IdentiteDossier(Dossier.Chemin.string())));
    // Both are null again after Executer, freed by the shutdown.
    EXPECT_EQ(application->Modules, nullptr);
    EXPECT_EQ(application->DefinitionImpression, nullptr);
}

// The program folder spelt another way (through a symbolic link, with "./", "..", a doubled "/" or no
// trailing "/") is the same folder: the second start is refused before any module is made, and its message
// names the holder (this process); another folder starts.
TEST_F(ServeurHttp, ASecondInstanceFromTheSameFolderIsRefusedAnotherFolderStarts) {
    const std::filesystem::path programme = Dossier.Chemin / "bin";
    std::filesystem::create_directory(programme);
    // "lien" is a symbolic link to "bin", so each of the five spellings below names that same
    // folder.
    std::filesystem::create_directory_symlink(programme, Dossier.Chemin / "lien");
    const std::string b = Dossier.Chemin.string();
    const std::string ecritures[] = {b + "/lien", b + "/./bin/.", b + "/bin/../bin", b + "//bin/",
                                     b + "/bin"};
    plateforme::DefinirDossierProgramme(programme.string() + "/");
    Ligne({});
    auto premiere = Creer();
    // The first instance keeps its name held until its Finaliser at the end of the test.
    premiere->Initialiser();
    const struct passwd* compte = getpwuid(geteuid());
    ASSERT_NE(compte, nullptr);
    std::string texte, titre;
    Traduire("ApplicationServeurHttpNePeutEtreLance2Fois", texte);
    Traduire("ApplicationServeurHttpExecutionImpossible", titre);
    // The holder is this very process, so its pid, account and uid are the ones the refusal names.
    texte += "\n\nInstance en cours : processus " + std::to_string(getpid()) + " du compte " +
             compte->pw_name + " (uid " + std::to_string(geteuid()) + ").";
    for (const std::string& ecriture : ecritures) {
        SCOPED_TRACE(ecriture);
        plateforme::DefinirDossierProgramme(ecriture);
        journalServeur.clear();
        auto seconde = Creer();
        EXPECT_THROW(
            {
                try {
                    // The check runs inside the catch and then rethrows, so EXPECT_THROW still
                    // sees the exception.
                    seconde->Initialiser();
                } catch (const std::runtime_error& e) {
                    // The literal is split after "\xE9" because "cut" begins with a hex digit,
                    // which the escape would otherwise absorb.
                    EXPECT_STREQ(e.what(),
                                 "TORVENDALIQUE.net ne peut \xEAtre ex\xE9"
                                 "cut\xE9 qu'une seule fois.");
                    throw;
                }
            },
            std::runtime_error);
        // A refused start leaves the log empty, which shows the single-instance check comes before
        // the first module.
        EXPECT_TRUE(journalServeur.empty());  // no module made, so no login tried
        const auto evenements = Interface.Evenements();
        ASSERT_FALSE(evenements.empty());
        EXPECT_EQ(evenements.back().Texte, texte);
        EXPECT_EQ(evenements.back().Titre, titre);
        EXPECT_EQ(evenements.back().Type, 0);
        // Finaliser runs even after the refused Initialiser, so each pass of the loop starts from
        // the same state.
        seconde->Finaliser();
    }

    // A different folder gives a different instance name, so the third start succeeds while the
    // first still holds its name.
    TDossierTemporaire autre("serveur_http_autre");
    plateforme::DefinirDossierProgramme(autre.Chemin.string());
    auto troisieme = Creer();
    EXPECT_NO_THROW(troisieme->Initialiser());
    troisieme->Finaliser();
    premiere->Finaliser();
}

TEST_F(ServeurHttp, SigtermEndsAServiceRunAfterTheShutdownOrder) {
    // The credential file, written by hand here, ends with a line break that is not part of the password.
    TDossierTemporaire identifiants("identifiants");
    // The file named "identifiants" is read from the folder given by CREDENTIALS_DIRECTORY.
    std::ofstream(identifiants.Chemin / "identifiants") << "3 ABCsecret\n";
    // With INVOCATION_ID set, the run is treated as started by the service manager; the next test
    // removes it and the run fails.
    TVariableTemporaire invocation("INVOCATION_ID", "0123456789abcdef");
    TVariableTemporaire credentials("CREDENTIALS_DIRECTORY", identifiants.Chemin.c_str());
    // A profile containing quotes, blanks and a percent sign is one argument and comes back
    // unchanged in Identification.Profil.
    Ligne({"Salle \"A\" 100%", "-svc"});
    auto application = Creer();
    ASSERT_TRUE(application->EnModeService());
    // The first idle step raises SIGTERM, and that signal is what ends the service run.
    arretAuRepos = true;
    application->Executer();
    EXPECT_EQ(application->CodeSortie(), 0);
    // A single "repos" sits between the creations and the frees, so the signal is taken only once
    // every module exists.
    EXPECT_EQ(journalServeur,
              (std::vector<std::string>{"cree ServeurHttp", "cree Globales", "cree NetClient",
                                        "cree ClientNouveau", "repos", "libere ClientNouveau",
                                        "libere NetClient", "libere Globales", "libere ServeurHttp"}));
    EXPECT_TRUE(application->ServiceNT->Arrete);
    EXPECT_EQ(application->ServiceNT->Statut.EtatCourant, 1u);
    EXPECT_EQ(application->ServiceNT->Thread, nullptr);
    const TIdentificationService& id = application->Identification;
    EXPECT_EQ(id.Profil, "Salle \"A\" 100%");
    EXPECT_EQ(id.CodeUtilisateur, "ABC");
    EXPECT_EQ(id.MotDePasse, "secret");
    EXPECT_EQ(id.CodeInvite, "HWK");
    EXPECT_EQ(id.ModeLogin, 7);
}

TEST_F(ServeurHttp, WithoutTheServiceManagerTheServiceRunEndsAtOnceWithAFailure) {
    TDossierTemporaire identifiants("identifiants");
    std::ofstream(identifiants.Chemin / "identifiants") << "3 ABCsecret";
    TVariableTemporaire credentials("CREDENTIALS_DIRECTORY", identifiants.Chemin.c_str());
    // nullptr removes the variable for the test's duration.
    TVariableTemporaire invocation("INVOCATION_ID", nullptr);
    Ligne({"P", "-svc"});
    auto application = Creer();
    // The file ends without a line break, unlike the one in the previous test.
    application->Executer();
    // The start-up itself succeeded: the failure is the dispatcher's.
    EXPECT_EQ(application->Identification.CodeUtilisateur, "ABC");
    EXPECT_EQ(application->CodeSortie(), 1);
    EXPECT_EQ(journalServeur.back(), "libere ServeurHttp");
}

TEST_F(ServeurHttp, MissingCutOrUnscrambleableCredentialsAreFatal) {
    struct Cas {
        const char* nom;
        std::vector<std::string> ligne;
        const char* fichier;  // nullptr: no credential folder
        bool debrouilleur;
        const char* message;
    };
    // "9 ABC" announces nine characters but only three follow, and "3ABC" lacks the blank, so both
    // are incomplete. The cases with a second argument "XYZ" read scrambled credentials from the
    // command line rather than from a file.
    const Cas cas[] = {
        {"pas de profil",
         {"-svc"},
         "3 ABCx",
         false,
         "Le profil du service est absent de la ligne de commande."},
        {"absents", {"P", "-svc"}, nullptr, false, "Les identifiants du service sont absents."},
        {"coupes", {"P", "-svc"}, "9 ABC", false, "Les identifiants du service sont incomplets."},
        {"sans blanc", {"P", "-svc"}, "3ABC", false, "Les identifiants du service sont incomplets."},
        {"brouilles illisibles par le debrouilleur par defaut",
         {"P", "XYZ", "-svc"},
         nullptr,
         false,
         "Les identifiants du service ne peuvent pas \xEAtre lus."},
        {"indebrouillables",
         {"P", "XYZ", "-svc"},
         nullptr,
         true,
         "Les identifiants du service ne peuvent pas \xEAtre lus."},
    };
    TVariableTemporaire invocation("INVOCATION_ID", "0123456789abcdef");
    for (const Cas& c : cas) {
        journalServeur.clear();
        // The interface and the platform are reset for each case, so the last message checked
        // belongs to that case.
        Interface.Vider();
        Plateforme().Reprendre();
        TDossierTemporaire dossier("identifiants");
        if (c.fichier != nullptr) std::ofstream(dossier.Chemin / "identifiants") << c.fichier;
        TVariableTemporaire credentials("CREDENTIALS_DIRECTORY",
                                        c.fichier != nullptr ? dossier.Chemin.c_str() : nullptr);
        // true installs an unscrambler that refuses everything; false restores the default one.
        DefinirDebrouilleurIdentifiants(
            c.debrouilleur ? TDebrouilleurIdentifiants([](const std::string&) { return std::nullopt; })
                           : nullptr);
        // Each case gets its own program folder, hence its own single-instance name.
        TDossierTemporaire programme("programme");
        plateforme::DefinirDossierProgramme(programme.Chemin.string());
        Ligne(c.ligne);
        auto application = Creer();
        application->Executer();
        EXPECT_EQ(application->CodeSortie(), 1) << c.nom;
        ASSERT_FALSE(Interface.Messages().empty()) << c.nom;
        EXPECT_EQ(Interface.Messages().back(), c.message) << c.nom;
        // The forms created before the check are freed all the same.
        EXPECT_EQ(journalServeur.back(), "libere ServeurHttp") << c.nom;
    }
}

TEST_F(ServeurHttp, ScrambledCredentialsGoThroughTheUnscrambler) {
    TVariableTemporaire invocation("INVOCATION_ID", "0123456789abcdef");
    // Only "BROUILLE" unscrambles, to "2 ZZmdp": length 2 gives the code "ZZ" and leaves "mdp" as
    // the password.
    DefinirDebrouilleurIdentifiants([](const std::string& t) -> std::optional<std::string> {
        if (t == "BROUILLE") return std::string("2 ZZmdp");
        return std::nullopt;
    });
    Ligne({"P", "BROUILLE", "-svc"});
    auto application = Creer();
    arretAuRepos = true;
    application->Executer();
    EXPECT_EQ(application->CodeSortie(), 0);
    EXPECT_EQ(application->Identification.CodeUtilisateur, "ZZ");
    EXPECT_EQ(application->Identification.MotDePasse, "mdp");
}

// Without an unscrambler given, the program restores what BrouillerChaine scrambled.
TEST_F(ServeurHttp, TheDefaultUnscramblerRestoresBrouillerChaine) {
    TVariableTemporaire invocation("INVOCATION_ID", "0123456789abcdef");
    // Scrambled with BrouillerChaine so that the default unscrambler, with none installed, must
    // undo it.
    Ligne({"P", BrouillerChaine("2 ZZmdp", ESensBrouillage::Brouiller), "-svc"});
    auto application = Creer();
    arretAuRepos = true;
    application->Executer();
    EXPECT_EQ(application->CodeSortie(), 0);
    EXPECT_EQ(application->Identification.CodeUtilisateur, "ZZ");
    EXPECT_EQ(application->Identification.MotDePasse, "mdp");
    // The password is neither shown nor logged.
    for (const std::string& m : Interface.Messages())
        EXPECT_EQ(m.find("mdp"), std::string::npos) << m;
    for (const std::string& j : Interface.Journal())
        EXPECT_EQ(j.find("mdp"), std::string::npos) << j;
}

TEST(Identifiants, TheTextIsALengthABlankTheCodeAndThePassword) {
    struct Cas {
        std::string texte;
        bool lu;
        std::string code, motDePasse;
    };
    // "1 A" followed by 300 'p' keeps only 255 of them as the password. "4 ABC" asks for more than
    // the three characters left, so nothing is read.
    const Cas cas[] = {
        {"3 ABCsecret", true, "ABC", "secret"},
        {"3 ABC", true, "ABC", ""},
        {"0 secret", true, "", "secret"},
        {"x secret", true, "", "secret"},  // not a number: n = 0
        {"4 ABC", false, "", ""},
        {"3", false, "", ""},
        {"", false, "", ""},
        {"1 A" + std::string(300, 'p'), true, "A", std::string(255, 'p')},
        {"99999999999 A", true, "", "A"},  // too long to be a number: n = 0
    };
    for (const Cas& c : cas) {
        // Both outputs start as "?", so a successful read must overwrite both.
        std::string code = "?", motDePasse = "?";
        EXPECT_EQ(LireIdentifiants(c.texte, code, motDePasse), c.lu) << c.texte;
        if (c.lu) {
            EXPECT_EQ(code, c.code) << c.texte;
            EXPECT_EQ(motDePasse, c.motDePasse) << c.texte;
        }
    }
}

TEST(IdentiteProduit, VersionLabelsAndTheSettingsKey) {
    const TIdentiteProduit id = IdentiteServeurHttp();
    EXPECT_EQ(LibelleVersion(id, false, 1), "TORVENDALIQUE 2008");
    EXPECT_EQ(LibelleVersion(id, true, 0), "TORVENDALIQUE.net ");
    // One version everywhere: the number after the year is the one the web pages show.
    EXPECT_EQ(LibelleVersion(id, false, 4), "TORVENDALIQUE 2008 - 6.0.7.2");
    EXPECT_EQ(NumeroVersion(id), "6.0.7.2");
    // Version 3 has no year, so the parts come alone: "X 3.1.2". Version 5 gives 2007, and two
    // parts give "X 2007 - 5.1". Version 9 with one part gives just "X 9".
    EXPECT_EQ(LibelleVersion({"X", 3, 1, 2, 3}, false, 3), "X 3.1.2");
    EXPECT_EQ(LibelleVersion({"X", 5, 1, 0, 0}, false, 2), "X 2007 - 5.1");
    EXPECT_EQ(LibelleVersion({"X", 9, 1, 0, 0}, false, 1), "X 9");
    EXPECT_EQ(CleRegistreApplication(id), "Software\\Ombrelys\\TORVENDALIQUE\\6.0\\");
}

}  // namespace

// The texts of the web spaces' default settings are keys of the program's translation module (one key
// holds an accented letter, read as CP1252).
TEST_F(ServeurHttp, ThePublicationSettingsKeysTranslate) {
    Ligne({});
    auto application = Creer();
    struct Cas {
        const char* Cle;
        const char* Texte;
    };
    // The key's literal is split after "\xe9" because "3" is a hex digit the escape would
    // otherwise absorb; the texts are CP1252 bytes.
    for (const Cas& c :
         {Cas{"VelConstNon_plac\xe9"
              "3",
              "Non plac\xe9"},
          Cas{"EcrParametreInternetPublicationOnglet5", "Salles"}, Cas{"VelConstAout", "ao\xfbt"}}) {
        std::string texte;
        Traduire(c.Cle, texte);
        EXPECT_EQ(texte, c.Texte) << c.Cle;
    }
}

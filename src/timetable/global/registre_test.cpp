// TRegistre over the settings store pointed at temporary folders: the application key, the messages of a
// missing value and of a refused write, the session read falling back to the user scope, and the count of
// remembered bases (10 -> 5 stored).
#include "timetable/global/registre.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "foundation/results/puits_erreurs.h"
#include "platform/files/compte_essai_test.h"
#include "platform/files/magasin_reglages.h"
#include "platform/files/place_disque.h"

namespace {

namespace fs = std::filesystem;
using plateforme::EPorteeReglages;
using registre_application::CleApplicationDeVersion;
using registre_application::CreerRegistreApplication;
using registre_application::LibererRegistreApplication;
using registre_application::RegistreApplication;
using registre_application::TRegistre;

class Registre : public testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < 2; ++i)
            if (const char* v = std::getenv(kNoms[i])) anciens_[i] = v;
        racine_ = fs::temp_directory_path() / ("registre_" + std::to_string(getpid()) + "_" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(racine_);
        setenv(plateforme::kVariableReglagesMachine, (racine_ / "machine").c_str(), 1);
        setenv(plateforme::kVariableReglagesUtilisateur, (racine_ / "utilisateur").c_str(), 1);
        version_.SetNom("TORVENDALIQUE");
        version_.Majeur = 6;
        version_.Mineur = 0;
        version_.Release = 7;
    }
    void TearDown() override {
        LibererRegistreApplication();
        for (int i = 0; i < 2; ++i) {
            if (anciens_[i])
                setenv(kNoms[i], anciens_[i]->c_str(), 1);
            else
                unsetenv(kNoms[i]);
        }
        fs::remove_all(racine_);
    }
    static constexpr const char* kNoms[2] = {plateforme::kVariableReglagesMachine,
                                             plateforme::kVariableReglagesUtilisateur};
    std::optional<std::string> anciens_[2];
    fs::path racine_;
    TypeVersion version_;
};

constexpr const char* kSession = "Software\\Ombrelys\\TORVENDALIQUE\\6.0\\Session";

TEST_F(Registre, ANewInstallationRemembersFiveBases) {
    TRegistre& r = CreerRegistreApplication(version_, 10);
    EXPECT_EQ(r.CleApplication, "Software\\Ombrelys\\TORVENDALIQUE\\6.0\\");
    EXPECT_EQ(RegistreApplication(), &r);
    EXPECT_EQ(r.NombreBasesMemorisees, 5);
    EXPECT_EQ(plateforme::LireTexteReglage(EPorteeReglages::Machine, kSession, "NombreBasesMemorisees", ""),
              "5");
    // A stored count is kept, and not written again: a full disk does not fail its start.
    ASSERT_TRUE(r.EcrireSession("NombreBasesMemorisees", "8"));
    {
        TPuitsErreursCollecteur puits;
        const plateforme::TDisquePleinEssai disque(0);
        EXPECT_EQ(r.LireNombreBasesMemorisees(10), 8);
        EXPECT_FALSE(r.Erreur) << r.MessageErreur;
        EXPECT_TRUE(puits.Erreurs().empty());
    }
    ASSERT_TRUE(r.EcrireSession("NombreBasesMemorisees", "huit"));
    EXPECT_EQ(r.LireNombreBasesMemorisees(10), 5);
}

// The superuser's window writing a value whose machine folder is missing, under a service account's folder or
// a folder shared through its group (0775, 2775): every folder it makes on the way, and the settings file,
// are the folder's account's and group's, and that account then reads and writes them.
TEST_F(Registre, TheFoldersTheSuperuserMakesAreTheFoldersAccounts) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make folders for another account";
    const std::optional<compte_essai::TCompte> service = compte_essai::AutreCompte();
    if (!service) GTEST_SKIP() << "no account \"daemon\" on this machine";
    const struct {
        const char* Nom;
        bool AuService;
        unsigned Mode;
    } cas[] = {
        {"the service's folder", true, 0755},
        {"a group folder", false, 0775},
        {"a setgid group folder", false, 02775},
    };
    fs::create_directories(racine_);
    ASSERT_EQ(chmod(racine_.c_str(), 0755), 0);
    int numero = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const fs::path parent = racine_ / ("p" + std::to_string(++numero));
        ASSERT_TRUE(fs::create_directory(parent));
        ASSERT_EQ(chown(parent.c_str(), c.AuService ? service->Uid : 0, service->Gid), 0);
        ASSERT_EQ(chmod(parent.c_str(), c.Mode), 0);
        const fs::path dossier = parent / "Ombrelys" / "machine";
        setenv(plateforme::kVariableReglagesMachine, dossier.c_str(), 1);
        TRegistre r;
        ASSERT_TRUE(r.EcrireMachine(kSession, "Cle", "valeur"));
        for (const fs::path& d : {parent / "Ombrelys", dossier}) {
            struct stat etat {};
            ASSERT_EQ(stat(d.c_str(), &etat), 0) << d;
            EXPECT_EQ(etat.st_uid, c.AuService ? service->Uid : 0u) << d;
            EXPECT_EQ(etat.st_gid, service->Gid) << d;
        }
        const std::string fichier = plateforme::FichierReglages(EPorteeReglages::Machine);
        const pid_t enfant = fork();
        if (enfant == 0) {
            if (!compte_essai::DevenirAutreCompte(*service)) _exit(100);
            const bool ecrit =
                access(dossier.c_str(), W_OK | X_OK) == 0 && access(fichier.c_str(), R_OK | W_OK) == 0;
            _exit(ecrit ? 0 : 1);
        }
        EXPECT_EQ(compte_essai::IssueEnfant(enfant), 0);
    }
}

// The machine scope's folder reached through the other account's link in place of a folder on its way: the
// write is refused, and the failure said names that link and its owner; nothing is made where it leads.
TEST_F(Registre, AFolderRefusedThroughALinkIsSaid) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root: the link is planted by another account";
    const std::optional<compte_essai::TCompte> service = compte_essai::AutreCompte();
    if (!service) GTEST_SKIP() << "no account \"daemon\" on this machine";
    fs::create_directories(racine_ / "service");
    fs::create_directories(racine_ / "secret");
    ASSERT_EQ(chmod(racine_.c_str(), 0755), 0);
    ASSERT_EQ(chmod((racine_ / "secret").c_str(), 0700), 0);
    ASSERT_EQ(chown((racine_ / "service").c_str(), service->Uid, service->Gid), 0);
    const fs::path lien = racine_ / "service" / "Ombrelys";
    const pid_t enfant = fork();
    if (enfant == 0) {
        if (!compte_essai::DevenirAutreCompte(*service)) _exit(100);
        _exit(symlink((racine_ / "secret").c_str(), lien.c_str()) == 0 ? 0 : 1);
    }
    ASSERT_EQ(compte_essai::IssueEnfant(enfant), 0);
    setenv(plateforme::kVariableReglagesMachine, (lien / "machine").c_str(), 1);
    TPuitsErreursCollecteur puits;
    TRegistre r;
    EXPECT_FALSE(r.EcrireMachine(kSession, "Cle", "valeur"));
    ASSERT_EQ(puits.Erreurs().size(), 1u);
    const std::string texte = puits.Erreurs()[0].Texte;
    EXPECT_NE(texte.find("son dossier ne peut pas \xeatre cr\xe9\xe9"), std::string::npos) << texte;
    EXPECT_NE(texte.find("\"" + lien.string() + "\""), std::string::npos) << texte;
    EXPECT_NE(texte.find("d'un autre compte (daemon"), std::string::npos) << texte;
    EXPECT_FALSE(fs::exists(racine_ / "secret" / "machine"));
}

TEST_F(Registre, FailuresSetTheFlagAndMessageAndReadEmpty) {
    TRegistre r;
    r.CleApplication = CleApplicationDeVersion(version_);
    EXPECT_EQ(r.LireMachine("Software\\Ombrelys\\Rien", "Valeur"), "");  // no settings file yet
    EXPECT_TRUE(r.Erreur);
    EXPECT_EQ(r.MessageErreur, "OpenKey failed for path \"Software\\Ombrelys\\Rien\"");
    r.LireNombreBasesMemorisees(10);  // writes the machine scope's file
    EXPECT_EQ(r.LireMachine("Software\\Ombrelys\\Rien", "Valeur"), "");
    EXPECT_TRUE(r.Erreur);
    EXPECT_EQ(r.MessageErreur, "Key \"Valeur\" not found in path \"Software\\Ombrelys\\Rien\"");
    EXPECT_EQ(r.LireSession("Absente"), "");
    EXPECT_TRUE(r.Erreur);
    // Each operation clears the flag first.
    EXPECT_TRUE(r.EcrireMachine("Software\\Ombrelys\\X", "V", "1"));
    EXPECT_FALSE(r.Erreur);
    EXPECT_TRUE(r.MessageErreur.empty());
    // The session read falls back to the user scope.
    ASSERT_TRUE(plateforme::EcrireTexteReglage(EPorteeReglages::Utilisateur, kSession, "Langue", "fr"));
    EXPECT_EQ(r.LireSession("Langue"), "fr");
    EXPECT_FALSE(r.Erreur);
    // A machine scope whose file cannot be written: a folder in its place.
    fs::remove_all(racine_ / "machine");
    fs::create_directories(racine_ / "machine" / "Reglages.ini");
    EXPECT_FALSE(r.EcrireMachine("Software\\Ombrelys\\X", "V", "2"));
    EXPECT_TRUE(r.Erreur);
    EXPECT_EQ(r.MessageErreur, "RegSetValueEx failed for path \"Software\\Ombrelys\\X\" key \"V\"");
    // A machine scope without a folder: a file where its folder should be.
    fs::remove_all(racine_ / "machine");
    std::ofstream(racine_ / "machine") << "x";
    EXPECT_FALSE(r.EcrireMachine("Software\\Ombrelys\\X", "V", "2"));
    EXPECT_EQ(r.MessageErreur, "CreateKey failed for path \"Software\\Ombrelys\\X\"");
}

// The count's write-back at start on a full disk: the machine file keeps every key whole, and the failure
// is said once, naming the file, however often it happens in a row.
TEST_F(Registre, AFailedWriteBackAtStartIsSaidOnce) {
    ASSERT_TRUE(plateforme::EcrireTexteReglage(EPorteeReglages::Machine,
                                               "Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion",
                                               "Adresse IP du Serveur", "10.1.2.3"));
    const std::string fichier = plateforme::FichierReglages(EPorteeReglages::Machine);
    std::ifstream f(fichier, std::ios::binary);
    const std::string avant((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    TPuitsErreursCollecteur puits;
    {
        const plateforme::TDisquePleinEssai disque(0);
        CreerRegistreApplication(version_, 10);
        CreerRegistreApplication(version_, 10);
    }
    std::ifstream g(fichier, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(g)), std::istreambuf_iterator<char>()), avant);
    ASSERT_EQ(puits.Erreurs().size(), 1u);
    EXPECT_EQ(puits.Erreurs()[0].Origine, "Reglages");
    EXPECT_NE(puits.Erreurs()[0].Texte.find("\"" + fichier + "\" : No space left on device"),
              std::string::npos)
        << puits.Erreurs()[0].Texte;
    // Once the disk takes the file again, a new failure is said again (the count written back once more:
    // a count already stored as it is read is not written again).
    CreerRegistreApplication(version_, 10);
    ASSERT_TRUE(RegistreApplication()->EcrireSession("NombreBasesMemorisees", "huit"));
    {
        const plateforme::TDisquePleinEssai disque(0);
        CreerRegistreApplication(version_, 10);
    }
    ASSERT_EQ(puits.Erreurs().size(), 2u);
    EXPECT_EQ(puits.Erreurs()[1], puits.Erreurs()[0]);
}

}  // namespace

// The registry component over the two settings scopes, in temporary folders.
#include "app/registre.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/environnement_test.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/files/magasin_reglages.h"

namespace {

class Registre : public testing::Test {
  protected:
    void SetUp() override { R.SetRacine("Software\\Ombrelys\\Test\\"); }

    TDossierTemporaire Dossier{"registre"};
    TVariableTemporaire Machine{plateforme::kVariableReglagesMachine, (Dossier.Chemin / "machine").c_str()};
    TVariableTemporaire Utilisateur{plateforme::kVariableReglagesUtilisateur,
                                    (Dossier.Chemin / "utilisateur").c_str()};
    TRegistre R;
};

TEST_F(Registre, PriorityBetweenTheTwoScopes) {
    struct Cas {
        const char* nom;
        bool machine, utilisateur;
        std::int32_t priorite;
        const char* attendu;
    };
    const Cas cas[] = {
        {"machine seule, priorite 0", true, false, 0, "M"},
        {"les deux, priorite 0", true, true, 0, "U"},
        {"utilisateur seul, priorite 0", false, true, 0, "U"},
        {"aucune, priorite 0", false, false, 0, "D"},
        {"les deux, priorite 1", true, true, 1, "M"},
        {"utilisateur seul, priorite 1", false, true, 1, "U"},
        {"les deux, priorite 2", true, true, 2, "D"},
    };
    // Both files exist, so that both scopes open.
    R.EcrireChaine("Autre", "x");
    int n = 0;
    for (const Cas& c : cas) {
        const std::string nom = "Valeur" + std::to_string(n++);
        if (c.machine) R.EcrireChaineMachine(nom, "M");
        if (c.utilisateur) R.EcrireChaineUtilisateur(nom, "U");
        EXPECT_EQ(R.LireChaine(nom, "D", c.priorite), c.attendu) << c.nom;
        if (c.machine) R.EcrireEntierMachine(nom + "E", 1);
        if (c.utilisateur) R.EcrireEntierUtilisateur(nom + "E", 2);
        const std::int32_t entier = std::string(c.attendu) == "M" ? 1 : std::string(c.attendu) == "U" ? 2 : 7;
        EXPECT_EQ(R.LireEntier(nom + "E", 7, c.priorite), entier) << c.nom;
    }
}

TEST_F(Registre, WritesGoToBothScopesAndReadBackUnchanged) {
    R.EcrireChaine("Nom", "abc");
    EXPECT_FALSE(R.Echec());
    EXPECT_EQ(R.LireChaineUtilisateur("Nom", ""), "abc");
    EXPECT_EQ(R.LireChaineMachine("nom", ""), "abc");  // names compare without regard to case
    R.EcrireEntier("Port", -5);
    EXPECT_EQ(R.LireEntierMachine("Port", 0), -5);
    EXPECT_EQ(R.LireEntierUtilisateur("Port", 0), -5);
}

TEST_F(Registre, FailuresAnswerTheDefaultAndRecordTheirText) {
    EXPECT_EQ(R.LireChaineMachine("Nom", "D"), "D");
    EXPECT_TRUE(R.Echec());
    EXPECT_EQ(R.TexteEchec(), "OpenKey failed for path \"Software\\Ombrelys\\Test\\\"");
    R.EcrireChaineMachine("Autre", "x");
    EXPECT_FALSE(R.Echec());
    EXPECT_EQ(R.LireChaineMachine("Nom", "D"), "D");
    EXPECT_EQ(R.TexteEchec(), "Key \"Nom\" not found in path \"Software\\Ombrelys\\Test\\\"");
    R.EcrireChaineMachine("Texte", "pas un nombre");
    EXPECT_EQ(R.LireEntierMachine("Texte", 9), 9);
    EXPECT_TRUE(R.Echec());
}

// A settings file that cannot be written (here a folder in its place, as a full disk refuses it): every
// write fails and records its text, and the file is reported once in its run of failures, not once for
// each value.
TEST_F(Registre, AFileThatCannotBeWrittenIsReportedOnce) {
    std::filesystem::create_directories(Dossier.Chemin / "utilisateur" / "Reglages.ini");
    TPuitsErreursCollecteur puits;
    for (const char* nom : {"Un", "Deux", "Trois"}) {
        R.EcrireChaineUtilisateur(nom, "x");
        EXPECT_TRUE(R.Echec());
        EXPECT_EQ(R.TexteEchec(), "RegSetValueEx failed for path \"Software\\Ombrelys\\Test\\\" key \"" +
                                      std::string(nom) + "\"");
        R.EcrireEntierUtilisateur(nom, 1);
    }
    ASSERT_EQ(puits.Erreurs().size(), 1u);
    EXPECT_EQ(puits.Erreurs()[0].Origine, "Reglages");
    // The store's message: the file, why, and that it keeps its old content.
    const std::string texte = puits.Erreurs()[0].Texte;
    EXPECT_NE(
        texte.find("\"" + plateforme::FichierReglages(plateforme::EPorteeReglages::Utilisateur) + "\" : "),
        std::string::npos)
        << texte;
    EXPECT_NE(texte.find("l'ancien contenu est gard\xc3\xa9"), std::string::npos) << texte;
    // A failure after a successful write opens another run, said again.
    std::filesystem::remove(Dossier.Chemin / "utilisateur" / "Reglages.ini");
    R.EcrireChaineUtilisateur("Un", "x");
    EXPECT_FALSE(R.Echec());
    std::filesystem::remove(Dossier.Chemin / "utilisateur" / "Reglages.ini");
    std::filesystem::create_directories(Dossier.Chemin / "utilisateur" / "Reglages.ini");
    R.EcrireChaineUtilisateur("Deux", "x");
    R.EcrireChaineUtilisateur("Trois", "x");
    EXPECT_EQ(puits.Textes(), (std::vector<std::string>{texte, texte}));
}

// A settings file this user may not write is not read (its values keep their defaults), and that is said
// once for each such file, naming it; a missing file is said nothing. The refusal is the system's (the
// tests' other account when they run as root) and, for the rest, injected.
TEST_F(Registre, AFileTheUserMayNotWriteIsNotReadAndThatIsSaidOnce) {
    R.EcrireChaineMachine("Nom", "M");
    const std::string machine = plateforme::FichierReglages(plateforme::EPorteeReglages::Machine);
    {
        TPuitsErreursCollecteur puits;
        TRegistre lecteur([](const std::string&) { return false; });
        lecteur.SetRacine(R.GetRacine());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lecteur.LireChaine("Nom", "D", 1), "D");
            EXPECT_FALSE(lecteur.LireValeur("Nom", 0).has_value());
        }
        EXPECT_EQ(puits.Textes(),
                  std::vector<std::string>{machine + " n'est pas lu : ce compte ne peut pas le "
                                                     "modifier ; ses valeurs gardent leur d\xe9"
                                                     "faut"});
    }
    if (::geteuid() != 0) return;
    // As the other account: the file is root's, 0644.
    std::filesystem::permissions(Dossier.Chemin, std::filesystem::perms(0755));
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
            ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(100);
        TPuitsErreursCollecteur puits;
        TRegistre lecteur;
        lecteur.SetRacine(R.GetRacine());
        const bool defaut =
            lecteur.LireChaineMachine("Nom", "D") == "D" && lecteur.LireChaineMachine("Nom", "D") == "D";
        ::_exit(!defaut ? 1
                : puits.Textes().size() != 1 || puits.Textes()[0].rfind(machine + " n'est pas lu", 0) != 0
                    ? 2
                    : 0);
    }
    int statut = 0;
    ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
    EXPECT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), 0);
}

TEST_F(Registre, AStringOf255BytesIsReadWholeALongerOneIsNot) {
    R.EcrireChaineUtilisateur("Juste", std::string(255, 'a'));
    EXPECT_EQ(R.LireChaineUtilisateur("Juste", "D"), std::string(255, 'a'));
    EXPECT_FALSE(R.Echec());
    R.EcrireChaineUtilisateur("Long", std::string(300, 'a'));
    EXPECT_EQ(R.LireChaineUtilisateur("Long", "D"), "D");
    EXPECT_EQ(R.TexteEchec(), "Key \"Long\" not found in path \"Software\\Ombrelys\\Test\\\"");
}

// The failures are injected, so that they happen for root too: the access check refuses the machine file,
// and the machine scope's folder lies under a file, where nothing can be written.
TEST_F(Registre, AScopeTheUserMayNotWriteReadsAsTheDefault) {
    R.EcrireChaineMachine("Nom", "M");
    const std::string machine = plateforme::FichierReglages(plateforme::EPorteeReglages::Machine);
    TRegistre lecteur([machine](const std::string& Fichier) { return Fichier != machine; });
    lecteur.SetRacine(R.GetRacine());
    EXPECT_EQ(lecteur.LireChaineMachine("Nom", "D"), "D");
    EXPECT_EQ(lecteur.TexteEchec(), "OpenKey failed for path \"Software\\Ombrelys\\Test\\\"");
    EXPECT_EQ(R.LireChaineMachine("Nom", "D"), "M");  // the system's check lets the same file be read
    std::ofstream(Dossier.Chemin / "fichier") << "x";
    const TVariableTemporaire sousUnFichier{plateforme::kVariableReglagesMachine,
                                            (Dossier.Chemin / "fichier" / "machine").c_str()};
    lecteur.EcrireChaine("Nom", "U");
    EXPECT_TRUE(lecteur.Echec());  // the machine write, which comes last, failed
    EXPECT_EQ(lecteur.TexteEchec(),
              "RegSetValueEx failed for path \"Software\\Ombrelys\\Test\\\" key \"Nom\"");
    EXPECT_EQ(lecteur.LireChaineUtilisateur("Nom", "D"), "U");
}

TEST_F(Registre, TheKeyPathIsCutAt255Characters) {
    R.SetRacine(std::string(300, 'k'));
    EXPECT_EQ(R.GetRacine().size(), 255u);
}

}  // namespace

#include "platform/files/magasin_reglages.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSettings>
#include <QString>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/application_plateforme.h"
#include "platform/files/compte_essai_test.h"
#include "platform/files/fichier_verrou.h"
#include "platform/files/format_ini.h"
#include "platform/files/place_disque.h"
#include "platform/files/remplacement_fichier.h"
#include "platform/interface_utilisateur.h"
#include "platform/signal_arret.h"
#include "platform/text/texte_cp1252.h"
#include "platform/text/valeurs_reglages.h"

namespace plateforme {
namespace {

namespace fs = std::filesystem;

// Both scopes in temporary folders; the variables are put back after each test.
class MagasinReglagesTest : public testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < 2; ++i)
            if (const char* v = std::getenv(kNoms[i])) anciens_[i] = v;
        racine_ = fs::temp_directory_path() / ("reglages_" + std::to_string(getpid()) + "_" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(racine_);
        setenv(kVariableReglagesMachine, (racine_ / "machine").c_str(), 1);
        setenv(kVariableReglagesUtilisateur, (racine_ / "utilisateur").c_str(), 1);
    }
    void TearDown() override {
        for (int i = 0; i < 2; ++i) {
            if (anciens_[i])
                setenv(kNoms[i], anciens_[i]->c_str(), 1);
            else
                unsetenv(kNoms[i]);
        }
        fs::remove_all(racine_);
    }
    static std::string Contenu(const std::string& fichier) {
        std::ifstream f(fichier);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    // The names in the folder, in order.
    static std::vector<std::string> Noms(const fs::path& dossier) {
        std::vector<std::string> noms;
        for (const fs::directory_entry& e : fs::directory_iterator(dossier))
            noms.push_back(e.path().filename().string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    static constexpr const char* kNoms[2] = {kVariableReglagesMachine, kVariableReglagesUtilisateur};
    std::optional<std::string> anciens_[2];
    fs::path racine_;
};

constexpr auto M = EPorteeReglages::Machine;
constexpr auto U = EPorteeReglages::Utilisateur;

TEST_F(MagasinReglagesTest, FichiersDesDeuxPortees) {
    EXPECT_EQ(FichierReglages(M), (racine_ / "machine" / "Reglages.ini").string());
    EXPECT_EQ(FichierReglages(U), (racine_ / "utilisateur" / "Reglages.ini").string());
    unsetenv(kVariableReglagesMachine);
    unsetenv(kVariableReglagesUtilisateur);
    EXPECT_EQ(FichierReglages(M), "/etc/Torvendalique/Reglages.ini");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string ancienXdg = xdg != nullptr ? xdg : "";
    setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(FichierReglages(U), "/tmp/xdg/Torvendalique/Reglages.ini");
    if (xdg != nullptr)
        setenv("XDG_CONFIG_HOME", ancienXdg.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST_F(MagasinReglagesTest, AbsentDonneLeDefaut) {
    EXPECT_EQ(LireEntierReglage(M, "Software\\Ombrelys\\Traces", "Reseau", 0), 0);
    EXPECT_EQ(LireTexteReglage(U, "Session", "Nom",
                               "d\xE9"
                               "faut"),
              "d\xE9"
              "faut");
    EXPECT_FALSE(ReglageExiste(M, "Software", "X"));
    EXPECT_FALSE(SupprimerReglage(M, "Software", "X"));
}

TEST_F(MagasinReglagesTest, EcritureLectureEtSuppressionParPortee) {
    ASSERT_TRUE(EcrireEntierReglage(M, "Software\\Ombrelys\\Traces", "Reseau", 9));
    ASSERT_TRUE(EcrireTexteReglage(U, "Software/Ombrelys/Session", "Nom", "Cl\xE9 \x80 = ; [x] \"y\""));
    ASSERT_TRUE(EcrireEntierReglage(U, "Software\\Ombrelys\\Session", "Grand", -5000000000LL));

    EXPECT_EQ(LireEntierReglage(M, "Software\\Ombrelys\\Traces", "Reseau", 0), 9);
    EXPECT_EQ(LireEntierReglage(U, "Software\\Ombrelys\\Traces", "Reseau", -1), -1);  // the other scope
    EXPECT_EQ(LireTexteReglage(U, "Software\\Ombrelys\\Session", "Nom", ""), "Cl\xE9 \x80 = ; [x] \"y\"");
    EXPECT_EQ(LireEntierReglage(U, "Software\\Ombrelys\\Session", "Grand", 0), -5000000000LL);
    // A text that is not an integer reads as the default; an integer reads as its text.
    EXPECT_EQ(LireEntierReglage(U, "Software\\Ombrelys\\Session", "Nom", 7), 7);
    EXPECT_EQ(LireTexteReglage(M, "Software\\Ombrelys\\Traces", "Reseau", ""), "9");

    ASSERT_TRUE(SupprimerReglage(M, "Software\\Ombrelys\\Traces", "Reseau"));
    EXPECT_FALSE(ReglageExiste(M, "Software\\Ombrelys\\Traces", "Reseau"));
    EXPECT_EQ(LireEntierReglage(M, "Software\\Ombrelys\\Traces", "Reseau", 3), 3);
}

TEST_F(MagasinReglagesTest, ClescompareesSansLaCasse) {
    ASSERT_TRUE(EcrireEntierReglage(M, "Software\\Ombrelys\\Traces", "Reseau", 2));
    EXPECT_EQ(LireEntierReglage(M, "SOFTWARE\\ombrelys\\TRACES", "reseau", 0), 2);
    // A write under another spelling replaces the value and keeps the first spelling.
    ASSERT_TRUE(EcrireEntierReglage(M, "software\\OMBRELYS\\traces", "RESEAU", 9));
    EXPECT_EQ(LireEntierReglage(M, "Software\\Ombrelys\\Traces", "Reseau", 0), 9);
    const std::string contenu = Contenu(FichierReglages(M));
    EXPECT_NE(contenu.find("Reseau=9"), std::string::npos) << contenu;
    EXPECT_EQ(contenu.find("RESEAU"), std::string::npos) << contenu;
    EXPECT_EQ(contenu.find("OMBRELYS"), std::string::npos) << contenu;
}

TEST_F(MagasinReglagesTest, FichierModifieParAilleursEstRelu) {
    ASSERT_TRUE(EcrireEntierReglage(M, "Traces", "Reseau", 1));
    fs::remove(FichierReglages(M));
    {
        std::ofstream f(FichierReglages(M));
        f << "[Traces]\nReseau=15\n";
    }
    EXPECT_EQ(LireEntierReglage(M, "Traces", "Reseau", 0), 15);
}

TEST_F(MagasinReglagesTest, EcritureImpossibleRepondFaux) {
    // The scope's folder lies under a plain file: it cannot be created, whoever runs the test.
    fs::create_directories(racine_);
    std::ofstream(racine_ / "fichier") << "x";
    setenv(kVariableReglagesMachine, (racine_ / "fichier" / "machine").c_str(), 1);
    EXPECT_FALSE(EcrireEntierReglage(M, "Traces", "Reseau", 1));
    EXPECT_EQ(LireEntierReglage(M, "Traces", "Reseau", 0), 0);
    EXPECT_FALSE(SupprimerReglage(M, "Traces", "Reseau"));
}

// Yes/no values: one rule for every word, a value that is none of them answers the default with a notice
// that quotes it (cut); a missing value answers the default without one.
TEST_F(MagasinReglagesTest, BooleensParUneRegle) {
    struct TCas {
        const char* Texte;
        bool Defaut;
        bool Attendu;
        bool Refuse;
    };
    const TCas cas[] = {
        {"non", true, false, false},  {"NON", true, false, false},     {"false", true, false, false},
        {"0", true, false, false},    {"faux", true, false, false},    {" non ", true, false, false},
        {"oui", false, true, false},  {"True", false, true, false},    {"1", false, true, false},
        {"vrai", false, true, false}, {"", true, true, true},          {"2", false, false, true},
        {"-1", false, false, true},   {"peut-etre", true, true, true}, {"nonon", false, false, true},
    };
    fs::create_directories(racine_ / "machine");
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Texte);
        std::ofstream(racine_ / "machine" / "Reglages.ini")
            << "[Software]\nOmbrelys\\Reseau\\AccepterArticlesRefuses=" << c.Texte << "\n";
        std::string refus;
        EXPECT_EQ(
            LireBooleenReglage(M, "Software\\Ombrelys\\Reseau", "AccepterArticlesRefuses", c.Defaut, refus),
            c.Attendu);
        EXPECT_EQ(!refus.empty(), c.Refuse) << refus;
        if (c.Refuse) {
            EXPECT_NE(refus.find(std::string("AccepterArticlesRefuses \"") + c.Texte + "\""),
                      std::string::npos)
                << refus;
            EXPECT_NE(refus.find(c.Defaut ? "valeur par d\xe9"
                                            "faut 1"
                                          : "valeur par d\xe9"
                                            "faut 0"),
                      std::string::npos)
                << refus;
        }
    }
    std::string refus = "x";
    EXPECT_TRUE(LireBooleenReglage(M, "Software\\Ombrelys\\Reseau", "Absent", true, refus));
    EXPECT_TRUE(refus.empty());
    // A value of a whole line is quoted cut.
    std::ofstream(racine_ / "machine" / "Reglages.ini")
        << "[Software]\nOmbrelys\\Reseau\\AccepterArticlesRefuses=" << std::string(100000, 'n') << "\n";
    EXPECT_TRUE(LireBooleenReglage(M, "Software\\Ombrelys\\Reseau", "AccepterArticlesRefuses", true, refus));
    EXPECT_LT(refus.size(), 400u);
}

// A bounded whole number (a trace level, 0 to 9): a value outside the bounds or no number answers the
// default with a notice that quotes it; a missing value answers the default without one.
TEST_F(MagasinReglagesTest, EntiersBornesParUneRegle) {
    const struct {
        const char* Texte;
        std::int64_t Attendu;
        bool Refuse;
    } cas[] = {{"0", 0, false}, {"9", 9, false}, {"4", 4, false},   {"10", 3, true},
               {"-1", 3, true}, {"", 3, true},   {"deux", 3, true}, {"4294967297", 3, true}};
    fs::create_directories(racine_ / "machine");
    std::size_t bourrage = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Texte);
        // Each file of its own size, so that the store sees it changed within the same second.
        std::ofstream(racine_ / "machine" / "Reglages.ini")
            << "[Software]\nOmbrelys\\Traces\\Reseau=" << c.Texte
            << "\nOmbrelys\\Traces\\Bourrage=" << std::string(++bourrage, 'x') << "\n";
        std::string refus;
        EXPECT_EQ(LireEntierBorneReglage(M, "Software\\Ombrelys\\Traces", "Reseau", 0, 9, 3, refus),
                  c.Attendu);
        EXPECT_EQ(!refus.empty(), c.Refuse) << refus;
        if (c.Refuse) {
            EXPECT_NE(refus.find(std::string("Reseau \"") + c.Texte + "\""), std::string::npos) << refus;
            EXPECT_NE(refus.find("valeur par d\xe9"
                                 "faut 3"),
                      std::string::npos)
                << refus;
        }
    }
    std::string refus = "x";
    EXPECT_EQ(LireEntierBorneReglage(M, "Software\\Ombrelys\\Traces", "Absent", 0, 9, 3, refus), 3);
    EXPECT_TRUE(refus.empty());
}

// A file saved with the UTF-8 byte-order mark reads as the same file without it: its first group counts. So
// does one that ends with the NUL bytes a write in place cut short leaves; either is written again, its
// values kept, and reads the same afterwards.
TEST_F(MagasinReglagesTest, MarqueOrdreOctets) {
    fs::create_directories(racine_ / "machine");
    const struct {
        const char* Nom;
        std::string Debut;
        std::string Fin;
    } cas[] = {
        {"sans la marque", "", ""},
        {"avec la marque", "\xEF\xBB\xBF", ""},
        {"octets nuls en fin", "", std::string(700, '\0')},
        {"la marque et des octets nuls", "\xEF\xBB\xBF", std::string(3, '\0')},
    };
    const std::string cle = "Software\\Ombrelys\\Reseau";
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        std::ofstream(racine_ / "machine" / "Reglages.ini", std::ios::binary)
            << c.Debut << "[Software]\r\nOmbrelys\\Reseau\\AccepterArticlesRefuses=non\r\n"
            << "Ombrelys\\Reseau\\Texte=\xC3\xA9t\xC3\xA9\r\nOmbrelys\\Reseau\\Port=18309" << c.Fin;
        for (const bool ecrit : {false, true}) {
            SCOPED_TRACE(ecrit ? "written again" : "as found");
            std::string refus;
            EXPECT_FALSE(LireBooleenReglage(M, cle, "AccepterArticlesRefuses", true, refus));
            EXPECT_EQ(refus, "");
            EXPECT_EQ(LireTexteReglage(M, cle, "Texte", ""), "\xE9t\xE9");
            EXPECT_EQ(LireEntierReglage(M, cle, "Port", 0), 18309);
            if (!ecrit) {
                EXPECT_TRUE(EcrireEntierReglage(M, cle, "Delai", 5)) << MessageEchecReglages();
                EXPECT_EQ(LireEntierReglage(M, cle, "Delai", 0), 5);
            }
        }
    }
}

// A hand-edited line reads as the text of its own line: a value that ends with "\\" or holds an unclosed
// double quote does not take in the next key, a comma does not make it a list; a write keeps every key as
// it reads; a refused value that could hold another key's text is never quoted.
TEST_F(MagasinReglagesTest, LignesEditeesALaMain) {
    struct TCas {
        const char* Ligne;    // as written in the file, after "Valeur="
        const char* Attendu;  // as read
    };
    const TCas cas[] = {
        {"0\\", "0\\"},
        {"C:\\\\dossier\\", "C:\\\\dossier\\"},
        {"0\"", "0\""},
        {"\"non", "\"non"},
        {"a,b", "a,b"},
        {"a, b ,c", "a, b ,c"},
        {"\"a,b\"", "a,b"},            // quoted by the store: as it was
        {"non ; commentaire", "non"},  // a comment stays a comment
        {"oui\\\\", "oui\\"},          // an escaped "\\" as the store writes it
    };
    fs::create_directories(racine_ / "machine");
    const std::string cle = "Software\\Ombrelys\\Reseau";
    std::size_t bourrage = 0;
    for (const char* fin : {"\n", "\r\n"}) {
        for (const TCas& c : cas) {
            SCOPED_TRACE(std::string(c.Ligne) + (fin[0] == '\r' ? " CR LF" : " LF"));
            std::ofstream(racine_ / "machine" / "Reglages.ini", std::ios::binary)
                << "[Software]" << fin << "Ombrelys\\Reseau\\Valeur=" << c.Ligne << fin
                << "Ombrelys\\Reseau\\MotDePasse=MonSecret#42" << fin
                << "Ombrelys\\Reseau\\Bourrage=" << std::string(++bourrage, 'x') << fin;
            const std::string avant = Contenu(FichierReglages(M));
            EXPECT_EQ(LireTexteReglage(M, cle, "Valeur", "?"), c.Attendu);
            EXPECT_EQ(LireTexteReglage(M, cle, "MotDePasse", "?"), "MonSecret#42");
            EXPECT_EQ(Contenu(FichierReglages(M)), avant);  // reading writes nothing
            std::string refus;
            LireBooleenReglage(M, cle, "Valeur", true, refus);
            EXPECT_EQ(refus.find("MonSecret"), std::string::npos) << refus;
            // A write keeps every key as it read.
            ASSERT_TRUE(EcrireTexteReglage(M, cle, "Autre", "x"));
            EXPECT_EQ(LireTexteReglage(M, cle, "Valeur", "?"), c.Attendu);
            EXPECT_EQ(LireTexteReglage(M, cle, "MotDePasse", "?"), "MonSecret#42");
            EXPECT_EQ(LireTexteReglage(M, cle, "Bourrage", "?"), std::string(bourrage, 'x'));
            EXPECT_EQ(LireTexteReglage(M, cle, "Autre", "?"), "x");
        }
    }
    // What the store writes reads back as it was given, whatever it holds.
    for (const char* valeur : {"fin\\", "\"ouvert", "a,b", " blancs ", "x=y;z"}) {
        ASSERT_TRUE(EcrireTexteReglage(U, cle, "Valeur", valeur));
        EXPECT_EQ(LireTexteReglage(U, cle, "Valeur", "?"), valeur);
    }
    // A value that holds another key's text is not quoted, the others are.
    std::ofstream(racine_ / "machine" / "Reglages.ini")
        << "[Software]\nOmbrelys\\Reseau\\Valeur=\"0 MotDePasse=MonSecret#42\"\n";
    std::string refus;
    EXPECT_TRUE(LireBooleenReglage(M, cle, "Valeur", true, refus));
    EXPECT_FALSE(refus.empty());
    EXPECT_EQ(refus.find("MonSecret"), std::string::npos) << refus;
    EXPECT_NE(AvisRefusReglage("Cle", "peut-etre", "ni oui ni non", "1").find("\"peut-etre\""),
              std::string::npos);
    EXPECT_EQ(AvisRefusReglage("Cle", "a\nb=c", "ni oui ni non", "1").find("b=c"), std::string::npos);
}

// A write that fails at any step leaves the file as it was, every key with it, answers False and says why,
// naming the file: a full disk at the first byte or within the file, a failure injected at each step of the
// replacement, and the INI writer's own write cut short by a size limit (which it does not see: its small
// files are written when they are committed), caught when its copy is read back.
TEST_F(MagasinReglagesTest, UneEcritureEchoueeLaisseLeFichierEntier) {
    const std::string cle = "Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion";
    ASSERT_TRUE(EcrireTexteReglage(M, cle, "Adresse IP du Serveur", "10.1.2.3"));
    ASSERT_TRUE(EcrireTexteReglage(M, cle, "Port TCP du Serveur", "49300"));
    ASSERT_TRUE(EcrireEntierReglage(M, cle, "Delai Reconnexion", 5));
    const std::string fichier = FichierReglages(M);
    const std::string avant = Contenu(fichier);
    const struct {
        const char* Nom;
        std::int64_t Place;  // bytes the disk takes, -1 all
        std::optional<EEtapeRemplacement> Etape;
        rlim_t Limite;  // largest file the process may write, 0 none
    } cas[] = {
        {"disque plein", 0, {}, 0},
        {"disque plein apres 10 octets", 10, {}, 0},
        {"creation", -1, EEtapeRemplacement::Creation, 0},
        {"ecriture", -1, EEtapeRemplacement::Ecriture, 0},
        {"synchronisation", -1, EEtapeRemplacement::Synchronisation, 0},
        {"fermeture", -1, EEtapeRemplacement::Fermeture, 0},
        {"renommage", -1, EEtapeRemplacement::Renommage, 0},
        {"limite de taille", -1, {}, static_cast<rlim_t>(avant.size() + 8)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        bool ecrit = true;
        {
            std::optional<TDisquePleinEssai> disque;
            if (c.Place >= 0) disque.emplace(c.Place);
            std::optional<TPanneRemplacementEssai> panne;
            if (c.Etape) panne.emplace(*c.Etape, EIO);
            struct rlimit limite {};
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limite), 0);
            const struct rlimit ancienne = limite;
            void (*signal)(int) = SIG_DFL;
            if (c.Limite != 0) {
                signal = ::signal(SIGXFSZ, SIG_IGN);
                limite.rlim_cur = c.Limite;
                ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
            }
            ecrit = EcrireTexteReglage(M, cle, "Adresse IP du Serveur", std::string(300, 'x'));
            if (c.Limite != 0) {
                ::setrlimit(RLIMIT_FSIZE, &ancienne);
                ::signal(SIGXFSZ, signal);
            }
        }
        EXPECT_FALSE(ecrit);
        EXPECT_EQ(Contenu(fichier), avant);
        EXPECT_NE(MessageEchecReglages().find("\"" + fichier + "\""), std::string::npos)
            << MessageEchecReglages();
        EXPECT_EQ(LireTexteReglage(M, cle, "Port TCP du Serveur", ""), "49300");
        EXPECT_EQ(Noms(racine_ / "machine"),
                  (std::vector<std::string>{"Reglages.ini", "Reglages.ini.verrou"}));
    }
    EXPECT_TRUE(EcrireTexteReglage(M, cle, "Adresse IP du Serveur", "10.1.2.4"));
    EXPECT_EQ(MessageEchecReglages(), "");
    EXPECT_EQ(LireTexteReglage(M, cle, "Adresse IP du Serveur", ""), "10.1.2.4");
}

// A settings file that is a link stays one, its target written; a file the user may write in a folder he
// may not write is written in place (root's folder, as the other account when the tests run as root).
TEST_F(MagasinReglagesTest, LienEtDossierFige) {
    fs::create_directories(racine_ / "cible");
    fs::create_directories(racine_ / "machine");
    fs::create_directories(racine_ / "utilisateur");
    std::ofstream(racine_ / "cible" / "Reglages.ini") << "[Traces]\nReseau=1\n";
    fs::create_symlink("../cible/Reglages.ini", racine_ / "machine" / "Reglages.ini");
    ASSERT_TRUE(EcrireEntierReglage(M, "Traces", "EtatsClient", 2));
    EXPECT_TRUE(fs::is_symlink(racine_ / "machine" / "Reglages.ini"));
    EXPECT_EQ(LireEntierReglage(M, "Traces", "Reseau", 0), 1);
    EXPECT_EQ(LireEntierReglage(M, "Traces", "EtatsClient", 0), 2);
    // A link to a missing file: the file is created, the link stays.
    fs::create_symlink("../cible/Nouveau.ini", racine_ / "utilisateur" / "Reglages.ini");
    ASSERT_TRUE(EcrireEntierReglage(U, "Traces", "EtatsClient", 4)) << MessageEchecReglages();
    EXPECT_TRUE(fs::is_symlink(racine_ / "utilisateur" / "Reglages.ini"));
    EXPECT_EQ(Contenu((racine_ / "cible" / "Nouveau.ini").string()), "[Traces]\nEtatsClient=4\n");

    const fs::path fige = racine_ / "fige";
    fs::create_directories(fige);
    std::ofstream(fige / "Reglages.ini") << "[Traces]\nReseau=1\n";
    fs::permissions(fige / "Reglages.ini", fs::perms(0666));
    fs::permissions(fige, fs::perms(0555));
    fs::permissions(racine_, fs::perms(0755));
    setenv(kVariableReglagesMachine, fige.c_str(), 1);
    const auto essai = [] {
        if (!EcrireEntierReglage(M, "Traces", "EtatsClient", 3)) return 1;
        return LireEntierReglage(M, "Traces", "Reseau", 0) == 1 &&
                       LireEntierReglage(M, "Traces", "EtatsClient", 0) == 3
                   ? 0
                   : 2;
    };
    int code = 0;
    if (::geteuid() != 0) {
        code = essai();
    } else {
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                ::setresuid(65534, 65534, 65534) != 0)
                ::_exit(100);
            ::_exit(essai());
        }
        int statut = 0;
        ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
        code = WIFEXITED(statut) ? WEXITSTATUS(statut) : 101;
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(LireEntierReglage(M, "Traces", "EtatsClient", 0), 3);
    fs::permissions(fige, fs::perms(0755));
}

// The settings never go through the temporary folder: with TMPDIR naming a plain file, a missing folder or
// nothing, a file holding hand-edited values (a comma, an unclosed quote, a final "\") reads as it is, and a
// write keeps every value.
TEST_F(MagasinReglagesTest, RienNePasseParLeDossierTemporaire) {
    const std::optional<std::string> tmpdir =
        std::getenv("TMPDIR") != nullptr ? std::optional<std::string>(std::getenv("TMPDIR")) : std::nullopt;
    fs::create_directories(racine_ / "machine");
    std::ofstream(racine_ / "fichier") << "x";
    const std::string cle = "Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion";
    const struct {
        const char* Nom;
        std::string Tmpdir;
    } cas[] = {
        {"un fichier", (racine_ / "fichier").string()},
        {"un dossier absent", (racine_ / "absent").string()},
        {"vide", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        std::ofstream(racine_ / "machine" / "Reglages.ini")
            << "[Software]\n"
            << "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Adresse%20IP%20du%20Serveur=10.0.0.1, "
               "10.0.0.2\n"
            << "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Nom=\"serveur\n"
            << "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Dossier=C:\\base\\\n"
            << "Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Port%20TCP%20du%20Serveur=18309\n";
        setenv("TMPDIR", c.Tmpdir.c_str(), 1);
        bool ecrit = false;
        for (const bool apres : {false, true}) {
            SCOPED_TRACE(apres ? "after a write" : "before");
            EXPECT_EQ(LireTexteReglage(M, cle, "Adresse IP du Serveur", "?"), "10.0.0.1, 10.0.0.2");
            EXPECT_EQ(LireTexteReglage(M, cle, "Nom", "?"), "\"serveur");
            EXPECT_EQ(LireTexteReglage(M, cle, "Dossier", "?"), "C:\\base\\");
            EXPECT_EQ(LireEntierReglage(M, cle, "Port TCP du Serveur", 0), 18309);
            if (!apres) ecrit = EcrireEntierReglage(M, cle, "Delai Reconnexion", 5);
        }
        EXPECT_TRUE(ecrit) << MessageEchecReglages();
        EXPECT_EQ(LireEntierReglage(M, cle, "Delai Reconnexion", 0), 5);
        EXPECT_FALSE(fs::exists(racine_ / "absent"));
    }
    if (tmpdir)
        setenv("TMPDIR", tmpdir->c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(Noms(racine_ / "machine"), (std::vector<std::string>{"Reglages.ini", "Reglages.ini.verrou"}));
}

// A lock file an earlier version left beside the file (its process killed), which this account cannot
// remove (root's, in root's folder, the file writable in place), holds no read or write: the write is made
// at once. The child gives up by SIGALRM after a minute.
TEST_F(MagasinReglagesTest, UnAncienFichierDeVerrouNeRetientRien) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave a lock file the other account cannot remove";
    const fs::path fige = racine_ / "fige";
    fs::create_directories(fige);
    std::ofstream(fige / "Reglages.ini") << "[Traces]\nReseau=1\n";
    fs::permissions(fige / "Reglages.ini", fs::perms(0666));
    for (const std::string& verrou : {std::string(), std::string("999999999\nprogramme\nmachine\n")}) {
        SCOPED_TRACE(verrou.empty() ? "an empty lock file" : "a dead process's lock file");
        std::ofstream(fige / "Reglages.ini.lock", std::ios::trunc) << verrou;
        fs::permissions(fige / "Reglages.ini.lock", fs::perms(0644));
        fs::permissions(fige, fs::perms(0755));
        fs::permissions(racine_, fs::perms(0755));
        setenv(kVariableReglagesMachine, fige.c_str(), 1);
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            ::alarm(60);
            if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                ::setresuid(65534, 65534, 65534) != 0)
                ::_exit(100);
            if (LireEntierReglage(M, "Traces", "Reseau", 0) != 1) ::_exit(1);
            if (!EcrireEntierReglage(M, "Traces", "EtatsClient", 3)) ::_exit(2);
            ::_exit(LireEntierReglage(M, "Traces", "EtatsClient", 0) == 3 ? 0 : 3);
        }
        int statut = 0;
        ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
        EXPECT_TRUE(WIFEXITED(statut)) << "signal " << (WIFSIGNALED(statut) ? WTERMSIG(statut) : 0);
        EXPECT_EQ(WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, 0);
        EXPECT_EQ(Contenu((fige / "Reglages.ini.lock").string()), verrou);
    }
}

// Two processes writing the same file at once lose none of each other's values, and leave nothing beside it
// but the lock file.
TEST_F(MagasinReglagesTest, DeuxProcessusNePerdentRien) {
    constexpr int kEcritures = 40;
    std::vector<pid_t> enfants;
    for (const char* nom : {"Un", "Deux"}) {
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            for (int i = 1; i <= kEcritures; ++i)
                if (!EcrireEntierReglage(M, "Software\\Essai", nom, i)) ::_exit(1);
            ::_exit(0);
        }
        enfants.push_back(enfant);
    }
    for (const pid_t enfant : enfants) {
        int statut = 0;
        ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
        EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    }
    EXPECT_EQ(LireEntierReglage(M, "Software\\Essai", "Un", 0), kEcritures);
    EXPECT_EQ(LireEntierReglage(M, "Software\\Essai", "Deux", 0), kEcritures);
    EXPECT_EQ(Noms(racine_ / "machine"), (std::vector<std::string>{"Reglages.ini", "Reglages.ini.verrou"}));
}

// Copies of the program saving different values of one file at once, one value per save: every value each
// copy saved is there in the end, whatever the number of copies. Each copy ends as the program does
// (TerminerReglages, its bound raised far above the honest time) and gives up by SIGALRM after five minutes.
TEST_F(MagasinReglagesTest, DesCopiesQuiEnregistrentEnMemeTempsNePerdentRien) {
    const struct {
        int Copies;
        int Valeurs;
    } cas[] = {{2, 100}, {5, 20}, {20, 5}};
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.Copies) + " copies x " + std::to_string(c.Valeurs) + " values");
        fs::remove_all(racine_ / "machine");
        std::vector<pid_t> enfants;
        for (int copie = 0; copie < c.Copies; ++copie) {
            const pid_t enfant = ::fork();
            if (enfant == 0) {
                ::alarm(300);
                if (TApplicationPlateforme* application = TApplicationPlateforme::Instance())
                    application->Reprendre();
                for (int i = 1; i <= c.Valeurs; ++i)
                    if (!EcrireEntierReglage(M, "Software\\Essai",
                                             "C" + std::to_string(copie) + "_" + std::to_string(i), i))
                        ::_exit(1);
                const TBorneVerrouEssai borne(5 * 60 * 1000);
                ::_exit(TerminerReglages() ? 0 : 2);
            }
            enfants.push_back(enfant);
        }
        for (const pid_t enfant : enfants)
            EXPECT_EQ(compte_essai::IssueEnfant(enfant), 0);
        int perdues = 0;
        for (int copie = 0; copie < c.Copies; ++copie)
            for (int i = 1; i <= c.Valeurs; ++i)
                if (LireEntierReglage(M, "Software\\Essai",
                                      "C" + std::to_string(copie) + "_" + std::to_string(i), 0) != i)
                    ++perdues;
        EXPECT_EQ(perdues, 0);
    }
}

// A copy of the program stopped (SIGSTOP) or slow (a disk that takes its time) in the middle of its save,
// holding the lock after its read, goes on once four other copies have saved ten values each: their saves
// answer at once or after the bound, each says once that its save is kept, reads it back, and writes nothing
// while the lock is held (the file stays as it was); then the copy's save ends and every value is there, its
// own and the others' 40. The children give up by SIGALRM after five minutes.
TEST_F(MagasinReglagesTest, UneCopieArreteeOuLenteNeFaitRienPerdre) {
    constexpr int kCopies = 4, kValeurs = 10;
    for (const bool arretee : {true, false}) {
        SCOPED_TRACE(arretee ? "a stopped copy" : "a slow copy");
        fs::remove_all(racine_ / "machine");
        ASSERT_TRUE(EcrireEntierReglage(M, "Traces", "Reseau", 1)) << MessageEchecReglages();
        const std::string fichier = FichierReglages(M);
        const std::string avant = Contenu(fichier);
        compte_essai::TCanalEssai tenu;
        int suite[2];
        ASSERT_EQ(::pipe(suite), 0);
        const pid_t lente = ::fork();
        if (lente == 0) {
            ::alarm(300);
            ::close(suite[1]);
            // What the store's save does: the lock, the read; then, stopped or slow, the value set and the
            // file replaced.
            const int fd = OuvrirFichierVerrou(fichier + ".verrou", nullptr);
            if (fd < 0 || PrendreVerrou(fd, true, false) != EPriseVerrou::Tenu) ::_exit(1);
            TFichierIni ini(Contenu(fichier));
            tenu.Ecrire('T');
            if (arretee) {
                ::raise(SIGSTOP);
            } else {
                char octet = 0;
                while (::read(suite[0], &octet, 1) < 0 && errno == EINTR) {
                }
            }
            ini.Definir({u"Traces", u"Lente"}, u"7");
            RemplacerFichier(fichier, ini.Octets());
            ::_exit(0);
        }
        ::close(suite[0]);
        // Killed and waited for if the test ends before it.
        struct TGarde {
            pid_t Enfant;
            ~TGarde() {
                if (Enfant <= 0) return;
                ::kill(Enfant, SIGKILL);
                compte_essai::IssueEnfant(Enfant);
            }
        } garde{lente};
        ASSERT_EQ(tenu.Lire(), 'T');
        compte_essai::TCanalEssai faits;
        int fin[2];
        ASSERT_EQ(::pipe(fin), 0);
        std::vector<pid_t> copies;
        for (int copie = 0; copie < kCopies; ++copie) {
            const pid_t enfant = ::fork();
            if (enfant == 0) {
                ::alarm(300);
                ::close(fin[1]);
                ::close(suite[1]);
                if (TApplicationPlateforme* application = TApplicationPlateforme::Instance())
                    application->Reprendre();
                int avis = 0;
                DefinirSortieJournal([&avis](const std::string& Texte) {
                    if (Texte.find("Reglages.ini.verrou\" est tenu par un autre processus") !=
                        std::string::npos)
                        ++avis;
                });
                const auto nom = [copie](int i) {
                    return "C" + std::to_string(copie) + "_" + std::to_string(i);
                };
                for (int i = 1; i <= kValeurs; ++i)
                    if (!EcrireEntierReglage(M, "Software\\Essai", nom(i), i)) ::_exit(1);
                for (int i = 1; i <= kValeurs; ++i)
                    if (LireEntierReglage(M, "Software\\Essai", nom(i), 0) != i) ::_exit(2);
                if (avis != 1) ::_exit(10 + avis);
                faits.Ecrire('F');
                char octet = 0;
                while (::read(fin[0], &octet, 1) < 0 && errno == EINTR) {
                }
                const TBorneVerrouEssai borne(5 * 60 * 1000);
                ::_exit(TerminerReglages() ? 0 : 3);
            }
            copies.push_back(enfant);
        }
        ::close(fin[0]);
        for (int copie = 0; copie < kCopies; ++copie)
            EXPECT_EQ(faits.Lire(), 'F');
        EXPECT_EQ(Contenu(fichier), avant) << "written without the lock";
        // The copy goes on.
        if (arretee) {
            int statut = 0;
            ASSERT_EQ(::waitpid(lente, &statut, WUNTRACED), lente);
            ASSERT_TRUE(WIFSTOPPED(statut));
            ::kill(lente, SIGCONT);
        }
        ::close(suite[1]);
        ::close(fin[1]);
        EXPECT_EQ(compte_essai::IssueEnfant(lente), 0);
        garde.Enfant = -1;
        for (const pid_t enfant : copies)
            EXPECT_EQ(compte_essai::IssueEnfant(enfant), 0);
        EXPECT_EQ(LireEntierReglage(M, "Traces", "Reseau", 0), 1);
        EXPECT_EQ(LireEntierReglage(M, "Traces", "Lente", 0), 7);
        int perdues = 0;
        for (int copie = 0; copie < kCopies; ++copie)
            for (int i = 1; i <= kValeurs; ++i)
                if (LireEntierReglage(M, "Software\\Essai",
                                      "C" + std::to_string(copie) + "_" + std::to_string(i), 0) != i)
                    ++perdues;
        EXPECT_EQ(perdues, 0);
    }
}

// Copies ending (TerminerReglages) while another process holds the settings lock, their saves kept. A holder
// that may still let the lock go is waited for past the bound of a save, which is said once in the journal
// and, as it goes, to the window (the seconds left of the end's bound, the holder, the scope), and every kept
// value is written when it lets go: a holder at work (running, as a copy whose disk flush takes its time) and
// a holder asleep in a blocking call (as a copy waiting for a FUSE or network file system, in state S); the
// latter lets go once the end has waited six seconds by its own count (longer than any verdict of a stuck
// holder on its sleep), the former once the copy says it waits, after half a second of its own processor
// time. A holder stopped (SIGSTOP) has the kept values dropped at once; one asleep past the end's bound (a
// second here) has them dropped then; each name is said once however often it was saved, and listed for the
// window with its scope. The children give up by SIGALRM after five minutes.
TEST_F(MagasinReglagesTest, LaFinAttendUnTenantQuiPeutEncoreLaisserLeVerrou) {
    enum class ETenant { AuTravail, Endormi, Arrete, AuDelaDeLaBorne };
    const struct {
        const char* Nom;
        ETenant Tenant;
        int BorneFinMs;
    } cas[] = {
        {"a holder at work", ETenant::AuTravail, 5 * 60 * 1000},
        {"a holder asleep in a blocking call", ETenant::Endormi, 5 * 60 * 1000},
        {"a stopped holder", ETenant::Arrete, 5 * 60 * 1000},
        {"a holder asleep past the end's bound", ETenant::AuDelaDeLaBorne, 1000},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        fs::remove_all(racine_ / "machine");
        ASSERT_TRUE(EcrireEntierReglage(M, "Traces", "Reseau", 1)) << MessageEchecReglages();
        const std::string fichier = FichierReglages(M);
        compte_essai::TCanalEssai tenu;
        int suite[2];
        ASSERT_EQ(::pipe(suite), 0);
        const pid_t tenant = ::fork();
        if (tenant == 0) {
            ::alarm(300);
            ::close(suite[1]);
            const int fd = OuvrirFichierVerrou(fichier + ".verrou", nullptr);
            if (fd < 0 || PrendreVerrou(fd, true, false) != EPriseVerrou::Tenu) ::_exit(1);
            tenu.Ecrire('T');
            if (c.Tenant == ETenant::Arrete) ::raise(SIGSTOP);
            if (c.Tenant == ETenant::AuTravail) {
                // At work: running (never asleep) until told, then half a second of its own processor time.
                ::fcntl(suite[0], F_SETFL, O_NONBLOCK);
                char octet = 0;
                while (::read(suite[0], &octet, 1) < 0 && (errno == EAGAIN || errno == EINTR)) {
                }
                timespec debut{}, maintenant{};
                ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &debut);
                do {
                    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &maintenant);
                } while ((maintenant.tv_sec - debut.tv_sec) * 1000000000L +
                             (maintenant.tv_nsec - debut.tv_nsec) <
                         500000000L);
            } else {
                // Asleep in a blocking read until told (or, stopped, until continued and told).
                char octet = 0;
                while (::read(suite[0], &octet, 1) < 0 && errno == EINTR) {
                }
            }
            ::_exit(0);
        }
        ::close(suite[0]);
        compte_essai::TEnfantTenant garde(tenant);
        ASSERT_EQ(tenu.Lire(), 'T');
        compte_essai::TCanalEssai attente;
        const pid_t copie = ::fork();
        if (copie == 0) {
            ::alarm(300);
            if (c.Tenant != ETenant::Endormi) ::close(suite[1]);
            if (TApplicationPlateforme* application = TApplicationPlateforme::Instance())
                application->Reprendre();
            int attentes = 0, abandons = 0;
            const std::string attend =
                "attend que le processus " + std::to_string(tenant) + " laisse le verrou";
            DefinirSortieJournal([&](const std::string& Texte) {
                if (Texte.find(attend) != std::string::npos && ++attentes == 1 &&
                    c.Tenant == ETenant::AuTravail)
                    attente.Ecrire('W');
                // Each name once, though A was saved twice.
                if (Texte.ends_with("valeurs non enregistr\xc3\xa9"
                                    "es : Software\\Essai\\A, Software\\Essai\\B"))
                    ++abandons;
            });
            const TBorneVerrouEssai borne(20);
            const TBorneFinReglagesEssai borneFin(c.BorneFinMs);
            for (const auto& [nom, valeur] : {std::pair{"A", 1}, std::pair{"B", 2}, std::pair{"A", 3}})
                if (!EcrireEntierReglage(M, "Software\\Essai", nom, valeur)) ::_exit(1);
            if (LireEntierReglage(M, "Software\\Essai", "A", 0) != 3) ::_exit(2);
            // The window's report: the first as the end begins, then the holder with the seconds left.
            const int secondes = c.BorneFinMs / 1000;
            const std::string tient = "Enregistrement des r\xc3\xa9glages de la machine : le processus " +
                                      std::to_string(tenant) +
                                      " tient leur fichier ; le programme l'attend au "
                                      "plus ";
            std::vector<std::string> textes;
            bool relache = false;
            TSuiviFinReglages suivi;
            std::vector<TReglageAbandonne> abandonnes;
            suivi.Abandonnes = &abandonnes;
            suivi.SurAttente = [&](const std::string& Texte) {
                textes.push_back(Texte);
                // Asleep, it lets go once the end has waited six seconds by its own count.
                if (c.Tenant == ETenant::Endormi && !relache &&
                    Texte == tient + std::to_string(secondes - 6) + " s avant de se terminer.") {
                    relache = true;
                    ::close(suite[1]);
                }
            };
            std::vector<std::string> liste;
            const bool termine = TerminerReglages(&liste, &suivi);
            const bool debut =
                !textes.empty() &&
                textes[0] ==
                    "Enregistrement des r\xc3\xa9glages : un autre processus tient leur fichier ; le "
                    "programme l'attend au plus " +
                        std::to_string(secondes) + " s avant de se terminer.";
            const bool suite =
                c.Tenant == ETenant::Arrete || (textes.size() >= 2 && textes[1].rfind(tient, 0) == 0);
            if (!debut || !suite) ::_exit(7);
            if (c.Tenant == ETenant::AuTravail || c.Tenant == ETenant::Endormi)
                ::_exit(!termine                                ? 3
                        : !liste.empty() || !abandonnes.empty() ? 4
                        : attentes != 1                         ? 10 + attentes
                                                                : 0);
            const bool listee =
                liste == std::vector<std::string>{fichier + " : Software\\Essai\\A, Software\\Essai\\B"} &&
                abandonnes.size() == 3 && abandonnes[0].Portee == M &&
                abandonnes[0].Chemin == CheminReglage("Software/Essai", "A") &&
                abandonnes[1].Chemin == CheminReglage("Software\\Essai", "B");
            ::_exit(termine ? 5 : !listee ? 6 : abandons != 1 ? 20 + abandons : 0);
        }
        // The copy tells the holder asleep when to let go: only its end of the pipe stays open.
        if (c.Tenant == ETenant::Endormi) ::close(suite[1]);
        if (c.Tenant == ETenant::AuTravail) {
            EXPECT_EQ(attente.Lire(), 'W') << "the end did not wait for the holder at work";
            ::close(suite[1]);
        }
        EXPECT_EQ(compte_essai::IssueEnfant(copie), 0);
        if (c.Tenant == ETenant::Arrete || c.Tenant == ETenant::AuDelaDeLaBorne) ::close(suite[1]);
        const bool ecrit = c.Tenant == ETenant::AuTravail || c.Tenant == ETenant::Endormi;
        EXPECT_EQ(LireEntierReglage(M, "Software\\Essai", "A", 0), ecrit ? 3 : 0);
        EXPECT_EQ(LireEntierReglage(M, "Software\\Essai", "B", 0), ecrit ? 2 : 0);
        EXPECT_EQ(LireEntierReglage(M, "Traces", "Reseau", 0), 1);
    }
}

// Another account of the machine holds no read or write of the settings: neither by a lock on the settings
// folder (the lock of earlier versions, which any account that may read the folder could take), nor by the
// lock file, which it cannot even open. Each operation runs in a child that gives up by SIGALRM after a
// minute.
TEST_F(MagasinReglagesTest, UnAutreCompteNeRetientRien) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another account";
    const std::optional<compte_essai::TCompte> autre = compte_essai::AutreCompte();
    if (!autre) GTEST_SKIP() << "no account \"daemon\" on this machine";
    const fs::path dossier = racine_ / "machine";
    fs::create_directories(dossier);
    fs::permissions(racine_, fs::perms(0755));
    fs::permissions(dossier, fs::perms(0755));
    ASSERT_TRUE(EcrireEntierReglage(M, "Traces", "Reseau", 1)) << MessageEchecReglages();
    const std::string verrou = (dossier / "Reglages.ini.verrou").string();
    enum class EPrise { DossierPartage, DossierExclusif, FichierVerrou };
    const struct {
        const char* Nom;
        EPrise Prise;
    } cas[] = {
        {"the folder locked shared", EPrise::DossierPartage},
        {"the folder locked exclusive", EPrise::DossierExclusif},
        {"the lock file", EPrise::FichierVerrou},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The other account takes what it can and says it: 'T' held, 'R' refused by the system's rights,
        // 'E' another failure; then it keeps it until killed.
        compte_essai::TCanalEssai canal;
        const pid_t tenant = ::fork();
        if (tenant == 0) {
            if (!compte_essai::DevenirAutreCompte(*autre)) ::_exit(100);
            int fd = -1;
            if (c.Prise == EPrise::FichierVerrou)
                fd = ::open(verrou.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            else
                fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const bool tenu =
                fd >= 0 && ::flock(fd, c.Prise == EPrise::DossierPartage ? LOCK_SH : LOCK_EX) == 0;
            canal.Ecrire(tenu ? 'T' : errno == EACCES ? 'R' : 'E');
            for (;;)
                ::pause();
        }
        const compte_essai::TEnfantTenant garde(tenant);
        const char prise = canal.Lire();
        EXPECT_EQ(prise, c.Prise == EPrise::FichierVerrou ? 'R' : 'T');
        const pid_t operation = ::fork();
        if (operation == 0) {
            ::alarm(60);
            if (LireEntierReglage(M, "Traces", "Reseau", 0) != 1) ::_exit(1);
            if (!EcrireEntierReglage(M, "Traces", "EtatsClient", 3)) ::_exit(2);
            ::_exit(LireEntierReglage(M, "Traces", "EtatsClient", 0) == 3 ? 0 : 3);
        }
        EXPECT_EQ(compte_essai::IssueEnfant(operation), 0);
    }
}

// A copy of the program stopped (SIGSTOP) in the middle of its save, holding the lock (and the folder lock of
// earlier versions): the saves of another copy wait for it once, at most a bounded time, say it once, and are
// kept: its reads see them, the file is not written without the lock, and at the end those still kept are
// said by name; reads do not wait at all; a wait ends on a stop signal. Each operation runs in a child that
// gives up by SIGALRM after a minute.
TEST_F(MagasinReglagesTest, UnProcessusArreteNeRetientRien) {
    const fs::path dossier = racine_ / "machine";
    fs::create_directories(dossier);
    ASSERT_TRUE(EcrireEntierReglage(M, "Traces", "Reseau", 1)) << MessageEchecReglages();
    const std::string avant = Contenu((dossier / "Reglages.ini").string());
    const pid_t tenant = ::fork();
    if (tenant == 0) {
        const int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int f = ::open((dossier / "Reglages.ini.verrou").c_str(),
                             O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (d < 0 || f < 0 || ::flock(d, LOCK_EX) != 0 || ::flock(f, LOCK_EX) != 0) ::_exit(1);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    std::optional<compte_essai::TEnfantTenant> garde(tenant);
    int statut = 0;
    ASSERT_EQ(::waitpid(tenant, &statut, WUNTRACED), tenant);
    ASSERT_TRUE(WIFSTOPPED(statut));

    // Bounded: two saves kept, three reads, one notice; at the end, the kept values named.
    const pid_t borne = ::fork();
    if (borne == 0) {
        ::alarm(60);
        if (TApplicationPlateforme* application = TApplicationPlateforme::Instance())
            application->Reprendre();
        int avis = 0, fin = 0;
        DefinirSortieJournal([&avis, &fin](const std::string& Texte) {
            if (Texte.find("Reglages.ini.verrou\" est tenu par un autre processus") != std::string::npos)
                ++avis;
            if (Texte.find("valeurs non enregistr\xc3\xa9"
                           "es : Traces\\EtatsClient, Traces\\Dialogues") != std::string::npos)
                ++fin;
        });
        const bool ecrit = EcrireEntierReglage(M, "Traces", "EtatsClient", 3) &&
                           EcrireEntierReglage(M, "Traces", "Dialogues", 4);
        const bool lu = LireEntierReglage(M, "Traces", "Reseau", 0) == 1 &&
                        LireEntierReglage(M, "Traces", "EtatsClient", 0) == 3 &&
                        LireEntierReglage(M, "Traces", "Dialogues", 0) == 4;
        const bool termine = TerminerReglages();
        ::_exit(!ecrit ? 1 : !lu ? 2 : termine ? 3 : fin != 1 ? 4 : avis != 1 ? 10 + avis : 0);
    }
    EXPECT_EQ(compte_essai::IssueEnfant(borne), 0);
    EXPECT_EQ(Contenu((dossier / "Reglages.ini").string()), avant);

    // A stop signal ends a wait that would last ten minutes; the save is kept, not written.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        compte_essai::TCanalEssai canal;
        const pid_t arrete = ::fork();
        if (arrete == 0) {
            ::alarm(60);
            if (TApplicationPlateforme* application = TApplicationPlateforme::Instance())
                application->Reprendre();
            ::signal(SIGHUP, SIG_DFL);  // not left ignored by whoever runs the tests
            const TBorneVerrouEssai borneLongue(10 * 60 * 1000);
            const TAttenteArret attente;
            canal.Ecrire('P');
            ::_exit(EcrireEntierReglage(M, "Traces", "Signal", signal) ? 0 : 1);
        }
        const bool pret = canal.Lire() == 'P';
        ::kill(arrete, pret ? signal : SIGKILL);
        EXPECT_EQ(compte_essai::IssueEnfant(arrete), 0);
    }
    garde.reset();
    EXPECT_EQ(Contenu((dossier / "Reglages.ini").string()), avant);
}

// A settings file that root creates in the folder of a service account, or in a folder shared through its
// group (root:group 0775 or 2775), stays the service's: it may write the file and the lock file, and its
// store reads and writes them.
TEST_F(MagasinReglagesTest, CeQueRootCreeResteAuService) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to create files for another account";
    const std::optional<compte_essai::TCompte> service = compte_essai::AutreCompte();
    if (!service) GTEST_SKIP() << "no account \"daemon\" on this machine";
    const struct {
        const char* Nom;
        bool AuService;  // the folder is the service's own, else root's shared through the group
        unsigned Mode;
    } cas[] = {
        {"the service's folder", true, 0755},
        {"a group folder", false, 0775},
        {"a setgid group folder", false, 02775},
    };
    int numero = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const fs::path dossier = racine_ / ("service" + std::to_string(++numero));
        fs::create_directories(dossier);
        fs::permissions(racine_, fs::perms(0755));
        ASSERT_EQ(::chown(dossier.c_str(), c.AuService ? service->Uid : 0, service->Gid), 0);
        ASSERT_EQ(::chmod(dossier.c_str(), c.Mode), 0);
        setenv(kVariableReglagesMachine, (dossier / "Reglages").c_str(), 1);
        ASSERT_TRUE(EcrireEntierReglage(M, "Traces", "Reseau", 1)) << MessageEchecReglages();
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            if (!compte_essai::DevenirAutreCompte(*service)) ::_exit(100);
            const std::string fichier = (dossier / "Reglages" / "Reglages.ini").string();
            if (::access(fichier.c_str(), R_OK | W_OK) != 0) ::_exit(1);
            if (::access((fichier + ".verrou").c_str(), R_OK | W_OK) != 0) ::_exit(2);
            if (::access((dossier / "Reglages").c_str(), W_OK) != 0) ::_exit(3);
            if (LireEntierReglage(M, "Traces", "Reseau", 0) != 1) ::_exit(4);
            if (!EcrireEntierReglage(M, "Traces", "EtatsClient", 3)) ::_exit(5);
            ::_exit(LireEntierReglage(M, "Traces", "EtatsClient", 0) == 3 ? 0 : 6);
        }
        EXPECT_EQ(compte_essai::IssueEnfant(enfant), 0);
    }
}

// The files earlier versions wrote through Qt's INI writer read the same, and what the store writes reads
// the same through it, for every kind of text the program writes: blanks at either end, the characters the
// format quotes or escapes, "@" first, control characters, a NUL followed by digits, CP1252 letters, in keys
// and groups with blanks and accents.
TEST_F(MagasinReglagesTest, LeFormatDesVersionsPrecedentes) {
    const std::string valeurs[] = {
        "",
        "10.1.2.3",
        "49300",
        " blancs ",
        "a,b",
        "x=y;z",
        "\"q\" x",
        "fin\\",
        "C:\\dossier\\",
        "@arobase",
        "@@deux",
        "@String(x)",
        "#diese",
        "%20pour%cent",
        "[crochets]",
        ";debut",
        "tab\tfin\r\n",
        "\x01\x1f"
        "7",
        std::string("nul\0"
                    "1f",
                    6),
        "\xe9t\xe9 \x80 \xff",
        "  ",
        "a\\\\b",
        "\"",
    };
    const std::string groupe = "Software\\Ombrelys\\Serveur Http\\Cl\xe9 \x80";
    const auto nom = [](std::size_t i) { return "Valeur " + std::to_string(i) + " \xe9"; };
    const auto versQt = [](const std::string& texte) {
        const std::u16string u = Cp1252VersUtf16(texte);
        return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
    };
    const QString groupeQt = versQt("Software/Ombrelys/Serveur Http/Cl\xe9 \x80/");
    // Written by Qt, read by the store.
    fs::create_directories(racine_ / "machine");
    {
        QSettings qt(QString::fromStdString(FichierReglages(M)), QSettings::IniFormat);
        for (std::size_t i = 0; i < std::size(valeurs); ++i)
            qt.setValue(groupeQt + versQt(nom(i)), versQt(valeurs[i]));
        qt.setValue(QStringLiteral("General"), QStringLiteral("sans groupe"));
        qt.setValue(QStringLiteral("General/Cle"), QStringLiteral("groupe general"));
        qt.sync();
        ASSERT_EQ(qt.status(), QSettings::NoError);
    }
    for (std::size_t i = 0; i < std::size(valeurs); ++i)
        EXPECT_EQ(LireTexteReglage(M, groupe, nom(i), "?"), valeurs[i]) << i;
    EXPECT_EQ(LireTexteReglage(M, "", "General", "?"), "sans groupe");
    EXPECT_EQ(LireTexteReglage(M, "General", "Cle", "?"), "groupe general");
    // Written by the store, read by Qt.
    for (std::size_t i = 0; i < std::size(valeurs); ++i)
        ASSERT_TRUE(EcrireTexteReglage(U, groupe, nom(i), valeurs[i])) << i;
    ASSERT_TRUE(EcrireTexteReglage(U, "", "General", "sans groupe"));
    ASSERT_TRUE(EcrireTexteReglage(U, "General", "Cle", "groupe general"));
    QSettings qt(QString::fromStdString(FichierReglages(U)), QSettings::IniFormat);
    EXPECT_EQ(qt.status(), QSettings::NoError);
    for (std::size_t i = 0; i < std::size(valeurs); ++i)
        EXPECT_EQ(qt.value(groupeQt + versQt(nom(i))).toString(), versQt(valeurs[i])) << i;
    EXPECT_EQ(qt.value(QStringLiteral("General")).toString(), QStringLiteral("sans groupe"));
    EXPECT_EQ(qt.value(QStringLiteral("General/Cle")).toString(), QStringLiteral("groupe general"));
    EXPECT_EQ(qt.allKeys().size(), static_cast<qsizetype>(std::size(valeurs) + 2));
}

// At start, what killed saves left goes: the new files of dead processes beside both files, and the copies
// an earlier version made in the temporary folder (this account's plain files); nothing else, whatever name
// an administrator gave his own copies.
TEST_F(MagasinReglagesTest, LesRestesDesEcrituresTueesSontEnleves) {
    const pid_t mort = ::fork();
    if (mort == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(mort, nullptr, 0), mort);
    const std::optional<std::string> tmpdir =
        std::getenv("TMPDIR") != nullptr ? std::optional<std::string>(std::getenv("TMPDIR")) : std::nullopt;
    setenv("TMPDIR", (racine_ / "tmp").c_str(), 1);
    const struct {
        const char* Dossier;
        std::string Nom;
        bool Enleve;
    } cas[] = {
        {"utilisateur", ".Reglages.ini." + std::to_string(mort) + "-4.tmp", true},
        {"machine", ".Reglages.ini." + std::to_string(mort) + "-0.tmp", true},
        {"tmp", "tv-reglages-dVUpvW.ini", true},
        {"tmp", "tv-reglages-a1B2c3.ini", true},
        {"machine", ".Reglages.ini." + std::to_string(::getpid()) + "-0.tmp", false},
        {"machine", "Reglages.ini.Backup", false},
        {"machine", "Reglages.ini.Sauve1", false},
        {"machine", "Reglages.ini.save01", false},
        {"utilisateur", "Reglages.ini.old123", false},
        {"utilisateur", "Reglages.ini.bak001", false},
        {"utilisateur", "Reglages.ini.ABC123", false},
        {"machine", "Reglages.ini.dVUpvW", false},
        {"machine", "Reglages.ini.backup", false},
        {"machine", "Reglages.ini.202601", false},
        {"machine", "Reglages.ini.lock", false},
        {"utilisateur", "Autre.ini.dVUpvW", false},
        {"utilisateur", "Reglages.ini", false},
        {"tmp", "tv-reglages-a1B2c.ini", false},
        {"tmp", "tv-reglages-a1B2c3.ini.sauve", false},
        {"tmp", "Reglages.ini", false},
    };
    for (const auto& c : cas) {
        fs::create_directories(racine_ / c.Dossier);
        std::ofstream(racine_ / c.Dossier / c.Nom) << "[a]\nb=1\n";
    }
    // Another account's copy, and a link, stay.
    std::ofstream(racine_ / "tmp" / "tv-reglages-Autre1.ini") << "[a]\nb=1\n";
    if (::geteuid() == 0)
        ASSERT_EQ(::chown((racine_ / "tmp" / "tv-reglages-Autre1.ini").c_str(), 65534, 65534), 0);
    fs::create_symlink(racine_ / "machine" / "Reglages.ini.Backup",
                       racine_ / "tmp" / "tv-reglages-Lien12.ini");
    SupprimerRestesReglages();
    if (tmpdir)
        setenv("TMPDIR", tmpdir->c_str(), 1);
    else
        unsetenv("TMPDIR");
    for (const auto& c : cas)
        EXPECT_EQ(fs::exists(racine_ / c.Dossier / c.Nom), !c.Enleve) << c.Nom;
    EXPECT_EQ(fs::exists(racine_ / "tmp" / "tv-reglages-Autre1.ini"), ::geteuid() == 0);
    EXPECT_TRUE(fs::is_symlink(racine_ / "tmp" / "tv-reglages-Lien12.ini"));
}

}  // namespace
}  // namespace plateforme

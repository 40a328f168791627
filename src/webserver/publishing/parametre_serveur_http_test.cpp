#include "webserver/publishing/parametre_serveur_http.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/results/puits_erreurs.h"
#include "platform/attente_test.h"
#include "platform/files/compte_essai_test.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/partage_tenu_test.h"
#include "webserver/journals/journaux_test_outils.h"
#include "webserver/publishing/pool_appels.h"

namespace {

using journaux::test::DossierProgrammeTemporaire;

std::string Repeter(const std::string& Texte, std::size_t Fois) {
    std::string r;
    r.reserve(Texte.size() * Fois);
    for (std::size_t i = 0; i < Fois; ++i)
        r += Texte;
    return r;
}

constexpr const char* kLigneDefaut =
    "version1.0;STRING:Port:80;BOOLEAN:CompressionHTTP:1;BOOLEAN:Autopublication:1;"
    "BOOLEAN:PreciserNomPageAccueil:0;BOOLEAN:PreciserNomEspaceEnseignants:0;"
    "BOOLEAN:PreciserNomEspaceEtudiants:0;BOOLEAN:PreciserNomEspaceInvites:0;STRING:NomPageAccueil:;"
    "STRING:NomPageEnseignants:enseignant;STRING:NomPageEtudiants:etudiant;STRING:NomEspaceInvites:invite;"
    "BOOLEAN:IntegrerLesKRNPourLesEnseignants:0;BOOLEAN:IntegrerLesKRNPourLesEtudiants:0;"
    "BOOLEAN:IntegrerLesKRNPourLesDiplomes:0;BOOLEAN:IntegrerLesKRNPourLesSalles:0;"
    "CARDINAL:DelaiDePublication:30;";

class ParametreServeurHttp : public DossierProgrammeTemporaire {
  protected:
    void Ecrire(const std::string& Contenu) {
        std::ofstream f(dossier_ + "parametreNet.txt", std::ios::binary);
        f << Contenu;
    }
    static void AttendreDefauts(const Class_Parametre_serveur_http& p, bool SaufPort = false) {
        if (!SaufPort) {
            EXPECT_EQ(p.Port, "80");
        }
        EXPECT_TRUE(p.CompressionHTTP);
        EXPECT_FALSE(p.PreciserNomPageAccueil);
        EXPECT_FALSE(p.PreciserNomEspaceEnseignants);
        EXPECT_FALSE(p.PreciserNomEspaceEtudiants);
        EXPECT_FALSE(p.PreciserNomEspaceInvites);
        EXPECT_EQ(p.NomPageAccueil, "");
        EXPECT_EQ(p.NomPageEnseignants, "enseignant");
        EXPECT_EQ(p.NomPageEtudiants, "etudiant");
        EXPECT_EQ(p.NomEspaceInvites, "invite");
        EXPECT_FALSE(p.IntegrerLesKRNPourLesEnseignants);
        EXPECT_FALSE(p.IntegrerLesKRNPourLesEtudiants);
        EXPECT_FALSE(p.IntegrerLesKRNPourLesDiplomes);
        EXPECT_FALSE(p.IntegrerLesKRNPourLesSalles);
        EXPECT_EQ(p.DelaiDePublication, 30u);
    }
};

TEST_F(ParametreServeurHttp, MissingFileGivesDefaultsAndTheDefaultLineIsByteExact) {
    Class_Parametre_serveur_http p;
    AttendreDefauts(p);
    EXPECT_EQ(p.Ligne, "");
    p.Enregistrer();
    EXPECT_EQ(Lire(dossier_ + "parametreNet.txt"), std::string(kLigneDefaut) + "\r\n");
    EXPECT_EQ(p.Ligne, kLigneDefaut);
}

TEST_F(ParametreServeurHttp, ValuesRoundTrip) {
    {
        Class_Parametre_serveur_http p;
        p.Port = "8080";
        p.CompressionHTTP = false;
        p.PreciserNomEspaceEtudiants = true;
        p.NomPageEnseignants = "prof";
        p.IntegrerLesKRNPourLesSalles = true;
        p.DelaiDePublication = 300;
        p.Enregistrer();
    }
    Class_Parametre_serveur_http p;
    EXPECT_EQ(p.Port, "8080");
    EXPECT_FALSE(p.CompressionHTTP);
    EXPECT_TRUE(p.PreciserNomEspaceEtudiants);
    EXPECT_EQ(p.NomPageEnseignants, "prof");
    EXPECT_TRUE(p.IntegrerLesKRNPourLesSalles);
    EXPECT_FALSE(p.IntegrerLesKRNPourLesDiplomes);
    EXPECT_EQ(p.DelaiDePublication, 300u);
}

// The file is replaced whole, never written in place: another account that may read it and holds the bytes
// by which openings deny readers and writers does not stop the reading of its values.
TEST_F(ParametreServeurHttp, AnotherAccountHoldingTheShareLocksDoesNotStopTheReading) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another account";
    const std::optional<compte_essai::TCompte> autre = compte_essai::AutreCompte();
    if (!autre) GTEST_SKIP() << "no account \"daemon\" on this machine";
    Ecrire("version1.0;STRING:Port:8080;BOOLEAN:CompressionHTTP:0;CARDINAL:DelaiDePublication:300;");
    const partage_essai::TPartageTenu tenu(dossier_ + "parametreNet.txt", *autre);
    ASSERT_TRUE(tenu.Tenu());
    Class_Parametre_serveur_http p;
    EXPECT_EQ(p.Port, "8080");
    EXPECT_FALSE(p.CompressionHTTP);
    EXPECT_EQ(p.DelaiDePublication, 300u);
}

// A field that the reading would refuse, set by code rather than through its rule, is written as its
// default: what the program writes reads back without a notice, whatever the fields held.
TEST_F(ParametreServeurHttp, NoValueTheReadingRefusesIsWritten) {
    {
        Class_Parametre_serveur_http p;
        p.Port = std::string(5 << 20, '9');
        p.NomPageEnseignants = std::string(5 << 20, 'n');
        p.NomEspaceInvites = "ETUDIANT";  // the students' name, which they keep
        p.DelaiDePublication = 4294967295u;
        p.ProxysDeConfiance = std::string(5 << 20, '1');
        p.DelaiOuvertureSession = 0;
        p.SessionsParCompte = 100000;
        p.ThreadsAppelsFonction = 100000;
        p.Enregistrer();
        EXPECT_LT(p.Ligne.size(), 1000u);
    }
    Class_Parametre_serveur_http p;
    EXPECT_TRUE(p.Avertissements.empty()) << p.Avertissements.front();
    AttendreDefauts(p);
    EXPECT_EQ(p.Ligne, kLigneDefaut);
}

// A refused value corrected or removed by hand in the file while the window runs: the next save keeps the
// edit rather than write the refused text back.
TEST_F(ParametreServeurHttp, ARefusedValueEditedByHandMeanwhileKeepsTheEdit) {
    const struct {
        const char* Refuse;
        const char* Corrige;  // empty: the item removed
        const char* Ecrit;    // its item in the line saved then
    } cas[] = {
        {"STRING:Port:8O;", "STRING:Port:8080;", "STRING:Port:8080;"},
        {"BOOLEAN:CompressionHTTP:peut-etre;", "BOOLEAN:CompressionHTTP:0;", "BOOLEAN:CompressionHTTP:0;"},
        {"CARDINAL:DelaiDePublication:5;", "CARDINAL:DelaiDePublication:60;",
         "CARDINAL:DelaiDePublication:60;"},
        {"CARDINAL:SessionsParCompte:abc;", "CARDINAL:SessionsParCompte:30;",
         "CARDINAL:SessionsParCompte:30;"},
        {"STRING:Port:8O;", "", "STRING:Port:80;"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.Refuse) + " -> " + c.Corrige);
        Ecrire(std::string("version1.0;") + c.Refuse + "\r\n");
        Class_Parametre_serveur_http p;
        ASSERT_EQ(p.ValeursRefusees.size(), 1u);
        Ecrire(std::string("version1.0;") + c.Corrige + "\r\n");
        p.Enregistrer();
        const std::string ecrit = Lire(dossier_ + "parametreNet.txt");
        EXPECT_EQ(ecrit.find(c.Refuse), std::string::npos) << ecrit;
        EXPECT_NE(ecrit.find(c.Ecrit), std::string::npos) << ecrit;
    }
}

// Values edited by hand in the file while the window runs: a save writes only what the window changed since
// it read the file or last wrote it, so that the hand edits stay (a limit set, a value changed, an item
// removed by hand and not changed here is written as this copy holds it); a value the window changes later
// is written as the window has it, and an edit by hand after that stays again.
TEST_F(ParametreServeurHttp, ASaveWritesOnlyWhatThisCopyChanged) {
    Ecrire(std::string(kLigneDefaut) + "\r\n");
    Class_Parametre_serveur_http p;
    std::string main = std::string(kLigneDefaut) + "CARDINAL:SessionsParAdresse:50;";
    main.replace(main.find("CARDINAL:DelaiDePublication:30;"), 31, "CARDINAL:DelaiDePublication:120;");
    main.replace(main.find("BOOLEAN:PreciserNomPageAccueil:0;"), 33, "");
    Ecrire(main + "\r\n");
    p.Port = "8080";
    p.Enregistrer();
    std::string attendu = main;
    attendu.replace(attendu.find("STRING:Port:80;"), 15, "STRING:Port:8080;");
    attendu.replace(attendu.find("BOOLEAN:PreciserNomEspaceEnseignants"), 0,
                    "BOOLEAN:PreciserNomPageAccueil:0;");
    EXPECT_EQ(Lire(dossier_ + "parametreNet.txt"), attendu + "\r\n");
    // The next save of another change keeps them too; then the window's own change of the delay is written.
    p.CompressionHTTP = false;
    p.Enregistrer();
    attendu.replace(attendu.find("BOOLEAN:CompressionHTTP:1;"), 26, "BOOLEAN:CompressionHTTP:0;");
    EXPECT_EQ(Lire(dossier_ + "parametreNet.txt"), attendu + "\r\n");
    p.DelaiDePublication = 60;
    p.Enregistrer();
    attendu.replace(attendu.find("CARDINAL:DelaiDePublication:120;"), 32, "CARDINAL:DelaiDePublication:60;");
    EXPECT_EQ(Lire(dossier_ + "parametreNet.txt"), attendu + "\r\n");
    // Edited by hand again, to the text the file held when this copy read it: the edit stays.
    attendu.replace(attendu.find("CARDINAL:DelaiDePublication:60;"), 31, "CARDINAL:DelaiDePublication:30;");
    Ecrire(attendu + "\r\n");
    p.PreciserNomEspaceInvites = true;
    p.Enregistrer();
    attendu.replace(attendu.find("BOOLEAN:PreciserNomEspaceInvites:0;"), 35,
                    "BOOLEAN:PreciserNomEspaceInvites:1;");
    EXPECT_EQ(Lire(dossier_ + "parametreNet.txt"), attendu + "\r\n");
    Class_Parametre_serveur_http suivant;
    EXPECT_TRUE(suivant.Avertissements.empty()) << suivant.Avertissements.front();
    EXPECT_EQ(suivant.SessionsParAdresse, 50u);
    EXPECT_EQ(suivant.Port, "8080");
}

// The limits against abuse: their defaults, read from the file, and written back only when they differ from
// their defaults (a file that never changed them is written as before).
TEST_F(ParametreServeurHttp, LimitsReadAndWrittenOnlyWhenChanged) {
    {
        Class_Parametre_serveur_http p;
        EXPECT_EQ(p.SessionsParAdresse, 1000u);
        EXPECT_EQ(p.DelaiOuvertureSession, 60u);
        EXPECT_EQ(p.EchecsMotDePasseParAdresse, 10u);
        EXPECT_EQ(p.EchecsMotDePasseParCompte, 5u);
        EXPECT_EQ(p.FenetreEchecsMotDePasse, 600u);
        EXPECT_EQ(p.BlocageEchecsMotDePasse, 600u);
        EXPECT_EQ(p.ConnexionsParAdresse, 256u);
        EXPECT_EQ(p.ProxysDeConfiance, "");
        EXPECT_EQ(p.ComposerLigne(), kLigneDefaut);
    }
    Ecrire(
        "version1.0;STRING:Port:81;CARDINAL:SessionsParAdresse:5;CARDINAL:ConnexionsParAdresse:0;"
        "CARDINAL:EchecsMotDePasseParCompte:x;CARDINAL:DelaiOuvertureSession:60;\r\n");
    Class_Parametre_serveur_http p;
    EXPECT_EQ(p.SessionsParAdresse, 5u);
    EXPECT_EQ(p.ConnexionsParAdresse, 0u);
    EXPECT_EQ(p.EchecsMotDePasseParCompte, 5u);  // not a number: the default
    p.BlocageEchecsMotDePasse = 3600;
    p.Enregistrer();
    EXPECT_EQ(Lire(dossier_ + "parametreNet.txt"),
              "version1.0;STRING:Port:81;" + std::string(kLigneDefaut).substr(26) +
                  "CARDINAL:SessionsParAdresse:5;CARDINAL:EchecsMotDePasseParCompte:x;"
                  "CARDINAL:BlocageEchecsMotDePasse:3600;CARDINAL:ConnexionsParAdresse:0;\r\n");
}

// Only the limits documented "0: off" (or "0: no limit") take 0; a 0 elsewhere or a value that is not a
// number keeps the default, with a line in the log.
TEST_F(ParametreServeurHttp, ZeroTurnsOffOnlyTheLimitsThatSaySo) {
    struct Cas {
        const char* Cle;
        const char* Valeur;
        std::uint32_t Attendu;
        bool Avertissement;
    };
    const Cas cas[] = {
        {"SessionsParAdresse", "0", 0, false},         {"EchecsMotDePasseParAdresse", "0", 0, false},
        {"ConnexionsParAdresse", "0", 0, false},       {"DelaiOuvertureSession", "0", 60, true},
        {"EchecsMotDePasseParCompte", "0", 0, false},  {"FenetreEchecsMotDePasse", "0", 600, true},
        {"OuverturesSessionParMinute", "0", 0, false}, {"OuverturesSessionParMinutePrefixe", "0", 0, false},
        {"DelaiMaxEchecsMotDePasse", "0", 0, false},   {"OuverturesSessionParMinute", "x", 600, true},
        {"BlocageEchecsMotDePasse", "0", 600, true},   {"FenetreEchecsMotDePasse", "1", 1, false},
        {"BlocageEchecsMotDePasse", "abc", 600, true}, {"ConnexionsParAdresse", "-1", 256, true},
        {"ConnexionsParAdresse", "", 256, true},       {"MemoireReponsesEnAttente", "0", 0, false},
        {"MemoireReponsesEnAttente", "x", 256, true},  {"DisqueReponsesEnAttente", "0", 0, false},
        {"DisqueReponsesEnAttente", "-5", 4096, true},
    };
    for (const Cas& c : cas) {
        Ecrire(std::string("version1.0;CARDINAL:") + c.Cle + ":" + c.Valeur + ";\r\n");
        TPuitsErreursCollecteur puits;
        Class_Parametre_serveur_http p;
        std::uint32_t lu = 0;
        for (const auto& l : Class_Parametre_serveur_http::Limites())
            if (std::string(l.Cle) == c.Cle) lu = p.*l.Champ;
        EXPECT_EQ(lu, c.Attendu) << c.Cle << " " << c.Valeur;
        EXPECT_EQ(p.Avertissements.size(), c.Avertissement ? 1u : 0u) << c.Cle << " " << c.Valeur;
        EXPECT_EQ(puits.Erreurs().size(), c.Avertissement ? 1u : 0u) << c.Cle << " " << c.Valeur;
        if (c.Avertissement && !p.Avertissements.empty())
            EXPECT_NE(p.Avertissements[0].find(c.Cle), std::string::npos);
    }
}

// The worker threads of the function calls: one per processor unless the file sets their number (0 to 256),
// written back only when set.
TEST_F(ParametreServeurHttp, ThreadsAppelsFonction) {
    // The processors the program may run on (its affinity), at most the machine's.
    const auto processeurs = static_cast<std::uint32_t>(std::min<std::size_t>(
        TPoolAppels::ProcesseursDisponibles(), std::max(1u, std::thread::hardware_concurrency())));
    const struct {
        const char* Item;
        std::optional<std::uint32_t> Valeur;
        bool Avertissement;
    } cas[] = {
        {"", std::nullopt, false},
        {"CARDINAL:ThreadsAppelsFonction:4;", 4u, false},
        {"CARDINAL:ThreadsAppelsFonction:0;", 0u, false},
        {"CARDINAL:ThreadsAppelsFonction:256;", 256u, false},
        {"CARDINAL:ThreadsAppelsFonction:257;", std::nullopt, true},
        {"CARDINAL:ThreadsAppelsFonction:beaucoup;", std::nullopt, true},
        {"STRING:ThreadsAppelsFonction:4;", std::nullopt, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Item);
        Ecrire(std::string("version1.0;") + c.Item + "\r\n");
        Class_Parametre_serveur_http p;
        EXPECT_EQ(p.ThreadsAppelsFonction, c.Valeur);
        EXPECT_EQ(p.NombreThreadsAppels(), c.Valeur ? *c.Valeur : std::min(processeurs, 256u));
        EXPECT_EQ(p.Avertissements.size(), c.Avertissement ? 1u : 0u);
        // A refused value is written back as the file held it.
        const bool ecrit = p.ComposerLigne().find("ThreadsAppelsFonction") != std::string::npos;
        EXPECT_EQ(ecrit, c.Valeur.has_value() || c.Avertissement);
        if (c.Avertissement) EXPECT_NE(p.ComposerLigne().find(c.Item), std::string::npos);
        if (c.Valeur)
            EXPECT_NE(
                p.ComposerLigne().find("CARDINAL:ThreadsAppelsFonction:" + std::to_string(*c.Valeur) + ";"),
                std::string::npos);
    }
}

// The authenticated sessions of one account: 0 to 9999, 20 by default, written back only when changed; a
// value out of range or not a number keeps the default with a line in the log.
TEST_F(ParametreServeurHttp, SessionsParCompte) {
    const struct {
        const char* Item;
        std::uint32_t Valeur;
        bool Avertissement;
    } cas[] = {
        {"", 20u, false},
        {"CARDINAL:SessionsParCompte:3;", 3u, false},
        {"CARDINAL:SessionsParCompte:0;", 0u, false},
        {"CARDINAL:SessionsParCompte:9999;", 9999u, false},
        {"CARDINAL:SessionsParCompte:20;", 20u, false},
        {"CARDINAL:SessionsParCompte:10000;", 20u, true},
        {"CARDINAL:SessionsParCompte:-1;", 20u, true},
        {"CARDINAL:SessionsParCompte:beaucoup;", 20u, true},
        {"STRING:SessionsParCompte:4;", 20u, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Item);
        Ecrire(std::string("version1.0;") + c.Item + "\r\n");
        Class_Parametre_serveur_http p;
        EXPECT_EQ(p.SessionsParCompte, c.Valeur);
        ASSERT_EQ(p.Avertissements.size(), c.Avertissement ? 1u : 0u);
        if (c.Avertissement) EXPECT_NE(p.Avertissements[0].find("SessionsParCompte"), std::string::npos);
        const std::string ligne = p.ComposerLigne();
        if (c.Avertissement)  // written back as the file held it
            EXPECT_NE(ligne.find(c.Item), std::string::npos);
        else if (c.Valeur == 20u)
            EXPECT_EQ(ligne.find("SessionsParCompte"), std::string::npos);
        else
            EXPECT_NE(ligne.find("CARDINAL:SessionsParCompte:" + std::to_string(c.Valeur) + ";"),
                      std::string::npos);
    }
}

// A port is a number from 1 to 65535 written in decimal without a leading zero, or a TCP service name the
// system knows, as the listener resolves it; a refused one is quoted cut at 60 characters, with the reason.
TEST_F(ParametreServeurHttp, PortValideTable) {
    const std::pair<std::string, bool> cas[] = {
        {"80", true},
        {"1", true},
        {"65535", true},
        {"18340", true},
        {"http", true},
        {"www", true},
        {"http-alt", true},
        {"HTTP-ALT", false},
        {"http alt", false},
        {"99999", false},
        {"65536", false},
        {"0", false},
        {"", false},
        {"-1", false},
        {"18340 x", false},
        {" 80", false},
        {"80 ", false},
        {"+80", false},
        {"un-service-inconnu", false},
        {"00080", false},
        {"080", false},
        {std::string(253, '0') + "80", false},
        {std::string(300, '9'), false},
        {std::string(3 << 20, '0') + "80", false},
    };
    for (const auto& [port, valide] : cas) {
        SCOPED_TRACE(port.substr(0, 70));
        std::string erreur;
        EXPECT_EQ(Class_Parametre_serveur_http::PortValide(port, erreur), valide);
        EXPECT_EQ(erreur.empty(), valide);
        if (valide) continue;
        const std::string cite = port.size() > 60 ? "\"" + port.substr(0, 60) + "...\"" : "\"" + port + "\"";
        EXPECT_NE(erreur.find(cite), std::string::npos) << erreur;
        EXPECT_LT(erreur.size(), 200u);
    }
    // The reason says why: a leading zero, a number out of range, a name the system does not know.
    for (const auto& [port, raison] :
         {std::pair<std::string, std::string>{"080", "ne commence pas par un z\xe9ro"},
          {"00080", "ne commence pas par un z\xe9ro"},
          {"65536", "pas un port de 1 \xe0 65535"},
          {"-1", "pas un port de 1 \xe0 65535"},
          {"un-service-inconnu", "nom de service inconnu du syst\xe8me"}}) {
        std::string erreur;
        EXPECT_FALSE(Class_Parametre_serveur_http::PortValide(port, erreur));
        EXPECT_NE(erreur.find(raison), std::string::npos) << erreur;
    }
}

// The trusted proxies: the rest of the item (IPv6 addresses hold ":"), written only when set; a list that
// does not read trusts nobody, with a line in the log.
TEST_F(ParametreServeurHttp, ProxysDeConfiance) {
    Ecrire("version1.0;STRING:ProxysDeConfiance:127.0.0.1 ::1, 10.0.0.0/8;\r\n");
    Class_Parametre_serveur_http p;
    EXPECT_EQ(p.ProxysDeConfiance, "127.0.0.1 ::1, 10.0.0.0/8");
    EXPECT_TRUE(p.Avertissements.empty());
    EXPECT_EQ(p.ComposerLigne(),
              std::string(kLigneDefaut) + "STRING:ProxysDeConfiance:127.0.0.1 ::1, 10.0.0.0/8;");
    Ecrire("version1.0;STRING:ProxysDeConfiance:127.0.0.1 nginx;\r\n");
    TPuitsErreursCollecteur puits;
    Class_Parametre_serveur_http q;
    EXPECT_EQ(q.ProxysDeConfiance, "");
    ASSERT_EQ(q.Avertissements.size(), 1u);
    EXPECT_NE(q.Avertissements[0].find("nginx"), std::string::npos);
    // No proxy is trusted; the refused value is written back as the file held it.
    EXPECT_EQ(q.ComposerLigne(), std::string(kLigneDefaut) + "STRING:ProxysDeConfiance:127.0.0.1 nginx;");
}

struct CasLecture {
    const char* nom;
    std::string contenu;
    std::string port;
    bool compression;
    std::uint32_t delai;
    std::string enseignants;
};

TEST_F(ParametreServeurHttp, AnyContentReadsToValuesAndDefaults) {
    const std::string grand(1 << 20, 'x');
    const CasLecture cas[] = {
        {"port only", "version1.0;STRING:Port:8080;", "8080", true, 30, "enseignant"},
        {"no line end and no final ;", "version1.0;STRING:Port:81", "81", true, 30, "enseignant"},
        {"LF line end", "version1.0;STRING:Port:82;\nSTRING:Port:99;", "99", true, 30, "enseignant"},
        {"Boolean word", "v;BOOLEAN:CompressionHTTP:non;", "80", false, 30, "enseignant"},
        {"Boolean that is no word keeps default", "v;BOOLEAN:CompressionHTTP:2;", "80", true, 30,
         "enseignant"},
        {"Boolean 0", "v;BOOLEAN:CompressionHTTP:0;", "80", false, 30, "enseignant"},
        {"empty piece ends the scan", "v;STRING:Port:81;;STRING:Port:82;", "81", true, 30, "enseignant"},
        {"later item wins", "v;STRING:Port:81;STRING:Port:83;", "83", true, 30, "enseignant"},
        {"type must match", "v;BOOLEAN:Port:1;CARDINAL:Port:5;", "80", true, 30, "enseignant"},
        {"case-sensitive key and type", "v;string:Port:1;STRING:port:2;", "80", true, 30, "enseignant"},
        {"value cut at next colon", "v;STRING:Port:81:90;", "81", true, 30, "enseignant"},
        {"empty name keeps default", "v;STRING:NomPageEnseignants:;", "80", true, 30, "enseignant"},
        {"cardinal non-digits", "v;CARDINAL:DelaiDePublication:12a;", "80", true, 30, "enseignant"},
        {"cardinal negative", "v;CARDINAL:DelaiDePublication:-1;", "80", true, 30, "enseignant"},
        {"cardinal too large", "v;CARDINAL:DelaiDePublication:4294967296;", "80", true, 30, "enseignant"},
        {"cardinal", "v;CARDINAL:DelaiDePublication:200;", "80", true, 200, "enseignant"},
        {"delay past the slider keeps default", "v;CARDINAL:DelaiDePublication:600;", "80", true, 30,
         "enseignant"},
        {"item without colons", "v;Port;STRING:Port:84;", "84", true, 30, "enseignant"},
        {"version only", "version1.0", "80", true, 30, "enseignant"},
        {"empty file", "", "80", true, 30, "enseignant"},
        {"1 MiB line", "v;STRING:Port:" + grand + ";STRING:NomPageEnseignants:p;", "80", true, 30, "p"},
        {"1 MiB piece without colon", "v;" + grand + ";STRING:Port:85;", "85", true, 30, "enseignant"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrire(c.contenu);
        Class_Parametre_serveur_http p;
        EXPECT_EQ(p.Port, c.port);
        EXPECT_EQ(p.CompressionHTTP, c.compression);
        EXPECT_EQ(p.DelaiDePublication, c.delai);
        EXPECT_EQ(p.NomPageEnseignants, c.enseignants);
        EXPECT_EQ(p.NomEspaceInvites, "invite");
    }
}

// The lines of the file: the items of a later line count as if they stood on the first one (an item on a
// line of its own, as the README's proxy setting is shown); what does not read as written leaves a line in
// the log naming it, and every item that reads is taken.
TEST_F(ParametreServeurHttp, LaterLinesAreReadAndWhatDoesNotReadIsJournaled) {
    const std::string proxy = "STRING:ProxysDeConfiance:127.0.0.2;";
    const struct {
        const char* Nom;
        std::string Contenu;
        std::string Port;
        std::string Proxys;
        std::vector<std::string> Avertissements;  // a text each line of the log holds, in order
    } cas[] = {
        {"one line", "version1.0;STRING:Port:81;" + proxy + "\r\n", "81", "127.0.0.2", {}},
        // A file left empty says so and what it stands for, rather than publish on port 80 unseen.
        {"an empty file",
         "",
         "80",
         "",
         {"fichier vide ; aucun r\xe9glage lu, chaque valeur prend son d\xe9"
          "faut (Port 80)"}},
        {"blank lines only", "\xef\xbb\xbf\r\n \t\r\n", "80", "", {"fichier vide"}},
        {"item on a second line, LF", "version1.0;STRING:Port:81;\n" + proxy + "\n", "81", "127.0.0.2", {}},
        {"item on a second line, CR LF",
         "version1.0;STRING:Port:81;\r\n" + proxy + "\r\n",
         "81",
         "127.0.0.2",
         {}},
        {"the window's line then an indented item",
         std::string(kLigneDefaut) + "\r\n    " + proxy + "\r\n",
         "80",
         "127.0.0.2",
         {}},
        {"blank lines around",
         "\r\nversion1.0;STRING:Port:81;\r\n\r\n \t\r\nSTRING:Port:82;\r\n\r\n",
         "82",
         "",
         {}},
        {"first line without its final ;",
         "version1.0;STRING:Port:81\r\n" + proxy,
         "81",
         "127.0.0.2",
         {"ligne 1 sans \";\" final : son dernier \xe9l\xe9ment \"STRING:Port:81\""}},
        {"later line without its final ;",
         "version1.0;STRING:Port:81;\nSTRING:ProxysDeConfiance:127.0.0.2\nSTRING:Port:83;",
         "83",
         "127.0.0.2",
         {"ligne 2 sans \";\" final : son dernier \xe9l\xe9ment \"STRING:ProxysDeConfiance:127.0.0.2\""}},
        {"broken items",
         "version1.0;STRING:Port:81;\r\nSTRNG:ProxysDeConfiance:127.0.0.2;BOOLEAN:CompressionHTTP;"
         "STRING:Port:82;\r\n",
         "82",
         "",
         {"\xe9l\xe9ment \"STRNG:ProxysDeConfiance:127.0.0.2\" illisible",
          "\xe9l\xe9ment \"BOOLEAN:CompressionHTTP\" illisible"}},
        {"many broken items: three named, the rest counted",
         "version1.0;a;b;c;d;e;STRING:Port:81;\r\nf;g;" + proxy,
         "81",
         "127.0.0.2",
         {"\"a\" illisible", "\"b\" illisible", "\"c\" illisible",
          ": 4 autre(s) \xe9l\xe9ment(s) illisible(s)"}},
        {"binary junk",
         std::string("version1.0;STRING:Port:81;\r\n\x01\x02\xff") + '\0' + "junk;\x1b[2J;\r\n" + proxy,
         "81",
         "127.0.0.2",
         {"\"\\x01\\x02\xff\\x00junk\" illisible", "\"\\x1B[2J\" illisible"}},
        {"CR alone", "version1.0;STRING:Port:81;\r" + proxy + "\r", "81", "127.0.0.2", {"CR seules"}},
        {"an empty piece ends the items, later lines included",
         "version1.0;STRING:Port:81;;STRING:Port:82;\r\n" + proxy,
         "81",
         "",
         {"\xe9l\xe9ment vide (\";;\") : ce qui le suit n'est pas lu, \"STRING:Port:82;"}},
        {"no version text",
         proxy + "\r\nSTRING:Port:81;\r\n",
         "81",
         "127.0.0.2",
         {"ligne 1 sans texte de version"}},
        // The byte-order mark is no part of the first line: the file reads as the same file without it.
        {"byte-order mark and no version text",
         "\xEF\xBB\xBF" + proxy + "\r\nSTRING:Port:81;\r\n",
         "81",
         "127.0.0.2",
         {"ligne 1 sans texte de version (version1.0;) ; son premier \xe9l\xe9ment "
          "\"STRING:ProxysDeConfiance:127.0.0.2\""}},
        {"byte-order mark before the version text",
         "\xEF\xBB\xBFversion1.0;STRING:Port:81;\r\n" + proxy,
         "81",
         "127.0.0.2",
         {}},
        {"a second whole line",
         "version1.0;STRING:Port:82;\r\nversion1.0;STRING:Port:99;\r\n",
         "99",
         "",
         {"\"version1.0\" illisible"}},
        {"many lines without their final ;: three named, the rest counted",
         "version1.0;STRING:Port:81;\nSTRING:Port:82\nSTRING:Port:83\n" + proxy +
             "\nSTRING:Port:84\nSTRING:Port:85\nSTRING:Port:86",
         "86",
         "127.0.0.2",
         {"ligne 2 sans \";\" final", "ligne 3 sans \";\" final", "ligne 5 sans \";\" final",
          ": 2 autre(s) ligne(s) sans \";\" final"}},
        {"a line after an empty piece is not said read",
         "version1.0;STRING:Port:81;;\r\nSTRING:Port:82\r\n",
         "81",
         "",
         {"\xe9l\xe9ment vide (\";;\") : ce qui le suit n'est pas lu, \"STRING:Port:82\""}},
        {"an unreadable piece ending its line is named once, as unreadable",
         "version1.0;STRING:Port:81;\r\njunk\r\n" + proxy,
         "81",
         "127.0.0.2",
         {"\xe9l\xe9ment \"junk\" illisible"}},
        {"350,000 junk lines: a few lines of the log",
         "version1.0;STRING:Port:81;\r\n" + Repeter("junk 1\r\n", 350000) + proxy,
         "81",
         "127.0.0.2",
         {"\"junk 1\" illisible", "\"junk 1\" illisible", "\"junk 1\" illisible",
          ": 349997 autre(s) \xe9l\xe9ment(s) illisible(s)"}},
        {"200,000 items without their final ;: a few lines of the log",
         "version1.0;STRING:Port:81;\r\n" + Repeter("STRING:Port:82\r\n", 200000),
         "82",
         "",
         {"ligne 2 sans", "ligne 3 sans", "ligne 4 sans", ": 199997 autre(s) ligne(s) sans \";\" final"}},
        {"refused values quoted cut",
         "version1.0;CARDINAL:DelaiOuvertureSession:" + std::string(3 << 20, '9') +
             ";CARDINAL:SessionsParCompte:" + std::string(100, 'x') +
             ";CARDINAL:ThreadsAppelsFonction:" + std::string(100, '7') +
             ";STRING:ProxysDeConfiance:" + std::string(100, 'p') + ";STRING:Port:81;\r\n",
         "81",
         "",
         {"DelaiOuvertureSession \"" + std::string(60, '9') + "...\" n'est pas un nombre",
          "SessionsParCompte \"" + std::string(60, 'x') + "...\" n'est pas un nombre",
          "ThreadsAppelsFonction \"" + std::string(60, '7') + "...\" n'est pas un nombre",
          "ProxysDeConfiance \"" + std::string(60, 'p') + "...\" n'est ni"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Ecrire(c.Contenu);
        TPuitsErreursCollecteur puits;
        Class_Parametre_serveur_http p;
        EXPECT_EQ(p.Port, c.Port);
        EXPECT_EQ(p.ProxysDeConfiance, c.Proxys);
        EXPECT_EQ(puits.Erreurs().size(), c.Avertissements.size());
        // Each case on its own: a count that differs is told with the first lines, and the next case runs.
        if (p.Avertissements.size() != c.Avertissements.size()) {
            ADD_FAILURE() << p.Avertissements.size() << " lines in the log, " << c.Avertissements.size()
                          << " expected; the first: "
                          << testing::PrintToString(std::vector<std::string>(
                                 p.Avertissements.begin(),
                                 p.Avertissements.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                                p.Avertissements.size(), 6))));
            continue;
        }
        for (std::size_t i = 0; i < c.Avertissements.size(); ++i) {
            EXPECT_NE(p.Avertissements[i].find(c.Avertissements[i]), std::string::npos)
                << p.Avertissements[i];
            EXPECT_EQ(p.Avertissements[i].rfind("parametreNet.txt : ", 0), 0u) << p.Avertissements[i];
            // Whatever the file holds, a line of the log stays short.
            EXPECT_LT(p.Avertissements[i].size(), 400u) << p.Avertissements[i].substr(0, 400);
            // No control character of the file reaches the log.
            EXPECT_TRUE(std::none_of(p.Avertissements[i].begin(), p.Avertissements[i].end(), [](char o) {
                return static_cast<unsigned char>(o) < 0x20;
            })) << p.Avertissements[i];
        }
    }
}

// The window writes the items of every line back on the one line, which reads again without a word.
TEST_F(ParametreServeurHttp, ItemsOfLaterLinesAreWrittenBackOnTheOneLine) {
    Ecrire(std::string(kLigneDefaut) +
           "\r\nSTRING:ProxysDeConfiance:127.0.0.2;\r\nCARDINAL:SessionsParCompte:3;\r\n");
    {
        Class_Parametre_serveur_http p;
        p.Port = "8080";
        p.Enregistrer();
    }
    const std::string ecrit = Lire(dossier_ + "parametreNet.txt");
    EXPECT_EQ(ecrit, "version1.0;STRING:Port:8080;" + std::string(kLigneDefaut).substr(26) +
                         "CARDINAL:SessionsParCompte:3;STRING:ProxysDeConfiance:127.0.0.2;\r\n");
    Class_Parametre_serveur_http p;
    EXPECT_EQ(p.ProxysDeConfiance, "127.0.0.2");
    EXPECT_EQ(p.SessionsParCompte, 3u);
    EXPECT_TRUE(p.Avertissements.empty());
}

// A file past 4 MiB: read up to its last line end before that size (else its last whole item), the rest
// left with a line in the log; an item cut by the size is never read as another value.
TEST_F(ParametreServeurHttp, AFilePastItsSizeIsReadUpToItsLastWholeLine) {
    constexpr std::size_t kMax = std::size_t{4} << 20;
    {
        std::string contenu = "version1.0;STRING:Port:81;\r\nSTRING:ProxysDeConfiance:127.0.0.2;\r\n";
        while (contenu.size() < kMax + 100)
            contenu += "BOOLEAN:Autopublication:1;\r\n";
        contenu += "STRING:Port:99;\r\n";
        Ecrire(contenu);
        TPuitsErreursCollecteur puits;
        Class_Parametre_serveur_http p;
        EXPECT_EQ(p.Port, "81");
        EXPECT_EQ(p.ProxysDeConfiance, "127.0.0.2");
        ASSERT_EQ(p.Avertissements.size(), 1u) << testing::PrintToString(p.Avertissements);
        EXPECT_NE(p.Avertissements[0].find("fichier de plus de 4194304 octets"), std::string::npos)
            << p.Avertissements[0];
        EXPECT_LE(p.Ligne.size(), kMax);
    }
    // One line: the item the size cuts is left out whole.
    std::string contenu = "version1.0;STRING:Port:81;BOOLEAN:Autopublication:";
    contenu.append(kMax - 10 - contenu.size() - 1, '1').append(";");
    contenu += "STRING:NomPageEtudiants:etudiants-cut;STRING:Port:99;";
    Ecrire(contenu);
    Class_Parametre_serveur_http p;
    EXPECT_EQ(p.Port, "81");
    EXPECT_EQ(p.NomPageEtudiants, "etudiant");
    ASSERT_EQ(p.Avertissements.size(), 1u) << testing::PrintToString(p.Avertissements);
    EXPECT_NE(p.Avertissements[0].find("plus de 4194304 octets"), std::string::npos);
}

TEST_F(ParametreServeurHttp, PortOnlyLeavesEveryOtherFieldAtItsDefault) {
    Ecrire("version1.0;STRING:Port:8080;\r\n");
    Class_Parametre_serveur_http p;
    EXPECT_EQ(p.Port, "8080");
    AttendreDefauts(p, true);
}

TEST_F(ParametreServeurHttp, AutopublicationIsIgnoredAndWrittenAsOne) {
    Ecrire("version1.0;BOOLEAN:Autopublication:0;\r\n");
    Class_Parametre_serveur_http p;
    AttendreDefauts(p);
    p.Enregistrer();
    EXPECT_NE(Lire(dossier_ + "parametreNet.txt").find(";BOOLEAN:Autopublication:1;"), std::string::npos);
}

// A file saved in UTF-8 by an editor, with the byte-order mark or without it, reads as the same text as the
// program's own CP1252 file: an accented name is the name typed (refused, a browser would not ask for it as
// written), quoted as it is in the log; a plain one is taken.
TEST_F(ParametreServeurHttp, AFileInUtf8ReadsAsTheSameText) {
    const std::string marque = "\xEF\xBB\xBF";
    const std::string utf8 = "STRING:NomPageEtudiants:\xC3\xA9l\xC3\xA8ves;STRING:Port:81;";
    const std::string cp1252 = "STRING:NomPageEtudiants:\xE9l\xE8ves;STRING:Port:81;";
    const std::string simple = "STRING:NomPageEtudiants:eleves;STRING:Port:81;";
    const struct {
        const char* Nom;
        std::string Contenu;
        const char* Etudiants;
        const char* Avis;  // a part of the one notice; empty: none
    } cas[] = {
        {"UTF-8 with the mark", marque + "version1.0;" + utf8, "etudiant",
         "NomPageEtudiants \"\xe9l\xe8ves\" refus"},
        {"UTF-8 without the mark", "version1.0;" + utf8, "etudiant",
         "NomPageEtudiants \"\xe9l\xe8ves\" refus"},
        {"CP1252", "version1.0;" + cp1252, "etudiant", "NomPageEtudiants \"\xe9l\xe8ves\" refus"},
        {"the mark and a plain name", marque + "version1.0;" + simple, "eleves", ""},
        {"the mark and CP1252", marque + "version1.0;" + cp1252, "etudiant",
         "NomPageEtudiants \"?l?ves\" refus"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Ecrire(c.Contenu + "\r\n");
        Class_Parametre_serveur_http p;
        EXPECT_EQ(p.NomPageEtudiants, c.Etudiants);
        EXPECT_EQ(p.Port, "81");
        if (*c.Avis == '\0') {
            EXPECT_TRUE(p.Avertissements.empty()) << testing::PrintToString(p.Avertissements);
        } else {
            ASSERT_EQ(p.Avertissements.size(), 1u) << testing::PrintToString(p.Avertissements);
            EXPECT_NE(p.Avertissements[0].find(c.Avis), std::string::npos) << p.Avertissements[0];
        }
    }
}

// The program folder of a service's account (the account owns it, or it is shared through its group): that
// account replaces "parametreNet.txt" by a link to a root-only file of two shadow-like lines, or puts a fifo
// there. Root's reading refuses both at once, naming the link and its account or what the name holds, and
// quotes nothing of the file (no notice, no value). A link root made himself is followed.
TEST_F(ParametreServeurHttp, NothingIsReadThroughAnotherAccountsLinkNorWaitedOnAFifo) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: the link is planted by another account";
    const std::optional<compte_essai::TCompte> autre = compte_essai::AutreCompte();
    if (!autre) GTEST_SKIP() << "no account \"daemon\" on this machine";
    const std::string secret = dossier_ + "secret/";
    std::filesystem::create_directory(secret);
    ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
    std::ofstream(secret + "shadow") << "root:$6$sel$hache:19000:0:99999:7:::\ndaemon:*:19000:0:99999:7:::\n";
    ASSERT_EQ(::chmod((secret + "shadow").c_str(), 0600), 0);
    const std::string nom = dossier_ + "parametreNet.txt";
    const auto rienCite = [](const std::string& Texte) {
        return Texte.find("hache") == std::string::npos && Texte.find("daemon:*") == std::string::npos;
    };
    for (const bool partage : {false, true}) {
        SCOPED_TRACE(partage ? "group-shared folder" : "service's folder");
        ASSERT_EQ(::chown(dossier_.c_str(), partage ? 0 : autre->Uid, autre->Gid), 0);
        ASSERT_EQ(::chmod(dossier_.c_str(), partage ? 02775 : 0755), 0);
        std::filesystem::remove(nom);
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            if (!compte_essai::DevenirAutreCompte(*autre)) ::_exit(100);
            ::_exit(::symlink((secret + "shadow").c_str(), nom.c_str()) == 0 ? 0 : 1);
        }
        ASSERT_EQ(compte_essai::IssueEnfant(enfant), 0);
        TPuitsErreursCollecteur puits;
        try {
            Class_Parametre_serveur_http p;
            ADD_FAILURE() << "read: " << p.Ligne;
            for (const std::string& a : p.Avertissements)
                EXPECT_TRUE(rienCite(a)) << a;
        } catch (const plateforme::EFOpenError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(nom), std::string::npos) << message;
            EXPECT_NE(message.find("d'un autre compte (daemon"), std::string::npos) << message;
            EXPECT_TRUE(rienCite(message)) << message;
        }
        for (const std::string& texte : puits.Textes())
            EXPECT_TRUE(rienCite(texte)) << texte;
    }

    // A fifo: the reading runs on a thread of its own; should it wait on the fifo (the fault) past the tests'
    // cap, a writer that comes and goes lets it go.
    std::filesystem::remove(nom);
    ASSERT_EQ(::mkfifo(nom.c_str(), 0666), 0);
    std::string message;
    std::promise<void> fin;
    std::thread lecture([&] {
        try {
            Class_Parametre_serveur_http p;
        } catch (const plateforme::EFOpenError& e) {
            message = e.what();
        }
        fin.set_value();
    });
    const bool seule = fin.get_future().wait_for(std::chrono::milliseconds(attente_essais::kPlafondMs)) ==
                       std::future_status::ready;
    if (!seule) {
        const int ecrivain = ::open(nom.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (ecrivain >= 0) ::close(ecrivain);
    }
    lecture.join();
    EXPECT_TRUE(seule) << "waited on the fifo";
    EXPECT_NE(message.find("n'est pas un fichier ordinaire : c'est un tube nomm\xC3\xA9 (fifo)"),
              std::string::npos)
        << message;

    // Root's own link.
    std::filesystem::remove(nom);
    std::ofstream(secret + "parametres") << "version1.0;STRING:Port:8080;";
    std::filesystem::create_symlink(secret + "parametres", nom);
    Class_Parametre_serveur_http p;
    EXPECT_EQ(p.Port, "8080");
}

TEST_F(ParametreServeurHttp, AWriteFailureRaises) {
    Class_Parametre_serveur_http p;
    p.NomFichier = "absent/parametreNet.txt";
    EXPECT_ANY_THROW(p.Enregistrer());
}

}  // namespace

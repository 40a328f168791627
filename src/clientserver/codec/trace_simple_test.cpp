/*
 * Exercises TTraceSimple against real files in a temporary folder: line format, levels and
 * indentation, lost-line reports, cut-short files, symbolic links, the process-wide list, and the
 * network trace with its level in the settings store, plus the network file name and the clock
 * texts. The fixture fixes the clock so time stamps are known in advance. After each test it turns
 * the shared network trace off, since that trace lives for the whole process and would carry its
 * level into later tests. Lignes splits a file on CR LF and fails the test when bytes follow the
 * last CR LF.
 */
#include "clientserver/codec/trace_simple.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "clientserver/codec/communication_ip.h"
#include "clientserver/codec/horloge.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/files/compte_essai_test.h"
#include "platform/files/magasin_reglages.h"

namespace {

namespace fs = std::filesystem;

class TraceSimpleTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps concurrent test processes apart, and remove_all clears
        // what a killed run left behind.
        dossier_ = fs::temp_directory_path() / ("trace_simple_" + std::to_string(getpid()));
        fs::remove_all(dossier_);
        // 13/09/2024 12:34:56
        DefinirHorlogeDateHeure([] { return 45548.0 + (12 * 3600 + 34 * 60 + 56) / 86400.0; });
    }
    void TearDown() override {
        // Undoes the clock set in SetUp and turns the shared network trace off, so neither leaks
        // into the next test.
        DefinirHorlogeDateHeure(nullptr);
        TraceReseau().SetNiveau(0);
        fs::remove_all(dossier_);
    }
    static std::vector<std::string> Lignes(const fs::path& fichier) {
        // Read in binary so the CR LF pairs reach the split unchanged.
        std::ifstream f(fichier, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        const std::string texte = s.str();
        std::vector<std::string> lignes;
        std::size_t debut = 0;
        // Each pass takes the text up to the next CR LF, and debut moves past that pair; after the
        // loop, debut sits just after the last complete line.
        for (std::size_t fin; (fin = texte.find("\r\n", debut)) != std::string::npos; debut = fin + 2)
            lignes.push_back(texte.substr(debut, fin - debut));
        // A last line without CR LF leaves debut short of the text's size, so this check catches
        // it.
        EXPECT_EQ(debut, texte.size()) << "every line ends with CR LF";
        return lignes;
    }
    fs::path dossier_;
};

TEST_F(TraceSimpleTest, FormatNiveauxEtIndentation) {
    const fs::path fichier = dossier_ / "sous" / "essai.traces";
    {
        TTraceSimple t("Essai", true, true, fichier.string());
        // At level 0 nothing is written and the file is not even created, as the check below
        // shows.
        t.Tracer("rien au niveau 0", 0);
        EXPECT_FALSE(fs::exists(fichier));
        // Raising the level with the state-lines option set writes the state line first; it is the
        // first expected line.
        t.SetNiveau(2);
        t.Tracer("un", 1);
        t.Indenter();
        // One Indenter gives two spaces after the "time stamp : " part, hence "   deux 2 x" with
        // three spaces in all.
        t.TracerFormat("deux %d %s", {2, "x"}, 2);
        // Level 3 is above the trace's level 2, so this line is dropped.
        t.Tracer("trois", 3);
        t.Desindenter();
        // The second Desindenter would go to -2; the indentation stops at 0.
        t.Desindenter();
        EXPECT_EQ(t.Indentation(), 0);
        // With Option false nothing is written; the call with true writes the single "etat" line.
        t.TracerEtat("etat", false, 1);
        t.TracerEtat("etat", true, 1);
        // Going to level 0 writes no state line, so "apres" and anything after it are absent.
        t.Desactiver();
        t.Tracer("apres", 1);
    }
    EXPECT_EQ(Lignes(fichier), (std::vector<std::string>{
                                   "13/09/2024 12:34:56 : Trace activ\xE9"
                                   "e (2).",
                                   "13/09/2024 12:34:56 : un",
                                   "13/09/2024 12:34:56 :   deux 2 x",
                                   "13/09/2024 12:34:56 : etat",
                               }));
    // Without time stamp nor state lines; the folder removed meanwhile is created again.
    fs::remove_all(dossier_);
    // The state-lines option is off here, so SetNiveau(1) adds no state line and the file holds
    // only the indented text, without a time stamp.
    TTraceSimple t("Essai", false, false, fichier.string());
    t.SetNiveau(1);
    t.Indenter();
    t.Tracer("ligne", 1);
    EXPECT_EQ(Lignes(fichier), (std::vector<std::string>{"  ligne"}));
}

// A line the file cannot take is lost without stopping anything; the loss goes to the error sink once for a
// run of losses, and again after a line went through.
// A trace the superuser's window starts in a service account's folder (a folder on its way missing): the
// folder and the file it makes are that account's, which goes on writing them.
TEST_F(TraceSimpleTest, CeQueLeSuperutilisateurCreeResteAuCompteDuDossier) {
    // Making files owned by another account needs the superuser, so the test is skipped otherwise.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make files for another account";
    const std::optional<compte_essai::TCompte> service = compte_essai::AutreCompte();
    if (!service) GTEST_SKIP() << "no account \"daemon\" on this machine";
    fs::create_directories(dossier_);
    // The top folder goes to the service account while "sous" is still missing, so the trace
    // itself must create that folder.
    ASSERT_EQ(chown(dossier_.c_str(), service->Uid, service->Gid), 0);
    const fs::path fichier = dossier_ / "sous" / "essai.traces";
    {
        TTraceSimple t("Essai", false, false, fichier.string());
        t.SetNiveau(1);
        t.Tracer("un", 1);
    }
    // Both the folder and the file the trace created must belong to the folder owner's uid.
    for (const fs::path& p : {dossier_ / "sous", fichier}) {
        struct stat etat {};
        ASSERT_EQ(stat(p.c_str(), &etat), 0) << p;
        EXPECT_EQ(etat.st_uid, service->Uid) << p;
    }
    // The child switches to the service account and checks that it can write the file; exit 100
    // means the switch failed, 1 means no write access.
    const pid_t enfant = fork();
    if (enfant == 0) {
        if (!compte_essai::DevenirAutreCompte(*service)) _exit(100);
        _exit(access(fichier.c_str(), W_OK) == 0 ? 0 : 1);
    }
    EXPECT_EQ(compte_essai::IssueEnfant(enfant), 0);
}

TEST_F(TraceSimpleTest, UneLignePerdueEstSignaleeUneFoisParSerie) {
    fs::create_directories(dossier_);
    // A regular file, so a path that uses it as a folder cannot be created.
    std::ofstream(dossier_ / "fichier") << "x";
    struct Cas {
        const char* nom;
        std::string fichier;
        const char* raison;
    };
    // One case fails at creating the folder, the other opens /dev/full, whose writes fail for lack
    // of space; raison is looked for as a substring of the report.
    const Cas cas[] = {
        {"dossier dans un fichier", (dossier_ / "fichier" / "x.traces").string(), "dossier impossible"},
        {"disque plein", "/dev/full", "incompl"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A fresh collector for each case, so the report count starts again at 0.
        TPuitsErreursCollecteur puits;
        TTraceSimple perdue("Perdue", false, true, c.fichier);
        perdue.SetNiveau(9);
        // The first loss must not raise anything.
        EXPECT_NO_THROW(perdue.Tracer("perdue", 1));
        perdue.Tracer("perdue aussi", 1);
        // The second loss belongs to the same run, so it adds no report.
        ASSERT_EQ(puits.Erreurs().size(), 1u);
        EXPECT_EQ(puits.Erreurs()[0].Origine, "Trace Perdue");
        EXPECT_NE(puits.Erreurs()[0].Texte.find(c.fichier), std::string::npos) << puits.Erreurs()[0].Texte;
        EXPECT_NE(puits.Erreurs()[0].Texte.find(c.raison), std::string::npos) << puits.Erreurs()[0].Texte;
        // A line that goes through ends the run: the next loss is reported again.
        perdue.DefinirNomFichier((dossier_ / "bon.traces").string());
        // A line that goes through ends the run, so the loss after it makes a second report.
        perdue.Tracer("passe", 1);
        perdue.DefinirNomFichier(c.fichier);
        perdue.Tracer("perdue encore", 1);
        EXPECT_EQ(puits.Erreurs().size(), 2u);
    }
    // Each of the two cases wrote "passe" once to this file, hence 2 lines.
    EXPECT_EQ(Lignes(dossier_ / "bon.traces").size(), 2u);
}

// A file whose last line was cut short (a full disk, a kill): the next line starts on a line of its own.
TEST_F(TraceSimpleTest, UneLigneCoupeeNEstPasColleeALaSuivante) {
    fs::create_directories(dossier_);
    const fs::path chemin = dossier_ / "coupee.traces";
    // The existing file ends in "coup" without CR LF, as after an interrupted write.
    std::ofstream(chemin, std::ios::binary) << "complete\r\ncoup";
    TTraceSimple t("Coupee", false, false, chemin.string());
    t.SetNiveau(9);
    t.Tracer("suivante", 1);
    t.Tracer("encore", 1);
    const std::vector<std::string> lignes = Lignes(chemin);
    // Four lines: the two old ones, with "coup" kept on its own line, then the two new ones. This
    // shows the trace ended the cut line before writing.
    ASSERT_EQ(lignes.size(), 4u);
    EXPECT_EQ(lignes[1], "coup");
    EXPECT_NE(lignes[2].find("suivante"), std::string::npos) << lignes[2];
    EXPECT_NE(lignes[3].find("encore"), std::string::npos) << lignes[3];
}

// A trace the administrator linked elsewhere: a link to no file yet has that file made, one to the standard
// error writes there, even where that is a pipe; the lines land, nothing is said lost.
TEST_F(TraceSimpleTest, UnLienDeLAdministrateurEstSuiviCommeLeSystemeLeFerait) {
    fs::create_directories(dossier_ / "ailleurs");
    // A dangling link: its target in "ailleurs" does not exist yet.
    fs::create_symlink(dossier_ / "ailleurs" / "pendant.traces", dossier_ / "pendant.traces");
    fs::create_symlink("/dev/stderr", dossier_ / "erreurs.traces");
    int tube[2] = {-1, -1};
    ASSERT_EQ(pipe(tube), 0);
    TPuitsErreursCollecteur puits;
    for (const char* nom : {"pendant.traces", "erreurs.traces"}) {
        // Standard error is pointed at the pipe while the trace writes, so the link to /dev/stderr
        // lands in the pipe; the saved descriptor is put back after each name.
        const int erreurs = dup(2);
        ASSERT_EQ(dup2(tube[1], 2), 2);
        TTraceSimple t("Lien", false, false, (dossier_ / nom).string());
        t.SetNiveau(1);
        t.Tracer(nom, 1);
        dup2(erreurs, 2);
        close(erreurs);
    }
    // Closing the write end lets read return 0 instead of blocking when nothing was written.
    close(tube[1]);
    EXPECT_TRUE(puits.Erreurs().empty()) << puits.Erreurs()[0].Texte;
    EXPECT_EQ(Lignes(dossier_ / "ailleurs" / "pendant.traces"), (std::vector<std::string>{"pendant.traces"}));
    char octets[64] = {};
    const ssize_t n = read(tube[0], octets, sizeof octets);
    close(tube[0]);
    // The pipe holds exactly the one line with its CR LF and no time stamp, since the time-stamp
    // option is off.
    EXPECT_EQ(std::string(octets, n > 0 ? static_cast<std::size_t>(n) : 0), "erreurs.traces\r\n");
}

TEST_F(TraceSimpleTest, ListeDesTraces) {
    // Counted from the size before, because other traces, such as the network trace, may already
    // be in the list.
    const auto avant = TTraceSimple::Traces().size();
    {
        TTraceSimple a("A", false, false, (dossier_ / "a").string());
        const auto traces = TTraceSimple::Traces();
        EXPECT_EQ(traces.size(), avant + 1);
        // A new trace goes to the end of the list, which keeps creation order.
        EXPECT_EQ(traces.back(), &a);
    }
    // The destructor took the trace out of the list.
    EXPECT_EQ(TTraceSimple::Traces().size(), avant);
}

// The network trace at levels 0, 2 and 9, written by a communication: activation lines at 1, a socket line at
// 2 (written here as the TCP client writes it), orders at 9.
TEST_F(TraceSimpleTest, TraceReseauAuxNiveaux029) {
    // TraceReseau is shared by the whole process; its file name is saved here and set back at the
    // end of the test.
    TTraceSimple& t = TraceReseau();
    EXPECT_EQ(t.Nom(), "Reseau");
    const std::string ancien = t.NomFichier();
    // 14 is the length of ".Reseau.traces".
    EXPECT_TRUE(ancien.size() > 14 && ancien.substr(ancien.size() - 14) == ".Reseau.traces") << ancien;
    for (const int niveau : {0, 2, 9}) {
        const fs::path fichier = dossier_ / ("niveau" + std::to_string(niveau)) / "programme.Reseau.traces";
        // Turning the level off before changing file makes the state line for the new level land
        // in the new file.
        t.SetNiveau(0);
        t.DefinirNomFichier(fichier.string());
        t.SetNiveau(niveau);
        {
            // The communication object writes its activation lines and its order lines through the
            // network trace.
            TCommunicationIp c(TCommunicationIp::kGenreTcp);
            c.Activer();
            t.Tracer("TCommunicationTcpClient.ConnexionSocket() --->", 2);
            c.EnvoyerOrdre({3, 2}, CM_DEMANDER_HOST, 0);
            c.Desactiver(MDA_Aucun, false);
        }
        t.SetNiveau(0);
        // At level 0 no file exists, so no line can match.
        const std::vector<std::string> lignes =
            fs::exists(fichier) ? Lignes(fichier) : std::vector<std::string>{};
        const auto contient = [&](std::string_view morceau) {
            return std::any_of(lignes.begin(), lignes.end(),
                               [&](const std::string& l) { return l.find(morceau) != std::string::npos; });
        };
        EXPECT_EQ(contient("Trace activ\xE9"
                           "e"),
                  niveau > 0);
        EXPECT_EQ(contient(").Activer () --->"), niveau >= 1);
        // Two leading spaces show the lines written between the ---> and <--- lines are indented.
        EXPECT_EQ(contient("  TCommunicationIp("), niveau >= 1) << "indented between ---> and <---";
        EXPECT_EQ(contient("ConnexionSocket"), niveau >= 2);
        EXPECT_EQ(contient(".EnvoyerOrdre (Ordre : CM_DEMANDER_HOST)"), niveau >= 9);
        if (niveau == 0) {
            EXPECT_FALSE(fs::exists(fichier));
        }
    }
    // Points the shared trace back at its own file.
    t.DefinirNomFichier(ancien);
}

TEST_F(TraceSimpleTest, NiveauDeLaTraceReseauDansLeMagasin) {
    // The machine scope of the settings store is redirected to the test folder, so it starts
    // empty; the old value is restored at the end.
    const char* ancien = std::getenv(plateforme::kVariableReglagesMachine);
    const std::optional<std::string> sauve = ancien ? std::optional<std::string>(ancien) : std::nullopt;
    setenv(plateforme::kVariableReglagesMachine, (dossier_ / "reglages").c_str(), 1);
    RelireNiveauTraceReseau();
    // The value is absent, so the level is 0.
    EXPECT_EQ(TraceReseau().Niveau(), 0);
    // The key is written in lower case, while kCleNiveauTraces is mixed case; the level reading
    // back as 9 shows the key is matched regardless of case.
    ASSERT_TRUE(plateforme::EcrireEntierReglage(plateforme::EPorteeReglages::Machine,
                                                "software\\ombrelys\\traces", "Reseau", 9));
    RelireNiveauTraceReseau();
    EXPECT_EQ(TraceReseau().Niveau(), 9);
    // Any value of the double word: 9 and above write everything; what is no such number turns it off,
    // with a notice.
    const struct {
        const char* Valeur;
        int Niveau;
        bool Avis;
    } cas[] = {{"3", 3, false},         {"10", 9, false}, {"255", 9, false}, {"4294967295", 9, false},
               {"4294967296", 0, true}, {"-1", 0, true},  {"tout", 0, true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Valeur);
        ASSERT_TRUE(plateforme::EcrireTexteReglage(plateforme::EPorteeReglages::Machine,
                                                   "software\\ombrelys\\traces", "Reseau", c.Valeur));
        TPuitsErreursCollecteur puits;
        // LireNiveauTrace only reads the value; the trace's own level is not changed by it.
        EXPECT_EQ(LireNiveauTrace("Reseau"), c.Niveau);
        EXPECT_EQ(puits.Textes().empty(), !c.Avis) << testing::PrintToString(puits.Textes());
    }
    TraceReseau().SetNiveau(0);
    if (sauve)
        setenv(plateforme::kVariableReglagesMachine, sauve->c_str(), 1);
    else
        unsetenv(plateforme::kVariableReglagesMachine);
}

TEST(NomFichierTraceReseauTest, ExtensionRemplacee) {
    // The ".exe" extension is replaced, and a folder that already ends in a slash gets no second
    // one.
    EXPECT_EQ(NomFichierTraceReseau("/opt/tv/bin/serveur.exe", "/opt/tv/bin/"),
              "/opt/tv/bin/serveur.Reseau.traces");
    // A name without an extension just gets the suffix, and the file goes to the program folder,
    // not to the executable's folder.
    EXPECT_EQ(NomFichierTraceReseau("/opt/tv/bin/serveur", "/var/lib/tv"),
              "/var/lib/tv/serveur.Reseau.traces");
}

TEST(HorlogeTest, Textes) {
    // A date-time is a count of days whose fraction gives the time: .75 is 18:00:00, and .5 plus
    // one second is 12:00:01.
    EXPECT_EQ(TexteDateHeureSecondes(0), "30/12/1899 00:00:00");
    EXPECT_EQ(TexteDateHeureSecondes(45000.75), "15/03/2023 18:00:00");
    EXPECT_EQ(TexteHeure(45000.5 + 1.0 / 86400), "12:00:01");
    const double maintenant = MaintenantDateHeure();
    // The real clock is only checked against a rough lower bound.
    EXPECT_GT(maintenant, 45000.0);
}

TEST(HorlogeTest, ToTheSecond) {
    // Half a day is noon.
    const double midi = 45000.5;
    const double seconde = 1.0 / 86400;
    struct TCas {
        double DateHeure;
        double Attendu;
    } const cas[] = {
        {midi, midi},                                             // a whole second stays as it is
        {45000.25, 45000.25},                                     // ... exactly
        {midi + 0.001 * seconde, midi},                           // a millisecond dropped
        {midi + 0.999 * seconde, midi},                           // ... up to the last one
        {midi + seconde - 1e-12, midi + seconde},                 // a hair below a second is that second
        {45001.0 - 0.0005 * seconde, 45000.0 + 86399 * seconde},  // the day's last second
        {45001.0 - 1e-12, 45001.0},                               // ... a hair below midnight is the next day
        {0.0, 0.0},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.DateHeure);
        // The fraction below a second is dropped, but a value within a hair of the next second
        // counts as that second, so a floating-point error cannot lose a second or a day.
        EXPECT_DOUBLE_EQ(DateHeureALaSeconde(c.DateHeure), c.Attendu);
    }
}

}  // namespace

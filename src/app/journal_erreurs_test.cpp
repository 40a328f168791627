// The program's error sink: each error a line of the program's log and of the daily journal "Erreurs"; a
// journal that cannot be written loses nothing else.
#include "app/journal_erreurs.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/environnement_test.h"
#include "platform/files/dossier_programme.h"
#include "platform/files/place_disque.h"
#include "platform/interface_utilisateur.h"
#include "webserver/journals/journaux_test_outils.h"

namespace {

class JournalErreurs : public testing::Test {
  protected:
    JournalErreurs() : ancien_(plateforme::DossierProgramme()) {
        plateforme::DefinirDossierProgramme(Dossier.Chemin.string() + "/");
    }
    ~JournalErreurs() override { plateforme::DefinirDossierProgramme(ancien_); }

    std::string Journal() const {
        std::ifstream f(Dossier.Chemin / "journaux" / "Erreurs" / "2026-03-07.log", std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

    TDossierTemporaire Dossier{"journal_erreurs"};
    journaux::test::THorlogeManuelle Horloge;
    TJournalErreursProgramme Puits{&Horloge};

  private:
    std::string ancien_;
};

TEST_F(JournalErreurs, EachErrorIsALineOfTheLogAndOfTheDailyJournal) {
    const TRemplacementPuitsErreurs remplacement(Puits);
    testing::internal::CaptureStderr();
    SignalerErreur("HTTP",
                   "connexion abandonn\xE9"
                   "e");                                // CP1252
    SignalerErreur("", "d\xC3\xA9j\xC3\xA0 en UTF-8");  // an exception's message
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "HTTP : connexion abandonn\xC3\xA9"
              "e\nd\xC3\xA9j\xC3\xA0 en UTF-8\n");
    EXPECT_EQ(Journal(),
              "09:05:03 | HTTP : connexion abandonn\xE9"
              "e\r\n09:05:03 | d\xE9j\xE0 en UTF-8\r\n");
}

TEST_F(JournalErreurs, AJournalThatCannotBeWrittenLeavesTheErrorInTheLog) {
    // A file where the journal's folder should be.
    std::filesystem::create_directories(Dossier.Chemin / "journaux");
    std::ofstream(Dossier.Chemin / "journaux" / "Erreurs") << "x";
    const TRemplacementPuitsErreurs remplacement(Puits);
    testing::internal::CaptureStderr();
    SignalerErreur("Trace", "perdue");
    const std::string sortie = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sortie.rfind("Trace : perdue\nJournal des erreurs : ", 0), 0u) << sortie;
}

// A full disk: each error stays in the log, and the journal's failure is said once, not with each error
// after it; once room comes back the line the disk cut is ended before the next one, and a new failure is
// said again.
TEST_F(JournalErreurs, AFullDiskIsSaidOnceAndItsCutLineIsNotGluedToTheNext) {
    const TRemplacementPuitsErreurs remplacement(Puits);
    SignalerErreur("A", "avant");
    const auto compter = [](const std::string& Texte, const std::string& Morceau) {
        std::size_t n = 0;
        for (std::size_t p = Texte.find(Morceau); p != std::string::npos; p = Texte.find(Morceau, p + 1))
            ++n;
        return n;
    };
    testing::internal::CaptureStderr();
    {
        plateforme::TDisquePleinEssai disque(5);
        for (int i = 0; i < 19; ++i)
            SignalerErreur("B", "perdue " + std::to_string(i));
    }
    std::string sortie = testing::internal::GetCapturedStderr();
    EXPECT_EQ(compter(sortie, "B : perdue "), 19u) << sortie;
    EXPECT_EQ(compter(sortie, "Journal des erreurs : "), 1u) << sortie;
    EXPECT_NE(sortie.find("No space left on device"), std::string::npos) << sortie;
    SignalerErreur("C", "apr\xe8s");
    EXPECT_EQ(Journal(), "09:05:03 | A : avant\r\n09:05\r\n09:05:03 | C : apr\xe8s\r\n");
    testing::internal::CaptureStderr();
    {
        plateforme::TDisquePleinEssai disque(0);
        SignalerErreur("D", "perdue");
        SignalerErreur("D", "perdue");
    }
    sortie = testing::internal::GetCapturedStderr();
    EXPECT_EQ(compter(sortie, "Journal des erreurs : "), 1u) << sortie;
}

// The journal lines of the layers below join the errors: in the log and in the journal "Erreurs", each
// converted once.
// When the process has no descriptor left (a web server at the end of them), what is said still reaches the
// journal, the event journal's own failure among it: in the day's file, or in a new day's.
TEST_F(JournalErreurs, SansDescripteurLibreLaLigneAtteintQuandMemeLeJournal) {
    const TRemplacementPuitsErreurs remplacement(Puits);
    SignalerErreur("A", "avant");
    // The sanitizers' run-time opens files the first time it meets a type: the journal's failure is met once
    // before (a file in the place of its folder for a moment).
    const std::filesystem::path erreurs = Dossier.Chemin / "journaux" / "Erreurs";
    std::filesystem::rename(erreurs, erreurs.string() + ".vrai");
    std::ofstream(erreurs) << "x";
    SignalerErreur("A", "essai");
    std::filesystem::remove(erreurs);
    std::filesystem::rename(erreurs.string() + ".vrai", erreurs);
    for (const bool nouveauJour : {false, true}) {
        SCOPED_TRACE(nouveauJour ? "a new day's file" : "the day's file");
        const pid_t fils = ::fork();
        if (fils == 0) {
            if (nouveauJour) Horloge.Regler(2026, 3, 8, 0, 0, 1);
            // A limit just above the descriptors in use (the reserve's among them), every one below it taken.
            const int libre = ::dup(0);
            ::close(libre);
            rlimit limite{};
            ::getrlimit(RLIMIT_NOFILE, &limite);
            limite.rlim_cur = static_cast<rlim_t>(libre + 8);
            if (::setrlimit(RLIMIT_NOFILE, &limite) != 0) ::_exit(2);
            while (::dup(0) >= 0) {
            }
            SignalerErreur("Journaux", "Impossible d'ouvrir evenements : Too many open files");
            ::_exit(0);
        }
        int etat = 0;
        ASSERT_EQ(::waitpid(fils, &etat, 0), fils);
        ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << etat;
        std::ifstream f(
            Dossier.Chemin / "journaux" / "Erreurs" / (nouveauJour ? "2026-03-08.log" : "2026-03-07.log"),
            std::ios::binary);
        std::ostringstream lu;
        lu << f.rdbuf();
        EXPECT_NE(lu.str().find("| Journaux : Impossible d'ouvrir evenements : Too many open files\r\n"),
                  std::string::npos)
            << lu.str();
    }
}

TEST_F(JournalErreurs, JournalLinesOfTheLayersBelowGoToTheSink) {
    const TRemplacementPuitsErreurs remplacement(Puits);
    {
        const TJournalVersPuits versPuits;
        testing::internal::CaptureStderr();
        plateforme::JournaliserLigne(
            "Ordre de modification refus\xE9 : table 3, article 8, cr\xE9"
            "ation : cl\xE9 unique 2");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Journal : Ordre de modification refus\xC3\xA9 : table 3, article 8, cr\xC3\xA9"
                  "ation : cl\xC3\xA9 unique 2\n");
    }
    EXPECT_EQ(Journal(),
              "09:05:03 | Journal : Ordre de modification refus\xE9 : table 3, article 8, cr\xE9"
              "ation : cl\xE9 unique 2\r\n");
    // Once the route is gone, a line is the platform's own again.
    testing::internal::CaptureStderr();
    plateforme::JournaliserLigne("seul");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[journal] seul\n");
}

// The route ends while another thread writes journal lines through it (the end of the program with a thread
// still journaling): the end waits for the line being written, and a line that comes after goes to the
// sink; nothing touches the ended object (the sanitizer watches).
TEST(JournalVersPuits, EndsSafelyWhileAnotherThreadJournals) {
    struct TCompteur : IPuitsErreurs {
        void Recevoir(const TErreurSignalee&) override { ++Recues; }
        std::atomic<int> Recues{0};
    } compteur;
    const TRemplacementPuitsErreurs remplacement(compteur);
    testing::internal::CaptureStderr();  // the lines between two routes are the platform's own
    std::atomic<bool> arret{false};
    std::atomic<int> ecrites{0};
    std::thread ecrivain([&] {
        for (int i = 0; !arret; ++i) {
            plateforme::JournaliserLigne("ligne " + std::to_string(i));  // each its own: none capped
            ++ecrites;
        }
    });
    for (int fin = 0; fin < 5000; ++fin) {
        auto versPuits = std::make_unique<TJournalVersPuits>();
        // At least one line through this route before its end.
        const int avant = compteur.Recues;
        while (compteur.Recues == avant) std::this_thread::yield();
        versPuits.reset();
    }
    arret = true;
    ecrivain.join();
    testing::internal::GetCapturedStderr();
    EXPECT_GT(ecrites.load(), 0);
}

}  // namespace

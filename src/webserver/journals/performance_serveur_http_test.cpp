/*
 * Tests the per-minute recorder against a clock the fixture sets and a temporary program folder.
 * Each test places the clock, feeds request time and byte counts, and reads back the log files.
 * Together they check that a minute is written only by an add in a later minute, that the page
 * header is written once, that files are named after the stored day, that rates wrap in 32 bits,
 * and that a failed write throws but keeps the new minute. The fixture base supplies horloge_,
 * dossier_, Lire and Existe.
 */
#include "webserver/journals/performance_serveur_http.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "webserver/journals/fichier_journal.h"
#include "webserver/journals/journaux_test_outils.h"

namespace {

class PerformanceTest : public journaux::test::DossierProgrammeTemporaire {
  protected:
    // Path of a log file in the performance folder under the temporary program folder.
    std::string Fichier(const std::string& Nom) { return dossier_ + "journaux/performance/" + Nom; }
    // The file without its page header and script.
    std::string Lignes(const std::string& Nom, const std::string& Entete) {
        // Checks that the file starts with the expected header and returns what follows it. The
        // std::min keeps substr from throwing when the file is shorter than the header, so a short
        // file fails the EXPECT instead.
        const std::string tout = Lire(Fichier(Nom));
        EXPECT_EQ(tout.substr(0, Entete.size()), Entete);
        return tout.substr(std::min(Entete.size(), tout.size()));
    }
    // The expected top of a cpu file: the shared page header, then the processor script.
    static std::string EnteteCpu() {
        return Class_Performance_Serveurhttp::ComposerEntete() +
               Class_Performance_Serveurhttp::ComposerScriptCpu();
    }
    // The expected top of a bandwidth file: the shared page header, then the bandwidth script.
    static std::string EnteteDebit() {
        return Class_Performance_Serveurhttp::ComposerEntete() +
               Class_Performance_Serveurhttp::ComposerScriptDebit();
    }
};

// The minute is padded to two digits and the hour is not, so 9:07 gives "9.07" and 0:10 gives
// "0.10".
TEST_F(PerformanceTest, TimeOfALine) {
    EXPECT_EQ(Class_Performance_Serveurhttp::TexteHeure(14, 35), "14.35");
    EXPECT_EQ(Class_Performance_Serveurhttp::TexteHeure(14, 5), "14.05");
    EXPECT_EQ(Class_Performance_Serveurhttp::TexteHeure(9, 7), "9.07");
    EXPECT_EQ(Class_Performance_Serveurhttp::TexteHeure(0, 10), "0.10");
}

// The adds are spread over 14:05:10 and 14:05:50 to show that seconds never split a minute.
TEST_F(PerformanceTest, SameMinuteAccumulatesNextMinuteWritesIt) {
    horloge_.Regler(2026, 3, 7, 14, 5, 0);
    Class_Performance_Serveurhttp p(&horloge_);
    horloge_.Regler(2026, 3, 7, 14, 5, 10);
    p.AjouterTemps(10000000);
    p.AjouterFluxEntrant(5000000);
    horloge_.Regler(2026, 3, 7, 14, 5, 50);
    p.AjouterTemps(20000000);       // 30 s in all: 50 %
    p.AjouterFluxEntrant(2500000);  // 7,500,000 bytes: 1000 kbit/s
    p.AjouterFluxSortant(22500);    // 3 kbit/s
    // Until a later minute's add arrives, not even the journaux folder exists.
    EXPECT_FALSE(Existe(dossier_ + "journaux"));
    EXPECT_EQ(p.Temps(), 30000000u);

    // This add in 14:06 writes 14:05, then restarts the counters with its own 7 outgoing bytes.
    horloge_.Regler(2026, 3, 7, 14, 6, 1);
    p.AjouterFluxSortant(7);
    EXPECT_EQ(p.Minute(), 6u);
    EXPECT_EQ(p.Temps(), 0u);
    EXPECT_EQ(p.FluxEntrant(), 0u);
    EXPECT_EQ(p.FluxSortant(), 7u);

    // Each script call is followed by an empty line, hence the "\r\n\r\n".
    EXPECT_EQ(Lignes("cpu_2026-03-07.log", EnteteCpu()),
              "<script>document.write (Afficher_Ligne_Cpu (14.05,50));</script>\r\n\r\n");
    EXPECT_EQ(Lignes("bandwith_2026-03-07.log", EnteteDebit()),
              "<script>AjouterEvenementEntrant (14.05,1000);</script>\r\n\r\n"
              "<script>AjouterEvenementSortant (14.05,3);</script>\r\n\r\n");

    // The next rollover appends, without a second header.
    horloge_.Regler(2026, 3, 7, 14, 7, 0);
    // The 14:06 minute is written because it had an add. Its 7 bytes give 56 div 60000 = 0 kbit/s,
    // and its zero time gives 0 %.
    p.AjouterTemps(1);
    EXPECT_EQ(Lignes("bandwith_2026-03-07.log", EnteteDebit()),
              "<script>AjouterEvenementEntrant (14.05,1000);</script>\r\n\r\n"
              "<script>AjouterEvenementSortant (14.05,3);</script>\r\n\r\n"
              "<script>AjouterEvenementEntrant (14.06,0);</script>\r\n\r\n"
              "<script>AjouterEvenementSortant (14.06,0);</script>\r\n\r\n");
    EXPECT_EQ(Lignes("cpu_2026-03-07.log", EnteteCpu()),
              "<script>document.write (Afficher_Ligne_Cpu (14.05,50));</script>\r\n\r\n"
              "<script>document.write (Afficher_Ligne_Cpu (14.06,0));</script>\r\n\r\n");
}

// The constructor's minute 8:00 received no add, so the rollover at 9:30 creates neither a file
// nor the folder.
TEST_F(PerformanceTest, AMinuteWithoutRequestsWritesNothing) {
    horloge_.Regler(2026, 3, 7, 8, 0, 0);
    Class_Performance_Serveurhttp p(&horloge_);
    horloge_.Regler(2026, 3, 7, 9, 30, 0);
    p.AjouterTemps(600000);
    EXPECT_FALSE(Existe(dossier_ + "journaux/performance"));
}

// 1,200,000 µs div 600,000 gives 2 % for 23:59, written after midnight into the 2026-12-31 files.
TEST_F(PerformanceTest, MidnightWritesToTheStoredDaysFiles) {
    horloge_.Regler(2026, 12, 31, 23, 59, 30);
    Class_Performance_Serveurhttp p(&horloge_);
    p.AjouterTemps(1200000);
    horloge_.Regler(2027, 1, 1, 0, 0, 5);
    p.AjouterTemps(1);
    EXPECT_EQ(Lignes("cpu_2026-12-31.log", EnteteCpu()),
              "<script>document.write (Afficher_Ligne_Cpu (23.59,2));</script>\r\n\r\n");
    EXPECT_TRUE(Existe(Fichier("bandwith_2026-12-31.log")));
    // The new year must not be combined with the stored month and day.
    EXPECT_FALSE(Existe(Fichier("cpu_2027-12-31.log")));
    EXPECT_FALSE(Existe(Fichier("cpu_2027-01-01.log")));
}

// Only the month differs, yet the minute rolls over: Temps restarts at 600000 and the March file
// is written.
TEST_F(PerformanceTest, SameTimeOfAnotherDayIsANewMinute) {
    horloge_.Regler(2026, 3, 7, 10, 0, 0);
    Class_Performance_Serveurhttp p(&horloge_);
    p.AjouterTemps(600000);
    horloge_.Regler(2026, 4, 7, 10, 0, 0);
    p.AjouterTemps(600000);
    EXPECT_EQ(p.Temps(), 600000u);
    EXPECT_TRUE(Existe(Fichier("cpu_2026-03-07.log")));
}

// 600,000,000 x 8 = 4,800,000,000 wraps to 505,032,704, and div 60000 gives 8417.
TEST_F(PerformanceTest, RatesWrapInThirtyTwoBits) {
    horloge_.Regler(2026, 3, 7, 10, 0, 0);
    Class_Performance_Serveurhttp p(&horloge_);
    p.AjouterFluxEntrant(600000000);  // x 8 wraps past 2^32
    horloge_.Regler(2026, 3, 7, 10, 1, 0);
    p.AjouterTemps(1);
    const std::uint32_t attendu = static_cast<std::uint32_t>(600000000u * 8u) / 60000u;
    EXPECT_EQ(Lignes("bandwith_2026-03-07.log", EnteteDebit()),
              "<script>AjouterEvenementEntrant (10.00," + std::to_string(attendu) +
                  ");</script>\r\n\r\n<script>AjouterEvenementSortant (10.00,0);</script>\r\n\r\n");
}

TEST_F(PerformanceTest, PageHeaders) {
    const std::string entete = Class_Performance_Serveurhttp::ComposerEntete();
    // 41 is the length of the three expected lines: 8 + 8 + 25 characters.
    EXPECT_EQ(entete.substr(0, 41), "<html>\r\n<head>\r\n<title>Ombrelys</title>\r\n");
    EXPECT_NE(entete.find("<style id=\"Style\" type=\"text/css\">"), std::string::npos);
    const std::string cpu = Class_Performance_Serveurhttp::ComposerScriptCpu();
    EXPECT_EQ(cpu.substr(0, 8), "<body>\r\n");
    EXPECT_NE(cpu.find("function Afficher_Ligne_Cpu (AHeure,AUtilisation)"), std::string::npos);
    EXPECT_NE(cpu.find("\"Pourcentage d'utilisation du processeur par minute\""), std::string::npos);
    const std::string debit = Class_Performance_Serveurhttp::ComposerScriptDebit();
    // "\xE9" is closed before "ception" so that the escape does not take the hex digit 'c' as part
    // of it.
    for (const char* attendu :
         {"AfficherPage ()", "function AjouterEvenementEntrant (AHeure,ABandwith)",
          "function AjouterEvenementSortant (AHeure,ABandwith)", "new Array (10000)", "450 kbit/s",
          "en r\xE9"
          "ception sur le serveur",
          "en \xE9mission du serveur", "id=\"Sortant\"", "id=\"Entrant\""})
        EXPECT_NE(debit.find(attendu), std::string::npos) << attendu;
}

// A file named performance stands where the folder should be, so the rollover write fails.
TEST_F(PerformanceTest, AFailedWriteRaisesAndTheNewMinuteIsKept) {
    horloge_.Regler(2026, 3, 7, 10, 0, 0);
    Class_Performance_Serveurhttp p(&horloge_);
    p.AjouterTemps(600000);
    std::filesystem::create_directories(dossier_ + "journaux");
    std::ofstream(dossier_ + "journaux/performance") << "x";  // a file where the folder should be
    horloge_.Regler(2026, 3, 7, 10, 1, 0);
    EXPECT_THROW(p.AjouterTemps(5), journaux::EInOutError);
    // The throw comes after the new minute is stored: minute 1 with the 5 µs that caused the
    // rollover.
    EXPECT_EQ(p.Minute(), 1u);
    EXPECT_EQ(p.Temps(), 5u);
    p.AjouterTemps(5);  // same minute: no new attempt
    EXPECT_EQ(p.Temps(), 10u);
}

}  // namespace

/*
 * Tests TCustomTraceur on memory tracers: the byte layout of a line, the counter and its widening,
 * the clock, empty and inactive cases, the operations and the level's floor. The TraceurFichier
 * fixture then runs the file cases in a folder of its own: creation and sharing, the fallback to
 * memory and its report, and lines lost on a full device or disk. The bounded memory stream and
 * the default tracer come last. Contenu casts the stream to TMemoryStream, so it is only called on
 * tracers writing to memory. Fixe pins the clock so stamps compare byte for byte.
 */
#include "foundation/trace/traceur.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/results/puits_erreurs.h"
#include "foundation/text/code_page_erreur.h"
#include "foundation/trace/traceur_par_defaut.h"
#include "platform/files/place_disque.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_fichier.h"
#include "platform/streams/flux_memoire.h"

namespace {

std::string Contenu(TCustomTraceur& t) {
    auto& flux = static_cast<plateforme::TMemoryStream&>(t.Flux());
    return std::string(reinterpret_cast<const char*>(flux.Memory()), static_cast<size_t>(flux.Size()));
}

THorodatage Fixe() {
    // The fields are in the order day, month, year, hour, minute, second, so the stamp reads
    // "05/03/24 07:08:09".
    return THorodatage{5, 3, 2024, 7, 8, 9};
}

TEST(CustomTraceur, LinesFollowTheFormatByteForByte) {
    struct Cas {
        const char* nom;
        bool compteur, horodatage;
        int32_t niveau, espaces;
        int lignesAvant;
        const char* texte;
        const char* attendu;
    };
    // In "twelfth line" eleven lines come first, so the counter shows 12 and level 2 adds four
    // spaces. In "three spaces per level" the final CR LF is followed by the indent too, leaving a
    // line of six spaces before the closing CR LF.
    const Cas cas[] = {
        {"plain", false, false, 0, 2, 0, "x", "x\r\n"},
        {"twelfth line, counter, level 2", true, false, 2, 2, 11, "x", "[    12 ]     x\r\n"},
        {"first line is 1", true, false, 0, 2, 0, "x", "[     1 ] x\r\n"},
        {"time stamp", false, true, 0, 2, 0, "x", "05/03/24 07:08:09 | x\r\n"},
        {"counter, stamp and level", true, true, 1, 2, 2, "x", "[     3 ] 05/03/24 07:08:09 |   x\r\n"},
        {"multi-line text indented alike", false, false, 1, 2, 0, "a\r\nb", "  a\r\n  b\r\n"},
        {"lone CR and LF unchanged", false, false, 1, 2, 0, "a\rb\nc", "  a\rb\nc\r\n"},
        {"three spaces per level", false, false, 2, 3, 0, "a\r\nb\r\n", "      a\r\n      b\r\n      \r\n"},
        {"multi-line at level 0 unchanged", false, false, 0, 2, 0, "a\r\nb", "a\r\nb\r\n"},
        {"no spaces per level", false, false, 3, 0, 0, "a\r\nb", "a\r\nb\r\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TCustomTraceur t;
        t.SetHorloge(Fixe);
        // These lines are written with the counter hidden, yet they still advance it, as the count
        // check at the end shows.
        for (int i = 0; i < c.lignesAvant; ++i)
            t.TracerLigne("-");
        // The content is kept here so the stream check covers only the bytes this line appends.
        const std::string avant = Contenu(t);
        t.AvecCompteur = c.compteur;
        t.AvecHorodatage = c.horodatage;
        t.SetNiveau(c.niveau);
        t.EspacesParNiveau = c.espaces;
        std::vector<std::string> rappels;
        t.OnTrace = [&](TCustomTraceur* emetteur, const std::string& ligne) {
            EXPECT_EQ(emetteur, &t);
            rappels.push_back(ligne);
        };
        EXPECT_EQ(t.TracerLigne(c.texte), c.attendu);
        EXPECT_EQ(Contenu(t), avant + c.attendu);
        EXPECT_EQ(rappels, std::vector<std::string>{c.attendu});
        EXPECT_EQ(t.Compteur(), c.lignesAvant + 1);
    }
}

TEST(CustomTraceur, ACounterOfMoreThanFiveDigitsWidensItsField) {
    TCustomTraceur t;
    // 123455 lines come first, so the next one is number 123456, six digits, and "%5d" widens the
    // field instead of cutting it.
    for (int i = 1; i < 123456; ++i)
        t.TracerLigne("-");
    t.AvecCompteur = true;
    EXPECT_EQ(t.TracerLigne("x"), "[ 123456 ] x\r\n");
}

TEST(CustomTraceur, TheTimeStampShowsTwoDigitFieldsOfTheLocalTime) {
    TCustomTraceur t;
    t.AvecHorodatage = true;
    t.SetHorloge([] { return THorodatage{31, 12, 2000, 23, 59, 0}; });
    EXPECT_EQ(t.TracerLigne("x"), "31/12/00 23:59:00 | x\r\n");
    t.SetHorloge(nullptr);
    const std::string ligne = t.TracerLigne("x");
    // Seventeen bytes of stamp, plus " | x" and CR LF, make 23. Only the layout is checked, since
    // the system time is unknown.
    ASSERT_EQ(ligne.size(), 23u);  // the system clock, in the same layout
    EXPECT_EQ(ligne.substr(2, 1), "/");
    EXPECT_EQ(ligne.substr(17, 6), " | x\r\n");
}

TEST(CustomTraceur, AnEmptyTextGivesNoLine) {
    TCustomTraceur t;
    int rappels = 0;
    t.OnTrace = [&](TCustomTraceur*, const std::string&) { ++rappels; };
    EXPECT_EQ(t.TracerLigne(""), "");
    // An empty block text gives no line either, even though the tag is not empty.
    EXPECT_EQ(t.OuvrirBloc("classe", ""), "");
    EXPECT_EQ(t.Compteur(), 0);
    EXPECT_EQ(t.Flux().Size(), 0);
    EXPECT_EQ(rappels, 0);
}

TEST(CustomTraceur, AnInactiveTracerProducesNothing) {
    TCustomTraceur t;
    t.Actif = false;
    EXPECT_EQ(t.TracerLigne("x"), "");
    EXPECT_EQ(t.OuvrirBloc("classe", "x"), "");
    EXPECT_EQ(t.TracerValeur("a", "b"), "");
    // Even a valid format gives nothing when the tracer is inactive.
    EXPECT_EQ(t.TracerFormat("%d", {1}), "");
    EXPECT_EQ(t.FermerBloc("classe"), "");
    EXPECT_EQ(t.Compteur(), 0);
    EXPECT_EQ(t.Flux().Size(), 0);
}

TEST(CustomTraceur, OperationsWriteTheirTextsAsLines) {
    TCustomTraceur t;
    EXPECT_EQ(t.OuvrirBloc("classe", "TObjet"), "TObjet\r\n");
    EXPECT_EQ(t.TracerValeur("Nom", "valeur"), "Nom = valeur\r\n");
    // An empty name and value still make the non-empty text " = ", so a line is written.
    EXPECT_EQ(t.TracerValeur("", ""), " = \r\n");
    EXPECT_EQ(t.TracerFormat("%s vaut %5d", {"x", 42}), "x vaut    42\r\n");
    EXPECT_EQ(t.FermerBloc("classe"), "");
    EXPECT_EQ(Contenu(t), "TObjet\r\nNom = valeur\r\n = \r\nx vaut    42\r\n");
    // The format fails before writing, so the count stays at the four lines written; FermerBloc
    // added none.
    EXPECT_THROW(t.TracerFormat("%d", {"texte"}), EConvertError);
    EXPECT_EQ(t.Compteur(), 4);
}

TEST(CustomTraceur, TheLevelIsNeverNegative) {
    TCustomTraceur t;
    for (const auto& [valeur, attendu] : {std::pair{-3, 0}, {0, 0}, {4, 4}, {-1, 0}}) {
        t.SetNiveau(valeur);
        EXPECT_EQ(t.Niveau(), attendu);
    }
}

class TraceurFichier : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep each test's folder apart, and TearDown removes the
        // folder with its files.
        dossier_ = std::filesystem::temp_directory_path() /
                   ("traceur_test_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dossier_);
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }
    static std::string Lire(const std::filesystem::path& p) {
        // The file is read in binary so the CR LF bytes arrive unchanged.
        std::ifstream f(p, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::filesystem::path dossier_;
};

TEST_F(TraceurFichier, ATraceFileStartsEmptyAndOthersMayOnlyReadIt) {
    const auto chemin = dossier_ / "trace.txt";
    // The earlier, longer content must vanish entirely, which shows the file is emptied on
    // opening, not just overwritten from its start.
    std::ofstream(chemin, std::ios::binary) << "an earlier and much longer trace\r\n";
    {
        TCustomTraceur t(chemin.string());
        EXPECT_FALSE(t.EnMemoire());
        t.TracerLigne("neuf");
        EXPECT_EQ(Lire(chemin), "neuf\r\n");
        // While the tracer holds the file, another opening for reading succeeds and one for
        // writing raises EFOpenError. The enclosing block then closes the tracer.
        EXPECT_NO_THROW(
            plateforme::TFileStream(chemin.string(), plateforme::fmOpenRead | plateforme::fmShareDenyNone));
        EXPECT_THROW(
            plateforme::TFileStream(chemin.string(), plateforme::fmOpenWrite | plateforme::fmShareDenyNone),
            plateforme::EFOpenError);
    }
    // A file name that does not exist yet is created.
    TCustomTraceur cree((dossier_ / "nouveau.txt").string());
    cree.TracerLigne("a");
    EXPECT_EQ(Lire(dossier_ / "nouveau.txt"), "a\r\n");
}

TEST_F(TraceurFichier, AFileThatCannotBeOpenedGivesAMemoryStream) {
    // The folder "absent" is never created, so the file cannot be made.
    TCustomTraceur t((dossier_ / "absent" / "trace.txt").string());
    EXPECT_TRUE(t.EnMemoire());
    EXPECT_EQ(t.TracerLigne("x"), "x\r\n");
    EXPECT_EQ(Contenu(t), "x\r\n");
}

TEST_F(TraceurFichier, TheReasonAFileCouldNotBeOpenedIsKeptAndReported) {
    const auto chemin = dossier_ / "absent" / "trace.txt";
    // The collector is in place before the tracer, because the failed opening is reported during
    // construction.
    TPuitsErreursCollecteur puits;
    TCustomTraceur t(chemin.string());
    EXPECT_TRUE(t.EnMemoire());
    EXPECT_NE(t.ErreurFichier().find(chemin.string()), std::string::npos) << t.ErreurFichier();
    ASSERT_EQ(puits.Erreurs().size(), 1u);
    EXPECT_EQ(puits.Erreurs()[0].Origine, "Trace");
    EXPECT_NE(puits.Erreurs()[0].Texte.find(t.ErreurFichier()), std::string::npos);
    // A file that opens, and a tracer with no file name, both leave the reason empty.
    TCustomTraceur ouvert((dossier_ / "trace.txt").string());
    EXPECT_EQ(ouvert.ErreurFichier(), "");
    EXPECT_EQ(TCustomTraceur().ErreurFichier(), "");
}

// The trace file's descriptor replaced by /dev/full, which takes no byte (a full disk): every line is lost,
// and the loss is reported once for the run.
TEST_F(TraceurFichier, ALineTheFileDoesNotTakeIsReportedOnceForARunOfLosses) {
    TPuitsErreursCollecteur puits;
    TCustomTraceur t((dossier_ / "trace.txt").string());
    ASSERT_FALSE(t.EnMemoire()) << t.ErreurFichier();
    const int plein = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(plein, 0);
    // dup2 redirects the descriptor the stream already owns, so the tracer keeps writing to the
    // same descriptor number. The spare descriptor is then closed.
    ASSERT_GE(::dup2(plein, static_cast<plateforme::TFileStream&>(t.Flux()).Descripteur()), 0);
    ::close(plein);
    EXPECT_EQ(t.TracerLigne("un"), "un\r\n");  // still answered
    t.TracerLigne("deux");
    ASSERT_EQ(puits.Erreurs().size(), 1u);
    EXPECT_EQ(puits.Erreurs()[0].Origine, "Trace");
    EXPECT_NE(puits.Erreurs()[0].Texte.find("ligne 1"), std::string::npos) << puits.Erreurs()[0].Texte;
}

// A line the full disk cut: once room comes back, the next line starts on a line of its own.
TEST_F(TraceurFichier, ALineCutByAFullDiskIsNotGluedToTheNext) {
    TPuitsErreursCollecteur puits;
    TCustomTraceur t((dossier_ / "trace.txt").string());
    t.TracerLigne("un");
    {
        // As the expected file shows, while disque lives only three more bytes are taken: "deu" of
        // "deux" and nothing of "trois".
        plateforme::TDisquePleinEssai disque(3);
        EXPECT_EQ(t.TracerLigne("deux"), "deux\r\n");
        t.TracerLigne("trois");
    }
    // Once room returns, a CR LF is added before "quatre" so it does not continue the cut "deu".
    // Both losses made a single report.
    t.TracerLigne("quatre");
    t.TracerLigne("cinq");
    EXPECT_EQ(Lire(dossier_ / "trace.txt"), "un\r\ndeu\r\nquatre\r\ncinq\r\n");
    EXPECT_EQ(puits.Erreurs().size(), 1u);
}

TEST(CustomTraceur, ABoundedMemoryStreamKeepsTheRecentLinesWithinTheBound) {
    TCustomTraceur t;
    t.SetLimiteMemoire(20);
    for (int i = 0; i < 100; ++i) {
        t.TracerFormat("ligne %d", {i});
        EXPECT_LE(t.Flux().Size(), 20);
    }
    EXPECT_EQ(Contenu(t), "ligne 98\r\nligne 99\r\n");  // two lines of 10 bytes fit
    // This line is thirty-two bytes, over the bound: the stream is emptied and the line is still
    // kept whole.
    t.TracerLigne(std::string(30, 'z'));                // a line longer than the bound is kept whole
    EXPECT_EQ(Contenu(t), std::string(30, 'z') + "\r\n");
}

TEST(TraceurParDefaut, IsAMemoryTracerBoundedAndRenewedAfterFinalisation) {
    TCustomTraceur* t = TraceurParDefaut();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(TraceurParDefaut(), t);
    EXPECT_TRUE(t->EnMemoire());
    EXPECT_EQ(t->LimiteMemoire(), kLimiteMemoireTraceurParDefaut);
    // Only non-null is checked afterwards, since the new tracer may reuse the freed address.
    TTraceurParDefaut::Finaliser();
    EXPECT_NE(TraceurParDefaut(), nullptr);
}

}  // namespace

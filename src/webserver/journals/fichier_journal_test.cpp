#include "webserver/journals/fichier_journal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/results/puits_erreurs.h"
#include "platform/attente_test.h"
#include "platform/files/place_disque.h"
#include "webserver/journals/http_journal.h"
#include "webserver/journals/journaux_test_outils.h"

namespace {

using journaux::AjouterAuFichier;
using journaux::EInOutError;

class FichierJournalDiffereTest : public journaux::test::DossierProgrammeTemporaire {
  protected:
    void TearDown() override {
        try {
            journaux::TerminerEcritureDifferee();
        } catch (const EInOutError&) {
        }
        DossierProgrammeTemporaire::TearDown();
    }
    std::string Nom(const std::string& Fichier) { return dossier_ + "journaux/essai/" + Fichier; }
};

// Run as root (a window started by root beside the service), the journals' folders and files the program
// makes get the owner and group of the folder that holds them when that folder is another account's, so that
// the service keeps writing them; in a folder of root's own they stay root's. Both kinds of journal: those
// opened for each line (THttpJournal) and those kept open (AjouterAuFichier).
TEST_F(FichierJournalDiffereTest, CeQueRootCreeRevientAuProprietaireDuDossier) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file away";
    constexpr uid_t kAutre = 65534;
    const struct {
        const char* Nom;
        bool ProgrammeAutre;  // the program folder is the other account's
        bool JournauxAutre;   // journaux/ exists already, the other account's
        uid_t Attendu;        // of the journal's folder and file
    } cas[] = {
        {"program folder of the service", true, false, kAutre},
        {"journaux/ of the service in a folder of root", false, true, kAutre},
        {"folders of root", false, false, 0},
    };
    const auto proprietaire = [](const std::string& Nom) {
        struct stat etat {};
        EXPECT_EQ(::lstat(Nom.c_str(), &etat), 0) << Nom;
        return std::make_pair(etat.st_uid, etat.st_gid);
    };
    for (const auto& c : cas) {
        for (const bool ouvertParLigne : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << c.Nom << (ouvertParLigne ? ", THttpJournal" : ", AjouterAuFichier"));
            std::filesystem::remove_all(dossier_ + "journaux");
            ASSERT_EQ(::chown(dossier_.c_str(), c.ProgrammeAutre ? kAutre : 0, c.ProgrammeAutre ? kAutre : 0),
                      0);
            if (c.JournauxAutre) {
                std::filesystem::create_directory(dossier_ + "journaux");
                ASSERT_EQ(::chown((dossier_ + "journaux").c_str(), kAutre, kAutre), 0);
            }
            std::string fichier;
            if (ouvertParLigne) {
                THttpJournal j("Erreurs", "log", "", &horloge_);
                j.Ouvrir();
                j.Ecrire("ligne");
                j.Fermer();
                fichier = j.NomFichier();
            } else {
                fichier = dossier_ + "journaux/evenements/2026-03-07.log";
                AjouterAuFichier("evenements", fichier, "page\r\n", "ligne\r\n");
            }
            const std::pair<uid_t, gid_t> attendu{c.Attendu, c.Attendu};
            EXPECT_EQ(proprietaire(dossier_ + "journaux"),
                      (c.ProgrammeAutre || c.JournauxAutre ? std::make_pair(kAutre, kAutre)
                                                           : std::make_pair(uid_t{0}, gid_t{0})));
            EXPECT_EQ(proprietaire(fichier.substr(0, fichier.rfind('/'))), attendu);
            EXPECT_EQ(proprietaire(fichier), attendu);
            // The journal goes on in its file.
            EXPECT_NE(Lire(fichier).find("ligne"), std::string::npos);
        }
    }
    ASSERT_EQ(::chown(dossier_.c_str(), 0, 0), 0);
}

// A full disk, in the direct and the deferred mode: every line refused raises, naming the file; the failure
// is new once until a line reaches the file again (so it is said once, not once per line lost); the line the
// disk cut is ended before the next one.
TEST_F(FichierJournalDiffereTest, AFullDiskIsANewFailureOnceAndACutLineIsEnded) {
    for (const bool differe : {false, true}) {
        SCOPED_TRACE(differe);
        if (differe) journaux::DemarrerEcritureDifferee();
        const std::string nom = Nom(differe ? "differe.log" : "direct.log");
        const auto ajouter = [&](const std::string& Texte) -> std::optional<EInOutError> {
            try {
                AjouterAuFichier("essai", nom, "", Texte);
                journaux::ViderJournaux();
                return std::nullopt;
            } catch (const EInOutError& e) {
                return e;
            }
        };
        EXPECT_FALSE(ajouter("un\r\n").has_value());
        std::vector<bool> nouveaux;
        {
            plateforme::TDisquePleinEssai disque(2);
            for (int i = 0; i < 3; ++i) {
                const std::optional<EInOutError> e = ajouter("deux\r\n");
                ASSERT_TRUE(e.has_value());
                EXPECT_EQ(e->Fichier(), nom);
                nouveaux.push_back(journaux::EchecJournalNouveau(*e));
            }
        }
        EXPECT_EQ(nouveaux, (std::vector<bool>{true, false, false}));
        EXPECT_FALSE(ajouter("trois\r\n").has_value());
        EXPECT_EQ(Lire(nom), "un\r\nde\r\ntrois\r\n");
        {
            plateforme::TDisquePleinEssai disque(0);
            const std::optional<EInOutError> e = ajouter("quatre\r\n");
            ASSERT_TRUE(e.has_value());
            EXPECT_TRUE(journaux::EchecJournalNouveau(*e));
        }
        if (differe) journaux::TerminerEcritureDifferee();
    }
}

// The lines a journal could not take (its folder or file unusable: a lack of descriptors, a full disk) are
// counted, and the count is said to the error sink once a line reaches the file again, or at the end of the
// deferred writing when none did: the requests of that time are not lost without a word.
TEST_F(FichierJournalDiffereTest, LesLignesPerduesSontCompteesEtDites) {
    const struct {
        bool Differe;
        bool Reprise;  // a line reaches the file again; else the deferred writing ends
    } cas[] = {{false, true}, {true, true}, {true, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message()
                     << (c.Differe ? "deferred" : "direct") << (c.Reprise ? ", written again" : ", stopped"));
        std::filesystem::remove_all(dossier_ + "journaux");
        const std::string nom = Nom("perdues.log");
        journaux::TerminerEcritureDifferee();  // what other tests left is said before the sink is ours
        TPuitsErreursCollecteur puits;
        if (c.Differe) journaux::DemarrerEcritureDifferee();
        // A file where the journal's folder should be: every line fails.
        std::filesystem::create_directories(dossier_ + "journaux");
        std::ofstream(dossier_ + "journaux/essai") << "x";
        for (const char* texte : {"a\r\n", "b\r\n", "c\r\nd\r\n"}) {
            try {
                AjouterAuFichier("essai", nom, "", texte);
                journaux::ViderJournaux();
            } catch (const EInOutError&) {
            }
        }
        EXPECT_TRUE(puits.Textes().empty());
        std::filesystem::remove(dossier_ + "journaux/essai");
        if (c.Reprise) {
            try {
                AjouterAuFichier("essai", nom, "", "e\r\n");
                journaux::ViderJournaux();
            } catch (const EInOutError&) {
                // the deferred writer's failure of the lines before, raised by this call
                journaux::ViderJournaux();
            }
            EXPECT_EQ(Lire(nom), "e\r\n");
        }
        if (c.Differe) journaux::TerminerEcritureDifferee();
        EXPECT_EQ(puits.Textes(), std::vector<std::string>{"Journal " + nom + " : 4 ligne(s) perdue(s)"});
    }
}

// Lines queued in the deferred mode reach the file in their order, under one header, once emptied; the
// files of two journals interleaved keep their own lines; the stop writes the rest and goes back to direct
// writes.
TEST_F(FichierJournalDiffereTest, QueuedLinesAreWrittenInOrderAndAllAtTheStop) {
    journaux::DemarrerEcritureDifferee();
    EXPECT_TRUE(journaux::EcritureDifferee());
    AjouterAuFichier("essai", Nom("a.log"), "ENTETE\n", "1\n");
    AjouterAuFichier("essai", Nom("a.log"), "ENTETE\n", "2\n");
    AjouterAuFichier("essai", Nom("b.log"), "", "x\n");
    AjouterAuFichier("essai", Nom("a.log"), "ENTETE\n", "3\n");
    journaux::ViderJournaux();
    EXPECT_EQ(Lire(Nom("a.log")), "ENTETE\n1\n2\n3\n");
    EXPECT_EQ(Lire(Nom("b.log")), "x\n");

    AjouterAuFichier("essai", Nom("a.log"), "ENTETE\n", "4\n");
    journaux::TerminerEcritureDifferee();
    EXPECT_FALSE(journaux::EcritureDifferee());
    EXPECT_EQ(Lire(Nom("a.log")), "ENTETE\n1\n2\n3\n4\n");
    AjouterAuFichier("essai", Nom("a.log"), "ENTETE\n", "5\n");
    EXPECT_EQ(Lire(Nom("a.log")), "ENTETE\n1\n2\n3\n4\n5\n");
}

// Waits (with a generous ceiling) until the writer has woken Reveils times and sleeps again until a line
// comes; answers its count of wake-ups then.
std::uint64_t AttendreSommeil(std::uint64_t Reveils) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(attente_essais::kPlafondMs);
    journaux::TEtatEcrivainDiffere etat = journaux::EtatEcrivainDiffere();
    while (!(etat.EnAttente && !etat.Echeance && etat.Reveils >= Reveils) &&
           std::chrono::steady_clock::now() < limite) {
        std::this_thread::yield();
        etat = journaux::EtatEcrivainDiffere();
    }
    EXPECT_TRUE(etat.EnAttente);
    EXPECT_FALSE(etat.Echeance);
    return etat.Reveils;
}

// With nothing queued the writer sleeps without a deadline: it wakes once for a batch (the lines queued in
// a row share it) and once for a flush, never on a period.
TEST_F(FichierJournalDiffereTest, TheWriterSleepsUntilALineIsQueued) {
    journaux::DemarrerEcritureDifferee();
    EXPECT_EQ(AttendreSommeil(0), 0u);
    AjouterAuFichier("essai", Nom("a.log"), "", "1\n");
    AjouterAuFichier("essai", Nom("a.log"), "", "2\n");
    // The batch's delay, then written without being asked, in one wake-up.
    EXPECT_EQ(AttendreSommeil(1), 1u);
    EXPECT_EQ(Lire(Nom("a.log")), "1\n2\n");
    AjouterAuFichier("essai", Nom("a.log"), "", "3\n");
    journaux::ViderJournaux();
    EXPECT_EQ(AttendreSommeil(2), 2u);
    // A flush with nothing queued wakes nothing.
    journaux::ViderJournaux();
    EXPECT_EQ(journaux::EtatEcrivainDiffere().Reveils, 2u);
    EXPECT_EQ(Lire(Nom("a.log")), "1\n2\n3\n");
}

// A batch above the size threshold is written without waiting for the period.
TEST_F(FichierJournalDiffereTest, ALargeQueueIsWrittenWithoutBeingAsked) {
    journaux::DemarrerEcritureDifferee();
    const std::string ligne(1000, 'x');
    std::size_t attendu = 0;
    for (std::size_t n = 0; n <= journaux::kTailleEcritureDifferee / ligne.size(); ++n) {
        AjouterAuFichier("essai", Nom("a.log"), "", ligne);
        attendu += ligne.size();
    }
    journaux::ViderJournaux();
    EXPECT_EQ(std::filesystem::file_size(Nom("a.log")), attendu);
}

// A write the thread cannot do is raised by the next call, once.
TEST_F(FichierJournalDiffereTest, AWriteErrorOfTheThreadIsRaisedByTheNextCall) {
    std::filesystem::create_directories(dossier_ + "journaux");
    std::ofstream(dossier_ + "journaux/essai") << "not a folder";
    journaux::DemarrerEcritureDifferee();
    AjouterAuFichier("essai", Nom("a.log"), "", "1\n");
    EXPECT_THROW(journaux::ViderJournaux(), EInOutError);
    EXPECT_NO_THROW(journaux::ViderJournaux());
    AjouterAuFichier("essai", Nom("a.log"), "", "2\n");
    EXPECT_THROW(journaux::TerminerEcritureDifferee(), EInOutError);
    EXPECT_FALSE(journaux::EcritureDifferee());
}

}  // namespace

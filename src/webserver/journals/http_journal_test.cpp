/*
 * Checks THttpJournal against the fixture's temporary program folder and settable clock. The tests
 * cover the file names of the two journals, the line format, appending across openings and
 * objects, the day switch happening only at Ouvrir, and EInOutError on failures. Two tests need
 * root and the "daemon" account. In one, that account holds the day's file open with exclusive
 * sharing and the journal must still write. In the other, that account plants a symbolic link as
 * the day's file, and the write must be refused with the linked file unchanged. A further test
 * shows that a link made by the test's own account is followed.
 */
#include "webserver/journals/http_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/files/compte_essai_test.h"
#include "platform/streams/flux_fichier.h"
#include "webserver/journals/fichier_journal.h"
#include "webserver/journals/journaux_test_outils.h"

namespace {

using journaux::EInOutError;

// The fixture supplies dossier_ (ending with a separator, as the expected names show), horloge_,
// Existe and Lire.
class HttpJournalTest : public journaux::test::DossierProgrammeTemporaire {};

TEST_F(HttpJournalTest, FileNamesOfTheTwoJournals) {
    THttpJournal saisies("Saisies", "log", "Saisies-", &horloge_);
    THttpJournal erreurs("ErreursSaisies", "log", "", &horloge_);
    EXPECT_EQ(saisies.NomFichier(), dossier_ + "journaux/Saisies/Saisies-2026-03-07.log");
    EXPECT_EQ(erreurs.NomFichier(), dossier_ + "journaux/ErreursSaisies/2026-03-07.log");
    // Nothing is touched before Ouvrir.
    EXPECT_FALSE(Existe(dossier_ + "journaux"));
}

TEST_F(HttpJournalTest, LinesAreTimeBarTextCrLf) {
    THttpJournal j("Saisies", "log", "Saisies-", &horloge_);
    j.Ouvrir();
    j.Ecrire("abc");
    // Only the time of day moves here, so the second line lands in the same file with its own
    // stamp.
    horloge_.Regler(2026, 3, 7, 23, 59, 59);
    // Bytes above 0x7F are written exactly as given, with no conversion.
    j.Ecrire("d\xE9j\xE0");
    j.Fermer();
    EXPECT_EQ(Lire(j.NomFichier()), "09:05:03 | abc\r\n23:59:59 | d\xE9j\xE0\r\n");
}

TEST_F(HttpJournalTest, AppendsAcrossOpeningsAndObjects) {
    THttpJournal a("Saisies", "log", "Saisies-", &horloge_);
    THttpJournal b("Saisies", "log", "Saisies-", &horloge_);
    // No opening truncates: each Ouvrir appends after whatever either object wrote before.
    a.Ouvrir();
    a.Ecrire("1");
    a.Fermer();
    b.Ouvrir();
    b.Ecrire("2");
    b.Fermer();
    a.Ouvrir();
    a.Ecrire("3");
    a.Fermer();
    EXPECT_EQ(Lire(a.NomFichier()), "09:05:03 | 1\r\n09:05:03 | 2\r\n09:05:03 | 3\r\n");
}

TEST_F(HttpJournalTest, NextDayStartsANewFileAtTheNextOpening) {
    THttpJournal j("ErreursSaisies", "log", "", &horloge_);
    j.Ouvrir();
    j.Ecrire("veille");
    horloge_.Regler(2026, 3, 8, 0, 0, 1);
    j.Ecrire("encore la veille");  // the open file stays the one of Ouvrir
    j.Fermer();
    // Only this Ouvrir reads the new date, so only from here on do lines go to the next day's
    // file.
    j.Ouvrir();
    j.Ecrire("jour");
    j.Fermer();
    const std::string d = dossier_ + "journaux/ErreursSaisies/";
    EXPECT_EQ(Lire(d + "2026-03-07.log"), "09:05:03 | veille\r\n00:00:01 | encore la veille\r\n");
    EXPECT_EQ(Lire(d + "2026-03-08.log"), "00:00:01 | jour\r\n");
}

TEST_F(HttpJournalTest, ErrorsRaiseInOutError) {
    THttpJournal j("Saisies", "log", "Saisies-", &horloge_);
    // Ouvrir was never called, so fichier_ is null and Ecrire throws.
    EXPECT_THROW(j.Ecrire("sans fichier"), EInOutError);
    // A plain file where the folder should be.
    std::filesystem::create_directories(dossier_ + "journaux");
    // A regular file where the folder should be makes preparing the folder fail. Ouvrir reports
    // that as EInOutError before any file is opened.
    std::ofstream(dossier_ + "journaux/Saisies") << "x";
    EXPECT_THROW(j.Ouvrir(), EInOutError);
    EXPECT_FALSE(j.EstOuvert());
}

// Another account that may read the day's file (mode 0644) holds it open with the strictest sharing: the
// journal still opens it and writes its line (no account but the program's can hold a journal).
TEST_F(HttpJournalTest, AnotherAccountCannotHoldTheFile) {
    // Root is needed so the child can switch to another account.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another account";
    const std::optional<compte_essai::TCompte> autre = compte_essai::AutreCompte();
    if (!autre) GTEST_SKIP() << "no account \"daemon\" on this machine";
    // 0755 lets the other account traverse the program folder and open the 0644 file for reading.
    ASSERT_EQ(::chmod(dossier_.c_str(), 0755), 0);
    THttpJournal j("Erreurs", "log", "", &horloge_);
    j.Ouvrir();
    j.Ecrire("1");
    j.Fermer();
    compte_essai::TCanalEssai canal;
    // The child switches account, opens the file with exclusive sharing, sends 'T' on the channel
    // and then waits forever. It sends 'E' if the open fails, and exits with 100 if the switch
    // fails.
    const pid_t tenant = ::fork();
    if (tenant == 0) {
        if (!compte_essai::DevenirAutreCompte(*autre)) ::_exit(100);
        try {
            const plateforme::TFileStream tenu(j.NomFichier(),
                                               plateforme::fmOpenRead | plateforme::fmShareExclusive);
            canal.Ecrire('T');
            for (;;)
                ::pause();
        } catch (const std::exception&) {
            canal.Ecrire('E');
        }
        ::_exit(0);
    }
    const compte_essai::TEnfantTenant garde(tenant);
    // Waiting for 'T' makes sure the file is already held before the journal reopens it.
    ASSERT_EQ(canal.Lire(), 'T');
    EXPECT_NO_THROW({
        j.Ouvrir();
        j.Ecrire("2");
        j.Fermer();
    });
    // Both lines present show the reopening neither failed nor truncated the held file.
    EXPECT_EQ(Lire(j.NomFichier()), "09:05:03 | 1\r\n09:05:03 | 2\r\n");
}

// The administrator's own link as the day's file, to a file not made yet: the file it names is made, and the
// lines land there.
TEST_F(HttpJournalTest, OwnLinkToNoFileAsTheDaysFileMakesIt) {
    THttpJournal j("Saisies", "log", "", &horloge_);
    std::filesystem::create_directories(dossier_ + "journaux/Saisies");
    std::filesystem::create_directories(dossier_ + "ailleurs");
    // The link points at a file that does not exist yet. Ouvrir must create the target rather than
    // replace the link, as the last check confirms.
    std::filesystem::create_symlink(dossier_ + "ailleurs/jour.log", j.NomFichier());
    j.Ouvrir();
    j.Ecrire("GET /");
    j.Fermer();
    EXPECT_EQ(Lire(dossier_ + "ailleurs/jour.log"), "09:05:03 | GET /\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(j.NomFichier()));
}

// The service's account, owner of the journals' folders, plants a link as the day's file to a root file:
// the superuser's journal refuses it, says which link and whose, and the root file keeps its bytes.
TEST_F(HttpJournalTest, AnotherAccountsLinkAsTheDaysFileIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: the link is planted by another account";
    const std::optional<compte_essai::TCompte> autre = compte_essai::AutreCompte();
    if (!autre) GTEST_SKIP() << "no account \"daemon\" on this machine";
    ASSERT_EQ(::chmod(dossier_.c_str(), 0755), 0);
    const std::string secret = dossier_ + "secret";
    std::ofstream(secret) << "root:x:0:0\n";
    // The refusal is checked in two journal folders, each with its own link.
    for (const char* sousDossier : {"Erreurs", "Saisies"}) {
        SCOPED_TRACE(sousDossier);
        THttpJournal j(sousDossier, "log", "", &horloge_);
        const std::string dossier = dossier_ + "journaux/" + sousDossier;
        std::filesystem::create_directories(dossier);
        // Giving the other account ownership of both folders lets it create the link inside the
        // journal folder.
        for (const std::string& d : {dossier_ + "journaux", dossier})
            ASSERT_EQ(::chown(d.c_str(), autre->Uid, autre->Gid), 0);
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            if (!compte_essai::DevenirAutreCompte(*autre)) ::_exit(100);
            ::_exit(::symlink(secret.c_str(), j.NomFichier().c_str()) == 0 ? 0 : 1);
        }
        // Exit code 0 means the link was created by the other account.
        ASSERT_EQ(compte_essai::IssueEnfant(enfant), 0);
        // Either Ouvrir or Ecrire may throw. Reaching ADD_FAILURE means the line went through the
        // link.
        try {
            j.Ouvrir();
            j.Ecrire("GET /?texte=choisi");
            ADD_FAILURE() << "written through the link";
        } catch (const EInOutError& e) {
            EXPECT_NE(std::string(e.what()).find(j.NomFichier()), std::string::npos) << e.what();
            // The message has to name the link and the account that owns it.
            EXPECT_NE(std::string(e.what()).find("d'un autre compte (daemon"), std::string::npos) << e.what();
        }
        EXPECT_EQ(Lire(secret), "root:x:0:0\n");
    }
}

}  // namespace

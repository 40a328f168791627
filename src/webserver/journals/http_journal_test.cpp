#include "webserver/journals/http_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "webserver/journals/fichier_journal.h"
#include "webserver/journals/journaux_test_outils.h"

namespace {

using journaux::EInOutError;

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
    horloge_.Regler(2026, 3, 7, 23, 59, 59);
    j.Ecrire("d\xE9j\xE0");
    j.Fermer();
    EXPECT_EQ(Lire(j.NomFichier()), "09:05:03 | abc\r\n23:59:59 | d\xE9j\xE0\r\n");
}

TEST_F(HttpJournalTest, AppendsAcrossOpeningsAndObjects) {
    THttpJournal a("Saisies", "log", "Saisies-", &horloge_);
    THttpJournal b("Saisies", "log", "Saisies-", &horloge_);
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
    j.Ouvrir();
    j.Ecrire("jour");
    j.Fermer();
    const std::string d = dossier_ + "journaux/ErreursSaisies/";
    EXPECT_EQ(Lire(d + "2026-03-07.log"), "09:05:03 | veille\r\n00:00:01 | encore la veille\r\n");
    EXPECT_EQ(Lire(d + "2026-03-08.log"), "00:00:01 | jour\r\n");
}

TEST_F(HttpJournalTest, ErrorsRaiseInOutError) {
    THttpJournal j("Saisies", "log", "Saisies-", &horloge_);
    EXPECT_THROW(j.Ecrire("sans fichier"), EInOutError);
    // A plain file where the folder should be.
    std::filesystem::create_directories(dossier_ + "journaux");
    std::ofstream(dossier_ + "journaux/Saisies") << "x";
    EXPECT_THROW(j.Ouvrir(), EInOutError);
    EXPECT_FALSE(j.EstOuvert());
}

}  // namespace

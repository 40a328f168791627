/*
 * Exercises TFileStream against real files in a scratch directory made for each test. It covers
 * creation and opening modes, seeking and sizing, error types and their messages, and share-mode
 * conflicts between two openings, both in one process and across a fork. It also covers bulk
 * copies to and from TMemoryStream. The fixture's Ecrire and Lire helpers write and read whole
 * files through the standard library, so file contents are checked without going through the
 * stream under test. The last test checks that CreerFichierSiAbsent creates only files that do not
 * exist yet.
 */
#include "platform/streams/flux_fichier.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_memoire.h"

namespace plateforme {
namespace {

class TFileStreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The directory name joins the process id and the test name, so separate test processes
        // and separate tests work in different directories. Removing the directory first clears
        // anything left by an earlier run that stopped before TearDown.
        dossier_ = std::filesystem::temp_directory_path() /
                   ("flux_fichier_" + std::to_string(getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dossier_);
        std::filesystem::create_directories(dossier_);
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }

    std::string Chemin(const std::string& nom) const { return (dossier_ / nom).string(); }

    void Ecrire(const std::string& nom, const std::string& contenu) const {
        // The temporary ofstream is flushed and closed at the end of this statement, so the file
        // is complete before any TFileStream opens it.
        std::ofstream(Chemin(nom), std::ios::binary) << contenu;
    }
    std::string Lire(const std::string& nom) const {
        std::ifstream f(Chemin(nom), std::ios::binary);
        // Reads the whole file in binary mode. A file that cannot be opened yields an empty
        // string, because both iterators compare equal at once.
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dossier_;
};

TEST_F(TFileStreamTest, CreateMakesAnEmptyFileOrCutsAnExistingOne) {
    {
        // Scoped so that the stream is closed before the existence check below.
        TFileStream f(Chemin("neuf.bin"), fmCreate);
        EXPECT_EQ(f.Size(), 0);
        EXPECT_EQ(f.FileName(), Chemin("neuf.bin"));
    }
    EXPECT_TRUE(std::filesystem::exists(Chemin("neuf.bin")));
    Ecrire("ancien.bin", "old content");
    // fmCreate on an existing file truncates it to zero bytes, and the same stream can then write
    // and read back what it wrote.
    TFileStream f(Chemin("ancien.bin"), fmCreate);
    EXPECT_EQ(f.Size(), 0);
    f.WriteBuffer("new", 3);
    f.SetPosition(0);
    char tampon[3] = {};
    f.ReadBuffer(tampon, 3);
    EXPECT_EQ(0, std::memcmp(tampon, "new", 3)) << "fmCreate reads and writes";
}

TEST_F(TFileStreamTest, OpenModesKeepTheContentAndStartAtZero) {
    Ecrire("a.bin", "0123456789");
    {
        // fmOpenWrite keeps the existing 10 bytes and starts at position 0. Writing "ab" therefore
        // overwrites the first two bytes instead of appending.
        TFileStream f(Chemin("a.bin"), fmOpenWrite | fmShareDenyWrite);
        EXPECT_EQ(f.Position(), 0);
        EXPECT_EQ(f.Size(), 10);
        f.WriteBuffer("ab", 2);
        char octet = 0;
        // On a write-only stream the plain Read reports 0 bytes instead of raising.
        EXPECT_EQ(f.Read(&octet, 1), 0) << "a write-only stream does not read";
    }
    EXPECT_EQ(Lire("a.bin"), "ab23456789");
    {
        TFileStream f(Chemin("a.bin"), fmOpenReadWrite | fmShareExclusive);
        // Two bytes before the end of a 10-byte file is position 8. Writing 3 bytes overwrites
        // "89" and extends the file to 11 bytes.
        f.Seek(-2, soEnd);
        f.WriteBuffer("YZ!", 3);
        EXPECT_EQ(f.Size(), 11);
    }
    EXPECT_EQ(Lire("a.bin"), "ab234567YZ!");
    TFileStream f(Chemin("a.bin"), fmOpenRead);
    char tampon[20] = {};
    EXPECT_EQ(f.Read(tampon, 20), 11);
    EXPECT_STREQ(tampon, "ab234567YZ!");
    // The plain Write reports 0 bytes, while WriteBuffer below raises EWriteError with the file's
    // path in its message.
    EXPECT_EQ(f.Write("x", 1), 0) << "a read-only stream does not write";
    try {
        f.WriteBuffer("x", 1);
        FAIL() << "no EWriteError";
    } catch (const EWriteError& e) {
        EXPECT_NE(std::string(e.what()).find(Chemin("a.bin")), std::string::npos) << e.what();
    }
}

TEST_F(TFileStreamTest, SeekSizeAndGapsPastTheEnd) {
    TFileStream f(Chemin("a.bin"), fmCreate);
    f.WriteBuffer("abc", 3);
    // After "abc" the position is 3, and seeking 5 forward gives 8, past the end. The write at 8
    // leaves bytes 3 to 7 as zeros and makes the size 9.
    EXPECT_EQ(f.Seek(5, soCurrent), 8);
    f.WriteBuffer("z", 1);
    EXPECT_EQ(f.Size(), 9);
    EXPECT_EQ(Lire("a.bin"), std::string("abc\0\0\0\0\0z", 9));
    // Seeking -9 from the end of a 9-byte file lands at 0. A negative target or an origin outside
    // TSeekOrigin raises EStreamError, and the position stays at 0.
    EXPECT_EQ(f.Seek(-9, soEnd), 0);
    EXPECT_THROW(f.Seek(-1, soBeginning), EStreamError);
    EXPECT_THROW(f.Seek(-10, soEnd), EStreamError);
    EXPECT_THROW(f.Seek(0, static_cast<TSeekOrigin>(3)), EStreamError);
    EXPECT_EQ(f.Position(), 0);
}

TEST_F(TFileStreamTest, SetSizeGrowsCutsAndClampsThePosition) {
    // fmShareDenyNone lets the read-only opening below share the file while this stream is still
    // open.
    TFileStream f(Chemin("a.bin"), fmCreate | fmShareDenyNone);
    f.WriteBuffer("abcdef", 6);
    // Cutting to 3 pulls the position from 6 back to 3. Growing to 5 afterwards keeps position 1
    // and pads the file with zero bytes.
    f.SetSize(3);
    EXPECT_EQ(f.Size(), 3);
    EXPECT_EQ(f.Position(), 3);
    f.SetPosition(1);
    f.SetSize(5);
    EXPECT_EQ(f.Position(), 1);
    EXPECT_EQ(Lire("a.bin"), std::string("abc\0\0", 5));
    EXPECT_THROW(f.SetSize(-1), EStreamError);

    TFileStream lecture(Chemin("a.bin"), fmOpenRead | fmShareDenyNone);
    // SetSize on a read-only stream raises EWriteError rather than the plain EStreamError.
    EXPECT_THROW(lecture.SetSize(1), EWriteError);
}

TEST_F(TFileStreamTest, ShortReadErrorNamesTheFile) {
    Ecrire("a.bin", "ab");
    TFileStream f(Chemin("a.bin"), fmOpenRead);
    char tampon[4];
    try {
        f.ReadBuffer(tampon, 4);
        FAIL() << "no EReadError";
    } catch (const EReadError& e) {
        // The full message is the generic read error followed by the quoted path.
        EXPECT_EQ(std::string(e.what()), "Erreur de lecture du flux : fichier \"" + Chemin("a.bin") + "\"");
    }
}

TEST_F(TFileStreamTest, OpeningAndCreatingErrors) {
    std::filesystem::create_directory(Chemin("dossier"));
    // Each case gives a path, a mode and which of the two error types it must raise. Either
    // message must contain the path in double quotes.
    struct Cas {
        std::string nom;
        std::uint16_t mode;
        bool creation;  // EFCreateError expected, else EFOpenError
    };
    const Cas cas[] = {
        {"absent.bin", fmOpenRead, false}, {"absent.bin", fmOpenReadWrite | fmShareExclusive, false},
        {"dossier", fmOpenRead, false},    {"dossier", fmCreate, true},
        {"absent/x.bin", fmCreate, true},  {"", fmOpenRead, false},
    };
    for (const Cas& c : cas) {
        // An empty name stays an empty path instead of becoming the scratch directory itself.
        const std::string chemin = c.nom.empty() ? std::string() : Chemin(c.nom);
        try {
            TFileStream f(chemin, c.mode);
            ADD_FAILURE() << "opened " << c.nom;
        } catch (const EFCreateError& e) {
            EXPECT_TRUE(c.creation) << e.what();
            EXPECT_NE(std::string(e.what()).find("\"" + chemin + "\""), std::string::npos) << e.what();
        } catch (const EFOpenError& e) {
            EXPECT_FALSE(c.creation) << e.what();
            EXPECT_NE(std::string(e.what()).find("\"" + chemin + "\""), std::string::npos) << e.what();
        }
    }
    // None of the failed openings, including fmOpenReadWrite with fmShareExclusive, may leave the
    // missing file created.
    EXPECT_FALSE(std::filesystem::exists(Chemin("absent.bin")));
}

TEST_F(TFileStreamTest, UnknownModesAreRefused) {
    Ecrire("a.bin", "x");
    for (std::uint16_t mode :
         {std::uint16_t{0x0003}, std::uint16_t{0x0030}, std::uint16_t{0x0050}, std::uint16_t{0x0100},
          std::uint16_t{fmCreate | fmOpenWrite}, std::uint16_t{fmCreate | fmShareNoLock},
          std::uint16_t{fmOpenWrite | fmShareNoLock}, std::uint16_t{fmOpenReadWrite | fmShareNoLock},
          std::uint16_t{fmShareNoLock | fmShareDenyWrite}}) {
        // Stray raw mode values, fmCreate combined with an access mode, and fmShareNoLock combined
        // with creation, writing or another share flag must all raise EFOpenError.
        EXPECT_THROW(TFileStream(Chemin("a.bin"), mode), EFOpenError) << std::hex << mode;
    }
    // No refused mode may create, truncate or write to the file.
    EXPECT_EQ(Lire("a.bin"), "x");
}

// Sharing: a first opening stays open while a second is tried.
TEST_F(TFileStreamTest, ShareModesBetweenTwoOpenings) {
    // premier stays open while second is tried; accepte says whether the second opening must
    // succeed.
    struct Cas {
        std::uint16_t premier;
        std::uint16_t second;
        bool accepte;
    };
    const Cas cas[] = {
        // Exclusive: no second opening of any kind.
        {fmOpenReadWrite | fmShareExclusive, fmOpenReadWrite | fmShareExclusive, false},
        {fmOpenReadWrite | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
        {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
        {fmOpenRead | fmShareDenyNone, fmOpenRead | fmShareExclusive, false},
        {fmCreate, fmOpenRead | fmShareDenyNone, false},
        {fmOpenRead, fmOpenRead | fmShareDenyNone, false},
        // Readers that deny writers live together; a writer is kept out, in either order.
        {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
        {fmOpenRead | fmShareDenyWrite, fmOpenReadWrite | fmShareDenyNone, false},
        {fmOpenRead | fmShareDenyWrite, fmOpenWrite | fmShareDenyNone, false},
        {fmOpenReadWrite | fmShareDenyNone, fmOpenRead | fmShareDenyWrite, false},
        // A writer that denies writers (a trace or journal) admits readers that let it write.
        {fmOpenWrite | fmShareDenyWrite, fmOpenRead | fmShareDenyNone, true},
        {fmOpenWrite | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, false},
        {fmOpenWrite | fmShareDenyWrite, fmOpenWrite | fmShareDenyNone, false},
        {fmOpenReadWrite | fmShareDenyWrite, fmOpenRead | fmShareDenyNone, true},
        // Deny none: anything that denies nothing the first does.
        {fmOpenRead | fmShareDenyNone, fmOpenReadWrite | fmShareDenyNone, true},
        {fmOpenReadWrite | fmShareDenyNone, fmOpenWrite | fmShareDenyNone, true},
        {fmCreate | fmShareDenyNone, fmOpenRead | fmShareDenyNone, true},
        // A reader without locks is refused by none and refuses none.
        {fmOpenReadWrite | fmShareExclusive, fmOpenRead | fmShareNoLock, true},
        {fmOpenReadWrite | fmShareDenyNone, fmOpenRead | fmShareNoLock, true},
        {fmOpenRead | fmShareNoLock, fmOpenReadWrite | fmShareExclusive, true},
        {fmOpenRead | fmShareNoLock, fmOpenRead | fmShareNoLock, true},
    };
    for (const Cas& c : cas) {
        Ecrire("a.bin", "content");
        std::unique_ptr<TFileStream> second;
        {
            // premier is scoped so that it closes before the retry below. second lives in a
            // unique_ptr, so an accepted second opening survives that scope until it is reset.
            TFileStream premier(Chemin("a.bin"), c.premier);
            try {
                second = std::make_unique<TFileStream>(Chemin("a.bin"), c.second);
                EXPECT_TRUE(c.accepte) << std::hex << c.premier << " then " << c.second << " was accepted";
            } catch (const EFOpenError& e) {
                EXPECT_FALSE(c.accepte) << std::hex << c.premier << " then " << c.second << ": " << e.what();
            }
        }
        // The accepted second opening is closed too, so the retry faces no other opening.
        second.reset();
        // Once the first is closed, the second mode opens.
        EXPECT_NO_THROW(TFileStream(Chemin("a.bin"), c.second)) << std::hex << c.second;
    }
}

TEST_F(TFileStreamTest, CreateNeverCutsAProtectedFile) {
    Ecrire("a.bin", "keep me");
    {
        // A reader that denies writers makes fmCreate fail with EFCreateError. The failure must
        // happen before any truncation, so the content survives.
        TFileStream lecteur(Chemin("a.bin"), fmOpenRead | fmShareDenyWrite);
        EXPECT_THROW(TFileStream(Chemin("a.bin"), fmCreate), EFCreateError);
    }
    EXPECT_EQ(Lire("a.bin"), "keep me");
}

TEST_F(TFileStreamTest, SharingHoldsAcrossProcesses) {
    Ecrire("a.bin", "content");
    TFileStream exclusif(Chemin("a.bin"), fmOpenReadWrite | fmShareExclusive);
    // The forked child tries a deny-none reader while the parent holds an exclusive opening. Exit
    // code 2 means EFOpenError, 1 means the opening succeeded, and 3 means any other exception.
    const pid_t enfant = fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        int code = 0;
        try {
            TFileStream f(Chemin("a.bin"), fmOpenRead | fmShareDenyNone);
            code = 1;
        } catch (const EFOpenError&) {
            code = 2;
        } catch (...) {
            code = 3;
        }
        // _exit leaves the child at once, so it does not return into the test framework, run
        // TearDown on the shared directory, or run exit handlers.
        _exit(code);
    }
    int etat = 0;
    ASSERT_EQ(waitpid(enfant, &etat, 0), enfant);
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 2) << "the other process must be refused";
}

TEST_F(TFileStreamTest, LargeCopiesBetweenFileAndMemory) {
    std::vector<std::uint8_t> donnees(300'000);
    for (std::size_t i = 0; i < donnees.size(); ++i)
        donnees[i] = static_cast<std::uint8_t>((i * 31) >> 3);
    TMemoryStream source;
    source.WriteBuffer(donnees.data(), static_cast<std::int64_t>(donnees.size()));
    {
        TFileStream f(Chemin("a.bin"), fmCreate);
        // Count 0 copies the whole memory source, all 300,000 bytes, into the new file.
        EXPECT_EQ(f.CopyFrom(source, 0), 300'000);
    }
    TFileStream f(Chemin("a.bin"), fmOpenRead | fmShareDenyWrite);
    TMemoryStream copie;
    f.SetPosition(1000);
    EXPECT_EQ(copie.CopyFrom(f, 0), 300'000) << "count 0 reads the file from its start";
    ASSERT_EQ(copie.Size(), 300'000);
    EXPECT_EQ(0, std::memcmp(copie.Memory(), donnees.data(), donnees.size()));
    f.SetPosition(299'000);
    // From position 299,000 only 1,000 bytes remain, so a count of 2,000 raises EReadError.
    EXPECT_THROW(copie.CopyFrom(f, 2000), EReadError);
}

TEST_F(TFileStreamTest, CreateIfMissingNeverTouchesAnExistingFile) {
    // The result is true only when the call created the file, and the file it creates is empty.
    EXPECT_TRUE(CreerFichierSiAbsent(Chemin("neuf.bin")));
    EXPECT_TRUE(std::filesystem::exists(Chemin("neuf.bin")));
    EXPECT_EQ(Lire("neuf.bin"), "");
    Ecrire("plein.bin", "contenu");
    // An existing file gives false, and its content is left as it was.
    EXPECT_FALSE(CreerFichierSiAbsent(Chemin("plein.bin")));
    EXPECT_EQ(Lire("plein.bin"), "contenu");
    {
        TFileStream tenu(Chemin("plein.bin"), fmOpenReadWrite | fmShareExclusive);
        EXPECT_FALSE(CreerFichierSiAbsent(Chemin("plein.bin")));  // sharing is the opening's business
    }
    try {
        // A missing parent directory raises EFCreateError with the path in its message.
        CreerFichierSiAbsent(Chemin("absent/x.bin"));
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_NE(std::string(e.what()).find(Chemin("absent/x.bin")), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace plateforme

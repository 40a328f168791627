/*
 * Tests TFile and CopierFichier against real files. Each test gets a fresh temporary folder that
 * is created in SetUp and removed with everything in it in TearDown. Small helpers build paths in
 * the folder, write and read whole files as bytes, and list the folder's entries. The copy tests
 * compare that listing before and after a copy, so any file a copy leaves behind makes them fail.
 */
#include "foundation/system/file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_fichier.h"

namespace {

class TFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the template must sit in a writable
        // buffer; data() of a non-const string gives one.
        std::string modele = (std::filesystem::temp_directory_path() / "tv_file_XXXXXX").string();
        ASSERT_NE(::mkdtemp(modele.data()), nullptr);
        dossier_ = modele;
    }
    // Runs even when a test fails, so files left by a failed copy do not leak into later tests.
    void TearDown() override { std::filesystem::remove_all(dossier_); }

    std::string Chemin(const std::string& nom) const { return (dossier_ / nom).string(); }

    void Ecrire(const std::string& nom, const std::string& contenu) const {
        // The temporary stream is flushed and closed at the end of this statement, so the bytes
        // are on disk before the next line. Binary mode writes NUL and other bytes unchanged.
        std::ofstream(dossier_ / nom, std::ios::binary) << contenu;
    }

    std::string Lire(const std::string& nom) const {
        std::ifstream f(dossier_ / nom, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

    // Lists only the top level by bare name, so a stray file beside a copy's target shows up as an
    // extra entry.
    std::set<std::string> Entrees() const {
        std::set<std::string> noms;
        for (const auto& e : std::filesystem::directory_iterator(dossier_))
            noms.insert(e.path().filename().string());
        return noms;
    }

    std::filesystem::path dossier_;
};

// Restores the current directory when it goes.
class DossierCourant {
  public:
    // ancien_ is initialised before the body runs, so the old directory is saved before the
    // change.
    explicit DossierCourant(const std::filesystem::path& p) : ancien_(std::filesystem::current_path()) {
        std::filesystem::current_path(p);
    }
    ~DossierCourant() { std::filesystem::current_path(ancien_); }

  private:
    std::filesystem::path ancien_;
};

TEST_F(TFileTest, ExistsForFilesOnly) {
    namespace fs = std::filesystem;
    Ecrire("fichier", "x");
    fs::create_directory(dossier_ / "dossier");
    // Existe follows the link to the regular file, so "lien" must count as existing.
    fs::create_symlink(dossier_ / "fichier", dossier_ / "lien");
    EXPECT_TRUE(TFile::Existe(Chemin("fichier")));
    EXPECT_TRUE(TFile::Existe(Chemin("lien")));
    EXPECT_FALSE(TFile::Existe(Chemin("dossier")));
    EXPECT_FALSE(TFile::Existe(Chemin("absent")));
    EXPECT_FALSE(TFile::Existe(""));
}

TEST_F(TFileTest, SizeOfFilesInACreatedFolder) {
    namespace fs = std::filesystem;
    const fs::path sous = dossier_ / "niveau1" / "niveau2";
    fs::create_directories(sous);
    Ecrire("niveau1/niveau2/vide", "");
    Ecrire("niveau1/niveau2/plein", std::string(100000, 'z'));
    EXPECT_EQ(TFile::Taille(Chemin("niveau1/niveau2/vide")), 0);
    EXPECT_EQ(TFile::Taille(Chemin("niveau1/niveau2/plein")), 100000);
}

// The writer opens with fmShareDenyWrite and appends 3 bytes to the 5 already there, making 8.
// Taille still opens the file because it only reads and denies no sharing, and it sees the new
// size while the writer is still open.
TEST_F(TFileTest, SizeWhileAnotherOpeningWritesTheFile) {
    Ecrire("partage", "12345");
    plateforme::TFileStream ecrivain(Chemin("partage"),
                                     plateforme::fmOpenReadWrite | plateforme::fmShareDenyWrite);
    ecrivain.Seek(0, plateforme::soEnd);
    ecrivain.WriteBuffer("678", 3);
    EXPECT_EQ(TFile::Taille(Chemin("partage")), 8);
}

TEST_F(TFileTest, SizeOfWhatCannotBeOpenedRaisesTheFileOpenError) {
    namespace fs = std::filesystem;
    fs::create_directory(dossier_ / "dossier");
    EXPECT_THROW(TFile::Taille(Chemin("absent")), plateforme::EFOpenError);
    // A directory cannot be opened as a file stream, so it raises the same open error as a missing
    // name.
    EXPECT_THROW(TFile::Taille(Chemin("dossier")), plateforme::EFOpenError);
}

TEST_F(TFileTest, FullNameOfABareNameIsTakenInTheCurrentDirectory) {
    namespace fs = std::filesystem;
    // getcwd gives a path with its links resolved, so the expected strings must be built from the
    // canonical form of the temporary folder, which may lie behind a link.
    const fs::path courant = fs::canonical(dossier_);
    fs::create_directory(courant / "sous");
    // Lives until the end of the test, so the current directory is restored even when an EXPECT
    // fails.
    const DossierCourant ici(courant / "sous");
    EXPECT_EQ(TFile::NomComplet("rapport.txt"), (courant / "sous" / "rapport.txt").string());
    EXPECT_EQ(TFile::NomComplet("."), (courant / "sous").string());
    EXPECT_EQ(TFile::NomComplet(".."), courant.string());
    // A name with a folder is given back as it is, relative or not, existing or not.
    for (const std::string nom : {"/tmp/x/rapport.txt", "a/b", "./c", "../d", "e/", ""})
        EXPECT_EQ(TFile::NomComplet(nom), nom);
}

TEST_F(TFileTest, CopyToANewFileCarriesBytesAndPermissions) {
    namespace fs = std::filesystem;
    // Byte i is i*7 mod 256. Because 7 and 256 share no factor, every byte value, NUL included,
    // appears many times over the 200000 bytes.
    std::string contenu(200000, '\0');
    for (std::size_t i = 0; i < contenu.size(); ++i)
        contenu[i] = static_cast<char>(i * 7);
    Ecrire("source", contenu);
    // Owner read-write plus group read, which is not a default mode, so the check at the end shows
    // the bits really came from the source.
    fs::permissions(dossier_ / "source",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    for (const bool ecraser : {false, true}) {
        SCOPED_TRACE(ecraser);
        const std::string cible = ecraser ? "copie_e" : "copie";
        ASSERT_TRUE(CopierFichier(Chemin("source"), Chemin(cible), ecraser));
        EXPECT_EQ(Lire(cible), contenu);
        EXPECT_EQ(fs::status(dossier_ / cible).permissions(), fs::status(dossier_ / "source").permissions());
    }
    // Only the two targets were added, so neither mode of copying left a temporary file behind.
    EXPECT_EQ(Entrees(), (std::set<std::string>{"source", "copie", "copie_e"}));
}

TEST_F(TFileTest, CopyWithoutOverwriteFailsAndLeavesTheTargetAsItWas) {
    namespace fs = std::filesystem;
    Ecrire("source", "nouveau contenu");
    Ecrire("cible", "ancien");
    EXPECT_FALSE(CopierFichier(Chemin("source"), Chemin("cible"), false));
    EXPECT_EQ(Lire("cible"), "ancien");

    // A link to nothing is an existing name: nothing is created through it.
    fs::create_symlink(dossier_ / "absent", dossier_ / "lien_mort");
    // The copy does not follow the link, so the dangling link counts as an existing Destination,
    // and its target "absent" must still not exist afterwards.
    EXPECT_FALSE(CopierFichier(Chemin("source"), Chemin("lien_mort"), false));
    EXPECT_FALSE(fs::exists(dossier_ / "absent"));

    // Without overwriting, a file copied onto itself already exists as the destination, so the
    // copy fails and the bytes stay as they were.
    EXPECT_FALSE(CopierFichier(Chemin("source"), Chemin("source"), false));
    EXPECT_EQ(Lire("source"), "nouveau contenu");
    EXPECT_EQ(Entrees(), (std::set<std::string>{"source", "cible", "lien_mort"}));
}

TEST_F(TFileTest, CopyWithOverwriteReplacesTheTarget) {
    Ecrire("source", "nouveau");
    Ecrire("cible", "un ancien contenu plus long");
    EXPECT_TRUE(CopierFichier(Chemin("source"), Chemin("cible"), true));
    EXPECT_EQ(Lire("cible"), "nouveau");

    // With overwriting, copying onto itself succeeds, and the listing shows no temporary file left
    // beside it.
    EXPECT_TRUE(CopierFichier(Chemin("source"), Chemin("source"), true));
    EXPECT_EQ(Lire("source"), "nouveau");
    EXPECT_EQ(Entrees(), (std::set<std::string>{"source", "cible"}));
}

TEST_F(TFileTest, FailedCopiesLeaveNothingBehind) {
    namespace fs = std::filesystem;
    Ecrire("source", "contenu");
    fs::create_directory(dossier_ / "dossier");
    Ecrire("dossier/dedans", "garde");
    struct Cas {
        std::string source, cible;
    };
    // Each case fails for a different reason: a missing source, a directory as source, a directory
    // as target, a missing parent, or a parent that is a regular file.
    const Cas cas[] = {
        {"absent", "cible"},           // no source
        {"dossier", "cible"},          // a folder is not copied
        {"source", "dossier"},         // a folder is not replaced
        {"source", "manquant/cible"},  // the target's folder does not exist
        {"source", "source/dessous"},  // the target's folder is a file
    };
    for (const auto& c : cas) {
        for (const bool ecraser : {false, true}) {
            SCOPED_TRACE(c.source + " -> " + c.cible + (ecraser ? " (ecraser)" : ""));
            EXPECT_FALSE(CopierFichier(Chemin(c.source), Chemin(c.cible), ecraser));
            // Checked after every attempt, so a leftover file from one case cannot hide behind the
            // next.
            EXPECT_EQ(Entrees(), (std::set<std::string>{"source", "dossier"}));
            EXPECT_EQ(Lire("dossier/dedans"), "garde");
            EXPECT_EQ(Lire("source"), "contenu");
        }
    }
    // Empty names make the copy fail in both directions.
    EXPECT_FALSE(CopierFichier("", Chemin("cible"), true));
    EXPECT_FALSE(CopierFichier(Chemin("source"), "", true));
}

// The failures are real for root too: a source that cannot be opened (its path goes through a file), and a
// regular file that opens but fails its first read (/proc/self/mem at address 0, which is never mapped),
// after the target was created.
TEST_F(TFileTest, UnreadableSourceFailsWithoutCreatingTheTarget) {
    namespace fs = std::filesystem;
    Ecrire("source", "secret");
    ASSERT_TRUE(fs::is_regular_file("/proc/self/mem"));
    // One source fails when opened; the other opens and only fails at its first read. The second
    // case checks that the target created before the read is removed.
    for (const std::string& source : {Chemin("source/dessous"), std::string("/proc/self/mem")}) {
        for (const bool ecraser : {false, true}) {
            SCOPED_TRACE(source + (ecraser ? " (ecraser)" : ""));
            EXPECT_FALSE(CopierFichier(source, Chemin("cible"), ecraser));
            // The listing must not contain the target itself or any temporary file from the
            // overwrite mode.
            EXPECT_EQ(Entrees(), (std::set<std::string>{"source"}));  // no target, no new file left beside it
        }
    }
}

}  // namespace

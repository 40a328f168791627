/*
 * Tests the debug tables against the sample region from pile_appels_image_debug_test.h: what is
 * read from it, the lookups by code offset, reading from a file's end, and damaged input. The file
 * tests write a temporary file that puts filler before the region and a signature and D after it.
 */
#include "foundation/trace/pile_appels_infos_debug.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/trace/pile_appels_image_debug_test.h"

namespace {

using detail::TTablesDebug;
using test_pile::ImageDebugExemple;

// Reads the region into fresh tables and returns them.
TTablesDebug Lues(const std::vector<std::uint8_t>& region) {
    TTablesDebug t;
    t.Lire(region);
    return t;
}

TEST(TTablesDebugTest, ReadsUnitsRoutinesAndParameters) {
    const TTablesDebug t = Lues(ImageDebugExemple());

    // Five file records give three units, as the unnamed record and the record with no pairs are
    // skipped.
    ASSERT_EQ(t.Unites().size(), 3u);
    EXPECT_EQ(t.Unites()[0].Nom, "Alpha.pas");
    EXPECT_EQ(t.Unites()[1].Nom, "Beta.pas");
    EXPECT_EQ(t.Unites()[2].Nom, "Gamma.pas");
    ASSERT_EQ(t.Unites()[0].Lignes.size(), 3u);
    EXPECT_EQ(t.Unites()[0].Lignes[2].Decalage, 0x11Cu);
    EXPECT_EQ(t.Unites()[0].Lignes[2].Ligne, 15u);

    ASSERT_EQ(t.Routines().size(), 2u);
    const TInfosDebugRoutine& r1 = t.Routines()[0];
    EXPECT_EQ(r1.Nom, "Routine1");
    EXPECT_EQ(r1.Debut, 0x100u);
    // 0x100 + 0x20 - 1.
    EXPECT_EQ(r1.Fin, 0x11F);
    // The stack parameter placed before Routine1 is not among these: parameters before any routine
    // are skipped.
    ASSERT_EQ(r1.Parametres.size(), 3u);
    EXPECT_EQ(r1.Parametres[0].Nom, "Param1");
    EXPECT_EQ(r1.Parametres[0].Genre, GP_Pile);
    EXPECT_EQ(r1.Parametres[0].Valeur, -4);
    EXPECT_EQ(r1.Parametres[1].Nom, "RegA");
    EXPECT_EQ(r1.Parametres[1].Genre, GP_Registre);
    EXPECT_EQ(r1.Parametres[2].Nom, "Param2");
    EXPECT_EQ(r1.Parametres[2].Valeur, -24);
    // The routine without a name was passed over, and the parameter naming no name with it.
    EXPECT_EQ(t.Routines()[1].Nom, "Routine2");
    EXPECT_TRUE(t.Routines()[1].Parametres.empty());
}

TEST(TTablesDebugTest, LooksUpUnitsRoutinesAndLines) {
    const TTablesDebug t = Lues(ImageDebugExemple());
    struct Cas {
        std::uint64_t decalage;
        const char* unite;  // nullptr: none
        const char* ligne;
        const char* routine;
    };
    // Each case gives an offset with its expected unit, line and routine. 0x11D through 0x11F are
    // still inside Routine1 but past Alpha.pas's last pair, so no unit matches them. The routine
    // at 0x180 has no name and was skipped, so 0x180 finds nothing. 0x300 has a unit but no
    // routine. The last offset only matches 0x100 in its low 32 bits and must find nothing.
    const Cas cas[] = {
        {0xFF, nullptr, "", nullptr},           {0x100, "Alpha.pas", "10", "Routine1"},
        {0x10F, "Alpha.pas", "10", "Routine1"}, {0x110, "Alpha.pas", "12", "Routine1"},
        {0x11C, "Alpha.pas", "15", "Routine1"},  // the unit's last line offset: its last line
        {0x11D, nullptr, "", "Routine1"},       {0x11F, nullptr, "", "Routine1"},
        {0x120, nullptr, "", nullptr},          {0x180, nullptr, "", nullptr},
        {0x1FF, nullptr, "", nullptr},          {0x200, "Beta.pas", "100", "Routine2"},
        {0x22F, "Beta.pas", "100", "Routine2"}, {0x230, "Beta.pas", "105", "Routine2"},
        {0x23F, nullptr, "", "Routine2"},       {0x240, nullptr, "", nullptr},
        {0x300, "Gamma.pas", "1", nullptr},     {0x1'0000'0100ull, nullptr, "", nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.decalage);
        const TInfosDebugUnite* u = t.Unite(c.decalage);
        const TInfosDebugRoutine* r = t.Routine(c.decalage);
        EXPECT_EQ(u ? u->Nom : std::string(), c.unite ? c.unite : "");
        if (u != nullptr) {
            EXPECT_EQ(TTablesDebug::TexteLigne(*u, c.decalage), c.ligne);
        }
        EXPECT_EQ(r ? r->Nom : std::string(), c.routine ? c.routine : "");
        // Checks that a unit is found exactly when one is expected.
        EXPECT_EQ(u == nullptr, c.unite == nullptr);
    }
    // Below the unit's first pair, TexteLigne gives empty text even when called directly.
    EXPECT_EQ(TTablesDebug::TexteLigne(t.Unites()[0], 0xFF), "");
}

TEST(TTablesDebugTest, TablesStartWithRoomForAThousandEntries) {
    const TTablesDebug t;
    EXPECT_GE(t.Unites().capacity(), 1000u);
    EXPECT_GE(t.Routines().capacity(), 1000u);
}

class TTablesDebugFichierTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep the files of concurrent runs and of different
        // tests apart.
        chemin_ = std::filesystem::temp_directory_path() /
                  ("tv_infos_debug_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { std::filesystem::remove(chemin_); }

    void Ecrire(const std::vector<std::uint8_t>& octets) {
        std::ofstream(chemin_, std::ios::binary)
            .write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
    }

    // Some code, the region, then the signature and D.
    std::vector<std::uint8_t> Executable(const char* signature, std::uint32_t d) {
        test_pile::Octets f;
        // The 1000 filler bytes keep Base away from the file's start.
        f.texte(std::string(1000, '\x90'));
        f.ajouter(test_pile::Octets{ImageDebugExemple()});
        f.texte(signature).u32(d);
        return f.b;
    }

    std::filesystem::path chemin_;
};

TEST_F(TTablesDebugFichierTest, ReadsTheEndOfAFile) {
    // The region plus the 8-byte trailer, so Base falls on the region's first byte.
    const auto d = static_cast<std::uint32_t>(ImageDebugExemple().size() + 8);
    for (const char* signature : {"FB09", "FB0A"}) {
        Ecrire(Executable(signature, d));
        TTablesDebug t;
        EXPECT_TRUE(t.LireFichier(chemin_.string()));
        EXPECT_EQ(t.Unites().size(), 3u);
        EXPECT_EQ(t.Routines().size(), 2u);
    }
}

TEST_F(TTablesDebugFichierTest, AFileWithoutSignatureOrWithABadOffsetGivesNothing) {
    const auto d = static_cast<std::uint32_t>(ImageDebugExemple().size() + 8);
    const std::vector<std::vector<std::uint8_t>> fichiers = {
        Executable("FB0B", d),            // unknown signature
        Executable("FB09", 4),            // D too small to hold the signature
        Executable("FB09", 0xFFFFFFF0u),  // D past the start of the file
        Executable("FB09", d - 4),        // Base inside the region: no signature there
        {'F', 'B', '0'},                  // shorter than a signature
        {},
    };
    for (std::size_t i = 0; i < fichiers.size(); ++i) {
        SCOPED_TRACE(i);
        Ecrire(fichiers[i]);
        TTablesDebug t;
        // Loading the sample first shows that LireFichier clears the tables even when it fails.
        t.Lire(ImageDebugExemple());
        // Accepts a true result only with empty tables: for D - 4, the region is read but has no
        // signature at Base.
        EXPECT_FALSE(t.LireFichier(chemin_.string()) && !t.Unites().empty());
        EXPECT_TRUE(t.Unites().empty());
        EXPECT_TRUE(t.Routines().empty());
    }
    TTablesDebug t;
    // A file that does not exist cannot be opened and gives false.
    EXPECT_FALSE(t.LireFichier((chemin_.parent_path() / "tv_absent_absent").string()));
}

// Cut or damaged regions never read outside their bytes and never give more than the whole one.
TEST(TTablesDebugTest, DamagedRegionsReadWithinTheirBytes) {
    const std::vector<std::uint8_t> entiere = ImageDebugExemple();
    // Truncation at every length, including zero and the whole region.
    for (std::size_t n = 0; n <= entiere.size(); ++n) {
        const std::vector<std::uint8_t> coupee(entiere.begin(),
                                               entiere.begin() + static_cast<std::ptrdiff_t>(n));
        const TTablesDebug t = Lues(coupee);
        ASSERT_LE(t.Unites().size(), 3u) << n;
        ASSERT_LE(t.Routines().size(), 2u) << n;
    }
    for (std::size_t i = 0; i < entiere.size(); ++i) {
        // Each byte is set in turn to each of three values. The check guards the non-empty Lignes
        // that Unite reads with front() and back().
        for (const std::uint8_t v : {0x00, 0x7F, 0xFF}) {
            std::vector<std::uint8_t> abimee = entiere;
            abimee[i] = v;
            const TTablesDebug t = Lues(abimee);
            for (const auto& u : t.Unites())
                ASSERT_FALSE(u.Lignes.empty()) << i;
        }
    }
}

TEST(TTablesDebugTest, AHugeNameCountAllocatesNoMoreThanTheDataHolds) {
    std::vector<std::uint8_t> region = ImageDebugExemple();
    // The names are the third data: find their count from the directory entry of kind 0x130.
    const std::uint32_t repertoire = region[4] | region[5] << 8 | region[6] << 16 | region[7] << 24;
    // The sample directory's header is 8 bytes and its entries 16 bytes each, and the names are
    // its third entry; their data offset sits 4 bytes into that entry.
    const std::size_t entree = repertoire + 8 + 2 * 16;
    const std::uint32_t noms = region[entree + 4] | region[entree + 5] << 8 | region[entree + 6] << 16 |
                               static_cast<std::uint32_t>(region[entree + 7]) << 24;
    // Sets the name count to 0xFFFFFFFF. The eight names are still read, and reading stops at the
    // first name past the data's end.
    for (int i = 0; i < 4; ++i)
        region[noms + i] = 0xFF;
    const TTablesDebug t = Lues(region);
    // The line data still resolves all three unit names.
    EXPECT_EQ(t.Unites().size(), 3u);
}

}  // namespace

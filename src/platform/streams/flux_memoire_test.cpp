/*
 * Checks how TMemoryStream grows and zero-fills gaps, how SetSize and Clear behave, and writes
 * whose source lies inside the stream's own block while it reallocates. It also checks the refusal
 * of impossible sizes and loading and saving against other streams and files. Contenu copies a
 * stream's bytes through Memory(), so each test compares whole contents. The TMemoryStreamFichier
 * fixture gives the file tests a scratch directory, and a simulated full disk shows that a failed
 * save leaves the old file whole.
 */
#include "platform/streams/flux_memoire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/files/place_disque.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_fichier.h"

namespace plateforme {
namespace {

std::vector<std::uint8_t> Contenu(TCustomMemoryStream& m) {
    // Memory() is null on an empty stream, so the empty case returns early instead of building a
    // range from a null pointer.
    if (m.Size() == 0) return {};
    return {m.Memory(), m.Memory() + m.Size()};
}

TEST(TMemoryStream, StartsEmptyWithoutMemory) {
    TMemoryStream m;
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Position(), 0);
    // No block is allocated until the first write.
    EXPECT_EQ(m.Memory(), nullptr);
    std::uint8_t octet = 0;
    EXPECT_EQ(m.Read(&octet, 1), 0);
}

TEST(TMemoryStream, WritesGrowAndReadsFollowThePosition) {
    TMemoryStream m;
    EXPECT_EQ(m.Write("hello", 5), 5);
    EXPECT_EQ(m.Write(" world", 6), 6);
    EXPECT_EQ(m.Size(), 11);
    EXPECT_EQ(m.Position(), 11);
    m.SetPosition(6);
    // Position 6 lies inside the 11 bytes, so the "W" replaces "w" in place.
    EXPECT_EQ(m.Write("W", 1), 1);
    EXPECT_EQ(m.Size(), 11) << "overwriting inside does not grow";
    m.SetPosition(0);
    char tampon[20] = {};
    EXPECT_EQ(m.Read(tampon, 20), 11) << "a read at the end answers the bytes left";
    EXPECT_STREQ(tampon, "hello World");
    EXPECT_EQ(m.Read(tampon, 20), 0);
}

TEST(TMemoryStream, WritingPastTheEndFillsTheGapWithZeros) {
    TMemoryStream m;
    m.WriteBuffer("ab", 2);
    // Position 6 on a 2-byte stream. The write at 6 fills bytes 2 to 5 with zeros and makes the
    // size 7.
    m.SetPosition(6);
    EXPECT_EQ(m.Size(), 2) << "seeking alone does not grow";
    m.WriteBuffer("c", 1);
    EXPECT_EQ(Contenu(m), (std::vector<std::uint8_t>{'a', 'b', 0, 0, 0, 0, 'c'}));
}

TEST(TMemoryStream, SetSizeGrowsWithZerosCutsAndClampsThePosition) {
    struct Cas {
        std::int64_t position;
        std::int64_t taille;
        std::int64_t positionApres;
    };
    // Each case is the start position, the new size and the expected position. Growing to 8 keeps
    // position 2, cutting to 3 pulls position 4 back to 3, size 0 resets the position to 0, and
    // position 0 never moves.
    const Cas cas[] = {{2, 8, 2}, {4, 3, 3}, {4, 4, 4}, {4, 0, 0}, {0, 1, 0}};
    for (const Cas& c : cas) {
        TMemoryStream m;
        m.WriteBuffer("abcd", 4);
        m.SetPosition(c.position);
        m.SetSize(c.taille);
        EXPECT_EQ(m.Size(), c.taille);
        EXPECT_EQ(m.Position(), c.positionApres) << c.position << " -> size " << c.taille;
        std::vector<std::uint8_t> attendu{'a', 'b', 'c', 'd'};
        // The expected bytes are the original four, cut or padded with zeros to the new size.
        attendu.resize(static_cast<std::size_t>(c.taille), 0);
        EXPECT_EQ(Contenu(m), attendu);
    }
}

// Room kept from earlier content (after a cut, or grown ahead of the writes) never shows through: what a
// later growth or gap adds reads as zero bytes.
TEST(TMemoryStream, RoomLeftFromEarlierContentReadsAsZeros) {
    TMemoryStream m;
    const std::vector<std::uint8_t> pleins(1000, 0xFF);
    m.WriteBuffer(pleins.data(), 1000);
    m.SetSize(900);  // cut, the room stays
    // Growing back to 950 must zero bytes 900 to 949, even where the block may still hold 0xFF
    // from the first write.
    m.SetSize(950);
    std::vector<std::uint8_t> attendu(900, 0xFF);
    attendu.resize(950, 0);
    EXPECT_EQ(Contenu(m), attendu);
    // Cut to 10, then write at 20. The gap from 10 to 19 must read as zeros, not as leftover 0xFF
    // bytes.
    m.SetSize(10);
    m.SetPosition(20);
    const std::uint8_t un = 1;
    m.WriteBuffer(&un, 1);
    attendu.assign(10, 0xFF);
    attendu.resize(20, 0);
    attendu.push_back(1);
    EXPECT_EQ(Contenu(m), attendu);
    // Byte after byte, through many growths of the room.
    for (int i = 0; i < 100000; ++i) {
        const auto octet = static_cast<std::uint8_t>(i);
        m.WriteBuffer(&octet, 1);
        attendu.push_back(octet);
    }
    EXPECT_EQ(Contenu(m), attendu);
}

TEST(TMemoryStream, ClearEmptiesAndGivesTheMemoryBack) {
    TMemoryStream m;
    m.WriteBuffer("abcd", 4);
    m.Clear();
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Position(), 0);
    EXPECT_EQ(m.Memory(), nullptr);
}

TEST(TMemoryStream, WritingItsOwnBytesWhileGrowing) {
    TMemoryStream m;
    // Each write below takes its source from the stream's own first four bytes, which a growth of
    // the block may move.
    m.WriteBuffer("abcdefgh", 8);
    // Enough writes of its own first half to force several reallocations.
    for (int i = 0; i < 12; ++i)
        m.WriteBuffer(m.Memory(), 4);
    ASSERT_EQ(m.Size(), 8 + 12 * 4);
    // Every 4-byte chunk after the first 8 bytes must equal "abcd", which holds only if the source
    // pointer followed the block after each reallocation.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(0, std::memcmp(m.Memory() + 8 + 4 * i, "abcd", 4));
}

TEST(TMemoryStream, ImpossibleSizesRaiseAndKeepTheContent) {
    TMemoryStream m;
    m.WriteBuffer("abcd", 4);
    for (std::int64_t taille :
         {std::numeric_limits<std::int64_t>::max(), std::int64_t{1} << 50, std::int64_t{-1}}) {
        // The int64 maximum, 2^50 bytes and -1 must each raise EStreamError, and the four bytes
        // must stay intact.
        EXPECT_THROW(m.SetSize(taille), EStreamError) << taille;
        EXPECT_EQ(Contenu(m), (std::vector<std::uint8_t>{'a', 'b', 'c', 'd'}));
    }
    // Position plus 2 overflows int64, and this is refused before anything is allocated.
    m.SetPosition(std::numeric_limits<std::int64_t>::max() - 1);
    EXPECT_THROW(m.Write("xy", 2), EStreamError) << "position + count overflows";
    m.SetPosition(std::int64_t{1} << 50);
    EXPECT_THROW(m.Write("x", 1), EStreamError) << "past the machine's memory";
    // Neither failed write changes the size.
    EXPECT_EQ(m.Size(), 4);
}

TEST(TMemoryStream, LoadFromStreamTakesTheWholeSourceAndRewinds) {
    const std::uint8_t octets[] = {1, 2, 3, 4, 5};
    TMemoryBlockStream source(octets, 5);
    // Position 3 is ignored: LoadFromStream rewinds the source, reads all 5 bytes and leaves the
    // source at 5.
    source.SetPosition(3);
    TMemoryStream m;
    // The 16 bytes written here must be fully replaced, not kept after the 5 loaded bytes.
    m.WriteBuffer("previous content", 16);
    m.LoadFromStream(source);
    EXPECT_EQ(Contenu(m), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(m.Position(), 0);
    EXPECT_EQ(source.Position(), 5);
}

TEST(TMemoryStream, SaveToStreamWritesEverythingWhateverThePosition) {
    TMemoryStream m;
    m.WriteBuffer("abcdef", 6);
    m.SetPosition(4);
    TMemoryStream destination;
    // The destination already holds "<" with its position after it, so the saved bytes follow it.
    destination.WriteBuffer("<", 1);
    m.SaveToStream(destination);
    EXPECT_EQ(m.Position(), 4);
    EXPECT_EQ(Contenu(destination), (std::vector<std::uint8_t>{'<', 'a', 'b', 'c', 'd', 'e', 'f'}));

    std::uint8_t petit[3] = {};
    TMemoryBlockStream court(petit, 3, TAccesBloc::LectureEcriture);
    // A fixed 3-byte block cannot take 6 bytes, so the short write raises EWriteError.
    EXPECT_THROW(m.SaveToStream(court), EWriteError);
}

class TMemoryStreamFichier : public ::testing::Test {
  protected:
    void SetUp() override {
        // gtest's random seed and the test name keep the directories of different tests apart.
        dossier_ = std::filesystem::temp_directory_path() /
                   ("flux_memoire_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dossier_);
        std::filesystem::create_directories(dossier_);
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }
    std::string Chemin(const std::string& nom) const { return (dossier_ / nom).string(); }

    std::filesystem::path dossier_;
};

TEST_F(TMemoryStreamFichier, SaveToFileThenLoadFromFileRoundTrips) {
    TMemoryStream m;
    std::vector<std::uint8_t> donnees(100'000);
    for (std::size_t i = 0; i < donnees.size(); ++i)
        donnees[i] = static_cast<std::uint8_t>(i % 253);
    m.WriteBuffer(donnees.data(), static_cast<std::int64_t>(donnees.size()));
    m.SaveToFile(Chemin("a.bin"));
    EXPECT_EQ(std::filesystem::file_size(Chemin("a.bin")), donnees.size());

    TMemoryStream lu;
    lu.LoadFromFile(Chemin("a.bin"));
    EXPECT_EQ(Contenu(lu), donnees);

    TMemoryStream vide;
    // Saving an empty stream replaces the 100,000-byte file with an empty one.
    vide.SaveToFile(Chemin("a.bin"));
    EXPECT_EQ(std::filesystem::file_size(Chemin("a.bin")), 0u) << "saving replaces the file";
}

TEST_F(TMemoryStreamFichier, ASaveStoppedByAFullDiskLeavesTheOldFileWhole) {
    TMemoryStream ancien;
    ancien.WriteBuffer("ancien", 6);
    ancien.SaveToFile(Chemin("a.bin"));
    TMemoryStream nouveau;
    nouveau.WriteBuffer("nouveau contenu", 15);
    {
        // The save is attempted only while disque is alive, and it must fail with EWriteError.
        TDisquePleinEssai disque(3);
        EXPECT_THROW(nouveau.SaveToFile(Chemin("a.bin")), EWriteError);
    }
    TMemoryStream lu;
    lu.LoadFromFile(Chemin("a.bin"));
    // The old six bytes still read back whole after the failed save.
    EXPECT_EQ(Contenu(lu), std::vector<std::uint8_t>({'a', 'n', 'c', 'i', 'e', 'n'}));
}

TEST_F(TMemoryStreamFichier, FileErrorsNameTheFile) {
    TMemoryStream m;
    try {
        m.LoadFromFile(Chemin("absent.bin"));
        FAIL() << "no EFOpenError";
    } catch (const EFOpenError& e) {
        // Opening a missing file raises EFOpenError with the path in its message.
        EXPECT_NE(std::string(e.what()).find(Chemin("absent.bin")), std::string::npos) << e.what();
    }
    try {
        m.SaveToFile(Chemin("absent/b.bin"));
        FAIL() << "no EFCreateError";
    } catch (const EFCreateError& e) {
        // Saving under a missing directory raises EFCreateError with the path in its message.
        EXPECT_NE(std::string(e.what()).find(Chemin("absent/b.bin")), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace plateforme

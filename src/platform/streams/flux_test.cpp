/*
 * Checks the TStream behaviour that concrete streams rely on. This covers seek arithmetic and its
 * refusals, negative and zero counts, ReadBuffer and WriteBuffer raising on shortfalls, the
 * default Size and SetSize, and CopyFrom. FluxDecoupe is a stream that is not a memory stream: it
 * hands out reads in fixed-size pieces and accepts writes only up to a limit. Each CopyFrom case
 * therefore runs once over a TMemoryStream source and once over a FluxDecoupe source, so both copy
 * paths are exercised.
 */
#include "platform/streams/flux.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_memoire.h"

namespace plateforme {
namespace {

// A stream that is not a memory stream (so copies take the buffered path), hands out at most `morceau`
// bytes per read (as a decompressing stream may), accepts at most `limite` bytes in all, and keeps
// TStream's default Size and SetSize.
class FluxDecoupe : public TStream {
  public:
    // morceau caps the bytes handed out by each Read. limite is the position up to which Write
    // accepts bytes, so a limite of 0 makes every write store nothing.
    FluxDecoupe(std::vector<std::uint8_t> contenu, std::int64_t morceau, std::int64_t limite)
        : contenu_(std::move(contenu)), morceau_(morceau), limite_(limite) {}

    std::int64_t Read(void* buffer, std::int64_t count) override {
        VerifierNombre(count);
        const std::int64_t reste = static_cast<std::int64_t>(contenu_.size()) - position_;
        // The read takes the smallest of the request, the piece size and the bytes left. It is
        // clamped at zero when the position lies past the end.
        const std::int64_t n = std::max<std::int64_t>(0, std::min({count, morceau_, reste}));
        if (n > 0) std::memcpy(buffer, contenu_.data() + position_, static_cast<std::size_t>(n));
        position_ += n;
        return n;
    }
    std::int64_t Write(const void* buffer, std::int64_t count) override {
        VerifierNombre(count);
        // Only what fits below limite is stored. For example, at position 35 with limite 40, a
        // 7-byte write stores 5 and reports 5.
        const std::int64_t n = std::max<std::int64_t>(0, std::min(count, limite_ - position_));
        // Grows the vector so that a write past the current end fits.
        if (position_ + n > static_cast<std::int64_t>(contenu_.size())) contenu_.resize(position_ + n);
        if (n > 0) std::memcpy(contenu_.data() + position_, buffer, static_cast<std::size_t>(n));
        position_ += n;
        return n;
    }
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override {
        // Uses the shared CalculerPosition with the vector's size as the end, so refusals match
        // those of the memory streams.
        position_ = CalculerPosition(offset, origin, position_, static_cast<std::int64_t>(contenu_.size()));
        return position_;
    }
    const std::vector<std::uint8_t>& Contenu() const { return contenu_; }

  private:
    std::vector<std::uint8_t> contenu_;
    std::int64_t morceau_;
    std::int64_t limite_;
    std::int64_t position_ = 0;
};

std::vector<std::uint8_t> Motif(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return v;
}

std::vector<std::uint8_t> Contenu(TCustomMemoryStream& m) {
    return {m.Memory(), m.Memory() + m.Size()};
}

TEST(FluxSeek, PositionsFromEachOrigin) {
    struct Cas {
        std::int64_t depart;
        std::int64_t offset;
        TSeekOrigin origine;
        std::int64_t attendu;
    };
    // Each case is the start position, the offset, the origin and the result on a 10-byte stream.
    // Targets past the end are accepted, for example 25 from the end gives 35.
    const Cas cas[] = {
        {3, 5, soBeginning, 5}, {3, 2, soCurrent, 5}, {3, -3, soCurrent, 0},      {3, 0, soEnd, 10},
        {3, -4, soEnd, 6},      {3, 25, soEnd, 35},   {3, 100, soBeginning, 100},
    };
    for (const Cas& c : cas) {
        TMemoryStream m;
        m.WriteBuffer(Motif(10).data(), 10);
        m.SetPosition(c.depart);
        EXPECT_EQ(m.Seek(c.offset, c.origine), c.attendu) << c.offset << " from " << c.origine;
        EXPECT_EQ(m.Position(), c.attendu);
    }
}

TEST(FluxSeek, RefusesNegativeOverflowingAndUnknown) {
    TMemoryStream m;
    m.WriteBuffer(Motif(10).data(), 10);
    EXPECT_THROW(m.Seek(-1, soBeginning), EStreamError);
    EXPECT_THROW(m.Seek(-11, soEnd), EStreamError);
    m.SetPosition(5);
    // 5 plus the int64 maximum overflows, so the seek is refused.
    EXPECT_THROW(m.Seek(std::numeric_limits<std::int64_t>::max(), soCurrent), EStreamError);
    EXPECT_THROW(m.Seek(0, static_cast<TSeekOrigin>(7)), EStreamError);
    EXPECT_EQ(m.Position(), 5) << "a refused seek leaves the position";
}

TEST(FluxTransferts, NegativeCountsAreRefusedAndZeroMovesNothing) {
    TMemoryStream m;
    std::uint8_t octet = 0;
    EXPECT_THROW(m.Read(&octet, -1), EStreamError);
    EXPECT_THROW(m.Write(&octet, -1), EStreamError);
    EXPECT_THROW(m.ReadBuffer(&octet, -1), EStreamError);
    EXPECT_THROW(m.WriteBuffer(&octet, -1), EStreamError);
    EXPECT_THROW(m.CopyFrom(m, -1), EStreamError);
    // Zero counts accept null buffers and move nothing.
    EXPECT_EQ(m.Read(nullptr, 0), 0);
    EXPECT_EQ(m.Write(nullptr, 0), 0);
    m.ReadBuffer(nullptr, 0);
    m.WriteBuffer(nullptr, 0);
    EXPECT_EQ(m.Size(), 0);
}

TEST(FluxTransferts, ReadBufferRaisesOnShortfallAfterMovingWhatItCould) {
    TMemoryStream m;
    m.WriteBuffer(Motif(6).data(), 6);
    m.SetPosition(2);
    std::uint8_t tampon[8] = {};
    try {
        m.ReadBuffer(tampon, 8);
        FAIL() << "no EReadError";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Erreur de lecture du flux");
    }
    // Reading 8 bytes from position 2 of 6 copies the 4 available and advances to 6 before
    // raising.
    EXPECT_EQ(m.Position(), 6);
    EXPECT_EQ(0, std::memcmp(tampon, Motif(6).data() + 2, 4));
}

TEST(FluxTransferts, ReadBufferGathersPiecesUntilTheEnd) {
    FluxDecoupe f(Motif(10), 3, 0);
    std::uint8_t tampon[10] = {};
    // With 3-byte pieces, ReadBuffer gathers 3+3+3+1 bytes to fill 10.
    f.ReadBuffer(tampon, 10);
    EXPECT_EQ(0, std::memcmp(tampon, Motif(10).data(), 10));
    f.SetPosition(4);
    // From position 4 only 6 of the 7 bytes asked remain. The pieces are read to the end before
    // EReadError is raised.
    EXPECT_THROW(f.ReadBuffer(tampon, 7), EReadError);
    EXPECT_EQ(f.Position(), 10);
}

TEST(FluxTransferts, WriteBufferRaisesOnShortWrite) {
    std::uint8_t bloc[4] = {};
    TMemoryBlockStream b(bloc, 4, TAccesBloc::LectureEcriture);
    const auto source = Motif(6);
    try {
        b.WriteBuffer(source.data(), 6);
        FAIL() << "no EWriteError";
    } catch (const EWriteError& e) {
        EXPECT_STREQ(e.what(), "Erreur d'écriture dans le flux");
    }
    // The first 4 bytes were written before the error.
    EXPECT_EQ(0, std::memcmp(bloc, source.data(), 4));
}

TEST(FluxDefauts, SizeBySeekingAndSetSizeRefused) {
    // A limite of 100 leaves room above the 30 bytes. The default Size finds the size by seeking
    // to the end and back.
    FluxDecoupe f(Motif(30), 30, 100);
    f.SetPosition(12);
    EXPECT_EQ(f.Size(), 30);
    EXPECT_EQ(f.Position(), 12) << "Size puts the position back";
    // The default SetSize refuses any size with EStreamError.
    EXPECT_THROW(f.SetSize(5), EStreamError);
}

// Each copy case runs with a memory source (direct path) and a chunked source (buffered path).
TEST(FluxCopyFrom, CountZeroCopiesTheWholeSourceFromItsStart) {
    const auto donnees = Motif(200'000);
    TMemoryStream memoire;
    memoire.WriteBuffer(donnees.data(), static_cast<std::int64_t>(donnees.size()));
    FluxDecoupe decoupe(donnees, 1000, 0);
    // Each source starts at its end, yet count 0 still copies from its first byte.
    for (TStream* source : {static_cast<TStream*>(&memoire), static_cast<TStream*>(&decoupe)}) {
        source->Seek(0, soEnd);
        TMemoryStream destination;
        // The destination already holds "ab", and the copy is written after it at position 2.
        destination.WriteBuffer("ab", 2);
        EXPECT_EQ(destination.CopyFrom(*source, 0), 200'000);
        EXPECT_EQ(source->Position(), 200'000);
        EXPECT_EQ(destination.Size(), 200'002);
        EXPECT_EQ(destination.Position(), 200'002);
        EXPECT_EQ(0, std::memcmp(destination.Memory() + 2, donnees.data(), donnees.size()));
    }
}

TEST(FluxCopyFrom, CountCopiesFromTheSourcePosition) {
    const auto donnees = Motif(100);
    TMemoryStream memoire;
    memoire.WriteBuffer(donnees.data(), 100);
    FluxDecoupe decoupe(donnees, 7, 0);
    for (TStream* source : {static_cast<TStream*>(&memoire), static_cast<TStream*>(&decoupe)}) {
        source->SetPosition(10);
        TMemoryStream destination;
        EXPECT_EQ(destination.CopyFrom(*source, 50), 50);
        // 50 bytes copied from position 10 leave the source at 60.
        EXPECT_EQ(source->Position(), 60);
        EXPECT_EQ(Contenu(destination),
                  std::vector<std::uint8_t>(donnees.begin() + 10, donnees.begin() + 60));
    }
}

TEST(FluxCopyFrom, ShortSourceRaisesReadError) {
    const auto donnees = Motif(100);
    TMemoryStream memoire;
    memoire.WriteBuffer(donnees.data(), 100);
    FluxDecoupe decoupe(donnees, 7, 0);
    for (TStream* source : {static_cast<TStream*>(&memoire), static_cast<TStream*>(&decoupe)}) {
        source->SetPosition(90);
        TMemoryStream destination;
        // From position 90 only 10 of the 20 bytes requested remain.
        EXPECT_THROW(destination.CopyFrom(*source, 20), EReadError);
    }
    TMemoryStream vide;
    vide.SetPosition(0);
    TMemoryStream destination;
    // An empty source fails a count of 1 but copies nothing without error when the count is 0.
    EXPECT_THROW(destination.CopyFrom(vide, 1), EReadError);
    EXPECT_EQ(destination.CopyFrom(vide, 0), 0) << "an empty whole source copies nothing";
}

TEST(FluxCopyFrom, ShortDestinationRaisesWriteError) {
    const auto donnees = Motif(100);
    TMemoryStream memoire;
    memoire.WriteBuffer(donnees.data(), 100);
    FluxDecoupe decoupe(donnees, 7, 0);
    for (TStream* source : {static_cast<TStream*>(&memoire), static_cast<TStream*>(&decoupe)}) {
        // The destination accepts 40 bytes in all. The copy stores those 40 and then raises
        // EWriteError.
        FluxDecoupe destination({}, 100, 40);
        EXPECT_THROW(destination.CopyFrom(*source, 0), EWriteError);
        EXPECT_EQ(destination.Contenu(), std::vector<std::uint8_t>(donnees.begin(), donnees.begin() + 40));
    }
}

TEST(FluxCopyFrom, OntoItselfAppendsACopy) {
    TMemoryStream m;
    m.WriteBuffer("abcd", 4);
    EXPECT_EQ(m.CopyFrom(m, 0), 4);
    // Source and destination share one position: the four bytes read from 0 are written at 4.
    ASSERT_EQ(m.Size(), 8);
    EXPECT_EQ(0, std::memcmp(m.Memory(), "abcdabcd", 8));
}

}  // namespace
}  // namespace plateforme

/*
 * Covers what the with-size formatter adds to the plain one. Blocks carry an Int32 size and are
 * read against a different requested size, and block headers may be truncated or unwritable.
 * String lengths may be cut short or negative and must bypass derived integer overrides, and
 * stream sizes are checked before copying. Most cases use the formatter's own memory stream,
 * written first and then rewound. Truncated inputs use fixed TMemoryBlockStream arrays. Bloc
 * builds recognisable payloads and Contenu snapshots the written bytes.
 */
#include "foundation/serialization/binary_formatter_with_size.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_memoire.h"

namespace {

using Octets = std::vector<uint8_t>;

Octets Contenu(TCustomFormatter& f) {
    const uint8_t* m = f.GetMemoire();
    return m == nullptr ? Octets{} : Octets(m, m + f.GetTaille());
}

// Byte i is premier + i, wrapping at 256 through the cast, so each byte's position can be seen in
// the output.
Octets Bloc(int32_t taille, uint8_t premier = 1) {
    Octets o(static_cast<size_t>(taille));
    for (size_t i = 0; i < o.size(); ++i)
        o[i] = static_cast<uint8_t>(premier + i);
    return o;
}

TEST(BinaryFormatterWithSize, BlockCarriesItsSize) {
    TBinaryFormatterWithSize f(nullptr, nullptr, false);
    EXPECT_EQ(f.TailleEnTete(), 4);
    const Octets bloc = Bloc(3, 0xA0);
    EXPECT_EQ(f.EcrireBloc(bloc.data(), 3), 3);
    // An empty block still writes its 4-byte zero size.
    EXPECT_EQ(f.EcrireBloc(nullptr, 0), 0);
    EXPECT_EQ(Contenu(f), (Octets{3, 0, 0, 0, 0xA0, 0xA1, 0xA2, 0, 0, 0, 0}));
    // Plain memory operations carry no size.
    f.Ecrire(bloc.data(), 1);
    EXPECT_EQ(f.GetTaille(), 12);
}

// A block written with one size and read asking for another: filled as far as it fits, the stored size
// answered (exceptions off) and the stream left on the next value.
TEST(BinaryFormatterWithSize, BlockReadAgainstTheStoredSize) {
    struct Cas {
        int32_t ecrit;
        int32_t demande;
        int32_t reponse;
        int32_t remplis;
    };
    // Each case gives the size written, the size asked for, the answer expected with exceptions
    // off, and how many bytes get filled. For example {4, 0, 4, 0}: nothing is read, all 4 bytes
    // are skipped, and 4 is answered.
    const Cas cas[] = {
        {10, 10, 10, 10}, {10, 4, 10, 4}, {10, 16, 10, 10}, {0, 4, 0, 0}, {4, 0, 4, 0}, {0, 0, 0, 0},
    };
    for (const Cas& c : cas) {
        for (bool exceptions : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.ecrit << " read as " << c.demande << (exceptions ? " ex" : ""));
            TBinaryFormatterWithSize f(nullptr, nullptr, false);
            const Octets bloc = Bloc(c.ecrit);
            f.EcrireBloc(bloc.data(), c.ecrit);
            // This trailing integer shows that each read leaves the stream exactly at the next
            // value.
            f.EcrireEntier(0x5EC0D);
            f.SetPosition(0);
            f.DeclencherExceptions = exceptions;

            // One extra 0xEE byte past the request catches any write beyond the requested size.
            Octets lu(static_cast<size_t>(c.demande) + 1, 0xEE);
            if (exceptions && c.ecrit != c.demande) {
                EXPECT_THROW(f.LireBloc(lu.data(), c.demande), plateforme::EReadError);
            } else {
                EXPECT_EQ(f.LireBloc(lu.data(), c.demande), c.reponse);
            }
            for (int32_t i = 0; i < c.remplis; ++i)
                EXPECT_EQ(lu[i], bloc[i]) << i;
            for (size_t i = static_cast<size_t>(c.remplis); i < lu.size(); ++i)
                EXPECT_EQ(lu[i], 0xEE) << i;
            // Here every skip stays inside the stream, so a size mismatch alone does not count as
            // a short read.
            EXPECT_FALSE(f.GetLectureIncomplete());
            int32_t suivant = 0;
            f.LireEntier(suivant);
            EXPECT_EQ(suivant, 0x5EC0D);
        }
    }
}

TEST(BinaryFormatterWithSize, BlockCutShort) {
    struct Cas {
        const char* nom;
        Octets octets;
        int32_t demande;
        int32_t reponse;
        int32_t position;
    };
    // Each case gives the expected answer and the final position. Size missing: both bytes are
    // consumed and -1 is answered. With 10 announced, 6 there and 10 asked, 6 is answered at
    // position 10. With 2 there and 4 asked, 2 is answered at position 6.
    const Cas cas[] = {
        {"size missing", {10, 0}, 4, -1, 2},
        {"block of 10, 6 there, 10 asked", {10, 0, 0, 0, 1, 2, 3, 4, 5, 6}, 10, 6, 10},
        {"block of 10, 2 there, 4 asked", {10, 0, 0, 0, 1, 2}, 4, 2, 6},
        {"block of 2^31-1, 6 there, 4 asked", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4, 5, 6}, 4, 0x7FFFFFFF, 10},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        plateforme::TMemoryBlockStream flux(c.octets.data(), static_cast<int64_t>(c.octets.size()));
        TBinaryFormatterWithSize f(&flux, nullptr, false);
        Octets lu(static_cast<size_t>(c.demande));
        EXPECT_EQ(f.LireBloc(lu.data(), c.demande), c.reponse);
        EXPECT_TRUE(f.GetLectureIncomplete());
        EXPECT_EQ(f.GetPosition(), c.position);

        // The same truncated input is read again with exceptions on, and every case must raise.
        flux.SetPosition(0);
        f.DeclencherExceptions = true;
        EXPECT_THROW(f.LireBloc(lu.data(), c.demande), plateforme::EReadError);
    }
}

TEST(BinaryFormatterWithSize, BlockWhoseSizeCannotBeWritten) {
    for (bool exceptions : {false, true}) {
        uint8_t memoire[3] = {};
        // A 3-byte block cannot hold the 4-byte size, so the payload is never reached.
        plateforme::TMemoryBlockStream flux(memoire, 3, plateforme::TAccesBloc::LectureEcriture);
        TBinaryFormatterWithSize f(&flux, nullptr, false);
        f.DeclencherExceptions = exceptions;
        const Octets bloc = Bloc(2);
        if (exceptions)
            EXPECT_THROW(f.EcrireBloc(bloc.data(), 2), plateforme::EWriteError);
        else
            EXPECT_EQ(f.EcrireBloc(bloc.data(), 2), -1);
    }
}

TEST(BinaryFormatterWithSize, StringLengthCutShortOrNegative) {
    {
        // Only 2 of the 4 length bytes exist: -1 is answered and the string keeps its old value.
        const Octets octets = {5, 0};
        plateforme::TMemoryBlockStream flux(octets.data(), 2);
        TBinaryFormatterWithSize f(&flux, nullptr, false);
        std::string s = "garde";
        EXPECT_EQ(f.LireChaine(s), -1);
        EXPECT_EQ(s, "garde");
        EXPECT_TRUE(f.GetLectureIncomplete());
    }
    {
        // A length of -1 gives the empty string, and unlike the plain formatter it sets the flag.
        const Octets octets = {0xFF, 0xFF, 0xFF, 0xFF, 'a'};
        plateforme::TMemoryBlockStream flux(octets.data(), 5);
        TBinaryFormatterWithSize f(&flux, nullptr, false);
        std::string s = "garde";
        EXPECT_EQ(f.LireChaine(s), 0);
        EXPECT_EQ(s, "");
        EXPECT_TRUE(f.GetLectureIncomplete());
    }
    {
        // The 4-byte length of "abc" does not fit in 2 bytes. Both bytes are written, the position
        // stops at 2, and -1 is answered.
        uint8_t memoire[2] = {};
        plateforme::TMemoryBlockStream flux(memoire, 2, plateforme::TAccesBloc::LectureEcriture);
        TBinaryFormatterWithSize f(&flux, nullptr, false);
        EXPECT_EQ(f.EcrireChaine("abc"), -1);
        EXPECT_EQ(flux.Position(), 2);
    }
}

// A derived formatter that changes integers changes the plain formatter's string lengths, never the
// with-size formatter's.
TEST(BinaryFormatterWithSize, StringLengthsUseThePlainIntegerWrite) {
    class TDouble : public TBinaryFormatter {
      public:
        using TBinaryFormatter::TBinaryFormatter;
        // TDouble's override doubles every integer. The plain formatter's string length goes
        // through it and becomes 2, while the with-size formatter writes the true length 1.
        int32_t EcrireEntier(int32_t v) override { return TBinaryFormatter::EcrireEntier(2 * v); }
    };
    class TDoubleAvecTaille : public TBinaryFormatterWithSize {
      public:
        using TBinaryFormatterWithSize::TBinaryFormatterWithSize;
        int32_t EcrireEntier(int32_t v) override { return TBinaryFormatterWithSize::EcrireEntier(2 * v); }
    };
    TDouble simple(nullptr, nullptr, false);
    TDoubleAvecTaille avecTaille(nullptr, nullptr, false);
    simple.EcrireChaine("a");
    avecTaille.EcrireChaine("a");
    EXPECT_EQ(Contenu(simple), (Octets{2, 0, 0, 0, 'a'}));
    EXPECT_EQ(Contenu(avecTaille), (Octets{1, 0, 0, 0, 'a'}));
}

TEST(BinaryFormatterWithSize, StreamsCarryTheirSize) {
    plateforme::TMemoryStream source;
    source.WriteBuffer("xyz", 3);
    TBinaryFormatterWithSize f(nullptr, nullptr, false);
    EXPECT_EQ(f.EcrireFlux(source), 3);
    plateforme::TMemoryStream vide;
    // An empty source stream still writes a zero size prefix.
    EXPECT_EQ(f.EcrireFlux(vide), 0);
    f.EcrireOctet(0x42);
    EXPECT_EQ(Contenu(f), (Octets{3, 0, 0, 0, 'x', 'y', 'z', 0, 0, 0, 0, 0x42}));

    f.SetPosition(0);
    plateforme::TMemoryStream destination;
    EXPECT_EQ(f.LireFlux(destination), 3);
    // The second read finds the zero prefix and copies nothing. The 0x42 read next shows the
    // position is right.
    EXPECT_EQ(f.LireFlux(destination), 0);
    EXPECT_EQ(Octets(destination.Memory(), destination.Memory() + destination.Size()),
              (Octets{'x', 'y', 'z'}));
    uint8_t suivant = 0;
    f.LireOctet(suivant);
    EXPECT_EQ(suivant, 0x42);
}

TEST(BinaryFormatterWithSize, HostileStreamSizesRaiseBeforeCopying) {
    struct Cas {
        const char* nom;
        Octets octets;
    };
    const Cas cas[] = {
        {"2^31-1 announced, 2 there", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2}},
        {"5 announced, 4 there", {5, 0, 0, 0, 1, 2, 3, 4}},
        {"negative", {0xFF, 0xFF, 0xFF, 0xFF, 1}},
    };
    for (const Cas& c : cas) {
        for (bool exceptions : {false, true}) {
            SCOPED_TRACE(c.nom);
            plateforme::TMemoryBlockStream flux(c.octets.data(), static_cast<int64_t>(c.octets.size()));
            TBinaryFormatterWithSize f(&flux, nullptr, false);
            f.DeclencherExceptions = exceptions;
            plateforme::TMemoryStream destination;
            // All three sizes raise regardless of DeclencherExceptions, and the destination stays
            // empty.
            EXPECT_THROW(f.LireFlux(destination), plateforme::EReadError);
            EXPECT_EQ(destination.Size(), 0);
        }
    }
    // A size cut to 2 bytes answers -1 instead of raising, unlike an invalid but complete size.
    const Octets court = {1, 0};
    plateforme::TMemoryBlockStream flux(court.data(), 2);
    TBinaryFormatterWithSize f(&flux, nullptr, false);
    plateforme::TMemoryStream destination;
    EXPECT_EQ(f.LireFlux(destination), -1);
}

}  // namespace

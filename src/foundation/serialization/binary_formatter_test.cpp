/*
 * Checks the byte layout and error handling shared by the plain and the with-size binary
 * formatters. A value-parameterised suite runs each case against both kinds, built by Creer. Each
 * value is written, compared byte for byte through Contenu, rewound and read back. Other cases
 * feed fixed byte arrays through TMemoryBlockStream to check short reads and writes, lengths
 * larger than the stream or negative, and the DeclencherExceptions switch. The non-parameterised
 * tests cover the plain formatter alone: raw blocks, whole-stream copies, extended precision, the
 * stream created when none is given, and stream ownership.
 */
#include "foundation/serialization/binary_formatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/serialization/binary_formatter_with_size.h"
#include "foundation/serialization/custom_serializable.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_memoire.h"

namespace {

using Octets = std::vector<uint8_t>;

// Copies the GetTaille bytes from the start of the formatter's memory. A formatter that has not
// written yet has no memory (GetMemoire answers nullptr), and that reads as an empty vector rather
// than a null dereference.
Octets Contenu(TCustomFormatter& f) {
    const uint8_t* m = f.GetMemoire();
    return m == nullptr ? Octets{} : Octets(m, m + f.GetTaille());
}

// A class of the name the results carry, as they write their prefix; it writes no content of its own.
class TErreur : public TCustomSerializable {
    TV_DECLARER_CLASSE(TErreur)
};
TV_DEFINIR_CLASSE(TErreur, TCustomSerializable)

// Formatters of both kinds over their own memory stream.
enum class Genre { Simple, AvecTaille };

// With flux left null the formatter makes and owns a memory stream of its own
// (NilStreamGivesAnOwnedMemoryStream). A given stream is passed through, and liberer decides
// whether the formatter frees it.
std::unique_ptr<TBinaryFormatter> Creer(Genre g, plateforme::TStream* flux = nullptr, bool liberer = false) {
    if (g == Genre::Simple) return std::make_unique<TBinaryFormatter>(flux, nullptr, liberer);
    return std::make_unique<TBinaryFormatterWithSize>(flux, nullptr, liberer);
}

class BinaryFormatterTest : public ::testing::TestWithParam<Genre> {};

// The lambda gives the two instantiations readable names, so a failure is reported under Plain or
// WithSize.
INSTANTIATE_TEST_SUITE_P(BothKinds, BinaryFormatterTest, ::testing::Values(Genre::Simple, Genre::AvecTaille),
                         [](const auto& info) { return info.param == Genre::Simple ? "Plain" : "WithSize"; });

// Each value: how it is written, its exact bytes, the count answered, and a read that checks it back.
struct CasValeur {
    const char* nom;
    std::function<int32_t(IFormatter&)> ecrire;
    Octets octets;
    int32_t compte;
    std::function<void(IFormatter&)> relire;
};

const std::vector<CasValeur>& CasValeurs() {
    // Both kinds must produce these same bytes, so the with-size formatter's strings keep the
    // plain layout: an Int32 length, then the bytes or units.
    static const std::vector<CasValeur> cas = {
        {"string NIL",
         [](IFormatter& f) { return f.EcrireChaine("NIL"); },
         {0x03, 0x00, 0x00, 0x00, 0x4E, 0x49, 0x4C},
         3,
         [](IFormatter& f) {
             std::string s = "x";
             EXPECT_EQ(f.LireChaine(s), 3);
             EXPECT_EQ(s, "NIL");
         }},
        {"nil object",
         [](IFormatter& f) {
             // Writing a null object produces the same bytes as the string "NIL". The lambda
             // answers the expected 7 itself, so only the byte comparison and the read-back test
             // this case.
             f.EcrireObjet(nullptr, nullptr);
             return 7;
         },
         {0x03, 0x00, 0x00, 0x00, 0x4E, 0x49, 0x4C},
         7,
         [](IFormatter& f) { EXPECT_EQ(f.LireObjet(nullptr), nullptr); }},
        {"empty string",
         [](IFormatter& f) { return f.EcrireChaine(""); },
         {0x00, 0x00, 0x00, 0x00},
         0,
         [](IFormatter& f) {
             // The string starts non-empty so that the test proves a zero-length read clears it.
             std::string s = "avant";
             EXPECT_EQ(f.LireChaine(s), 0);
             EXPECT_EQ(s, "");
         }},
        {"Integer 1000000",
         [](IFormatter& f) { return f.EcrireEntier(1000000); },
         {0x40, 0x42, 0x0F, 0x00},
         4,
         [](IFormatter& f) {
             // 1000000 is 0x000F4240, stored low byte first as 40 42 0F 00.
             int32_t v = 0;
             EXPECT_EQ(f.LireEntier(v), 4);
             EXPECT_EQ(v, 1000000);
         }},
        {"Integer -2",
         [](IFormatter& f) { return f.EcrireEntier(-2); },
         {0xFE, 0xFF, 0xFF, 0xFF},
         4,
         [](IFormatter& f) {
             // -2 in two's complement is 0xFFFFFFFE, hence FE FF FF FF.
             int32_t v = 0;
             EXPECT_EQ(f.LireEntier(v), 4);
             EXPECT_EQ(v, -2);
         }},
        {"Word 513",
         [](IFormatter& f) { return f.EcrireMot(513); },
         {0x01, 0x02},
         2,
         [](IFormatter& f) {
             // 513 is 0x0201, so the low byte 01 comes first.
             uint16_t v = 0;
             EXPECT_EQ(f.LireMot(v), 2);
             EXPECT_EQ(v, 513);
         }},
        {"SmallInt -32768",
         [](IFormatter& f) { return f.EcrireSmallInt(-32768); },
         {0x00, 0x80},
         2,
         [](IFormatter& f) {
             // -32768 is 0x8000, stored as 00 80.
             int16_t v = 0;
             EXPECT_EQ(f.LireSmallInt(v), 2);
             EXPECT_EQ(v, -32768);
         }},
        {"Boolean True",
         [](IFormatter& f) { return f.EcrireBooleen(true); },
         {0x01},
         1,
         [](IFormatter& f) {
             bool v = false;
             EXPECT_EQ(f.LireBooleen(v), 1);
             EXPECT_TRUE(v);
         }},
        {"Boolean False",
         [](IFormatter& f) { return f.EcrireBooleen(false); },
         {0x00},
         1,
         [](IFormatter& f) {
             bool v = true;
             EXPECT_EQ(f.LireBooleen(v), 1);
             EXPECT_FALSE(v);
         }},
        {"Double 1.0",
         [](IFormatter& f) { return f.EcrireDouble(1.0); },
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F},
         8,
         [](IFormatter& f) {
             // 1.0 has the bit pattern 0x3FF0000000000000, so all bytes are zero except the last
             // two, F0 3F.
             double v = 0;
             EXPECT_EQ(f.LireDouble(v), 8);
             EXPECT_EQ(v, 1.0);
         }},
        {"Extended -1.5",
         [](IFormatter& f) { return f.EcrireExtended(-1.5L); },
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xFF, 0xBF},
         10,
         [](IFormatter& f) {
             // -1.5 takes 10 bytes: an 8-byte significand 0xC000000000000000, then the sign and
             // exponent word 0xBFFF, each low byte first.
             long double v = 0;
             EXPECT_EQ(f.LireExtended(v), 10);
             EXPECT_EQ(v, -1.5L);
         }},
        {"Int64",
         [](IFormatter& f) { return f.EcrireInt64(-0x0102030405060708LL); },
         {0xF8, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE},
         8,
         [](IFormatter& f) {
             // Negating 0x0102030405060708 gives 0xFEFDFCFBFAF9F8F8, which is written from F8 up
             // to FE.
             int64_t v = 0;
             EXPECT_EQ(f.LireInt64(v), 8);
             EXPECT_EQ(v, -0x0102030405060708LL);
         }},
        {"Cardinal",
         [](IFormatter& f) { return f.EcrireCardinal(0xA1B2C3D4u); },
         {0xD4, 0xC3, 0xB2, 0xA1},
         4,
         [](IFormatter& f) {
             uint32_t v = 0;
             EXPECT_EQ(f.LireCardinal(v), 4);
             EXPECT_EQ(v, 0xA1B2C3D4u);
         }},
        {"ShortInt, Byte, character",
         [](IFormatter& f) { return f.EcrireShortInt(-1) + f.EcrireOctet(200) + f.EcrireCaractere('\xE9'); },
         {0xFF, 0xC8, 0xE9},
         3,
         [](IFormatter& f) {
             // Three one-byte values in a row. The counts are summed, so the expected 3 also shows
             // that each read took exactly one byte.
             int8_t a = 0;
             uint8_t b = 0;
             char c = 0;
             EXPECT_EQ(f.LireShortInt(a) + f.LireOctet(b) + f.LireCaractere(c), 3);
             EXPECT_EQ(a, -1);
             EXPECT_EQ(b, 200);
             EXPECT_EQ(c, '\xE9');
         }},
        {"8-bit string as held",
         [](IFormatter& f) { return f.EcrireChaine(std::string("\xE9t\xE9\0x", 5)); },
         {0x05, 0x00, 0x00, 0x00, 0xE9, 0x74, 0xE9, 0x00, 0x78},
         5,
         [](IFormatter& f) {
             // The embedded zero byte and the bytes above 0x7F are kept as held. The length prefix
             // counts 5 bytes and the string is not cut at the zero.
             std::string s;
             EXPECT_EQ(f.LireChaine(s), 5);
             EXPECT_EQ(s, std::string("\xE9t\xE9\0x", 5));
         }},
        {"wide string",
         [](IFormatter& f) { return f.EcrireChaineWide(u"\u00E9\u20AC"); },
         {0x02, 0x00, 0x00, 0x00, 0xE9, 0x00, 0xAC, 0x20},
         4,
         [](IFormatter& f) {
             // The prefix counts UTF-16 units (2), but the answer counts bytes (4). Each unit is
             // stored low byte first, so U+20AC becomes AC 20.
             std::u16string s = u"x";
             EXPECT_EQ(f.LireChaineWide(s), 4);
             EXPECT_EQ(s, u"\u00E9\u20AC");
         }},
        {"empty wide string",
         [](IFormatter& f) { return f.EcrireChaineWide(u""); },
         {0x00, 0x00, 0x00, 0x00},
         0,
         [](IFormatter& f) {
             std::u16string s = u"x";
             EXPECT_EQ(f.LireChaineWide(s), 0);
             EXPECT_EQ(s, u"");
         }},
        {"TErreur object prefix",
         [](IFormatter& f) {
             TErreur erreur;
             f.EcrireObjet(&erreur, nullptr);
             return 18;
         },
         {0x07, 0x00, 0x00, 0x00, 'T', 'E', 'r', 'r', 'e', 'u', 'r', 0x03, 0x00, 0x00, 0x00, 0x4E, 0x49,
          0x4C},
         18,
         [](IFormatter& f) {
             // An object is prefixed by its class name, written as a string, and then a second
             // string, here "NIL". The read-back takes both strings in that order.
             std::string nom, format;
             f.LireChaine(nom);
             f.LireChaine(format);
             EXPECT_EQ(nom, "TErreur");
             EXPECT_EQ(format, "NIL");
         }},
    };
    return cas;
}

// Each case gets a fresh formatter so that no bytes carry over between cases. After the read-back
// the position must equal the size, which proves the read consumed exactly what was written.
TEST_P(BinaryFormatterTest, ValuesHaveTheirExactBytesAndReadBack) {
    for (const CasValeur& c : CasValeurs()) {
        SCOPED_TRACE(c.nom);
        auto f = Creer(GetParam());
        EXPECT_EQ(c.ecrire(*f), c.compte);
        EXPECT_EQ(Contenu(*f), c.octets);
        f->SetPosition(0);
        c.relire(*f);
        EXPECT_FALSE(f->GetLectureIncomplete());
        EXPECT_EQ(f->GetPosition(), f->GetTaille());
    }
}

// A boolean read treats any non-zero byte as true, not only 0x01.
TEST_P(BinaryFormatterTest, AnyNonZeroByteReadsAsTrue) {
    const uint8_t octets[] = {0x02};
    plateforme::TMemoryBlockStream flux(octets, 1);
    auto f = Creer(GetParam(), &flux);
    bool v = false;
    EXPECT_EQ(f->LireBooleen(v), 1);
    EXPECT_TRUE(v);
}

// Only 2 of the 4 integer bytes exist. The test runs once with exceptions off, where the count 2
// is answered, and once with them on, where EReadError is raised. Either way LectureIncomplete is
// set.
TEST_P(BinaryFormatterTest, ShortReadOfAnIntegerSetsTheFlagAndRaisesOnlyWhenAsked) {
    const uint8_t octets[] = {0x34, 0x12};
    for (bool exceptions : {false, true}) {
        SCOPED_TRACE(exceptions);
        plateforme::TMemoryBlockStream flux(octets, 2);
        auto f = Creer(GetParam(), &flux);
        f->DeclencherExceptions = exceptions;
        int32_t v = static_cast<int32_t>(0xAABBCCDD);
        if (exceptions) {
            try {
                f->LireEntier(v);
                ADD_FAILURE() << "no error";
            } catch (const plateforme::EReadError& e) {
                EXPECT_STREQ(e.what(), "Erreur de lecture du flux");
            }
        } else {
            EXPECT_EQ(f->LireEntier(v), 2);
        }
        EXPECT_TRUE(f->GetLectureIncomplete());
        // The bytes read land, the others keep what was there.
        EXPECT_EQ(static_cast<uint32_t>(v), 0xAABB1234u);
    }
}

TEST_P(BinaryFormatterTest, CompleteReadClearsTheShortReadFlag) {
    const uint8_t octets[] = {1, 2, 3};
    plateforme::TMemoryBlockStream flux(octets, 3);
    auto f = Creer(GetParam(), &flux);
    uint16_t mot = 0;
    f->LireMot(mot);
    // The first LireMot took bytes 1 and 2, leaving a single byte, so this read answers 1.
    EXPECT_EQ(f->LireMot(mot), 1);
    EXPECT_TRUE(f->GetLectureIncomplete());
    f->SetPosition(0);
    uint8_t octet = 0;
    // A read that completes resets the flag, so LectureIncomplete reflects only the latest read.
    f->LireOctet(octet);
    EXPECT_FALSE(f->GetLectureIncomplete());
}

TEST_P(BinaryFormatterTest, ShortWriteRaisesOnlyWhenAsked) {
    for (bool exceptions : {false, true}) {
        SCOPED_TRACE(exceptions);
        uint8_t bloc[2] = {};
        // A 2-byte writable block cannot hold a 4-byte integer.
        plateforme::TMemoryBlockStream flux(bloc, 2, plateforme::TAccesBloc::LectureEcriture);
        auto f = Creer(GetParam(), &flux);
        f->DeclencherExceptions = exceptions;
        if (exceptions) {
            try {
                f->EcrireEntier(0x01020304);
                ADD_FAILURE() << "no error";
            } catch (const plateforme::EWriteError& e) {
                EXPECT_STREQ(e.what(), "Erreur d'écriture dans le flux");
            }
        } else {
            EXPECT_EQ(f->EcrireEntier(0x01020304), 2);
        }
        // Whether or not the write raised, the first two bytes of 0x01020304 (low byte first) are
        // already in the block.
        EXPECT_EQ(bloc[0], 0x04);
        EXPECT_EQ(bloc[1], 0x03);
    }
}

// Lengths from the stream announce more than it holds: only what is there is read, nothing larger is
// allocated, and the read is short.
TEST_P(BinaryFormatterTest, HostileStringLengthsReadOnlyWhatTheStreamHolds) {
    struct Cas {
        const char* nom;
        Octets octets;
        bool large;
        int32_t compte;
        std::string chaine;
        std::u16string large_chaine;
    };
    // Each case pairs a length prefix that claims more than the stream holds with the bytes
    // actually present. The first two cases read narrow strings, the last two wide ones.
    const Cas cas[] = {
        {"string of 2^31-1 bytes, 3 there", {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'}, false, 3, "abc", u""},
        {"string of 5 bytes, none there", {0x05, 0x00, 0x00, 0x00}, false, 0, "", u""},
        {"wide string of 2^31-1 units, 1.5 there", {0xFF, 0xFF, 0xFF, 0x7F, 'a', 0, 'b'}, true, 2, "", u"a"},
        {"wide string of 2^30 units, 2 there", {0x00, 0x00, 0x00, 0x40, 'a', 0, 'b', 0}, true, 4, "", u"ab"},
    };
    // Every case runs with exceptions off (count answered) and on (EReadError). In both runs the
    // flag is set and the partial string is kept.
    for (const Cas& c : cas) {
        for (bool exceptions : {false, true}) {
            SCOPED_TRACE(std::string(c.nom) + (exceptions ? ", exceptions" : ""));
            // The stream is a fixed-size block over the case's bytes, so nothing can be read past
            // them.
            plateforme::TMemoryBlockStream flux(c.octets.data(), static_cast<int64_t>(c.octets.size()));
            auto f = Creer(GetParam(), &flux);
            f->DeclencherExceptions = exceptions;
            std::string s = "avant";
            std::u16string w = u"avant";
            auto lire = [&] { return c.large ? f->LireChaineWide(w) : f->LireChaine(s); };
            if (exceptions) {
                EXPECT_THROW(lire(), plateforme::EReadError);
            } else {
                EXPECT_EQ(lire(), c.compte);
            }
            EXPECT_TRUE(f->GetLectureIncomplete());
            if (c.large)
                EXPECT_EQ(w, c.large_chaine);
            else
                EXPECT_EQ(s, c.chaine);
        }
    }
}

// A length of -1 reads as empty for wide strings on both kinds. The position ends at 4, so the
// following 'a' is left unread.
TEST_P(BinaryFormatterTest, NegativeWideLengthReadsAsEmpty) {
    const Octets octets = {0xFF, 0xFF, 0xFF, 0xFF, 'a', 0};
    plateforme::TMemoryBlockStream flux(octets.data(), 6);
    auto f = Creer(GetParam(), &flux);
    std::u16string w = u"x";
    EXPECT_EQ(f->LireChaineWide(w), 0);
    EXPECT_EQ(w, u"");
    EXPECT_EQ(f->GetPosition(), 4);
}

// The plain formatter reads a negative length (0xFFFFFFFE is -2) as empty without setting the
// short-read flag. The with-size formatter does set it (StringLengthCutShortOrNegative).
TEST(BinaryFormatter, NegativeStringLengthReadsAsEmpty) {
    const Octets octets = {0xFE, 0xFF, 0xFF, 0xFF, 'a'};
    plateforme::TMemoryBlockStream flux(octets.data(), 5);
    TBinaryFormatter f(&flux, nullptr, false);
    std::string s = "x";
    EXPECT_EQ(f.LireChaine(s), 0);
    EXPECT_EQ(s, "");
    EXPECT_FALSE(f.GetLectureIncomplete());
    EXPECT_EQ(f.GetPosition(), 4);
}

// For the plain formatter, EcrireBloc and LireBloc move raw bytes with no size prefix, which is
// why TailleEnTete is 0. Asking Lire for 4 bytes with only 2 left answers 2 and sets the flag.
TEST(BinaryFormatter, BlocksAreRawBytes) {
    TBinaryFormatter f(nullptr, nullptr, false);
    const uint8_t bloc[] = {9, 8, 7};
    EXPECT_EQ(f.EcrireBloc(bloc, 3), 3);
    EXPECT_EQ(f.Ecrire(bloc, 2), 2);
    EXPECT_EQ(Contenu(f), (Octets{9, 8, 7, 9, 8}));
    f.SetPosition(0);
    uint8_t lu[5] = {};
    EXPECT_EQ(f.LireBloc(lu, 3), 3);
    EXPECT_EQ(f.Lire(lu + 3, 4), 2);
    EXPECT_TRUE(f.GetLectureIncomplete());
    EXPECT_EQ(Octets(lu, lu + 5), (Octets{9, 8, 7, 9, 8}));
    EXPECT_EQ(f.TailleEnTete(), 0);
}

// The plain formatter's stream value: everything from the source's first byte out, everything the
// formatter's stream holds back in.
TEST(BinaryFormatter, StreamsCopyWholeStreamsWithoutSize) {
    // The source is left at position 4, at its end, to show that EcrireFlux still copies from byte
    // 0.
    plateforme::TMemoryStream source;
    source.WriteBuffer("abcd", 4);
    ASSERT_EQ(source.Position(), 4);
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireEntier(7);
    EXPECT_EQ(f.EcrireFlux(source), 4);
    EXPECT_EQ(Contenu(f), (Octets{7, 0, 0, 0, 'a', 'b', 'c', 'd'}));

    // Even from position 4, LireFlux copies all 8 bytes of the formatter's stream, the leading
    // integer included.
    f.SetPosition(4);
    plateforme::TMemoryStream destination;
    EXPECT_EQ(f.LireFlux(destination), 8);
    EXPECT_EQ(Octets(destination.Memory(), destination.Memory() + destination.Size()),
              (Octets{7, 0, 0, 0, 'a', 'b', 'c', 'd'}));

    plateforme::TMemoryStream vide;
    EXPECT_EQ(f.EcrireFlux(vide), 0);
    // A formatter that has never written copies nothing, and the destination keeps its 8 bytes.
    TBinaryFormatter g(nullptr, nullptr, false);
    EXPECT_EQ(g.LireFlux(destination), 0);
    EXPECT_EQ(destination.Size(), 8);
}

// The values cover a fraction, the largest negative value, the smallest denormal, infinity and
// negative zero. signbit is compared because -0.0 equals 0.0 under ==.
TEST(BinaryFormatter, ExtendedKeepsFullPrecisionWhereLongDoubleHasIt) {
    TBinaryFormatter f(nullptr, nullptr, false);
    const long double valeurs[] = {0.1L, -std::numeric_limits<long double>::max(),
                                   std::numeric_limits<long double>::denorm_min(),
                                   std::numeric_limits<long double>::infinity(), -0.0L};
    for (long double v : valeurs)
        f.EcrireExtended(v);
    f.SetPosition(0);
    for (long double v : valeurs) {
        long double lu = 1;
        EXPECT_EQ(f.LireExtended(lu), 10);
        EXPECT_EQ(lu, v);
        EXPECT_EQ(std::signbit(lu), std::signbit(v));
    }
    // NaN never compares equal to itself, so after the rewrite at position 0 only isnan is
    // checked.
    long double nan = std::numeric_limits<long double>::quiet_NaN();
    f.SetPosition(0);
    f.EcrireExtended(nan);
    f.SetPosition(0);
    long double lu = 0;
    f.LireExtended(lu);
    EXPECT_TRUE(std::isnan(lu));
}

TEST(BinaryFormatter, NilStreamGivesAnOwnedMemoryStream) {
    TBinaryFormatter f(nullptr, nullptr, false);
    EXPECT_TRUE(f.GetLibererFlux());
    ASSERT_NE(dynamic_cast<plateforme::TMemoryStream*>(f.GetFlux()), nullptr);
    // The owned memory stream has no buffer until the first write.
    EXPECT_EQ(f.GetMemoire(), nullptr);
    f.EcrireOctet(5);
    ASSERT_NE(f.GetMemoire(), nullptr);
    EXPECT_EQ(f.GetMemoire()[0], 5);
}

TEST(BinaryFormatter, OwnsTheStreamOnlyWhenAsked) {
    // The inner scope destroys f while the stream it was given, without ownership, is still in
    // use.
    plateforme::TMemoryStream garde;
    {
        TBinaryFormatter f(&garde, nullptr, false);
        f.EcrireEntier(1);
    }
    EXPECT_EQ(garde.Size(), 4);  // still alive, the formatter left it alone
    auto* possede = new plateforme::TMemoryStream;
    TBinaryFormatter g(possede, nullptr, true);  // destroyed with g; the sanitizers see a leak otherwise
    EXPECT_TRUE(g.GetLibererFlux());
    EXPECT_EQ(g.GetFlux(), possede);
}

// The test expects Supports to find an IFormatter and to hand back the same pointer a static_cast
// gives.
TEST(BinaryFormatter, AnswersIFormatterThroughItsOwnTable) {
    TBinaryFormatterWithSize f(nullptr, nullptr, false);
    IFormatter* i = nullptr;
    ASSERT_TRUE(Supports(&f, i));
    EXPECT_EQ(i, static_cast<IFormatter*>(&f));
}

}  // namespace

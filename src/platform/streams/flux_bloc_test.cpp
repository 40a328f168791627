/*
 * Tests that a block stream reads the caller's memory in place and refuses every change when
 * read-only. When writable, it writes only up to the block's end, and it accepts an empty block
 * while rejecting a negative size.
 */
#include "platform/streams/flux_bloc.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/streams/flux_erreurs.h"

namespace plateforme {
namespace {

TEST(TMemoryBlockStream, ReadsTheCallersBlockWithoutCopying) {
    const char texte[] = "abcdef";
    TMemoryBlockStream b(texte, 6);
    EXPECT_EQ(b.Memory(), reinterpret_cast<const std::uint8_t*>(texte));
    EXPECT_EQ(b.Size(), 6);
    EXPECT_TRUE(b.LectureSeule());
    char tampon[10] = {};
    b.SetPosition(2);
    EXPECT_EQ(b.Read(tampon, 10), 4);
    EXPECT_STREQ(tampon, "cdef");
}

TEST(TMemoryBlockStream, ReadOnlyBlockRefusesEveryChange) {
    char bloc[4] = {'a', 'b', 'c', 'd'};
    // The cast selects the const constructor, which makes the stream read-only even though the
    // array itself is writable.
    TMemoryBlockStream constant(static_cast<const char*>(bloc), 4);
    TMemoryBlockStream refuse(bloc, 4, TAccesBloc::LectureSeule);
    for (TMemoryBlockStream* flux : {&constant, &refuse}) {
        TMemoryBlockStream& b = *flux;
        EXPECT_EQ(b.Write("xy", 2), 0);
        EXPECT_THROW(b.WriteBuffer("xy", 2), EWriteError);
        EXPECT_THROW(b.SetSize(2), EStreamError);
        // The block must still hold its original bytes after every refused write and SetSize.
        EXPECT_EQ(0, std::memcmp(bloc, "abcd", 4));
        EXPECT_EQ(b.Position(), 0);
    }
}

TEST(TMemoryBlockStream, WritableBlockWritesInPlaceUpToItsEnd) {
    char bloc[4] = {'a', 'b', 'c', 'd'};
    TMemoryBlockStream b(bloc, 4, TAccesBloc::LectureEcriture);
    b.SetPosition(1);
    EXPECT_EQ(b.Write("XY", 2), 2);
    // The first Write fills positions 1 and 2; from position 3 only "Z" fits before the 4-byte
    // end, so 1 is answered and the block becomes "aXYZ".
    EXPECT_EQ(b.Write("ZWV", 3), 1) << "only what fits";
    EXPECT_EQ(b.Write("Q", 1), 0);
    // Seeking past the end is allowed, but a Write there answers 0 instead of extending the block.
    b.SetPosition(10);
    EXPECT_EQ(b.Write("Q", 1), 0) << "past the end nothing is written";
    EXPECT_EQ(b.Size(), 4);
    EXPECT_EQ(0, std::memcmp(bloc, "aXYZ", 4));
}

TEST(TMemoryBlockStream, EmptyAndNegativeBlocks) {
    // A null block is accepted only because its size is 0; reading from it answers 0 at once.
    TMemoryBlockStream vide(static_cast<const void*>(nullptr), 0);
    char octet = 0;
    EXPECT_EQ(vide.Read(&octet, 1), 0);
    EXPECT_EQ(vide.Size(), 0);
    EXPECT_THROW(TMemoryBlockStream(static_cast<const void*>(&octet), -1), EStreamError);
}

}  // namespace
}  // namespace plateforme

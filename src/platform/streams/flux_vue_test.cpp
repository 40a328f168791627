#include "platform/streams/flux_vue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/streams/flux_erreurs.h"

namespace plateforme {
namespace {

std::vector<std::uint8_t> ContenuVue(TCustomMemoryStream& m) {
    if (m.Size() == 0) return {};
    return {m.Memory(), m.Memory() + m.Size()};
}

TEST(TMemoryViewStream, ReadsInPlaceUntilTheFirstChangeThenWorksOnACopy) {
    const char bloc[] = {'a', 'b', 'c', 'd'};
    // A write inside, a write past the end, a size change up or down: each copies the block first, keeps
    // the caller's block as it was, and leaves what a memory stream loaded with the block would hold.
    struct Cas {
        const char* nom;
        void (*changer)(TStream&);
        std::vector<std::uint8_t> attendu;
        std::int64_t position;
    };
    const Cas cas[] = {
        {"write inside",
         [](TStream& b) {
             b.SetPosition(1);
             b.WriteBuffer("XY", 2);
         },
         {'a', 'X', 'Y', 'd'},
         3},
        {"write past the end",
         [](TStream& b) {
             b.SetPosition(6);
             b.WriteBuffer("Z", 1);
         },
         {'a', 'b', 'c', 'd', 0, 0, 'Z'},
         7},
        {"grow",
         [](TStream& b) {
             b.SetPosition(2);
             b.SetSize(6);
         },
         {'a', 'b', 'c', 'd', 0, 0},
         2},
        {"cut",
         [](TStream& b) {
             b.SetPosition(3);
             b.SetSize(1);
         },
         {'a'},
         1},
    };
    for (const Cas& c : cas) {
        TMemoryViewStream vue(bloc, 4);
        TMemoryStream reference;
        reference.WriteBuffer(bloc, 4);
        EXPECT_EQ(vue.Memory(), reinterpret_cast<const std::uint8_t*>(bloc)) << c.nom << ": read in place";
        char lu[2] = {};
        vue.SetPosition(1);
        EXPECT_EQ(vue.Read(lu, 2), 2);
        EXPECT_EQ(std::string(lu, 2), "bc");
        EXPECT_FALSE(vue.Copie());
        c.changer(vue);
        c.changer(reference);
        EXPECT_TRUE(vue.Copie()) << c.nom;
        EXPECT_EQ(ContenuVue(vue), c.attendu) << c.nom;
        EXPECT_EQ(ContenuVue(vue), ContenuVue(reference)) << c.nom;
        EXPECT_EQ(vue.Position(), c.position) << c.nom;
        EXPECT_EQ(0, std::memcmp(bloc, "abcd", 4)) << c.nom << ": the caller's block is untouched";
        // Later writes and reads go to the copy.
        vue.SetPosition(0);
        vue.WriteBuffer("Q", 1);
        vue.SetPosition(0);
        EXPECT_EQ(vue.Read(lu, 1), 1);
        EXPECT_EQ(lu[0], 'Q') << c.nom;
        EXPECT_EQ(0, std::memcmp(bloc, "abcd", 4)) << c.nom;
    }
}

TEST(TMemoryViewStream, EdgeCases) {
    const char bloc[] = {'a', 'b', 'c', 'd'};
    // Writing nothing copies nothing; bad counts and sizes are refused before anything is copied.
    TMemoryViewStream vue(bloc, 4);
    EXPECT_EQ(vue.Write("x", 0), 0);
    EXPECT_THROW(vue.Write("x", -1), EStreamError);
    EXPECT_THROW(vue.SetSize(-1), EStreamError);
    EXPECT_FALSE(vue.Copie());
    EXPECT_THROW(TMemoryViewStream(bloc, -1), EStreamError);

    // Writing the block's own bytes at its end while it is copied.
    TMemoryViewStream soi(bloc, 4);
    soi.SetPosition(4);
    soi.WriteBuffer(soi.Memory(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(soi.Memory()), 8), "abcdabcd");

    // An empty view reads nothing and grows on a write.
    TMemoryViewStream vide(nullptr, 0);
    char octet = 0;
    EXPECT_EQ(vide.Read(&octet, 1), 0);
    vide.WriteBuffer("z", 1);
    EXPECT_EQ(ContenuVue(vide), (std::vector<std::uint8_t>{'z'}));
}

}  // namespace
}  // namespace plateforme

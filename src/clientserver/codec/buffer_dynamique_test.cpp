/*
 * Tests the chunked queue and its scripted socket: reads that cross chunks with save and revert,
 * freeing by Valider, trimming of received chunks, and sending in pieces when the socket takes
 * everything, part, nothing, or fails.
 */
#include "clientserver/codec/buffer_dynamique.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The chunks hold 3, 2 and 1 bytes, and the empty append adds none. Reading 4 bytes crosses from
// the first chunk into the second, so lu[3] is the second chunk's first byte, 4.
TEST(BufferDynamiqueTest, LectureAChevalEtMarque) {
    TBufferDynamique b;
    const std::uint8_t a[] = {1, 2, 3}, c[] = {4, 5}, d[] = {6};
    b.Ajouter(a, 3);
    b.Ajouter(c, 0);  // nothing appended
    b.Ajouter(c, 2);
    b.Ajouter(d, 1);
    EXPECT_EQ(b.NombreMorceaux(), 3u);
    EXPECT_EQ(b.Disponible(), 6u);

    std::uint8_t lu[8] = {};
    b.SauverPosition();
    ASSERT_TRUE(b.Lire(lu, 4));
    EXPECT_EQ(lu[3], 4);
    EXPECT_FALSE(b.Lire(lu, 3));  // only 2 left: nothing moves
    EXPECT_EQ(b.Disponible(), 2u);
    b.RevenirPosition();
    EXPECT_EQ(b.Disponible(), 6u);
    b.RevenirPosition();  // no saved position any more: no effect
    EXPECT_EQ(b.Disponible(), 6u);

    // After the revert this read starts again from byte 1 and ends one byte into the second chunk.
    ASSERT_TRUE(b.Lire(lu, 4));
    b.Valider();  // the first chunk is wholly read: freed; the second is half read: kept
    EXPECT_EQ(b.NombreMorceaux(), 2u);
    EXPECT_EQ(b.Disponible(), 2u);
    ASSERT_TRUE(b.Lire(lu, 2));
    EXPECT_EQ(lu[0], 5);
    EXPECT_EQ(lu[1], 6);
    b.Valider();
    EXPECT_EQ(b.NombreMorceaux(), 0u);
    EXPECT_TRUE(b.EstVide());

    // Vider drops every held chunk, whatever has been read of it.
    b.Ajouter(std::vector<std::uint8_t>{7, 8});
    b.Vider();
    EXPECT_TRUE(b.EstVide());
    EXPECT_EQ(b.NombreMorceaux(), 0u);
}

}  // namespace

namespace {

// A socket that hands out the bytes given to it and takes at most the amounts queued in `acceptes` (-1: a
// failing send), then everything.
struct TSocketEssai : ISocketOctets {
    std::vector<std::uint8_t> entree;
    std::vector<std::uint8_t> sortie;
    std::vector<std::size_t> envois;  // sizes offered
    std::vector<std::int64_t> acceptes;
    std::size_t OctetsEnAttente() override { return entree.size(); }
    std::size_t LireOctets(std::uint8_t* d, std::size_t n) override {
        // With 6 bytes waiting, k = min(6, 6 / 2 + 1) = 4, so the caller gets fewer bytes than
        // OctetsEnAttente announced.
        const std::size_t k = std::min(n, entree.size() / 2 + 1);  // reads less than announced
        std::copy_n(entree.begin(), k, d);
        entree.erase(entree.begin(), entree.begin() + static_cast<std::ptrdiff_t>(k));
        return k;
    }
    std::int64_t EnvoyerOctets(const std::uint8_t* o, std::size_t n) override {
        envois.push_back(n);
        std::int64_t k = static_cast<std::int64_t>(n);
        if (!acceptes.empty()) {
            // Each queued limit applies to one send call and is then dropped. A negative limit is
            // returned as it is, and nothing is appended to sortie.
            k = std::min(k, acceptes.front());
            acceptes.erase(acceptes.begin());
        }
        if (k > 0) sortie.insert(sortie.end(), o, o + k);
        return k;
    }
};

TEST(BufferDynamiqueTest, AjouterDepuisSocketTrimsTheChunkToWhatWasRead) {
    TBufferDynamique b;
    TSocketEssai s;
    // No input is waiting, so nothing is appended and the call answers false.
    EXPECT_FALSE(b.AjouterDepuisSocket(s));
    s.entree = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(b.AjouterDepuisSocket(s));
    // Six bytes were announced and four were read, so the single chunk holds only those four.
    EXPECT_EQ(b.Disponible(), 4u);
    EXPECT_EQ(b.NombreMorceaux(), 1u);
}

TEST(BufferDynamiqueTest, EnvoyerVersSocketSendsPiecesAndKeepsWhatWasRefused) {
    std::vector<std::uint8_t> octets(3000);
    for (std::size_t i = 0; i < octets.size(); ++i)
        octets[i] = static_cast<std::uint8_t>(i * 7);
    struct Cas {
        std::vector<std::int64_t> acceptes;
        TBufferDynamique::EResultatEnvoi resultat;
        std::vector<std::size_t> envois;
        std::size_t reste;
    };
    // 3000 bytes are sent in 1024-byte pieces. When all is taken the pieces are 1024, 1024 and
    // 952. A first piece of 1024 then 500 taken leaves 3000 - 1524 = 1476. A first send of 0 keeps
    // all 3000. A first piece of 1024 then a failure keeps 3000 - 1024 = 1976.
    const Cas cas[] = {
        {{}, TBufferDynamique::EResultatEnvoi::Vide, {1024, 1024, 952}, 0},
        {{1024, 500}, TBufferDynamique::EResultatEnvoi::Partiel, {1024, 1024}, 1476},
        {{0}, TBufferDynamique::EResultatEnvoi::Partiel, {1024}, 3000},
        {{1024, -1}, TBufferDynamique::EResultatEnvoi::Echec, {1024, 1024}, 1976},
    };
    for (const Cas& c : cas) {
        TBufferDynamique b;
        // Two chunks, so the first 1024-byte piece spans the boundary between them.
        b.Ajouter(octets.data(), 1000);
        b.Ajouter(octets.data() + 1000, 2000);
        TSocketEssai s;
        s.acceptes = c.acceptes;
        EXPECT_EQ(b.EnvoyerVersSocket(s), c.resultat);
        EXPECT_EQ(s.envois, c.envois);
        EXPECT_EQ(b.Disponible(), c.reste);
        // What went out and what is left make the whole, in order.
        std::vector<std::uint8_t> tout = s.sortie;
        std::vector<std::uint8_t> reste(b.Disponible());
        // Reading the rest after the send checks that the read position was left exactly at the
        // first byte not taken.
        b.Lire(reste.data(), reste.size());
        tout.insert(tout.end(), reste.begin(), reste.end());
        EXPECT_EQ(tout, octets);
    }
}

}  // namespace

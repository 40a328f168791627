/*
 * Checks CompressRawDeflate and CompressStringRawDeflate by inflating their output with zlib, and
 * compares each call of the reused per-thread stream with a stream set up fresh with the same
 * parameters. Inputs cover empty, one byte, 255 bytes and 100000 bytes, both repetitive and
 * random.
 */
#include "webserver/http/deflate_brut.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Inflater(const std::vector<std::uint8_t>& compresse, std::size_t taille) {
    z_stream flux{};
    // Window bits 15 expect the zlib header and checksum, so a raw stream fails here.
    EXPECT_EQ(inflateInit2(&flux, 15), Z_OK);
    // Sixteen spare bytes let an output longer than expected still fit and show up as a mismatch
    // rather than an unfinished inflate.
    std::vector<std::uint8_t> sortie(taille + 16);
    flux.next_in = const_cast<Bytef*>(compresse.data());
    flux.avail_in = static_cast<uInt>(compresse.size());
    flux.next_out = sortie.data();
    flux.avail_out = static_cast<uInt>(sortie.size());
    // Z_STREAM_END requires the checksum to be read and to match.
    EXPECT_EQ(inflate(&flux, Z_FINISH), Z_STREAM_END);
    // No byte may be left after the stream's end.
    EXPECT_EQ(flux.avail_in, 0u);
    sortie.resize(flux.total_out);
    inflateEnd(&flux);
    return sortie;
}

// Texts, repetitive and random bytes (which grow when deflated, so the buffer grows by steps), empty.
TEST(DeflateBrut, InflateRedonneLesOctets) {
    std::mt19937 aleatoire(7);
    for (const std::size_t taille : {std::size_t{0}, std::size_t{1}, std::size_t{255}, std::size_t{100000}}) {
        for (const bool hasard : {false, true}) {
            std::vector<std::uint8_t> donnees(taille);
            for (std::size_t i = 0; i < taille; ++i)
                donnees[i] = hasard ? static_cast<std::uint8_t>(aleatoire())
                                    : static_cast<std::uint8_t>("abcab"[i % 5]);
            // Starts non-empty so that the test also checks that Sortie is replaced, not appended
            // to.
            std::vector<std::uint8_t> compresse = {1, 2, 3};
            CompressRawDeflate(donnees.data(), donnees.size(), compresse);
            EXPECT_EQ(Inflater(compresse, taille), donnees) << taille << " " << hasard;
            if (!hasard && taille > 1000) {
                // Five repeated letters over more than 1000 bytes must compress below a twentieth
                // of the input.
                EXPECT_LT(compresse.size(), taille / 20);
            }
        }
    }
    // The zlib format: header 0x78 0x01 (level 1), which a raw inflater refuses.
    std::vector<std::uint8_t> compresse;
    const std::string texte = "texte texte texte";
    CompressRawDeflate(reinterpret_cast<const std::uint8_t*>(texte.data()), texte.size(), compresse);
    ASSERT_FALSE(compresse.empty());
    EXPECT_EQ(compresse[0], 0x78);
    EXPECT_EQ(compresse[1], 0x01);
}

// The stream kept between calls compresses each input exactly as a stream set up for it alone, whatever
// came before (here a large random input, then a text).
TEST(DeflateBrut, EachCallAsWithANewStream) {
    const auto seul = [](const std::vector<std::uint8_t>& Donnees) {
        z_stream flux{};
        EXPECT_EQ(deflateInit2(&flux, 1, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY), Z_OK);
        // deflateBound gives room enough for one Z_FINISH call to end the stream.
        std::vector<std::uint8_t> sortie(deflateBound(&flux, static_cast<uLong>(Donnees.size())));
        flux.next_in = const_cast<Bytef*>(Donnees.data());
        flux.avail_in = static_cast<uInt>(Donnees.size());
        flux.next_out = sortie.data();
        flux.avail_out = static_cast<uInt>(sortie.size());
        EXPECT_EQ(deflate(&flux, Z_FINISH), Z_STREAM_END);
        sortie.resize(flux.total_out);
        deflateEnd(&flux);
        return sortie;
    };
    std::mt19937 aleatoire(11);
    std::vector<std::uint8_t> hasard(70000);
    for (auto& o : hasard)
        o = static_cast<std::uint8_t>(aleatoire());
    std::string t;
    for (int i = 0; i < 2000; ++i)
        t += "<Cours N=\"" + std::to_string(i % 37) + "\">";
    const std::vector<std::uint8_t> texte(t.begin(), t.end());
    std::vector<std::uint8_t> compresse;
    // The text is compressed before and after a large random input, so any state the reset stream
    // kept would show as a difference.
    const std::vector<std::uint8_t>* ordre[] = {&texte, &hasard, &texte};
    for (const std::vector<std::uint8_t>* donnees : ordre) {
        CompressRawDeflate(donnees->data(), donnees->size(), compresse);
        EXPECT_EQ(compresse, seul(*donnees));
    }
}

TEST(DeflateBrut, CompressStringRawDeflate) {
    std::string texte(5000, 'x');
    CompressStringRawDeflate(texte);
    // 5000 identical bytes compress well under 100.
    EXPECT_LT(texte.size(), 100u);
    const std::vector<std::uint8_t> octets(texte.begin(), texte.end());
    EXPECT_EQ(Inflater(octets, 5000), std::vector<std::uint8_t>(5000, 'x'));
}

}  // namespace

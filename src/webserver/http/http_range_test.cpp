/*
 * Checks Range header parsing, the Content-Range text, the multipart range stream and the
 * amplification check against fixed tables and a 20-byte in-memory document. Plages flattens a
 * list to pairs for comparison. Document builds the memory stream, and ToutLire drains a stream in
 * chunks of a chosen size, so reads that cross part boundaries are exercised.
 */
#include "webserver/http/http_range.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_memoire.h"

namespace {

// Pairs in list order, so a comparison checks both which ranges were kept and their order.
std::vector<std::pair<int, int>> Plages(const THttpRangeList& liste) {
    std::vector<std::pair<int, int>> plages;
    for (const THttpRange& r : liste.Items)
        plages.emplace_back(r.RangeFrom, r.RangeTo);
    return plages;
}

TEST(HttpRange, LectureDeLEnteteRange) {
    struct Cas {
        const char* Valeur;
        std::vector<std::pair<int, int>> Plages;
    };
    // Covers spacing, bad pieces dropped among good ones, the unchecked unit prefix, a second side
    // read with its sign, the int32 limit and empty pieces between commas.
    const Cas cas[] = {
        {"bytes=0-99", {{0, 99}}},
        {"bytes=-100", {{-1, 100}}},
        {"bytes=900-", {{900, -1}}},
        {"bytes= 1 - 2 , 3-4,-5", {{1, 2}, {3, 4}, {-1, 5}}},
        {"bytes=a-5,6-7", {{6, 7}}},
        {"bytes=5-b", {}},
        {"bytes=5", {}},
        {"bytes=-", {}},
        {"bytes=", {}},
        {"", {}},
        {"xxxxxx0-1", {{0, 1}}},
        {"bytes=3--5", {{3, -5}}},
        {"bytes=0-2147483647", {{0, 2147483647}}},
        {"bytes=0-2147483648", {}},
        {"bytes=+1-2", {{1, 2}}},
        {"bytes=0-1,,2-3", {{0, 1}, {2, 3}}},
    };
    for (const Cas& c : cas) {
        THttpRangeList liste;
        // A stale range put in first shows that InitFromString replaces the list, even when the
        // value yields nothing.
        liste.Items.push_back({7, 7});
        liste.InitFromString(c.Valeur);
        EXPECT_EQ(Plages(liste), c.Plages) << c.Valeur;
    }
    // More than eight ranges: none is kept.
    std::string valeur = "bytes=0-0";
    // Builds exactly kMaxRanges ranges, 0-0 through 7-7; one more then empties the list.
    for (int i = 1; i < 8; ++i)
        valeur += "," + std::to_string(i) + "-" + std::to_string(i);
    THttpRangeList liste;
    liste.InitFromString(valeur);
    EXPECT_EQ(liste.Count(), 8u);
    liste.InitFromString(valeur + ",99-99");
    EXPECT_TRUE(liste.Empty());
}

TEST(HttpRange, TexteContentRange) {
    // Suffix -100 and open 900- name the same last hundred bytes of 1000, so both give the same
    // text.
    EXPECT_EQ((THttpRange{-1, 100}).GetContentRangeString(1000), "900-999/1000");
    EXPECT_EQ((THttpRange{900, -1}).GetContentRangeString(1000), "900-999/1000");
    EXPECT_EQ((THttpRange{0, 99}).GetContentRangeString(1000), "0-99/1000");
}

std::unique_ptr<plateforme::TStream> Document(const std::string& contenu) {
    auto flux = std::make_unique<plateforme::TMemoryStream>();
    flux->WriteBuffer(contenu.data(), static_cast<std::int64_t>(contenu.size()));
    return flux;
}

std::string ToutLire(plateforme::TStream& flux, std::int64_t morceau) {
    std::string lu;
    std::vector<char> tampon(static_cast<std::size_t>(morceau));
    std::int64_t n;
    while ((n = flux.Read(tampon.data(), morceau)) > 0)
        lu.append(tampon.data(), static_cast<std::size_t>(n));
    return lu;
}

TEST(HttpRange, FluxDesPlages) {
    const std::string contenu = "0123456789abcdefghij";
    THttpRangeList liste;
    // On 20 bytes, 2-4 gives "234" and the suffix -3 gives [17,20), "hij".
    liste.InitFromString("bytes=2-4,-3");
    std::unique_ptr<plateforme::TStream> document = Document(contenu);
    auto flux = liste.CreateRangeStream(document, "text/plain", 20);
    ASSERT_NE(flux, nullptr);
    // On success the document has been moved into the stream.
    EXPECT_EQ(document, nullptr);
    const std::string b(kHttpBoundary);
    const std::string attendu =
        "--" + b + "\r\nContent-Type: text/plain\r\nContent-Range: bytes 2-4/20\r\n\r\n234\r\n--" + b +
        "\r\nContent-Type: text/plain\r\nContent-Range: bytes 17-19/20\r\n\r\nhij\r\n--" + b + "--\r\n\r\n";
    EXPECT_EQ(flux->Size(), static_cast<std::int64_t>(attendu.size()));
    // Chunks of 1, 3, 7 and 1000 bytes start and stop inside headers, data and the boundary, and
    // the largest spans every part in one call.
    for (const std::int64_t morceau : {1, 3, 7, 1000}) {
        flux->SetPosition(0);
        EXPECT_EQ(ToutLire(*flux, morceau), attendu) << morceau;
    }
    // Six bytes from the end read in chunks of 4 give a read of 4 and then one of 2.
    flux->Seek(-6, plateforme::soEnd);
    EXPECT_EQ(ToutLire(*flux, 4), attendu.substr(attendu.size() - 6));
    // A position past the end is accepted and reading there yields nothing.
    flux->SetPosition(attendu.size() + 10);
    char c;
    EXPECT_EQ(flux->Read(&c, 1), 0);
    EXPECT_THROW(flux->Write("x", 1), plateforme::EStreamError);

    // One range: only its bytes.
    liste.InitFromString("bytes=5-");
    document = Document(contenu);
    flux = liste.CreateRangeStream(document, "text/plain", 20);
    ASSERT_NE(flux, nullptr);
    EXPECT_EQ(ToutLire(*flux, 4), contenu.substr(5));
}

TEST(HttpRange, PlagesInsatisfaisables) {
    for (const char* valeur :
         {"bytes=0-20", "bytes=20-", "bytes=-0", "bytes=-21", "bytes=5-4", "bytes=0-1,30-31", "bytes=3--5"}) {
        THttpRangeList liste;
        liste.InitFromString(valeur);
        // Asserted so that the null below comes from the stream's checks, not from a value that
        // parsed to no range.
        ASSERT_FALSE(liste.Empty()) << valeur;
        std::unique_ptr<plateforme::TStream> document = Document("0123456789abcdefghij");
        plateforme::TStream* avant = document.get();
        EXPECT_EQ(liste.CreateRangeStream(document, "text/plain", 20), nullptr) << valeur;
        // A refused stream leaves the caller's document where it was.
        EXPECT_EQ(document.get(), avant) << valeur;
    }
}

}  // namespace

namespace {

// Ranges over a 1000-byte document: amplified when satisfiable and overlapping or over 1000 bytes in all.
TEST(HttpRange, AmplifieesTable) {
    // 0-99,99-199 share byte 99 and amplify; 0-99,100-199 only touch and do not.
    const std::pair<const char*, bool> cas[] = {
        {"bytes=0-99", false},       {"bytes=0-99,100-199", false}, {"bytes=0-99,99-199", true},
        {"bytes=0-999", false},      {"bytes=0-999,0-0", true},     {"bytes=-10,990-999", true},
        {"bytes=-10,0-9", false},    {"bytes=500-,0-499", false},   {"bytes=500-,500-500", true},
        {"bytes=0-2000,0-9", false},  // unsatisfiable: a 416, not a whole file
    };
    for (const auto& [valeur, amplifiees] : cas) {
        THttpRangeList liste;
        liste.InitFromString(valeur);
        EXPECT_EQ(liste.Amplifiees(1000), amplifiees) << valeur;
    }
}

}  // namespace

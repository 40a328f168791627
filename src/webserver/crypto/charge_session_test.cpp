#include "webserver/crypto/charge_session.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <stdexcept>
#include <string>

#include "webserver/crypto/enveloppe.h"

namespace {

// Payloads as the script client codes them, computed with OpenSSL's command line (the filler is fixed here).
struct ChargeConnue {
    const char* nom;
    std::string texte;  // what the decoder answers
    std::string cle;
    std::uint8_t mode;
    std::string code;
};

const ChargeConnue kConnues[] = {
    // "<xml/>##AbCdEfGh"
    {"UnBlocAES", "<xml/>", "Sx4q", 1,
     "E42FC41083816587CB4E48F68873496F0000000016C180E5064BDFAC98380C362A8A64B7EA"},
    {"UnBlocControle", "<xml/>", "Sx4q", 2,
     "E42FC41083816587CB4E48F68873496F00000000163C786D6C2F3E23234162436445664768"},
    // "a##b##Zz9Zz9Zz9Z": a text holding "##" comes back whole.
    {"TexteAvecDieses", "a##b", "K3y", 1,
     "8D24751C695FFC27FD357C5F99A32C4F00000000164594676B3F53900467CED5C54891D6DE"},
    // "fin###Q7rT5wXy2p": a text ending with "#".
    {"TexteFinissantParDiese", "fin#", "K3y", 1,
     "CD34D53FFB427C532C9D48BCB8CB3A27000000001639C497DF5D1661D4634C74D92354215F"},
    // "quatorze car.!##": no filler when the text and "##" fill the block.
    {"SansBourrage", "quatorze car.!", "K3y", 2,
     "B85A5F6FC3240C4D48434169E0AAE0D40000000016717561746F727A65206361722E212323"},
    // "Réponse <très> longue, sur deux blocs##Abcdefghi": three blocks, accented bytes.
    {"TroisBlocs", "R\xE9ponse <tr\xE8s> longue, sur deux blocs", "9aZ", 1,
     "6C1D562D85FD6FF78ED0DF9A822F037F00000000483F64E0B2615D543508DAB80ED99E98015BB56A67B86B8C368BBE4BBB073F3"
     "1B20C2C136D421D6C548583A7AD548FF228"},
};

std::string Minuscules(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

TEST(ChargeSession, ChargesConnues) {
    for (const ChargeConnue& c : kConnues) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(DechiffrerChargeSession(c.code, c.cle, c.mode), c.texte);
        EXPECT_EQ(DechiffrerChargeSession(Minuscules(c.code), c.cle, c.mode), c.texte);
        EXPECT_EQ(DechiffrerChargeSession(c.code, "autre", c.mode), "");
    }
}

TEST(ChargeSession, LongueurQuaranteDeuxPlusTrenteDeuxN) {
    std::string texte;
    for (int n = 0; n <= 40; ++n) {
        for (std::uint8_t mode : {1, 2}) {
            const std::string code = ChiffrerChargeSession(texte, "cl\xE9", mode);
            // "##" always adds at least one block.
            ASSERT_EQ(code.size(), 42 + 32 * ((texte.size() + 2 + 15) / 16)) << n;
            ASSERT_EQ(DechiffrerChargeSession(code, "cl\xE9", mode), texte) << n;
        }
        texte += n % 3 == 0 ? '#' : static_cast<char>('a' + n % 26);
    }
}

TEST(ChargeSession, BourrageDeLettresEtChiffresSansDiese) {
    for (std::size_t n = 0; n < 16; ++n) {
        const std::string texte(n, '.');
        const std::string charge = ChiffrerChargeSession(texte, "k", 0);
        ASSERT_EQ(charge.size() % 16, 0u);
        ASSERT_EQ(charge.substr(0, n + 2), texte + "##");
        for (char c : charge.substr(n + 2))
            ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    }
}

TEST(ChargeSession, ModeZeroEtLongueursRefusees) {
    const std::string code = ChiffrerChargeSession("abc", "k", 0);
    EXPECT_EQ(code.size(), 16u);
    // Every mode refuses a length that is not 42 + 32 * n, even mode 0.
    EXPECT_EQ(DechiffrerChargeSession(code, "k", 0), "");
    const std::string clair = "abc##" + std::string(69, 'x');  // 74 characters
    EXPECT_EQ(DechiffrerChargeSession(clair, "k", 0), "abc");
    for (std::uint8_t mode : {0, 1, 2}) {
        for (std::size_t n : {0u, 1u, 41u, 42u, 43u, 73u, 75u})
            EXPECT_EQ(DechiffrerChargeSession(std::string(n, '0'), "k", mode), "") << int(mode) << " " << n;
    }
    EXPECT_THROW(ChiffrerChargeSession("abc", "k", 3), std::invalid_argument);
    EXPECT_THROW(DechiffrerChargeSession(clair, "k", 3), std::invalid_argument);
}

TEST(ChargeSession, ChargeSansFinDeTexteRevientEntiere) {
    const std::string code = CoderEnveloppeControle("sans marque de fin", "k");
    EXPECT_EQ(DechiffrerChargeSession(code, "k", 2), "sans marque de fin");
}

TEST(CleAleatoire, AlphabetEtUniformite) {
    EXPECT_EQ(kAlphabetCle.size(), 62u);
    EXPECT_EQ(GenererCleAleatoire(0), "");
    EXPECT_EQ(GenererCleAleatoire(-4), "");
    EXPECT_EQ(GenererCleAleatoire(1).size(), 1u);
    // 62 000 draws: each character is expected 1000 times (standard deviation about 31); bounds at six
    // deviations catch a broken draw or alphabet, never chance.
    const std::string cle = GenererCleAleatoire(62'000);
    ASSERT_EQ(cle.size(), 62'000u);
    std::array<int, 256> compte{};
    for (char c : cle)
        ++compte[static_cast<unsigned char>(c)];
    for (char c : kAlphabetCle) {
        EXPECT_GT(compte[static_cast<unsigned char>(c)], 811) << c;
        EXPECT_LT(compte[static_cast<unsigned char>(c)], 1189) << c;
    }
    int total = 0;
    for (char c : kAlphabetCle)
        total += compte[static_cast<unsigned char>(c)];
    EXPECT_EQ(total, 62'000);
}

}  // namespace

/*
 * Checks the envelope class in both directions against fixed vectors made outside it. Unwrapping a
 * vector must give its plaintext, and wrapping must give the same bytes apart from the random
 * padding. Further tests cover the envelope lengths, padding bytes that are never 255 and are the
 * only part that varies, the refusal of damaged headers and digests, and the working buffer's
 * growth and its return after 51 smaller uses.
 */
#include "clientserver/codec/cryptage_client_serveur.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientserver/codec/octets_le.h"

namespace {

using Octets = std::vector<std::uint8_t>;

// Reads two hex digits per byte. An odd last character is ignored, and an empty text gives an
// empty vector.
Octets HexCryptage(std::string_view h) {
    Octets o;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2)
        o.push_back(static_cast<std::uint8_t>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
    return o;
}

// Envelopes made with OpenSSL's command line (key = md5 of the key text, IV = aes-128-ecb of 16 zero bytes,
// then aes-128-ctr of the plaintext and the padding given here), as the bytes the tests compare against.
struct Vecteur {
    // nullptr selects the session key through CleDe.
    const char* cle;
    const char* clair;
    // The padding holds 16 - L mod 16 bytes, e.g. a single byte for the 15-byte plaintext.
    const char* bourrage;
    const char* empreinte;
    const char* chiffre;
};

// The é byte is part of the key text; the key's bytes are hashed exactly as they are.
constexpr const char* kCle = "Cl\xE9|secret";
// The explicit length of 16 keeps the embedded zero byte and every byte after it.
const std::string kCleSessionCryptage("\x00\x01\x02\x03\xfa\xfb\xfc\xfd\x7c\x23\x40\x0a\x0d\xff\x80\x81", 16);

// Vectors 3 and 4 share their first 16 plaintext bytes, and so their first 16 ciphertext bytes,
// because every envelope under one key starts from the same counter block.
const Vecteur kVecteurs[] = {
    {kCle, "", "000102030405060708090a0b0c0d0e0f", "d41d8cd98f00b204e9800998ecf8427e",
     "34a35326013493a9d2b47bf99971abff"},
    {kCle, "414243444546474849505152535455", "fe", "c907fac595b4103e254cc4f0a9992dc1",
     "75e012614077d2e693ed20a0c628f00e"},
    {kCle, "6162636465666768696a6b6c6d6e6f70", "101112131415161718191a1b1c1d1e1f",
     "1d64dce239c4437b7736041db089e1b9", "55c032416057f2c6b3d71a9ef812ca80d535f2297c8f0aa9b3abe08e7df59133"},
    {kCle, "6162636465666768696a6b6c6d6e6f7071", "2122232425262728292a2b2c2d2e2f",
     "9a8d9845a6b4d82dfcb2c2e35162c830", "55c032416057f2c6b3d71a9ef812ca80b405c2194cbf3a99839bd0be4dc5a103"},
    {kCle, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f",
     "80818283848586878889fafbfcfdfefe", "04605ca542b2d82b9886a4b4b9acfb1c",
     "34a35326013493a9d2b47bf99971abffd535f2297c8f0aa9b3abe08e7df5913361024f5c0ffd2b7b2473a010a3acee085cc77ae"
     "b5f4"
     "c5d32b8b383bcf623a047"},
    {nullptr, "0101000000aabbcc", "3031323334353637", "acaf848f481f9dc99b2e7462f291323a",
     "15e99f44b93f5f6c0100bb7b442d6b32"},
};

std::string CleDe(const Vecteur& v) {
    return v.cle != nullptr ? std::string(v.cle) : kCleSessionCryptage;
}

// Rebuilds the header as the digest, then T = 24 + ciphertext size, then L. Example: a 15-byte
// plaintext with 16 ciphertext bytes gives T=40 and L=15.
Octets EnveloppeDe(const Vecteur& v) {
    const Octets clair = HexCryptage(v.clair);
    const Octets chiffre = HexCryptage(v.chiffre);
    Octets e = HexCryptage(v.empreinte);
    e.resize(24);
    octets_le::EcrireU32(&e[16], static_cast<std::uint32_t>(24 + chiffre.size()));
    octets_le::EcrireU32(&e[20], static_cast<std::uint32_t>(clair.size()));
    e.insert(e.end(), chiffre.begin(), chiffre.end());
    return e;
}

// One object is reused across vectors under two key texts, so the cached derivation must follow
// each change of key.
TEST(CryptageClientServeurTest, DesenveloppeLesVecteursDeLOutilOpenSsl) {
    TClassCryptageClientServeur c;
    for (const Vecteur& v : kVecteurs) {
        const Octets e = EnveloppeDe(v);
        Octets clair;
        ASSERT_TRUE(c.Desenvelopper(CleDe(v), e.data(), static_cast<std::uint32_t>(e.size()), clair))
            << v.clair;
        EXPECT_EQ(clair, HexCryptage(v.clair));
    }
}

// Only the first 24 + L bytes are compared, because the padding after them is random.
TEST(CryptageClientServeurTest, EnveloppeCommeLOutilOpenSslHorsBourrage) {
    TClassCryptageClientServeur c;
    for (const Vecteur& v : kVecteurs) {
        const Octets clair = HexCryptage(v.clair);
        const Octets attendu = EnveloppeDe(v);
        const Octets e = c.Envelopper(CleDe(v), clair.data(), static_cast<std::uint32_t>(clair.size()));
        ASSERT_EQ(e.size(), attendu.size());
        // Digest, T, L and the ciphertext of the plaintext; the padding is random.
        EXPECT_EQ(Octets(e.begin(), e.begin() + 24 + static_cast<long>(clair.size())),
                  Octets(attendu.begin(), attendu.begin() + 24 + static_cast<long>(clair.size())))
            << v.clair;
    }
}

TEST(CryptageClientServeurTest, LongueursDEnveloppe) {
    const struct {
        std::uint32_t l, t;
    } cas[] = {{0, 40}, {15, 40}, {16, 56}, {17, 56}, {48, 88}, {1000, 1032}};
    TClassCryptageClientServeur c;
    for (const auto& k : cas) {
        const Octets clair(k.l, 0x5A);
        const Octets e = c.Envelopper(kCle, clair.data(), k.l);
        EXPECT_EQ(e.size(), k.t) << k.l;
        EXPECT_EQ(octets_le::LireU32(&e[16]), k.t);
        EXPECT_EQ(octets_le::LireU32(&e[20]), k.l);
        Octets relu;
        EXPECT_TRUE(c.Desenvelopper(kCle, e.data(), k.t, relu));
        EXPECT_EQ(relu, clair);
    }
}

TEST(CryptageClientServeurTest, BourrageSansOctet255EtSeulePartieQuiVarie) {
    // The key stream of the first vector is known: its ciphertext XOR its padding.
    const Vecteur& v = kVecteurs[0];
    // With an empty plaintext, all 16 ciphertext bytes are padding XOR key stream, so XOR with the
    // known padding leaves the key stream.
    const Octets flux = [&] {
        Octets f = HexCryptage(v.chiffre);
        const Octets b = HexCryptage(v.bourrage);
        for (std::size_t i = 0; i < f.size(); ++i)
            f[i] ^= b[i];
        return f;
    }();
    TClassCryptageClientServeur c;
    int differents = 0;
    Octets precedente;
    for (int n = 0; n < 2000; ++n) {
        // A null block of length 0 is accepted, because Traiter copies no plaintext when l is 0.
        const Octets e = c.Envelopper(kCle, nullptr, 0);
        for (std::size_t i = 0; i < 16; ++i)
            ASSERT_NE(e[24 + i] ^ flux[i], 255) << n;
        if (!precedente.empty()) {
            // The digest, T and L of an empty plaintext never change between envelopes.
            EXPECT_EQ(Octets(e.begin(), e.begin() + 24), Octets(precedente.begin(), precedente.begin() + 24));
            differents += e != precedente;
        }
        precedente = e;
    }
    // Of 1999 comparisons, an envelope repeats only when all 16 random padding bytes repeat.
    EXPECT_GT(differents, 1900);
}

TEST(CryptageClientServeurTest, EnveloppesRefusees) {
    TClassCryptageClientServeur c;
    // A 17-byte plaintext gives T=56, L=17 and 32 ciphertext bytes.
    const Octets clair = HexCryptage(kVecteurs[3].clair);
    const Octets bonne = c.Envelopper(kCle, clair.data(), static_cast<std::uint32_t>(clair.size()));
    Octets relu;
    // A different key text deciphers to other bytes whose digest does not match, and relu is left
    // empty.
    EXPECT_FALSE(c.Desenvelopper("autre", bonne.data(), static_cast<std::uint32_t>(bonne.size()), relu));
    EXPECT_TRUE(relu.empty());

    const auto modifiee = [&](auto changer) {
        Octets e = bonne;
        changer(e);
        return e;
    };
    // e[30] lies in the ciphertext, so flipping it breaks the digest. T values of 57 and 40 differ
    // from the 56 bytes received, L=33 exceeds 56 - 24 = 32, and 23 or 0 bytes cannot hold the
    // header.
    const std::vector<std::pair<const char*, Octets>> cas = {
        {"octet chiffré changé", modifiee([](Octets& e) { e[30] ^= 1; })},
        {"empreinte changée", modifiee([](Octets& e) { e[0] ^= 0x80; })},
        {"T plus grand que reçu", modifiee([](Octets& e) { octets_le::EcrireU32(&e[16], 57); })},
        {"T plus petit que reçu", modifiee([](Octets& e) { octets_le::EcrireU32(&e[16], 40); })},
        {"T sous 24", modifiee([](Octets& e) {
             // These 24 bytes pass the length check, but T=23 differs from the count received.
             e.resize(20 + 4);
             octets_le::EcrireU32(&e[16], 23);
         })},
        {"L au-delà de T - 24", modifiee([](Octets& e) { octets_le::EcrireU32(&e[20], 33); })},
        {"L énorme", modifiee([](Octets& e) { octets_le::EcrireU32(&e[20], 0xFFFFFFF0u); })},
        {"tronquée", Octets(bonne.begin(), bonne.begin() + 23)},
        {"vide", Octets{}},
    };
    for (const auto& [nom, e] : cas) {
        c.DefinirCle(kCle);
        c.DefinirSens(TClassCryptageClientServeur::kDesenvelopper);
        c.DefinirEntree(e.data(), static_cast<std::uint32_t>(e.size()));
        // 64 bytes cover any size an accepted case here could give (L at most 32). A larger answer
        // is reported as a failure rather than written past the array.
        std::uint8_t sortie[64] = {};
        const std::uint32_t l = c.TailleSortie();
        if (l > sizeof sortie) {
            ADD_FAILURE() << nom << ": " << l;
            continue;
        }
        EXPECT_FALSE(c.Traiter(sortie)) << nom;
    }
    // L shorter than the plaintext still deciphers, but its digest cannot match.
    const Octets courte = modifiee([](Octets& e) { octets_le::EcrireU32(&e[20], 16); });
    EXPECT_FALSE(c.Desenvelopper(kCle, courte.data(), static_cast<std::uint32_t>(courte.size()), relu));
}

// 100000 bytes need a 100016-byte buffer (T - 24); 100 bytes need 112.
TEST(CryptageClientServeurTest, TamponDeTravailRenduApresCinquanteUsagesPlusPetits) {
    TClassCryptageClientServeur c;
    const Octets grand(100000, 1), petit(100, 2);
    c.Envelopper(kCle, grand.data(), static_cast<std::uint32_t>(grand.size()));
    const std::size_t capacite = c.TailleTamponTravail();
    EXPECT_GE(capacite, grand.size());
    for (int i = 0; i < 50; ++i)
        c.Envelopper(kCle, petit.data(), static_cast<std::uint32_t>(petit.size()));
    EXPECT_EQ(c.TailleTamponTravail(), capacite);
    c.Envelopper(kCle, petit.data(), static_cast<std::uint32_t>(petit.size()));
    EXPECT_LT(c.TailleTamponTravail(), 1000u);
    // A use of the recorded size or more resets the count.
    c.Envelopper(kCle, grand.data(), static_cast<std::uint32_t>(grand.size()));
    for (int i = 0; i < 50; ++i)
        c.Envelopper(kCle, petit.data(), static_cast<std::uint32_t>(petit.size()));
    // The large use resets the count, so the next 50 small uses stay short of the 51 needed to
    // shrink.
    c.Envelopper(kCle, grand.data(), static_cast<std::uint32_t>(grand.size()));
    for (int i = 0; i < 50; ++i)
        c.Envelopper(kCle, petit.data(), static_cast<std::uint32_t>(petit.size()));
    EXPECT_GE(c.TailleTamponTravail(), grand.size());
}

}  // namespace

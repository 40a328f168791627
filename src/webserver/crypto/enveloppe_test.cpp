/*
 * Tests both envelope modes against envelopes computed independently, decoding each one as given
 * and in lower case. It then checks the refusals: a wrong key, an altered or resized envelope, a
 * bad length field and non-hexadecimal block digits. A round-trip test covers every text length
 * from 1 to 70 bytes. The last test checks that appending an envelope in parts gives the same
 * characters as encoding the joined text.
 */
#include "webserver/crypto/enveloppe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "foundation/text/code_page_erreur.h"

namespace {

// Envelopes computed outside the code with OpenSSL's command line (openssl dgst -md5 of text + key; openssl
// enc -aes-128-ecb -nopad -K <md5 of the key text> on the blocks padded with "0").
struct EnveloppeConnue {
    const char* nom;
    std::string texte;
    std::string cle;
    int mode;
    std::string enveloppe;
};

// Each envelope has 42 characters plus 32 per block. "abc" takes one block with length field
// 0000000003. "Bonjour le monde!" (17 bytes) takes two blocks with 0000000017. The accented text
// is 48 bytes, three whole blocks with no padding.
const EnveloppeConnue kEnveloppesConnues[] = {
    {"abcCleVideControle", "abc", "", 2,
     "900150983CD24FB0D6963F7D28E17F72000000000361626330303030303030303030303030"},
    {"abcCleVideAES", "abc", "", 1,
     "900150983CD24FB0D6963F7D28E17F7200000000037C392F1F609D8D1E1ABE4AB27F68F4B4"},
    {"DeuxBlocsAES", "Bonjour le monde!", "cle", 1,
     "80187ED5D967C367C29C170DF7319F280000000017E73A32158E620CA512BAC7D2571BBB1FD562F5241375F480FB8D956EDDACF"
     "B0"
     "6"},
    {"DeuxBlocsControle", "Bonjour le monde!", "cle", 2,
     "80187ED5D967C367C29C170DF7319F280000000017426F6E6A6F7572206C65206D6F6E646521303030303030303030303030303"
     "030"},
    {"TexteAccentueAES", "R\xE9ponse <tr\xE8s> longue, sur deux blocs##Abcdefghi", "9aZ", 1,
     "6C1D562D85FD6FF78ED0DF9A822F037F00000000483F64E0B2615D543508DAB80ED99E98015BB56A67B86B8C368BBE4BBB073F3"
     "1B20C2C136D421D6C548583A7AD548FF228"},
};

std::string Coder(int mode, std::string_view t, std::string_view k) {
    return mode == 1 ? CoderEnveloppeAES(t, k) : CoderEnveloppeControle(t, k);
}

std::string Decoder(int mode, std::string_view e, std::string_view k) {
    return mode == 1 ? DecoderEnveloppeAES(e, k) : DecoderEnveloppeControle(e, k);
}

std::string MinusculesEnveloppe(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

TEST(Enveloppe, ValeursConnuesDansLesDeuxSensEtEnMinuscules) {
    for (const EnveloppeConnue& c : kEnveloppesConnues) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Coder(c.mode, c.texte, c.cle), c.enveloppe);
        EXPECT_EQ(Decoder(c.mode, c.enveloppe, c.cle), c.texte);
        // Lower case must also decode: the header comparison folds case and the hex decoder takes
        // either case.
        EXPECT_EQ(Decoder(c.mode, MinusculesEnveloppe(c.enveloppe), c.cle), c.texte);
    }
}

TEST(Enveloppe, TexteVideDonneQuaranteDeuxCaracteresRefuses) {
    for (int mode : {1, 2}) {
        const std::string e = Coder(mode, "", "");
        // The empty text gives the digest of the empty text, length 0000000000 and no block, 42
        // characters in all. Decoding refuses it because the length is 0.
        EXPECT_EQ(e, "D41D8CD98F00B204E9800998ECF8427E0000000000");
        EXPECT_EQ(Decoder(mode, e, ""), "");
    }
}

TEST(Enveloppe, MauvaiseCleOuEnveloppeAlteree) {
    for (const EnveloppeConnue& c : kEnveloppesConnues) {
        SCOPED_TRACE(c.nom);
        // Adding "x" to the key changes the recomputed digest, so the header no longer matches.
        EXPECT_EQ(Decoder(c.mode, c.enveloppe, c.cle + "x"), "");
        std::string e = c.enveloppe;
        // Index 42 is the first block digit. Switching it between "0" and "1" changes the decoded
        // text, which the digest then refuses.
        e[42] = e[42] == '0' ? '1' : '0';
        EXPECT_EQ(Decoder(c.mode, e, c.cle), "");
        // Removing or adding one character breaks the 42 + 32n length rule, which is refused
        // before any digit is read.
        EXPECT_EQ(Decoder(c.mode, e.substr(0, e.size() - 1), c.cle), "");
        EXPECT_EQ(Decoder(c.mode, e + "0", c.cle), "");
    }
}

TEST(Enveloppe, ChampDeLongueurNulNonNumeriqueOuDemesure) {
    // The length field sits at indices 32 to 41, the range that replace overwrites.
    const std::string base = kEnveloppesConnues[0].enveloppe;  // "abc", mode 2, empty key
    const auto avecLongueur = [&](std::string_view champ) {
        std::string e = base;
        e.replace(32, 10, champ);
        return e;
    };
    EXPECT_EQ(DecoderEnveloppeControle(avecLongueur("0000000000"), ""), "");
    // A minus sign or a space is not a decimal digit, so the field is refused.
    EXPECT_EQ(DecoderEnveloppeControle(avecLongueur("00000000-3"), ""), "");
    EXPECT_EQ(DecoderEnveloppeControle(avecLongueur(" 000000003"), ""), "");
    // Ten nines: the text is all the blocks hold, which the digest of "abc" refuses.
    EXPECT_EQ(DecoderEnveloppeControle(avecLongueur("9999999999"), ""), "");
    EXPECT_EQ(DecoderEnveloppeAES(avecLongueur("9999999999"), ""), "");
    // A digest made over all the blocks lets them through, and nothing past them.
    std::string e = CoderEnveloppeControle("abc0000000000000", "");
    e.replace(32, 10, "9999999999");
    EXPECT_EQ(DecoderEnveloppeControle(e, ""), "abc0000000000000");
}

TEST(Enveloppe, ChiffresDeBlocNonHexadecimaux) {
    std::string e = kEnveloppesConnues[0].enveloppe;
    // Index 60 lies among the block digits. The length field 3 is accepted, so the bad pair raises
    // in both modes.
    e[60] = 'G';
    EXPECT_THROW(DecoderEnveloppeControle(e, ""), EConvertError);
    EXPECT_THROW(DecoderEnveloppeAES(e, ""), EConvertError);
    // A refused length field comes first.
    e.replace(32, 10, "0000000000");
    // With the field set to zero, the envelope is refused before the block digits are decoded, so
    // nothing is thrown.
    EXPECT_EQ(DecoderEnveloppeControle(e, ""), "");
}

TEST(Enveloppe, AllerRetourDeTouteLongueurEtTousOctets) {
    std::string texte;
    for (int n = 1; n <= 70; ++n) {
        // n * 37 cut to a char gives varied bytes, many with the high bit set.
        texte += static_cast<char>(n * 37);
        for (int mode : {1, 2}) {
            const std::string e = Coder(mode, texte, "cl\xE9");
            // Example: 17 bytes need two blocks, so 42 + 64 = 106 characters.
            ASSERT_EQ(e.size(), 42 + 32 * ((texte.size() + 15) / 16));
            ASSERT_EQ(Decoder(mode, e, "cl\xE9"), texte) << n;
        }
    }
}

// An envelope appended in parts is the envelope of the joined text, after what the string already held.
TEST(Enveloppe, AjoutEnPartiesCommeLeTexteJoint) {
    const std::string a = "R\xE9ponse <tr\xE8s> longue";
    for (int mode : {1, 2})
        for (std::size_t coupe = 0; coupe <= a.size(); coupe += 5) {
            // The leading "7##" checks that the envelope goes after existing content, with its
            // header starting at the old end.
            std::string sortie = "7##";
            detail::AjouterEnveloppe(
                sortie, {std::string_view(a).substr(0, coupe), std::string_view(a).substr(coupe), "##"}, "k",
                mode == 1);
            EXPECT_EQ(sortie, "7##" + Coder(mode, a + "##", "k")) << mode << " " << coupe;
        }
}

}  // namespace

/*
 * Tests the generator, the scrambler and the holders against fixed expected outputs, a fixed clock
 * and both binary formatters. Before each test the fixture resets the protocol settings and
 * reseeds the generator. After each test it clears the clock hook, so one test's Horloge or
 * settings change does not carry into the next.
 */
#include "clientserver/codec/codage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "clientserver/codec/horloge.h"
#include "clientserver/codec/protocole.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/serialization/binary_formatter_with_size.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_memoire.h"

namespace {

// Writes upper-case hexadecimal with two digits per byte, so expected forms can be written as
// text.
std::string Hex(std::string_view o) {
    std::string h;
    char t[3];
    for (unsigned char c : o) {
        std::snprintf(t, sizeof t, "%02X", c);
        h += t;
    }
    return h;
}

class CodageTest : public testing::Test {
  protected:
    void SetUp() override {
        DefinirReglagesProtocole(TReglagesProtocole{});
        InitialiserCodage();
    }
    void TearDown() override { DefinirHorlogeDateHeure(nullptr); }
    // Installs a clock that always returns d, which makes the per-text key and the day digits
    // predictable.
    void Horloge(double d) {
        DefinirHorlogeDateHeure([d] { return d; });
    }
};

// These known answers pin the generator's sequence, one scramble and one stored form; any change
// to S, to the seeding or to the form's layout breaks them.
TEST_F(CodageTest, ReponsesConnues) {
    TNombreAleatoire::InitialiserGraine("");
    std::string suite;
    for (int i = 0; i < 8; ++i) {
        char t[6];
        std::snprintf(t, sizeof t, "%04X ", TNombreAleatoire::Suivant());
        suite += t;
    }
    EXPECT_EQ(suite, "43CC 1490 4692 374E C3DE 9CEE 1D31 26A4 ");

    std::string texte = "ABCDEFGH";
    TZoneEncryption("4721").Crypter(texte);
    EXPECT_EQ(Hex(texte), "92F773A2498ECF38");
    // Crypter reseeds with the same key, so the second pass undoes the first.
    TZoneEncryption("4721").Crypter(texte);
    EXPECT_EQ(texte, "ABCDEFGH");

    Horloge(45537.5);
    TMotDePasse m("secret");
    // The form is 16 bytes: 4 for the key plus 12 for the holder.
    EXPECT_EQ(Hex(m.TexteCode()), "670AEE3382454BFEA459E04D6186493A");
    EXPECT_EQ(m.LireTexte(), "secret");
}

TEST_F(CodageTest, CompteurRemisAZeroAvantDeDeborder) {
    TNombreAleatoire::InitialiserGraine("");
    // Each draw advances A's counter once; seeding with "" leaves it at 55.
    for (int i = 55; i < 0xFFF0; ++i)
        TNombreAleatoire::Suivant();
    EXPECT_EQ(TNombreAleatoire::Etat().Ac, 0xFFF0);
    // At 0xFFF0 the counter is set to 0 before the refill step, which takes it to 1.
    TNombreAleatoire::Suivant();
    EXPECT_EQ(TNombreAleatoire::Etat().Ac, 1);
}

TEST_F(CodageTest, ZoneImpaireEtBrouiller) {
    std::string impair = "ABCDE";
    // Five bytes, so the last word is a lone low byte.
    TZoneEncryption("cl\xE9").Crypter(impair);
    EXPECT_NE(impair, "ABCDE");
    TZoneEncryption("cl\xE9").Crypter(impair);
    EXPECT_EQ(impair, "ABCDE");
    // Texts of 0, 3 and 4 characters come back unchanged; the longer one keeps its first four
    // characters and round-trips.
    for (const std::string t : {"", "abc", "abcd", "abcdefghijklmno\xE9"}) {
        const std::string b = Brouiller(t, 4);
        EXPECT_EQ(b.substr(0, std::min<std::size_t>(4, t.size())), t.substr(0, 4));
        EXPECT_EQ(Brouiller(b, 4), t);
    }
}

TEST_F(CodageTest, LongueursEtTexteVide) {
    const struct {
        std::string texte;
        std::string relu;
    } cas[] = {
        {"", ""},
        {"a", "a"},
        {"douze_lettre", "douze_lettre"},
        {"treize_lettre", "treize_lettr"},
        {"\xE9t\xE9", "\xE9t\xE9"},
    };
    // A 13-character text keeps only 12 because the form holds 12 characters after the key. An
    // empty text has an empty form.
    for (const auto& k : cas) {
        TMotDePasse m(k.texte);
        EXPECT_EQ(m.LireTexte(), k.relu) << k.texte;
        EXPECT_EQ(m.TexteCode().size(), k.texte.empty() ? 0u : 16u) << k.texte;
    }
    // TLogin's form is 32 + 4 = 36 characters, so 40 L's read back as 32.
    TLogin l(std::string(40, 'L'));
    EXPECT_EQ(l.TexteCode().size(), 36u);
    EXPECT_EQ(l.LireTexte(), std::string(32, 'L'));
    // A form without its NUL decodes to everything after the key.
    TMotDePasse brut;
    const std::string plein = Brouiller(std::string("KKKK") + std::string(12, 'x'), 4);
    brut.SetTexteCode(plein);
    EXPECT_EQ(brut.LireTexte(), std::string(12, 'x'));
}

TEST_F(CodageTest, CleFixeSelonLaClasse) {
    Horloge(45537.5);
    TMotDePasse m("secret");
    TLogin l("secret");
    TCustomCodage c("secret");
    // TCustomCodage and TMotDePasse share the fixed key and the clock, so their forms match.
    // TLogin's fixed key makes its K differ.
    EXPECT_EQ(c.TexteCode(), m.TexteCode());
    EXPECT_NE(l.TexteCode().substr(0, 4), m.TexteCode().substr(0, 4));
    EXPECT_EQ(l.LireTexte(), "secret");
    // The fixed key text is a setting.
    TReglagesProtocole r;
    r.CleCodage = "9999";
    DefinirReglagesProtocole(r);
    // A different CleCodage changes the form, yet the text still decodes, because Decoder uses
    // only the K stored in the form.
    TMotDePasse autre("secret");
    EXPECT_NE(autre.TexteCode(), m.TexteCode());
    EXPECT_EQ(autre.LireTexte(), "secret");
}

TEST_F(CodageTest, DeuxEcrituresDifferentesMaisEgales) {
    // Two moments a millisecond apart: the low bytes of the TDateTime differ.
    Horloge(45537.51234);
    auto a = TCustomSerializable::Create<TMotDePasse>("secret");
    auto b = TCustomSerializable::Create<TMotDePasse>("");
    Horloge(45537.51235);
    b->EcrireTexte("secret");
    EXPECT_NE(a->TexteCode(), b->TexteCode());
    // The two forms differ but hold the same plain text, and CompareTo decodes both, so they
    // compare equal.
    EXPECT_EQ(a->CompareTo(b.get(), 0), 0);
    b->EcrireTexte("Secret");
    // The texts differ only in the case of the first letter, and a's lower-case s orders before
    // the upper-case S.
    EXPECT_EQ(a->CompareTo(b.get(), 0), -1);
    b->EcrireTexte("secreu");
    // secret orders before secreu by its last character, and the result flips when the arguments
    // are swapped.
    EXPECT_EQ(a->CompareTo(b.get(), 0), -1);
    EXPECT_EQ(b->CompareTo(a.get(), 0), 1);
    EXPECT_EQ(TCustomComparable::Comparer(a.get(), b.get(), 0), -1);
}

TEST_F(CodageTest, FormeSerieAllerRetourEtRefus) {
    // Both formatters must carry the form through unchanged, including the empty one that is
    // written without a block.
    for (const bool avecTaille : {false, true}) {
        auto m = TCustomSerializable::Create<TMotDePasse>("secret");
        auto vide = TCustomSerializable::Create<TLogin>("");
        std::unique_ptr<TBinaryFormatter> f;
        if (avecTaille)
            f = std::make_unique<TBinaryFormatterWithSize>(nullptr, nullptr, false);
        else
            f = std::make_unique<TBinaryFormatter>(nullptr, nullptr, false);
        f->EcrireObjet(m.get(), nullptr);
        f->EcrireObjet(vide.get(), nullptr);
        f->SetPosition(0);
        f->DeclencherExceptions = true;
        std::unique_ptr<TObject> relu(f->LireObjet(nullptr));
        auto* r = dynamic_cast<TMotDePasse*>(relu.get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->TexteCode(), m->TexteCode());
        EXPECT_EQ(r->LireTexte(), "secret");
        std::unique_ptr<TObject> reluVide(f->LireObjet(nullptr));
        auto* rv = dynamic_cast<TLogin*>(reluVide.get());
        ASSERT_NE(rv, nullptr);
        EXPECT_EQ(rv->TexteCode(), "");
    }
    // A length beyond the bytes left.
    TBinaryFormatter f(nullptr, nullptr, false);
    // A huge length followed by only 4 bytes, so Lire must throw before it allocates anything.
    f.EcrireCardinal(0x7FFFFFF0u);
    f.EcrireCardinal(1);
    f.SetPosition(0);
    f.DeclencherExceptions = true;
    TMotDePasse m;
    EXPECT_THROW(m.Lire(&f, nullptr), plateforme::EReadError);
}

TEST_F(CodageTest, CodeBrutEtTableauCaracteres) {
    TMotDePasse m;
    const char source[] = "0123456789ABCDEFGHIJ";
    // Haut 5 copies 6 characters into a form of 16 NULs.
    m.EcrireCodeBrut(source, 5);
    EXPECT_EQ(m.TexteCode(), std::string("012345") + std::string(10, '\0'));
    // Haut 19 asks for 20 characters, but only the form's 16 are copied.
    m.EcrireCodeBrut(source, 19);
    EXPECT_EQ(m.TexteCode(), std::string(source, 16));
    EXPECT_EQ(TableauCaracteresVersChaine(source, 15), std::string(source, 16) + '\0');
    EXPECT_EQ(TableauCaracteresVersChaine(source, 15).size(), 17u);
}

TEST_F(CodageTest, GenererCodeAleatoire) {
    const std::string lettres = "ABCDEFHJKMNPQRSTUVWXYZ";
    // 30 is more than the 22 capitals, so repeats are allowed and the call still ends.
    const std::string trente = GenererCodeAleatoire(30, true, false, false);
    EXPECT_EQ(trente.size(), 30u);
    for (char c : trente)
        EXPECT_NE(lettres.find(c), std::string::npos) << c;
    for (int i = 0; i < 20; ++i) {
        const std::string dix = GenererCodeAleatoire(10, true, false, false);
        EXPECT_EQ(std::set<char>(dix.begin(), dix.end()).size(), 10u) << dix;
    }
    const std::string tout = GenererCodeAleatoire(3000, false, true, true);
    // 3000 draws reach all 51 characters: 22 capitals, 7 digits and 22 lower-case letters.
    EXPECT_EQ(std::set<char>(tout.begin(), tout.end()).size(), 51u);
    // None of these characters is in any of the three alphabets.
    for (char c : std::string("0OoIl1iLg6G"))
        EXPECT_EQ(tout.find(c), std::string::npos) << c;
    EXPECT_EQ(GenererCodeAleatoire(0, false, false, false), "");
}

}  // namespace

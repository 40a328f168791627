/*
 * Checks that scrambling restores every sample text and has the expected length and uppercase
 * hexadecimal alphabet. It also checks that the same text always gives the same form, that
 * restoring needs the same passphrase and round character, and that malformed scrambled texts give
 * the empty text or raise.
 */
#include "webserver/crypto/brouillage.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/code_page_erreur.h"

namespace {

// Each test sets the settings it needs and puts the defaults back.
class Brouillage : public ::testing::Test {
  protected:
    // The settings live in one process-wide slot, so defaults before and after each test keep one
    // test's settings from leaking into another.
    void SetUp() override { DefinirReglagesBrouillage(TReglagesBrouillage{}); }
    void TearDown() override { DefinirReglagesBrouillage(TReglagesBrouillage{}); }
};

TEST_F(Brouillage, AllerRetour) {
    for (const std::string& texte :
         {std::string("x"), std::string("utilisateur:mot de passe \xE9t\xE9"), std::string(16, 'a'),
          std::string("##fin##"), std::string(100, '\xFF')}) {
        // For example, "x" fills one block: 48 + 32 = 80 characters, so 160 hexadecimal digits;
        // 100 characters fill 7 blocks, so 544 digits.
        const std::string brouille = BrouillerChaine(texte, ESensBrouillage::Brouiller);
        // Envelope (42 + 32 n) and "000000", as hexadecimal.
        EXPECT_EQ(brouille.size(), 2 * (48 + 32 * ((texte.size() + 15) / 16)));
        EXPECT_EQ(brouille.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(BrouillerChaine(brouille, ESensBrouillage::Retablir), texte);
    }
}

TEST_F(Brouillage, MemeTexteMemeFormeEtReglagesCommunsAuxDeuxSens) {
    const std::string brouille = BrouillerChaine("secret", ESensBrouillage::Brouiller);
    // Scrambling has no random part, and a one-letter change gives another result.
    EXPECT_EQ(BrouillerChaine("secret", ESensBrouillage::Brouiller), brouille);
    EXPECT_NE(BrouillerChaine("secreu", ESensBrouillage::Brouiller), brouille);

    // A wrong passphrase or a wrong round character restores the empty text, never another text.
    DefinirReglagesBrouillage(TReglagesBrouillage{"Autre phrase 17 c", '0'});
    EXPECT_EQ(BrouillerChaine(brouille, ESensBrouillage::Retablir), "");
    DefinirReglagesBrouillage(TReglagesBrouillage{std::string(kPhraseBrouillageParDefaut), 'A'});
    EXPECT_EQ(BrouillerChaine(brouille, ESensBrouillage::Retablir), "");
    const std::string autre = BrouillerChaine("secret", ESensBrouillage::Brouiller);
    EXPECT_NE(autre, brouille);
    EXPECT_EQ(BrouillerChaine(autre, ESensBrouillage::Retablir), "secret");
}

TEST_F(Brouillage, TexteBrouilleInvalide) {
    // The empty text and "0A" are too short, 192 '7's and a text with one flipped digit are
    // refused, and "0G" is not hexadecimal, so it raises EConvertError.
    EXPECT_EQ(BrouillerChaine("", ESensBrouillage::Retablir), "");
    EXPECT_EQ(BrouillerChaine("0A", ESensBrouillage::Retablir), "");
    EXPECT_EQ(BrouillerChaine(std::string(192, '7'), ESensBrouillage::Retablir), "");
    std::string brouille = BrouillerChaine("secret", ESensBrouillage::Brouiller);
    brouille[10] = brouille[10] == 'A' ? 'B' : 'A';
    EXPECT_EQ(BrouillerChaine(brouille, ESensBrouillage::Retablir), "");
    EXPECT_THROW(BrouillerChaine("0G", ESensBrouillage::Retablir), EConvertError);
}

}  // namespace

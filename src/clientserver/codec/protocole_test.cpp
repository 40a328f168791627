/*
 * Checks the login key texts against the default settings. It also checks that each setting is
 * read from the machine scope of the settings store and that an empty stored text falls back to
 * its default.
 */
#include "clientserver/codec/protocole.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/magasin_reglages.h"

namespace {

TEST(ProtocoleTest, TextesDeCle) {
    // Resets to the built-in defaults, so the sentinel does not depend on the store or on an
    // earlier test.
    DefinirReglagesProtocole(TReglagesProtocole{});
    EXPECT_EQ(TexteCleIdentification("ABC", "jean.dupont"), "ABC|jean.dupont");
    EXPECT_EQ(TexteCleIdentification("ABCD", std::string(40, 'x')), "ABC|" + std::string(30, 'x'));
    EXPECT_EQ(TexteCleAuthentification("ABC", "jd", "acc\xE8s", "mdp"), "ABC|jd|acc\xE8s|mdp");
    const std::string sentinelle =
        "@tapemul\xE8"
        "84#";
    EXPECT_EQ(TexteCleAuthentification("ABC", "jd", "", ""), "ABC|jd|" + sentinelle + "|" + sentinelle);
    EXPECT_EQ(TexteMotDePasseMemorise(""), sentinelle);
    // The ninth byte of the sentinel must stay the single byte 0xE8, not a multi-byte sequence.
    EXPECT_EQ(static_cast<unsigned char>(sentinelle[8]), 0xE8);
}

// The settings come from the machine scope of the settings store.
TEST(ProtocoleTest, ReglagesLusDansLeMagasin) {
    const char* ancien = std::getenv(plateforme::kVariableReglagesMachine);
    const std::optional<std::string> sauve = ancien ? std::optional<std::string>(ancien) : std::nullopt;
    const auto dossier =
        std::filesystem::temp_directory_path() / ("protocole_reglages_" + std::to_string(getpid()));
    std::filesystem::remove_all(dossier);
    setenv(plateforme::kVariableReglagesMachine, dossier.c_str(), 1);

    RelireReglagesProtocole();
    EXPECT_EQ(ReglagesProtocole().CleCodage, "4721");
    EXPECT_EQ(ReglagesProtocole().CleLogin, "8356");
    EXPECT_TRUE(RefuserTramesClaires());

    using plateforme::EPorteeReglages;
    ASSERT_TRUE(plateforme::EcrireTexteReglage(EPorteeReglages::Machine, kCleReglagesProtocole,
                                               "SentinelleMotDePasse", "#vide#"));
    ASSERT_TRUE(
        plateforme::EcrireTexteReglage(EPorteeReglages::Machine, kCleReglagesProtocole, "CleLogin", "1234"));
    ASSERT_TRUE(
        plateforme::EcrireTexteReglage(EPorteeReglages::Machine, kCleReglagesProtocole, "CleCodage", ""));
    ASSERT_TRUE(plateforme::EcrireEntierReglage(EPorteeReglages::Machine, kCleReglagesProtocole,
                                                "RefuserTramesClaires", 0));
    // Rereading also refreshes the atomic mirror, so RefuserTramesClaires below sees the stored 0.
    RelireReglagesProtocole();
    EXPECT_EQ(TexteMotDePasseMemorise(""), "#vide#");
    EXPECT_EQ(ReglagesProtocole().CleLogin, "1234");
    EXPECT_EQ(ReglagesProtocole().CleCodage, "4721");  // empty: the default stays
    EXPECT_FALSE(RefuserTramesClaires());

    // Restores the variable and the default settings, so later tests in the process see neither
    // the temporary folder nor these values.
    if (sauve)
        setenv(plateforme::kVariableReglagesMachine, sauve->c_str(), 1);
    else
        unsetenv(plateforme::kVariableReglagesMachine);
    std::filesystem::remove_all(dossier);
    DefinirReglagesProtocole(TReglagesProtocole{});
}

}  // namespace

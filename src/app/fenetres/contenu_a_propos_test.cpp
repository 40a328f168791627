/*
 * Checks the window-free half of the about box: which key fills which field, the layout arithmetic
 * with a fixed width per character, and which label texts become web or mail addresses.
 */
#include "app/fenetres/contenu_a_propos.h"

#include <gtest/gtest.h>

namespace {

TContenuAPropos ContenuEssai(const std::map<std::string, std::string>& Textes) {
    return ContenuAPropos([&](const std::string& Cle) {
        const auto it = Textes.find(Cle);
        // An unknown key comes back as the key in brackets, so each expectation shows which key a
        // field read.
        return it != Textes.end() ? it->second : "[" + Cle + "]";
    });
}

TEST(ContenuAPropos, TextesDuModule) {
    const TContenuAPropos c =
        ContenuEssai({{"VelConstVersion1", "Version"}, {"VelConstR\xe9seau1", "R\xe9seau"}});
    EXPECT_EQ(c.ProductName, "TORVENDALIQUE 2008 - 6.0.7.2");
    EXPECT_EQ(c.Version, "Version R\xe9seau");
    EXPECT_EQ(c.Copyright, "[EcrPropoCopyright] ");
    EXPECT_EQ(c.Fenetre, "[VelConstA_propos2]");
    EXPECT_EQ(c.OkButton, "[VelConstFermer1]");
    EXPECT_TRUE(c.Special.empty());
    EXPECT_EQ(TexteAPropos(c, "LabelEMail"), "[EcrPropoLabelEMail]");
    EXPECT_EQ(TexteAPropos(c, "Inconnu"), "");
}

TEST(ContenuAPropos, BoitePostaleVideCacheSaLigne) {
    // Six pixels per byte, so the widths do not depend on a font.
    const auto largeur = [](const std::string& Texte) { return static_cast<int>(Texte.size()) * 6; };
    const TContenuAPropos plein = ContenuEssai({});
    const auto avec = DisposerAPropos(plein, largeur);
    ASSERT_TRUE(avec.count("BoitePostale"));
    // 18 is one line's pitch.
    EXPECT_EQ(avec.at("Societe").top() + 18, avec.at("BoitePostale").top());
    // The address labels 5 pixels right of their captions; Special right after Version.
    EXPECT_EQ(avec.at("LabelWeb").left(), avec.at("Label1").right() + 1 + 5);
    EXPECT_EQ(avec.at("LabelEMail").left(), avec.at("Label2").right() + 1 + 5);
    EXPECT_EQ(avec.at("Special").left(), avec.at("Version").right() + 1);

    // The post-box key translates to an empty text.
    const TContenuAPropos sans = ContenuEssai({{"EcrPropoBPost", ""}});
    const auto places = DisposerAPropos(sans, largeur);
    EXPECT_FALSE(places.count("BoitePostale"));
    EXPECT_EQ(places.at("Societe").top(), avec.at("BoitePostale").top());
    // The city line does not move up into the freed line.
    EXPECT_EQ(places.at("Ville").top(), avec.at("Ville").top());
}

TEST(ContenuAPropos, AdressesOuvertesSeulementEnHttpHttpsOuMailto) {
    const struct {
        const char* Texte;
        const char* Web;  // "" when refused
    } web[] = {
        {"www.exemple.fr", "http://www.exemple.fr"},
        {"https://www.exemple.fr/contact", "https://www.exemple.fr/contact"},
        {"HTTP://exemple.fr", "http://exemple.fr"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"exemple.fr; rm -rf /", ""},
        {"", ""},
    };
    for (const auto& w : web)
        EXPECT_EQ(AdresseWeb(QString::fromLatin1(w.Texte)).toString().toStdString(), w.Web) << w.Texte;
    const struct {
        const char* Texte;
        const char* Adresse;
    } courriels[] = {
        {"contact@exemple.fr", "mailto:contact@exemple.fr"},
        {"contact@exemple.fr?subject=x", ""},
        {"a@b@c", ""},
        {"http://exemple.fr", ""},
        {"contact exemple.fr", ""},
    };
    for (const auto& c : courriels)
        EXPECT_EQ(AdresseMessagerie(QString::fromLatin1(c.Texte)).toString().toStdString(), c.Adresse)
            << c.Texte;
}

}  // namespace

/*
 * Checks the unsupported-browser page against an in-memory parameter set. The fixture fills the
 * home-page folder and the folder of space 1, names spaces 0 to 2, and activates only spaces 0 and
 * 1. Page parses a user-agent string and composes the page for a space. Some tests change a
 * parameter and compose again, which works because each composition reads the parameters afresh.
 */
#include "webserver/publishing/page_navigateur_non_supporte.h"

#include <gtest/gtest.h>

#include "webserver/spacesettings/lecteur_parametres_publication.h"

namespace {

// An old Mac browser that these tests expect to be treated as unsupported, since the explanation
// and the links appear for it.
constexpr const char* kSafariMac =
    "Mozilla/5.0 (Macintosh; U; PPC Mac OS X; fr) AppleWebKit/418 (KHTML, like Gecko) Safari/417.9.3";

class PageNavigateur : public testing::Test {
  protected:
    void SetUp() override {
        p.DefinirValeur("PageAccueil", 0, "Entete.CouleurFond", "#112233");
        p.DefinirValeur("PageAccueil", 0, "Corps.CouleurFond", "#445566");
        p.DefinirValeur("PageAccueil", 0, "EnteteHauteurFixe", "80");
        p.DefinirValeur("PageAccueil", 0, "EnteteHauteurPourcentage", "15");
        p.DefinirValeur("PageAccueil", 0, "NomEtablissementCouleurTexte", "#FF0000");
        p.DefinirValeur("PageAccueil", 0, "NomEtablissementTailleTexte", "18");
        p.DefinirValeur("Divers", 0, "NomEtablissement", "Universit\xe9 du Test");
        p.DefinirValeur("Espace", 1, "Entete.CouleurFond", "#778899");
        p.DefinirValeur("Espace", 1, "CouleurFond", "#AABBCC");
        p.DefinirValeur("Espace", 1, "Entete.CouleurTexte", "#000000");
        p.DefinirValeur("Espace", 1, "EnteteNomTailleTexte", "12");
        // Distinct names "Espace 0" to "Espace 2" let each test tell the links apart.
        for (int e = 0; e < 3; ++e)
            p.DefinirValeur("PageAccueil", 0, "AccesEspace[" + std::to_string(e) + "]/NomEspace",
                            "Espace " + std::to_string(e));
        // Space 2 is left inactive, so its link must never appear.
        p.DefinirActif("Espace", 0, true);
        p.DefinirActif("Espace", 1, true);
        contexte.Parametres = &p;
        contexte.MotsClesEspaces = {"prof", "etudiant", "invite"};
        contexte.VersionProgramme = "6.0.7.2";
    }
    std::string Page(const char* UserAgent, int Espace) {
        TypeUserAgent ua;
        ParserUserAgent(UserAgent, ua);
        std::string page;
        ComposePageNavigateurNonSupporte(ua, Espace, contexte, page);
        return page;
    }
    static bool Contient(const std::string& Page, const std::string& Texte) {
        return Page.find(Texte) != std::string::npos;
    }
    TParametresPublicationMemoire p;
    TContextePageNavigateur contexte;
};

TEST_F(PageNavigateur, HomePageListsEveryPublishedSpaceAndTheSystemsBrowsers) {
    std::string page = Page(kSafariMac, 3);
    // 43 is the three first lines with their CR LF: 15 + 2, 16 + 2 and 6 + 2.
    EXPECT_EQ(page.substr(0, 43), "<!DOCTYPE html>\r\n<HTML lang=\"fr\">\r\n<HEAD>\r\n");
    EXPECT_TRUE(Contient(page, "<META name=\"viewport\" content=\"width=device-width, initial-scale=1\">"));
    // 9 is CR LF followed by the 7 characters of "</HTML>", so the page ends without a trailing
    // line break.
    EXPECT_EQ(page.substr(page.size() - 9), "\r\n</HTML>");
    EXPECT_TRUE(Contient(
        page, "<TITLE>Universit\xe9 du Test - TORVENDALIQUE,  Logiciel de plannings annuels.</TITLE>"));
    // AvecEnteteHauteurFixe is not set, so the percentage "15" is used.
    EXPECT_TRUE(Contient(page, "<TR><TD height=\"15%\" bgcolor=\"#112233\">"));
    EXPECT_TRUE(Contient(page, ".Etablissement {font-size: 18px; color: #FF0000;}"));
    EXPECT_TRUE(Contient(page, "<TD class=\"Etablissement\" align=\"left\"></TD>"));
    EXPECT_TRUE(Contient(page, "<TR><TD bgcolor=\"#445566\" valign=\"top\">"));
    EXPECT_TRUE(Contient(page, "<A href=\"prof?FD=1\">Espace 0</A><br><br>"));
    EXPECT_TRUE(Contient(page, "<A href=\"etudiant?FD=1\">Espace 1</A><br><br>"));
    EXPECT_FALSE(Contient(page, "invite?FD=1"));
    // Only current browsers are recommended: the rows kept for old versions are not.
    const std::size_t chromium = page.find(">Chromium</A> version ");
    const std::size_t firefox = page.find(">Firefox</A> version 78 et suivantes");
    const std::size_t safari = page.find(">Safari</A> version ");
    // Because npos is the largest size_t, these comparisons also fail when either of the first two
    // texts is missing, so only the last position needs its own npos check.
    EXPECT_LT(chromium, firefox);
    EXPECT_LT(firefox, safari);
    EXPECT_NE(safari, std::string::npos);
    EXPECT_FALSE(Contient(page, "Camino"));
    EXPECT_FALSE(Contient(page, "Netscape"));
    EXPECT_TRUE(Contient(page, " Version : 6.0.7.2"));

    // Switching to the fixed height makes the same page use "80" as pixels.
    p.DefinirValeur("PageAccueil", 0, "AvecEnteteHauteurFixe", "vrai");
    EXPECT_TRUE(Contient(Page(kSafariMac, 3), "<TR><TD height=\"80px\" bgcolor=\"#112233\">"));
}

TEST_F(PageNavigateur, SpacePageUsesItsOwnFolderAndLinksOnlyItself) {
    std::string page = Page(kSafariMac, 1);
    // A space page takes its colours from folder "Espace" 1, and its header height is always 30px.
    EXPECT_TRUE(Contient(page, "<TR><TD height=\"30px\" bgcolor=\"#778899\">"));
    EXPECT_TRUE(Contient(page, "<TD class=\"Etablissement\" align=\"left\">Espace 1</TD>"));
    EXPECT_TRUE(Contient(page, "align=\"right\" valign=\"middle\"></TD>"));  // no reminder of the name
    EXPECT_TRUE(Contient(page, ".Etablissement {font-size: 12px; color: #000000;}"));
    EXPECT_TRUE(Contient(page, "<A href=\"etudiant?FD=1\">Espace 1</A>"));
    EXPECT_FALSE(Contient(page, "prof?FD=1"));
    p.DefinirValeur("Espace", 1, "EnteteRappelNom", "vrai");
    EXPECT_TRUE(
        Contient(Page(kSafariMac, 1), "align=\"right\" valign=\"middle\">Universit\xe9 du Test</TD>"));
    // An unpublished space asked for: no link at all.
    EXPECT_FALSE(Contient(Page(kSafariMac, 2), "?FD=1"));
}

TEST_F(PageNavigateur, ASupportedBrowserGetsNoExplanation) {
    // A current browser is supported, so none of the explanation rows and no link are written.
    const std::string page =
        Page("Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:128.0) Gecko/20100101 Firefox/128.0", 3);
    EXPECT_FALSE(Contient(page, "?FD=1"));
    EXPECT_FALSE(Contient(page, "Texte12 Gras"));
}

TEST_F(PageNavigateur, MissingParametersTakeTheDefaultsAndNamesAreText) {
    // An empty parameter set, so every colour and size falls back to its default.
    TParametresPublicationMemoire vide;
    vide.DefinirValeur("Divers", 0, "NomEtablissement",
                       "<b>\xc9"
                       "cole</b> & Co");
    contexte.Parametres = &vide;
    for (int espace : {3, 1}) {
        const std::string page = Page(kSafariMac, espace);
        // ": ;" would be an empty CSS value and "=\"\"" an empty attribute. Neither may appear, on
        // the home page or on a space page.
        EXPECT_FALSE(Contient(page, ": ;")) << espace;
        EXPECT_FALSE(Contient(page, "=\"\"")) << espace;
    }
    const std::string accueil = Page(kSafariMac, 3);
    // The home-page defaults are 26 (made "26px" by Taille) and #FFFFFF.
    EXPECT_TRUE(Contient(accueil, ".Etablissement {font-size: 26px; color: #FFFFFF;}"));
    // The name's markup and ampersand come out escaped, so they show as text.
    EXPECT_TRUE(Contient(accueil,
                         "&lt;b&gt;\xc9"
                         "cole&lt;/b&gt; &amp; Co"));
    EXPECT_FALSE(Contient(accueil, "<b>"));
    // The space defaults are 18 (made "18px") and #000000.
    EXPECT_TRUE(Contient(Page(kSafariMac, 1), ".Etablissement {font-size: 18px; color: #000000;}"));
}

}  // namespace

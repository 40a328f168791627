// The about box with its widgets (offscreen): the module's texts in its labels, the post-box line hidden
// when its text is empty, and the clicks on the web and mail labels, which reach the desktop's address
// opener (replaced by a recorder) only with an http, https or mailto address.
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/fenetres/a_propos.h"
#include "i18n/dictionnaire.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/module_francais_essai_test.h"
#include "ui/texte_qt.h"

namespace {

// Each test records the addresses the box would open instead of reaching the desktop, and TearDown
// empties the replacement so later tests get QDesktopServices back.
class AProposQt : public testing::Test {
  protected:
    void SetUp() override {
        TAboutBox::DefinirOuvreurAdresse([this](const QUrl& Adresse) {
            Ouvertes.push_back(Adresse.toString());
            // True, so OuvrirAdresse reports the address as opened.
            return true;
        });
    }
    void TearDown() override { TAboutBox::DefinirOuvreurAdresse(nullptr); }
    // The same translation lookup as the box's default constructor, so the expected texts are
    // those the box shows.
    static TContenuAPropos ContenuDuModule() {
        return ContenuAPropos([](const std::string& Cle) {
            std::string texte;
            Traduire(Cle, texte);
            return texte;
        });
    }
    TModuleFrancaisEssai Francais;
    std::vector<QString> Ouvertes;
};

TEST_F(AProposQt, TheLabelsShowTheModulesTexts) {
    TAboutBox boite;
    const TContenuAPropos contenu = ContenuDuModule();
    // ProductName comes from the product identity, not from the translation module.
    EXPECT_EQ(boite.Label("ProductName")->text(), QStringLiteral("TORVENDALIQUE 2008 - 6.0.7.2"));
    EXPECT_EQ(boite.Caption(), TexteQtCp1252(contenu.Fenetre));
    for (const char* nom : {"Version", "Copyright", "Commentaires", "Societe", "BoitePostale", "Ville",
                            "Telephone", "Label1", "LabelWeb", "Label2", "LabelEMail"}) {
        SCOPED_TRACE(nom);
        ASSERT_NE(boite.Label(nom), nullptr);
        EXPECT_EQ(boite.Label(nom)->text(), TexteQtCp1252(TexteAPropos(contenu, nom)));
        // Without this check, the equality above would also pass with two empty texts.
        EXPECT_FALSE(TexteAPropos(contenu, nom).empty());
    }
    EXPECT_EQ(boite.Label("LabelWeb")->text(), QStringLiteral("www.ombrelys.fr"));
    EXPECT_EQ(boite.Bouton(KSBOK)->Caption(), TexteQtCp1252(contenu.OkButton));
    // isVisible stays false until the box itself is shown, whatever the labels' own state.
    boite.show();
    EXPECT_TRUE(boite.Label("BoitePostale")->isVisible());
    EXPECT_LT(boite.Label("Societe")->y(), boite.Label("BoitePostale")->y());
}

TEST_F(AProposQt, AnEmptyPostBoxTextHidesItsLineAndTheCompanyTakesItsPlace) {
    TContenuAPropos contenu = ContenuDuModule();
    TAboutBox avec(contenu);
    // Read before showing: the constructor already sets the geometry.
    const int hautPostal = avec.Label("BoitePostale")->y();
    contenu.BoitePostale.clear();
    TAboutBox sans(contenu);
    sans.show();
    EXPECT_FALSE(sans.Label("BoitePostale")->isVisible());
    EXPECT_TRUE(sans.Label("Societe")->isVisible());
    // The company line moves down onto the post-box line, while the city line keeps its place.
    EXPECT_EQ(sans.Label("Societe")->y(), hautPostal);
    EXPECT_EQ(sans.Label("Ville")->y(), avec.Label("Ville")->y());
}

TEST_F(AProposQt, OnlyWebAndMailAddressesReachTheDesktopsOpener) {
    struct TCas {
        const char* Web;
        const char* Courriel;
        std::vector<QString> Ouvertes;
    };
    // Each case gives the two label texts and the addresses expected, web first then mail, in
    // click order. An empty list means both were refused: a scheme other than http or https, a
    // mail text with ':' or '?', a web text that is not a plain host, or a mail text with a blank.
    const TCas cas[] = {
        {"www.ombrelys.fr",
         "contact@ombrelys.fr",
         {QStringLiteral("http://www.ombrelys.fr"), QStringLiteral("mailto:contact@ombrelys.fr")}},
        {"https://www.ombrelys.fr/aide",
         "a@b.fr",
         {QStringLiteral("https://www.ombrelys.fr/aide"), QStringLiteral("mailto:a@b.fr")}},
        // Another scheme, a local file, a command: nothing opened.
        {"file:///etc/passwd", "javascript:alert(1)", {}},
        {"ftp://ombrelys.fr", "x@y.fr?subject=a", {}},
        {"$(reboot)", "a b@c.fr", {}},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Web);
        // Cleared for each case so each expectation sees only its own clicks.
        Ouvertes.clear();
        TContenuAPropos contenu = ContenuDuModule();
        contenu.LabelWeb = c.Web;
        contenu.LabelEMail = c.Courriel;
        TAboutBox boite(contenu);
        // Shown so the mouse clicks reach the labels' event filter.
        boite.show();
        QTest::mouseClick(boite.Label("LabelWeb"), Qt::LeftButton);
        QTest::mouseClick(boite.Label("LabelEMail"), Qt::LeftButton);
        // A right click opens nothing.
        QTest::mouseClick(boite.Label("LabelWeb"), Qt::RightButton);
        // Vector equality checks the order as well, and the right click must have added nothing.
        EXPECT_EQ(Ouvertes, c.Ouvertes);
    }
}

}  // namespace

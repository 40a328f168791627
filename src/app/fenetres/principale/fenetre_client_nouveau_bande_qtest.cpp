// The main window's band (offscreen): its minimise button beside the close button, drawn from the band
// pictures, which minimises the window (or, while an in-place entry is open, only ends the entry), and the
// window's flags that let a window manager offer minimising too.
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/fenetres/principale/fenetre_client_nouveau.h"
#include "app/publication/ecran_client_nouveau.h"
#include "platform/attente_test.h"
#include "ui/controls/bouton_image_plat.h"
#include "ui/controls/panel_titre.h"
#include "ui/lists/saisie_en_cours.h"
#include "ui/module_francais_essai_test.h"

namespace {

bool gEntreeBandeOuverte = false;
std::vector<bool> gFinsEntreeBande;

class BandePrincipale : public testing::Test {
  protected:
    void SetUp() override {
        gEntreeBandeOuverte = false;
        gFinsEntreeBande.clear();
        InstallerSaisieEnCours([] { return gEntreeBandeOuverte; },
                               [](bool Annuler) {
                                   gFinsEntreeBande.push_back(Annuler);
                                   gEntreeBandeOuverte = false;
                                   return true;
                               });
        TDependancesFenetreClient d;
        d.LibelleVersion = "TORVENDALIQUE.net 2008 - 6.0.7.2";
        Fenetre = std::make_unique<TFenetreClientNouveau>(Etat, std::move(d));
    }
    void TearDown() override {
        Fenetre.reset();
        InstallerSaisieEnCours(nullptr, nullptr);
    }
    TKSFlatBoutonImage* Minimiser() const {
        return Fenetre->Titre()->Bouton(QLatin1String(TFenetreClientNouveau::kBoutonMinimiser));
    }

    TModuleFrancaisEssai Francais;
    TEcranClientNouveau Etat;
    std::unique_ptr<TFenetreClientNouveau> Fenetre;
};

TEST_F(BandePrincipale, TheMinimiseButtonStandsLeftOfTheCloseButtonInTheBandsStyle) {
    Fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
    TKSFlatBoutonImage* fermer = Fenetre->Titre()->BoutonFermerControle();
    TKSFlatBoutonImage* minimiser = Minimiser();
    ASSERT_NE(fermer, nullptr);
    ASSERT_NE(minimiser, nullptr);
    EXPECT_TRUE(minimiser->isVisible());
    EXPECT_EQ(minimiser->size(), QSize(18, 18));
    EXPECT_EQ(minimiser->x(), fermer->x() - 26);
    EXPECT_EQ(minimiser->y(), fermer->y());
    // A band button: its point is a button of the band, not a place to move the window from.
    const QPoint point = minimiser->mapTo(Fenetre.get(), minimiser->rect().center());
    EXPECT_EQ(Fenetre->Zone(point), zBordure);
    // Its picture drawn, not blank: the normal frame differs from the hovered one as the close button's do.
    const QImage image = minimiser->grab().toImage();
    EXPECT_NE(image.pixel(8, 12), image.pixel(8, 4));
}

TEST_F(BandePrincipale, TheWindowsFlagsOfferTheSystemMenuAndMinimising) {
    const Qt::WindowFlags drapeaux = Fenetre->windowFlags();
    EXPECT_TRUE(drapeaux & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(drapeaux & Qt::WindowSystemMenuHint);
    // Still drawn by the program: no frame of the window manager around the rounded form.
    EXPECT_TRUE(drapeaux & Qt::FramelessWindowHint);
    EXPECT_EQ(Fenetre->windowType(), Qt::Window);
}

TEST_F(BandePrincipale, AClickOnTheMinimiseButtonMinimisesTheWindowUnlessAnEntryIsOpen) {
    struct TCas {
        const char* Nom;
        bool EntreeOuverte;
        bool Minimisee;
        std::vector<bool> Fins;
    };
    const TCas cas[] = {
        {"sans saisie", false, true, {}},
        // The entry is validated and the window stays, as for the window system's own command.
        {"saisie ouverte", true, false, {false}},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        gFinsEntreeBande.clear();
        Fenetre->setWindowState(Qt::WindowNoState);
        Fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
        ASSERT_NE(Minimiser(), nullptr);
        gEntreeBandeOuverte = c.EntreeOuverte;
        QTest::mouseClick(Minimiser(), Qt::LeftButton);
        EXPECT_EQ(bool(Fenetre->windowState() & Qt::WindowMinimized), c.Minimisee);
        EXPECT_EQ(gFinsEntreeBande, c.Fins);
    }
}

}  // namespace

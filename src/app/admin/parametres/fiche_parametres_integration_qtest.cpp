// The integration and optimisation frames with their widgets (offscreen): the direct-page boxes and their
// examples, the slider and the compression box, each change in the module and the file at once.
#include "app/admin/parametres/fiche_parametres_integration.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/admin/parametres/essai_serveur_http_test.h"
#include "app/admin/parametres/fiche_parametres_optimisation.h"
#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/module_francais_essai_test.h"

namespace {

class FichesIntegrationOptimisationQt : public testing::Test {
  protected:
    TModuleFrancaisEssai Francais;
    // The stored settings start with the rooms pages on and a 90-second delay, which the frames
    // must show when they are created.
    TServeurHttpEssai Essai{"BOOLEAN:IntegrerLesKRNPourLesSalles:1;CARDINAL:DelaiDePublication:90;"};
};

TEST_F(FichesIntegrationOptimisationQt, UncheckingRoomsDisablesItsExampleAndTurnsTheirPagesOff) {
    // Cleared before the frame is built, so finding it true again shows the frame copied the
    // stored flag into the server.
    Essai.Serveur->IntegrerLesKRNPourLesSalles = false;  // the frame copies the settings' flags
    TFicheParametresHttpIntegration frame(nullptr, *Essai.Serveur);
    frame.show();
    EXPECT_TRUE(Essai.Serveur->IntegrerLesKRNPourLesSalles);
    EXPECT_TRUE(frame.CheckBoxPourLes[3]->Checked());
    EXPECT_TRUE(frame.EditAdresseKrn[3]->isEnabled());
    EXPECT_FALSE(frame.CheckBoxPourLes[0]->Checked());
    EXPECT_FALSE(frame.EditAdresseKrn[0]->isEnabled());
    EXPECT_TRUE(frame.EditAdresseKrn[3]->isReadOnly());
    EXPECT_EQ(frame.EditAdresseKrn[3]->text(),
              QStringLiteral("http://\"nom de domaine\"/krn?genre=SALLE&identifiant=\"identifiant\""));
    EXPECT_EQ(frame.CheckBoxPourLes[3]->Caption(), QStringLiteral("... pour les salles"));

    // One click unchecks rooms: its example is disabled, the server flag drops and the file holds
    // 0 at once; checking teachers then turns their pages on.
    frame.CheckBoxPourLes[3]->Cliquer();
    EXPECT_FALSE(frame.EditAdresseKrn[3]->isEnabled());
    EXPECT_FALSE(Essai.Serveur->IntegrerLesKRNPourLesSalles);
    EXPECT_NE(Essai.Fichier().find("BOOLEAN:IntegrerLesKRNPourLesSalles:0;"), std::string::npos);
    frame.CheckBoxPourLes[0]->Cliquer();
    EXPECT_TRUE(Essai.Serveur->IntegrerLesKRNPourLesEnseignants);
    EXPECT_TRUE(frame.EditAdresseKrn[0]->isEnabled());
}

// The scale's marks sit over the handle at their values, at any width: 30 s at the left end, 5 min at the
// right end, 3 min right of the middle (it is at 150 of 270 seconds).
TEST_F(FichesIntegrationOptimisationQt, TheScaleMarksFollowTheSliderAtAnyWidth) {
    TFicheParametresHttpOptimisation frame(nullptr, *Essai.Serveur);
    // Two widths check that the marks follow a resize, not only the first show.
    for (const int largeur : {520, 900}) {
        frame.resize(largeur, 260);
        frame.show();
        QCoreApplication::processEvents();
        const TGraduationsCurseur& echelle = *frame.Labeltemps;
        // Six marks, the last one reading 5mn for 300 seconds.
        ASSERT_EQ(echelle.Marques().size(), 6u);
        EXPECT_EQ(echelle.Marques().back().Texte, QStringLiteral("5mn"));
        // The span is 30 to 300, so 270 seconds; 180 lies 150 into it, so with ends at 10 and 510
        // pixels its mark sits near 10 + 500 × 150 / 270 = 287, within 2 pixels.
        const int debut = echelle.CentreValeur(30), fin = echelle.CentreValeur(300);
        const int milieu = echelle.CentreValeur(180);
        EXPECT_LT(debut, echelle.width() / 10) << largeur;
        EXPECT_GT(fin, echelle.width() * 9 / 10) << largeur;
        EXPECT_NEAR(milieu, debut + (fin - debut) * 150 / 270, 2) << largeur;
    }
}

TEST_F(FichesIntegrationOptimisationQt, TheSliderStoresThirtyToThreeHundredAndCompressionApplies) {
    TFicheParametresHttpOptimisation frame(nullptr, *Essai.Serveur);
    frame.show();
    EXPECT_EQ(frame.TrackBarDelaiPublication->value(), 90);
    EXPECT_TRUE(frame.KSSkinCheckBox1->Checked());
    frame.TrackBarDelaiPublication->setFocus();
    // End and Home push the slider to its two ends; each value must reach the server's parameters
    // and the file as soon as the key is handled.
    for (const auto& [touche, attendu] : {std::pair{Qt::Key_End, 300u}, {Qt::Key_Home, 30u}}) {
        QTest::keyClick(frame.TrackBarDelaiPublication, touche);
        EXPECT_EQ(Essai.Serveur->ParametresHttp().DelaiDePublication, attendu);
        EXPECT_NE(Essai.Fichier().find("CARDINAL:DelaiDePublication:" + std::to_string(attendu) + ";"),
                  std::string::npos);
    }
    // Unchecking compression turns deflate off in the web service and writes 0 to the file.
    frame.KSSkinCheckBox1->Cliquer();
    EXPECT_FALSE(Essai.Serveur->ServiceWeb().Deflate());
    EXPECT_NE(Essai.Fichier().find("BOOLEAN:CompressionHTTP:0;"), std::string::npos);
    // The title band takes the frame's full width after a resize.
    frame.resize(640, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.PanelTitre->width(), 640);
}

}  // namespace

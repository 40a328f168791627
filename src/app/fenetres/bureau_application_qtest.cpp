// The desktop layer's host on the offscreen platform: a title band's help button shows the window's help,
// the translation module's description of its help identifier, in a box the user closes.
#include "app/fenetres/bureau_application.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/application_boite_outils.h"
#include "ui/controls/bouton_image_plat.h"
#include "ui/controls/panel_titre.h"
#include "ui/dialogs/messages/pilote_modal_test.h"
#include "ui/module_francais_essai_test.h"

namespace {

TEST(BureauApplication, TheHelpButtonShowsTheWindowsHelp) {
    TModuleFrancaisEssai francais;
    TBureauApplication bureau({});
    bureau.InitialiserSkins(std::string());
    {
        TKSPanelTitre bande;
        bande.resize(300, 22);
        bande.SetBoutonAide(true);
        bande.SetIdentifiantAide(QStringLiteral("MFicheUtilisateurs"));
        bande.show();
        ASSERT_NE(bande.BoutonAideControle(), nullptr);
        TPiloteModal pilote;
        pilote.Ajouter([](QWidget& Boite) { Boite.close(); });
        QTest::mouseClick(bande.BoutonAideControle(), Qt::LeftButton);
        EXPECT_TRUE(pilote.Termine()) << "no help box";
        EXPECT_EQ(pilote.Inattendues(), 0);
    }
    bureau.Liberer();
}

}  // namespace

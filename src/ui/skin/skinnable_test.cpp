// A skin reaching the controls of a window: down the widget tree through plain widgets, children that keep
// their own skin, clearing, lazy skinning at first paint, design mode; the skinned rounded panel's colours
// and the colour dialog forgetting a destroyed skin.
#include "ui/skin/skinnable.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <memory>

#include "ui/controls/skin_panel_arrondi.h"
#include "ui/dialogs/skin_color_dialog.h"

namespace {

TKSbsSkinData* SkinDuJeu(TKSbsSkinData& s, int Jeu) {
    s.SetSkinJeuxCouleurs(JeuPredefini(Jeu));
    return &s;
}

QColor CouleurQtDe(TCouleur c) {
    return QColor(static_cast<int>(TUtilitairesCouleur::Rouge(c)),
                  static_cast<int>(TUtilitairesCouleur::Vert(c)),
                  static_cast<int>(TUtilitairesCouleur::Bleu(c)));
}

TEST(Skinnable, TheSkinPassesDownThroughPlainWidgetsAndChildrenKeepTheirOwn) {
    TKSbsSkinData skin, autre;
    SkinDuJeu(skin, 3);
    SkinDuJeu(autre, 17);
    TKSSkinPanelArrondi fenetre;
    auto* panel = new TKSSkinPanelArrondi(&fenetre);
    auto* simple = new QWidget(panel);
    auto* bouton = new TKSSkinPanelArrondi(simple);
    auto* garde = new TKSSkinPanelArrondi(simple);
    garde->SetKSSkinData(&autre);
    int notifications = 0;
    bouton->SetSurChangementSkin([&](TKSbsSkinData*) { ++notifications; });

    fenetre.SetKSSkinData(&skin);
    EXPECT_EQ(panel->GetKSSkinData(), &skin);
    EXPECT_EQ(bouton->GetKSSkinData(), &skin);
    EXPECT_EQ(garde->GetKSSkinData(), &autre);
    EXPECT_EQ(notifications, 1);

    fenetre.SetKSSkinData(nullptr);
    for (TKSSkinPanelArrondi* p : {panel, bouton, garde})
        EXPECT_EQ(p->GetKSSkinData(), nullptr);
    EXPECT_EQ(notifications, 1);  // no notification for no skin
}

TEST(Skinnable, LazySkinningDesignModeAndTheSkinnedPanelsColours) {
    TKSbsSkinData skin;
    SkinDuJeu(skin, 17);
    TKSSkinPanelArrondi fenetre;
    fenetre.resize(60, 40);
    fenetre.SetKSSkinData(&skin);
    // Created after the window got its skin: its own colours until its first paint.
    auto* tardif = new TKSSkinPanelArrondi(&fenetre);
    tardif->resize(30, 20);
    QPalette p = tardif->palette();
    p.setColor(tardif->backgroundRole(), Qt::green);
    tardif->setPalette(p);
    EXPECT_EQ(tardif->GetKSSkinData(), nullptr);
    QImage image(30, 20, QImage::Format_RGB32);
    tardif->render(&image);
    EXPECT_EQ(tardif->GetKSSkinData(), &skin);
    EXPECT_EQ(tardif->palette().color(tardif->backgroundRole()), CouleurQtDe(JeuPredefini(17)[0]));
    EXPECT_EQ(tardif->Arrondi().CouleurBordure().CouleurActive(), JeuPredefini(17)[5]);
    EXPECT_EQ(tardif->Arrondi().CouleurBordure().CouleurInactive(), JeuPredefini(17)[5]);

    // In design mode a control counts as skinned and does not search.
    auto* concu = new TKSSkinPanelArrondi(&fenetre);
    concu->KSSkinInformations().EnConception = true;
    EXPECT_TRUE(concu->EstSkinne());
    concu->render(&image);
    EXPECT_EQ(concu->GetKSSkinData(), nullptr);

    TKSbsSkinData* trouve = nullptr;
    EXPECT_TRUE(TOutilSkinnable::ChercherSkinDataDepuis(&fenetre, trouve));
    EXPECT_EQ(trouve, &skin);
    QWidget seul;
    EXPECT_FALSE(TOutilSkinnable::ChercherSkinData(&seul, trouve));
}

TEST(Skinnable, DestroyingTheSkinLeavesTheColourDialogAndControlsWithout) {
    auto skin = std::make_unique<TKSbsSkinData>();
    TKSbsSkinColorDialog dialogue;
    EXPECT_EQ(dialogue.Color, kCouleurNoire);
    for (TCouleur c : dialogue.CouleursPersonnalisees)
        EXPECT_EQ(c, kCouleurBlanche);
    dialogue.SetSkinData(skin.get());
    TKSSkinPanelArrondi panel;
    panel.SetKSSkinData(skin.get());
    skin.reset();
    EXPECT_EQ(dialogue.SkinData(), nullptr);
    EXPECT_EQ(panel.GetKSSkinData(), nullptr);
}

}  // namespace

/*
 * Tests the colours a display object reports at each level of the tree, the icon cut from a
 * picture strip, and which picture a display owns. The colour cases build a work group, a tab and
 * a display, and compare each level's four colours against a seven-entry colour set. The icon
 * cases use a 100 x 20 strip whose squares differ in red, with two magenta corners in the fifth
 * square.
 */
#include "ui/navigation/affichages/affichage.h"

#include <gtest/gtest.h>

#include <QImage>

#include "ui/navigation/affichages/groupe_de_travail.h"

namespace affichage_essai {

TJeuxCouleurs JeuEssai() {
    TJeuxCouleurs jeu;
    // Seven distinct values, so each expected colour in the table names its slot: 0x10 is the
    // first entry, 0x13 the fourth, 0x15 the sixth.
    jeu.Couleurs = {0x000010, 0x000011, 0x000012, 0x000013, 0x000014, 0x000015, 0x000016};
    return jeu;
}

// A work group whose colour set comes from elsewhere than its own field.
class TGroupeAutreJeu : public TGroupeDeTravail {
  public:
    using TGroupeDeTravail::TGroupeDeTravail;
    // Lets the test check that tab and display colours follow LireJeuxCouleurs: autre never gets
    // SetJeuxCouleurs, yet its tab reads 0x15 and its display 0x13.
    void LireJeuxCouleurs(TJeuxCouleurs& Jeu) const override { Jeu = JeuEssai(); }
};

TEST(CouleursAffichage, ShadesOfTheWorkGroupsSetAtEachLevel) {
    TGroupeDeTravail groupe("G");
    TOnglet* onglet = groupe.GetOnglets().Creer("T");
    TAffichage* affichage = onglet->GetAffichages().Creer("D");
    EXPECT_EQ(groupe.CouleurCourant(), 0u);  // all zero until set
    groupe.SetJeuxCouleurs(JeuEssai());
    TJeuxCouleurs lu;
    groupe.LireJeuxCouleurs(lu);
    EXPECT_TRUE(lu.MemesCouleurs(JeuEssai()));

    struct Cas {
        const TObjetAffichage* objet;
        TCouleur courant, fond, selection, bordure;
    } cas[] = {
        {&groupe, 0x13, 0x13, 0x15, 0x10},
        {onglet, 0x15, 0x13, 0x15, 0x10},
        {affichage, 0x13, CouleurSystemeFaceBouton(), CouleurSystemeSurbrillance(), kCouleurNoire},
    };
    // In the display's row, the current colour is the group's 0x13, but the background, selection
    // and border are the base answers, not the group's shades.
    for (const Cas& c : cas) {
        EXPECT_EQ(c.objet->CouleurCourant(), c.courant) << c.objet->Nom();
        EXPECT_EQ(c.objet->CouleurFond(), c.fond) << c.objet->Nom();
        EXPECT_EQ(c.objet->CouleurSelection(), c.selection) << c.objet->Nom();
        EXPECT_EQ(c.objet->CouleurBordure(), c.bordure) << c.objet->Nom();
    }

    TGroupeAutreJeu autre("A");
    TOnglet* ongletAutre = autre.GetOnglets().Creer("T");
    EXPECT_EQ(ongletAutre->CouleurCourant(), 0x15u);
    EXPECT_EQ(ongletAutre->GetAffichages().Creer("D")->CouleurCourant(), 0x13u);
}

TEST(CouleursAffichage, BaseAnswersWithoutAWorkGroup) {
    TOnglet onglet("T");
    EXPECT_EQ(onglet.CouleurCourant(), 0u);
    EXPECT_EQ(onglet.CouleurFond(), CouleurSystemeFaceBouton());
    EXPECT_EQ(onglet.CouleurSelection(), CouleurSystemeSurbrillance());
    EXPECT_EQ(onglet.CouleurBordure(), kCouleurNoire);
    TAffichage* affichage = onglet.GetAffichages().Creer("D");
    EXPECT_EQ(affichage->CouleurCourant(), 0u);
    // Without a work group, the display's chain of parents stops at the tab.
    EXPECT_EQ(affichage->GroupeDeTravail(), nullptr);
    EXPECT_EQ(onglet.Icone(), nullptr);
}

// A strip of five 20-pixel squares, square k filled with its own colour; magenta pixels in the fifth.
QImage BandeauEssai() {
    QImage bandeau(100, 20, QImage::Format_ARGB32);
    for (int k = 0; k < 5; ++k)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                bandeau.setPixel(20 * k + x, y, qRgb(10 * k, 100, 200));
    // (80, 0) and (99, 19) are the fifth square's top-left and bottom-right corners, which are (0,
    // 0) and (19, 19) in the icon.
    bandeau.setPixel(80, 0, qRgb(255, 0, 255));
    bandeau.setPixel(99, 19, qRgb(255, 0, 255));
    return bandeau;
}

TEST(IconeAffichage, TheFifthSquareOfTheStrip) {
    const QImage bandeau = BandeauEssai();
    TAffichage affichage("D");
    affichage.SetImage(&bandeau);
    const QImage* icone = affichage.Icone();
    ASSERT_NE(icone, nullptr);
    EXPECT_EQ(icone->size(), QSize(20, 20));
    // Square k has red 10 * k, so square 4 reads qRgb(40, 100, 200) wherever it is not magenta.
    EXPECT_EQ(icone->pixel(1, 0), qRgb(40, 100, 200));
    EXPECT_EQ(icone->pixel(19, 18), qRgb(40, 100, 200));
    // The magenta corners lose their alpha because Transparent defaults to true and
    // CouleurTransparente to 0xFF00FF.
    EXPECT_EQ(qAlpha(icone->pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icone->pixel(19, 19)), 0);

    // Kept: the same icon after another picture.
    const QImage autre(100, 20, QImage::Format_ARGB32);
    affichage.SetImage(&autre);
    // Same pointer: the cached icon is answered, and its pixels still show the first strip
    // although the new picture is blank.
    EXPECT_EQ(affichage.Icone(), icone);
    EXPECT_EQ(icone->pixel(1, 0), qRgb(40, 100, 200));
}

TEST(IconeAffichage, OpaqueWhenNotTransparentAndEdgesOfTheStrip) {
    const QImage bandeau = BandeauEssai();
    const QImage opaque = IconeBandeau(bandeau, false, 0xFF00FF);
    // With Transparent false, the magenta pixel is made opaque again and keeps its colour.
    EXPECT_EQ(opaque.pixel(0, 0), qRgb(255, 0, 255));
    // Another transparent colour: magenta stays, the colour of the fifth square goes.
    const QImage autreCle = IconeBandeau(bandeau, true, 0xC86428);  // red 40, green 100, blue 200
    // Keyed on the fifth square's own colour, magenta stays opaque while the rest of that square,
    // such as (1, 0), becomes transparent.
    EXPECT_EQ(autreCle.pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(qAlpha(autreCle.pixel(1, 0)), 0);

    // A strip of four squares: the icon is the right size and wholly transparent.
    const QImage court = IconeBandeau(bandeau.copy(0, 0, 80, 20), true, 0xFF00FF);
    EXPECT_EQ(court.size(), QSize(20, 20));
    EXPECT_EQ(qAlpha(court.pixel(10, 10)), 0);
    // A null strip gives a null icon.
    EXPECT_TRUE(IconeBandeau(QImage(), true, 0xFF00FF).isNull());
}

TEST(IconeAffichage, PictureOwnership) {
    TAffichage propre("D");
    EXPECT_TRUE(propre.ImagePropre());
    ASSERT_NE(propre.Image(), nullptr);
    EXPECT_TRUE(propre.Image()->isNull());
    *propre.ImageModifiable() = BandeauEssai();
    // The write through ImageModifiable shows in Image, since both point to the same owned
    // picture.
    EXPECT_EQ(propre.Image()->width(), 100);

    const QImage partagee = BandeauEssai();
    // SetImage ends ownership: afterwards ImagePropre is false and ImageModifiable is nullptr.
    propre.SetImage(&partagee);
    EXPECT_FALSE(propre.ImagePropre());
    EXPECT_EQ(propre.Image(), &partagee);
    EXPECT_EQ(propre.ImageModifiable(), nullptr);

    TAffichage sansImage("E", false);
    EXPECT_FALSE(sansImage.ImagePropre());
    EXPECT_EQ(sansImage.Image(), nullptr);
    // No picture means Icone answers nullptr and caches nothing, so the call after SetImage still
    // builds a 20 x 20 icon.
    EXPECT_EQ(sansImage.Icone(), nullptr);
    sansImage.SetImage(&partagee);
    ASSERT_NE(sansImage.Icone(), nullptr);
    EXPECT_EQ(sansImage.Icone()->size(), QSize(20, 20));
}

}  // namespace affichage_essai

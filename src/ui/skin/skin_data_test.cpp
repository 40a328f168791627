// Colour sets and the recolouring of a skin: the edge cases as one table over a picture that holds every
// shade of the reference set, midtones, greys and the colours that never change.
#include "ui/skin/skin_data.h"

#include <gtest/gtest.h>

#include <QImage>

#include "ui/skin/bitmap_change_color.h"

namespace {

using UC = TUtilitairesCouleur;

// A colour value as a QImage pixel (blue low, alpha opaque).
QRgb PixelDe(TCouleur c) {
    return 0xFF000000u | UC::InverserRougeBleu(c);
}
TCouleur CouleurDe(QRgb p) {
    return UC::PixelVersCouleur(p);
}

constexpr TCouleur kMagenta = 0xFF00FF;
constexpr TCouleur kGris = 0x808080;
constexpr TCouleur kMiTeinte = 0x50A0B0;  // a colour between two shades of set 3 (#B0A050)

// Row 0: the seven shades of set 3; row 1: white, black, magenta, grey, a midtone, and two more midtones.
QImage ImageDuJeu3() {
    QImage image(7, 2, QImage::Format_RGB32);
    const TJeuxCouleurs& j3 = JeuPredefini(3);
    for (int k = 0; k < 7; ++k)
        image.setPixel(k, 0, PixelDe(j3[static_cast<std::size_t>(k)]));
    const TCouleur autres[7] = {kCouleurBlanche, kCouleurNoire, kMagenta, kGris,
                                kMiTeinte,       0x3080A0,      0xE0F0F8};
    for (int k = 0; k < 7; ++k)
        image.setPixel(k, 1, PixelDe(autres[k]));
    return image;
}

// A skin with the reference picture, a mask picture and a named glyph, its first set (3) applied.
struct SkinDeTest {
    SkinDeTest() {
        skin.Images = {ImageDuJeu3(), ImageDuJeu3()};
        skin.NomsImages = {"bouton", "BoutonMask"};
        skin.AjouterBitmap(ImageDuJeu3(), "Glyphe", false);
        skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    }
    TKSbsSkinData skin;
};

TEST(SkinData, RecolouringEdgeCases) {
    enum class Cas { SetsDoNotDrift, ShadeToShade, FixedColours, GreyOnlyForGreyTarget, MaskNotRecoloured };
    for (Cas cas : {Cas::SetsDoNotDrift, Cas::ShadeToShade, Cas::FixedColours, Cas::GreyOnlyForGreyTarget,
                    Cas::MaskNotRecoloured}) {
        SCOPED_TRACE(static_cast<int>(cas));
        SkinDeTest s;
        switch (cas) {
            case Cas::SetsDoNotDrift: {
                SkinDeTest direct;
                direct.skin.SetSkinJeuxCouleurs(JeuPredefini(5));
                s.skin.SetSkinJeuxCouleurs(JeuPredefini(17));
                s.skin.SetSkinJeuxCouleurs(JeuPredefini(5));
                EXPECT_EQ(s.skin.Images[0], direct.skin.Images[0]);
                EXPECT_EQ(s.skin.BitmapsNommes[0].Bitmap, direct.skin.BitmapsNommes[0].Bitmap);
                EXPECT_TRUE(s.skin.SkinJeuxCouleurs().MemesCouleurs(JeuPredefini(5)));
                EXPECT_NE(s.skin.Images[0], ImageDuJeu3());
                break;
            }
            case Cas::ShadeToShade:
                for (int cible : {0, 5, 17, 20}) {
                    s.skin.SetSkinJeuxCouleurs(JeuPredefini(cible));
                    for (int k = 0; k < 7; ++k) {
                        EXPECT_EQ(CouleurDe(s.skin.Images[0].pixel(k, 0)),
                                  JeuPredefini(cible)[static_cast<std::size_t>(k)])
                            << cible << " " << k;
                        EXPECT_EQ(CouleurDe(s.skin.BitmapsNommes[0].Bitmap.pixel(k, 0)),
                                  JeuPredefini(cible)[static_cast<std::size_t>(k)])
                            << cible << " " << k;
                    }
                    // A midtone takes the hue of the target of the smallest source value (colour 6 here), up
                    // to the rounding of the channels.
                    EXPECT_NEAR(UC::RGBVersHSV(CouleurDe(s.skin.Images[0].pixel(4, 1))).H,
                                UC::RGBVersHSV(JeuPredefini(cible)[6]).H, 2);
                }
                break;
            case Cas::FixedColours:
                for (int cible : {0, 17}) {
                    s.skin.SetSkinJeuxCouleurs(JeuPredefini(cible));
                    EXPECT_EQ(CouleurDe(s.skin.Images[0].pixel(0, 1)), kCouleurBlanche);
                    EXPECT_EQ(CouleurDe(s.skin.Images[0].pixel(1, 1)), kCouleurNoire);
                    EXPECT_EQ(CouleurDe(s.skin.Images[0].pixel(2, 1)), kMagenta);
                    EXPECT_EQ(CouleurDe(s.skin.BitmapsNommes[0].Bitmap.pixel(2, 1)), kMagenta);
                    // The named glyph was made transparent over magenta.
                    EXPECT_EQ(qAlpha(s.skin.BitmapsNommes[0].Bitmap.pixel(2, 1)), 0);
                }
                break;
            case Cas::GreyOnlyForGreyTarget:
                s.skin.SetSkinJeuxCouleurs(JeuPredefini(17));
                EXPECT_EQ(CouleurDe(s.skin.Images[0].pixel(3, 1)), kGris);
                s.skin.SetSkinJeuxCouleurs(JeuPredefini(0));
                EXPECT_NE(CouleurDe(s.skin.Images[0].pixel(3, 1)), kGris);
                EXPECT_TRUE(UC::EstGris(CouleurDe(s.skin.Images[0].pixel(3, 1))));
                break;
            case Cas::MaskNotRecoloured:
                s.skin.SetSkinJeuxCouleurs(JeuPredefini(17));
                EXPECT_EQ(s.skin.Images[1], ImageDuJeu3());
                EXPECT_TRUE(TKSbsSkinData::EstBitmapExclu("btn_mAsK"));
                EXPECT_TRUE(TKSbsSkinData::EstBitmapExclu("ci_logo"));
                EXPECT_FALSE(TKSbsSkinData::EstBitmapExclu("masque"));
                break;
        }
    }
}

TEST(SkinData, TwoSeededShadesWithTheSameValueTheSmallerColourSetsThePoint) {
    TBitmapChangeColor r;
    // #C80000 (value 0x0000C8) and #00C800 (value 0x00C800) have V 78; the smaller value's pair (to #FF0000,
    // V 100) sets the point, the other's (to #602020, V 38) is ignored.
    r.AjouterCorrespondance(0x00C800, 0x202060);
    r.AjouterCorrespondance(0x0000C8, 0x0000FF);
    r.ConstruireDroites();
    double v = 0;
    ASSERT_TRUE(r.Valeurs.Valeur(v, 78));
    EXPECT_DOUBLE_EQ(v, 100);  // V of #FF0000
    EXPECT_EQ(r.Teinte, 0);    // both targets are red
    EXPECT_EQ(r.Valeurs.NombrePoints(), 3);
}

TEST(SkinData, AnEmptyFirstBitmapGivesFalseAndChangesNothing) {
    TKSbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    TBitmapsNommes liste{{"vide", QImage()}, {"plein", ImageDuJeu3()}};
    EXPECT_FALSE(skin.RecolorerBitmaps(liste, JeuPredefini(3), false, &JeuPredefini(17)));
    EXPECT_EQ(liste[1].Bitmap, ImageDuJeu3());
    TBitmapsNommes vide;
    EXPECT_TRUE(skin.RecolorerBitmaps(vide, JeuPredefini(3), false, &JeuPredefini(17)));
    EXPECT_TRUE(skin.RecolorerCouleur({}, 0x112233, false, 0x445566));
}

TEST(SkinData, KeysNamesFontsAndMemorisedSets) {
    TJeuxCouleurs jeu;
    jeu.Couleurs[6] = 0xFF0000;  // #0000FF
    EXPECT_EQ(CleJeuCouleurs(jeu), "FF0000000000");
    EXPECT_FALSE(jeu.EstVide());
    EXPECT_TRUE(TJeuxCouleurs{}.EstVide());
    EXPECT_EQ(CleJeuCouleurs(JeuPredefini(0)), "4D4D4D737373999999B3B3B3CCCCCCD9D9D9F2F2F2");

    TKSbsSkinData skin;
    skin.AjouterBitmap(ImageDuJeu3(), "Fleche", false);
    EXPECT_NE(skin.ChercherBitmap("FLECHE"), nullptr);
    EXPECT_EQ(skin.ChercherBitmap("absente"), nullptr);
    EXPECT_TRUE(skin.Police(3).bold());
    EXPECT_FALSE(skin.Police(0).bold());
    EXPECT_EQ(skin.Police(9).pointSize(), 8);

    // A glyph added after the first set is recoloured with the others at the next set, from its original.
    TKSbsSkinData tardif;
    tardif.SetSkinJeuxCouleurs(JeuPredefini(3));
    tardif.SetSkinJeuxCouleurs(JeuPredefini(17));
    tardif.AjouterBitmap(ImageDuJeu3(), "Tardif", true);
    TKSbsSkinData direct;
    direct.AjouterBitmap(ImageDuJeu3(), "Tardif", false);
    direct.SetSkinJeuxCouleurs(JeuPredefini(3));
    for (int jeu : {17, 5}) {
        if (jeu == 5) {
            tardif.SetSkinJeuxCouleurs(JeuPredefini(5));
            direct.SetSkinJeuxCouleurs(JeuPredefini(5));
        } else {
            direct.SetSkinJeuxCouleurs(JeuPredefini(17));
        }
        EXPECT_EQ(tardif.BitmapsNommes[0].Bitmap, direct.BitmapsNommes[0].Bitmap) << jeu;
    }

    // With memorised sets, returning to the first set restores its pictures from the memory.
    TKSbsSkinData memoire;
    memoire.Options.MemoriserJeux = true;
    memoire.Images = {ImageDuJeu3()};
    memoire.NomsImages = {"bouton"};
    memoire.SetSkinJeuxCouleurs(JeuPredefini(3));
    ASSERT_EQ(memoire.JeuxMemorises.size(), 1u);
    memoire.SetSkinJeuxCouleurs(JeuPredefini(17));
    memoire.SetSkinJeuxCouleurs(JeuPredefini(3));
    EXPECT_EQ(memoire.Images[0], ImageDuJeu3());
}

TEST(DroitesParMorceaux, PointsLinesAndValues) {
    TDroitesParMorceaux d;
    double y = 0;
    EXPECT_FALSE(d.Valeur(y, 5));
    d.AjouterPoint(100, 100);
    d.AjouterPoint(0, 0);
    d.AjouterPoint(50, 20);
    d.AjouterPoint(50, 90);  // same X: ignored
    ASSERT_EQ(d.NombrePoints(), 3);
    struct Cas {
        double X, Y;
    };
    for (const Cas& c : {Cas{25, 10}, Cas{50, 20}, Cas{75, 60}, Cas{-10, -4}, Cas{110, 116}}) {
        ASSERT_TRUE(d.Valeur(y, c.X)) << c.X;
        EXPECT_DOUBLE_EQ(y, c.Y) << c.X;
    }
    double a, b, cc;
    EXPECT_FALSE(TDroite2D(TPoint2D(1, 1), false, TPoint2D(1, 1)).Equation(a, b, cc));
    EXPECT_FALSE(TDroite2D(TPoint2D(1, 0), false, TPoint2D(1, 5)).Ordonnee(y, 1));
}

}  // namespace

// Colour conversions against values computed outside this code (single-precision steps for RGB to HSV,
// halves rounded to even), the colour tests, and the readable text colour on a background.
#include "foundation/colour/utilitaires_couleur.h"

#include <gtest/gtest.h>

namespace {

using UC = TUtilitairesCouleur;

// A colour written #RRGGBB as a colour value (red in the low byte).
constexpr TCouleur Hexa(std::uint32_t RRGGBB) {
    return UC::InverserRougeBleu(RRGGBB);
}

TEST(UtilitairesCouleur, RGBVersHSVEtRetourSurLesJeux0_3_17) {
    struct Cas {
        std::uint32_t Couleur;  // #RRGGBB
        THSV Hsv;
        std::uint32_t Retour;  // #RRGGBB of HSVVersRGB(Hsv)
    };
    const Cas cas[] = {
        // set 0 (greys: hue and saturation 0; 70 % and 30 % come back one step darker)
        {0xF2F2F2, {0, 0, 95}, 0xF2F2F2},
        {0xB3B3B3, {0, 0, 70}, 0xB2B2B2},
        {0x737373, {0, 0, 45}, 0x737373},
        {0x4D4D4D, {0, 0, 30}, 0x4C4C4C},
        // set 3
        {0xFEFFE5, {62, 10, 100}, 0xFEFFE6},
        {0xF1F2C2, {61, 20, 95}, 0xF1F2C2},
        {0xC9CC66, {62, 50, 80}, 0xC9CC66},
        {0xAFB33E, {62, 65, 70}, 0xAFB23E},
        {0x63660A, {62, 90, 40}, 0x63660A},
        // set 17
        {0xFFF2F2, {0, 5, 100}, 0xFFF2F2},
        {0xFA9999, {0, 39, 98}, 0xFA9898},
        {0xE75555, {0, 63, 91}, 0xE85656},
        {0x990808, {0, 95, 60}, 0x990808},
        // saturations of exactly one eighth (12.5 rounds to 12), a cyan
        {0xC8AFAF, {0, 12, 78}, 0xC7AFAF},
        {0xF8D9D9, {0, 12, 97}, 0xF7DADA},
        {0xB8E6E6, {180, 20, 90}, 0xB8E6E6},
    };
    for (const Cas& c : cas) {
        const THSV hsv = UC::RGBVersHSV(Hexa(c.Couleur));
        EXPECT_EQ(hsv.H, c.Hsv.H) << std::hex << c.Couleur;
        EXPECT_EQ(hsv.S, c.Hsv.S) << std::hex << c.Couleur;
        EXPECT_EQ(hsv.V, c.Hsv.V) << std::hex << c.Couleur;
        EXPECT_EQ(UC::HSVVersRGB(c.Hsv.H, c.Hsv.S, c.Hsv.V), Hexa(c.Retour)) << std::hex << c.Couleur;
    }
    // Channels that land on a half: 127.5 gives 128, 76.5 gives 76; hue 360 is the last sector.
    EXPECT_EQ(UC::HSVVersRGB(0, 0, 50), Hexa(0x808080));
    EXPECT_EQ(UC::HSVVersRGB(0, 0, 30), Hexa(0x4C4C4C));
    EXPECT_EQ(UC::HSVVersRGB(120, 50, 70), Hexa(0x59B259));
    EXPECT_EQ(UC::HSVVersRGB(360, 100, 100), Hexa(0xFF00FF));
}

TEST(UtilitairesCouleur, RGBVersHSLEtHSLVersRGB) {
    struct CasHSL {
        std::uint32_t Couleur;
        THSL Hsl;
    };
    for (const CasHSL& c :
         {CasHSL{0xC9CC66, {62, 50, 60}}, CasHSL{0xE75555, {0, 75, 62}}, CasHSL{0x4D4D4D, {0, 0, 30}},
          CasHSL{0x2A368C, {233, 54, 36}}, CasHSL{0xFF0000, {0, 100, 50}}}) {
        const THSL hsl = UC::RGBVersHSL(Hexa(c.Couleur));
        EXPECT_EQ(hsl.H, c.Hsl.H) << std::hex << c.Couleur;
        EXPECT_EQ(hsl.S, c.Hsl.S) << std::hex << c.Couleur;
        EXPECT_EQ(hsl.L, c.Hsl.L) << std::hex << c.Couleur;
    }
    struct CasRetour {
        double H, S, L;
        std::uint32_t Couleur;
    };
    for (const CasRetour& c :
         {CasRetour{62, 50, 60, 0xC9CC66}, CasRetour{0, 63, 62, 0xDB6161}, CasRetour{230, 54, 36, 0x2A3B8D},
          CasRetour{120, 100, 25, 0x008000}, CasRetour{0, 0, 50, 0x808080}})
        EXPECT_EQ(UC::HSLVersRGB(c.H, c.S, c.L), Hexa(c.Couleur)) << c.H << " " << c.S << " " << c.L;
    // The hue is folded into 0..1, then one of the four ranges.
    struct CasTeinte {
        double h, Attendu;
    };
    for (const CasTeinte& c : {CasTeinte{-0.9, 0.56}, CasTeinte{0.4, 0.8}, CasTeinte{0.6, 0.44},
                               CasTeinte{0.9, 0.2}, CasTeinte{1.05, 0.38}})
        EXPECT_NEAR(UC::TeinteVersRGB(0.2, 0.8, c.h), c.Attendu, 1e-12) << c.h;
}

TEST(UtilitairesCouleur, OctetsEtGris) {
    EXPECT_EQ(UC::InverserRougeBleu(0xAB123456u), 0x563412u);
    EXPECT_EQ(UC::PixelVersCouleur(0x00112233u), 0x332211u);
    EXPECT_EQ(UC::CouleurRGB(0x1FF, 0x102, 0x3), 0x0302FFu);
    EXPECT_TRUE(UC::EstGris(0x808080));
    EXPECT_FALSE(UC::EstGris(0x808081));
    EXPECT_TRUE(UC::EstGris(0xFF808080u));
    EXPECT_TRUE(UC::MemeCouleur(0x00123456, 0xFF123456u));
    EXPECT_FALSE(UC::MemeCouleur(0x123456, 0x123457));
}

TEST(UtilitairesCouleur, CouleurTexteContrastee) {
    struct Cas {
        TCouleur Fond;
        TCouleur Texte;
    };
    for (const Cas& c :
         {Cas{0x000000, kCouleurBlanche}, Cas{0x800000, kCouleurBlanche}, Cas{0xFF0000, kCouleurBlanche},
          Cas{0x808080, kCouleurBlanche}, Cas{0x0000FF, kCouleurNoire}, Cas{0x00FFFF, kCouleurNoire},
          Cas{0xC0C0C0, kCouleurNoire}, Cas{0xFFFFFF, kCouleurNoire}})
        EXPECT_EQ(CouleurTexteContrastee(c.Fond), c.Texte) << std::hex << c.Fond;
    EXPECT_EQ(CouleurVersTLS(0xFF0000).Teinte, 160);
    EXPECT_EQ(CouleurVersTLS(0xFF0000).Luminosite, 120);
    EXPECT_EQ(CouleurVersTLS(0x00FFFF).Teinte, 40);
    EXPECT_EQ(CouleurVersTLS(0xC0C0C0).Luminosite, 181);
    EXPECT_EQ(CouleurVersTLS(0x800000).Luminosite, 60);
}

}  // namespace

// Colour texts both ways and the readable text colour on a background.
#include "webserver/compose/conversion_graphique.h"

#include <gtest/gtest.h>

#include "foundation/text/code_page_erreur.h"

namespace {

using Conv = TMethodesConversionGraphique;

TEST(ConversionGraphique, CouleurEnTexteEtRetour) {
    struct Cas {
        std::uint32_t Couleur;
        const char* Texte;
    };
    for (const Cas& c : {Cas{255, "#FF0000"}, Cas{0xECE9D9, "#D9E9EC"}, Cas{0, "#000000"},
                         Cas{0x123456, "#563412"}, Cas{0xFFFFFF, "#FFFFFF"}}) {
        EXPECT_EQ(Conv::CouleurEnTexte(c.Couleur), c.Texte);
        EXPECT_EQ(Conv::TexteEnCouleur(c.Texte), c.Couleur);
    }
    EXPECT_EQ(Conv::TexteEnCouleur("##ff0000"), 255u);
    EXPECT_EQ(Conv::CouleurEnTexte(0xAB000000u | 0xFF), "#FF0000");  // the high byte is not a component
}

TEST(ConversionGraphique, TexteInvalideLeveErreurDeConversion) {
    for (const char* t : {"", "#FF00", "#FF00000", "#GG0000", "FF 000"})
        EXPECT_THROW(Conv::TexteEnCouleur(t), EConvertError) << t;
}

TEST(ConversionGraphique, CouleurTexteContrastee) {
    struct Cas {
        std::uint32_t Fond;
        std::uint32_t Texte;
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

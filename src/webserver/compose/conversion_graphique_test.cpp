// Colour texts both ways.
#include "webserver/compose/conversion_graphique.h"

#include <gtest/gtest.h>

#include "foundation/text/code_page_erreur.h"

namespace {

using Conv = TMethodesConversionGraphique;

// Colours are read as 0xBBGGRR: the low byte is red and comes first in the text. So 255 gives
// "#FF0000" and 0x123456 gives "#563412", and each case is checked in both directions.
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
    // A doubled leading '#' and lowercase digits are still accepted when reading.
    EXPECT_EQ(Conv::TexteEnCouleur("##ff0000"), 255u);
    EXPECT_EQ(Conv::CouleurEnTexte(0xAB000000u | 0xFF), "#FF0000");  // the high byte is not a component
}

// An empty text, too few or too many digits, a non-hex digit, and a text without '#' must each
// throw EConvertError.
TEST(ConversionGraphique, TexteInvalideLeveErreurDeConversion) {
    for (const char* t : {"", "#FF00", "#FF00000", "#GG0000", "FF 000"})
        EXPECT_THROW(Conv::TexteEnCouleur(t), EConvertError) << t;
}

}  // namespace

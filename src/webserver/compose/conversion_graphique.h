// Colour texts of the course cards, the timetables and the publication settings. Pure routines, no widgets.
// The colour conversions and the readable text colour on a background (CouleurTexteContrastee) are the
// foundation's, shared with the window toolkit (foundation/colour/utilitaires_couleur.h).
//
// A colour is 0x00BBGGRR (red in the low byte).
// TMethodesConversionGraphique::CouleurEnTexte: "#" and the red, green and blue bytes as two upper-case
//   hexadecimal digits each ("#FF0000" for 255).
// TMethodesConversionGraphique::TexteEnCouleur: every "#" removed, the six hexadecimal digits RRGGBB read as
//   the colour 0x00BBGGRR; a text that is not six hexadecimal digits raises EConvertError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/colour/utilitaires_couleur.h"

class TMethodesConversionGraphique {
  public:
    TMethodesConversionGraphique() = delete;
    static std::string CouleurEnTexte(std::uint32_t Couleur);
    static std::uint32_t TexteEnCouleur(std::string_view Texte);
};

// Colour conversions shared by the course cards, the timetables and the publication settings, and the choice
// of a readable text colour on a background. Pure routines, no widgets.
//
// A colour is 0x00BBGGRR (red in the low byte).
// TMethodesConversionGraphique::CouleurEnTexte: "#" and the red, green and blue bytes as two upper-case
//   hexadecimal digits each ("#FF0000" for 255).
// TMethodesConversionGraphique::TexteEnCouleur: every "#" removed, the six hexadecimal digits RRGGBB read as
//   the colour 0x00BBGGRR; a text that is not six hexadecimal digits raises EConvertError.
// CouleurTexteContrastee: black (0x000000) or white (0xFFFFFF), whichever is readable on the background:
//   white when the lightness (0..240) is at most 90, or below 161 with a hue (0..240) above 120.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TMethodesConversionGraphique {
  public:
    TMethodesConversionGraphique() = delete;
    static std::string CouleurEnTexte(std::uint32_t Couleur);
    static std::uint32_t TexteEnCouleur(std::string_view Texte);
};

inline constexpr std::uint32_t kCouleurNoire = 0x000000;
inline constexpr std::uint32_t kCouleurBlanche = 0xFFFFFF;

// Hue, lightness and saturation on the 0..240 scale (a grey: hue 160, saturation 0).
struct TTeinteLuminositeSaturation {
    std::int32_t Teinte;
    std::int32_t Luminosite;
    std::int32_t Saturation;
};
TTeinteLuminositeSaturation CouleurVersTLS(std::uint32_t Couleur);

std::uint32_t CouleurTexteContrastee(std::uint32_t Fond);

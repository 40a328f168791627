// Colour values and their conversions, without any graphics library, shared by the web composers and the
// window toolkit.
//
// A colour value is 32 bits: red in the low byte, then green, then blue, the high byte zero (#RRGGBB in
// texts). A 32-bit pixel holds blue in the low byte, then green, then red; its fourth byte is not a
// component.
//
// HSV and HSL: H in whole degrees (0..360), S, V and L in whole percent (0..100). RGBVersHSV computes in
// single precision, as the recolouring of skins always did, and every output rounds to the nearest integer
// with halves to even; HSVVersRGB and HSLVersRGB take doubles and round each channel (x 255) the same way.
// The exact steps are in utilitaires_couleur.cpp; they are the ones the recolouring of the window toolkit
// must reproduce, so that a shade converted there and back keeps its value.
//
// TLS: hue, lightness and saturation on the 0..240 scale in integer arithmetic (a grey has hue 160 and
// saturation 0). CouleurTexteContrastee: black or white, whichever is readable on a background: white when
// the lightness is at most 90, or below 161 with a hue above 120.
#pragma once

#include <cstdint>

using TCouleur = std::uint32_t;

inline constexpr TCouleur kCouleurNoire = 0x000000;
inline constexpr TCouleur kCouleurBlanche = 0xFFFFFF;

struct THSV {
    std::int32_t H = 0;
    std::int32_t S = 0;
    std::int32_t V = 0;
};

struct THSL {
    std::int32_t H = 0;
    std::int32_t S = 0;
    std::int32_t L = 0;
};

class TUtilitairesCouleur {
  public:
    TUtilitairesCouleur() = delete;

    // Swaps the low and the third byte, keeps the second and clears the high byte: a pixel becomes a colour
    // value and back.
    static constexpr std::uint32_t InverserRougeBleu(std::uint32_t Valeur) {
        return ((Valeur & 0xFF) << 16) | (Valeur & 0xFF00) | ((Valeur >> 16) & 0xFF);
    }
    static constexpr TCouleur PixelVersCouleur(std::uint32_t Pixel) {
        return CouleurRGB((Pixel >> 16) & 0xFF, (Pixel >> 8) & 0xFF, Pixel & 0xFF);
    }
    // Each component from the low byte of its argument.
    static constexpr TCouleur CouleurRGB(std::uint32_t R, std::uint32_t G, std::uint32_t B) {
        return (R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16);
    }
    static constexpr std::uint32_t Rouge(TCouleur Couleur) { return Couleur & 0xFF; }
    static constexpr std::uint32_t Vert(TCouleur Couleur) { return (Couleur >> 8) & 0xFF; }
    static constexpr std::uint32_t Bleu(TCouleur Couleur) { return (Couleur >> 16) & 0xFF; }

    static THSV RGBVersHSV(TCouleur Couleur);
    static TCouleur HSVVersRGB(double H, double S, double V);
    static THSL RGBVersHSL(TCouleur Couleur);
    static TCouleur HSLVersRGB(double H, double S, double L);
    // One channel (0..1) of HSL to RGB from the two intermediate levels and a hue turned into 0..1.
    static double TeinteVersRGB(double m1, double m2, double h);

    static constexpr bool EstGris(TCouleur Couleur) {
        return (Couleur & 0xFF) == ((Couleur >> 8) & 0xFF) && (Couleur & 0xFF) == ((Couleur >> 16) & 0xFF);
    }
    static constexpr bool EstGrisPixel(std::uint32_t Pixel) { return EstGris(Pixel); }
    static constexpr bool MemeCouleur(TCouleur A, TCouleur B) { return (A & 0xFFFFFF) == (B & 0xFFFFFF); }
};

// Hue, lightness and saturation on the 0..240 scale (a grey: hue 160, saturation 0).
struct TTeinteLuminositeSaturation {
    std::int32_t Teinte;
    std::int32_t Luminosite;
    std::int32_t Saturation;
};
TTeinteLuminositeSaturation CouleurVersTLS(TCouleur Couleur);

TCouleur CouleurTexteContrastee(TCouleur Fond);

// Colour sets: seven colour values (index 0 the lightest to 6 the darkest) and a name, and the 21 sets the
// toolkit predefines (names empty; the application names them when it lists them). Colour values have red in
// the low byte (foundation/colour/utilitaires_couleur.h).
//
// Set 3 is the reference set: the skin's pictures and the application's named glyphs are drawn in it, and it
// is the first set applied to every skin. Set 0 is the neutral grey set: its colour 3 (#B3B3B3) is the
// default inactive and outline colour of the controls, its colours 0 and 5 the default form and title
// colours.
//
// EstVide: all seven colours are 0, which counts as no colour set at all.
// CleJeuCouleurs: the seven colours as upper-case hexadecimal without leading zeros, colour 6 first down to
// colour 0, joined without separator; the name takes no part ("FF0000000000" for a set of zeros whose colour
// 6 is #0000FF, the value 0xFF0000).
#pragma once

#include <array>
#include <string>

#include "foundation/colour/utilitaires_couleur.h"

struct TJeuxCouleurs {
    std::array<TCouleur, 7> Couleurs{};
    std::string Nom;

    TCouleur operator[](std::size_t i) const { return Couleurs[i]; }
    bool EstVide() const noexcept;
    bool MemesCouleurs(const TJeuxCouleurs& Autre) const noexcept { return Couleurs == Autre.Couleurs; }
};

inline constexpr int kNombreJeuxPredefinis = 21;
inline constexpr int kJeuReference = 3;
inline constexpr int kJeuGris = 0;

// The predefined set of an index 0..20. REQUIRES: 0 <= Index < kNombreJeuxPredefinis.
const TJeuxCouleurs& JeuPredefini(int Index);

// Colour 3 of set 0: the default inactive and outline colour of the controls.
inline constexpr TCouleur kCouleurInactiveParDefaut = 0xB3B3B3;

std::string CleJeuCouleurs(const TJeuxCouleurs& Jeu);

// The recolourer of one operation: maps the pixels of pictures from one colour set's shades to another's,
// keeping light and shade.
//
// Correspondances holds the seeded pairs (source shade -> target shade) and every colour already converted
// (it doubles as the cache: each distinct colour is converted once per operation). Writing the value 0
// removes a key, so a pair whose destination is black is never stored. ConstruireDroites, run on the first
// picture, walks the pairs in ascending source value: (V source, V target) goes into Valeurs and (S source, S
// target) into Saturations (a second pair with the same V or S is ignored), the hue of the first target
// becomes Teinte, and (0, 0) and (100, 100) close both maps.
//
// NouvelleCouleur(Pixel, Resultat): a pixel holds blue in the low byte, then green, then red; its fourth byte
// (the alpha of a QImage) is kept as it is. Left as it is (false): the transparent colour (#FF00FF) with
// IgnorerTransparent; a grey with IgnorerGris; with SeulementConnues a colour without a pair; white and black
// always; a colour whose maps fail. A colour with a pair takes it; any other is converted through HSV: the
// target hue, S and V through the maps, and the pair stored.
//
// ChangerCouleurs(Image): recolours a picture in place, converted to 32 bits per pixel when it is not;
// false for an empty picture.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "foundation/colour/utilitaires_couleur.h"
#include "foundation/containers/associations/association_cardinal_cardinal.h"
#include "ui/skin/droites_par_morceaux.h"

class QImage;

class TBitmapChangeColor {
  public:
    TBitmapChangeColor();

    void AjouterCorrespondance(TCouleur Source, TCouleur Destination);
    bool ChangerCouleurs(QImage& Image);
    bool NouvelleCouleur(std::uint32_t Pixel, std::uint32_t& Resultat);
    void ConstruireDroites();

    bool IgnorerTransparent = true;
    TCouleur CouleurTransparente = 0xFF00FF;
    bool IgnorerGris = true;
    bool SeulementConnues = false;
    double Teinte = 0;
    TDroitesParMorceaux Valeurs;
    TDroitesParMorceaux Saturations;
    TAssociationCardinalCardinal Correspondances;

    // The colours converted so far (colour value -> new colour value).
    const std::unordered_map<TCouleur, TCouleur>& Converties() const noexcept { return Converties_; }

  private:
    std::unordered_map<TCouleur, TCouleur> Converties_;
    // The last pixel seen and its answer: pictures repeat a colour over long runs.
    bool DernierValide_ = false;
    std::uint32_t DernierPixel_ = 0;
    bool DernierChange_ = false;
    std::uint32_t DernierResultat_ = 0;
};

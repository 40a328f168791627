/*
 * Recolours pictures from one colour set to another: AjouterCorrespondance seeds source-to-target
 * pairs, ChangerCouleurs builds the value and saturation maps from them on the first picture and
 * passes every 32-bit pixel through NouvelleCouleur. NouvelleCouleur answers from the last pixel,
 * then from Converties_, then from the seeded pairs, and only then converts through HSV and stores
 * the result in Converties_. Both caches last as long as the object, so one recolourer run over
 * several pictures converts each distinct colour once.
 */
#include "ui/skin/bitmap_change_color.h"

#include <QImage>

TBitmapChangeColor::TBitmapChangeColor() : Correspondances(0, false) {}

// Drops any earlier conversion of Source and the last-pixel answer, so a pair added after some
// pictures wins over what was computed before it.
void TBitmapChangeColor::AjouterCorrespondance(TCouleur Source, TCouleur Destination) {
    Correspondances.Ecrire(Source, Destination);
    Converties_.erase(Source);
    DernierValide_ = false;
}

void TBitmapChangeColor::ConstruireDroites() {
    std::uint32_t source = 0, destination = 0;
    for (bool encore = Correspondances.PremiereAssociation(source, destination); encore;
         encore = Correspondances.AssociationSuivante(source, destination)) {
        const THSV s = TUtilitairesCouleur::RGBVersHSV(source);
        const THSV d = TUtilitairesCouleur::RGBVersHSV(destination);
        Valeurs.AjouterPoint(s.V, d.V);
        Saturations.AjouterPoint(s.S, d.S);
        // Teinte is replaced only while it is still 0, so it ends at the first nonzero target hue
        // met, or stays 0.
        if (Teinte == 0) Teinte = d.H;
    }
    // Added after the pairs: AjouterPoint keeps the first point of an X, so a pair with V or S at
    // 0 or 100 keeps its own target there.
    Valeurs.AjouterPoint(0, 0);
    Valeurs.AjouterPoint(100, 100);
    Saturations.AjouterPoint(0, 0);
    Saturations.AjouterPoint(100, 100);
}

bool TBitmapChangeColor::NouvelleCouleur(std::uint32_t Pixel, std::uint32_t& Resultat) {
    if (DernierValide_ && Pixel == DernierPixel_) {
        Resultat = DernierResultat_;
        return DernierChange_;
    }
    const TCouleur couleur = TUtilitairesCouleur::PixelVersCouleur(Pixel);
    bool change = false;
    TCouleur nouvelle = 0;
    const bool laissee =
        (IgnorerTransparent && TUtilitairesCouleur::MemeCouleur(couleur, CouleurTransparente)) ||
        (IgnorerGris && TUtilitairesCouleur::EstGris(couleur)) || couleur == kCouleurBlanche ||
        couleur == kCouleurNoire;
    if (!laissee) {
        // A seeded colour is never converted, so looking at the converted ones first finds the same answer.
        if (const auto deja = Converties_.find(couleur); deja != Converties_.end()) {
            nouvelle = deja->second;
            change = true;
        } else if ((nouvelle = Correspondances.Lire(couleur)) != 0) {
            // A pair whose target reads 0 is passed over as no pair.
            change = true;
        } else if (!SeulementConnues) {
            const THSV hsv = TUtilitairesCouleur::RGBVersHSV(couleur);
            double v = 0, s = 0;
            if (Valeurs.Valeur(v, hsv.V) && Saturations.Valeur(s, hsv.S)) {
                nouvelle = TUtilitairesCouleur::HSVVersRGB(Teinte, s, v);
                Converties_.emplace(couleur, nouvelle);
                change = true;
            }
        }
    }
    // Resultat is written only when the colour changes; the pixel's top byte (alpha) is kept and
    // the colour goes back to pixel byte order.
    if (change) Resultat = (Pixel & 0xFF000000u) | TUtilitairesCouleur::InverserRougeBleu(nouvelle);
    DernierValide_ = true;
    DernierPixel_ = Pixel;
    DernierChange_ = change;
    DernierResultat_ = change ? Resultat : 0;
    return change;
}

bool TBitmapChangeColor::ChangerCouleurs(QImage& Image) {
    if (Image.width() == 0 || Image.height() == 0) return false;
    if (Image.format() != QImage::Format_RGB32 && Image.format() != QImage::Format_ARGB32) {
        Image = Image.convertToFormat(Image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (Image.isNull()) return false;
    }
    // The maps are built once, on the first picture, from the pairs seeded by then.
    if (Valeurs.NombrePoints() == 0) ConstruireDroites();
    DernierValide_ = false;
    const int largeur = Image.width();
    for (int y = 0; y < Image.height(); ++y) {
        auto* ligne = reinterpret_cast<std::uint32_t*>(Image.scanLine(y));
        for (int x = 0; x < largeur; ++x) {
            std::uint32_t resultat = 0;
            if (NouvelleCouleur(ligne[x], resultat)) ligne[x] = resultat;
        }
    }
    return true;
}

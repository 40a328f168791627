// The speed button's rules without a widget: its glyph (TButtonGlyph, over the process-wide TGlyphCache of
// TGlyphList), and the layout of its glyph and caption (DisposerBoutonKrn).
//
// Glyph strip: 1 to 4 images of equal width: up, disabled, pressed, latched. SetGlyph releases the state
// images and copies the strip; when its height is positive and its width a multiple of its height,
// NumGlyphs becomes width / height if that is below 5, else 1 (NumGlyphsPourImage). SetNumGlyphs ignores 0
// and an unchanged value, stores at most 4 and releases the state images.
// A state's image is made once and kept in a slot of the glyph list of its size: the pressed state uses the
// up image when NumGlyphs < 3; the image is cut at index state when state < NumGlyphs, else 0. Up, pressed
// and latched images are the cut with the transparent colour made transparent. The disabled image with one
// glyph is embossed (ImageDesactiveeRelief: the glyph's shape in the button highlight colour moved by (1, 1),
// then in the shadow colour in place, the rest transparent); with two or more it is the strip's disabled
// image with white mapped to the highlight colour, grey #808080 to the shadow colour and the transparent
// colour to transparent (ImageDesactiveeTroisCouleurs).
// Glyph list: the images of one size with a bit set of used slots; a new slot is the first free one (an
// empty image is appended when all are used); releasing clears the bit. Cache: the lists by size, searched
// from the most recent; a list is freed when its last slot is released, and the cache when it holds none.
//
// DisposerBoutonKrn: the positions of glyph and caption in a client area of a button (see the speed
// button's header for the properties). The caption's size comes from a measurer, given the width it may use.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/colour/utilitaires_couleur.h"

enum class TKrnButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom, blGlyphCenter };
enum class TKrnButtonAlign { baLeft, baRight, baTop, baBottom, baCenter };
enum class TEtatBoutonKrn { Haut = 0, Desactive = 1, Enfonce = 2, Exclusif = 3 };

int NumGlyphsPourImage(QSize Image, int Actuel);
QImage ImageDesactiveeRelief(const QImage& Glyphe, TCouleur Transparente, const QColor& Clair, const QColor& Ombre);
QImage ImageDesactiveeTroisCouleurs(const QImage& Glyphe, TCouleur Transparente, const QColor& Clair,
                                    const QColor& Ombre);

class TGlyphList {
  public:
    explicit TGlyphList(QSize Taille) : Taille_(Taille) {}
    QSize Taille() const noexcept { return Taille_; }
    int Ajouter(const QImage& Image);
    void Liberer(int Index);
    const QImage& Image(int Index) const { return Images_.at(static_cast<std::size_t>(Index)); }
    int Nombre() const noexcept { return Nombre_; }

  private:
    int Allouer();
    QSize Taille_;
    std::vector<QImage> Images_;
    std::vector<bool> Utilises_;
    int Nombre_ = 0;
};

class TGlyphCache {
  public:
    // The process's cache; created by the first glyph, freed with the last list.
    static TGlyphCache* Instance();
    static bool Existe();
    TGlyphList* Obtenir(QSize Taille);
    void Rendre(TGlyphList* Liste);
    bool Vide() const noexcept { return Listes_.empty(); }
    static void Acquerir();
    static void Relacher();

  private:
    std::vector<std::unique_ptr<TGlyphList>> Listes_;
};

class TButtonGlyph {
  public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    const QImage& Glyph() const noexcept { return Source_; }
    void SetGlyph(const QImage& Valeur);
    int NumGlyphs() const noexcept { return NumGlyphs_; }
    void SetNumGlyphs(int Valeur);
    TCouleur TransparentColor() const noexcept { return Transparente_; }
    void SetTransparentColor(TCouleur Valeur);
    // The size of one state's image; empty without a glyph.
    QSize TailleGlyphe() const;
    // The image of a state, made on first use; null without a glyph.
    QImage ImageEtat(TEtatBoutonKrn Etat);
    void Liberer();

  private:
    QImage Source_;
    int NumGlyphs_ = 1;
    TCouleur Transparente_ = 0x008080;
    TGlyphList* Liste_ = nullptr;
    std::array<int, 4> Index_{-1, -1, -1, -1};
};

struct TParametresDispositionKrn {
    QSize Client;
    QSize Glyphe;  // empty: no glyph
    TKrnButtonLayout Layout = TKrnButtonLayout::blGlyphLeft;
    TKrnButtonAlign GlyphAlign = TKrnButtonAlign::baCenter, CaptionAlign = TKrnButtonAlign::baCenter;
    int CaptionHorizMargin = -1, CaptionVertMargin = -1, GlyphHorizMargin = -1, GlyphVertMargin = -1;
    int Spacing = 4;
    bool DroiteAGauche = false;
    int DecalageEnfonce = 0;  // added to both positions while pressed or latched
};

struct TDispositionKrn {
    QPoint Glyphe;
    QRect Texte;
};

// Measures the caption within a width (an empty caption measures (0, 0)).
using TMesureurLegendeKrn = std::function<QSize(int LargeurMax)>;
TDispositionKrn DisposerBoutonKrn(const TParametresDispositionKrn& P, const TMesureurLegendeKrn& Mesurer);

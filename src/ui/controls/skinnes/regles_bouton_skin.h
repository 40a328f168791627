// The rules of the skinned push button, without widgets.
//
// LargeurCharte(Longueur, LargeurTexte): the graphic charter's width of a caption of Longueur characters
// whose text is LargeurTexte pixels wide: (Longueur < 26 ? 30 : 60) + LargeurTexte, at least 75.
// SectionGlyphe: which of the glyph strip's sections (1-based) shows: 3 pressed (with more than 2), else 4
// hovered (with more than 3), else 1 when enabled or with a single section, else 2.
// PlacerContenu: the glyph's and caption's top-left in a content rectangle. With Margin -1 both are centred
// as a group along the layout's axis (glyph first for left/top, last for right/bottom) and each centred on
// the other axis; with a margin the glyph stands Margin from its side and the caption Spacing after it.
// Pressed moves both one pixel right and down.
// PackerGroupe(Boutons, Index, Droite): an alignment group sorted by left (right-justified: by right edge, which
// a widened button keeps, so that it does not pass its left neighbour in the order); right-justified, from the second
// to last towards the first, each button that is Index or lies left of it is moved to touch the next one;
// left-justified, from the second onwards, each that is Index or lies right of it touches the previous one.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

enum class TbsButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

int LargeurCharte(int Longueur, int LargeurTexte);
int SectionGlyphe(int NumGlyphs, bool Enfonce, bool Survol, bool Actif);

struct TPlacementContenu {
    QPoint Glyphe, Texte;
};
TPlacementContenu PlacerContenu(const QRect& Contenu, QSize Glyphe, QSize Texte, TbsButtonLayout Layout,
                                int Margin, int Spacing, bool Enfonce);

struct TBoutonAligne {
    int Gauche = 0, Largeur = 0;
};
void PackerGroupe(std::vector<TBoutonAligne>& Boutons, int Index, bool Droite);

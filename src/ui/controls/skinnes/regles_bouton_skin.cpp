/*
 * Pure layout rules for the skinned push button, free of widgets so they can be computed and
 * checked on plain numbers. LargeurCharte and SectionGlyphe each map a few values to one result.
 * PlacerContenu turns a content rectangle and two sizes into two top-left points. PackerGroupe
 * edits an alignment group in place.
 */
#include "ui/controls/skinnes/regles_bouton_skin.h"

#include <algorithm>

// Example: 10 characters and 30 px of text give 30 + 30 = 60, raised to the floor of 75. 30
// characters and 200 px give 60 + 200 = 260.
int LargeurCharte(int Longueur, int LargeurTexte) {
    return std::max(75, (Longueur < 26 ? 30 : 60) + LargeurTexte);
}

// The tests run in this order, so a pressed and hovered strip of 4 shows section 3. A pressed
// strip of only 2 sections fails the first test and, if enabled, shows section 1. A disabled strip
// of 2 shows section 2, and a disabled strip of 1 still shows section 1.
int SectionGlyphe(int NumGlyphs, bool Enfonce, bool Survol, bool Actif) {
    if (Enfonce && NumGlyphs > 2) return 3;
    if (Survol && NumGlyphs > 3) return 4;
    if (Actif || NumGlyphs <= 1) return 1;
    return 2;
}

TPlacementContenu PlacerContenu(const QRect& Contenu, QSize Glyphe, QSize Texte, TbsButtonLayout Layout,
                                int Margin, int Spacing, bool Enfonce) {
    // The centre uses integer division: a content rectangle at left 0 and 101 wide gives cx 50.
    const int cx = Contenu.left() + Contenu.width() / 2, cy = Contenu.top() + Contenu.height() / 2;
    const int gw = Glyphe.width(), gh = Glyphe.height(), tw = Texte.width(), th = Texte.height();
    TPlacementContenu p;
    const bool horizontal = Layout == TbsButtonLayout::blGlyphLeft || Layout == TbsButtonLayout::blGlyphRight;
    // The cross axis is fixed here for either mode; the switches below then set only the main-axis
    // coordinate.
    if (horizontal) {
        p.Glyphe.setY(cy - gh / 2);
        p.Texte.setY(cy - th / 2);
    } else {
        p.Glyphe.setX(cx - gw / 2);
        p.Texte.setX(cx - tw / 2);
    }
    // Centred group example, glyph on the left: cx 50, gw 16, tw 40, Spacing 4. The group is 60
    // wide, so the glyph goes at 50 - 30 = 20 and the text at 50 + 30 - 40 = 40, which equals 20 +
    // 16 + 4.
    if (Margin == -1) {
        switch (Layout) {
            case TbsButtonLayout::blGlyphLeft:
                p.Glyphe.setX(cx - (gw + tw + Spacing) / 2);
                p.Texte.setX(cx + (gw + tw + Spacing) / 2 - tw);
                break;
            case TbsButtonLayout::blGlyphRight:
                p.Texte.setX(cx - (gw + tw + Spacing) / 2);
                p.Glyphe.setX(cx + (gw + tw + Spacing) / 2 - gw);
                break;
            case TbsButtonLayout::blGlyphTop:
                p.Glyphe.setY(cy - (th + gh + Spacing) / 2);
                p.Texte.setY(cy + (th + gh + Spacing) / 2 - th);
                break;
            case TbsButtonLayout::blGlyphBottom:
                p.Texte.setY(cy - (th + gh + Spacing) / 2);
                p.Glyphe.setY(cy + (th + gh + Spacing) / 2 - gh);
                break;
        }
    } else {
        // Margin example: content left 0, width 100, Margin 3, gw 16, Spacing 4. On the left the
        // glyph is at 3 and the text at 23. On the right the glyph is at 100 - 16 - 3 = 81 and the
        // text at 81 - 4 - tw.
        switch (Layout) {
            case TbsButtonLayout::blGlyphLeft:
                p.Glyphe.setX(Contenu.left() + Margin);
                p.Texte.setX(p.Glyphe.x() + gw + Spacing);
                break;
            case TbsButtonLayout::blGlyphRight:
                p.Glyphe.setX(Contenu.left() + Contenu.width() - gw - Margin);
                p.Texte.setX(p.Glyphe.x() - Spacing - tw);
                break;
            case TbsButtonLayout::blGlyphTop:
                p.Glyphe.setY(Contenu.top() + Margin);
                p.Texte.setY(p.Glyphe.y() + gh + Spacing);
                break;
            case TbsButtonLayout::blGlyphBottom:
                p.Glyphe.setY(Contenu.top() + Contenu.height() - gh - Margin);
                p.Texte.setY(p.Glyphe.y() - Spacing - th);
                break;
        }
    }
    // The pressed shift is applied last, after either placement, so both points move by the same
    // pixel.
    if (Enfonce) {
        p.Glyphe += QPoint(1, 1);
        p.Texte += QPoint(1, 1);
    }
    return p;
}

// An Index outside the vector does nothing. Each step reads the neighbour already moved, so moves
// cascade. Example: lefts {0, 50, 100}, widths {40, 40, 30}, Index 1, right-justified: button 1
// goes to 100 - 40 = 60, then button 0 to 60 - 40 = 20, and button 2 stays. With Index 1
// left-justified, buttons 1 and 2 go to 40 and 80.
void PackerGroupe(std::vector<TBoutonAligne>& Boutons, int Index, bool Droite) {
    const int n = static_cast<int>(Boutons.size());
    if (Index < 0 || Index >= n) return;
    if (Droite) {
        for (int i = n - 2; i >= 0; --i)
            if (i <= Index) Boutons[i].Gauche = Boutons[i + 1].Gauche - Boutons[i].Largeur;
    } else {
        for (int i = 1; i < n; ++i)
            if (i >= Index) Boutons[i].Gauche = Boutons[i - 1].Gauche + Boutons[i - 1].Largeur;
    }
}

// The list grid's painting: six passes of cells, their lines and colours, the creation marks and caption,
// the free area, and the sizing or moving line.
#include <QImage>
#include <QPainter>

#include <algorithm>

#include "ui/controls/dessin.h"
#include "ui/controls/dessin_texte.h"
#include "ui/images/images_module.h"
#include "ui/lists/noyau_liste.h"
#include "ui/lists/noyau_liste_interne.h"

namespace {

// Opaque silver in ARGB32 form; only pixels exactly equal to it are cleared to fully transparent.
constexpr QRgb kArgentTransparent = 0xFFC0C0C0;

// A creation mark from the resource module, its silver pixels made transparent.
QImage MarqueTransparente(const char* Nom) {
    // Converting to ARGB32 gives an alpha channel and lets each scan line be read as one QRgb per
    // pixel. If the resource does not load, the loops do nothing and a null image is returned,
    // which the drawing step skips.
    QImage image = ChargerImageRessource(TClasseGraphique::Bitmap, Nom).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (ligne[x] == kArgentTransparent) ligne[x] = 0;
    }
    return image;
}

// Right and Bottom are exclusive edges, so {65, 25, 296, 49} becomes QRect(65, 25, 231, 24).
QRect RectQt(const TRectListe& R) { return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }

}  // namespace

// Creates the mark set lazily even from const callers by casting away const on the owning pointer.
// The three built-in bitmaps are loaded once, and only while CreateBitmap_ is a built-in kind.
// Under cbNone or cbCustom they stay null until a later call under cbIndicators or cbPlus.
TKrnListeNoyau::TMarquesCreation& TKrnListeNoyau::Marques() const {
    auto& marques = const_cast<std::unique_ptr<TMarquesCreation>&>(Marques_);
    if (!marques) marques = std::make_unique<TMarquesCreation>();
    if (!marques->Chargees && CreateBitmap_ != TCreateBitmap::cbNone && CreateBitmap_ != TCreateBitmap::cbCustom) {
        marques->Gauche = MarqueTransparente("CREATIONGAUCHE");
        marques->Droite = MarqueTransparente("CREATIONDROITE");
        marques->Plus = MarqueTransparente("CREATIONPLUS");
        marques->Chargees = true;
    }
    return *marques;
}

// The custom image is stored whatever CreateBitmap_ is, but only cbCustom draws it.
void TKrnListeNoyau::SetMarqueCreationPersonnalisee(const QImage& Image) {
    Marques().Personnalisee = Image;
    Vue_.Invalider();
}

// The extra 2 pixels are one before the mark, which is drawn at Left + 1, and one after it. A
// 10-pixel mark moves the cell's text 12 pixels in. Only cbIndicators has a right mark.
int TKrnListeNoyau::LargeurMarqueCreation(bool Gauche) const {
    switch (CreateBitmap_) {
        case TCreateBitmap::cbNone: return 0;
        case TCreateBitmap::cbIndicators: return (Gauche ? Marques().Gauche : Marques().Droite).width() + 2;
        case TCreateBitmap::cbPlus: return Gauche ? Marques().Plus.width() + 2 : 0;
        case TCreateBitmap::cbCustom: return Gauche && !Marques().Personnalisee.isNull() ? Marques().Personnalisee.width() + 2 : 0;
    }
    return 0;
}

// Marks are centred vertically: in a cell from y = 25 to 49, a 10-pixel mark is drawn at y = 25 +
// (24 - 10) / 2 = 32. A right mark ends 1 pixel inside the cell's right edge.
void TKrnListeNoyau::DessinerMarquesCreation(QPainter& Peintre, const TRectListe& Rect, bool Gauche, bool Droite) {
    auto dessiner = [&](const QImage& Image, int X) {
        if (Image.isNull()) return;
        Peintre.drawImage(X, Rect.Top + (Rect.Bottom - Rect.Top - Image.height()) / 2, Image);
    };
    const TMarquesCreation& m = Marques();
    if (Gauche) {
        switch (CreateBitmap_) {
            case TCreateBitmap::cbIndicators: dessiner(m.Gauche, Rect.Left + 1); break;
            case TCreateBitmap::cbPlus: dessiner(m.Plus, Rect.Left + 1); break;
            case TCreateBitmap::cbCustom: dessiner(m.Personnalisee, Rect.Left + 1); break;
            case TCreateBitmap::cbNone: break;
        }
    }
    if (Droite && CreateBitmap_ == TCreateBitmap::cbIndicators) dessiner(m.Droite, Rect.Right - 1 - m.Droite.width());
}

// Without an OnDrawCell handler, a cell gets only its background and lines, so no content is
// drawn.
void TKrnListeNoyau::DessinerCellule(QPainter& Peintre, std::int32_t Colonne, std::int32_t Ligne, TRectListe& Rect,
                                     TListKrnDrawState Etat) {
    if (OnDrawCell) OnDrawCell(Colonne, Ligne, Rect, Peintre, Etat);
}

// The selection highlight covers only columns between the left-fixed and right-fixed ones, so
// fixed cells of a selected row keep their colour. Otherwise the creation row, which is the last
// fixed row, takes the creation colours. Every other cell keeps the pass background given in
// FondPasse.
void TKrnListeNoyau::CouleursCellule(std::int32_t Colonne, std::int32_t Ligne, TListKrnDrawState Etat,
                                     TCouleur FondPasse, TCouleur& Fond, TCouleur& Texte) const {
    const bool creation = AOptionKrn(AvecCreation) && Ligne == FixedRows_ - 1;
    Texte = Colonne >= FixedCols_ && (EstLigneDonnees(Ligne) || creation) ? CouleurPolice : TexteFixe();
    if ((Etat & gdSelected) && Colonne >= FixedCols_ && Colonne < ColCount_ - RightFixedCols_) {
        Fond = FondSelection();
        Texte = CouleurTexteSurbrillance;
    } else if (creation) {
        Fond = CreateColor_;
        Texte = TexteCreation();
    } else {
        Fond = FondPasse;
    }
}

void TKrnListeNoyau::Peindre(QPainter& Peintre, const TRectListe& Zone) {
    if (SurAfficherInfos) SurAfficherInfos();
    const TAxe ac = AxeColonnes();
    const TAxe al = AxeLignes();
    // The thickness of the line after each column and after each row, 1 pixel in the default list.
    const int lv = ac.Ligne, lh = al.Ligne;
    const int largeur = Vue_.LargeurClient(), hauteur = Vue_.HauteurClient();
    const int fixeX = ac.LimiteFixe(), fixeY = al.LimiteFixe(), droite = ac.Etendue;

    // Cells [Debut, Fin) laid out from Origine, drawn inside [Min, Max).
    struct TGroupe {
        std::int32_t Debut, Fin;
        int Origine, Min, Max;
    };
    // Walks from the axis's first scrolled index and returns the exclusive end of the cells that
    // begin before Limite. With steps of 25 from y = 25 and a limit of 200, rows 1 to 7 start in
    // view and 8 is returned. The 64-bit sum cannot overflow on very large sizes.
    auto finDefilee = [](const TAxe& A, int Origine, int Limite, std::int32_t Dernier) {
        std::int64_t x = Origine;
        std::int32_t i = A.Premier;
        for (; i <= Dernier && x < Limite; ++i) x += A.Pas(i);
        return i;
    };
    const TGroupe colonnesFixes{0, FixedCols_, 0, 0, fixeX};
    // The pixel offset moves the first scrolled column left of fixeX. Min = fixeX clips that part
    // so it never covers the fixed columns.
    const TGroupe colonnesDefilees{LeftCol(), finDefilee(ac, fixeX - ac.Decalage, droite, ac.DernierDefile()),
                                   fixeX - ac.Decalage, fixeX, droite};
    const TGroupe colonnesDroite{ColCount_ - RightFixedCols_, ColCount_, droite, droite, largeur};
    const TGroupe lignesFixes{0, FixedRows_, 0, 0, fixeY};
    const TGroupe lignesDefilees{TopRow(), finDefilee(al, fixeY, hauteur, RowCount_ - 1), fixeY, fixeY, hauteur};
    struct TPasse {
        const TGroupe& Colonnes;
        const TGroupe& Lignes;
        bool Fixe;
    };
    // Each pass positions the owner on its own, and only the scrolled-columns, scrolled-rows pass
    // uses the data colours and lines. The right-fixed passes come last.
    const TPasse passes[] = {{colonnesFixes, lignesFixes, true},       {colonnesDefilees, lignesFixes, true},
                             {colonnesFixes, lignesDefilees, true},    {colonnesDefilees, lignesDefilees, false},
                             {colonnesDroite, lignesFixes, true},      {colonnesDroite, lignesDefilees, true}};
    const bool trois_d = DefaulTKrnDrawing;
    // The furthest right and bottom pixels painted, lines included, which bound the free-area
    // fills below. finDefilees tracks the end of the scrolled columns alone.
    int finX = 0, finY = 0, finDefilees = fixeX;
    const QRect zone = RectQt(Zone).intersected(QRect(0, 0, largeur, hauteur));
    for (const TPasse& passe : passes) {
        // A pass without columns is skipped whole, owner calls included, such as the right-fixed
        // passes when RightFixedCols_ is 0.
        if (passe.Colonnes.Debut >= passe.Colonnes.Fin) continue;  // no column in this pass
        const TCouleur fond = passe.Fixe ? FixedColor_ : Color_;
        // With a line option off, the line gap is filled with the pass background, so the cells
        // appear joined.
        const TCouleur verticale = passe.Fixe ? (AOption(goFixedVertLine) ? LignesFixes() : FixedColor_)
                                              : (AOption(goVertLine) ? LignesDonnees() : Color_);
        const TCouleur horizontale = passe.Fixe ? (AOption(goFixedHorzLine) ? LignesFixes() : FixedColor_)
                                                : (AOption(goHorzLine) ? LignesDonnees() : Color_);
        // The second QPoint corner is inclusive, hence the -1 on each maximum.
        const QRect region = QRect(QPoint(passe.Colonnes.Min, passe.Lignes.Min),
                                   QPoint(passe.Colonnes.Max - 1, passe.Lignes.Max - 1))
                                 .intersected(zone);
        // Data rows drive the owner's positioning even when no cell of theirs meets the region.
        // The first data row of a pass saves the owner's pointers and accesses the first record;
        // each later data row advances. Painting only a corner of the header still walks every
        // data row.
        bool sauve = false;
        std::int64_t y = passe.Lignes.Origine;
        for (std::int32_t r = passe.Lignes.Debut; r < passe.Lignes.Fin; ++r) {
            const int h = RowHeight(r);
            const bool donnees = EstLigneDonnees(r);
            if (donnees) {
                if (!sauve) {
                    if (SurSauverPointeurs) SurSauverPointeurs();
                    if (SurAccederAuPremier) SurAccederAuPremier({passe.Colonnes.Debut, r});
                    sauve = true;
                } else if (SurAvancer) {
                    SurAvancer({passe.Colonnes.Debut, r});
                }
            }
            const bool creation = AOptionKrn(AvecCreation) && r == FixedRows_ - 1;
            // The highlight depends on the record of the row, and SansSelection turns it off for
            // every row.
            const bool selectionnee = donnees && !AOptionKrn(SansSelection) && LigneEstSelectionnee(EnregistrementDeLigne(r));
            std::int64_t x = passe.Colonnes.Origine;
            for (std::int32_t c = passe.Colonnes.Debut; c < passe.Colonnes.Fin; ++c) {
                const int w = ColWidth(c);
                TRectListe cellule{static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w), static_cast<int>(y + h)};
                // Clamped to the pass maximum, so a cell running past the view does not push the
                // free area beyond it.
                finX = std::max(finX, std::min(passe.Colonnes.Max, cellule.Right + lv));
                if (&passe.Colonnes == &colonnesDefilees)
                    finDefilees = std::max(finDefilees, std::min(droite, cellule.Right + lv));
                finY = std::max(finY, std::min(passe.Lignes.Max, cellule.Bottom + lh));
                // The test rectangle includes the cell's trailing lines, so a repaint that touches
                // only a line still repaints that cell.
                const QRect avecLignes(cellule.Left, cellule.Top, w + lv, h + lh);
                if (!region.isEmpty() && avecLignes.intersects(region)) {
                    // Clipping each cell to the pass region keeps owner drawing inside its pass.
                    // The restore call below undoes the clip, pen and brush.
                    Peintre.save();
                    Peintre.setClipRect(region);
                    // The vertical line spans h + lh so that it also fills the crossing with the
                    // horizontal line.
                    if (lv > 0) Peintre.fillRect(QRect(cellule.Right, cellule.Top, lv, h + lh), CouleurQt(verticale));
                    if (lh > 0) Peintre.fillRect(QRect(cellule.Left, cellule.Bottom, w, lh), CouleurQt(horizontale));
                    TListKrnDrawState etat = passe.Fixe ? TListKrnDrawState{gdFixed} : 0;
                    if (selectionnee) etat |= gdSelected;
                    TCouleur couleurFond = fond, couleurTexte = CouleurPolice;
                    // When default drawing is off, the background is not filled and the pen and
                    // brush are not set, so the owner paints the cell.
                    if (DefaulTKrnDrawing) {
                        CouleursCellule(c, r, etat, fond, couleurFond, couleurTexte);
                        Peintre.fillRect(RectQt(cellule), CouleurQt(couleurFond));
                        Peintre.setBrush(CouleurQt(couleurFond));
                        Peintre.setPen(CouleurQt(couleurTexte));
                    }
                    TRectListe dessin = cellule;
                    // On the creation row, the left mark narrows column 0 and the right mark
                    // narrows the last column. The marks are drawn in the full cell, and the owner
                    // gets the narrowed rectangle.
                    if (creation) {
                        const bool gauche = c == 0, droite = c == ColCount_ - 1;
                        if (gauche) dessin.Left += LargeurMarqueCreation(true);
                        if (droite) dessin.Right -= LargeurMarqueCreation(false);
                        DessinerMarquesCreation(Peintre, cellule, gauche, droite);
                    }
                    DessinerCellule(Peintre, c, r, dessin, etat);
                    // Raised edge on fixed cells. Without fixed vertical lines, only the first
                    // column of the pass gets a left edge; the others extend their top edge 1
                    // pixel left over the missing line gap.
                    if (trois_d && passe.Fixe && !creation) {
                        Peintre.setPen(CouleurQt(CouleurSurbrillanceBouton));
                        if (AOption(goFixedVertLine) || c == passe.Colonnes.Debut) {
                            Peintre.drawLine(cellule.Left, cellule.Top, cellule.Left, cellule.Bottom - 1);
                            Peintre.drawLine(cellule.Left, cellule.Top, cellule.Right - 1, cellule.Top);
                        } else {
                            Peintre.drawLine(cellule.Left - 1, cellule.Top, cellule.Right - 1, cellule.Top);
                        }
                    }
                    Peintre.restore();
                }
                x += w + lv;
            }
            y += h + lh;
        }
        if (sauve && SurRestaurerPointeurs) SurRestaurerPointeurs();
    }

    // The free area right of the last column and below the last row.
    const QColor libre = CouleurQt(FondLibre());
    // The fill right of the columns spans the full height, while the fill below the rows stops at
    // finX, so no pixel is filled twice.
    if (finX < largeur) Peintre.fillRect(QRect(finX, 0, largeur - finX, hauteur).intersected(zone), libre);
    if (RightFixedCols_ > 0 && finDefilees < droite)  // between the scrolled and the right-fixed columns
        Peintre.fillRect(QRect(finDefilees, 0, droite - finDefilees, std::min(finY, hauteur)).intersected(zone), libre);
    if (finY < hauteur) Peintre.fillRect(QRect(0, finY, std::min(finX, largeur), hauteur - finY).intersected(zone), libre);

    // The skinned creation caption over the creation line.
    if (Skinne_ && AOptionKrn(AvecCreation) && Mode_ != TModeListe::Creation && FixedRows_ > 0 &&
        !(LibelleCreationCourt.isEmpty() && LibelleCreationLong.isEmpty())) {
        const std::int32_t ligne = FixedRows_ - 1;
        int haut = 0, derniere = 0;
        PositionLigne(ligne, haut);
        // When the last column fits within the client width, the caption ends at its right edge
        // less the right mark. Otherwise it runs to largeur - 1.
        const bool derniereVisible = PositionColonne(ColCount_ - 1, derniere) && derniere + ColWidth(ColCount_ - 1) <= largeur;
        int gauche = 0;
        int fin = derniereVisible ? derniere + ColWidth(ColCount_ - 1) : largeur - 1;
        // Space for the left mark is reserved only when column 0 is on screen, being fixed or not
        // scrolled away.
        if (FixedCols_ > 0 || LeftCol() == 0) gauche += LargeurMarqueCreation(true);
        if (derniereVisible) fin -= LargeurMarqueCreation(false);
        const QRect aire(gauche, haut, fin - gauche, RowHeight(ligne));
        if (aire.width() > 0) {
            Peintre.save();
            Peintre.setClipRect(zone);
            QFont gras = Peintre.font();
            gras.setBold(true);
            Peintre.setFont(gras);
            const QString longue = QStringLiteral("< %1 >").arg(LibelleCreationLong);
            // The long label is used only if it is non-empty and its bold width is strictly less
            // than the area width. Otherwise the short label is shown, also in "< >".
            const QString texte = !LibelleCreationLong.isEmpty() &&
                                          TKSRetaillageObjet::LargeurTexte(gras, longue) < aire.width()
                                      ? longue
                                      : QStringLiteral("< %1 >").arg(LibelleCreationCourt);
            Peintre.setBrush(CouleurQt(CreateColor_));
            Peintre.setPen(CouleurQt(TexteCreation()));
            DessinerTexteCellule(Peintre, aire, 3, kFormatGauche, texte, 2);
            Peintre.restore();
        }
    }

    // The dotted inverted line of a sizing or a move.
    if (Etat_ != TEtatListe::Normal) {
        Peintre.save();
        // XOR with white inverts the pixels under the line, so it shows on any colour, and drawing
        // it again at the same place restores them.
        Peintre.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        const bool vertical = Etat_ == TEtatListe::TailleColonne || Etat_ == TEtatListe::DeplacementColonne;
        const bool deplacement = Etat_ == TEtatListe::DeplacementLigne || Etat_ == TEtatListe::DeplacementColonne;
        // A move draws a 5-pixel dotted line and a sizing a 1-pixel one. Column states draw it
        // vertically at x = PositionTrait_, and row states horizontally at that y.
        QPen crayon(Qt::white, deplacement ? 5 : 1, Qt::DotLine);
        Peintre.setPen(crayon);
        if (vertical)
            Peintre.drawLine(PositionTrait_, 0, PositionTrait_, hauteur);
        else
            Peintre.drawLine(0, PositionTrait_, largeur, PositionTrait_);
        Peintre.restore();
    }
}

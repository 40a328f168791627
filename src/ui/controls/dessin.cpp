/*
 * Stateless drawing helpers for the toolkit's controls: colour conversion, text measuring and
 * writing, the parent's background behind a control, multi-stop gradients, hatching into an image
 * and an image's most frequent colour. EcrireTexte gets the text width from a TMesureurTexte and
 * lets RectangleTexte decide the rectangle and alignment. DessinerDegrade splits its rectangle at
 * the offsets from PositionsDegrade and fills one linear gradient per band. Colours reach the
 * painter through CouleurQt.
 */
#include "ui/controls/dessin.h"

#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <unordered_map>

// The colour is built from the three channels alone, so it is always opaque.
QColor CouleurQt(TCouleur Couleur) {
    return QColor(static_cast<int>(TUtilitairesCouleur::Rouge(Couleur)),
                  static_cast<int>(TUtilitairesCouleur::Vert(Couleur)),
                  static_cast<int>(TUtilitairesCouleur::Bleu(Couleur)));
}

TMesureurTexte MesureurPolice() {
    return [](const QFont& Police, const QString& Texte) {
        return QFontMetrics(Police).horizontalAdvance(Texte);
    };
}

// The result is whatever Mesureur returns; MesureurPolice gives the font's own advance width.
int TKSRetaillageObjet::LargeurTexte(const QFont& Police, const QString& Texte,
                                     const TMesureurTexte& Mesureur) {
    return Mesureur(Police, Texte);
}

void TKSDessinerObjet::PeindreFondParent(QPainter& Peintre, QWidget* Control, bool AvecPeinture) {
    // A control without a parent has nothing to borrow, so nothing is drawn and the painter is
    // left untouched.
    if (Control == nullptr || Control->parentWidget() == nullptr) return;
    QWidget* parent = Control->parentWidget();
    // save and restore keep the translation and clip from leaking into the caller's later
    // painting.
    Peintre.save();
    // The parent's coordinates, clipped to its client area.
    Peintre.translate(-Control->x(), -Control->y());
    Peintre.setClipRect(parent->rect(), Qt::IntersectClip);
    // The flat background colour goes down first, so the area shows the parent's colour even
    // without AvecPeinture.
    Peintre.fillRect(Control->geometry(), parent->palette().color(parent->backgroundRole()));
    if (AvecPeinture)
        parent->render(&Peintre, Control->pos(), QRegion(Control->geometry()), QWidget::RenderFlags());
    Peintre.restore();
}

// Gives evenly spaced stop offsets from 0 to Etendue, rounded to whole pixels; for example,
// Etendue 10 with N 4 gives 0, 3, 7, 10, and fewer than 2 stops give an empty vector.
std::vector<int> TKSDessinerObjet::PositionsDegrade(int Etendue, int N) {
    std::vector<int> positions;
    if (N < 2) return positions;
    for (int i = 0; i < N; ++i)
        positions.push_back(static_cast<int>(std::nearbyint(static_cast<double>(Etendue) / (N - 1) * i)));
    return positions;
}

void TKSDessinerObjet::DessinerDegrade(QPainter& Peintre, const QRect& Rect,
                                       const std::vector<TCouleur>& Couleurs, bool Horizontal) {
    const int n = static_cast<int>(Couleurs.size());
    // A single colour or none makes no band, so nothing is painted.
    if (n < 2) return;
    const std::vector<int> pos = PositionsDegrade(Horizontal ? Rect.width() : Rect.height(), n);
    // Stops are placed from the rectangle's origin.
    Peintre.save();
    Peintre.translate(Rect.topLeft());
    for (int i = 0; i + 1 < n; ++i) {
        const int debut = pos[static_cast<std::size_t>(i)], fin = pos[static_cast<std::size_t>(i + 1)];
        // Close stops can round to the same pixel: Etendue 2 with four colours gives 0, 1, 1, 2,
        // and the band from the second to the third colour is skipped.
        if (fin <= debut) continue;
        QRect bande = Horizontal ? QRect(debut, 0, fin - debut, Rect.height())
                                 : QRect(0, debut, Rect.width(), fin - debut);
        // The first pixel of a band has the stop's colour exactly, its last one the colour one step before
        // the next stop.
        QLinearGradient degrade(Horizontal ? QPointF(debut + 0.5, 0) : QPointF(0, debut + 0.5),
                                Horizontal ? QPointF(fin + 0.5, 0) : QPointF(0, fin + 0.5));
        degrade.setColorAt(0, CouleurQt(Couleurs[static_cast<std::size_t>(i)]));
        degrade.setColorAt(1, CouleurQt(Couleurs[static_cast<std::size_t>(i + 1)]));
        Peintre.fillRect(bande, degrade);
    }
    Peintre.restore();
}

void TKSDessinerObjet::Hachurer(QImage& Image, const QRect& Rect, TCouleur Couleur, int LongueurEspace,
                                int LongueurTrait) {
    // Without strokes there is nothing to draw (and no row start to compute: the modulo would be by 0 at
    // -1); a gap below 0 would walk leftwards for ever.
    if (LongueurTrait < 1) return;
    // A gap of 0 fills the whole row.
    LongueurEspace = std::max(LongueurEspace, 0);
    const QRgb pixel = CouleurQt(Couleur).rgb();
    const auto remplir = [&](int x, int y) {
        // Pixels outside the image are skipped, so Rect may extend beyond it.
        if (x >= 0 && y >= 0 && x < Image.width() && y < Image.height()) Image.setPixel(x, y, pixel);
    };
    const int gauche = Rect.left(), droite = Rect.left() + Rect.width();
    for (int y = Rect.top(); y < Rect.top() + Rect.height(); ++y) {
        // Each row opens with a partial stroke one pixel longer than the row before, cycling every
        // LongueurTrait + 1 rows. With a stroke of 3 and a gap of 2, row 0 opens with 1 pixel, row
        // 1 with 2 and row 3 with none, which shifts the strokes right by one pixel per row.
        const int debut = (y - Rect.top() + 1) % (LongueurTrait + 1);
        int x = gauche;
        for (int i = 0; i < debut && x < droite; ++i, ++x)
            remplir(x, y);
        while (x < droite) {
            x += LongueurEspace;
            for (int i = 0; i < LongueurTrait && x < droite; ++i, ++x)
                remplir(x, y);
        }
    }
}

QRect TKSEcrireTexte::RectangleTexte(const QRect& Rect, int& Alignement, int LargeurTexte) {
    // A centred text that does not fit with 3 pixels to spare is left-aligned and inset by 3 on
    // each side: a rect 50 wide switches for text 48 but stays centred for text 40. Alignement is
    // changed in place, so the caller draws with the new flags.
    if ((Alignement & Qt::AlignHCenter) != 0 && Rect.width() + 1 < LargeurTexte + 4) {
        Alignement = (Alignement & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
        return Rect.adjusted(3, 0, -3, 0);
    }
    return Rect;
}

void TKSEcrireTexte::EcrireTexte(QPainter& Peintre, const QRect& Rect, int Alignement, const QString& Texte,
                                 const TMesureurTexte& Mesureur) {
    int alignement = Alignement;
    const QRect rect = RectangleTexte(Rect, alignement, Mesureur(Peintre.font(), Texte));
    // The caller's background mode is saved here and put back after drawing.
    const Qt::BGMode mode = Peintre.backgroundMode();
    Peintre.setBackgroundMode(Qt::TransparentMode);
    // No "&" mnemonic: drawText never interprets it without Qt::TextShowMnemonic.
    const int drapeaux = (alignement & Qt::TextWordWrap) ? alignement : (alignement | Qt::TextSingleLine);
    Peintre.drawText(rect, drapeaux, Texte);
    Peintre.setBackgroundMode(mode);
}

TCouleur CouleurDominante(const QImage& Image) {
    // An empty image gives 0.
    if (Image.width() == 0 || Image.height() == 0) return 0;
    // After conversion to RGB32, each pixel is a single 32-bit word that can be read directly from
    // the scan line.
    const QImage image = Image.convertToFormat(QImage::Format_RGB32);
    std::unordered_map<TCouleur, int> comptes;
    TCouleur meilleure = 0;
    int meilleurCompte = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* ligne = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const TCouleur c = TUtilitairesCouleur::PixelVersCouleur(ligne[x]);
            const int n = ++comptes[c];
            // The strict comparison keeps whichever colour reached the top count first, in row
            // order, when two colours tie.
            if (n > meilleurCompte) meilleurCompte = n, meilleure = c;
        }
    }
    return meilleure;
}

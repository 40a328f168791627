/*
 * Turns the lists' text format flags into painter flags, computes where header and cell text go,
 * draws it there, and reads the button colours from the application palette. Each drawing routine
 * fills the whole rectangle with the painter's brush first, asks its rectangle routine where the
 * text goes, switches the painter to a transparent background for drawText and restores the
 * previous background mode afterwards. Only a disabled header changes the pen.
 */
#include "ui/controls/dessin_texte.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

int AlignementFormatTexte(unsigned Format) {
    // Centre wins over right when both bits are set and no bit means left; vertical centre
    // likewise wins over bottom, with top as the default.
    int a = (Format & kFormatCentre) ? Qt::AlignHCenter : (Format & kFormatDroite) ? Qt::AlignRight : Qt::AlignLeft;
    a |= (Format & kFormatCentreVertical) ? Qt::AlignVCenter : (Format & kFormatBas) ? Qt::AlignBottom : Qt::AlignTop;
    if (Format & kFormatCoupureMots) a |= Qt::TextWordWrap;
    if (Format & kFormatLigneSimple) a |= Qt::TextSingleLine;
    // The mnemonic flag is the inverse of the no-prefix bit, so a format of 0 gets
    // Qt::TextShowMnemonic.
    if (!(Format & kFormatSansPrefixe)) a |= Qt::TextShowMnemonic;
    return a;
}

QRect RectangleTexteCentre(const QRect& R, QSize Texte, bool Actif) {
    const int e = Actif ? 1 : 0;
    const int libreL = R.width() - Texte.width() - 4, libreH = R.height() - Texte.height();
    QRect r = R;
    if (libreL > 0) {
        const int d = (libreL - e) / 2;
        r.adjust(d, 0, -d, 0);
    }
    if (libreH > 0) {
        const int d = (libreH - e) / 2;
        r.adjust(0, d, 0, -d);
    }
    return r;
}

void DessinerTexteCentre(QPainter& Peintre, const QRect& R, const QString& Texte, bool Actif) {
    Peintre.fillRect(R, Peintre.brush());
    if (Texte.isEmpty()) return;
    const int drapeaux = AlignementFormatTexte(kFormatCentre | kFormatCoupureMots);
    // The size is measured within R's width, using the same word-wrap flags as the drawing, so the
    // height that gets centred is the wrapped one.
    const QSize taille =
        Peintre.fontMetrics().boundingRect(QRect(0, 0, R.width(), 0), drapeaux, Texte).size();
    const QRect r = RectangleTexteCentre(R, taille, Actif);
    // The caller's background mode is saved here and put back after drawing.
    const Qt::BGMode mode = Peintre.backgroundMode();
    Peintre.setBackgroundMode(Qt::TransparentMode);
    if (!Actif) {
        Peintre.setPen(CouleurSurbrillanceBouton());
        Peintre.drawText(r.translated(1, 1), drapeaux, Texte);
        Peintre.setPen(CouleurOmbreBouton());
    }
    Peintre.drawText(r, drapeaux, Texte);
    Peintre.setBackgroundMode(mode);
}

QRect RectangleTexteCellule(const QRect& R, int MargeH, int MargeV, unsigned& Format, int LargeurTexte) {
    QRect r = R.adjusted(MargeH, MargeV, -MargeH, 0);
    // Example: a 56-pixel text rectangle and a text 54 wide give 58 > 57, so 3 pixels go on each
    // side; a text 53 wide gives 57, not above, and nothing changes.
    if ((Format & kFormatCentre) && LargeurTexte + 4 > r.width() + 1) {
        r.adjust(3, 0, -3, 0);
        if (!(Format & kFormatCoupureMots)) Format &= ~static_cast<unsigned>(kFormatCentre);
    }
    return r;
}

void DessinerTexteCellule(QPainter& Peintre, const QRect& R, int MargeH, unsigned Format, const QString& Texte,
                          int MargeV) {
    Peintre.fillRect(R, Peintre.brush());
    unsigned format = Format;
    // The width passed in is the single-line advance in the painter's current font, measured
    // before single line and no prefix are added to the format.
    const QRect r =
        RectangleTexteCellule(R, MargeH, MargeV, format, Peintre.fontMetrics().horizontalAdvance(Texte));
    if (!(format & kFormatCoupureMots)) format |= kFormatLigneSimple;
    format |= kFormatSansPrefixe;
    const Qt::BGMode mode = Peintre.backgroundMode();
    Peintre.setBackgroundMode(Qt::TransparentMode);
    Peintre.drawText(r, AlignementFormatTexte(format), Texte);
    Peintre.setBackgroundMode(mode);
}

QColor CouleurFaceBouton() {
    return QApplication::palette().color(QPalette::Button);
}

QColor CouleurSurbrillanceBouton() {
    return QApplication::palette().color(QPalette::Light);
}

QColor CouleurOmbreBouton() {
    return QApplication::palette().color(QPalette::Dark);
}

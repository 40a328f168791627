// The check that every caption of a window fits its control: LegendesCoupees walks a widget and its visible
// descendants and answers the captions whose text, measured with the control's own font, is wider than the
// room the control gives it (a clipped or overlapping caption on screen).
//
// Measured: a QLabel's single-line plain text (each line of a multi-line one) against its contents rectangle
// less its margin and indent; a skinned button's caption (the "&" of its accelerator removed) in bold, as it
// is drawn under the mouse, against its width less the 2-pixel border of each side and its glyph; a tab of a
// strip of displays, in the widest of its plain, current and hovered fonts, against its width right of its
// caption's start; a skinned
// check box's or radio button's single-line caption against its width (its own rule, LargeurNecessaire); a
// QAbstractButton's or QGroupBox's own size hint against its width. Left out: hidden controls, word-wrapped
// and rich texts (laid out in their rectangle), and a label whose hint shows the same text (cut on purpose:
// the hint shows it whole). A label's plain text is also measured in height (a line of its font's height for
// each of its lines) against its contents rectangle less its margin: a caption cut through its letters.
//
// ControlesDebordants walks the same widgets and answers every visible control whose rectangle leaves its
// parent's (a control cut by its parent's edge); what a scroll area holds is left out (larger on purpose).
// Main thread only.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QWidget;

struct TLegendeCoupee {
    QString Controle;  // the object names from the window down to the control, joined by "/"
    QString Texte;
    int Necessaire = 0;  // pixels the text needs
    int Disponible = 0;  // pixels the control gives it
};

std::vector<TLegendeCoupee> LegendesCoupees(const QWidget& Racine);

struct TControleDebordant {
    QString Controle;  // as above
    QRect Rectangle;   // the control's rectangle in its parent
    QSize Parent;      // the parent's size
};

std::vector<TControleDebordant> ControlesDebordants(const QWidget& Racine);

/*
 * Implements the bevelled panel. Each border setter recomputes the inset with RetraitPanelKrn and
 * applies it as contents margins. Painting walks from the outer edge inward, shrinking one
 * rectangle as it fills each border, bevel and finally the background. OnPreResize comes from a
 * single event filter on the application, installed by the first panel built while an application
 * exists, so it runs before the panel's layout reacts. OnPostResize comes from the panel's own
 * resizeEvent, and Chargement silences both.
 */
#include "ui/controls/panel_krn.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>

#include "ui/controls/dessin_texte.h"

int RetraitPanelKrn(TBiseauPanel Exterieur, TBiseauPanel Interieur, int LargeurBiseau, int LargeurBordure,
                    TBordurePanel Bordure) {
    // Example: outer raised, inner lowered, bevel 2, border 3, no window border gives 3 + 2 + 2 =
    // 7. With bsSingle and nothing else it gives 1.
    int r = LargeurBordure + (Bordure == TBordurePanel::bsSingle ? 1 : 0);
    if (Exterieur != TBiseauPanel::bvNone) r += LargeurBiseau;
    if (Interieur != TBiseauPanel::bvNone) r += LargeurBiseau;
    return r;
}

namespace {

// The layout of a widget sees its size change before the widget's own event filters: OnPreResize comes from
// one application filter, shared by the panels and looking only at size changes.
class TFiltreRedimensionnementKrn : public QObject {
  public:
    using QObject::QObject;
    // The dynamic_cast lets every other widget pass untouched. Returning false lets the resize
    // still reach the panel and its layout.
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        if (Evenement->type() == QEvent::Resize && Objet->isWidgetType())
            if (auto* panel = dynamic_cast<TKrnCustomPanel*>(Objet)) panel->AvantRedimensionnement();
        return false;
    }
};

void InstallerFiltreRedimensionnementKrn() {
    // If the filter is destroyed with its application, the QPointer reads null and a later
    // application gets a new one. Without a QCoreApplication nothing is installed.
    static QPointer<QObject> filtre;
    if (filtre || QCoreApplication::instance() == nullptr) return;
    filtre = new TFiltreRedimensionnementKrn(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filtre);
}

}  // namespace

void TKrnCustomPanel::AvantRedimensionnement() {
    if (!Chargement && OnPreResize) OnPreResize(this);
}

TKrnCustomPanel::TKrnCustomPanel(QWidget* Parent)
    : QWidget(Parent),
      BevelOuterLightColor(CouleurSurbrillanceBouton()),
      BevelOuterShadowColor(CouleurOmbreBouton()),
      BevelInnerLightColor(CouleurSurbrillanceBouton()),
      BevelInnerShadowColor(CouleurOmbreBouton()),
      Color_(CouleurFaceBouton()),
      DisabledColor_(CouleurFaceBouton()) {
    resize(185, 41);
    InstallerFiltreRedimensionnementKrn();
    // With the defaults (outer raised, width 1, no border) this sets margins of 1 on each side.
    Realigner();
}

TKrnCustomPanel::~TKrnCustomPanel() = default;

void TKrnCustomPanel::SetCaption(const QString& Valeur) {
    Caption_ = Valeur;
    update();
}

void TKrnCustomPanel::SetAlignment(Qt::Alignment Valeur) {
    // Only the horizontal bits are kept, because Peindre always centres the caption vertically.
    Alignment_ = Valeur & Qt::AlignHorizontal_Mask;
    update();
}

void TKrnCustomPanel::SetBevelOuter(TBiseauPanel Valeur) {
    BevelOuter_ = Valeur;
    Realigner();
}

void TKrnCustomPanel::SetBevelInner(TBiseauPanel Valeur) {
    BevelInner_ = Valeur;
    Realigner();
}

void TKrnCustomPanel::SetBevelWidth(int Valeur) {
    // Negative widths are clamped to zero.
    BevelWidth_ = std::max(0, Valeur);
    Realigner();
}

void TKrnCustomPanel::SetBorderWidth(int Valeur) {
    BorderWidth_ = std::max(0, Valeur);
    Realigner();
}

void TKrnCustomPanel::SetBorderStyle(TBordurePanel Valeur) {
    BorderStyle_ = Valeur;
    Realigner();
}

void TKrnCustomPanel::SetColor(const QColor& Valeur) {
    Color_ = Valeur;
    update();
}

void TKrnCustomPanel::SetDisabledColor(const QColor& Valeur) {
    DisabledColor_ = Valeur;
    update();
}

void TKrnCustomPanel::SetEperluetteLitterale(bool Valeur) {
    EperluetteLitterale_ = Valeur;
    update();
}

QColor TKrnCustomPanel::CouleurFond() const {
    // A disabled panel with an invalid DisabledColor falls back to Color.
    return !isEnabled() && DisabledColor_.isValid() ? DisabledColor_ : Color_;
}

void TKrnCustomPanel::Realigner() {
    const int r = RetraitPanelKrn(BevelOuter_, BevelInner_, BevelWidth_, BorderWidth_, BorderStyle_);
    setContentsMargins(r, r, r, r);
    update();
}

void TKrnCustomPanel::RedessinerEnfants(QWidget* Container) {
    // A null container does nothing, and only direct children are repainted, not deeper
    // descendants.
    if (Container == nullptr) return;
    for (QWidget* enfant : Container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        enfant->update();
}

namespace {

void BiseauPanelKrn(QPainter& Peintre, QRect& R, TBiseauPanel Biseau, int Largeur, const QColor& Clair,
                    const QColor& Ombre) {
    if (Biseau == TBiseauPanel::bvNone) return;
    const QColor& hautGauche = Biseau == TBiseauPanel::bvLowered ? Ombre : Clair;
    const QColor& basDroite = Biseau == TBiseauPanel::bvLowered ? Clair : Ombre;
    // Each pass draws one ring and shrinks R by a pixel on every side. R is left shrunk for the
    // next layer. The loop stops early once R is empty. The bottom and right strokes overwrite the
    // bottom-left and top-right corner pixels, so only the top-left corner keeps the top-left
    // colour.
    for (int i = 0; i < Largeur && R.width() > 0 && R.height() > 0; ++i) {
        Peintre.fillRect(R.left(), R.top(), R.width(), 1, hautGauche);
        Peintre.fillRect(R.left(), R.top(), 1, R.height(), hautGauche);
        Peintre.fillRect(R.left(), R.bottom(), R.width(), 1, basDroite);
        Peintre.fillRect(R.right(), R.top(), 1, R.height(), basDroite);
        R.adjust(1, 1, -1, -1);
    }
}

}  // namespace

void TKrnCustomPanel::Peindre(QPainter& Peintre) {
    QRect r = rect();
    if (BorderStyle_ == TBordurePanel::bsSingle) {
        Peintre.setPen(Qt::black);
        Peintre.setBrush(Qt::NoBrush);
        // With a 1-pixel pen, a rectangle one pixel smaller puts the black outline on the widget's
        // edge pixels.
        Peintre.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    BiseauPanelKrn(Peintre, r, BevelOuter_, BevelWidth_, BevelOuterLightColor, BevelOuterShadowColor);
    if (BorderWidth_ > 0) {
        // The border band always uses Color. Only the innermost area switches to DisabledColor.
        Peintre.fillRect(r, Color_);
        r.adjust(BorderWidth_, BorderWidth_, -BorderWidth_, -BorderWidth_);
    }
    BiseauPanelKrn(Peintre, r, BevelInner_, BevelWidth_, BevelInnerLightColor, BevelInnerShadowColor);
    Peintre.fillRect(r, CouleurFond());
    if (Caption_.isEmpty()) return;
    const int hauteur = Peintre.fontMetrics().height();
    // Example: 20 pixels left and a 14-pixel line give a band starting 3 pixels below the inner
    // top.
    const QRect bande(r.left(), r.top() + (r.height() - hauteur) / 2, r.width(), hauteur);
    Peintre.setPen(palette().color(QPalette::WindowText));
    int drapeaux = static_cast<int>(Alignment_) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs;
    // With TextShowMnemonic the "&" underlines the next character instead of being drawn.
    if (!EperluetteLitterale_) drapeaux |= Qt::TextShowMnemonic;
    Peintre.drawText(bande, drapeaux, Caption_);
}

void TKrnCustomPanel::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    Peindre(peintre);
}

void TKrnCustomPanel::resizeEvent(QResizeEvent* Evenement) {
    // The base handler runs first, so OnPostResize sees the widget at its new size.
    QWidget::resizeEvent(Evenement);
    update();
    if (!Chargement && OnPostResize) OnPostResize(this);
}

void TKrnCustomPanel::changeEvent(QEvent* Evenement) {
    if (Evenement->type() == QEvent::EnabledChange) {
        const bool actif = isEnabled();
        // Each direct child is set to the panel's state, which re-enables a child that was
        // disabled on its own.
        for (QWidget* enfant : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            enfant->setEnabled(actif);
        update();
    }
    QWidget::changeEvent(Evenement);
}

void TGraphicPanel::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    Peindre(peintre);
    // OnPaint uses the same painter after the finished panel, so whatever it draws lies on top.
    if (OnPaint) OnPaint(peintre);
}

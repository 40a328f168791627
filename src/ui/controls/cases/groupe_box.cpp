/*
 * Implements the group box: the box owns a rounded-outline helper and an activation forwarder,
 * both built on the box itself. The font's height and BorderWidth set the contents margins, so
 * layouts place children below the caption. Painting fills the top strip, draws the outline
 * through the caption's line, then writes the caption over it. Enabled changes go to the children
 * through the forwarder. The skinned subclass looks for its parents' skin on its first paint and
 * when it gets a parent. The skin's colour 3 becomes the outline's enabled colour, and skin font 4
 * is used when UseSkinFont is on.
 */
#include "ui/controls/cases/groupe_box.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/controls/dessin.h"

// With the default outline width 1 and radius 8: 1 + nearbyint(2.4) = 1 + 2 = 3. nearbyint rounds
// in the current rounding mode, which by default is to nearest.
int LargeurBordureMinimale(unsigned LargeurContour, int Rayon) {
    return static_cast<int>(LargeurContour) + static_cast<int>(std::nearbyint(Rayon * 0.3));
}

TKSCustomGroupBox::TKSCustomGroupBox(QWidget* Parent)
    : QWidget(Parent),
      Arrondi_(std::make_unique<TKSCustomArrondi>(this)),
      Transmetteur_(std::make_unique<TKSTransmetteurActivation>(this)) {
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(8);
    setFont(police);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setFocusPolicy(Qt::TabFocus);
    // The width and colours are set while the helper's Chargement flag is on, and the flag is
    // cleared before the parent-following settings below.
    Arrondi_->Chargement = true;
    Arrondi_->SetBordure(true);
    Arrondi_->SetLargeurBordure(1);
    Arrondi_->CouleurBordure().SetCouleurActive(0xB3B3B3);
    Arrondi_->CouleurBordure().SetCouleurInactive(0xB3B3B3);
    Arrondi_->Chargement = false;
    // The radius and corners of a rounded ancestor, when there is one.
    Arrondi_->SetParentRayonCourbure(true);
    Arrondi_->SetParentCoinsArrondis(true);
    // Must run after the outline width and radius are set, because the minimum is read from them;
    // the default 10 is kept because 10 is above 3, and the margins get their first values here.
    SetBorderWidth(BorderWidth_);
}

TKSCustomGroupBox::~TKSCustomGroupBox() {
    // The helper was built with this box, so it is detached before the unique_ptr members destroy
    // it.
    Arrondi_->DetacherControle();
}

IKSActivation::TSurActivation TKSCustomGroupBox::GetSurActivation() const {
    return Transmetteur_->SurActivation;
}

void TKSCustomGroupBox::SetSurActivation(TSurActivation Valeur) {
    Transmetteur_->SurActivation = std::move(Valeur);
}

void TKSCustomGroupBox::TransmettreActivation(bool Actif) {
    Transmetteur_->TransmettreActivation(Actif);
}

void TKSCustomGroupBox::SetCaption(const QString& Valeur) {
    Caption_ = Valeur;
    update();
}

// SetBorderWidth(0) with the defaults stores 3. Changing the outline's width or radius later does
// not raise a value already stored here.
void TKSCustomGroupBox::SetBorderWidth(int Valeur) {
    BorderWidth_ =
        std::max(Valeur, LargeurBordureMinimale(Arrondi_->LargeurBordure(), Arrondi_->RayonCourbure()));
    AjusterMarges();
}

int TKSCustomGroupBox::HauteurTexte() const {
    // Uses the font's full line height, so the caption strip grows with the font.
    return fontMetrics().height();
}

void TKSCustomGroupBox::AjusterMarges() {
    // The top margin adds the caption's height. A font height of 14 with BorderWidth 10 gives
    // margins of 10, 24, 10 and 10 (left, top, right, bottom).
    setContentsMargins(BorderWidth_, BorderWidth_ + HauteurTexte(), BorderWidth_, BorderWidth_);
    Arrondi_->SetRegionAJour(true);
    update();
}

QRect TKSCustomGroupBox::RectContour() const {
    // The rounded region covers one pixel past its rectangle's right and bottom edges: the rectangle stops
    // one short, so that the whole outline lies inside the box.
    const int haut = HauteurTexte() / 2 + 3;
    return {0, haut, width() - 1, height() - 1 - haut};
}

QRect TKSCustomGroupBox::RectCaption() const {
    // An empty caption gives an empty rectangle, which makes paintEvent stop after the outline and
    // leaves the outline unbroken.
    if (Caption_.isEmpty()) return {};
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, width(), HauteurTexte()),
                                               Qt::TextSingleLine | Qt::TextShowMnemonic, Caption_);
    // A caption wider than the box is cut to the box's width. In right-to-left layout it ends at
    // the right edge.
    const int largeur = std::min(r.width(), width());
    const int x = layoutDirection() == Qt::RightToLeft ? width() - largeur : 0;
    return {x, 0, largeur, HauteurTexte()};
}

void TKSCustomGroupBox::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    const QColor fond = palette().color(backgroundRole());
    // The client area is the background; the strip above it carries the outline's top and the caption.
    peintre.fillRect(QRect(0, 0, width(), HauteurTexte() + BorderWidth_), fond);
    Arrondi_->PeindreContour(false, peintre, RectContour());
    const QRect texte = RectCaption();
    if (texte.isEmpty()) return;
    // This has to come after the outline is drawn: filling the caption's rectangle with the
    // background erases the outline under the text.
    peintre.fillRect(texte, fond);
    peintre.setFont(font());
    peintre.setPen(isEnabled() ? palette().color(QPalette::WindowText) : CouleurQt(CouleurCaptionInactive));
    peintre.drawText(texte, Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop,
                     Caption_);
}

void TKSCustomGroupBox::resizeEvent(QResizeEvent* Evenement) {
    // The region is flagged before the base handler, so it is rebuilt for the new size.
    Arrondi_->SetRegionAJour(true);
    QWidget::resizeEvent(Evenement);
}

void TKSCustomGroupBox::changeEvent(QEvent* Evenement) {
    switch (Evenement->type()) {
        case QEvent::EnabledChange:
            // Only the change of isEnabled is forwarded to the children, and only when
            // GestionActivation is on.
            if (GestionActivation) Transmetteur_->TransmettreActivation(isEnabled());
            break;
        case QEvent::FontChange:
            // A new font changes the caption's height, so the top margin and the outline's
            // position follow.
            AjusterMarges();
            break;
        case QEvent::PaletteChange:
        case QEvent::LayoutDirectionChange:
            update();
            break;
        default:
            break;
    }
    QWidget::changeEvent(Evenement);
}

// ---- skinned group box

TKSSkinGroupBox::TKSSkinGroupBox(QWidget* Parent) : TKSCustomGroupBox(Parent), TKSSkinnableDelegue(this) {
    // Each new skin, or change of skin, goes through AppliquerSkin.
    Skinnable_.SetSurChangementSkin([this](TKSbsSkinData* s) { AppliquerSkin(s); });
}

TKSSkinGroupBox::~TKSSkinGroupBox() {
    Skinnable_.Detacher(false);
}

void TKSSkinGroupBox::AppliquerSkin(TKSbsSkinData* SkinData) {
    // A null skin is ignored, and the colours and font already set stay as they are.
    if (SkinData == nullptr) return;
    Arrondi().CouleurBordure().SetCouleurActive(SkinData->SkinJeuxCouleurs()[3]);
    if (Skinnable_.GetUseSkinFont()) AppliquerPoliceSkin(this, *SkinData, 4);
    update();
}

void TKSSkinGroupBox::paintEvent(QPaintEvent* Evenement) {
    // The parents' skin is looked up before the first paint, so the first paint already uses the
    // skin's colours.
    Skinnable_.AssurerSkin();
    TKSCustomGroupBox::paintEvent(Evenement);
}

bool TKSSkinGroupBox::event(QEvent* Evenement) {
    // The parents' skin is only looked for when the box has no skin yet, so a skin given directly
    // is kept when the box moves to another parent.
    if (Evenement->type() == QEvent::ParentChange && parentWidget() != nullptr &&
        Skinnable_.GetKSSkinData() == nullptr)
        Skinnable_.ChercherSkin();
    return TKSCustomGroupBox::event(Evenement);
}

/*
 * Implements check boxes and radio buttons on one base that draws a box or circle, a caption and a
 * focus rectangle into an offscreen image, then copies it to the widget. Mouse, key and
 * accelerator input all end in Cliquer, which calls the subclass's Basculer. The new state goes
 * through AffecterEtat and then Changement, which the subclass uses to send OnClick and, for radio
 * buttons, to uncheck the siblings with the same GroupeIndex. Layout and automatic size come from
 * helper functions fed with the kind, size and text measures. Skinned variants take colours and
 * font from the skin data and ensure the skin before painting.
 */
#include "ui/controls/cases/cases_a_cocher.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include <algorithm>

#include "ui/controls/accelerateur.h"
#include "ui/controls/dessin.h"

namespace {

// Default colours passed to the base constructor. The frame, disabled and pressed colours are the
// same grey.
constexpr TCouleur kCocheCase = 0x737373, kCadreCase = 0xB3B3B3, kFondCase = 0xFFFFFF,
                   kInactiveCase = 0xB3B3B3, kEnfonceCase = 0xB3B3B3, kControleCase = 0xF2F2F2;

// The focus rectangle: every other pixel of its outline inverted.
void DessinerFocusCase(QImage& Image, const QRect& R) {
    // An empty rectangle draws nothing.
    if (R.width() <= 0 || R.height() <= 0) return;
    const auto inverser = [&](int x, int y) {
        // Only pixels whose x + y is even are inverted, giving a dotted outline: (0,0) is inverted
        // and (1,0) is not. Points outside the image are skipped.
        if (x < 0 || y < 0 || x >= Image.width() || y >= Image.height() || (x + y) % 2 != 0) return;
        // XOR flips the three colour bytes and keeps the top byte. Applying it twice restores the
        // pixel.
        Image.setPixel(x, y, Image.pixel(x, y) ^ 0x00FFFFFFu);
    };
    const int droite = R.x() + R.width() - 1, bas = R.y() + R.height() - 1;
    for (int x = R.x(); x <= droite; ++x) {
        inverser(x, R.y());
        // A one-row rectangle is not inverted twice, since a second XOR would undo the first.
        if (bas != R.y()) inverser(x, bas);
    }
    // The sides skip the top and bottom rows, whose corners the loop above has already inverted.
    for (int y = R.y() + 1; y < bas; ++y) {
        inverser(R.x(), y);
        if (droite != R.x()) inverser(droite, y);
    }
}

// Both the main Return key and the keypad Enter count.
bool EstToucheEntreeCase(int Touche) {
    return Touche == Qt::Key_Return || Touche == Qt::Key_Enter;
}

}  // namespace

// ---- common base

TKSCustomCBRB::TKSCustomCBRB(TGenreCase Genre, QWidget* Parent)
    : QWidget(Parent),
      Genre_(Genre),
      CouleurCoche_(kCocheCase),
      CouleurCadre_(kCadreCase),
      CouleurFond_(kFondCase),
      CouleurInactive_(kInactiveCase),
      CouleurEnfonce_(kEnfonceCase),
      Couleur_(kControleCase) {
    // Default look: 93 x 17, Arial 8, black text.
    resize(93, 17);
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(8);
    setFont(police);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setFocusPolicy(Qt::StrongFocus);
    // Set last, so the FontChange raised by setFont above does not resize the control before
    // construction ends.
    Construit_ = true;
}

TKSCustomCBRB::~TKSCustomCBRB() = default;

// Stores the state and repaints only. No notification and no sibling update happen here.
void TKSCustomCBRB::AffecterEtat(TCheckBoxState Valeur) {
    Etat_ = Valeur;
    update();
}

// OnClick is not sent while Chargement is set.
void TKSCustomCBRB::Notifier() {
    if (!Chargement && OnClick) OnClick(this);
}

void TKSCustomCBRB::SetChecked(bool Valeur) {
    // A grayed box is always replaced. SetChecked(false) on cbGrayed matches Checked(), yet still
    // goes on to cbUnchecked and Changement.
    if (Valeur == Checked() && Etat_ != cbGrayed) return;
    AffecterEtat(Valeur ? cbChecked : cbUnchecked);
    Changement();
}

// Same rule as SetChecked, but Changement is skipped, so OnClick is not sent and radio siblings
// are left unchanged.
void TKSCustomCBRB::AffecterCocheSansNotification(bool Valeur) {
    if (Valeur == Checked() && Etat_ != cbGrayed) return;
    AffecterEtat(Valeur ? cbChecked : cbUnchecked);
}

void TKSCustomCBRB::SetCaption(const QString& Valeur) {
    Caption_ = Valeur;
    // The accelerator acts only on an enabled, visible control. It gives focus when the focus
    // policy allows, then clicks.
    DefinirAccelerateur(this, Accelerateur_, Valeur, [this] {
        if (!isEnabled() || !isVisible()) return;
        if (focusPolicy() != Qt::NoFocus) setFocus(Qt::ShortcutFocusReason);
        Cliquer();
    });
    // The size is not adjusted while loading, but the caption is still repainted.
    if (!Chargement) Ajuster();
    update();
}

void TKSCustomCBRB::SetTransparent(bool Valeur) {
    Transparent_ = Valeur;
    update();
}

void TKSCustomCBRB::SetAutoSize(bool Valeur) {
    if (Valeur == AutoSize_) return;
    AutoSize_ = Valeur;
    // AutoSize set during construction or loading waits for a later Ajuster.
    if (!Chargement && Construit_) Ajuster();
}

void TKSCustomCBRB::SetWordWrap(bool Valeur) {
    if (Valeur == WordWrap_) return;
    WordWrap_ = Valeur;
    if (!Chargement && Construit_) Ajuster();
    update();
}

void TKSCustomCBRB::SetTabStop(bool Valeur) {
    TabStop_ = Valeur;
    // Without a tab stop the control is still focused by a click, never by Tab.
    setFocusPolicy(Valeur ? Qt::StrongFocus : Qt::ClickFocus);
}

void TKSCustomCBRB::SetCouleurCoche(TCouleur Valeur) {
    CouleurCoche_ = Valeur;
    update();
}

void TKSCustomCBRB::SetCouleurCadre(TCouleur Valeur) {
    CouleurCadre_ = Valeur;
    update();
}

void TKSCustomCBRB::SetCouleurFond(TCouleur Valeur) {
    CouleurFond_ = Valeur;
    update();
}

void TKSCustomCBRB::SetCouleurInactive(TCouleur Valeur) {
    CouleurInactive_ = Valeur;
    update();
}

void TKSCustomCBRB::SetCouleurEnfonce(TCouleur Valeur) {
    CouleurEnfonce_ = Valeur;
    update();
}

void TKSCustomCBRB::SetColor(TCouleur Valeur) {
    Couleur_ = Valeur;
    // An explicit colour stops following the parent.
    ParentColor_ = false;
    update();
}

void TKSCustomCBRB::SetParentColor(bool Valeur) {
    ParentColor_ = Valeur;
    update();
}

QColor TKSCustomCBRB::CouleurArrierePlan() const {
    // Following the parent uses its background-role colour. Without a parent, Couleur_ is used
    // even when ParentColor_ is set.
    if (ParentColor_ && parentWidget() != nullptr)
        return parentWidget()->palette().color(parentWidget()->backgroundRole());
    return CouleurQt(Couleur_);
}

int TKSCustomCBRB::HauteurW() const {
    return fontMetrics().height();
}

int TKSCustomCBRB::HauteurTexte() const {
    if (!WordWrap_) return HauteurW();
    // The width is kept at least 1, and the 100000-high box keeps a wrapped caption from being
    // clipped.
    const int largeur = std::max(1, LargeurDisponible(Genre_, width(), Caption_.isEmpty()));
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, largeur, 100000),
                                               Qt::TextWordWrap | Qt::TextShowMnemonic, Caption_);
    // The text height is never less than one line.
    return std::max(r.height(), HauteurW());
}

void TKSCustomCBRB::Ajuster() {
    if (!AutoSize_) return;
    TMesureCase m;
    m.HauteurW = HauteurW();
    // The accelerator marker is removed because it is not drawn as text.
    m.LargeurTexte = fontMetrics().horizontalAdvance(QString(Caption_).remove(QLatin1Char('&')));
    m.HauteurTexte = HauteurTexte();
    resize(TailleAutomatique(Genre_, size(), WordWrap_, Caption_.isEmpty(), m));
}

bool TKSCustomCBRB::DroiteAGauche() const {
    return layoutDirection() == Qt::RightToLeft;
}

bool TKSCustomCBRB::EstFocalise() const {
    // Without a tab stop no focus rectangle is drawn, so radio siblings that were unchecked never
    // show one.
    return TabStop_ && hasFocus();
}

void TKSCustomCBRB::Cliquer() {
    // The ordinary click adds no notification of its own: OnClick comes from Changement, once per change.
    Basculer();
}

QImage TKSCustomCBRB::Rendu() {
    QImage image(size(), QImage::Format_RGB32);
    Peindre(image);
    return image;
}

void TKSCustomCBRB::Peindre(QImage& Image) {
    if (Image.isNull()) return;
    QPainter peintre(&Image);
    // Both branches fill with the background colour. The transparent branch also paints the
    // parent's look over it.
    if (Transparent_) {
        peintre.fillRect(Image.rect(), CouleurArrierePlan());
        TKSDessinerObjet::PeindreFondParent(peintre, this, true);
    } else {
        peintre.fillRect(Image.rect(), CouleurArrierePlan());
    }
    const bool actif = isEnabled();
    const int hauteurTexte = HauteurTexte();
    const TGeometrieCase g = GeometrieCase(Genre_, size(), HauteurW(), hauteurTexte, DroiteAGauche());
    const QColor cadre = CouleurQt(actif ? CouleurCadre_ : CouleurInactive_);
    const QColor marque = CouleurQt(actif ? CouleurCoche_ : CouleurInactive_);
    if (Genre_ == TGenreCase::CheckBox) {
        peintre.setPen(cadre);
        peintre.setBrush(Qt::NoBrush);
        // Shrinking by one keeps the one-pixel outline inside the frame rectangle.
        peintre.drawRect(g.Cadre.adjusted(0, 0, -1, -1));
        // While the mouse is held the interior takes the pressed colour. A disabled box that is
        // not held keeps the background inside.
        if (Tenu_)
            peintre.fillRect(g.Interieur, CouleurQt(CouleurEnfonce_));
        else if (actif)
            peintre.fillRect(g.Interieur, CouleurQt(CouleurFond_));
        if (Etat_ == cbChecked) peintre.fillRect(g.Marque, marque);
    } else {
        peintre.setPen(cadre);
        if (Tenu_)
            peintre.setBrush(CouleurQt(CouleurEnfonce_));
        else if (actif)
            peintre.setBrush(CouleurQt(CouleurFond_));
        else
            peintre.setBrush(Qt::NoBrush);
        peintre.drawEllipse(g.Cadre.adjusted(0, 0, -1, -1));
        if (Etat_ == cbChecked) {
            peintre.setPen(marque);
            peintre.setBrush(marque);
            peintre.drawEllipse(g.Marque.adjusted(0, 0, -1, -1));
        }
    }
    if (!Caption_.isEmpty()) {
        peintre.setPen(actif ? palette().color(QPalette::WindowText) : CouleurQt(CouleurInactive_));
        peintre.setFont(font());
        // Single-line captions ignore line breaks, and the side of the text follows the geometry.
        int drapeaux = Qt::TextShowMnemonic | (WordWrap_ ? Qt::TextWordWrap : Qt::TextSingleLine);
        drapeaux |= g.TexteADroite ? Qt::AlignRight : Qt::AlignLeft;
        peintre.drawText(g.Texte, drapeaux | Qt::AlignTop, Caption_);
    }
    // The painter is ended because the hatching and the focus outline then write pixels into the
    // image directly.
    peintre.end();
    // The grayed state is hatched only on check boxes.
    if (Genre_ == TGenreCase::CheckBox && Etat_ == cbGrayed)
        TKSDessinerObjet::Hachurer(Image, g.Marque, actif ? CouleurCoche_ : CouleurInactive_, 1, 3);
    if (EstFocalise()) {
        // A wrapped caption's focus width is the space available to it. Otherwise it is the drawn
        // width of the text.
        const int largeurTexte =
            WordWrap_ ? LargeurDisponible(Genre_, width(), Caption_.isEmpty())
                      : fontMetrics().horizontalAdvance(QString(Caption_).remove(QLatin1Char('&')));
        const int necessaire = LargeurNecessaire(Genre_, largeurTexte, Caption_.isEmpty());
        DessinerFocusCase(Image, RectangleFocus(Genre_, size(), hauteurTexte, necessaire, Caption_.isEmpty(),
                                                DroiteAGauche()));
    }
}

void TKSCustomCBRB::paintEvent(QPaintEvent*) {
    // A transparent control paints its parent's look, which may paint this control again: ignored then.
    if (EnPeinture_) return;
    EnPeinture_ = true;
    const QImage image = Rendu();
    EnPeinture_ = false;
    QPainter peintre(this);
    peintre.drawImage(0, 0, image);
}

void TKSCustomCBRB::keyReleaseEvent(QKeyEvent* Evenement) {
    const int touche = Evenement->key();
    // Acts on release only, never on auto-repeat, and only with focus, when enabled and when
    // AccepteClavier allows it.
    if ((touche == Qt::Key_Space || EstToucheEntreeCase(touche)) && !Evenement->isAutoRepeat() &&
        hasFocus() && isEnabled() && AccepteClavier()) {
        update();
        Cliquer();
        return;
    }
    QWidget::keyReleaseEvent(Evenement);
}

void TKSCustomCBRB::mousePressEvent(QMouseEvent* Evenement) {
    if (Evenement->button() != Qt::LeftButton) return QWidget::mousePressEvent(Evenement);
    // The held flag is set even on a disabled control, which is then drawn in the pressed colour,
    // but its release does not click.
    Tenu_ = true;
    if (focusPolicy() != Qt::NoFocus && isEnabled() && isVisible()) setFocus(Qt::MouseFocusReason);
    update();
}

void TKSCustomCBRB::mouseReleaseEvent(QMouseEvent* Evenement) {
    if (Evenement->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(Evenement);
    // Releasing outside the control cancels the click but still clears the held look.
    const bool clic = Tenu_ && rect().contains(Evenement->position().toPoint());
    Tenu_ = false;
    update();
    if (clic && isEnabled()) Cliquer();
}

void TKSCustomCBRB::focusInEvent(QFocusEvent* Evenement) {
    update();
    QWidget::focusInEvent(Evenement);
}

void TKSCustomCBRB::focusOutEvent(QFocusEvent* Evenement) {
    update();
    QWidget::focusOutEvent(Evenement);
}

void TKSCustomCBRB::changeEvent(QEvent* Evenement) {
    // A font change resizes the control, except during construction and loading.
    if (Evenement->type() == QEvent::FontChange && Construit_ && !Chargement) Ajuster();
    if (Evenement->type() == QEvent::EnabledChange || Evenement->type() == QEvent::LayoutDirectionChange)
        update();
    QWidget::changeEvent(Evenement);
}

// ---- check box

TKSCustomCheckBox::TKSCustomCheckBox(QWidget* Parent) : TKSCustomCBRB(TGenreCase::CheckBox, Parent) {}

// Changement runs even when the state is unchanged, so OnClick is sent every time.
void TKSCustomCheckBox::SetState(TCheckBoxState Valeur) {
    AffecterEtat(Valeur);
    Changement();
}

void TKSCustomCheckBox::Changement() {
    Notifier();
}

void TKSCustomCheckBox::Basculer() {
    if (!isEnabled()) return;
    SetState(EtatSuivant(State(), AllowGrayed));
}

// ---- radio button

TKSCustomRadioButton::TKSCustomRadioButton(QWidget* Parent) : TKSCustomCBRB(TGenreCase::RadioButton, Parent) {
    // Listens to the application-wide focus changes, so moving between radio buttons by keyboard
    // selects the one reached.
    Focus_ = QObject::connect(qApp, &QApplication::focusChanged, this,
                              [this](QWidget* Ancien, QWidget* Nouveau) { SurFocus(Ancien, Nouveau); });
}

TKSCustomRadioButton::~TKSCustomRadioButton() {
    // The widget's own destruction moves the focus away: no longer a radio button by then.
    QObject::disconnect(Focus_);
}

void TKSCustomRadioButton::SurFocus(QWidget* Ancien, QWidget* Nouveau) {
    // Focus moved here from another radio button (Tab or arrows through a group): this one is chosen.
    if (Nouveau == this && Ancien != nullptr && Ancien != this &&
        dynamic_cast<TKSCustomRadioButton*>(Ancien) != nullptr)
        Cliquer();
}

void TKSCustomRadioButton::Changement() {
    // An unchecked button sends no OnClick. That is why siblings unchecked below stay silent and
    // do not recurse.
    if (!Checked()) return;
    SetTabStop(true);
    if (QWidget* parent = parentWidget()) {
        for (QObject* o : parent->children()) {
            auto* autre = dynamic_cast<TKSCustomRadioButton*>(o);
            if (autre == nullptr || autre == this || autre->GroupeIndex != GroupeIndex) continue;
            autre->SetChecked(false);
            // Only the checked button of a group is reached by Tab.
            autre->SetTabStop(false);
        }
    }
    Notifier();
}

void TKSCustomRadioButton::Basculer() {
    // Clicking a checked radio button does nothing, so a radio button is never unchecked by its
    // own click.
    if (Checked()) return;
    SetChecked(true);
}

// ---- skinned variants

TKSSkinCheckBox::TKSSkinCheckBox(QWidget* Parent) : TKSCustomCheckBox(Parent), TKSSkinnableDelegue(this) {
    // Skin changes are applied through AppliquerSkin.
    Skinnable_.SetSurChangementSkin([this](TKSbsSkinData* s) { AppliquerSkin(s); });
}

TKSSkinCheckBox::~TKSSkinCheckBox() {
    Skinnable_.Detacher(false);
}

void TKSSkinCheckBox::AppliquerSkin(TKSbsSkinData* SkinData) {
    if (SkinData == nullptr) return;
    const TJeuxCouleurs& jeu = SkinData->SkinJeuxCouleurs();
    // The background comes from the skin only when the control does not follow its parent's
    // colour. The check box also takes its pressed colour from the skin, while the radio button
    // does not.
    if (!ParentColor()) SetColor(jeu[0]);
    SetCouleurCoche(jeu[5]);
    SetCouleurEnfonce(jeu[3]);
    if (Skinnable_.GetUseSkinFont()) AppliquerPoliceSkin(this, *SkinData, 1);
}

void TKSSkinCheckBox::paintEvent(QPaintEvent* Evenement) {
    // The skin is ensured before each paint, so its colours are in place for this render.
    Skinnable_.AssurerSkin();
    TKSCustomCheckBox::paintEvent(Evenement);
}

TKSSkinRadioButton::TKSSkinRadioButton(QWidget* Parent)
    : TKSCustomRadioButton(Parent), TKSSkinnableDelegue(this) {
    Skinnable_.SetSurChangementSkin([this](TKSbsSkinData* s) { AppliquerSkin(s); });
}

TKSSkinRadioButton::~TKSSkinRadioButton() {
    Skinnable_.Detacher(false);
}

void TKSSkinRadioButton::AppliquerSkin(TKSbsSkinData* SkinData) {
    if (SkinData == nullptr) return;
    const TJeuxCouleurs& jeu = SkinData->SkinJeuxCouleurs();
    if (!ParentColor()) SetColor(jeu[0]);
    SetCouleurCoche(jeu[5]);
    if (Skinnable_.GetUseSkinFont()) AppliquerPoliceSkin(this, *SkinData, 0);
}

void TKSSkinRadioButton::paintEvent(QPaintEvent* Evenement) {
    Skinnable_.AssurerSkin();
    TKSCustomRadioButton::paintEvent(Evenement);
}

/*
 * A hand-painted speed button. Its state (up, disabled, pressed, exclusive) chooses the face
 * colour, the glyph image and whether the bevel is drawn sunken. Mouse handlers move that state
 * and end in Click, which may close the dialog holding the button. Buttons with the same nonzero
 * GroupIndex under one parent act as a radio set through PrevenirGroupe. An event filter on the
 * top-level window turns Enter and Escape into clicks for default and cancel buttons, and a static
 * count tracks live instances.
 */
#include "ui/controls/speed_button.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include "ui/controls/accelerateur.h"
#include "ui/controls/dessin_texte.h"

namespace {

// A function-local static counter, raised in the constructor and lowered in the destructor;
// NombreBoutons reads it.
int& CompteBoutonsKrn() {
    static int n = 0;
    return n;
}

}  // namespace

TKrnSpeedButton::TKrnSpeedButton(QWidget* Parent)
    : QWidget(Parent),
      ColorBtnUp(CouleurFaceBouton()),
      ColorBtnDisabled(CouleurFaceBouton()),
      ColorBtnDown(CouleurFaceBouton()),
      ColorBtnExclusive(CouleurFaceBouton()),
      BevelOuterLightColor(CouleurSurbrillanceBouton()),
      BevelInnerLightColor(CouleurSurbrillanceBouton()),
      BevelOuterShadowColor(CouleurOmbreBouton()),
      BevelInnerShadowColor(CouleurOmbreBouton()),
      Glyphe_(std::make_unique<TButtonGlyph>()) {
    resize(22, 23);
    setMouseTracking(true);
    ++CompteBoutonsKrn();
    // The filter goes on the top-level window known at construction. A later ParentChange moves it
    // again through event().
    EcouterFenetre();
}

TKrnSpeedButton::~TKrnSpeedButton() {
    // Undoes the filter EcouterFenetre installed on the window last seen.
    if (Fenetre_) Fenetre_->removeEventFilter(this);
    --CompteBoutonsKrn();
}

int TKrnSpeedButton::NombreBoutons() {
    return CompteBoutonsKrn();
}

void TKrnSpeedButton::SetCaption(const QString& Valeur) {
    Caption_ = Valeur;
    // The accelerator is redefined on every caption change and clicks only while the button is
    // enabled.
    DefinirAccelerateur(this, Accelerateur_, Valeur, [this] {
        if (isEnabled()) Click();
    });
    update();
}

void TKrnSpeedButton::SetGlyph(const QImage& Valeur) {
    Glyphe_->SetGlyph(Valeur);
    update();
}

void TKrnSpeedButton::SetNumGlyphs(int Valeur) {
    Glyphe_->SetNumGlyphs(Valeur);
    update();
}

void TKrnSpeedButton::SetGlyphTransparentColor(TCouleur Valeur) {
    Glyphe_->SetTransparentColor(Valeur);
    update();
}

void TKrnSpeedButton::SetGroupIndex(int Valeur) {
    if (Valeur == GroupIndex_) return;
    GroupIndex_ = Valeur;
    PrevenirGroupe();
}

// A button outside any group can never stay down. A down button refuses to go up unless AllowAllUp
// is set: in a group of two without it, setting the down one to false leaves it down. Only an up
// look becomes exclusive here, so a pressed look mid-click is left for mouseReleaseEvent.
void TKrnSpeedButton::SetDown(bool Valeur) {
    if (GroupIndex_ == 0) Valeur = false;
    if (Valeur == Down_) return;
    if (Down_ && !AllowAllUp_) return;
    Down_ = Valeur;
    if (Valeur) {
        if (Etat_ == TEtatBoutonKrn::Haut) Etat_ = TEtatBoutonKrn::Exclusif;
    } else if (Etat_ == TEtatBoutonKrn::Exclusif) {
        Etat_ = TEtatBoutonKrn::Haut;
    }
    update();
    // Only going down needs the siblings raised.
    if (Valeur) PrevenirGroupe();
}

void TKrnSpeedButton::SetAllowAllUp(bool Valeur) {
    if (Valeur == AllowAllUp_) return;
    AllowAllUp_ = Valeur;
    PrevenirGroupe();
}

void TKrnSpeedButton::SetDefault(bool Valeur) {
    Default_ = Valeur;
    // The dialog shows its default button through Qt's own push buttons only: nothing more to tell it.
    update();
}

// Scans every child of the parent with the same nonzero GroupIndex. If this button is down, any
// down sibling is raised without its own setter, so no cascade follows. Every member also takes
// this button's AllowAllUp. SetGroupIndex calls this too, so a button joining a group while down
// raises the others.
void TKrnSpeedButton::PrevenirGroupe() {
    if (GroupIndex_ == 0 || parentWidget() == nullptr) return;
    for (QObject* o : parentWidget()->children()) {
        auto* b = dynamic_cast<TKrnSpeedButton*>(o);
        if (b == nullptr || b == this || b->GroupIndex_ != GroupIndex_) continue;
        if (Down_ && b->Down_) {
            b->Down_ = false;
            b->Etat_ = TEtatBoutonKrn::Haut;
            b->update();
        }
        b->AllowAllUp_ = AllowAllUp_;
    }
}

// In a dialog, a nonzero ModalResult ends it through done before OnClick runs. A zero result only
// resets the dialog's result.
void TKrnSpeedButton::Click() {
    if (auto* dialogue = qobject_cast<QDialog*>(window())) {
        if (ModalResult != 0)
            dialogue->done(ModalResult);
        else
            dialogue->setResult(0);
    }
    if (OnClick) OnClick(this);
}

// When pressed, the content shifts by both bevel widths. The measuring callback gives 0 x 0 for an
// empty caption; otherwise it gives the text's bounding size wrapped at the width asked, with a
// 10000 px height cap.
TDispositionKrn TKrnSpeedButton::Disposition() const {
    TParametresDispositionKrn p;
    p.Client = size();
    p.Glyphe = Glyphe_->TailleGlyphe();
    p.Layout = Layout;
    p.GlyphAlign = GlyphAlign;
    p.CaptionAlign = CaptionAlign;
    p.CaptionHorizMargin = CaptionHorizMargin;
    p.CaptionVertMargin = CaptionVertMargin;
    p.GlyphHorizMargin = GlyphHorizMargin;
    p.GlyphVertMargin = GlyphVertMargin;
    p.Spacing = Spacing;
    p.DroiteAGauche = layoutDirection() == Qt::RightToLeft;
    if (Etat_ == TEtatBoutonKrn::Enfonce || Etat_ == TEtatBoutonKrn::Exclusif)
        p.DecalageEnfonce = BevelInnerWidth + BevelOuterWidth;
    const QFontMetrics m(font());
    const QString texte = Caption_;
    const int drapeaux = static_cast<int>(CaptionAlignment) | Qt::TextShowMnemonic |
                         (WordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    return DisposerBoutonKrn(p, [&](int Largeur) {
        if (texte.isEmpty()) return QSize(0, 0);
        return m.boundingRect(QRect(0, 0, Largeur, 10000), drapeaux, texte).size();
    });
}

// Disabling forces the disabled state. Enabling again restores exclusive only for a down, grouped
// button and up otherwise. Any other state is left as it is.
void TKrnSpeedButton::MettreAJourEtat() {
    if (!isEnabled())
        Etat_ = TEtatBoutonKrn::Desactive;
    else if (Etat_ == TEtatBoutonKrn::Desactive)
        Etat_ = Down_ && GroupIndex_ != 0 ? TEtatBoutonKrn::Exclusif : TEtatBoutonKrn::Haut;
}

// Each ring paints top and left in the first colour and bottom and right in the second, then
// shrinks R by one pixel per side. It stops early once R is empty. The order is the single border
// outermost, then the outer bevel, then the inner one, with light and shadow swapped when pressed.
void TKrnSpeedButton::DessinerCadre(QPainter& Peintre, QRect R, bool Enfonce) {
    const auto cadre = [&](const QColor& HautGauche, const QColor& BasDroite, int Largeur) {
        for (int i = 0; i < Largeur && R.width() > 0 && R.height() > 0; ++i) {
            Peintre.fillRect(R.left(), R.top(), R.width(), 1, HautGauche);
            Peintre.fillRect(R.left(), R.top(), 1, R.height(), HautGauche);
            Peintre.fillRect(R.left(), R.bottom(), R.width(), 1, BasDroite);
            Peintre.fillRect(R.right(), R.top(), 1, R.height(), BasDroite);
            R.adjust(1, 1, -1, -1);
        }
    };
    if (BorderStyle == TBordureBoutonKrn::bsSingle)
        cadre(Enfonce ? QColor(Qt::black) : QColor(Qt::white), Enfonce ? QColor(Qt::white) : QColor(Qt::black), 1);
    cadre(Enfonce ? BevelOuterShadowColor : BevelOuterLightColor, Enfonce ? BevelOuterLightColor : BevelOuterShadowColor,
          BevelOuterWidth);
    cadre(Enfonce ? BevelInnerShadowColor : BevelInnerLightColor, Enfonce ? BevelInnerLightColor : BevelInnerShadowColor,
          BevelInnerWidth);
}

void TKrnSpeedButton::paintEvent(QPaintEvent*) {
    // The state is refreshed first, so the face colour and glyph match the current enabled flag.
    MettreAJourEtat();
    QPainter p(this);
    QRect r = rect();
    if (!Transparent) {
        // The array is indexed by the state's integer value, so its order must match the order of
        // TEtatBoutonKrn's values.
        const QColor couleurs[] = {ColorBtnUp, ColorBtnDisabled, ColorBtnDown, ColorBtnExclusive};
        p.fillRect(r, couleurs[static_cast<int>(Etat_)]);
    }
    if (Flat) r.adjust(1, 1, -1, -1);
    const TDispositionKrn d = Disposition();
    const QImage glyphe = Glyphe_->ImageEtat(Etat_);
    if (!glyphe.isNull()) {
        p.drawImage(d.Glyphe, glyphe);
        // A default button without a caption marks its glyph with a rectangle instead of the
        // text's dotted one.
        if (Default_ && Caption_.isEmpty())
            p.drawRect(QRect(d.Glyphe, glyphe.size()).adjusted(-1, -1, 0, 0));
    }
    if (!Caption_.isEmpty()) {
        const int drapeaux = static_cast<int>(CaptionAlignment) | Qt::AlignTop | Qt::TextShowMnemonic |
                             (WordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
        p.setFont(font());
        // The disabled caption is embossed: the highlight is drawn one pixel right and down, then
        // the shadow on top at the true place.
        if (Etat_ == TEtatBoutonKrn::Desactive && WithFontDisabled) {
            p.setPen(CouleurSurbrillanceBouton());
            p.drawText(d.Texte.translated(1, 1), drapeaux, Caption_);
            p.setPen(CouleurOmbreBouton());
            p.drawText(d.Texte, drapeaux, Caption_);
        } else {
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(d.Texte, drapeaux, Caption_);
            if (Default_) {
                QPen pointille(palette().color(QPalette::ButtonText), 1, Qt::DotLine);
                p.setPen(pointille);
                p.setBrush(Qt::NoBrush);
                p.drawRect(d.Texte.adjusted(-1, 0, 0, -1));
            }
        }
    }
    const bool enfonce = Etat_ == TEtatBoutonKrn::Enfonce || Etat_ == TEtatBoutonKrn::Exclusif;
    // A non-flat button always gets its frame. A flat one gets it only when pressed, or when hot
    // while enabled.
    if (!Flat || enfonce || (Chaud_ && Etat_ != TEtatBoutonKrn::Desactive)) DessinerCadre(p, rect(), enfonce);
}

// An already down button keeps its exclusive look on press. Glisse_ arms the move and release
// handlers.
void TKrnSpeedButton::mousePressEvent(QMouseEvent* Evenement) {
    if (Evenement->button() != Qt::LeftButton || !isEnabled()) return;
    if (!Down_) {
        Etat_ = TEtatBoutonKrn::Enfonce;
        update();
    }
    Glisse_ = true;
}

// While dragging, a down button stays exclusive; otherwise the look is pressed inside and up
// outside.
void TKrnSpeedButton::mouseMoveEvent(QMouseEvent* Evenement) {
    if (!Glisse_) return;
    const bool dedans = rect().contains(Evenement->position().toPoint());
    const TEtatBoutonKrn etat =
        Down_ ? TEtatBoutonKrn::Exclusif : (dedans ? TEtatBoutonKrn::Enfonce : TEtatBoutonKrn::Haut);
    if (etat != Etat_) {
        Etat_ = etat;
        update();
    }
}

// A release outside never clicks, so dragging off cancels. An ungrouped button returns to up and
// loses its hot look.
void TKrnSpeedButton::mouseReleaseEvent(QMouseEvent* Evenement) {
    if (Evenement->button() != Qt::LeftButton || !Glisse_) return;
    Glisse_ = false;
    const bool dedans = rect().contains(Evenement->position().toPoint());
    if (GroupIndex_ == 0) {
        Etat_ = TEtatBoutonKrn::Haut;
        Chaud_ = false;
    } else if (dedans) {
        // SetDown may refuse to go up (no AllowAllUp), leaving Down_ true, so the look is read
        // back from Down_ afterwards.
        SetDown(!Down_);
        if (Down_) Etat_ = TEtatBoutonKrn::Exclusif;
        else if (Etat_ == TEtatBoutonKrn::Enfonce) Etat_ = TEtatBoutonKrn::Haut;
    } else if (Down_) {
        Etat_ = TEtatBoutonKrn::Exclusif;
    }
    update();
    if (dedans) Click();
}

// Only a down button reports a double click; otherwise the second click acts as an ordinary press.
void TKrnSpeedButton::mouseDoubleClickEvent(QMouseEvent* Evenement) {
    if (Down_ && OnDblClick) OnDblClick(this);
    else mousePressEvent(Evenement);
}

void TKrnSpeedButton::enterEvent(QEnterEvent* Evenement) {
    // A button turns hot only when nothing is dragged or grabbing the mouse. Only a flat button
    // repaints, since only it shows the hot frame.
    if (isEnabled() && !Glisse_ && QWidget::mouseGrabber() == nullptr) {
        Chaud_ = true;
        if (Flat) update();
    }
    QWidget::enterEvent(Evenement);
}

void TKrnSpeedButton::leaveEvent(QEvent* Evenement) {
    // Leaving during a drag keeps the hot look until the release.
    if (!Glisse_) {
        Chaud_ = false;
        if (Flat) update();
    }
    QWidget::leaveEvent(Evenement);
}

void TKrnSpeedButton::changeEvent(QEvent* Evenement) {
    if (Evenement->type() == QEvent::EnabledChange) {
        MettreAJourEtat();
        update();
    } else if (Evenement->type() == QEvent::PaletteChange) {
        // New system colours: the disabled images are made again.
        Glyphe_->Liberer();
        update();
    }
    QWidget::changeEvent(Evenement);
}

bool TKrnSpeedButton::event(QEvent* Evenement) {
    if (Evenement->type() == QEvent::ParentChange) EcouterFenetre();
    return QWidget::event(Evenement);
}

// The filter moves from the previous window to the current one. A button that is itself top-level
// installs none.
void TKrnSpeedButton::EcouterFenetre() {
    if (Fenetre_) Fenetre_->removeEventFilter(this);
    Fenetre_ = window();
    if (Fenetre_ && Fenetre_ != this) Fenetre_->installEventFilter(this);
}

bool TKrnSpeedButton::eventFilter(QObject* Objet, QEvent* Evenement) {
    // Each enabled button visible in the window sees every key press there. Shift, Control or Alt
    // held cancels the match. A matching key clicks the button and is consumed, so the focused
    // widget never gets it.
    if (Objet == Fenetre_ && Evenement->type() == QEvent::KeyPress && isEnabled() && isVisibleTo(Fenetre_)) {
        const auto* touche = static_cast<QKeyEvent*>(Evenement);
        const bool sansModificateur =
            (touche->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
        const bool entree = touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter;
        if (sansModificateur && ((entree && Default_) || (touche->key() == Qt::Key_Escape && Cancel_))) {
            Click();
            return true;
        }
    }
    return QWidget::eventFilter(Objet, Evenement);
}

/*
 * Skinned versions of the Qt scroll bar, progress bar, slider, frame and line edit, all built on
 * the TKSSkinnableSur template, which on a new skin paints the skin's first colour as background
 * and masks the control when the skin has an entry under its NomEntree. Paint handlers call
 * Skinnable_.AssurerSkin, look up the control's entry and fall back to Qt's own painting when
 * there is none. The gauge keeps a private copy of its skin picture so that recolouring touches
 * only the bar's state region. The edit rebuilds its context menu from the undo, clipboard and
 * selection state at each right click. The custom panel passes enabled changes to an activation
 * transmitter and runs optional paint and resize callbacks around the base handlers.
 */
#include "ui/controls/skinnes/controles_skin.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

#include "platform/text/chaine_ressource.h"
#include "ui/controls/dessin.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/controls/skinnes/entree_skin.h"
#include "ui/controls/skinnes/regles_controles_skin.h"
#include "ui/controls/transmetteur_activation.h"
#include "ui/texte_qt.h"

// Captions of the edit menu's items, read through Chaine when the menu is built.
TV_CHAINE_RESSOURCE(KSbsUtils_RS_Annuler, "Annuler");
TV_CHAINE_RESSOURCE(KSbsUtils_RS_Couper, "Couper");
TV_CHAINE_RESSOURCE(KSbsUtils_RS_Copier, "Copier");
TV_CHAINE_RESSOURCE(KSbsUtils_RS_Coller, "Coller");
TV_CHAINE_RESSOURCE(KSbsUtils_RS_Supprimer, "Supprimer");
TV_CHAINE_RESSOURCE(KSbsUtils_RS_SelectionnerTout, "S\u00E9lectionner tout");

namespace {

QString Chaine(const plateforme::TChaineRessource& Chaine) {
    return ChaineRessourceQt(Chaine);
}

// Window and Button both take the skin's first colour, so auto-filled backgrounds and button-role
// painting match.
void FondSkin(QWidget* Control, TKSbsSkinData* SkinData) {
    QPalette p = Control->palette();
    const QColor c0 = CouleurQt(SkinData->SkinJeuxCouleurs()[0]);
    p.setColor(QPalette::Window, c0);
    p.setColor(QPalette::Button, c0);
    Control->setPalette(p);
}

}  // namespace

// False both when the clipboard holds no data at all and when its data has no text; this decides
// whether Coller is enabled.
bool PressePapiersAvecTexte() {
    const QMimeData* donnees = QApplication::clipboard()->mimeData();
    return donnees != nullptr && donnees->hasText();
}

// The items' order is fixed: undo, cut, copy, paste, delete, select all, with two "-" entries
// added without an action; each item's Enabled comes from EtatsMenuEdition, indexed by the item's
// enum value.
void RemplirMenuEdition(TKSSkinPopupMenu& Menu, const TEtatEdition& Etat, const TActionsEdition& Actions) {
    const auto actifs = EtatsMenuEdition(Etat);
    TKSMenuItem& racine = Menu.Items();
    auto ajouter = [&](const QString& Texte, TItemMenuEdition Item, const std::function<void()>& Action) {
        racine.Ajouter(Texte, Action)->Enabled = actifs[Item];
    };
    ajouter(Chaine(KSbsUtils_RS_Annuler), imAnnuler, Actions.Annuler);
    racine.Ajouter(QStringLiteral("-"));
    ajouter(Chaine(KSbsUtils_RS_Couper), imCouper, Actions.Couper);
    ajouter(Chaine(KSbsUtils_RS_Copier), imCopier, Actions.Copier);
    ajouter(Chaine(KSbsUtils_RS_Coller), imColler, Actions.Coller);
    ajouter(Chaine(KSbsUtils_RS_Supprimer), imSupprimer, Actions.Supprimer);
    racine.Ajouter(QStringLiteral("-"));
    ajouter(Chaine(KSbsUtils_RS_SelectionnerTout), imSelectionnerTout, Actions.SelectionnerTout);
}

// Palette first, then the mask, then update, so the repaint sees both.
template <class TBase>
void TKSSkinnableSur<TBase>::SurSkin(TKSbsSkinData* SkinData) {
    FondSkin(this, SkinData);
    AjusterRegion();
    this->update();
}

template <class TBase>
void TKSSkinnableSur<TBase>::AjusterRegion() {
    // The mask is set only when the name is non-empty and the skin has an entry for it; otherwise
    // an existing mask is cleared, and clearMask is skipped when there is none.
    const char* nom = NomEntree();
    if (*nom != '\0' && ChercherEntree(Skinnable_.GetKSSkinData(), nom).Existe())
        this->setMask(RegionBouton(this->size(), 0));
    else if (!this->mask().isEmpty())
        this->clearMask();
}

// The template's member bodies are defined in this file, so these are the bases instantiated for
// it.
template class TKSSkinnableSur<QScrollBar>;
template class TKSSkinnableSur<QProgressBar>;
template class TKSSkinnableSur<QSlider>;
template class TKSSkinnableSur<QFrame>;
template class TKSSkinnableSur<QLineEdit>;

// ---- scroll bar

TKSbsSkinScrollBar::TKSbsSkinScrollBar(Qt::Orientation Orientation, QWidget* Parent)
    : TKSSkinnableSur<QScrollBar>(Orientation, Parent) {}

const char* TKSbsSkinScrollBar::NomEntree() const {
    return orientation() == Qt::Horizontal ? "hscrollbar" : "vscrollbar";
}

// Returns an empty QRect when the skin has no scroll bar entry for this orientation.
QRect TKSbsSkinScrollBar::RectDesactive() const {
    const TEntreeControle e = ChercherEntree(Skinnable_.GetKSSkinData(), NomEntree());
    return e.Existe() ? RectDesactiveBarre(e) : QRect();
}

void TKSbsSkinScrollBar::paintEvent(QPaintEvent* Evenement) {
    Skinnable_.AssurerSkin();
    const TEntreeControle e = ChercherEntree(Skinnable_.GetKSSkinData(), NomEntree());
    // An enabled bar, or one with no skin entry, is left to Qt; only a disabled bar draws the
    // skin's disabled region, stretched with fixed borders of kBordFixeBarre.
    if (isEnabled() || !e.Existe()) return QScrollBar::paintEvent(Evenement);
    QPainter peintre(this);
    DessinerEtire(peintre, e.Image->copy(RectDesactiveBarre(e)), rect(), kBordFixeBarre,
                  orientation() == Qt::Horizontal);
}

// ---- gauge

TKSbsSkinGauge::TKSbsSkinGauge(QWidget* Parent) : TKSSkinnableSur<QProgressBar>(Parent) {
    // The current width is kept and the height is fixed at 17; the progress text is hidden, so
    // paintEvent draws only the pictures.
    resize(width(), 17);
    setTextVisible(false);
}

// The base runs first (palette, mask). The dominant colour of state 1's region becomes the bar's
// colour, and the copy is recoloured from it when KSCouleur_ differs. A colour set before any skin
// arrives is applied here.
void TKSbsSkinGauge::SurSkin(TKSbsSkinData* SkinData) {
    TKSSkinnableSur<QProgressBar>::SurSkin(SkinData);
    const TEntreeControle e = ChercherEntree(SkinData, "gauge");
    if (!e.Existe()) return;
    Image_ = e.Image->copy();  // the gauge's own copy: the skin's picture stays as it is
    CouleurBarre_ = CouleurDominante(Image_.copy(e.RectEtat(1)));
    if (KSCouleur_ != CouleurBarre_) RecolorerBarre(*SkinData, CouleurBarre_, KSCouleur_);
}

void TKSbsSkinGauge::RecolorerBarre(TKSbsSkinData& Skin, TCouleur Source, TCouleur Cible) {
    // Only the bar's picture takes the colour: the empty gauge (its background picture) keeps the skin's
    // look, so that a gauge at 0 shows empty, never filled with the bar's colour.
    const TEntreeControle e = ChercherEntree(&Skin, "gauge");
    if (!e.Existe()) return;
    const QRect r = e.RectEtat(1);
    // The recolouring works on a cut-out of the bar's region only, then pastes it back over
    // Image_.
    QImage barre = Image_.copy(r);
    Skin.RecolorerCouleur({&barre}, Source, false, Cible);
    QPainter peintre(&Image_);
    // Source mode replaces the region's pixels, alpha included, instead of blending them over the
    // old bar.
    peintre.setCompositionMode(QPainter::CompositionMode_Source);
    peintre.drawImage(r.topLeft(), barre);
}

void TKSbsSkinGauge::SetKSCouleur(TCouleur Valeur) {
    if (Valeur == KSCouleur_) return;
    // Without a skin or a picture the colour is only stored; SurSkin applies it later, recolouring
    // from the bar's own colour.
    if (TKSbsSkinData* skin = Skinnable_.GetKSSkinData(); skin && !Image_.isNull())
        RecolorerBarre(*skin, KSCouleur_, Valeur);
    KSCouleur_ = Valeur;
    update();
}

void TKSbsSkinGauge::paintEvent(QPaintEvent* Evenement) {
    Skinnable_.AssurerSkin();
    const TEntreeControle e = ChercherEntree(Skinnable_.GetKSSkinData(), "gauge");
    if (!e.Existe() || Image_.isNull()) return QProgressBar::paintEvent(Evenement);
    QPainter peintre(this);
    DessinerEtire(peintre, Image_.copy(e.RectEtat(0)), rect(), kBordFixeBarre, true);
    // Example: width 200, range 0 to 50, value 20 gives 200 * 20 / 50 = 80 filled pixels. The
    // product is taken in long long so it cannot overflow int, and a range of 0 or less gives no
    // bar instead of dividing by zero.
    const int etendue = maximum() - minimum();
    const int largeur =
        etendue > 0 ? static_cast<int>(static_cast<long long>(width()) * (value() - minimum()) / etendue) : 0;
    if (largeur > 0)
        DessinerEtire(peintre, Image_.copy(e.RectEtat(1)), QRect(0, 0, largeur, height()), kBordFixeBarre,
                      true);
    // The progress text (a percentage or a number, as the format says) over the picture, centred, in the
    // gauge's font and window-text colour.
    const QString texte = isTextVisible() ? text() : QString();
    // Nothing is drawn over the pictures when the text is hidden or the format yields an empty
    // string.
    if (texte.isEmpty()) return;
    peintre.setFont(font());
    peintre.setPen(palette().color(QPalette::WindowText));
    peintre.drawText(rect(), Qt::AlignCenter, texte);
}

// ---- slider, panels

TKSbsSkinSlider::TKSbsSkinSlider(QWidget* Parent) : TKSSkinnableSur<QSlider>(Qt::Horizontal, Parent) {
    resize(width(), 17);
    // Auto-fill lets the Window colour set by FondSkin paint the slider's background.
    setAutoFillBackground(true);
}

TKSbsSkinPanel::TKSbsSkinPanel(QWidget* Parent) : TKSSkinnableSur<QFrame>(Parent) {
    resize(width(), 17);
    setAutoFillBackground(true);
}

TKSbsSkinPanelEdit::TKSbsSkinPanelEdit(QWidget* Parent) : TKSbsSkinPanel(Parent) {
    // A fixed bold 8-point Arial in black, whatever the parent's font and palette.
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(8);
    police.setBold(true);
    setFont(police);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
}

void TKSbsSkinPanelEdit::ZoneClient(int Mode, QRect& Rect) const {
    // Starts from the frame's contents rectangle; the free function ZoneClient then adjusts it by
    // Mode.
    Rect = contentsRect();
    ::ZoneClient(Mode, Rect);
}

// ---- edits

TKSbsSkinEdit::TKSbsSkinEdit(QWidget* Parent) : TKSSkinnableSur<QLineEdit>(Parent) {
    resize(width(), 17);
}

TKSbsSkinEdit::~TKSbsSkinEdit() = default;

TKSSkinPopupMenu& TKSbsSkinEdit::CreerMenuEdition() {
    // The previous menu is destroyed before the new one is made; the state is a snapshot taken
    // now.
    Menu_.reset();
    Menu_ = std::make_unique<TKSSkinPopupMenu>();
    Menu_->PopupComponent = this;
    TEtatEdition etat;
    etat.PeutAnnuler = isUndoAvailable();
    etat.LectureSeule = isReadOnly();
    etat.PressePapiersTexte = PressePapiersAvecTexte();
    // Without a selection, the start falls back to the cursor's position and the length is 0.
    etat.DebutSelection = hasSelectedText() ? selectionStart() : cursorPosition();
    etat.LongueurSelection = static_cast<int>(selectedText().size());
    etat.LongueurTexte = static_cast<int>(text().size());
    // Each action holds a QPointer and does nothing once the edit has been destroyed.
    QPointer<TKSbsSkinEdit> edit(this);
    TActionsEdition actions;
    actions.Annuler = [edit] {
        if (edit) edit->undo();
    };
    actions.Couper = [edit] {
        if (edit) edit->cut();
    };
    actions.Copier = [edit] {
        if (edit) edit->copy();
    };
    actions.Coller = [edit] {
        if (edit) edit->paste();
    };
    actions.Supprimer = [edit] {
        if (edit) edit->del();
    };
    actions.SelectionnerTout = [edit] {
        if (edit) edit->selectAll();
    };
    RemplirMenuEdition(*Menu_, etat, actions);
    return *Menu_;
}

void TKSbsSkinEdit::contextMenuEvent(QContextMenuEvent* Evenement) {
    CreerMenuEdition().Popup(Evenement->globalPos().x(), Evenement->globalPos().y());
}

void TKSbsSkinEdit::focusOutEvent(QFocusEvent* Evenement) {
    // Home first, so that the start of the text shows.
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QKeyEvent relache(QEvent::KeyRelease, Qt::Key_Home, Qt::NoModifier);
    // The Home press and release are sent synchronously, so the edit has handled them before the
    // base focus-out handling runs.
    QApplication::sendEvent(this, &appui);
    QApplication::sendEvent(this, &relache);
    QLineEdit::focusOutEvent(Evenement);
}

TKSbsSkinPasswordEdit::TKSbsSkinPasswordEdit(QWidget* Parent) : TKSbsSkinEdit(Parent) {
    // Same as the skinned edit, with the text shown as password characters.
    setEchoMode(QLineEdit::Password);
}

// ---- plain skinned panel

TKSCustomSkinPanel::TKSCustomSkinPanel(QWidget* Parent)
    : TKSSkinnableSur<QFrame>(Parent), Transmetteur_(std::make_unique<TKSTransmetteurActivation>(this)) {
    setAutoFillBackground(true);
}

TKSCustomSkinPanel::~TKSCustomSkinPanel() = default;

// Unlike the template's SurSkin, no mask is set: only the background, then OnPostInitSkinData with
// the new skin, then a repaint.
void TKSCustomSkinPanel::SurSkin(TKSbsSkinData* SkinData) {
    FondSkin(this, SkinData);
    if (OnPostInitSkinData) OnPostInitSkinData(SkinData);
    update();
}

void TKSCustomSkinPanel::paintEvent(QPaintEvent* Evenement) {
    // The base painting comes first, so OnPaint draws over it with its own painter.
    TKSSkinnableSur<QFrame>::paintEvent(Evenement);
    if (OnPaint) {
        QPainter peintre(this);
        OnPaint(peintre);
    }
}

void TKSCustomSkinPanel::resizeEvent(QResizeEvent* Evenement) {
    // OnPreResize sees the panel before the base resize handling, OnPostResize after it.
    if (OnPreResize) OnPreResize(this);
    TKSSkinnableSur<QFrame>::resizeEvent(Evenement);
    if (OnPostResize) OnPostResize(this);
}

void TKSCustomSkinPanel::changeEvent(QEvent* Evenement) {
    if (Evenement->type() == QEvent::EnabledChange && GestionActivation) {
        // SurActivation is copied at each change, so a handler assigned later still takes effect;
        // nothing is passed on unless GestionActivation is set.
        Transmetteur_->SurActivation = SurActivation;
        Transmetteur_->TransmettreActivation(isEnabled());
    }
    TKSSkinnableSur<QFrame>::changeEvent(Evenement);
}

bool TKSCustomSkinPanel::event(QEvent* Evenement) {
    // The skin is looked up when the panel gets a parent and has no skin data yet; a panel that
    // already has skin data keeps it on reparenting.
    if (Evenement->type() == QEvent::ParentChange && parentWidget() != nullptr &&
        Skinnable_.GetKSSkinData() == nullptr)
        Skinnable_.ChercherSkin();
    return TKSSkinnableSur<QFrame>::event(Evenement);
}

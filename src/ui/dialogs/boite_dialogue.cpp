/*
 * Implements the borderless rounded dialog box: Construire builds the title band, a client panel
 * that can host a frame, and a panel of skinned buttons, and Executer runs the box modally on a
 * nested event loop. Disposer places nothing until all three panels exist, so Construire must run
 * before any layout. Button state is kept in parallel per-button arrays (controls, widths, enabled
 * flags, captions) indexed by the button enumeration. CreerBoutons rebuilds the controls, and
 * ArrangerBoutons and Disposer place them using the geometry functions. Size changes go through
 * SetClientWidth, SetClientHeight and ChangerHauteurTitre, which set a guard flag so that
 * resizeEvent skips its own layout pass. The skinned subclass replaces the band with the dialog
 * band and recolours the box on each skin change.
 */
#include "ui/dialogs/boite_dialogue.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <exception>

#include "foundation/services/ramasse_miettes.h"
#include "platform/application_plateforme.h"
#include "platform/text/chaine_ressource.h"
#include "ui/controls/dessin.h"
#include "ui/controls/panel_arrondi.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/dialogs/cadre.h"
#include "ui/dialogs/centrage_fenetre.h"
#include "ui/dialogs/retour_activation.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/texte_qt.h"

namespace {

// The predefined colour set of the unskinned box: colour 2 the form, colour 5 the band and the outline.
constexpr int kJeuBoiteDialogue = 8;

// Sets only the palette's Window role. The constructor turns automatic background filling off, so
// paintEvent fills the rounded region with this colour itself.
void FondBoite(QWidget* Boite, TCouleur Couleur) {
    QPalette p = Boite->palette();
    p.setColor(QPalette::Window, CouleurQt(Couleur));
    Boite->setPalette(p);
}

// Passes a failure the box survives to the program's handler, so that it is reported, not lost.
void SignalerEchecBouton() {
    // Runs only inside a catch block, where std::current_exception holds the failure of the button
    // being built. When no platform instance exists, nothing is reported.
    if (auto* application = plateforme::TApplicationPlateforme::Instance())
        application->TraiterException(std::current_exception());
}

}  // namespace

// Delegates to the constructor that builds nothing, then builds here with the base class's own
// Construire and CreerTitre.
TKSCustomBoiteDeDialogue::TKSCustomBoiteDeDialogue(QWidget* Proprietaire)
    : TKSCustomBoiteDeDialogue(Proprietaire, SansConstruction{}) {
    Construire({}, QString(), nullptr, QImage(), nullptr);
}

TKSCustomBoiteDeDialogue::TKSCustomBoiteDeDialogue(QWidget* Proprietaire, TKSBDBoutons Boutons,
                                                   TKSbsSkinData* SkinData, const QImage& Image,
                                                   const TClasseCadre* ClasseCadre, const QString& Caption)
    : TKSCustomBoiteDeDialogue(Proprietaire, SansConstruction{}) {
    // A frame class without a registered description throws EResNotFound from DefinirCadre, and
    // the exception leaves this constructor.
    Construire(Boutons, Caption, SkinData, Image, ClasseCadre);
}

// Creates only the frameless dialog window and the rounded-shape object. Every child pointer stays
// null, so Disposer returns early until Construire has run.
TKSCustomBoiteDeDialogue::TKSCustomBoiteDeDialogue(QWidget* Proprietaire, SansConstruction)
    : QWidget(Proprietaire, Qt::Dialog | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      TKSSkinnableDelegue(this),
      Arrondi_(std::make_unique<TKSCustomArrondi>(this)) {
    TRetourActivation::Attacher(*this);
}

TKSCustomBoiteDeDialogue::~TKSCustomBoiteDeDialogue() {
    // Ends a modal run that is still in progress, so that Executer's nested loop returns. Executer
    // then finds its QPointer guard cleared and answers 0 without touching the box.
    if (Boucle_) Boucle_->quit();
    delete Cadre_;
    Cadre_ = nullptr;
    LibererBoutons();
    // The rounded object and the skin link are detached in this body, before the QWidget base
    // destructor deletes the remaining children.
    Arrondi_->DetacherControle();
    Skinnable_.Detacher(false);
}

void TKSCustomBoiteDeDialogue::Construire(TKSBDBoutons Boutons, const QString& Caption,
                                          TKSbsSkinData* SkinData, const QImage& Image,
                                          const TClasseCadre* ClasseCadre) {
    // Both guard flags start cleared, so every resize raised during building runs a full layout.
    ChangementHauteur_ = ChangementLargeur_ = false;
    const TJeuxCouleurs& jeu = JeuPredefini(kJeuBoiteDialogue);

    TKSCustomArrondi& a = *Arrondi_;
    a.Chargement = true;
    a.SetRayonCourbure(8);
    a.SetParentRayonCourbure(false);
    a.SetParentCoinsArrondis(false);
    a.SetBordure(true);
    a.SetLargeurBordure(2);
    a.CouleurBordure().SetCouleurActive(jeu[5]);
    a.Chargement = false;
    // Records the radius left by the settings above, 8 here, which RayonInitial() answers
    // afterwards.
    RayonInitial_ = a.RayonCourbure();

    // Until the real handler is installed further down, a skin change does nothing. The skin
    // passed in is applied below and the buttons are then arranged explicitly.
    Skinnable_.SetSurChangementSkin([](TKSbsSkinData*) {});

    setAttribute(Qt::WA_StyledBackground, false);
    setAutoFillBackground(false);
    // Only a starting size: AjusterTaille later replaces it with the size that fits the hosted
    // area.
    resize(424, 211);

    TitreAffiche_ = true;
    // CreerTitre is virtual but is called during construction. Subclasses therefore build through
    // SansConstruction and call Construire themselves, so that their override is the one used.
    Titre_ = CreerTitre();
    Titre_->setParent(this);
    // The band reports its own height changes. ChangerHauteurTitre then grows or shrinks the
    // window by the difference.
    Titre_->SurHauteurChange = [this](QWidget*, int Ancienne, int Nouvelle) {
        ChangerHauteurTitre(Ancienne, Nouvelle);
    };
    Titre_->show();

    PanelClient_ = new TKSCustomPanelArrondi(this);
    PanelClient_->Arrondi().Chargement = true;
    PanelClient_->Arrondi().SetParentRayonCourbure(false);
    PanelClient_->Arrondi().SetParentCoinsArrondis(false);
    // A default TCoinsArrondis gives square corners, so Geometrie counts no rounded-border inset
    // for the client panel.
    PanelClient_->Arrondi().SetCoinsArrondis(TCoinsArrondis());
    PanelClient_->Arrondi().Chargement = false;
    PanelClient_->show();
    Cadre_ = nullptr;

    FondBoite(this, jeu[2]);
    // SetCaption dereferences Titre_, so it can only run after the band has been created.
    SetCaption(Caption);

    Boutons_ = {};
    Choix_ = KSBAucun;
    LibererBoutons();
    // Every button starts enabled and with a width of 0. CreerBoutons fills in the width of each
    // control it makes.
    Largeurs_.fill(0);
    Actifs_.fill(true);
    for (auto& evenement : OnClickBouton)
        evenement = nullptr;
    // Captions are read here, once, for every button from KSBYes to KSBInterrompre, shown or not.
    // A later change of the string loader therefore never reaches them.
    for (int b = KSBYes; b <= KSBInterrompre; ++b)
        Captions_[b] = ChaineRessourceQt(ChaineBouton(static_cast<TKSBDBouton>(b)));

    PanelBoutons_ = new QWidget(this);
    PanelBoutons_->setAutoFillBackground(false);
    PanelBoutons_->show();

    // The first layout, now that the band, the client panel and the button panel all exist.
    Disposer();
    if (SkinData != nullptr) {
        SetKSSkinData(SkinData);
        ArrangerBoutons();
    }
    Skinnable_.SetSurChangementSkin([this](TKSbsSkinData*) { ArrangerBoutons(); });

    // SetBoutons reaches ArrangerBoutons through CreerBoutons, so each branch arranges the row
    // exactly once.
    if (!Boutons.Vide())
        SetBoutons(Boutons);
    else
        ArrangerBoutons();
    if (!Image.isNull()) SetImage(Image);
    // With a frame class the box fits the frame. Otherwise AjusterTaille sets the default 300 x
    // 100 hosted area.
    if (ClasseCadre != nullptr)
        DefinirCadre(ClasseCadre);
    else
        AjusterTaille();
    Disposer();
}

// The plain band uses Arial 9 bold in white on colour 5 of set 8. ReglerTitre then adds the
// settings it shares with the skinned band.
TKSCustomPanelTitre* TKSCustomBoiteDeDialogue::CreerTitre() {
    auto* titre = new TKSPanelTitre(this);
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(9);
    police.setBold(true);
    titre->setFont(police);
    QPalette p = titre->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    titre->setPalette(p);
    titre->SetColor(JeuPredefini(kJeuBoiteDialogue)[5]);
    ReglerTitre(*titre);
    return titre;
}

void TKSCustomBoiteDeDialogue::ReglerTitre(TKSCustomPanelTitre& Titre) {
    Titre.SetBoutonAide(false);
    Titre.SetBoutonFermer(true);
    Titre.SetBoutonConfiguration(false);
    Titre.SetImage(QImage());
    Titre.SetVertAutoSize(true);
    Titre.SetVerticalAlignment(TAlignementVerticalTitre::Centre);
    Titre.SetBasculeCours(false);
    Titre.SetDegrade(false);
    Titre.Arrondi().SetParentRayonCourbure(true);
    Titre.Arrondi().SetParentCoinsArrondis(true);
    // The help and configuration buttons forward to the box's events, with the box as sender. The
    // close button first picks a result through FermerParTitre.
    Titre.OnAideClick = [this](QWidget*) {
        if (OnBoutonAideTitreClick) OnBoutonAideTitreClick(this);
    };
    Titre.OnFermerClick = [this](QWidget*) { FermerParTitre(); };
    Titre.OnConfigurationClick = [this](QWidget*) {
        if (OnBoutonConfigutationTitreClick) OnBoutonConfigutationTitreClick(this);
    };
}

// ---- buttons

TKSbsSkinButton* TKSCustomBoiteDeDialogue::Bouton(TKSBDBouton Bouton) const {
    // KSBAucun and out-of-range values give nullptr. Any other value gives the stored control,
    // which is null when that button was never built.
    return Bouton > KSBAucun && Bouton < kNombreBoutonsBD ? Controles_[Bouton] : nullptr;
}

void TKSCustomBoiteDeDialogue::SetBoutons(TKSBDBoutons Valeur) {
    // KSBAucun is removed, so {KSBAucun} yields an empty set: no controls and a button row of
    // height 0.
    Boutons_ = Valeur.Retirer(KSBAucun);
    CreerBoutons();
}

bool TKSCustomBoiteDeDialogue::BoutonActif(TKSBDBouton Bouton) const {
    // Unlike the other accessors, this one accepts KSBAucun (index 0), whose flag is also set at
    // construction.
    return Bouton >= 0 && Bouton < kNombreBoutonsBD && Actifs_[Bouton];
}

void TKSCustomBoiteDeDialogue::SetBoutonActif(TKSBDBouton Bouton, bool Valeur) {
    // The flag is stored even when the control does not exist. CreerBoutons applies it to each new
    // control, so a disabled button stays disabled through SetBoutons.
    if (Bouton <= KSBAucun || Bouton >= kNombreBoutonsBD) return;
    Actifs_[Bouton] = Valeur;
    if (Controles_[Bouton]) Controles_[Bouton]->setEnabled(Valeur);
}

QString TKSCustomBoiteDeDialogue::CaptionBouton(TKSBDBouton Bouton) const {
    return Bouton > KSBAucun && Bouton < kNombreBoutonsBD ? Captions_[Bouton] : QString();
}

void TKSCustomBoiteDeDialogue::LibererBoutons() {
    // Each slot is set back to null so that Bouton() and the layout loops skip it. Construits_ is
    // emptied to match.
    for (TKSbsSkinButton*& b : Controles_) {
        delete b;
        b = nullptr;
    }
    Construits_ = {};
}

void TKSCustomBoiteDeDialogue::CreerBoutons() {
    // The panel stays hidden while the controls are deleted and rebuilt, then gets back its
    // earlier visibility rather than being forced visible.
    const bool visible = PanelBoutons_->isVisibleTo(this);
    PanelBoutons_->hide();
    LibererBoutons();
    // Controls are made from the highest enumeration value down. A failure is caught per button:
    // only that button leaves Boutons_, and the failure is reported.
    for (int i = KSBInterrompre; i >= KSBYes; --i) {
        const auto b = static_cast<TKSBDBouton>(i);
        if (!Boutons_.Contient(b)) continue;
        TKSbsSkinButton* bouton = nullptr;
        try {
            bouton = new TKSbsSkinButton(PanelBoutons_);
            if (TKSbsSkinData* skin = GetKSSkinData()) bouton->SetKSSkinData(skin);
            // The box sizes and places its buttons itself.
            bouton->CharteGraphique = false;
            bouton->SetCaption(Captions_[b]);
            bouton->OnClick = [this, b](QWidget*) { CliquerBouton(b); };
            bouton->setEnabled(Actifs_[b]);
            // The button's own charter width is recorded and applied. ArrangerBoutons places the
            // button using this width.
            Largeurs_[b] = bouton->LargeurCharte();
            bouton->resize(Largeurs_[b], bouton->height());
            bouton->show();
            Controles_[b] = bouton;
            Construits_.Ajouter(b);
        } catch (const std::exception&) {
            delete bouton;
            Boutons_.Retirer(b);
            SignalerEchecBouton();
        }
    }
    // Tab order follows enumeration value, not creation order. For example, the set Yes, No,
    // Cancel tabs in that order.
    QWidget* precedent = nullptr;
    for (int i = KSBYes; i <= KSBInterrompre; ++i) {
        if (Controles_[i] == nullptr) continue;
        if (precedent) QWidget::setTabOrder(precedent, Controles_[i]);
        precedent = Controles_[i];
    }
    ArrangerBoutons();
    PanelBoutons_->setVisible(visible);
}

void TKSCustomBoiteDeDialogue::ArrangerBoutons() {
    // The row is computed from the buttons actually built, so a button that failed leaves no gap.
    // With skin data the buttons touch; without it each gets 2 extra pixels and a 2-pixel gap.
    const TRangeeBoutons r = ::ArrangerBoutons(Construits_, Largeurs_, GetKSSkinData() != nullptr);
    PanelBoutons_->resize(r.LargeurPanel, r.HauteurPanel);
    // The minimum width is the row's width plus 16, so SetClientWidth cannot make the box narrower
    // than its buttons.
    setMinimumWidth(r.LargeurMinimale);
    AjusterTaille();
    // The buttons keep their distance to the panel's right edge when the layout widens it.
    XSuivant_ = r.LargeurPanel;
    // Each row left position is shifted by the difference between the panel's actual width and the
    // row's width. For example, a 300-wide panel with a 246-wide row shifts each button 54 pixels
    // right, so Cancel at 156 moves to 210 and ends at 300.
    for (int i = KSBInterrompre; i >= KSBYes; --i) {
        if (Controles_[i] == nullptr) continue;
        Controles_[i]->setGeometry(PanelBoutons_->width() - r.LargeurPanel + r.Gauche[i], 0, Largeurs_[i],
                                   Controles_[i]->height());
        // After the loop, XSuivant_ holds the leftmost built button's left in row coordinates, or
        // the row's width when no button was built.
        XSuivant_ = r.Gauche[i];
    }
}

void TKSCustomBoiteDeDialogue::FocaliserBouton(TKSBDBouton Bouton) {
    if (TKSbsSkinButton* b = this->Bouton(Bouton))
        b->setFocus(Qt::OtherFocusReason);
    else
        PanelBoutons_->setFocus(Qt::OtherFocusReason);
}

void TKSCustomBoiteDeDialogue::CliquerBouton(TKSBDBouton Bouton) {
    if (Bouton <= KSBAucun || Bouton >= kNombreBoutonsBD) return;
    // The choice is stored before the event runs and the box closes. The event fires only for a
    // button in the current set, but any value from 1 to 10 closes the box with that choice.
    Choix_ = Bouton;
    if (Boutons_.Contient(Bouton) && OnClickBouton[Bouton]) OnClickBouton[Bouton](this);
    close();
}

void TKSCustomBoiteDeDialogue::FermerParTitre() {
    // For example, {Yes, No} gives No, {Yes, No, Cancel} gives Cancel, and {OK} or an empty set
    // gives KSBFermer.
    Choix_ = BoutonFermetureTitre(Boutons_);
    if (OnBoutonFermerTitreClick) OnBoutonFermerTitreClick(this);
    close();
}

// ---- hosted frame and size

void TKSCustomBoiteDeDialogue::DefinirCadre(const TClasseCadre* Classe) {
    // The old frame is removed first and the box falls back to 300 x 100. If CreerCadre then
    // throws, the box is left without a frame at the default size.
    if (Cadre_ != nullptr) {
        delete Cadre_;
        Cadre_ = nullptr;
        AjusterTaille();
    }
    if (Classe == nullptr) return;
    // The frame becomes a child of the client panel. Disposer sizes it to the panel, minus any
    // rounded border.
    Cadre_ = CreerCadre(*Classe, PanelClient_);
    Cadre_->show();
    AjusterTaille();
}

void TKSCustomBoiteDeDialogue::AjusterTaille() {
    // Sets the width first, then the height. Each step computes the window size from the other
    // dimension's current hosted value.
    const QSize taille = Cadre_ ? Cadre_->size() : QSize(300, 100);
    SetClientWidth(taille.width());
    SetClientHeight(taille.height());
    Disposer();
}

// Gathers the inputs of the geometry functions from the live widgets. BordureClientArrondie keeps
// its default unless the client panel has rounded corners.
TGeometrieBoiteDialogue TKSCustomBoiteDeDialogue::Geometrie() const {
    TGeometrieBoiteDialogue g;
    g.Taille = size();
    g.AvecTitre = TitreAffiche_ && Titre_ != nullptr;
    g.HauteurTitre = Titre_ ? Titre_->height() : 0;
    g.AvecBoutons = !Boutons_.Vide();
    g.HauteurPanelBoutons = PanelBoutons_ ? PanelBoutons_->height() : 0;
    if (PanelClient_ && !(PanelClient_->Arrondi().CoinsArrondis() == TCoinsArrondis()))
        g.BordureClientArrondie = static_cast<int>(PanelClient_->Arrondi().LargeurBordure());
    return g;
}

int TKSCustomBoiteDeDialogue::ClientHeight() const {
    return TailleHebergee(Geometrie()).height();
}

int TKSCustomBoiteDeDialogue::ClientWidth() const {
    return TailleHebergee(Geometrie()).width();
}

// Computes the window height for the wanted hosted height at the current hosted width. The guard
// flag stops resizeEvent's layout, which runs once afterwards. For example, with a 22-high band
// and a 30-high row, a hosted height of 100 gives a window 176 high.
void TKSCustomBoiteDeDialogue::SetClientHeight(int Valeur) {
    const TGeometrieBoiteDialogue g = Geometrie();
    ChangementHauteur_ = true;
    resize(width(), TailleFenetrePour(g, {TailleHebergee(g).width(), Valeur}).height());
    ChangementHauteur_ = false;
    Disposer();
}

void TKSCustomBoiteDeDialogue::SetClientWidth(int Valeur) {
    const TGeometrieBoiteDialogue g = Geometrie();
    ChangementLargeur_ = true;
    // The width set here is still bounded by the minimum width that ArrangerBoutons set.
    resize(TailleFenetrePour(g, {Valeur, TailleHebergee(g).height()}).width(), height());
    ChangementLargeur_ = false;
    Disposer();
}

void TKSCustomBoiteDeDialogue::ChangerHauteurTitre(int Ancienne, int Nouvelle) {
    // The band's auto-size keeps the hosted height: the window takes the difference.
    if (!TitreAffiche_ || Ancienne == Nouvelle) return;
    ChangementHauteur_ = true;
    // For example, a band growing from 22 to 36 adds 14 to the window and leaves the hosted height
    // unchanged. No layout runs here: this is reached from Disposer through the band's own layout,
    // and Disposer reads the geometry again right after.
    resize(width(), height() + Nouvelle - Ancienne);
    ChangementHauteur_ = false;
}

void TKSCustomBoiteDeDialogue::Disposer() {
    // Returns while any of the three panels is missing, which is the case for resizes that happen
    // during construction.
    if (Titre_ == nullptr || PanelClient_ == nullptr || PanelBoutons_ == nullptr) return;
    Arrondi_->SetRegionAJour(true);
    if (TitreAffiche_) {
        const QRect bande = RectangleTitreBD(Geometrie());
        // The band keeps its own height; only its position and width come from the geometry.
        Titre_->setGeometry(bande.x(), bande.y(), bande.width(), Titre_->height());
        // The band's auto-size may change its height, and the window's with it.
        Titre_->Disposer();
    }
    // The geometry is read again because the band's layout may have just resized the window.
    const TGeometrieBoiteDialogue g = Geometrie();
    PanelClient_->setGeometry(RectangleClientBD(g));
    if (Cadre_) {
        const int b = g.BordureClientArrondie;
        // The frame fills the panel, inset by the rounded border on every side. For example, a
        // border of 1 on a 300 x 100 panel gives 298 x 98.
        Cadre_->setGeometry(PanelClient_->rect().adjusted(b, b, -b, -b));
    }
    if (!Boutons_.Vide()) {
        const int ancienne = PanelBoutons_->width();
        PanelBoutons_->setGeometry(RectanglePanelBoutonsBD(g));
        // Buttons anchored to the right edge follow it.
        const int ecart = PanelBoutons_->width() - ancienne;
        if (ecart != 0)
            for (TKSbsSkinButton* bouton : Controles_)
                if (bouton) bouton->move(bouton->x() + ecart, bouton->y());
    } else {
        // With no buttons, the panel shrinks to zero size at the bottom-left corner inside the
        // border.
        PanelBoutons_->setGeometry(kBordureBoiteDialogue, height() - kBordureBoiteDialogue, 0, 0);
    }
    update();
}

// ---- band and caption

QString TKSCustomBoiteDeDialogue::Caption() const {
    return Titre_ ? Titre_->Caption() : QString();
}

void TKSCustomBoiteDeDialogue::SetCaption(const QString& Valeur) {
    // Sets both the native window title and the band's text. Caption reads the text back from the
    // band.
    setWindowTitle(Valeur);
    Titre_->SetCaption(Valeur);
}

bool TKSCustomBoiteDeDialogue::Aide() const {
    // Like the other band accessors below it, this dereferences Titre_ without a check, so it
    // needs a built box. Only Caption accepts a null band.
    return Titre_->BoutonAide();
}

void TKSCustomBoiteDeDialogue::SetAide(bool Valeur) {
    Titre_->SetBoutonAide(Valeur);
}

bool TKSCustomBoiteDeDialogue::Configuration() const {
    return Titre_->BoutonConfiguration();
}

void TKSCustomBoiteDeDialogue::SetConfiguration(bool Valeur) {
    Titre_->SetBoutonConfiguration(Valeur);
}

bool TKSCustomBoiteDeDialogue::BoutonFermerTitre() const {
    return Titre_->BoutonFermer();
}

void TKSCustomBoiteDeDialogue::SetBoutonFermerTitre(bool Valeur) {
    Titre_->SetBoutonFermer(Valeur);
}

QImage TKSCustomBoiteDeDialogue::Image() const {
    return Titre_->Image();
}

void TKSCustomBoiteDeDialogue::SetImage(const QImage& Valeur) {
    Titre_->SetImage(Valeur);
}

QString TKSCustomBoiteDeDialogue::Inutilise() {
    // The fixed text returned by the Color, BorderWidth, BorderIcons and BorderStyle getters.
    return QStringLiteral("Inutilis\u00E9");
}

void TKSCustomBoiteDeDialogue::AjouterBoutonTitre(int Position, const QString& Nom) {
    Titre_->AjouterBouton(Position, Nom);
}

void TKSCustomBoiteDeDialogue::SupprimerBoutonTitre(const QString& Nom) {
    Titre_->SupprimerBouton(Nom);
}

// ---- modal run

int TKSCustomBoiteDeDialogue::Executer(bool) {
    // The choice is reset first, so a close by Escape or by the window system answers
    // ResultatModal(KSBAucun), which is 0, even after an earlier run chose a button.
    Choix_ = KSBAucun;
    // The guard clears if the box is deleted during the run. The destructor quits the loop, and
    // after that no member may be touched.
    QPointer<TKSCustomBoiteDeDialogue> garde(this);
    QEventLoop boucle;
    // The enclosing run's loop pointer is saved and restored, so nested Executer calls unwind in
    // order.
    QEventLoop* englobante = Boucle_;
    Boucle_ = &boucle;
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    // The idle step, the services and the sockets keep running in the nested loop.
    if (isVisible()) ExecuterAttenteImbriquee([&] { return boucle.exec(QEventLoop::DialogExec); });
    // Boucle_ is not restored in this case because the box no longer exists.
    if (!garde) return 0;
    Boucle_ = englobante;
    return ResultatModal(Choix_);
}

// ---- events

void TKSCustomBoiteDeDialogue::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    // Clips to the rounded region so the corners outside it stay unpainted, fills with the Window
    // colour set by FondBoite or by the skin, then draws the outline on top.
    Arrondi_->AssurerRegion(true, rect());
    peintre.setClipRegion(Arrondi_->Region());
    peintre.fillRect(rect(), palette().color(QPalette::Window));
    Arrondi_->PeindreContour(true, peintre, rect());
}

void TKSCustomBoiteDeDialogue::resizeEvent(QResizeEvent* Evenement) {
    QWidget::resizeEvent(Evenement);
    // The region is recomputed at the new size. Layout is skipped while the guarded setters
    // resize, because they lay out afterwards themselves or are called from Disposer.
    Arrondi_->SetRegionAJour(true);
    if (!ChangementHauteur_ && !ChangementLargeur_) Disposer();
}

void TKSCustomBoiteDeDialogue::showEvent(QShowEvent* Evenement) {
    // Each time the program shows it, over the main window.
    if (!Evenement->spontaneous()) CentrerSurFenetrePrincipale(*this);
    QWidget::showEvent(Evenement);
}

void TKSCustomBoiteDeDialogue::closeEvent(QCloseEvent* Evenement) {
    QWidget::closeEvent(Evenement);
    // The loop quits only when the close was accepted, so a subclass that ignores the close keeps
    // the run going.
    if (Evenement->isAccepted() && Boucle_) Boucle_->quit();
}

void TKSCustomBoiteDeDialogue::hideEvent(QHideEvent* Evenement) {
    // Hidden by the program without a close: the modal run ends too, rather than wait on an unseen box.
    if (!Evenement->spontaneous() && Boucle_) Boucle_->quit();
    QWidget::hideEvent(Evenement);
}

void TKSCustomBoiteDeDialogue::keyPressEvent(QKeyEvent* Evenement) {
    // Only a plain Escape closes the box; with modifiers the key goes to the base. Closing leaves
    // the choice as it is, which Executer reset to KSBAucun.
    if (Evenement->key() == Qt::Key_Escape && Evenement->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(Evenement);
}

void TKSCustomBoiteDeDialogue::mousePressEvent(QMouseEvent* Evenement) {
    if (Evenement->button() != Qt::LeftButton) return QWidget::mousePressEvent(Evenement);
    // Any point of the box not taken by a control moves it.
    QWindow* fenetre = windowHandle();
    // When the window system takes over the move, no manual tracking starts; otherwise the box
    // follows the mouse by hand.
    if (fenetre && fenetre->startSystemMove()) return;
    DeplacementManuel_ = true;
    // The press point's offset from the window origin in screen coordinates. For example, a press
    // at (120, 105) with the box at (100, 100) gives (20, 5), and moving the mouse to (150, 117)
    // puts the box at (130, 112).
    DepartDeplacement_ = Evenement->globalPosition().toPoint() - pos();
}

void TKSCustomBoiteDeDialogue::mouseMoveEvent(QMouseEvent* Evenement) {
    if (DeplacementManuel_ && (Evenement->buttons() & Qt::LeftButton)) {
        move(Evenement->globalPosition().toPoint() - DepartDeplacement_);
        return;
    }
    QWidget::mouseMoveEvent(Evenement);
}

void TKSCustomBoiteDeDialogue::mouseReleaseEvent(QMouseEvent* Evenement) {
    if (Evenement->button() == Qt::LeftButton) DeplacementManuel_ = false;
    QWidget::mouseReleaseEvent(Evenement);
}

// ---- skinned box

TKSCustomSkinBoiteDeDialogue::TKSCustomSkinBoiteDeDialogue(QWidget* Proprietaire)
    : TKSCustomSkinBoiteDeDialogue(Proprietaire, {}, nullptr, QImage(), nullptr, QString()) {}

TKSCustomSkinBoiteDeDialogue::TKSCustomSkinBoiteDeDialogue(QWidget* Proprietaire, TKSBDBoutons Boutons,
                                                           TKSbsSkinData* SkinData, const QImage& Image,
                                                           const TClasseCadre* ClasseCadre,
                                                           const QString& Caption)
    : TKSBoiteDeDialogueGenerale(Proprietaire, SansConstruction{}) {
    // Construire runs here so that this class's CreerTitre makes the dialog band. InstallerSkin
    // then replaces the handler Construire installed, so a skin change recolours the box as well
    // as rearranging the buttons.
    Construire(Boutons, Caption, SkinData, Image, ClasseCadre);
    InstallerSkin();
}

// Leaves building to a further subclass, which must call Construire and then InstallerSkin.
TKSCustomSkinBoiteDeDialogue::TKSCustomSkinBoiteDeDialogue(QWidget* Proprietaire, SansConstruction)
    : TKSBoiteDeDialogueGenerale(Proprietaire, SansConstruction{}) {}

TKSCustomSkinBoiteDeDialogue::~TKSCustomSkinBoiteDeDialogue() = default;

void TKSCustomSkinBoiteDeDialogue::InstallerSkin() {
    Skinnable_.SetSurChangementSkin([this](TKSbsSkinData* s) { AppliquerSkin(s); });
    // Skin data attached during Construire reached only the base handler, so it is applied here.
    if (TKSbsSkinData* s = GetKSSkinData()) AppliquerSkin(s);
}

TKSSkinPanelTitreDlg* TKSCustomSkinBoiteDeDialogue::TitreDlg() const {
    // nullptr when the band was made by a CreerTitre other than this class's.
    return dynamic_cast<TKSSkinPanelTitreDlg*>(Titre());
}

TKSCustomPanelTitre* TKSCustomSkinBoiteDeDialogue::CreerTitre() {
    auto* titre = new TKSSkinPanelTitreDlg(this);
    // Font and colours come from the skin; only the size is the box's.
    QFont police = titre->font();
    police.setPointSize(9);
    titre->setFont(police);
    ReglerTitre(*titre);
    return titre;
}

void TKSCustomSkinBoiteDeDialogue::AppliquerSkin(TKSbsSkinData* SkinData) {
    // Takes the background from colour 0 and the outline from colour 5 of the skin's set. The
    // buttons are rearranged because skin data changes the row's spacing.
    if (SkinData == nullptr) return;
    const TJeuxCouleurs& jeu = SkinData->SkinJeuxCouleurs();
    FondBoite(this, jeu[0]);
    Arrondi().CouleurBordure().SetCouleurActive(jeu[5]);
    ArrangerBoutons();
}

void TKSCustomSkinBoiteDeDialogue::changeEvent(QEvent* Evenement) {
    if (Evenement->type() == QEvent::ActivationChange) {
        // The band shows itself active or inactive according to the box's activation, and the box
        // repaints.
        if (TKSSkinPanelTitreDlg* titre = TitreDlg()) titre->SetActive(isActiveWindow());
        update();
    }
    TKSBoiteDeDialogueGenerale::changeEvent(Evenement);
}

TKSCustomBoiteDeDialogue* BoiteDeDialogueParente(QWidget* Controle) {
    // The walk starts at the parent and stops at the first window. The box itself, or a control in
    // some other top-level window, gives nullptr; a control inside a hosted frame finds the box
    // through the frame and the client panel.
    if (Controle == nullptr || Controle->isWindow()) return nullptr;
    for (QWidget* w = Controle->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* boite = dynamic_cast<TKSCustomBoiteDeDialogue*>(w)) return boite;
        if (w->isWindow()) break;
    }
    return nullptr;
}

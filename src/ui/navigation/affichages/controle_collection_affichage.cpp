/*
 * Implements a strip of graphical tabs (TKSControleCollectionAffichage) over one display
 * collection, with one TGraphicTab child for each visible object. The tabs ignore the mouse; the
 * strip finds the topmost tab under the pointer by its region and forwards hover, press, release,
 * tooltip and context-menu events to it. Disposer measures every caption, picks a caption mode,
 * then places and stacks the tabs through the regles_onglets helpers. One process-wide hover
 * timer, bound to the hovered tab, opens and closes drop-down menus of an object's children
 * through DecisionTic. The strip owns those menus and frees each one from the event loop after it
 * closes.
 */
#include "ui/navigation/affichages/controle_collection_affichage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <chrono>
#include <optional>

#include "ui/controls/dessin_texte.h"
#include "ui/controls/horloge_ui.h"
#include "ui/controls/menus/fenetre_menu.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/navigation/affichages/collection_affichage.h"
#include "ui/navigation/affichages/objet_affichage.h"
#include "ui/navigation/affichages/regles_onglets.h"

using namespace regles_onglets;

namespace {

// The hover timer of every strip of the process: the hovered tab it is bound to, the time the last
// drop-down menu closed and the hover counted so far.
struct TUTabTimer {
    // QPointer clears itself when the tab widget is destroyed, so a tick after that sees nullptr
    // and stops the hover.
    QPointer<TGraphicTab> Onglet;
    // Empty until a menu has closed; it is handed to DecisionTic on each tick.
    std::optional<std::int64_t> DerniereFermeture;
    // Passed to DecisionTic on each tick; LierSurvol and ArreterSurvol reset it to 0.
    int Compteur = 0;
    std::unique_ptr<IKSMinuterie> Minuterie;
};

std::unique_ptr<TUTabTimer>& TimerOngletsProcessus() {
    // Created on demand by LierSurvol or MenuFerme and freed by LibererTimerOnglets, so callers
    // other than the tick check it for nullptr.
    static std::unique_ptr<TUTabTimer> timer;
    return timer;
}

// Installed by DefinirHorloge; when null or empty, the system UI clock and steady_clock
// milliseconds are used.
IKSHorloge* gHorlogeOnglets = nullptr;
std::function<std::int64_t()> gMaintenantOnglets;
// Process-wide: while it is set, tab clicks and menu picks activate nothing.
bool gPlacementBoutonsOnglets = false;

void LibererTimerOnglets() {
    TimerOngletsProcessus().reset();
}

// Closes the open popup menus, submenus first.
void FermerPopupsOnglets() {
    // Closing the innermost popup lets the next pass find its parent; the loop stops when no popup
    // is left, or after 16 passes.
    for (int i = 0; i < 16; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr) return;
        popup->close();
    }
}

bool PopupOuvertOnglets() {
    QWidget* popup = QApplication::activePopupWidget();
    return popup != nullptr && popup->isVisible();
}

void TicSurvolOnglets() {
    TUTabTimer& timer = *TimerOngletsProcessus();
    TGraphicTab* onglet = timer.Onglet;
    // The bound tab was destroyed, so the hover is dropped.
    if (onglet == nullptr) {
        TKSControleCollectionAffichage::ArreterSurvol();
        return;
    }
    // While the button is held on the tab, no menu action is taken.
    if (onglet->SourisBas()) return;
    TKSControleCollectionAffichage& bande = onglet->Bande();
    const QPoint point = QCursor::pos();
    QWidget* sous = QApplication::widgetAt(point);
    TEntreeTic entree;
    entree.MenuVisible = PopupOuvertOnglets();
    // The pointer counts as on the strip when it is over the strip itself or any of its
    // descendants, tabs included.
    entree.PointeurSurBande = sous != nullptr && (sous == &bande || bande.isAncestorOf(sous));
    entree.PointeurDansOnglet = onglet->ContientPoint(onglet->mapFromGlobal(point));
    entree.PointeurDansZoneMenu = onglet->DansZoneMenu(point);
    // Any widget inside a popup window counts as being on the menu.
    entree.PointeurSurMenu = sous != nullptr && sous->window()->windowType() == Qt::Popup;
    entree.DerniereFermeture = timer.DerniereFermeture;
    entree.Maintenant = TKSControleCollectionAffichage::Maintenant();
    // DecisionTic decides from this snapshot and the count; the switch only carries out its
    // answer.
    switch (DecisionTic(entree, timer.Compteur)) {
        case TActionTic::Rien:
            break;
        case TActionTic::FermerMenu:
            FermerPopupsOnglets();
            break;
        case TActionTic::OuvrirMenu:
            // The menu opens at the pointer, in tab coordinates; OuvrirMenu still requires the
            // point to be inside the tab's region.
            onglet->OuvrirMenu(onglet->mapFromGlobal(point));
            break;
        case TActionTic::Quitter:
            onglet->SourisQuitte();
            break;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TGraphicTab

TGraphicTab::TGraphicTab(TKSControleCollectionAffichage& Bande, TObjetAffichage& Objet)
    : QWidget(&Bande), Bande_(Bande), Objet_(Objet) {
    // The strip finds the tab under the pointer and hands it the mouse (the tabs overlap and answer hit
    // tests by their region).
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

TGraphicTab::~TGraphicTab() = default;

void TGraphicTab::SetTexte(const QString& Texte) {
    // An unchanged text skips the repaint, so Disposer can reassign every caption on each layout
    // without repainting every tab.
    if (Texte == Texte_) return;
    Texte_ = Texte;
    update();
}

QString TGraphicTab::LibelleMode(int Mode) const {
    // Mode 1 uses the short caption when one is set; every other mode, and an empty short caption,
    // fall back to Libelle.
    if (Mode == 1 && !Objet_.LibelleCourt.empty()) return QString::fromStdString(Objet_.LibelleCourt);
    return QString::fromStdString(Objet_.Libelle);
}

int TGraphicTab::LargeurTexte(int Mode) const {
    // Measured in the widest of the fonts the caption is painted in: the current and the hovered tab's are
    // bold, and a tab sized for its plain caption would cut them.
    const QString libelle = LibelleMode(Mode);
    int largeur = 0;
    for (const QFont& police : {font(), Bande_.PoliceCourante, Bande_.PoliceSurvol})
        largeur = std::max(largeur, TKSRetaillageObjet::LargeurTexte(police, libelle, Bande_.Mesureur));
    // LargeurTexteTab adds the margin and the curvature to the widest measure.
    return LargeurTexteTab(largeur, Bande_.MargeTexte(), Bande_.RayonCourbure());
}

int TGraphicTab::LargeurBase() const {
    // Sized for the strip's current caption mode.
    return TGraphicTab::LargeurTexte(Bande_.ModeLibelle());
}

QRegion TGraphicTab::CreerRegion() const {
    return RegionTab(width(), height(), Bande_.RayonCourbure());
}

TCouleur TGraphicTab::CouleurSurvol() const {
    return Objet_.CouleurCourant();
}

QPoint TGraphicTab::PositionTexte(int HauteurTexte) const {
    return PositionTexteTab(Bande_.MargeTexte(), height(), HauteurTexte);
}

QPoint TGraphicTab::PositionMenu() const {
    // Menus drop from the tab's bottom-left corner, in screen coordinates.
    return mapToGlobal(QPoint(0, height()));
}

bool TGraphicTab::DansZoneMenu(QPoint) const {
    // A base tab has no menu zone, so its ticks always see PointeurDansZoneMenu false.
    return false;
}

bool TGraphicTab::ContientPoint(QPoint Point) const {
    return Region_.contains(Point);
}

void TGraphicTab::resizeEvent(QResizeEvent* Evenement) {
    // The region follows the size so that hit tests match the tab's shape after a resize.
    Region_ = CreerRegion();
    QWidget::resizeEvent(Evenement);
}

void TGraphicTab::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    Peindre(peintre);
}

void TGraphicTab::Peindre(QPainter& Peintre) {
    Region_ = CreerRegion();
    // The tab is painted inactive when either the tab or its strip is disabled.
    const bool actif = isEnabled() && Bande_.isEnabled();
    const bool courant = Objet_.EstCourant();
    // Starts as the unselected colour; only the current and hovered cases of RemplissageTab
    // replace it.
    TCouleur fond = Bande_.CouleurNonSelectionne;
    switch (RemplissageTab(actif, courant, Survole_)) {
        case TRemplissage::NonSelectionne:
            break;
        case TRemplissage::Courant:
            fond = Objet_.CouleurCourant();
            break;
        case TRemplissage::Survol:
            fond = CouleurSurvol();
            break;
    }
    Peintre.save();
    // Clipping to the rounded region leaves the strip's background showing at the corners.
    Peintre.setClipRegion(Region_);
    Peintre.fillRect(rect(), CouleurQt(fond));
    Peintre.restore();

    QFont police = font();
    QColor couleur = Bande_.CouleurPolice;
    switch (PoliceTab(actif, courant, Survole_)) {
        case TPolice::Desactivee:
            police.setBold(false);
            police.setItalic(false);
            police.setUnderline(false);
            couleur = Bande_.CouleurPoliceDesactivee;
            break;
        case TPolice::Courante:
            police = Bande_.PoliceCourante;
            couleur = Bande_.CouleurPoliceCourante;
            break;
        case TPolice::Survol:
            police = Bande_.PoliceSurvol;
            couleur = Bande_.CouleurPoliceSurvol;
            break;
        case TPolice::Propre:
            break;
    }
    // An empty caption still gets its background, but no text.
    if (Texte_.isEmpty()) return;
    Peintre.setFont(police);
    Peintre.setPen(couleur);
    const QFontMetrics mesures(police);
    const QPoint position = PositionTexte(mesures.height());
    // drawText takes a baseline, so the ascent is added to the top that PositionTexte computed.
    Peintre.drawText(QPoint(position.x(), position.y() + mesures.ascent()), Texte_);
}

void TGraphicTab::SourisEntre() {
    if (!isEnabled() || Survole_) return;
    // At most one tab of the strip stays hovered: any other hovered tab leaves first.
    for (TGraphicTab* autre : Bande_.Onglets())
        if (autre != this && autre->Survole_) autre->SourisQuitte();
    Survole_ = true;
    if (Bande_.OnPageEnter) Bande_.OnPageEnter(Bande_, &Objet_);
    update();
    // Binding restarts the process-wide timer on this tab, taking it from whichever tab held it,
    // in this strip or another.
    TKSControleCollectionAffichage::LierSurvol(*this);
}

void TGraphicTab::SourisQuitte() {
    // The pointer on an open drop-down menu: the tab stays hovered (the timer decides).
    if (PopupOuvertOnglets()) return;
    QuitterSurvol();
}

void TGraphicTab::QuitterSurvol() {
    // Only the bound tab stops the timer; any other tab leaves it running.
    if (TKSControleCollectionAffichage::OngletSurvolTimer() == this)
        TKSControleCollectionAffichage::ArreterSurvol();
    if (!Survole_) return;
    Survole_ = false;
    if (Bande_.OnPageLeave) Bande_.OnPageLeave(Bande_, &Objet_);
    update();
}

void TGraphicTab::SourisPressee(QPoint Point) {
    // Records whether the press fell inside the region; only such a press can end in a click.
    SourisBas_ = ContientPoint(Point);
}

void TGraphicTab::SourisRelachee(QPoint Point) {
    if (!SourisBas_) return;
    SourisBas_ = false;
    // The release must be inside the tab's rectangle, not necessarily inside its region.
    if (rect().contains(Point)) Clic();
}

void TGraphicTab::Clic() {
    // Nothing happens for the current tab, a disabled tab or a disabled strip; after that, the
    // strip may still refuse through DemanderActivation.
    if (!isEnabled() || !Bande_.isEnabled() || Objet_.EstCourant()) return;
    if (!Bande_.DemanderActivation(*this)) return;
    TKSControleCollectionAffichage::ArreterSurvol();
    raise();
    // The object may still refuse activation; only on success is the strip laid out again and
    // informed.
    if (!Objet_.Activer(false, true)) return;
    Bande_.Disposer();
    Bande_.SurActivationOnglet(*this, false);
}

bool TGraphicTab::OuvrirMenu(QPoint Point) {
    // The point is in tab coordinates; outside the region no menu is built.
    if (!ContientPoint(Point)) return false;
    std::unique_ptr<TKSPopupMenu> menu = CreerMenu();
    if (menu == nullptr) return false;
    TKSPopupMenu* brut = menu.get();
    // The strip takes the menu before it opens, which closes any previous menu still visible.
    Bande_.AdopterMenu(std::move(menu));
    const QPoint position = PositionMenu();
    // Opening the popup takes the pointer from the strip: that leave is not the tab's.
    Bande_.OuvertureMenu_ = true;
    brut->Popup(position.x(), position.y());
    Bande_.OuvertureMenu_ = false;
    // A window means the popup opened, and it is named after the object; without one, the strip
    // drops the menu and the caller gets false.
    if (TKSFenetreMenu* fenetre = brut->Fenetre()) {
        fenetre->setObjectName(QString::fromStdString(Objet_.Nom()));
        return true;
    }
    Bande_.AdopterMenu(nullptr);
    return false;
}

std::unique_ptr<TKSPopupMenu> TGraphicTab::CreerMenu() {
    auto menu = std::make_unique<TKSPopupMenu>();
    // Border, background and selection follow the object's colours.
    StyleMenuOnglet(menu->Style, Objet_.CouleurBordure(), Objet_.CouleurFond(), Objet_.CouleurSelection());
    menu->PositionnementLikeBarMenu = true;
    menu->PopupComponent = &Bande_;
    TKSControleCollectionAffichage* bande = &Bande_;
    // Only the strip is captured; closing goes through MenuFerme, which ends the hover and records
    // the close time.
    menu->OnPopupClosed = [bande](TKSPopupMenu&) { TKSControleCollectionAffichage::MenuFerme(*bande); };
    if (Objet_.Enfants() != nullptr) RemplirMenu(menu->Items(), *Objet_.Enfants());
    return menu;
}

void TGraphicTab::RemplirMenu(TKSMenuItem& Racine, TCollectionAffichage& Enfants) {
    TKSControleCollectionAffichage* bande = &Bande_;
    for (int i = 0; i < Enfants.Nombre(); ++i) {
        TObjetAffichage* objet = Enfants.Objet(i);
        // Hidden objects are left out of the menu at every level.
        if (!objet->Visible) continue;
        // An object without a caption shows its name followed by a marker text.
        const QString libelle = objet->Libelle.empty() ? QString::fromStdString(objet->Nom()) +
                                                             QStringLiteral(" Oubli de la description !")
                                                       : QString::fromStdString(objet->Libelle);
        auto item = std::make_unique<TKSMenuItem>(libelle);
        if (const QImage* icone = objet->Icone()) item->Bitmap = *icone;
        // Checked only when the strip asks for it and the object is its collection's current.
        item->Checked = Bande_.CocheSurMenuObjetCourant && objet->EstCourant();
        // An object with visible children becomes a submenu and gets no click action; one whose
        // children are all hidden is a plain item.
        if (objet->Enfants() != nullptr && objet->Enfants()->NombreVisibles() > 0)
            RemplirMenu(*item, *objet->Enfants());
        else
            item->OnClick = [bande, objet] { bande->ActiverDepuisMenu(*objet); };
        Racine.Ajouter(std::move(item));
    }
}

// ---------------------------------------------------------------------------------------------------------
// TKSControleCollectionAffichage

TKSControleCollectionAffichage::TKSControleCollectionAffichage(QWidget* Parent)
    : QWidget(Parent), Couleur_(0) {
    // The strip's background starts as the system button-face colour, converted to TCouleur.
    const QColor face = CouleurFaceBouton();
    Couleur_ = TUtilitairesCouleur::CouleurRGB(static_cast<std::uint32_t>(face.red()),
                                               static_cast<std::uint32_t>(face.green()),
                                               static_cast<std::uint32_t>(face.blue()));
    // paintEvent fills the whole rectangle, so Qt does not need to clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking delivers moves without a button held, which the hover needs.
    setMouseTracking(true);
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(9);
    setFont(police);
    // All three fonts derive from the same 9-point Arial; the current and hovered fonts only add
    // bold.
    PoliceCourante = police;
    PoliceCourante.setBold(true);
    PoliceDesactivee = police;
    PoliceSurvol = police;
    PoliceSurvol.setBold(true);
    // The height is set before the tab height has its default: a strip made in code is 3 pixels high until
    // HauteurOnglet is set.
    resize(width(), 3);
    CouleursParDefaut();
}

TKSControleCollectionAffichage::~TKSControleCollectionAffichage() {
    // Stops the shared timer only when it is bound to one of this strip's tabs; another strip's
    // hover keeps running.
    if (TGraphicTab* lie = OngletSurvolTimer(); lie != nullptr && &lie->Bande() == this) ArreterSurvol();
    Menu_.reset();
}

void TKSControleCollectionAffichage::CouleursParDefaut() {
    CouleurPolice = QColor(0, 0, 0);
    CouleurPoliceCourante = QColor(0, 0, 0);
    CouleurPoliceDesactivee = QColor(0x80, 0x80, 0x80);
    CouleurPoliceSurvol = QColor(0xFF, 0xFF, 0xFF);
}

void TKSControleCollectionAffichage::SetAlignement(TLeftRight Valeur) {
    Alignement_ = Valeur;
    Disposer();
}

void TKSControleCollectionAffichage::SetChevauchement(int Valeur) {
    Chevauchement_ = Valeur;
    Disposer();
}

void TKSControleCollectionAffichage::SetHauteurOnglet(int Valeur) {
    HauteurOnglet_ = Valeur;
    // The strip is 3 pixels taller than its tabs, which sit at y = 3.
    resize(width(), HauteurOnglet_ + 3);
    Disposer();
}

void TKSControleCollectionAffichage::SetMargeTexte(int Valeur) {
    MargeTexte_ = Valeur;
    Disposer();
}

void TKSControleCollectionAffichage::SetRayonCourbure(int Valeur) {
    RayonCourbure_ = Valeur;
    Disposer();
}

void TKSControleCollectionAffichage::SetCouleur(TCouleur Valeur) {
    Couleur_ = Valeur;
    update();
}

bool TKSControleCollectionAffichage::PlacementBoutons() noexcept {
    return gPlacementBoutonsOnglets;
}

void TKSControleCollectionAffichage::SetPlacementBoutons(bool Valeur) noexcept {
    gPlacementBoutonsOnglets = Valeur;
}

void TKSControleCollectionAffichage::DefinirHorloge(IKSHorloge* Horloge,
                                                    std::function<std::int64_t()> Maintenant) {
    // The old timer came from the previous clock, so it is freed; the next hover makes one from
    // the new clock.
    LibererTimerOnglets();
    gHorlogeOnglets = Horloge;
    gMaintenantOnglets = std::move(Maintenant);
}

IKSHorloge& TKSControleCollectionAffichage::Horloge() {
    // Falls back to the system UI clock when none is installed.
    return gHorlogeOnglets != nullptr ? *gHorlogeOnglets : HorlogeUiSysteme();
}

std::int64_t TKSControleCollectionAffichage::Maintenant() {
    if (gMaintenantOnglets) return gMaintenantOnglets();
    // Default time: steady_clock in milliseconds.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TKSControleCollectionAffichage::ArreterSurvol() {
    TUTabTimer* timer = TimerOngletsProcessus().get();
    if (timer == nullptr) return;
    // The timer object is kept; only its binding and its count are reset.
    if (timer->Minuterie) timer->Minuterie->Arreter();
    timer->Onglet = nullptr;
    timer->Compteur = 0;
}

TGraphicTab* TKSControleCollectionAffichage::OngletSurvolTimer() {
    TUTabTimer* timer = TimerOngletsProcessus().get();
    return timer != nullptr ? timer->Onglet.data() : nullptr;
}

void TKSControleCollectionAffichage::LierSurvol(TGraphicTab& Onglet) {
    std::unique_ptr<TUTabTimer>& timer = TimerOngletsProcessus();
    // Made on the first hover; the post routine is registered once per process, even when the
    // timer is later freed and made again.
    if (timer == nullptr) {
        timer = std::make_unique<TUTabTimer>();
        // Freed with the application, before the event loop's timers go.
        static bool routine = false;
        if (!routine) {
            qAddPostRoutine(&LibererTimerOnglets);
            routine = true;
        }
    }
    if (timer->Minuterie == nullptr) {
        // Each TUTabTimer makes its timer once, from the clock in place at that moment.
        timer->Minuterie = Horloge().CreerMinuterie();
        timer->Minuterie->SurEcheance = &TicSurvolOnglets;
    }
    // Each binding counts afresh and restarts the interval.
    timer->Compteur = 0;
    timer->Onglet = &Onglet;
    timer->Minuterie->Demarrer(kIntervalleSurvol);
}

void TKSControleCollectionAffichage::MenuFerme(TKSControleCollectionAffichage& Bande) {
    if (TUTabTimer* timer = TimerOngletsProcessus().get()) {
        if (TGraphicTab* onglet = timer->Onglet) {
            // The pointer has already left the tab by the time the menu closes.
            if (!onglet->ContientPoint(onglet->mapFromGlobal(QCursor::pos()))) {
                // The menu is still the active popup while it closes: the tab leaves without waiting.
                onglet->QuitterSurvol();
            }
        }
        ArreterSurvol();
        // Recorded after stopping, so the ticks of the next hover can tell how long ago the menu
        // closed.
        timer->DerniereFermeture = Maintenant();
    } else {
        // With no timer yet, one is made only to hold the close time.
        TimerOngletsProcessus() = std::make_unique<TUTabTimer>();
        TimerOngletsProcessus()->DerniereFermeture = Maintenant();
    }
    // The menu is destroyed from the event loop, once its window has finished closing.
    TKSPopupMenu* menu = Bande.Menu_.get();
    // The strip is the context object, so the call is dropped if the strip is destroyed first; the
    // reset only drops the menu it was queued for, and a menu adopted in the meantime is kept.
    QMetaObject::invokeMethod(
        &Bande,
        [&Bande, menu] {
            if (Bande.Menu_.get() == menu) Bande.Menu_.reset();
        },
        Qt::QueuedConnection);
}

void TKSControleCollectionAffichage::AdopterMenu(std::unique_ptr<TKSPopupMenu> Menu) {
    // A previous menu still on screen is closed before it is replaced and destroyed.
    if (Menu_ && Menu_->Fenetre() != nullptr && Menu_->Fenetre()->isVisible()) Menu_->Fenetre()->close();
    Menu_ = std::move(Menu);
}

TGraphicTab* TKSControleCollectionAffichage::CreerOnglet(TObjetAffichage& Objet) {
    // A new child of the strip; the strip keeps it in Onglets_ and deletes it itself.
    return new TGraphicTab(*this, Objet);
}

void TKSControleCollectionAffichage::LibererOnglets() {
    // Presse_ is cleared so that no release reaches a deleted tab, and the list is swapped out
    // before the deletes.
    Presse_ = nullptr;
    std::vector<TGraphicTab*> onglets;
    onglets.swap(Onglets_);
    for (TGraphicTab* onglet : onglets)
        delete onglet;
}

TGraphicTab* TKSControleCollectionAffichage::OngletDe(const TObjetAffichage* Objet) const {
    if (Objet == nullptr) return nullptr;
    for (TGraphicTab* onglet : Onglets_)
        if (&onglet->Objet() == Objet) return onglet;
    return nullptr;
}

TGraphicTab* TKSControleCollectionAffichage::OngletEn(QPoint Point) const {
    // Children are kept in stacking order, the topmost last.
    const QObjectList& enfants = children();
    // Reverse order makes the first tab found the topmost; hidden tabs and points outside a tab's
    // rectangle are skipped before the region test.
    for (auto it = enfants.crbegin(); it != enfants.crend(); ++it) {
        auto* onglet = dynamic_cast<TGraphicTab*>(*it);
        if (onglet == nullptr || onglet->isHidden() || !onglet->geometry().contains(Point)) continue;
        if (onglet->ContientPoint(onglet->mapFromParent(Point))) return onglet;
    }
    return nullptr;
}

void TKSControleCollectionAffichage::SetOnglets(TCollectionAffichage* Collection) {
    Collection_ = Collection;
    // The hover stops before the tabs are deleted.
    ArreterSurvol();
    LibererOnglets();
    if (Collection_ == nullptr) {
        update();
        return;
    }
    const TObjetAffichage* courant = Collection_->Courant();
    // An enabled strip needs a current object that is visible and enabled; otherwise the last
    // visible object becomes current, even when it is disabled.
    if (isEnabled() && (courant == nullptr || !courant->Visible || !courant->Actif)) {
        for (int i = Collection_->Nombre() - 1; i >= 0; --i)
            if (Collection_->Objet(i)->Visible) {
                Collection_->SetCourant(Collection_->Objet(i));
                break;
            }
    }
    // Tabs are made from the last object to the first, so Onglets_ holds them in reverse
    // collection order; each starts at x = 0 with its mode-0 width until Disposer places it.
    for (int i = Collection_->Nombre() - 1; i >= 0; --i) {
        TObjetAffichage* objet = Collection_->Objet(i);
        if (!objet->Visible) continue;
        TGraphicTab* onglet = CreerOnglet(*objet);
        onglet->SetTexte(QString::fromStdString(objet->Libelle));
        onglet->setStatusTip(QString::fromStdString(objet->Bulle));
        onglet->setEnabled(objet->Actif);
        onglet->setGeometry(0, 3, LargeurOnglet(onglet->LargeurTexte(0)), HauteurOnglet_);
        onglet->show();
        Onglets_.push_back(onglet);
    }
    Disposer();
    // The current object's tab reports its activation with the second argument true.
    if (TGraphicTab* onglet = OngletDe(Collection_->Courant())) SurActivationOnglet(*onglet, true);
}

void TKSControleCollectionAffichage::Disposer() {
    std::vector<int> longues;
    for (TGraphicTab* onglet : Onglets_)
        longues.push_back(onglet->LargeurTexte(0));
    const int mode = ModeLibelles(longues, Chevauchement_, width());
    // SurChangementMode runs only when the mode differs from the previous layout's.
    const bool change = mode != Mode_;
    Mode_ = mode;
    std::vector<int> largeurs;
    for (TGraphicTab* onglet : Onglets_) {
        onglet->SetTexte(onglet->LibelleMode(mode));
        largeurs.push_back(LargeurOnglet(onglet->LargeurTexte(mode)));
    }
    const std::vector<int> gauches =
        PlacerOnglets(largeurs, Alignement_ == TLeftRight::taRightJustify, Chevauchement_, width());
    for (std::size_t i = 0; i < Onglets_.size(); ++i)
        Onglets_[i]->setGeometry(gauches[i], 3, largeurs[i], HauteurOnglet_);
    // Stacking is redone after every layout, following OrdreEmpilement with the current tab's
    // index.
    OrdonnerOnglets();
    if (change) SurChangementMode();
}

void TKSControleCollectionAffichage::OrdonnerOnglets() {
    int courant = -1;
    for (std::size_t i = 0; i < Onglets_.size(); ++i)
        if (Onglets_[i]->Objet().EstCourant()) courant = static_cast<int>(i);
    for (int i : OrdreEmpilement(static_cast<int>(Onglets_.size()), courant))
        Onglets_[static_cast<std::size_t>(i)]->raise();
}

// Does nothing by default.
void TKSControleCollectionAffichage::SurChangementMode() {}

bool TKSControleCollectionAffichage::DemanderActivation(TGraphicTab& Onglet) {
    // In button-placement mode, every activation is refused before the handler is asked.
    if (PlacementBoutons()) return false;
    bool activer = true;
    // The handler may clear activer to refuse.
    if (OnQueryPageActivate) OnQueryPageActivate(*this, &Onglet.Objet(), activer);
    return activer;
}

void TKSControleCollectionAffichage::SurActivationOnglet(TGraphicTab& Onglet, bool) {
    if (OnPageActivate) OnPageActivate(*this, &Onglet.Objet());
}

void TKSControleCollectionAffichage::ActiverDepuisMenu(TObjetAffichage& Objet) {
    if (PlacementBoutons()) return;
    if (Objet.Activer(true, true)) Rafraichir(true);
}

void TKSControleCollectionAffichage::Rafraichir(bool SansReconstruction) {
    if (Collection_ == nullptr) return;
    if (!SansReconstruction) {
        // The rebuild keeps the tabs of visible objects, makes tabs for objects that have none,
        // and deletes the tabs of objects now hidden or removed.
        std::vector<TGraphicTab*> garde;
        for (int i = Collection_->Nombre() - 1; i >= 0; --i) {
            TObjetAffichage* objet = Collection_->Objet(i);
            if (!objet->Visible) continue;
            TGraphicTab* onglet = OngletDe(objet);
            if (onglet != nullptr) {
                onglet->setEnabled(objet->Actif);
            } else {
                onglet = CreerOnglet(*objet);
                onglet->SetTexte(QString::fromStdString(objet->Libelle));
                onglet->setStatusTip(QString::fromStdString(objet->Bulle));
                onglet->setEnabled(objet->Actif);
                onglet->setGeometry(0, 3, LargeurOnglet(onglet->LargeurTexte(0)), HauteurOnglet_);
                onglet->show();
            }
            garde.push_back(onglet);
        }
        for (TGraphicTab* onglet : Onglets_)
            if (std::find(garde.begin(), garde.end(), onglet) == garde.end()) {
                // The pressed tab is forgotten before it is deleted.
                if (Presse_ == onglet) Presse_ = nullptr;
                delete onglet;
            }
        Onglets_ = std::move(garde);
    }
    // Disposer runs before and after SurActivationOnglet, so the handler sees the new layout and
    // any change it makes is laid out too.
    if (TGraphicTab* onglet = OngletDe(Collection_->Courant())) {
        onglet->raise();
        Disposer();
        SurActivationOnglet(*onglet, false);
    }
    Disposer();
}

void TKSControleCollectionAffichage::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.fillRect(rect(), CouleurQt(Couleur_));
}

void TKSControleCollectionAffichage::resizeEvent(QResizeEvent* Evenement) {
    QWidget::resizeEvent(Evenement);
    // Laid out after Qt has recorded the new width, which Disposer reads.
    Disposer();
}

void TKSControleCollectionAffichage::changeEvent(QEvent* Evenement) {
    QWidget::changeEvent(Evenement);
    if (Evenement->type() != QEvent::EnabledChange) return;
    const bool actif = isEnabled();
    for (TGraphicTab* onglet : Onglets_)
        onglet->setEnabled(actif && onglet->Objet().Actif);
    // Disabling the strip clears the collection's current, without any event.
    if (!actif && Collection_ != nullptr) Collection_->SetCourant(nullptr);
    Disposer();
}

void TKSControleCollectionAffichage::ChangerSurvol(TGraphicTab* Onglet) {
    for (TGraphicTab* autre : Onglets_)
        if (autre != Onglet && autre->Survole()) autre->SourisQuitte();
    if (Onglet != nullptr) Onglet->SourisEntre();
}

bool TKSControleCollectionAffichage::event(QEvent* Evenement) {
    if (Evenement->type() == QEvent::ToolTip) {
        auto* aide = static_cast<QHelpEvent*>(Evenement);
        const TGraphicTab* onglet = OngletEn(aide->pos());
        // With no tab or an empty tooltip, any shown text is hidden and the event ignored, but it
        // still counts as handled.
        if (onglet == nullptr || onglet->Objet().Bulle.empty()) {
            QToolTip::hideText();
            Evenement->ignore();
        } else {
            QToolTip::showText(aide->globalPos(), QString::fromStdString(onglet->Objet().Bulle), this);
        }
        return true;
    }
    return QWidget::event(Evenement);
}

void TKSControleCollectionAffichage::mouseMoveEvent(QMouseEvent* Evenement) {
    ChangerSurvol(OngletEn(Evenement->position().toPoint()));
    QWidget::mouseMoveEvent(Evenement);
}

void TKSControleCollectionAffichage::leaveEvent(QEvent* Evenement) {
    // A leave caused by opening a tab's menu keeps the hover; OuvrirMenu sets the flag around the
    // popup.
    if (!OuvertureMenu_) ChangerSurvol(nullptr);
    QWidget::leaveEvent(Evenement);
}

void TKSControleCollectionAffichage::mousePressEvent(QMouseEvent* Evenement) {
    if (Evenement->button() != Qt::LeftButton) return QWidget::mousePressEvent(Evenement);
    const QPoint point = Evenement->position().toPoint();
    // Only left presses are tracked; the tab hit is kept until the release.
    Presse_ = OngletEn(point);
    if (Presse_) Presse_->SourisPressee(Presse_->mapFromParent(point));
}

void TKSControleCollectionAffichage::mouseReleaseEvent(QMouseEvent* Evenement) {
    if (Evenement->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(Evenement);
    // Presse_ is cleared before the tab acts, so a click that rebuilds the tabs finds no stale
    // press.
    QPointer<TGraphicTab> onglet = Presse_;
    Presse_ = nullptr;
    if (onglet) onglet->SourisRelachee(onglet->mapFromParent(Evenement->position().toPoint()));
}

void TKSControleCollectionAffichage::contextMenuEvent(QContextMenuEvent* Evenement) {
    TGraphicTab* onglet = OngletEn(Evenement->pos());
    // Accepted only when a menu actually opened; otherwise the event is ignored.
    if (onglet != nullptr && onglet->OuvrirMenu(onglet->mapFromParent(Evenement->pos())))
        Evenement->accept();
    else
        Evenement->ignore();
}

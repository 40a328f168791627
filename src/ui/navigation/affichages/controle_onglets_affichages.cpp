/*
 * Draws the work group's tabs and runs the view buttons that sit to the right of the current tab's
 * caption. TGraphicOnglet sizes, hit-tests and paints a tab with the regles_onglets geometry,
 * using shades from the strip's work group. On a tab activation the strip hides the old buttons
 * and marks them pending. ConstruireBoutons then deletes them, makes one button per visible
 * display and hands them to PlacerBoutons, which shows them all at once or one per 10 ms tick
 * until FinirPlacement. The single gRevelationOnglets pointer and the placing flag keep one reveal
 * at a time, and a new placement first finishes the reveal under way.
 */
#include "ui/navigation/affichages/controle_onglets_affichages.h"

#include <QEvent>
#include <QPainter>

#include "ui/controls/horloge_ui.h"
#include "ui/navigation/affichages/affichage.h"
#include "ui/navigation/affichages/groupe_de_travail.h"
#include "ui/navigation/affichages/regles_onglets.h"

using namespace regles_onglets;

namespace {

// The strip whose view buttons are being revealed, if any.
TKSControleOngletsEtAffichages* gRevelationOnglets = nullptr;

// The fill covers the region's bounding rectangle, but the clip limits it to the region itself;
// save and restore keep that clip out of later drawing.
void RemplirRegionOnglets(QPainter& Peintre, const QRegion& Region, TCouleur Couleur) {
    Peintre.save();
    Peintre.setClipRegion(Region);
    Peintre.fillRect(Region.boundingRect(), CouleurQt(Couleur));
    Peintre.restore();
}

// The triangle is drawn with a brush and no pen, so it has no outline; the painter is restored so
// later fills keep their pen.
void DessinerFlecheOnglets(QPainter& Peintre, const QRect& Bouton, int HauteurClient, TCouleur Couleur) {
    Peintre.save();
    Peintre.setPen(Qt::NoPen);
    Peintre.setBrush(CouleurQt(Couleur));
    Peintre.drawPolygon(TriangleFleche(Bouton, HauteurClient));
    Peintre.restore();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TGraphicOnglet

TGraphicOnglet::TGraphicOnglet(TKSControleOngletsEtAffichages& Bande, TOnglet& Onglet)
    : TGraphicTab(Bande, Onglet), BandeOnglets_(Bande), Onglet_(Onglet) {}

// Only visible displays count, so a hidden display gets neither a square nor a view button.
int TGraphicOnglet::NombreAffichages() const {
    return Onglet_.GetAffichages().NombreVisibles();
}

// A current tab in a disabled strip or tab is laid out like a plain tab.
bool TGraphicOnglet::CourantEtActif() const {
    return Onglet_.EstCourant() && isEnabled();
}

// The mode's caption width goes to LargeurTexteOnglet with the visible display count, the
// current-and-enabled state, the margin and the corner radius, so a tab's width also depends on
// these.
int TGraphicOnglet::LargeurTexte(int Mode) const {
    return LargeurTexteOnglet(TGraphicTab::LargeurTexte(Mode), NombreAffichages(), CourantEtActif(),
                              Bande().MargeTexte(), Bande().RayonCourbure());
}

QPoint TGraphicOnglet::PositionTexte(int HauteurTexte) const {
    return PositionTexteOnglet(Bande().MargeTexte(), height(), HauteurTexte, NombreAffichages(), CourantEtActif());
}

QRegion TGraphicOnglet::CreerRegion() const {
    return RegionOnglet(width(), height(), Bande().RayonCourbure());
}

// After SetOnglets with a work group this is shade 3, the strip's own colour.
TCouleur TGraphicOnglet::CouleurSurvol() const {
    return Bande().CouleurNonSelectionne;
}

// The current tab only answers to points in the zone built from its base width and height; other
// tabs use the common shape test.
bool TGraphicOnglet::ContientPoint(QPoint Point) const {
    if (Onglet_.EstCourant()) return ZoneCliquableOngletCourant(LargeurBase(), height()).contains(Point);
    return TGraphicTab::ContientPoint(Point);
}

// The zone is in tab coordinates, so the screen point is mapped into the tab first.
bool TGraphicOnglet::DansZoneMenu(QPoint PointEcran) const {
    return ZoneMenuOnglet(width(), height()).contains(mapFromGlobal(PointEcran));
}

// The menu opens below the tab and below the menu zone, not at the tab's bottom edge.
QPoint TGraphicOnglet::PositionMenu() const {
    return mapToGlobal(QPoint(0, height() + kHauteurZoneMenu));
}

// Walks back by collection index, skipping hidden objects, and the nearest visible one decides.
// With A current and active, B hidden and this tab C, B is skipped and the result is true. With no
// earlier visible object or no collection, the result is false.
bool TGraphicOnglet::PrecedentCourantActif() const {
    TCollectionAffichage* collection = Onglet_.Collection();
    if (collection == nullptr) return false;
    for (int i = Onglet_.Index() - 1; i >= 0; --i) {
        TObjetAffichage* precedent = collection->Objet(i);
        if (!precedent->Visible) continue;
        return precedent->EstCourant() && precedent->Actif;
    }
    return false;
}

void TGraphicOnglet::Peindre(QPainter& Peintre) {
    TGraphicTab::Peindre(Peintre);
    // The marks need the work group's shades, so without one only the common drawing is done.
    if (BandeOnglets_.GroupeDeTravail() == nullptr) return;
    TEtatOnglet etat;
    etat.Courant = Onglet_.EstCourant();
    etat.Actif = isEnabled() && Bande().isEnabled();
    etat.ObjetActif = Onglet_.Actif;
    etat.PremierVisible = Onglet_.RangVisible() == 0;
    etat.PrecedentCourantActif = PrecedentCourantActif();
    etat.BoutonsEnAttente = BandeOnglets_.BoutonsEnAttente();
    const TMarquesOnglet marques = MarquesOnglet(etat);
    if (marques.Carres)
        for (const QRect& carre : CarresAffichages(NombreAffichages(), Bande().MargeTexte(), height()))
            Peintre.fillRect(carre, CouleurQt(BandeOnglets_.Teinte(marques.TeinteCarres)));
    if (marques.Separateur) Peintre.fillRect(SeparateurOnglet(height()), CouleurQt(BandeOnglets_.Teinte(5)));
    // The pressed button's geometry is in strip coordinates; subtracting the tab's position puts
    // the patch in tab coordinates.
    if (marques.Patch)
        if (TKSFlatBoutonImageOptim* bouton = BandeOnglets_.BoutonEnfonce())
            Peintre.fillRect(PatchOnglet(bouton->geometry().translated(-pos()), height()),
                             CouleurQt(BandeOnglets_.Teinte(0)));
}

// ---------------------------------------------------------------------------------------------------------
// TKSControleOngletsEtAffichages

TKSControleOngletsEtAffichages::TKSControleOngletsEtAffichages(QWidget* Parent)
    : TKSControleCollectionAffichage(Parent) {
    // SetHauteurOnglet(21) sets the height to 21 + 3 + 15 = 39, and the following resize adds the
    // band again, giving 54.
    CouleursParDefaut();
    SetChevauchement(0);
    SetHauteurOnglet(21);
    resize(width(), height() + kHauteurBande);
    SetMargeTexte(6);
    SetRayonCourbure(5);
}

// Clears the reveal pointer if it names this strip and stops the timer before the strip goes.
TKSControleOngletsEtAffichages::~TKSControleOngletsEtAffichages() {
    AnnulerRevelation();
}

void TKSControleOngletsEtAffichages::CouleursParDefaut() {
    CouleurPolice = QColor(0, 0, 0);
    CouleurPoliceCourante = QColor(0xFF, 0xFF, 0xFF);
    CouleurPoliceDesactivee = QColor(0x80, 0x80, 0x80);
    CouleurPoliceSurvol = QColor(0, 0, 0);
}

void TKSControleOngletsEtAffichages::SetHauteurOnglet(int Valeur) {
    HauteurOnglet_ = Valeur;
    // Tab height, 3 pixels above the tabs, then the band; Disposer lays the tabs out again at the
    // new height.
    resize(width(), Valeur + 3 + kHauteurBande);
    Disposer();
}

TCouleur TKSControleOngletsEtAffichages::Teinte(int Indice) const {
    // Any index outside 0 to 6, or no work group, gives 0. The whole colour set is read again on
    // each call.
    if (Groupe_ == nullptr || Indice < 0 || Indice > 6) return 0;
    TJeuxCouleurs jeu;
    Groupe_->LireJeuxCouleurs(jeu);
    return jeu[static_cast<std::size_t>(Indice)];
}

void TKSControleOngletsEtAffichages::SetOnglets(TOnglets* Onglets) {
    // An owner that is not a work group leaves Groupe_ null, and the colours keep their defaults.
    Groupe_ = Onglets != nullptr ? dynamic_cast<TGroupeDeTravail*>(Onglets->Proprietaire()) : nullptr;
    if (Groupe_ != nullptr) {
        // Colours are set before the base call, which lays the tabs out, so the new tabs use them.
        CouleurPoliceDesactivee = CouleurQt(Teinte(1));
        SetCouleur(Teinte(3));
        CouleurNonSelectionne = Teinte(3);
    }
    TKSControleCollectionAffichage::SetOnglets(Onglets);
}

TOnglets* TKSControleOngletsEtAffichages::GetOnglets() const {
    return static_cast<TOnglets*>(Collection());
}

TGraphicTab* TKSControleOngletsEtAffichages::CreerOnglet(TObjetAffichage& Objet) {
    // Each object must be a TOnglet; the conversion is given the type name to check against.
    return new TGraphicOnglet(*this, *ConvertirObjetAffichage<TOnglet>(&Objet, "TOnglet"));
}

TGraphicOnglet* TKSControleOngletsEtAffichages::OngletCourant() const {
    if (Collection() == nullptr) return nullptr;
    // Null without a collection or when the current object has no tab.
    return static_cast<TGraphicOnglet*>(OngletDe(Collection()->Courant()));
}

TKSFlatBoutonImageOptim* TKSControleOngletsEtAffichages::BoutonEnfonce() const {
    for (TKSFlatBoutonImageOptim* bouton : Boutons_)
        if (bouton->Down()) return bouton;
    return nullptr;
}

void TKSControleOngletsEtAffichages::LibererOnglets() {
    // The buttons are deleted and any reveal is stopped before the base frees the tabs they were
    // placed by.
    ConstruireBoutons(nullptr, true);
    TKSControleCollectionAffichage::LibererOnglets();
}

void TKSControleOngletsEtAffichages::OrdonnerOnglets() {
    TKSControleCollectionAffichage::OrdonnerOnglets();
    // The view buttons lie over the tabs.
    for (TKSFlatBoutonImageOptim* bouton : Boutons_)
        bouton->raise();
}

void TKSControleOngletsEtAffichages::SurChangementMode() {
    // A caption mode change alters tab widths, so the buttons move at once without animation.
    if (TGraphicOnglet* onglet = OngletCourant()) PlacerBoutons(*onglet, true);
}

void TKSControleOngletsEtAffichages::Rafraichir(bool SansReconstruction) {
    TKSControleCollectionAffichage::Rafraichir(SansReconstruction);
    if (TGraphicOnglet* onglet = OngletCourant()) PlacerBoutons(*onglet, true);
}

void TKSControleOngletsEtAffichages::changeEvent(QEvent* Evenement) {
    TKSControleCollectionAffichage::changeEvent(Evenement);
    // An enable change rebuilds the buttons; PlacerBoutons shows none while the strip or the tab
    // is disabled.
    if (Evenement->type() == QEvent::EnabledChange) ConstruireBoutons(OngletCourant(), true);
}

void TKSControleOngletsEtAffichages::SurActivationOnglet(TGraphicTab& Onglet, bool Drapeau) {
    TKSControleCollectionAffichage::SurActivationOnglet(Onglet, Drapeau);
    // Pending hides the patch and arrow in paintEvent until PlacerBouton reaches the pressed
    // button.
    BoutonsEnAttente_ = true;
    for (TKSFlatBoutonImageOptim* bouton : Boutons_)
        bouton->hide();
    update();
    auto* onglet = dynamic_cast<TGraphicOnglet*>(&Onglet);
    if (OnAffichageActivate)
        OnAffichageActivate(*this, onglet != nullptr ? onglet->Onglet().GetAffichages().GetCourant() : nullptr);
    ConstruireBoutons(onglet, Drapeau);
}

void TKSControleOngletsEtAffichages::ConstruireBoutons(TGraphicOnglet* Onglet, bool SansAnimation) {
    // This strip's own reveal is cancelled because its buttons are about to be deleted; another
    // strip's reveal is finished instead.
    if (gRevelationOnglets == this)
        AnnulerRevelation();
    else
        TerminerRevelationEnCours();
    // Repaints the old pressed button's column so its patch disappears.
    if (TKSFlatBoutonImageOptim* enfonce = BoutonEnfonce()) update(ColonneBouton(enfonce->geometry(), height()));
    std::vector<TKSFlatBoutonImageOptim*> anciens;
    anciens.swap(Boutons_);
    // Cleared because it may point to a button deleted just below.
    BoutonSurvole_ = nullptr;
    for (TKSFlatBoutonImageOptim* bouton : anciens)
        delete bouton;
    if (Onglet == nullptr) return;

    TAffichages& affichages = Onglet->Onglet().GetAffichages();
    for (int i = 0; i < affichages.Nombre(); ++i) {
        TAffichage* affichage = affichages.Objet(i);
        if (!affichage->Visible) continue;
        auto* bouton = new TKSFlatBoutonImageOptim(this);
        bouton->SetTransparent(affichage->Transparent);
        bouton->SetTransparentColor(affichage->CouleurTransparente);
        bouton->DefinirImage(affichage->Image());
        // Parked off-screen at x = -20 until PlacerBouton gives its real place; only the vertical
        // position is final.
        bouton->move(-20, HautBouton(Onglet->y(), Onglet->height(), bouton->height()));
        bouton->setToolTip(QString::fromStdString(affichage->Bulle));
        bouton->SetGroupIndex(1);
        bouton->SetDown(affichage->EstCourant());
        bouton->hide();
        // The tag is the index in the full collection, hidden displays included, so Objet(Tag)
        // finds the display again.
        bouton->Tag = i;
        bouton->OnClick = [this](QWidget* Emetteur) {
            CliquerBouton(*static_cast<TKSFlatBoutonImageOptim*>(Emetteur));
        };
        bouton->OnMouseEnter = [this](QWidget* Emetteur) {
            auto* b = static_cast<TKSFlatBoutonImageOptim*>(Emetteur);
            // A pressed button gets no hover arrow; the patch already marks it.
            if (b->Down()) return;
            BoutonSurvole_ = b;
            update(BasSousBouton(b->geometry(), height()));
        };
        bouton->OnMouseLeave = [this](QWidget* Emetteur) {
            update(BasSousBouton(Emetteur->geometry(), height()));
            BoutonSurvole_ = nullptr;
        };
        Boutons_.push_back(bouton);
    }
    PlacerBoutons(*Onglet, SansAnimation);
}

void TKSControleOngletsEtAffichages::PlacerBoutons(TGraphicOnglet& Onglet, bool SansAnimation) {
    TerminerRevelationEnCours();
    // Nothing is shown while another placement runs or the strip or tab is disabled.
    if (PlacementBoutons() || !isEnabled() || !Onglet.isEnabled()) return;
    SetPlacementBoutons(true);
    gRevelationOnglets = this;
    ProchainBouton_ = 0;
    // The buttons start a gap to the right of the tab's base width.
    XRevelation_ = Onglet.x() + Onglet.LargeurBase() + kEcartBoutons;
    OngletActifRevelation_ = Onglet.isEnabled();
    if (SansAnimation || Boutons_.empty()) {
        TerminerRevelation();
        return;
    }
    // The timer comes from the strip's clock, so a hand-driven clock steps the reveal.
    Revelation_ = Horloge().CreerMinuterie();
    Revelation_->SurEcheance = [this] { RevelerSuivant(); };
    Revelation_->Demarrer(10);
}

void TKSControleOngletsEtAffichages::PlacerBouton(TKSFlatBoutonImageOptim& Bouton) {
    // X advances by width plus gap. A tab at 8 with base width 80 puts its first button at 98, and
    // a 20-wide button sets the next at 128.
    Bouton.move(XRevelation_, Bouton.y());
    Bouton.raise();
    Bouton.setEnabled(OngletActifRevelation_);
    Bouton.show();
    // Once the pressed button is placed, the patch and arrow may be drawn.
    if (Bouton.Down()) {
        BoutonsEnAttente_ = false;
        update(ColonneBouton(Bouton.geometry(), height()));
        if (TGraphicOnglet* onglet = OngletCourant()) onglet->update();
    }
    XRevelation_ += Bouton.width() + kEcartBoutons;
}

void TKSControleOngletsEtAffichages::RevelerSuivant() {
    if (ProchainBouton_ < Boutons_.size()) {
        TKSFlatBoutonImageOptim& bouton = *Boutons_[ProchainBouton_++];
        PlacerBouton(bouton);
        bouton.update();
    }
    // Also runs when no buttons remain, so the reveal always ends.
    if (ProchainBouton_ >= Boutons_.size()) FinirPlacement();
}

void TKSControleOngletsEtAffichages::TerminerRevelation() {
    while (ProchainBouton_ < Boutons_.size())
        PlacerBouton(*Boutons_[ProchainBouton_++]);
    FinirPlacement();
}

void TKSControleOngletsEtAffichages::FinirPlacement() {
    // Freed from the event loop: this may run inside the reveal timer's own handler.
    if (Revelation_) {
        Revelation_->Arreter();
        QMetaObject::invokeMethod(this, [m = std::shared_ptr<IKSMinuterie>(std::move(Revelation_))] {}, Qt::QueuedConnection);
    }
    // The pointer and the placing flag are cleared only when this strip owns the reveal.
    if (gRevelationOnglets == this) {
        gRevelationOnglets = nullptr;
        SetPlacementBoutons(false);
    }
    update();
}

void TKSControleOngletsEtAffichages::AnnulerRevelation() {
    // Unlike FinirPlacement, the timer is destroyed at once and buttons not yet shown stay hidden.
    if (Revelation_) Revelation_->Arreter();
    Revelation_.reset();
    if (gRevelationOnglets == this) {
        gRevelationOnglets = nullptr;
        SetPlacementBoutons(false);
    }
}

void TKSControleOngletsEtAffichages::TerminerRevelationEnCours() {
    // Static: finishes whichever strip is revealing, possibly another one.
    if (gRevelationOnglets != nullptr) gRevelationOnglets->TerminerRevelation();
}

void TKSControleOngletsEtAffichages::CliquerBouton(TKSFlatBoutonImageOptim& Bouton) {
    // During a placement a click only puts the current display's button back down.
    if (PlacementBoutons()) {
        RepresserBoutonCourant(Bouton);
        return;
    }
    TGraphicOnglet* onglet = OngletCourant();
    TAffichage* affichage = onglet != nullptr ? onglet->Onglet().GetAffichages().Objet(Bouton.Tag) : nullptr;
    // The display is activated without its parents and by the user; a refusal or a missing display
    // puts the current button back.
    if (affichage != nullptr && affichage->Activer(false, true)) {
        if (OnAffichageActivate) OnAffichageActivate(*this, affichage);
    } else {
        RepresserBoutonCourant(Bouton);
    }
    BoutonSurvole_ = nullptr;
    update();
    if (TGraphicOnglet* courant = OngletCourant()) courant->update();
}

// Presses the current display's button. When none has its tag, such as no current display (index
// -1), the clicked button is released instead.
void TKSControleOngletsEtAffichages::RepresserBoutonCourant(TKSFlatBoutonImageOptim& Clique) {
    TGraphicOnglet* onglet = OngletCourant();
    const TAffichage* courant = onglet != nullptr ? onglet->Onglet().GetAffichages().GetCourant() : nullptr;
    const int index = courant != nullptr ? courant->Index() : -1;
    for (TKSFlatBoutonImageOptim* bouton : Boutons_)
        if (bouton->Tag == index) {
            bouton->SetDown(true);
            return;
        }
    Clique.SetDown(false);
}

void TKSControleOngletsEtAffichages::paintEvent(QPaintEvent* Evenement) {
    TKSControleCollectionAffichage::paintEvent(Evenement);
    if (Groupe_ == nullptr) return;
    QPainter peintre(this);
    const int cw = width(), ch = height();
    // The band is filled in shade 5 from the band's top, then in shade 0 from 10 pixels above the
    // bottom.
    RemplirRegionOnglets(peintre, RegionBande(cw, ch, ch - kHauteurBande), Teinte(5));
    RemplirRegionOnglets(peintre, RegionBande(cw, ch, ch - 10), Teinte(0));
    // While pending, no patch and no arrows are drawn.
    if (BoutonsEnAttente_) return;
    if (TKSFlatBoutonImageOptim* enfonce = BoutonEnfonce(); enfonce != nullptr && enfonce->isVisible()) {
        peintre.fillRect(RectanglePatch(enfonce->geometry(), ch), CouleurQt(Teinte(0)));
        DessinerFlecheOnglets(peintre, enfonce->geometry(), ch, Teinte(5));
    }
    if (BoutonSurvole_ != nullptr && BoutonSurvole_->isVisible())
        DessinerFlecheOnglets(peintre, BoutonSurvole_->geometry(), ch, Teinte(5));
}

// The strip of displays (TKSControleCollectionAffichage): one collection of the display model drawn as a row
// of rounded tabs (TGraphicTab), one per visible object; a click makes the tab's object current, a right
// click or a pause of the mouse over a tab drops down a menu of the object's children, hovering highlights
// the tab. The strip owns its tabs, never the collection nor its objects. The main window's tab strip
// (controle_onglets_affichages.h) derives from it. The layout and drawing rules are regles_onglets.h.
//
// SetOnglets(Collection): stops the hover timer and destroys the tabs; when the strip is enabled and the
// current object is missing, hidden or disabled, the last visible object becomes current (no events); one
// tab per visible object, kept in reverse collection order (the tab list); then the layout, and
// SurActivationOnglet(tab, true) for the current object's tab. Layout (on resizing, after an activation, on
// enable changes): the caption mode, each tab's caption and width, the placement from the left or the right
// (Alignement), the stacking order (OrdonnerOnglets), SurChangementMode when the mode changed.
//
// Mouse: the strip finds the tab under the pointer (the topmost whose ContientPoint holds) and gives it the
// press, release, hover and context menu. A click on an enabled tab whose object is not current asks
// DemanderActivation (false while view buttons are being placed, else OnQueryPageActivate's answer, else
// true), then activates the object without parents, by the user; on success the layout is made again and
// SurActivationOnglet(tab, false) fires OnPageActivate.
//
// Hover: entering an enabled tab makes it the hovered one (OnPageEnter) and binds the process-wide hover
// timer (100 ms ticks) to it; leaving (ignored while a popup menu is open) unbinds it (OnPageLeave). On each
// tick (regles_onglets::DecisionTic) the open menu stays while the pointer is over the tab, its menu zone or
// the menu, and is closed otherwise (the widget library's active popup); without a menu the tab's drop-down
// opens after 1.5 s of hover, or at once within 1.5 s of the last menu's closing. The drop-down
// (TGraphicTab::CreerMenu) is a TKSPopupMenu of the object's visible children: an object with visible
// children gives a submenu and activates nothing, the others activate their object with its parents, by the
// user, then Rafraichir(true). The closed menu is destroyed from the event loop.
//
// Rafraichir(SansReconstruction): brings the tabs in line with the collection (visibility, enabled state,
// current object); see controle_collection_affichage.cpp. Disabling the strip disables every tab and
// clears the collection's current object (no events).
//
// DefinirHorloge: the clock of the hover timer and of the view buttons' reveal, and the time in ms, for the
// tests (the event loop's clock by default); the hover timer is made again on its next use.
//
// Hints: the strip's tooltip over a tab is its object's Bulle (UTF-8), none when it is empty; a disabled tab
// thus says why it is.
//
// REQUIRES: main thread; the collection outlives the strip or is replaced first (SetOnglets(nullptr)).
#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/colour/utilitaires_couleur.h"
#include "ui/controls/dessin.h"
#include "ui/controls/skinnes/bouton_skin.h"  // TLeftRight

class IKSHorloge;
class TCollectionAffichage;
class TKSControleCollectionAffichage;
class TKSMenuItem;
class TKSPopupMenu;
class TObjetAffichage;

class TGraphicTab : public QWidget {
  public:
    TGraphicTab(TKSControleCollectionAffichage& Bande, TObjetAffichage& Objet);
    ~TGraphicTab() override;

    TObjetAffichage& Objet() const noexcept { return Objet_; }
    TKSControleCollectionAffichage& Bande() const noexcept { return Bande_; }
    const QString& Texte() const noexcept { return Texte_; }
    void SetTexte(const QString& Texte);
    bool Survole() const noexcept { return Survole_; }
    bool SourisBas() const noexcept { return SourisBas_; }
    const QRegion& Region() const noexcept { return Region_; }
    // The caption of a mode: 0 the long one, 1 the short one (the long one when the short one is empty).
    QString LibelleMode(int Mode) const;
    // The base width of the caption shown (TGraphicTab::LargeurTexte of the strip's mode).
    int LargeurBase() const;

    virtual std::unique_ptr<TKSPopupMenu> CreerMenu();
    virtual bool DansZoneMenu(QPoint PointEcran) const;
    virtual void Clic();
    virtual QRegion CreerRegion() const;
    virtual TCouleur CouleurSurvol() const;
    virtual QPoint PositionTexte(int HauteurTexte) const;
    virtual QPoint PositionMenu() const;  // screen coordinates
    // The caption's room of a mode, measured in the widest of the tab's font and the strip's current and
    // hovered fonts (the caption is painted in one of them).
    virtual int LargeurTexte(int Mode) const;
    virtual bool ContientPoint(QPoint Point) const;  // client coordinates

    // Mouse transitions, given by the strip.
    void SourisEntre();
    void SourisQuitte();   // ignored while a popup menu is open
    void QuitterSurvol();  // the hover ends whatever is open
    void SourisPressee(QPoint Point);
    void SourisRelachee(QPoint Point);
    // Drops the object's menu down when Point (client coordinates) is inside the tab; true when a menu
    // opened.
    bool OuvrirMenu(QPoint Point);

  protected:
    // The tab's painting; the main strip's tabs add their marks after it.
    virtual void Peindre(QPainter& Peintre);
    void paintEvent(QPaintEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;

  private:
    void RemplirMenu(TKSMenuItem& Racine, TCollectionAffichage& Enfants);

    TKSControleCollectionAffichage& Bande_;
    TObjetAffichage& Objet_;
    QString Texte_;
    bool SourisBas_ = false, Survole_ = false;
    QRegion Region_;
};

class TKSControleCollectionAffichage : public QWidget {
  public:
    using TNotifyQueryActionObjetAffichage = std::function<void(
        TKSControleCollectionAffichage& ASender, TObjetAffichage* AObjetAffichage, bool& AActiver)>;
    using TNotifyActionObjetAffichage =
        std::function<void(TKSControleCollectionAffichage& ASender, TObjetAffichage* AObjetAffichage)>;

    explicit TKSControleCollectionAffichage(QWidget* Parent = nullptr);
    ~TKSControleCollectionAffichage() override;

    TLeftRight Alignement() const noexcept { return Alignement_; }
    void SetAlignement(TLeftRight Valeur);
    int Chevauchement() const noexcept { return Chevauchement_; }
    void SetChevauchement(int Valeur);
    int HauteurOnglet() const noexcept { return HauteurOnglet_; }
    virtual void SetHauteurOnglet(int Valeur);
    int MargeTexte() const noexcept { return MargeTexte_; }
    void SetMargeTexte(int Valeur);
    int RayonCourbure() const noexcept { return RayonCourbure_; }
    void SetRayonCourbure(int Valeur);
    bool CocheSurMenuObjetCourant = false;
    TCouleur CouleurNonSelectionne = 0xC0C0C0;
    // The strip's background colour.
    TCouleur Couleur() const noexcept { return Couleur_; }
    void SetCouleur(TCouleur Valeur);

    TNotifyQueryActionObjetAffichage OnQueryPageActivate;
    TNotifyActionObjetAffichage OnPageActivate, OnPageEnter, OnPageLeave;

    void SetOnglets(TCollectionAffichage* Collection);
    TCollectionAffichage* Collection() const noexcept { return Collection_; }
    virtual void Rafraichir(bool SansReconstruction);

    // The tabs in reverse collection order.
    const std::vector<TGraphicTab*>& Onglets() const noexcept { return Onglets_; }
    TGraphicTab* OngletDe(const TObjetAffichage* Objet) const;
    // The topmost tab whose ContientPoint holds at Point (strip coordinates), or nullptr.
    TGraphicTab* OngletEn(QPoint Point) const;
    int ModeLibelle() const noexcept { return Mode_; }
    // The drop-down menu open or closing, or nullptr.
    TKSPopupMenu* Menu() const noexcept { return Menu_.get(); }

    // Fonts and their colours: the strip's own (Font), the current tab's, the disabled tabs' and the hovered
    // tab's.
    QFont PoliceCourante, PoliceDesactivee, PoliceSurvol;
    QColor CouleurPolice, CouleurPoliceCourante, CouleurPoliceDesactivee, CouleurPoliceSurvol;
    // The text widths (the machine's fonts by default).
    TMesureurTexte Mesureur = MesureurPolice();

    virtual bool DemanderActivation(TGraphicTab& Onglet);
    virtual void SurActivationOnglet(TGraphicTab& Onglet, bool Drapeau);
    // Lays the tabs out again.
    void Disposer();
    // A menu item chosen: the object activated with its parents, by the user.
    void ActiverDepuisMenu(TObjetAffichage& Objet);

    // Set while view buttons are being placed: tab clicks are refused and menu items do nothing.
    static bool PlacementBoutons() noexcept;
    static void DefinirHorloge(IKSHorloge* Horloge, std::function<std::int64_t()> Maintenant);
    static IKSHorloge& Horloge();
    static std::int64_t Maintenant();

    // The process-wide hover timer.
    static void ArreterSurvol();
    static TGraphicTab* OngletSurvolTimer();
    static void LierSurvol(TGraphicTab& Onglet);
    static void MenuFerme(TKSControleCollectionAffichage& Bande);
    void AdopterMenu(std::unique_ptr<TKSPopupMenu> Menu);

  protected:
    virtual TGraphicTab* CreerOnglet(TObjetAffichage& Objet);
    virtual void LibererOnglets();
    virtual void OrdonnerOnglets();
    virtual void SurChangementMode();
    virtual void CouleursParDefaut();
    static void SetPlacementBoutons(bool Valeur) noexcept;

    void paintEvent(QPaintEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    void changeEvent(QEvent* Evenement) override;
    bool event(QEvent* Evenement) override;
    void mouseMoveEvent(QMouseEvent* Evenement) override;
    void mousePressEvent(QMouseEvent* Evenement) override;
    void mouseReleaseEvent(QMouseEvent* Evenement) override;
    void leaveEvent(QEvent* Evenement) override;
    void contextMenuEvent(QContextMenuEvent* Evenement) override;

    int HauteurOnglet_ = 20;

  private:
    friend class TGraphicTab;
    void ChangerSurvol(TGraphicTab* Onglet);

    TLeftRight Alignement_ = TLeftRight::taLeftJustify;
    int Chevauchement_ = 5, MargeTexte_ = 10, RayonCourbure_ = 13;
    TCouleur Couleur_;
    TCollectionAffichage* Collection_ = nullptr;
    std::vector<TGraphicTab*> Onglets_;
    int Mode_ = 0;
    QPointer<TGraphicTab> Presse_;
    std::unique_ptr<TKSPopupMenu> Menu_;
    bool OuvertureMenu_ = false;
};

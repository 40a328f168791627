// The main window's tab strip (TKSControleOngletsEtAffichages): the tabs of a work group drawn by the strip
// of displays (controle_collection_affichage.h) as TGraphicOnglet, with, right of the current tab's caption,
// one flat image button per visible display of that tab (TKSFlatBoutonImageOptim); a click on a view button
// activates its display. A band under the tabs, in the work group's colours, marks the chosen display with
// a light patch and a small arrow. Every colour is a shade of the work group's colour set.
//
// Defaults: Chevauchement 0, HauteurOnglet 21, MargeTexte 6, RayonCourbure 5; the height is HauteurOnglet +
// 18 (3 above the tabs, the 15-pixel band), and a strip made in code is 54 pixels high until HauteurOnglet
// is set again. Font colours: black, the current tab's white, the disabled tabs' grey, the hovered tab's
// black. SetOnglets(Onglets) takes the work group from the collection's owner; the disabled font's colour
// is its shade 1, the strip's colour and CouleurNonSelectionne its shade 3.
//
// A tab activation (SurActivationOnglet) fires OnPageActivate, marks the buttons pending (no patch, no
// arrow), fires OnAffichageActivate with the tab's current display and builds the tab's view buttons: one per
// visible display (tag = its index), pressed when current, grouped, placed from tab left + base width + 10,
// 10 pixels apart. With animation they are revealed one every 10 ms on the strip's clock; while they are
// being placed the process-wide placing flag refuses tab clicks, menu items and view buttons, and no second
// placement starts (a placement asked by code finishes a running reveal at once first). Placing without
// animation shows them all at once. Rafraichir, a change of caption mode and enable changes place the
// buttons again without animation.
//
// A view button's click activates its display (without parents, by the user) and fires OnAffichageActivate;
// refused, the current display's button is pressed again.
//
// REQUIRES: main thread; the work group outlives the strip or is replaced first.
#pragma once

#include <memory>
#include <vector>

#include "ui/controls/bouton_image_plat.h"
#include "ui/navigation/affichages/controle_collection_affichage.h"

class IKSMinuterie;
class TGroupeDeTravail;
class TOnglet;
class TOnglets;
class TKSControleOngletsEtAffichages;

// A view button: the toolkit's flat image button with the index of its display. It is never moved by a
// layout of its parent: the strip places it.
class TKSFlatBoutonImageOptim : public TKSFlatBoutonImage {
  public:
    using TKSFlatBoutonImage::TKSFlatBoutonImage;
    int Tag = 0;
};

class TGraphicOnglet : public TGraphicTab {
  public:
    TGraphicOnglet(TKSControleOngletsEtAffichages& Bande, TOnglet& Onglet);

    TOnglet& Onglet() const noexcept { return Onglet_; }
    int NombreAffichages() const;  // visible displays

    bool DansZoneMenu(QPoint PointEcran) const override;
    QRegion CreerRegion() const override;
    TCouleur CouleurSurvol() const override;
    QPoint PositionTexte(int HauteurTexte) const override;
    QPoint PositionMenu() const override;
    int LargeurTexte(int Mode) const override;
    bool ContientPoint(QPoint Point) const override;

  protected:
    void Peindre(QPainter& Peintre) override;

  private:
    bool CourantEtActif() const;
    bool PrecedentCourantActif() const;

    TKSControleOngletsEtAffichages& BandeOnglets_;
    TOnglet& Onglet_;
};

class TKSControleOngletsEtAffichages : public TKSControleCollectionAffichage {
  public:
    explicit TKSControleOngletsEtAffichages(QWidget* Parent = nullptr);
    ~TKSControleOngletsEtAffichages() override;

    void SetOnglets(TOnglets* Onglets);
    TOnglets* GetOnglets() const;
    TGroupeDeTravail* GroupeDeTravail() const noexcept { return Groupe_; }
    // Shade i of the work group's colour set (0 without a work group).
    TCouleur Teinte(int Indice) const;

    void SetHauteurOnglet(int Valeur) override;
    void Rafraichir(bool SansReconstruction) override;
    void SurActivationOnglet(TGraphicTab& Onglet, bool Drapeau) override;

    const std::vector<TKSFlatBoutonImageOptim*>& Boutons() const noexcept { return Boutons_; }
    TKSFlatBoutonImageOptim* BoutonEnfonce() const;
    TKSFlatBoutonImageOptim* BoutonSurvole() const noexcept { return BoutonSurvole_; }
    bool BoutonsEnAttente() const noexcept { return BoutonsEnAttente_; }
    TGraphicOnglet* OngletCourant() const;

    TNotifyActionObjetAffichage OnAffichageActivate;

  protected:
    TGraphicTab* CreerOnglet(TObjetAffichage& Objet) override;
    void LibererOnglets() override;
    void OrdonnerOnglets() override;
    void SurChangementMode() override;
    void CouleursParDefaut() override;
    void paintEvent(QPaintEvent* Evenement) override;
    void changeEvent(QEvent* Evenement) override;

  private:
    void ConstruireBoutons(TGraphicOnglet* Onglet, bool SansAnimation);
    void PlacerBoutons(TGraphicOnglet& Onglet, bool SansAnimation);
    void PlacerBouton(TKSFlatBoutonImageOptim& Bouton);
    void RevelerSuivant();
    void FinirPlacement();
    void TerminerRevelation();
    void AnnulerRevelation();
    static void TerminerRevelationEnCours();
    void CliquerBouton(TKSFlatBoutonImageOptim& Bouton);
    void RepresserBoutonCourant(TKSFlatBoutonImageOptim& Clique);

    TGroupeDeTravail* Groupe_ = nullptr;
    std::vector<TKSFlatBoutonImageOptim*> Boutons_;
    TKSFlatBoutonImageOptim* BoutonSurvole_ = nullptr;
    bool BoutonsEnAttente_ = false;
    // The reveal under way: the next button to show, its left edge, the tab's enabled state.
    std::unique_ptr<IKSMinuterie> Revelation_;
    std::size_t ProchainBouton_ = 0;
    int XRevelation_ = 0;
    bool OngletActifRevelation_ = true;
};

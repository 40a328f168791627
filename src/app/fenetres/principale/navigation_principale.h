// TNavigationPrincipale: the main window's navigation over its work group PRNCP (groupe_travail_zr.h): which
// tab and display are current and enabled, and the activation of a display through the navigation model.
//
// Activer(Onglet, Affichage) activates the display with its parents (Affichage empty: the tab with its
// current display), as code does (not by the user); an unknown name or a disabled tab or display changes
// nothing. Every display's before-activation event asks the guard (Garde); its activation event calls
// SurActivation with the display (the window hosts its frame). EstActif: the display (Affichage empty: the
// tab) enabled with its parents. ActiverSuivant: the object the model offers in place of the current
// display (AutreObjetActivable), activated. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TAffichageZR;
class TGroupeDeTravailZR;

class TNavigationPrincipale {
  public:
    using TGarde = std::function<bool(std::string_view Onglet, std::string_view Affichage)>;
    using TSurActivation = std::function<void(const TAffichageZR& Affichage)>;

    TNavigationPrincipale();
    ~TNavigationPrincipale();
    TNavigationPrincipale(const TNavigationPrincipale&) = delete;
    TNavigationPrincipale& operator=(const TNavigationPrincipale&) = delete;

    TGarde Garde;
    TSurActivation SurActivation;

    TGroupeDeTravailZR& Groupe() { return *Groupe_; }
    std::string OngletCourant() const;
    std::string AffichageCourant() const;
    bool EstCourant(std::string_view Onglet, std::string_view Affichage) const;
    bool EstActif(std::string_view Onglet, std::string_view Affichage) const;
    bool OngletActif(std::string_view Onglet) const;
    // True when that changed the tab. An unavailable tab says why in its hint (TexteOngletIndisponible).
    bool SetOngletActif(std::string_view Onglet, bool Actif);
    // Why a tab is unavailable (UTF-8): the connection settings are changed while disconnected only, the
    // publication settings once the base is published; empty for the other tabs.
    static std::string TexteOngletIndisponible(std::string_view Onglet);
    bool Activer(std::string_view Onglet, std::string_view Affichage);
    bool ActiverSuivant();

  private:
    std::unique_ptr<TGroupeDeTravailZR> Groupe_;
};

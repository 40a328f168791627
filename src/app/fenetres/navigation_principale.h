// TNavigationPrincipale: the main window's work group PRNCP with its four tabs and their displays, built
// from affichages_principaux.h: PLANGS/LISTE current, the tab PRM_PUB disabled.
//
// Activer(Onglet, Affichage) makes the display current (Affichage empty: the tab's current display, else
// its first enabled one), its tab with it; the guard (Garde) is asked first and may refuse; a refusal, an
// unknown name or a disabled tab or display changes nothing. After a change SurActivation is called with the
// display's row (the window hosts its frame). EstActif: the tab and the display enabled (Affichage empty:
// the tab alone). ActiverSuivant: the first enabled display after the current one, in table order, wrapping.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/fenetres/affichages_principaux.h"

class TNavigationPrincipale {
  public:
    using TGarde = std::function<bool(std::string_view Onglet, std::string_view Affichage)>;
    using TSurActivation = std::function<void(const TAffichagePrincipal& Affichage)>;

    TNavigationPrincipale();
    ~TNavigationPrincipale();
    TNavigationPrincipale(const TNavigationPrincipale&) = delete;
    TNavigationPrincipale& operator=(const TNavigationPrincipale&) = delete;

    TGarde Garde;
    TSurActivation SurActivation;

    std::string OngletCourant() const;
    std::string AffichageCourant() const;
    bool EstCourant(std::string_view Onglet, std::string_view Affichage) const;
    bool EstActif(std::string_view Onglet, std::string_view Affichage) const;
    bool OngletActif(std::string_view Onglet) const;
    // True when that changed the tab.
    bool SetOngletActif(std::string_view Onglet, bool Actif);
    bool Activer(std::string_view Onglet, std::string_view Affichage);
    bool ActiverSuivant();

  private:
    struct TEtat;
    std::unique_ptr<TEtat> E_;
};

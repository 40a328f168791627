/*
 * Keeps the main window's navigation state behind a private TEtat. It holds one entry per row of
 * OngletsPrincipaux(), each with an enabled flag and the index of the display it last showed, plus
 * the index of the current tab. Names are looked up by linear search, which answers -1 on no
 * match. Activer is the one path that changes what is current: it asks Garde before the change and
 * calls SurActivation after it, and ActiverSuivant goes through it.
 */
#include "app/fenetres/navigation_principale.h"

#include <vector>

struct TNavigationPrincipale::TEtat {
    struct TOnglet {
        // Points into the table's static storage, so it stays valid for the object's whole life.
        const TOngletPrincipal* Ligne;
        bool Actif = true;
        int Courant = 0;
    };
    std::vector<TOnglet> Onglets;
    int Courant = 0;

    int Onglet(std::string_view Nom) const {
        for (std::size_t i = 0; i < Onglets.size(); ++i)
            if (Nom == Onglets[i].Ligne->Nom) return static_cast<int>(i);
        return -1;
    }
    static int Affichage(const TOnglet& O, std::string_view Nom) {
        for (std::size_t i = 0; i < O.Ligne->Affichages.size(); ++i)
            if (Nom == O.Ligne->Affichages[i].Nom) return static_cast<int>(i);
        return -1;
    }
};

TNavigationPrincipale::TNavigationPrincipale() : E_(std::make_unique<TEtat>()) {
    for (const TOngletPrincipal& o : OngletsPrincipaux()) E_->Onglets.push_back({&o});
    // Index 1 of the PLANGS displays is LISTE; the current tab is index 0, PLANGS, through
    // Courant's default.
    E_->Onglets[0].Courant = 1;  // PLANGS/LISTE
    E_->Onglets[static_cast<std::size_t>(E_->Onglet("PRM_PUB"))].Actif = false;
}

TNavigationPrincipale::~TNavigationPrincipale() = default;

std::string TNavigationPrincipale::OngletCourant() const {
    return E_->Onglets[static_cast<std::size_t>(E_->Courant)].Ligne->Nom;
}

std::string TNavigationPrincipale::AffichageCourant() const {
    const TEtat::TOnglet& o = E_->Onglets[static_cast<std::size_t>(E_->Courant)];
    return o.Ligne->Affichages[static_cast<std::size_t>(o.Courant)].Nom;
}

bool TNavigationPrincipale::EstCourant(std::string_view Onglet, std::string_view Affichage) const {
    return Onglet == OngletCourant() && (Affichage.empty() || Affichage == AffichageCourant());
}

bool TNavigationPrincipale::OngletActif(std::string_view Onglet) const {
    const int i = E_->Onglet(Onglet);
    return i >= 0 && E_->Onglets[static_cast<std::size_t>(i)].Actif;
}

// A display counts as enabled when its tab is and its name exists in that tab; displays carry no
// flag of their own.
bool TNavigationPrincipale::EstActif(std::string_view Onglet, std::string_view Affichage) const {
    const int i = E_->Onglet(Onglet);
    if (i < 0 || !E_->Onglets[static_cast<std::size_t>(i)].Actif) return false;
    return Affichage.empty() || TEtat::Affichage(E_->Onglets[static_cast<std::size_t>(i)], Affichage) >= 0;
}

bool TNavigationPrincipale::SetOngletActif(std::string_view Onglet, bool Actif) {
    const int i = E_->Onglet(Onglet);
    if (i < 0 || E_->Onglets[static_cast<std::size_t>(i)].Actif == Actif) return false;
    E_->Onglets[static_cast<std::size_t>(i)].Actif = Actif;
    return true;
}

bool TNavigationPrincipale::Activer(std::string_view Onglet, std::string_view Affichage) {
    const int i = E_->Onglet(Onglet);
    if (i < 0) return false;
    TEtat::TOnglet& o = E_->Onglets[static_cast<std::size_t>(i)];
    if (!o.Actif) return false;
    // An empty Affichage reuses the index the tab last showed, for example 1 (LISTE) for PLANGS at
    // start.
    const int a = Affichage.empty() ? o.Courant : TEtat::Affichage(o, Affichage);
    if (a < 0) return false;
    const TAffichagePrincipal& ligne = o.Ligne->Affichages[static_cast<std::size_t>(a)];
    if (Garde && !Garde(o.Ligne->Nom, ligne.Nom)) return false;
    // State changes only after the guard agreed, so SurActivation sees the new current tab and
    // display.
    E_->Courant = i;
    o.Courant = a;
    if (SurActivation) SurActivation(ligne);
    return true;
}

bool TNavigationPrincipale::ActiverSuivant() {
    const std::size_t n = E_->Onglets.size();
    // k runs from 1 to n, so the current tab is tried last: with Courant 2 of 4 tabs the order is
    // 3, 0, 1, 2. A refusal by Activer is returned without trying further tabs.
    for (std::size_t k = 1; k <= n; ++k) {
        const TEtat::TOnglet& o = E_->Onglets[(static_cast<std::size_t>(E_->Courant) + k) % n];
        if (o.Actif) return Activer(o.Ligne->Nom, "");
    }
    return false;
}

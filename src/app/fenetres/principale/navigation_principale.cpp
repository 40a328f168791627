/*
 * Wraps the main work group for the window: it finds tabs and displays by name, reports which ones
 * are current and enabled, and activates them by code. The constructor hooks every display's
 * before-activation and activation events to the public Garde and SurActivation callbacks. It owns
 * the group, so the hooks never outlive the object they capture.
 */
#include "app/fenetres/principale/navigation_principale.h"

#include "app/fenetres/principale/groupe_travail_zr.h"

namespace {

TOnglet* Onglet(TGroupeDeTravailZR& Groupe, std::string_view Nom) {
    // The name is copied into a std::string for ChercherParNom; the result is nullptr when no tab
    // has that name.
    return Groupe.GetOnglets().ChercherParNom(std::string(Nom));
}

TObjetAffichage* Objet(TGroupeDeTravailZR& Groupe, std::string_view NomOnglet,
                       std::string_view NomAffichage) {
    TOnglet* onglet = Onglet(Groupe, NomOnglet);
    // An empty display name returns the tab itself, so every caller treats an empty Affichage as
    // the tab.
    if (onglet == nullptr || NomAffichage.empty()) return onglet;
    return onglet->GetAffichages().ChercherParNom(std::string(NomAffichage));
}

}  // namespace

TNavigationPrincipale::TNavigationPrincipale() : Groupe_(CreerGroupePrincipal()) {
    TOnglets& onglets = Groupe_->GetOnglets();
    for (int i = 0; i < onglets.Nombre(); ++i) {
        TAffichages& affichages = onglets.Objet(i)->GetAffichages();
        for (int j = 0; j < affichages.Nombre(); ++j) {
            TAffichage* affichage = affichages.Objet(j);
            // The lambdas capture this, which is why copying is deleted.
            affichage->SurAvantActivation = [this](TObjetAffichage& Sender, bool, bool& Autoriser) {
                const auto& a = static_cast<TAffichage&>(Sender);
                // The guard can only narrow the answer: a refusal from earlier stays, and when no
                // Garde is set, the activation is allowed.
                if (Autoriser && Garde) Autoriser = Garde(a.GetOnglet()->Nom(), a.Nom());
            };
            affichage->SurActivation = [this](TObjetAffichage& Sender, bool, bool) {
                // The static_cast holds because CreerGroupePrincipal creates every display as a
                // TAffichageZR.
                if (SurActivation) SurActivation(static_cast<TAffichageZR&>(Sender));
            };
        }
    }
}

TNavigationPrincipale::~TNavigationPrincipale() = default;

std::string TNavigationPrincipale::OngletCourant() const {
    TOnglet* onglet = Groupe_->GetOnglets().GetCourant();
    return onglet != nullptr ? onglet->Nom() : std::string();
}

std::string TNavigationPrincipale::AffichageCourant() const {
    TOnglet* onglet = Groupe_->GetOnglets().GetCourant();
    TAffichage* affichage = onglet != nullptr ? onglet->GetAffichages().GetCourant() : nullptr;
    return affichage != nullptr ? affichage->Nom() : std::string();
}

bool TNavigationPrincipale::EstCourant(std::string_view Onglet, std::string_view Affichage) const {
    // An empty Affichage matches on the tab alone.
    return Onglet == OngletCourant() && (Affichage.empty() || Affichage == AffichageCourant());
}

bool TNavigationPrincipale::EstActif(std::string_view NomOnglet, std::string_view NomAffichage) const {
    TObjetAffichage* objet = Objet(*Groupe_, NomOnglet, NomAffichage);
    return objet != nullptr && objet->EstActifAvecParents();
}

bool TNavigationPrincipale::OngletActif(std::string_view NomOnglet) const {
    TOnglet* onglet = Onglet(*Groupe_, NomOnglet);
    return onglet != nullptr && onglet->Actif;
}

bool TNavigationPrincipale::SetOngletActif(std::string_view NomOnglet, bool Actif) {
    TOnglet* onglet = Onglet(*Groupe_, NomOnglet);
    // Returns false both for an unknown tab and for no change, so a true result means the hint was
    // also rewritten.
    if (onglet == nullptr || onglet->Actif == Actif) return false;
    onglet->Actif = Actif;
    onglet->Bulle = Actif ? std::string() : TexteOngletIndisponible(NomOnglet);
    return true;
}

std::string TNavigationPrincipale::TexteOngletIndisponible(std::string_view Onglet) {
    // The literals are split after each hex escape so that a following letter that is also a hex
    // digit (the "e" of "es") is not read as part of the escape.
    if (Onglet == "PRM_CNX")
        return "Connect\xC3\xA9 au serveur de donn\xC3\xA9"
               "es : ses param\xC3\xA8tres se changent une fois d\xC3\xA9"
               "connect\xC3\xA9 (fermez le planning, bouton \xC2\xAB Fermer \xC2\xBB).";
    if (Onglet == "PRM_PUB")
        return "Les param\xC3\xA8tres de publication s'ouvrent une fois la base charg\xC3\xA9"
               "e et publi\xC3\xA9"
               "e.";
    return {};
}

bool TNavigationPrincipale::Activer(std::string_view NomOnglet, std::string_view NomAffichage) {
    TObjetAffichage* objet = Objet(*Groupe_, NomOnglet, NomAffichage);
    if (objet == nullptr || !objet->EstActifAvecParents()) return false;
    if (NomAffichage.empty()) {
        // A tab whose current display is disabled is not activated, since activating it would show
        // that display.
        TAffichage* courant = static_cast<TOnglet*>(objet)->GetAffichages().GetCourant();
        if (courant != nullptr && !courant->EstActifAvecParents()) return false;
    }
    return objet->Activer(true, false);
}

bool TNavigationPrincipale::ActiverSuivant() {
    TOnglet* onglet = Groupe_->GetOnglets().GetCourant();
    TObjetAffichage* courant =
        onglet != nullptr ? static_cast<TObjetAffichage*>(onglet->GetAffichages().GetCourant()) : nullptr;
    // With no current display, the tab itself asks the model for the object to activate in its
    // place.
    if (courant == nullptr) courant = onglet;
    TObjetAffichage* autre = courant != nullptr ? courant->AutreObjetActivable() : nullptr;
    return autre != nullptr && autre->Activer(true, false);
}

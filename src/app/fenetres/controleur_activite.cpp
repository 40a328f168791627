/*
 * Keeps the countdown rules over the platform interface: the constructor makes the new controller
 * the one in use and installs the platform. DefinirDelai and MessageRecu decide when Relancer
 * restarts the timer from the platform's clock, and SurExpiration hands the timer's expiry to
 * SurInactivite. Every method dereferences the platform pointer without a check, so it must be
 * non-null from construction on.
 */
#include "app/fenetres/controleur_activite.h"

#include <algorithm>
#include <climits>

namespace {

// Set by each constructor and cleared only by the destructor of the controller it still points to.
TControleurActiviteUtilisateur* ControleurEnUsage = nullptr;

// The longest delay the timer's interval in milliseconds can hold.
constexpr int kDelaiMaximal = INT_MAX / 1000;

}  // namespace

TControleurActiviteUtilisateur::TControleurActiviteUtilisateur(
    std::unique_ptr<IPlateformeActivite> Plateforme)
    : Plateforme_(std::move(Plateforme)) {
    ControleurEnUsage = this;
    // Both instants start at the clock's reading, so FinPrevue equals DerniereActivite until the
    // first Relancer.
    DerniereActivite_ = Plateforme_->Maintenant();
    FinPrevue_ = DerniereActivite_;
    Plateforme_->Installer(*this);
}

TControleurActiviteUtilisateur::~TControleurActiviteUtilisateur() {
    Plateforme_->Arreter();
    Plateforme_->Desinstaller();
    // An older controller destroyed after a newer one was built leaves the newer one in use.
    if (ControleurEnUsage == this) ControleurEnUsage = nullptr;
}

TControleurActiviteUtilisateur* TControleurActiviteUtilisateur::EnUsage() {
    return ControleurEnUsage;
}

void TControleurActiviteUtilisateur::DefinirDelai(int Secondes) {
    if (Secondes <= 0) {
        Delai_ = 0;
        Plateforme_->Arreter();
        return;
    }
    // With a 32-bit int the cap is 2147483 seconds, so the timer's interval is at most 2147483000
    // ms.
    Secondes = std::min(Secondes, kDelaiMaximal);
    // The comparison comes after capping, so two requests that are both above the cap count as the
    // same delay.
    const bool autreDelai = Secondes != Delai_;
    Delai_ = Secondes;
    // A running countdown keeps its course unless its delay changes.
    if (!Plateforme_->EnMarche() || autreDelai) Relancer();
}

void TControleurActiviteUtilisateur::Relancer() {
    Plateforme_->Arreter();
    Plateforme_->Demarrer(Delai_ * 1000);
    DerniereActivite_ = Plateforme_->Maintenant();
    FinPrevue_ = DerniereActivite_ + std::chrono::seconds(Delai_);
}

void TControleurActiviteUtilisateur::SurExpiration() {
    SurInactivite();
    Plateforme_->Arreter();
}

void TControleurActiviteUtilisateur::MessageRecu(TGenreMessageActivite Genre, int X, int Y,
                                                 bool ApplicationActive) {
    // A stopped countdown (delay 0 or after expiry) ignores every message, and it does not
    // remember the position of moves either.
    if (!Plateforme_->EnMarche()) return;
    if (Genre == TGenreMessageActivite::DeplacementSouris) {
        if (!ApplicationActive) return;
        const std::pair<int, int> position{X, Y};
        // Background moves return before this point, so their position is never remembered.
        if (DernierePosition_ == position) return;
        DernierePosition_ = position;
    }
    Relancer();
}

/*
 * Implements the closing delay as a repeating timer taken from the given clock, or from the event
 * loop's clock when none is given; each tick runs Expirer on the box passed at construction.
 */
#include "ui/dialogs/messages/delai_fermeture.h"

#include "ui/controls/horloge_ui.h"

TKSCustomDelai::TKSCustomDelai(ICibleDelaiFermeture& Boite, IKSHorloge* Horloge)
    : Boite_(Boite), Horloge_(Horloge != nullptr ? *Horloge : HorlogeUiSysteme()) {}

TKSCustomDelai::~TKSCustomDelai() = default;

int TKSCustomDelai::GetDelai() const {
    return Minuteur_ != nullptr ? Intervalle_ : 0;
}

void TKSCustomDelai::SetDelai(int Millisecondes) {
    if (Millisecondes == 0) {
        // Resetting the pointer frees the timer that holds the Expirer callback, so GetDelai reads
        // 0 again.
        Minuteur_.reset();
        Intervalle_ = 0;
        return;
    }
    if (Minuteur_ == nullptr) {
        Minuteur_ = Horloge_.CreerMinuterie();
        Minuteur_->UnCoup = false;
        Minuteur_->SurEcheance = [this] { Expirer(); };
    }
    // Stopping first means a running count never carries over into the new interval.
    Minuteur_->Arreter();
    Intervalle_ = Millisecondes;
    Minuteur_->Demarrer(Millisecondes);
}

void TKSCustomDelai::Expirer() {
    Boite_.DefinirResultatModal(1);
    if (Boite_.AfficheeModalement()) Boite_.FermerCommeLeSysteme();
}

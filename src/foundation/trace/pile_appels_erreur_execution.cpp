/*
 * Chains a debugging hook onto the process-wide unhandled-exception event, keeping the handler it
 * replaced so that removing the hook restores it.
 */
#include "foundation/trace/pile_appels_erreur_execution.h"

#include <utility>

TV_DEFINIR_CLASSE(TErreurDExecution, TObject)

TEvenementException& EvenementExceptionApplication() {
    static TEvenementException evenement;
    return evenement;
}

TErreurDExecution::~TErreurDExecution() {
    Installer(false);
}

void TErreurDExecution::Installer(bool Actif) {
    if (Actif == Actif_) return;
    TEvenementException& evenement = EvenementExceptionApplication();
    if (Actif) {
        // The previous handler is moved out before the event is overwritten, so Traiter can still
        // forward to it.
        Precedent_ = std::move(evenement);
        evenement = [this](TObject* Sender, const std::exception& E) { Traiter(Sender, E); };
    } else {
        evenement = std::move(Precedent_);
        Precedent_ = nullptr;
    }
    Actif_ = Actif;
}

void TErreurDExecution::Traiter(TObject* Sender, const std::exception& E) {
    // Aborts stop here while installed, reaching neither Rappel nor the previous handler.
    if (dynamic_cast<const EAbort*>(&E) != nullptr) return;
    if (Rappel)
        Rappel(Sender, E);
    else if (Precedent_)
        Precedent_(Sender, E);
}

#include "ui/controls/transmetteur_activation.h"

#include <QWidget>

#include <algorithm>

void TKSTransmetteurActivation::Propager(QWidget* Control, bool Actif, const std::vector<QWidget*>& Exclus) {
    if (Control == nullptr) return;
    for (QObject* o : Control->children()) {
        auto* enfant = qobject_cast<QWidget*>(o);
        if (enfant == nullptr || enfant->isWindow()) continue;
        if (std::find(Exclus.begin(), Exclus.end(), enfant) != Exclus.end()) continue;
        enfant->setEnabled(Actif);
        // A container with a relay of its own relays from its own enabled handling, when its state changes.
        if (dynamic_cast<IKSActivation*>(enfant) == nullptr) Propager(enfant, Actif);
    }
}

void TKSTransmetteurActivation::TransmettreActivation(bool Actif) {
    Propager(Container_, Actif);
    if (Actif && SurActivation) SurActivation(Container_);
    if (Container_ != nullptr) Container_->update();
}

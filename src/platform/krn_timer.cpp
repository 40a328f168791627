/*
 * Wraps a QTimer kept in a private struct. Each setter stores its value, then restarts or stops
 * the Qt timer through Actualiser. Each timeout calls the stored event with the timer itself.
 */
#include "platform/krn_timer.h"

#include <QTimer>

#include <algorithm>

namespace plateforme {

struct TKrnTimer::TMinuteurQt {
    QTimer timer;
};

TKrnTimer::TKrnTimer() : Minuteur_(std::make_unique<TMinuteurQt>()) {
    QObject::connect(&Minuteur_->timer, &QTimer::timeout, [this] {
        if (OnTimer_) OnTimer_(*this);
    });
}

TKrnTimer::~TKrnTimer() = default;

void TKrnTimer::SetInterval(std::uint32_t Valeur) {
    Interval_ = Valeur;
    Actualiser();
}

void TKrnTimer::SetEnabled(bool Valeur) {
    Enabled_ = Valeur;
    Actualiser();
}

void TKrnTimer::SetOnTimer(std::function<void(TKrnTimer&)> Evenement) {
    OnTimer_ = std::move(Evenement);
    Actualiser();
}

void TKrnTimer::Actualiser() {
    // Stopping first makes every change restart the count from zero.
    Minuteur_->timer.stop();
    if (Enabled_ && Interval_ != 0 && OnTimer_)
        Minuteur_->timer.start(static_cast<int>(std::min<std::uint32_t>(Interval_, 0x7FFFFFFF)));
}

}  // namespace plateforme

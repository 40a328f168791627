#include "ui/controls/skinnes/regle_clic_legende.h"

std::uint64_t TRegleClicLegende::Changer(std::int64_t Local) {
    EnAttente_ = false;
    Local_ = Local;
    Serveur_.reset();
    return ++Numero_;
}

void TRegleClicLegende::AttendreServeur() {
    if (Numero_ != 0) EnAttente_ = true;
}

void TRegleClicLegende::ServeurRepond(std::uint64_t Numero, std::uint32_t Temps) {
    if (!EnAttente_ || Numero != Numero_) return;
    EnAttente_ = false;
    Serveur_ = Temps;
}

TRegleClicLegende::TVue TRegleClicLegende::Juger(std::int64_t Local, std::optional<std::uint32_t> Serveur,
                                                 std::uint32_t Intervalle) const {
    if (Numero_ == 0) return TVue::Actuelle;
    const auto placer = [Intervalle](std::int64_t Ecart) {
        if (Ecart < 0) return TVue::Precedente;
        return Ecart < static_cast<std::int64_t>(Intervalle) ? TVue::Aucune : TVue::Actuelle;
    };
    if (Serveur && Serveur_)
        // Both in the window system's clock, which wraps at 32 bits: the difference read as signed.
        return placer(static_cast<std::int32_t>(*Serveur - *Serveur_));
    if (Serveur && EnAttente_ && Local - Local_ < kAttenteServeurPerdue) return TVue::Precedente;
    return placer(Local - Local_);
}

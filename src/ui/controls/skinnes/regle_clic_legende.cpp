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
    if (Serveur && Serveur_) {
        // Both in the window system's clock, whose 32 bits of milliseconds wrap every 49.7 days: their
        // difference gives the press's place only modulo 2^32, and read as signed it would put every press
        // made 24.9 days or more after the change before it. The program's clock (64 bits) says how long
        // ago the change was; of the places the window system's clock allows, the one nearest to it is taken.
        // The two differ only by the press's delay in reaching the button and by what separates the two
        // clocks' readings of the change: far below 2^31 ms.
        const std::int64_t local = Local - Local_;
        const auto ecart =
            static_cast<std::int32_t>(*Serveur - *Serveur_ - static_cast<std::uint32_t>(local));
        return placer(local + ecart);
    }
    if (Serveur && EnAttente_ && Local - Local_ < kAttenteServeurPerdue) return TVue::Precedente;
    return placer(Local - Local_);
}

// The caption a press was made on, against the moment the caption on the screen changed: in the window
// system's time when both are known (wrapping at 32 bits), its answer awaited, or the program's clock.
#include "ui/controls/skinnes/regle_clic_legende.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using TVue = TRegleClicLegende::TVue;

TEST(RegleClicLegende, APressIsPlacedAgainstTheLastChangeOfTheCaptionShown) {
    constexpr std::uint32_t kIntervalle = 400;
    constexpr std::uint32_t kProcheFin = 0xFFFFFF00u;  // 256 ms before the X server's clock wraps
    enum class Serveur { Inconnu, Attendu, Connu };
    const struct {
        const char* Nom;
        bool Change;
        Serveur S;
        std::uint32_t Changement;  // the window system's time of the change, when known
        std::int64_t Local;        // the program's clock when the press reached the button (change at 1000)
        std::optional<std::uint32_t> Appui;
        TVue Vue;
    } cas[] = {
        {"sans changement", false, Serveur::Inconnu, 0, 1000, 5000, TVue::Actuelle},
        {"appui avant le changement", true, Serveur::Connu, 5000, 1600, 4990, TVue::Precedente},
        {"appui au changement", true, Serveur::Connu, 5000, 1600, 5000, TVue::Aucune},
        {"appui pendant l'intervalle", true, Serveur::Connu, 5000, 1600, 5399, TVue::Aucune},
        {"appui a la fin de l'intervalle", true, Serveur::Connu, 5000, 1600, 5400, TVue::Actuelle},
        // The local clock says nothing once both times are known: a press delivered late is still before.
        {"appui livre tard, fait avant", true, Serveur::Connu, 5000, 9000, 4000, TVue::Precedente},
        // The X server's clock wraps (32 bits of milliseconds): 2^32 - 256 + 300 ms is 44 after the wrap.
        {"fait avant, pres du repassage", true, Serveur::Connu, kProcheFin, 1600, kProcheFin - 10,
         TVue::Precedente},
        {"pendant l'intervalle, a travers le repassage", true, Serveur::Connu, kProcheFin, 1600, 44,
         TVue::Aucune},
        {"apres l'intervalle, a travers le repassage", true, Serveur::Connu, kProcheFin, 1600, 144,
         TVue::Actuelle},
        {"changement avant le repassage, appui juste avant", true, Serveur::Connu, 100, 1600, 0xFFFFFFF0u,
         TVue::Precedente},
        // The answer awaited: the press came first from the window system, whatever the local clock says.
        {"reponse attendue", true, Serveur::Attendu, 0, 1900, 5000, TVue::Precedente},
        {"reponse attendue, appui livre tard", true, Serveur::Attendu, 0, 5000, 5000, TVue::Precedente},
        {"reponse perdue", true, Serveur::Attendu, 0, 1000 + TRegleClicLegende::kAttenteServeurPerdue, 5000,
         TVue::Actuelle},
        // No window-system time: the program's clock, the change at 1000.
        {"sans temps du systeme, dans l'intervalle", true, Serveur::Inconnu, 0, 1399, 5000, TVue::Aucune},
        {"sans temps du systeme, apres", true, Serveur::Inconnu, 0, 1400, 5000, TVue::Actuelle},
        {"appui sans temps, changement connu", true, Serveur::Connu, 5000, 1200, std::nullopt, TVue::Aucune},
        {"appui sans temps, reponse attendue", true, Serveur::Attendu, 0, 1500, std::nullopt, TVue::Actuelle},
        {"appui arrive avant le changement", true, Serveur::Inconnu, 0, 999, std::nullopt, TVue::Precedente},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TRegleClicLegende regle;
        if (c.Change) {
            const std::uint64_t numero = regle.Changer(1000);
            if (c.S != Serveur::Inconnu) regle.AttendreServeur();
            if (c.S == Serveur::Connu) regle.ServeurRepond(numero, c.Changement);
        }
        EXPECT_EQ(regle.ServeurAttendu(), c.S == Serveur::Attendu);
        EXPECT_EQ(regle.Juger(c.Local, c.Appui, kIntervalle), c.Vue);
    }
}

// A new change forgets the previous one's answer, and the answer to an earlier change that comes after a new
// one is not taken for it; an answer nobody asked for is ignored; an interval of 0 lets a press at the change
// act on the caption shown.
TEST(RegleClicLegende, EachChangeStartsAfresh) {
    TRegleClicLegende regle;
    regle.ServeurRepond(0, 5000);
    EXPECT_FALSE(regle.ServeurAttendu());
    EXPECT_EQ(regle.Juger(0, 4000, 400), TVue::Actuelle);
    const std::uint64_t premier = regle.Changer(1000);
    regle.AttendreServeur();
    regle.ServeurRepond(premier, 5000);
    const std::uint64_t second = regle.Changer(3000);
    EXPECT_NE(second, premier);
    // The second change's time is not known: the program's clock decides.
    EXPECT_EQ(regle.Juger(3100, 5600, 400), TVue::Aucune);
    regle.AttendreServeur();
    regle.ServeurRepond(premier, 6000);
    EXPECT_TRUE(regle.ServeurAttendu());
    EXPECT_EQ(regle.Juger(3100, 6500, 400), TVue::Precedente);
    regle.ServeurRepond(second, 7000);
    regle.ServeurRepond(second, 9000);
    EXPECT_EQ(regle.Juger(3100, 6999, 400), TVue::Precedente);
    EXPECT_EQ(regle.Juger(3100, 7399, 400), TVue::Aucune);
    EXPECT_EQ(regle.Juger(3100, 7000, 0), TVue::Actuelle);
}

}  // namespace

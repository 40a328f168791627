// The caption a press was made on, against the moment the caption on the screen changed: in the window
// system's time when both are known (wrapping at 32 bits), its answer awaited, or the program's clock.
#include "ui/controls/skinnes/regle_clic_legende.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        {"fait avant, livre tard, a travers le repassage", true, Serveur::Connu, 20, 30000, 0xFFFFFFF6u,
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

// A caption left unchanged for days: the window system's clock (32 bits of milliseconds) wraps every 49.7
// days and its difference read as signed turns negative from 24.9 days on. A press made long after the
// change acts on the caption shown, at any age, whichever turn of the window system's clock the change and
// the press fall in (the change early in it, the press across the wrap, the press just before the wrap);
// and a new change at that age still places a press made just before it, within the double-click interval
// and after it, the press reaching the button a few milliseconds after it was made.
TEST(RegleClicLegende, APressActsOnTheCaptionShownAtAnyAgeOfTheCaption) {
    constexpr std::uint32_t kIntervalle = 400;
    constexpr std::int64_t kJourMs = 24LL * 3600 * 1000;
    constexpr std::int64_t kDebut = 1000;      // the program's clock at the first change
    constexpr std::int64_t kAcheminement = 5;  // from the press to its arrival at the button
    // Ages in tenths of a day.
    const std::int64_t dixiemes[] = {248, 249, 250, 300, 496, 497, 498, 600, 1000};
    for (const std::int64_t d : dixiemes) {
        const std::int64_t age = d * kJourMs / 10;
        const auto ageX = static_cast<std::uint32_t>(age);  // the age in the window system's clock, mod 2^32
        // The window system's time of the first change: early in its turn; 4096 ms before the wrap; such
        // that the press at the age falls 256 ms before the wrap.
        const std::uint32_t departs[] = {5000, 0xFFFFF000u, 0xFFFFFF00u - ageX};
        for (const std::uint32_t depart : departs) {
            SCOPED_TRACE(testing::Message() << d / 10 << "." << d % 10 << " jours, changement a " << depart);
            TRegleClicLegende regle;
            std::uint64_t numero = regle.Changer(kDebut);
            regle.AttendreServeur();
            regle.ServeurRepond(numero, depart);
            const std::int64_t maintenant = kDebut + age;
            const std::uint32_t maintenantX = depart + ageX;
            EXPECT_EQ(regle.Juger(maintenant + kAcheminement, maintenantX, kIntervalle), TVue::Actuelle);
            // Without the window system's time, the program's clock.
            EXPECT_EQ(regle.Juger(maintenant + kAcheminement, std::nullopt, kIntervalle), TVue::Actuelle);
            // The caption changes again now.
            numero = regle.Changer(maintenant);
            regle.AttendreServeur();
            regle.ServeurRepond(numero, maintenantX);
            const struct {
                const char* Nom;
                std::int64_t Apres;  // ms from the new change to the press
                TVue Vue;
            } appuis[] = {
                {"juste avant", -10, TVue::Precedente},
                {"dans l'intervalle", 100, TVue::Aucune},
                {"apres l'intervalle", kIntervalle, TVue::Actuelle},
            };
            for (const auto& a : appuis) {
                SCOPED_TRACE(a.Nom);
                EXPECT_EQ(regle.Juger(maintenant + std::max<std::int64_t>(a.Apres, 0) + kAcheminement,
                                      maintenantX + static_cast<std::uint32_t>(a.Apres), kIntervalle),
                          a.Vue);
            }
        }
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

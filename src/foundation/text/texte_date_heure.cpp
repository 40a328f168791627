#include "foundation/text/texte_date_heure.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "foundation/text/texte_nombre.h"

namespace {

constexpr int64_t kMillisecondesParJour = 86'400'000;
// Days from 30/12/1899 to 01/01/0001 and to 31/12/9999.
constexpr double kPremierJour = -693593.0;
constexpr double kDernierJour = 2958465.0;
// Days from 30/12/1899 to 01/01/1970.
constexpr int64_t kDecalageUnix = 25569;

}  // namespace

std::string detail::TexteDateHeure(double DateHeure) {
    if (!(DateHeure > kPremierJour - 1.0 && DateHeure < kDernierJour + 1.0))
        return TexteNombreGeneralLocal(DateHeure);
    const int64_t total = std::llround(DateHeure * static_cast<double>(kMillisecondesParJour));
    const int64_t jours = total / kMillisecondesParJour;
    int64_t temps = total % kMillisecondesParJour;
    if (temps < 0) temps = -temps;
    if (jours < static_cast<int64_t>(kPremierJour) || jours > static_cast<int64_t>(kDernierJour))
        return TexteNombreGeneralLocal(DateHeure);

    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{jours - kDecalageUnix}}};
    const int secondes = static_cast<int>(temps / 1000);
    const int heure = secondes / 3600, minute = secondes / 60 % 60, seconde = secondes % 60;

    char tampon[32];
    int n = std::snprintf(tampon, sizeof tampon, "%02u/%02u/%04d", static_cast<unsigned>(date.day()),
                          static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    std::string texte(tampon, static_cast<std::size_t>(n));
    if (heure != 0 || minute != 0 || seconde != 0) {
        n = std::snprintf(tampon, sizeof tampon, " %02d:%02d:%02d", heure, minute, seconde);
        texte.append(tampon, static_cast<std::size_t>(n));
    }
    return texte;
}

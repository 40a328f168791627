/*
 * Gives the current local date-time as a double that counts days from 30/12/1899, with the time of
 * day as its fraction. The value comes from the system clock unless a function set by
 * DefinirHorlogeDateHeure replaces it; that function lives in one mutex-guarded slot. Other
 * functions cut such values to the second and format them as text through a shared day and time
 * decomposition.
 */
#include "clientserver/codec/horloge.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/heure_locale.h"
#include "platform/non_detruit.h"

namespace {

// Both outlive static destruction: traces written at exit still ask for the time.
std::mutex& VerrouHorloge() {
    static plateforme::TNonDetruit<std::mutex> verrou;
    return *verrou;
}

// An empty function in this slot means the system clock is used.
THorlogeDateHeure& Horloge() {
    static plateforme::TNonDetruit<THorlogeDateHeure> horloge;
    return *horloge;
}

// Days from 30/12/1899 to 01/01/1970.
constexpr double kJoursAvant1970 = 25569.0;

double HorlogeSysteme() {
    const auto maintenant = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(maintenant);
    const std::tm local = plateforme::HeureLocale(t);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(maintenant.time_since_epoch()).count() % 1000;
    // Seconds since 1970 of the local wall-clock time.
    const double secondes = static_cast<double>(t) + static_cast<double>(local.tm_gmtoff);
    // Example: 1970-01-01 12:00:00.000 local time gives 43200 seconds, hence 25569 + 0.5 =
    // 25569.5.
    return kJoursAvant1970 + (secondes + static_cast<double>(ms) / 1000.0) / 86400.0;
}

struct Decompose {
    int jour, mois, annee, heure, minute, seconde;
};

Decompose Decomposer(double d) {
    // A non-finite value, or one outside this range, is read as 0, i.e. 30/12/1899 00:00:00.
    if (!std::isfinite(d) || d < -693593.0 || d > 2958466.0) d = 0;
    double jours = std::floor(d);
    // The 1e-6 absorbs a fraction stored just below a whole second: 0.5 day computed as
    // 43199.999999 becomes 43200, i.e. 12:00:00.
    int secondes = static_cast<int>(std::floor((d - jours) * 86400.0 + 1e-6));
    // When that rounding reaches a whole day, it is carried into the date.
    if (secondes >= 86400) {
        secondes -= 86400;
        jours += 1;
    }
    using namespace std::chrono;
    // Uses the civil calendar of std::chrono, e.g. jours = 25569 gives 01/01/1970.
    const sys_days date = sys_days(year{1899} / December / 30) + days(static_cast<long>(jours));
    const year_month_day ymd(date);
    return {static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(ymd.year()),
            secondes / 3600,
            secondes / 60 % 60,
            secondes % 60};
}

}  // namespace

double MaintenantDateHeure() {
    // The function is copied under the lock and called outside it, so a replacement clock may
    // itself call DefinirHorlogeDateHeure without deadlocking.
    THorlogeDateHeure h;
    {
        std::lock_guard<std::mutex> v(VerrouHorloge());
        h = Horloge();
    }
    return h ? h() : HorlogeSysteme();
}

// An empty function restores the system clock, since MaintenantDateHeure falls back to it.
void DefinirHorlogeDateHeure(THorlogeDateHeure Horloge) {
    std::lock_guard<std::mutex> v(VerrouHorloge());
    ::Horloge() = std::move(Horloge);
}

// Drops the milliseconds, with the same 1e-6 rule as Decomposer.
double DateHeureALaSeconde(double DateHeure) {
    const double jours = std::floor(DateHeure);
    const double secondes = std::floor((DateHeure - jours) * 86400.0 + 1e-6);
    return jours + secondes / 86400.0;
}

// Formats as dd/mm/yyyy hh:mm:ss; 40 characters leave room for any year Decomposer can produce.
std::string TexteDateHeureSecondes(double DateHeure) {
    const Decompose d = Decomposer(DateHeure);
    char texte[40];
    std::snprintf(texte, sizeof texte, "%02d/%02d/%04d %02d:%02d:%02d", d.jour, d.mois, d.annee, d.heure,
                  d.minute, d.seconde);
    return texte;
}

std::string TexteHeure(double DateHeure) {
    const Decompose d = Decomposer(DateHeure);
    char texte[16];
    std::snprintf(texte, sizeof texte, "%02d:%02d:%02d", d.heure, d.minute, d.seconde);
    return texte;
}

/*
 * Implements the stopwatch: TCompteurSteady reads std::chrono::steady_clock and is shared through
 * CompteurPerformanceSysteme, while TChronometre takes start and stop counts from whichever
 * counter it was given and converts tick differences to nanoseconds for the microsecond count, the
 * formatted text and the trace.
 */
#include "webserver/journals/chronometre.h"

#include <charconv>
#include <chrono>

#include "foundation/text/texte_nombre.h"
#include "foundation/trace/traceur_par_defaut.h"
#include "platform/non_detruit.h"

namespace {

class TCompteurSteady final : public TCompteurPerformance {
  public:
    std::int64_t Frequence() const override {
        using P = std::chrono::steady_clock::period;
        // Ticks per second from the clock's period: a period of 1/1000000000 s gives 1000000000.
        return P::den / P::num;
    }
    std::int64_t Compteur() const override {
        return std::chrono::steady_clock::now().time_since_epoch().count();
    }
};

}  // namespace

const TCompteurPerformance& CompteurPerformanceSysteme() {
    static plateforme::TNonDetruit<TCompteurSteady> compteur;
    return *compteur;
}

TV_DEFINIR_CLASSE(TChronometre, TCustomTracable)

TChronometre::TChronometre(std::string Nom, const TCompteurPerformance* Compteur)
    : nom_(std::move(Nom)), compteur_(Compteur != nullptr ? Compteur : &CompteurPerformanceSysteme()) {
    frequence_ = compteur_->Frequence();
    // For 2400 ticks per second: 2400 to 240 to 24, while the scale goes from 1000000000 to
    // 100000000 to 10000000, so a tick is 10000000/24 ns; the check on 0 keeps a zero frequency
    // from looping forever, since 0 % 10 is 0.
    while (frequence_ != 0 && frequence_ % 10 == 0) {
        frequence_ /= 10;
        echelle_ /= 10;
    }
}

void TChronometre::Demarrer() {
    if (enCours_) return;
    enCours_ = true;
    debut_ = compteur_->Compteur();
}

void TChronometre::Arreter() {
    if (!enCours_) return;
    enCours_ = false;
    fin_ = compteur_->Compteur();
}

// A 10 MHz counter reduces to frequency 1 and scale 100, so 12346 ticks give 1234600 ns; the
// division truncates toward zero.
std::int64_t TChronometre::Nanosecondes(std::int64_t Ticks) const {
    // The product in 128 bits: a long run on a fine counter must not overflow.
    return static_cast<std::int64_t>(static_cast<__int128>(Ticks) * echelle_ / frequence_);
}

std::int32_t TChronometre::DureeMicrosecondes(std::int64_t Ticks) const {
    // A missing counter gives 0 instead of dividing by zero.
    if (frequence_ == 0) return 0;
    return static_cast<std::int32_t>(Nanosecondes(Ticks) / 1000);
}

std::string TChronometre::FormaterDuree(std::int64_t Ticks) const {
    if (frequence_ == 0) return {};
    static const char* const unites[] = {" ns", " \xB5s", " ms", " s"};
    double valeur = static_cast<double>(Nanosecondes(Ticks));
    int unite = 0;
    // The unit is chosen before rounding: 999999999 ns stays in ms and prints "1000.000 ms"; past
    // index 3 nothing is divided, so 4000000000000 ns prints "4000.000 s".
    while (unite < 3 && valeur >= 1000.0) {
        valeur /= 1000.0;
        ++unite;
    }
    char texte[64];
    // to_chars writes "." whatever the locale, and the loop below swaps it for the configured
    // separator.
    const auto r = std::to_chars(texte, texte + sizeof texte, valeur, std::chars_format::fixed, 3);
    std::string resultat(texte, r.ptr);
    const char separateur = detail::SeparateurDecimal();
    for (char& c : resultat)
        if (c == '.') c = separateur;
    return resultat + unites[unite];
}

std::string TChronometre::TracerProprietes(TCustomTraceur* Traceur) {
    std::string texte = TCustomTracable::TracerProprietes(Traceur);
    if (!GetTraceActive()) return texte;
    // A null Traceur falls back to the default tracer.
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    texte += Traceur->TracerValeur("Name", nom_);
    texte += Traceur->TracerValeur("Started", enCours_ ? "True" : "False");
    texte += Traceur->TracerValeur("PerfCountOnStart", std::to_string(debut_));
    texte += Traceur->TracerValeur("PerfCountOnStop", std::to_string(fin_));
    return texte;
}

std::string TChronometre::TexteTrace() {
    if (!GetTraceActive()) return {};
    // Only the stop count moves; enCours_ stays true, so a later Arreter still records its own
    // stop.
    if (enCours_) fin_ = compteur_->Compteur();
    return "Total = " + FormaterDuree(DureeTicks()) + " (" + nom_ + ")";
}

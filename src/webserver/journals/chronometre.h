// TChronometre: a stopwatch on a high-resolution counter, one per request, whose elapsed time goes to the
// performance recorder (performance_serveur_http.h) and whose summary ("Total = ...") goes into the event
// journal's message of function calls.
//
// The counter is a TCompteurPerformance: a tick count and its frequency (ticks per second). The system's is
// std::chrono::steady_clock (frequency 1000000000). At creation the frequency and the scale (nanoseconds per
// reduced tick, 1000000000 at first) are both divided by 10 while the frequency is not 0 and divisible by
// 10, so that ticks x scale / frequency gives nanoseconds without losing precision.
//
// Durations: DureeMicrosecondes(ticks) is ticks x scale div frequency div 1000, as a signed 32-bit value
// (wrapping), 0 when the frequency is 0. FormaterDuree(ticks) writes the nanoseconds in the largest unit
// among ns, µs, ms and s in which the value is at least 1 (seconds are not converted further) with three
// decimals and the locale's decimal separator (texte_nombre.h), then " ns", " \xB5s", " ms" or " s" (CP1252
// text): 1234567 ns gives "1.235 ms" ("1,235 ms" with a comma separator), 567 ns "567.000 ns"; empty when
// the frequency is 0.
//
// Tracing: TracerProprietes gives "Name", "Started", "PerfCountOnStart" and "PerfCountOnStop";
// TexteTrace gives "Total = <FormaterDuree(DureeTicks)> (<name>)", taking the stop count of a running
// stopwatch as Arreter would but leaving it running. Both give nothing when tracing is off.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/trace/tracable.h"

class TCompteurPerformance {
  public:
    virtual ~TCompteurPerformance() = default;
    // Ticks per second; 0 when the counter is missing.
    virtual std::int64_t Frequence() const = 0;
    virtual std::int64_t Compteur() const = 0;
};

// std::chrono::steady_clock in nanoseconds; shared, never destroyed.
const TCompteurPerformance& CompteurPerformanceSysteme();

class TChronometre : public TCustomTracable {
    TV_DECLARER_CLASSE(TChronometre)

    // Compteur (not owned) nullptr: the system's counter.
    explicit TChronometre(std::string Nom = {}, const TCompteurPerformance* Compteur = nullptr);

    // Starts when not running; a second call does nothing.
    void Demarrer();
    // Stops when running; otherwise nothing.
    void Arreter();
    // Stop count minus start count.
    std::int64_t DureeTicks() const { return fin_ - debut_; }
    std::int32_t DureeMicrosecondes(std::int64_t Ticks) const;
    std::string FormaterDuree(std::int64_t Ticks) const;

    const std::string& Nom() const { return nom_; }
    bool EnCours() const { return enCours_; }
    std::int64_t Frequence() const { return frequence_; }
    std::int64_t Echelle() const { return echelle_; }

    std::string TracerProprietes(TCustomTraceur* Traceur) override;
    std::string TexteTrace() override;

  private:
    // Ticks x scale div frequency, in nanoseconds (frequency not 0).
    std::int64_t Nanosecondes(std::int64_t Ticks) const;

    std::string nom_;
    const TCompteurPerformance* compteur_;
    bool enCours_ = false;
    std::int64_t debut_ = 0;
    std::int64_t fin_ = 0;
    std::int64_t frequence_ = 0;
    std::int64_t echelle_ = 1000000000;
};

// The timers of the transports, behind a clock interface, so that the long delays of the protocol (keep-alive
// 60 s, presence 5 s, peer silence 20 s, version request 180 s) can be run at once in tests.
//
// A transport asks its clock (IHorlogeMinuteurs) for a timer with the function to call at its expiry. A timer
// starts counting with Demarrer (a running timer starts again from zero), stops with Arreter, and calls its
// function once (or every DelaiMs when periodic) on the main thread. The function may stop, restart or
// destroy any timer, its own included.
//
// HorlogeMinuteursQt: the program's clock, one QTimer per timer on the main thread's event loop (the
// expiries are therefore also served inside nested loops). THorlogeManuelle: a clock that only moves when
// told (Avancer), firing the timers that fall due in due-time order, for tests.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IMinuteur {
  public:
    virtual ~IMinuteur() = default;
    virtual void Demarrer(std::uint32_t DelaiMs, bool Periodique = false) = 0;
    virtual void Arreter() = 0;
    virtual bool Actif() const = 0;
};

class IHorlogeMinuteurs {
  public:
    virtual ~IHorlogeMinuteurs() = default;
    // A stopped timer calling Echeance at each expiry.
    virtual std::unique_ptr<IMinuteur> CreerMinuteur(std::function<void()> Echeance) = 0;
};

// The program's clock (Qt timers). REQUIRES: the Qt application exists when a timer is started.
IHorlogeMinuteurs& HorlogeMinuteursQt();

// A clock for tests: time stands still until Avancer.
class THorlogeManuelle : public IHorlogeMinuteurs {
  public:
    THorlogeManuelle();
    ~THorlogeManuelle() override;
    std::unique_ptr<IMinuteur> CreerMinuteur(std::function<void()> Echeance) override;

    // Moves time forward by DelaiMs, firing each timer as it falls due (earliest first; a periodic timer as
    // many times as its period fits).
    void Avancer(std::uint64_t DelaiMs);
    std::uint64_t Maintenant() const noexcept { return maintenant_; }
    // The timers running now.
    std::size_t NombreActifs() const;

    struct TEtat;

  private:
    std::uint64_t maintenant_ = 0;
    std::shared_ptr<std::vector<std::shared_ptr<TEtat>>> etats_;
};

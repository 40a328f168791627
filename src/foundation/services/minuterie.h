// TMinuterie: runs actions at their deadlines on a thread of its own. The thread sleeps until the earliest
// deadline planned, and without any deadline while nothing is planned: it wakes only for a plan earlier than
// the one it waits for, a cancelled plan it waits for, a deadline reached, or its end. Nothing is done on a
// fixed period.
//
// Deadlines are seconds of the steady clock (SecondesMonotones). Each plan has a key (the object it serves):
// a new plan of a key replaces the previous one. Actions run on the thread, one at a time, outside the
// object's lock, so an action may plan again. The thread starts with the first plan.
//
// IMinuterie is what a user of the wake-ups sees, so that a test gives its own and fires it at will;
// MinuterieProcessus is the process-wide timer, never destroyed (plans may remain at exit: they are
// dropped with the process). Thread-safe.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

class IMinuterie {
  public:
    using TAction = std::function<void()>;
    virtual ~IMinuterie() = default;
    // Plans Action for Cle at Echeance (seconds of the steady clock), in place of Cle's previous plan; a
    // deadline already past runs at once on the thread.
    virtual void Planifier(const void* Cle, std::int64_t Echeance, TAction Action) = 0;
    // Cancels Cle's plan, without waiting for its action when it is running.
    virtual void Annuler(const void* Cle) = 0;
    // Cancels Cle's plan and, when its action is running on another thread, returns once it has ended: what
    // the action uses can then be destroyed.
    virtual void Retirer(const void* Cle) = 0;
};

// Seconds of the steady clock.
std::int64_t SecondesMonotones();

class TMinuterie : public IMinuterie {
  public:
    TMinuterie() = default;
    // Stops the thread; the plans left are dropped.
    ~TMinuterie() override;
    TMinuterie(const TMinuterie&) = delete;
    TMinuterie& operator=(const TMinuterie&) = delete;

    void Planifier(const void* Cle, std::int64_t Echeance, TAction Action) override;
    void Annuler(const void* Cle) override;
    void Retirer(const void* Cle) override;

    // What the thread does, for the tests and diagnostics: whether it sleeps, until which deadline (none:
    // until a plan comes), and how many times it has woken since its start.
    struct TEtat {
        bool EnAttente = false;
        std::optional<std::int64_t> Echeance;
        std::uint64_t Reveils = 0;
    };
    TEtat Etat() const;

  private:
    struct TPlan {
        std::int64_t Echeance;
        TAction Action;
    };
    void Boucler();
    // Under the lock: wakes the thread when the earliest deadline changed.
    void Reveiller();
    std::optional<std::int64_t> Prochaine() const;

    mutable std::mutex verrou_;
    std::condition_variable reveil_;    // a plan earlier than the awaited one, a cancel, or the stop
    std::condition_variable terminee_;  // an action has ended
    std::map<const void*, TPlan> plans_;
    const void* enCours_ = nullptr;  // the key whose action runs
    TEtat etat_;
    bool arret_ = false;
    std::thread thread_;
};

IMinuterie& MinuterieProcessus();

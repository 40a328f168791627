// The stop request of a supervised process: SIGTERM (the service manager's stop), SIGINT and SIGHUP (the
// terminal or the session that started it gone): each ends the program in its usual order. A SIGHUP that the
// process was started ignoring (nohup) stays ignored.
//
// TAttenteArret installs, while at least one object lives, a handler for the three signals that only writes
// one byte into the pipe of each living object (the one async-signal-safe way to hand a signal to a thread).
// Several objects may live at once (the program's watch of its whole run, and the service's dispatcher, each
// hears every stop signal), at most kAttentesArretMax. Attendre blocks the calling thread until a stop signal
// arrives or Reveiller is called from another thread, and answers which; with a bound, it answers Delai once
// the bound has passed without either. The previous dispositions of the three signals, taken when the first
// object is made, are put back when the last one ends. SignalRecu: the signal of the last stop Attendre
// answered (SIGTERM, SIGINT or SIGHUP; 0 before one).
//
// ArretDemande: whether a stop was requested, for the waits that must end on it (a lock held by another
// process: platform/files/fichier_verrou.h) and the steps of the start that check it: a stop signal reached
// the handler while a TAttenteArret lived (cleared when the first is made and when the last ends), or the
// platform application was asked to end (Terminer: the window's quit command and close button, the signals'
// watchers). SignalArretRecu: the first part alone, a stop signal (for the steps of the start, which a loop
// ended for another reason, a service dispatcher that failed, lets go on). Thread-safe.
//
// TVeilleArret: the watch of the stop signals over a whole run, made at the first step of the start and kept
// to the end: a TAttenteArret and a thread waiting on it. At the first stop signal the thread calls SurSignal
// (on its own thread, with the signal), then gives the program Borne to end in its usual order: the object's
// destruction (the run's end reached) ends the watch; past Borne, whatever the program is blocked in (a read
// that never returns), the signal's default action ends the process (the disposition SIG_DFL, the signal
// raised again). Later stop signals change nothing. The destructor wakes and joins the thread.
//
// Errors: the constructors throw std::system_error when the pipe or a handler cannot be installed, or
// std::length_error when kAttentesArretMax objects already live.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace plateforme {

bool ArretDemande() noexcept;
bool SignalArretRecu() noexcept;

inline constexpr int kAttentesArretMax = 4;

class TAttenteArret {
  public:
    enum class TCause { Signal, Reveil, Delai };

    TAttenteArret();
    ~TAttenteArret();
    TAttenteArret(const TAttenteArret&) = delete;
    TAttenteArret& operator=(const TAttenteArret&) = delete;

    // Blocks until a stop signal or a call of Reveiller (each wakes one Attendre).
    TCause Attendre();
    // The same, for at most Borne: Delai past it.
    TCause Attendre(std::chrono::milliseconds Borne);
    // Thread-safe.
    void Reveiller() noexcept;
    // To read once Attendre has answered (from its thread, or after joining it).
    int SignalRecu() const { return signalRecu_; }

  private:
    int signalRecu_ = 0;
    int Lecture_ = -1;
    int Ecriture_ = -1;
    int Place_ = -1;
};

class TVeilleArret {
  public:
    TVeilleArret(std::function<void(int Signal)> SurSignal, std::chrono::milliseconds Borne);
    ~TVeilleArret();
    TVeilleArret(const TVeilleArret&) = delete;
    TVeilleArret& operator=(const TVeilleArret&) = delete;

  private:
    void Veiller();

    std::function<void(int)> SurSignal_;
    std::chrono::milliseconds Borne_;
    TAttenteArret Attente_;
    std::thread Thread_;
};

}  // namespace plateforme

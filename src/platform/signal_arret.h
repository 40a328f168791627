// The stop request of a supervised process: SIGTERM (the service manager's stop), SIGINT and SIGHUP (the
// terminal or the session that started it gone): each ends the program in its usual order. A SIGHUP that
// the process was started ignoring (nohup) stays ignored.
//
// TAttenteArret installs, for the life of the object, a handler for the three signals that only writes one
// byte into a pipe (the one async-signal-safe way to hand a signal to a thread). Attendre blocks the calling
// thread until a stop signal arrives or Reveiller is called from another thread, and answers which. The
// previous dispositions of the three signals are put back by the destructor. One object at a time per
// process. SignalRecu: the signal of the last stop Attendre answered (SIGTERM, SIGINT or SIGHUP; 0 before
// one).
//
// ArretDemande: whether a stop was requested, for the waits that must end on it (a lock held by another
// process: platform/files/fichier_verrou.h): a stop signal reached the handler of the TAttenteArret alive
// (cleared when one is made and when it ends), or the platform application was asked to end (Terminer: the
// window's quit command and close button, the signals' watchers). Thread-safe.
//
// Errors: the constructor throws std::system_error when the pipe or a handler cannot be installed.
#pragma once

namespace plateforme {

bool ArretDemande() noexcept;

class TAttenteArret {
  public:
    enum class TCause { Signal, Reveil };

    TAttenteArret();
    ~TAttenteArret();
    TAttenteArret(const TAttenteArret&) = delete;
    TAttenteArret& operator=(const TAttenteArret&) = delete;

    // Blocks until a stop signal or a call of Reveiller (each wakes one Attendre).
    TCause Attendre();
    // Thread-safe.
    void Reveiller() noexcept;
    // To read once Attendre has answered (from its thread, or after joining it).
    int SignalRecu() const { return signalRecu_; }

  private:
    int signalRecu_ = 0;
    int Lecture_ = -1;
    int Ecriture_ = -1;
};

}  // namespace plateforme

// TPoolAppels: the worker threads that compose the answers of the XML function calls, so that the calls of
// different sessions compose at once on every core while the sockets stay on the event loop's thread.
//
// Soumettre queues a task under its client's key (the caller's key for every per-address limit: an IPv4
// address, an IPv6 /64, the client a trusted proxy names). The calls wait in one queue per key and the keys
// are served in turn: an idle worker takes the oldest task of the waiting key that has the fewest tasks
// running (of keys equal in that, the one that has waited longest for its turn), so that one client's flood
// of expensive calls delays another client's call by at most one call per worker, while a client alone still
// keeps every worker busy. Within one key the tasks start in the order they came. One idle worker at a time
// watches the queue for up to kDureeGuet (yielding its core between looks) before it sleeps until woken (an
// idle pool uses no processor), so that while calls keep coming the event loop's thread hands them over
// without waking a sleeping thread (a system call that would cost it about as much as the rest of its share
// of a call); a worker that takes a task wakes a sleeping one to watch in its place or to take the tasks left
// waiting. A process allowed on one processor only (taskset) does not watch: the watcher would only delay the
// threads that have work. The workers run at the event loop's priority (a lower one starved them on a
// processor shared with the event loop: a third fewer answers on one core, none more on four). The threads
// take the process's processor affinity. A task runs whole on one worker; what it hands back to the event
// loop (a queued call to an object of that thread) is its own affair. An exception escaping from a task is
// reported to the error sink (origin "ServeurHttp") and the worker goes on.
//
// Arreter (also run by the destructor) stops taking tasks: with TerminerFile the queued tasks still run,
// without it they are dropped unrun; it returns once every worker has finished its task and ended. A task
// submitted after it is dropped (Soumettre answers false). Arreter is idempotent.
//
// Soumettre, Arreter and EnAttente may be called from any thread but a worker's (a worker cannot wait for
// itself).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class TPoolAppels {
  public:
    using TTache = std::function<void()>;

    // Taille workers (at least 1).
    explicit TPoolAppels(std::size_t Taille);
    ~TPoolAppels();
    TPoolAppels(const TPoolAppels&) = delete;
    TPoolAppels& operator=(const TPoolAppels&) = delete;

    bool Soumettre(TTache Tache, const std::string& Cle = {});
    void Arreter(bool TerminerFile = false);
    std::size_t Taille() const { return taille_; }
    // The tasks queued and not yet taken (of every key).
    std::size_t EnAttente() const;

    static constexpr std::chrono::microseconds kDureeGuet{200};
    // The processors this process may run on (its affinity: taskset, a cgroup's cpuset), at least 1.
    static std::size_t ProcesseursDisponibles();

  private:
    void Travailler();
    // Returns when a task is queued, the pool stops, or kDureeGuet has passed.
    void Guetter();
    // Under verrou_: takes the next task by the rule above and counts it running under its key.
    TTache Prendre(std::string& Cle);
    // Under verrou_: a task of key Cle has ended.
    void Terminee(const std::string& Cle);

    std::size_t taille_;
    bool guet_;  // an idle worker watches the queue (more than one processor allowed)
    mutable std::mutex verrou_;
    std::condition_variable reveil_;
    // Per key, its queued tasks and its tasks running; a key is kept while it has either. attente_ holds the
    // keys with queued tasks, in the order of their turn.
    struct TFileCle {
        std::deque<TTache> Taches;
        std::size_t EnCours = 0;
    };
    std::unordered_map<std::string, TFileCle> files_;
    std::list<std::string> attente_;
    std::size_t nombreEnFile_ = 0;  // tasks queued, of every key
    bool arret_ = false;
    bool terminerFile_ = false;
    bool guetteur_ = false;               // a worker watches the queue
    std::size_t dormants_ = 0;            // workers asleep on reveil_
    std::atomic<std::size_t> enFile_{0};  // nombreEnFile_, read by the watcher without the lock
    std::atomic<bool> arretGuet_{false};  // arret_, read by the watcher without the lock
    std::vector<std::thread> travailleurs_;
};

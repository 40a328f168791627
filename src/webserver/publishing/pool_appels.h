// TPoolAppels: the worker threads that compose the answers of the XML function calls, so that the calls of
// different sessions compose at once on every core while the sockets stay on the event loop's thread.
//
// Soumettre queues a task; the first idle worker takes the oldest. One idle worker at a time watches the
// queue for up to kDureeGuet (yielding its core between looks) before it sleeps until woken (an idle pool
// uses no processor), so that while calls keep
// coming the event loop's thread hands them over without waking a sleeping thread (a system call that
// would cost it about as much as the rest of its share of a call); a worker that takes a task wakes a
// sleeping one to watch in its place or to take the tasks left waiting. A process allowed on one processor
// only (taskset) does not watch: the watcher would only delay the threads that have work. The workers run
// at the event loop's priority (a lower one starved them on a processor shared with the event loop: a third
// fewer answers on one core, none more on four). The threads take the process's processor affinity. A task
// runs whole on one worker; what it hands back to the event loop (a queued call to an object of that thread)
// is its own affair. An exception escaping from a task is reported to the error sink (origin "ServeurHttp")
// and the worker goes on.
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
#include <mutex>
#include <thread>
#include <vector>

class TPoolAppels {
  public:
    using TTache = std::function<void()>;

    // Taille workers (at least 1).
    explicit TPoolAppels(std::size_t Taille);
    ~TPoolAppels();
    TPoolAppels(const TPoolAppels&) = delete;
    TPoolAppels& operator=(const TPoolAppels&) = delete;

    bool Soumettre(TTache Tache);
    void Arreter(bool TerminerFile = false);
    std::size_t Taille() const { return taille_; }
    // The tasks queued and not yet taken.
    std::size_t EnAttente() const;

    static constexpr std::chrono::microseconds kDureeGuet{200};
    // The processors this process may run on (its affinity: taskset, a cgroup's cpuset), at least 1.
    static std::size_t ProcesseursDisponibles();

  private:
    void Travailler();
    // Returns when a task is queued, the pool stops, or kDureeGuet has passed.
    void Guetter();

    std::size_t taille_;
    bool guet_;  // an idle worker watches the queue (more than one processor allowed)
    mutable std::mutex verrou_;
    std::condition_variable reveil_;
    std::deque<TTache> file_;
    bool arret_ = false;
    bool terminerFile_ = false;
    bool guetteur_ = false;               // a worker watches the queue
    std::size_t dormants_ = 0;            // workers asleep on reveil_
    std::atomic<std::size_t> enFile_{0};  // file_.size(), read by the watcher without the lock
    std::atomic<bool> arretGuet_{false};  // arret_, read by the watcher without the lock
    std::vector<std::thread> travailleurs_;
};

/*
 * Implements the timer. Planifier and Annuler edit a key-to-plan map under one mutex and wake the
 * sleeping thread only when the earliest deadline changes. Boucler runs every due action outside
 * the lock, earliest first, then sleeps until the next deadline or until notified. Retirer pairs a
 * cancel with a wait on terminee_, so its caller may destroy what the running action uses.
 */
#include "foundation/services/minuterie.h"

#include <chrono>
#include <utility>

std::int64_t SecondesMonotones() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TMinuterie::~TMinuterie() {
    {
        std::lock_guard garde(verrou_);
        // The plans are cleared before the wake-up, so the loop finds nothing due and stops at its
        // check of arret_. join then also waits for an action that is still running.
        arret_ = true;
        plans_.clear();
    }
    reveil_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::optional<std::int64_t> TMinuterie::Prochaine() const {
    std::optional<std::int64_t> prochaine;
    for (const auto& [cle, plan] : plans_)
        if (!prochaine || plan.Echeance < *prochaine) prochaine = plan.Echeance;
    return prochaine;
}

void TMinuterie::Planifier(const void* Cle, std::int64_t Echeance, TAction Action) {
    std::lock_guard garde(verrou_);
    // Plans made once the destructor has started are dropped.
    if (arret_) return;
    plans_[Cle] = TPlan{Echeance, std::move(Action)};
    if (!thread_.joinable()) {
        // The new thread blocks on the lock until this call returns and then reads the plans
        // itself, so it needs no wake-up.
        thread_ = std::thread([this] { Boucler(); });
        return;
    }
    Reveiller();
}

void TMinuterie::Annuler(const void* Cle) {
    std::lock_guard garde(verrou_);
    const auto it = plans_.find(Cle);
    if (it == plans_.end()) return;
    plans_.erase(it);
    Reveiller();
}

// Example: while the thread sleeps for t, a plan at t+3600 leaves Prochaine at t and wakes
// nothing, but a plan at t-1800 makes it differ and wakes the thread once.
void TMinuterie::Reveiller() {
    // Only when the earliest deadline is no longer the one the thread sleeps for.
    if (etat_.EnAttente && Prochaine() != etat_.Echeance) reveil_.notify_one();
}

void TMinuterie::Retirer(const void* Cle) {
    Annuler(Cle);
    std::unique_lock garde(verrou_);
    // On the timer thread, the running action is the caller itself, so waiting for it would never
    // end.
    if (std::this_thread::get_id() == thread_.get_id()) return;  // from an action: it is the one running
    terminee_.wait(garde, [&] { return enCours_ != Cle; });
}

TMinuterie::TEtat TMinuterie::Etat() const {
    std::lock_guard garde(verrou_);
    return etat_;
}

void TMinuterie::Boucler() {
    std::unique_lock garde(verrou_);
    for (;;) {
        if (arret_) return;
        // The actions due run first, the earliest first; each may plan again.
        for (;;) {
            const std::int64_t maintenant = SecondesMonotones();
            auto due = plans_.end();
            for (auto it = plans_.begin(); it != plans_.end(); ++it)
                if (it->second.Echeance <= maintenant &&
                    (due == plans_.end() || it->second.Echeance < due->second.Echeance))
                    due = it;
            if (due == plans_.end()) break;
            const void* cle = due->first;
            // The plan leaves the map before the lock is released, so an action that plans its own
            // key again keeps that new plan.
            TAction action = std::move(due->second.Action);
            plans_.erase(due);
            enCours_ = cle;
            garde.unlock();
            action();
            // The action's captures are destroyed before enCours_ is cleared, so none of them
            // remain when Retirer returns.
            action = nullptr;
            garde.lock();
            enCours_ = nullptr;
            terminee_.notify_all();
            // The destructor may have set arret_ while the action ran unlocked.
            if (arret_) return;
        }
        etat_.EnAttente = true;
        etat_.Echeance = Prochaine();
        // The steady_clock epoch is the one SecondesMonotones counts from, so the stored seconds
        // convert back to the same instant.
        if (etat_.Echeance)
            reveil_.wait_until(garde,
                               std::chrono::steady_clock::time_point(std::chrono::seconds(*etat_.Echeance)));
        else
            reveil_.wait(garde);
        etat_.EnAttente = false;
        // Every return from the wait is counted, whether it was a notification or a timeout.
        ++etat_.Reveils;
    }
}

IMinuterie& MinuterieProcessus() {
    // Never destroyed: plans made until the end of the process find it.
    static auto* minuterie = new TMinuterie;
    return *minuterie;
}

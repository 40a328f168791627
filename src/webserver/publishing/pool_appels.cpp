#include "webserver/publishing/pool_appels.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <iterator>
#include <string>

#include "foundation/results/puits_erreurs.h"
#include "platform/processeurs.h"

std::size_t TPoolAppels::ProcesseursDisponibles() {
    return plateforme::ProcesseursPermis();
}

TPoolAppels::TPoolAppels(std::size_t Taille)
    : taille_(Taille == 0 ? 1 : Taille), guet_(plateforme::ProcesseursPermis() > 1) {
    travailleurs_.reserve(taille_);
    for (std::size_t i = 0; i < taille_; ++i)
        travailleurs_.emplace_back([this] { Travailler(); });
}

TPoolAppels::~TPoolAppels() {
    Arreter();
}

bool TPoolAppels::Soumettre(TTache Tache, const std::string& Cle) {
    bool reveiller = false;
    {
        const std::lock_guard<std::mutex> verrou(verrou_);
        if (arret_) return false;
        TFileCle& file = files_[Cle];
        // A key that had nothing queued waits for its turn behind the keys already waiting.
        if (file.Taches.empty()) attente_.push_back(Cle);
        file.Taches.push_back(std::move(Tache));
        ++nombreEnFile_;
        enFile_.fetch_add(1, std::memory_order_release);
        // The watching worker takes the task by itself; a sleeping one is woken only when none watches.
        reveiller = !guetteur_ && dormants_ > 0;
    }
    if (reveiller) reveil_.notify_one();
    return true;
}

void TPoolAppels::Arreter(bool TerminerFile) {
    std::vector<TTache> abandonnees;
    {
        const std::lock_guard<std::mutex> verrou(verrou_);
        if (!arret_) {
            arret_ = true;
            arretGuet_.store(true, std::memory_order_release);
            terminerFile_ = TerminerFile;
            if (!TerminerFile) {
                for (auto it = files_.begin(); it != files_.end();) {
                    for (TTache& t : it->second.Taches)
                        abandonnees.push_back(std::move(t));
                    it->second.Taches.clear();
                    it = it->second.EnCours == 0 ? files_.erase(it) : std::next(it);
                }
                attente_.clear();
                nombreEnFile_ = 0;
                enFile_.store(0, std::memory_order_relaxed);
            }
        }
    }
    reveil_.notify_all();
    for (std::thread& t : travailleurs_)
        if (t.joinable()) t.join();
    // The dropped tasks are freed here, outside the lock (what they hold may take locks of its own).
    abandonnees.clear();
}

std::size_t TPoolAppels::EnAttente() const {
    const std::lock_guard<std::mutex> verrou(verrou_);
    return nombreEnFile_;
}

TPoolAppels::TTache TPoolAppels::Prendre(std::string& Cle) {
    // The waiting key with the fewest tasks running; the first in turn among equals.
    auto choisie = attente_.begin();
    std::size_t moins = files_.at(*choisie).EnCours;
    for (auto it = std::next(attente_.begin()); it != attente_.end() && moins > 0; ++it) {
        const std::size_t enCours = files_.at(*it).EnCours;
        if (enCours < moins) {
            choisie = it;
            moins = enCours;
        }
    }
    TFileCle& file = files_.at(*choisie);
    TTache tache = std::move(file.Taches.front());
    file.Taches.pop_front();
    ++file.EnCours;
    --nombreEnFile_;
    enFile_.fetch_sub(1, std::memory_order_relaxed);
    Cle = *choisie;
    // Served: the key goes to the end of the turn when it has more waiting.
    if (file.Taches.empty())
        attente_.erase(choisie);
    else
        attente_.splice(attente_.end(), attente_, choisie);
    return tache;
}

void TPoolAppels::Terminee(const std::string& Cle) {
    const auto it = files_.find(Cle);
    if (it == files_.end()) return;
    if (--it->second.EnCours == 0 && it->second.Taches.empty()) files_.erase(it);
}

void TPoolAppels::Guetter() {
    const auto fin = std::chrono::steady_clock::now() + kDureeGuet;
    for (unsigned tour = 1; enFile_.load(std::memory_order_acquire) == 0; ++tour) {
        if (arretGuet_.load(std::memory_order_acquire)) return;
        if (tour % 32 == 0 && std::chrono::steady_clock::now() >= fin) return;
        // Yields the core: on a machine with fewer cores than threads the event loop runs meanwhile.
        std::this_thread::yield();
    }
}

void TPoolAppels::Travailler() {
    std::string cle;
    bool aTermine = false;  // a task of key cle ended, not yet counted off
    for (;;) {
        TTache tache;
        bool reveiller = false;
        {
            std::unique_lock<std::mutex> verrou(verrou_);
            if (aTermine) {
                Terminee(cle);
                aTermine = false;
            }
            // Once its watch has seen nothing come, the worker sleeps until woken: an idle pool uses no
            // processor.
            bool aGuette = false;
            for (;;) {
                if (arret_ && (!terminerFile_ || nombreEnFile_ == 0)) return;
                if (nombreEnFile_ > 0) break;
                if (guet_ && !guetteur_ && !aGuette) {
                    // This worker watches the queue for a while without sleeping.
                    guetteur_ = true;
                    verrou.unlock();
                    Guetter();
                    verrou.lock();
                    guetteur_ = false;
                    aGuette = true;
                    continue;
                }
                ++dormants_;
                reveil_.wait(verrou);
                --dormants_;
                // Woken (by a task or to watch in a busy worker's place): it may watch again.
                aGuette = false;
            }
            tache = Prendre(cle);
            // A sleeping worker is woken here, on a worker, rather than by Soumettre: to take the tasks left
            // waiting, or to watch in this one's place. Woken once the lock is let go, so that the event
            // loop's thread, queueing the next call, does not wait for it meanwhile.
            reveiller = dormants_ > 0 && (nombreEnFile_ > 0 || !guetteur_);
        }
        if (reveiller) reveil_.notify_one();
        try {
            tache();
        } catch (const std::exception& e) {
            SignalerErreur("ServeurHttp",
                           std::string("appel de fonction abandonn\xC3\xA9 sur une erreur : ") + e.what());
        } catch (...) {
            SignalerErreur("ServeurHttp", "appel de fonction abandonn\xC3\xA9 sur une erreur inconnue");
        }
        // The task is freed before its end is counted (what it holds may take locks of its own).
        tache = nullptr;
        aTermine = true;
    }
}

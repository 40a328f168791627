#include "webserver/publishing/pool_appels.h"

#include <exception>
#include <string>

#include "foundation/results/puits_erreurs.h"

TPoolAppels::TPoolAppels(std::size_t Taille) : taille_(Taille == 0 ? 1 : Taille) {
    travailleurs_.reserve(taille_);
    for (std::size_t i = 0; i < taille_; ++i)
        travailleurs_.emplace_back([this] { Travailler(); });
}

TPoolAppels::~TPoolAppels() {
    Arreter();
}

bool TPoolAppels::Soumettre(TTache Tache) {
    {
        const std::lock_guard<std::mutex> verrou(verrou_);
        if (arret_) return false;
        file_.push_back(std::move(Tache));
    }
    reveil_.notify_one();
    return true;
}

void TPoolAppels::Arreter(bool TerminerFile) {
    std::deque<TTache> abandonnees;
    {
        const std::lock_guard<std::mutex> verrou(verrou_);
        if (!arret_) {
            arret_ = true;
            terminerFile_ = TerminerFile;
            if (!TerminerFile) abandonnees.swap(file_);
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
    return file_.size();
}

void TPoolAppels::Travailler() {
    for (;;) {
        TTache tache;
        {
            std::unique_lock<std::mutex> verrou(verrou_);
            reveil_.wait(verrou, [this] { return arret_ || !file_.empty(); });
            if (file_.empty() || (arret_ && !terminerFile_)) return;
            tache = std::move(file_.front());
            file_.pop_front();
        }
        try {
            tache();
        } catch (const std::exception& e) {
            SignalerErreur("ServeurHttp",
                           std::string("appel de fonction abandonn\xC3\xA9 sur une erreur : ") + e.what());
        } catch (...) {
            SignalerErreur("ServeurHttp", "appel de fonction abandonn\xC3\xA9 sur une erreur inconnue");
        }
    }
}

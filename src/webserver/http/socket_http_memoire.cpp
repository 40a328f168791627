#include "webserver/http/socket_http_memoire.h"

#include <algorithm>
#include <cstring>

#include "webserver/http/http_connection.h"

std::int64_t TSocketHttpMemoire::Lire(char* Tampon, std::int64_t Taille) {
    const auto n =
        static_cast<std::size_t>(std::min<std::int64_t>(Taille, static_cast<std::int64_t>(entree_.size())));
    std::memcpy(Tampon, entree_.data(), n);
    entree_.erase(0, n);
    return static_cast<std::int64_t>(n);
}

void TSocketHttpMemoire::Ecrire(const char* Octets, std::int64_t Taille) {
    if (Abandonne || EnvoiFerme) return;
    tamponEnvoi_.append(Octets, static_cast<std::size_t>(Taille));
}

void TSocketHttpMemoire::Vider() {
    if (!VidageDiffere) {
        Remettre();
        return;
    }
    if (remisePrevue_) return;
    remisePrevue_ = true;
    differes_.push_back([this] {
        remisePrevue_ = false;
        Remettre();
    });
}

void TSocketHttpMemoire::Remettre() {
    if (Abandonne) return;
    if (Bloque) {
        offerts_ = tamponEnvoi_.size();
        return;
    }
    Sortie += tamponEnvoi_;
    tamponEnvoi_.clear();
    offerts_ = 0;
    if (fermetureDemandee_) EnvoiFerme = true;
}

void TSocketHttpMemoire::FermerEnvoi() {
    fermetureDemandee_ = true;
    Vider();
}

void TSocketHttpMemoire::Debloquer() {
    Bloque = false;
    Remettre();
}

void TSocketHttpMemoire::ExecuterDifferes() {
    for (std::size_t i = 0; i < differes_.size(); ++i) {
        auto appel = std::move(differes_[i]);
        appel();
    }
    differes_.clear();
}

void AlimenterConnexion(THttpConnection& Connexion, TSocketHttpMemoire& Socket, std::string_view Octets) {
    Socket.Arriver(Octets);
    Connexion.ConnectionDataAvailable();
    Socket.ExecuterDifferes();
}

// Test support: an HTTP server on the loopback interface that gives canned answers.
//
// It listens on 127.0.0.1 on a port the system chooses (Port()) and serves one connection at a time on a
// thread of its own: it reads the request up to its blank line, records it, sends the next canned answer
// (the last one again when they run out) and closes the connection. An answer marked Silence is never sent:
// the connection stays open and mute until the server stops, which lets a client's timeout be tested.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct ReponsePreparee {
    std::string Octets;
    bool Silence = false;
};

// An answer with a status line, a Content-Length (the body's size unless Annonce is given) and the body.
inline std::string ReponseHttp(int statut, const std::string& corps, long annonce = -1) {
    return "HTTP/1.1 " + std::to_string(statut) + (statut == 200 ? " OK" : " Erreur") +
           "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\nContent-Length: " +
           std::to_string(annonce < 0 ? static_cast<long>(corps.size()) : annonce) + "\r\n\r\n" + corps;
}

class ServeurHttpTest {
  public:
    explicit ServeurHttpTest(std::vector<ReponsePreparee> reponses) : reponses_(std::move(reponses)) {
        ecoute_ = socket(AF_INET, SOCK_STREAM, 0);
        if (ecoute_ < 0) throw std::runtime_error("socket");
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t taille = sizeof(adresse);
        if (bind(ecoute_, reinterpret_cast<sockaddr*>(&adresse), taille) != 0 || listen(ecoute_, 8) != 0 ||
            getsockname(ecoute_, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0) {
            close(ecoute_);
            throw std::runtime_error("bind");
        }
        port_ = ntohs(adresse.sin_port);
        fil_ = std::thread([this] { Servir(); });
    }
    ~ServeurHttpTest() {
        arret_ = true;
        fil_.join();
        close(ecoute_);
    }

    std::uint16_t Port() const { return port_; }
    std::string Adresse() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::vector<std::string> Requetes() {
        std::lock_guard verrou(mutex_);
        return requetes_;
    }

  private:
    // Waits until the socket is readable or the server stops; false when it stops.
    bool Attendre(int fd) {
        pollfd p{fd, POLLIN, 0};
        while (!arret_) {
            if (poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }

    void Servir() {
        std::size_t suivante = 0;
        while (Attendre(ecoute_)) {
            const int client = accept(ecoute_, nullptr, nullptr);
            if (client < 0) continue;
            std::string requete;
            char tampon[4096];
            while (requete.find("\r\n\r\n") == std::string::npos && Attendre(client)) {
                const ssize_t lus = read(client, tampon, sizeof(tampon));
                if (lus <= 0) break;
                requete.append(tampon, static_cast<std::size_t>(lus));
            }
            {
                std::lock_guard verrou(mutex_);
                requetes_.push_back(requete);
            }
            const ReponsePreparee& reponse = reponses_[std::min(suivante++, reponses_.size() - 1)];
            if (reponse.Silence) {
                while (Attendre(client) && read(client, tampon, sizeof(tampon)) > 0) {
                }
            } else {
                std::size_t envoyes = 0;
                while (envoyes < reponse.Octets.size()) {
                    const ssize_t n = send(client, reponse.Octets.data() + envoyes,
                                           reponse.Octets.size() - envoyes, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    envoyes += static_cast<std::size_t>(n);
                }
            }
            shutdown(client, SHUT_RDWR);
            close(client);
        }
    }

    std::vector<ReponsePreparee> reponses_;
    int ecoute_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> arret_{false};
    std::mutex mutex_;
    std::vector<std::string> requetes_;
    std::thread fil_;
};

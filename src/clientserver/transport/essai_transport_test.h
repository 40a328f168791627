// Test support of the transports: the platform application (a core application, so that the waits see the
// application's stop), a bounded event loop, the decoding of what a communication sent, and a scripted
// client socket.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/application_plateforme.h"
#include "platform/attente_test.h"
#include "clientserver/codec/communication_ip.h"
#include "clientserver/transport/socket_client_tcp.h"

namespace essai_transport {

using Octets = std::vector<std::uint8_t>;

inline QCoreApplication& Application() {
    static QCoreApplication* const application = [] {
        static int argc = 1;
        static char nom[] = "clientserver_tests";
        static char* argv[] = {nom, nullptr};
        plateforme::TApplicationPlateforme::Creer(argc, argv);
        return QCoreApplication::instance();
    }();
    return *application;
}

// The application's stop (Terminer) for the object's life; the loop taken up again (Reprendre) at its end.
class TArretApplication {
  public:
    TArretApplication() { plateforme::TApplicationPlateforme::Instance()->Terminer(); }
    ~TArretApplication() { plateforme::TApplicationPlateforme::Instance()->Reprendre(); }
    TArretApplication(const TArretApplication&) = delete;
    TArretApplication& operator=(const TArretApplication&) = delete;
};

// Runs the event loop until Condition holds (checked after each event) or the tests' cap has passed (a
// failure).
inline bool TournerJusqua(const std::function<bool()>& Condition) {
    Application();
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(attente_essais::kPlafondMs);
    while (!Condition()) {
        if (std::chrono::steady_clock::now() > fin) {
            ADD_FAILURE() << "condition not reached in " << attente_essais::kPlafondMs << " ms";
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Runs F from the event loop (inside whatever loop is running then).
inline void Poster(std::function<void()> F) {
    QTimer::singleShot(0, &Application(), std::move(F));
}

// The orders held in bytes sent by a communication (clear frames).
inline std::vector<TOrdreRecu> Decoder(const Octets& Flux) {
    TCommunicationIp decodeur;
    TBufferDynamique tampon;
    tampon.Ajouter(Flux.data(), Flux.size());
    std::vector<TOrdreRecu> ordres;
    for (;;) {
        TOrdreRecu o;
        const auto r = decodeur.LireTrame(tampon, TypeEtatCryptage{}, o);
        if (r != TCommunicationIp::EResultatLecture::Ordre) break;
        ordres.push_back(std::move(o));
    }
    return ordres;
}

// The clear frame of an order.
inline Octets Trame(std::uint32_t Code, std::uint32_t Connexion, const Octets& Donnees,
                    std::uint8_t Genre = kGenreAdresseConnexion) {
    const Octets ordre = TCommunicationIp::ConstruireOrdre(
        {Connexion, Genre}, Code, kProtocole, static_cast<std::uint32_t>(Donnees.size()), Donnees.data());
    return TCommunicationIp::ConstruireTrame(ordre.data(), static_cast<std::uint32_t>(ordre.size()));
}

// A client socket driven by the test: it takes what the script allows (a queue of amounts, -1 a failing
// send; all when the queue is empty, or AccepterRien) and announces what the test gives it.
class TSocketScripte : public ISocketClientTcp {
  public:
    std::string hote;
    std::uint16_t port = 0;
    bool connecte = false;
    int fermetures = 0;
    bool accepterRien = false;
    std::deque<std::int64_t> acceptes;
    std::vector<std::size_t> offerts;
    Octets emis;
    Octets entree;

    void Ouvrir(const std::string& Hote, std::uint16_t Port) override {
        hote = Hote;
        port = Port;
    }
    void Fermer() override {
        ++fermetures;
        if (!connecte) return;
        connecte = false;
        if (SurDeconnexion) SurDeconnexion();
    }
    bool EstConnecte() const override { return connecte; }
    sockaddr_in AdressePair() const override {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(49300);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    std::string NomHotePair() const override { return connecte ? "serveur" : ""; }
    std::size_t OctetsEnAttente() override { return entree.size(); }
    std::size_t LireOctets(std::uint8_t* d, std::size_t n) override {
        const std::size_t k = std::min(n, entree.size());
        std::copy_n(entree.begin(), k, d);
        entree.erase(entree.begin(), entree.begin() + static_cast<std::ptrdiff_t>(k));
        return k;
    }
    std::int64_t EnvoyerOctets(const std::uint8_t* o, std::size_t n) override {
        offerts.push_back(n);
        std::int64_t k = accepterRien ? 0 : static_cast<std::int64_t>(n);
        if (!acceptes.empty()) {
            k = std::min(k, acceptes.front());
            acceptes.pop_front();
        }
        if (k > 0) emis.insert(emis.end(), o, o + k);
        return k;
    }

    void Connecter() {
        connecte = true;
        if (SurConnexion) SurConnexion();
    }
    void Recevoir(const Octets& o) {
        entree.insert(entree.end(), o.begin(), o.end());
        if (SurLecture) SurLecture();
    }
    std::vector<TOrdreRecu> OrdresEmis() const { return Decoder(emis); }
};

}  // namespace essai_transport

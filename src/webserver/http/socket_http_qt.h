// The socket of a connection over a Qt TCP socket, on the event loop of the thread that owns it.
//
// What the connection writes is gathered and handed over in one piece at each Vider, so that a header and
// the start of its body leave together (the socket has TCP_NODELAY). Vider hands the bytes to the system at
// once: an answer leaves when it is composed, whatever else the event loop has to do (on a starved loop, an
// answer left for a later turn waited behind every request read meanwhile). While Qt's own send buffer is
// empty the bytes go to the system directly (send, sendfile for files, which sends what is gathered first);
// what the system does not take waits in Qt's buffer, which keeps the order and is flushed from the event
// loop as the peer reads, each flush signalling the connection (SocketDataSent). Vider never flushes Qt's
// buffer itself: a flush signals at once, and the signal would reach the connection from inside its own call.
// FermerEnvoi shuts the sending side down (shutdown(SHUT_WR)) once everything is written; the socket closes
// when the peer closes. Bytes that arrive make the connection's ConnectionDataAvailable run, written bytes
// its SocketDataSent; when the socket is closed or dropped, SurDeconnexion runs (once).
#pragma once

#include <QObject>

#include <functional>
#include <string>

#include "webserver/http/socket_http.h"

class QTcpSocket;
class THttpConnection;

class TSocketHttpQt : public QObject, public ISocketHttp {
  public:
    // Takes Socket over (it becomes this object's child).
    TSocketHttpQt(QTcpSocket* Socket, THttpConnection& Connexion, std::function<void()> SurDeconnexion);
    ~TSocketHttpQt() override;

    std::int64_t Lire(char* Tampon, std::int64_t Taille) override;
    void Ecrire(const char* Octets, std::int64_t Taille) override;
    std::int64_t EnAttente() const override;
    std::int64_t EnAttentePair() const override;
    std::int64_t NonPrisParPair() const override;
    std::int64_t PrisParPair() const override;
    void Vider() override;
    void FermerEnvoi() override;
    void Abandonner() override;
    bool Connecte() const override;
    bool OctetsArrives() const override;
    void Differer(std::function<void()> Appel) override;
    std::string AdressePair() const override;
    std::int64_t EnvoyerFichier(int Descripteur, std::int64_t Position, std::int64_t Taille) override;

  private:
    void Deconnecte();
    void FermerSiVide();

    QTcpSocket* socket_;
    THttpConnection& connexion_;
    std::function<void()> surDeconnexion_;
    std::string envoi_;
    // The peer's address as text, read once at connection (a request's journal line and checks read it).
    std::string adressePair_;
    bool fermetureDemandee_ = false;
    bool envoiFerme_ = false;
    bool deconnecte_ = false;
};

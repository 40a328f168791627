// The socket of a connection over a Qt TCP socket, on the event loop of the thread that owns it.
//
// What the connection writes is gathered and handed over in one piece, so that a header and the start of its
// body leave together (the socket has TCP_NODELAY). Vider does not send at once: it posts one step to the
// event loop, so that the answers composed in one turn of the loop leave together at the start of the next
// (a client woken once takes several answers; the answers of a turn wait for its end, which under load is
// what a client waits anyway). Within that step the following chunks of a document leave at once while the
// system takes them. While Qt's own send buffer is empty the bytes go to the system directly (send, sendfile
// for files, which sends what is gathered first); what the system does not take waits in Qt's buffer, which
// keeps the order and signals the drain; when the step hands everything to the system, it tells the
// connection itself (SocketDataSent). FermerEnvoi shuts the
// sending side down (shutdown(SHUT_WR)) once everything is written; the socket closes when the peer closes.
// Bytes that arrive make the connection's ConnectionDataAvailable run, written bytes its SocketDataSent;
// when the socket is closed or dropped, SurDeconnexion runs (once).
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
    void ProgrammerVidage();
    void Vidage();
    void Transmettre();

    QTcpSocket* socket_;
    THttpConnection& connexion_;
    std::function<void()> surDeconnexion_;
    std::string envoi_;
    // The peer's address as text, read once at connection (a request's journal line and checks read it).
    std::string adressePair_;
    bool vidagePrevu_ = false;  // the posted step is pending
    bool enVidage_ = false;     // inside the posted step
    bool fermetureDemandee_ = false;
    bool envoiFerme_ = false;
    bool deconnecte_ = false;
};

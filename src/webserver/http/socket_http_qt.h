// The socket of a connection over a Qt TCP socket, on the event loop of the thread that owns it.
//
// Qt reads; this side writes, on a descriptor of its own for the same connection (a duplicate of Qt's), so
// that the connection outlives Qt's socket. Qt closes its socket when the peer ends its input (a client that
// shuts its sending side down after its requests, as nc -N, scripts and some proxies do) and drops whatever
// it still had to send: here the end of input only ends the reading (FinEntree), and what the connection
// answers to the requests received before it still goes out on the duplicate. When no duplicate can be made
// (out of descriptors), Qt's descriptor is used as long as Qt keeps it, and the peer's end of input ends the
// connection as a departure. The end of input Qt reports is a reset when the system has broken the
// connection (plateforme::ConnexionRompue): that is the peer's departure too, whatever the system held for it
// lost.
//
// What the connection writes is gathered and handed over in one piece at each Vider, so that a header and
// the start of its body leave together (the socket has TCP_NODELAY). Vider hands the bytes to the system at
// once: an answer leaves when it is composed, whatever else the event loop has to do (on a starved loop, an
// answer left for a later turn waited behind every request read meanwhile). While nothing is left over from
// before, the bytes go to the system directly (send, sendfile for files, which sends what is gathered
// first); what the system does not take is kept in order and handed over from the event loop as the peer
// reads (a notifier of the descriptor being writable), each hand-over signalling the connection
// (SocketDataSent). Vider never hands the leftover over itself: the signal would reach the connection from
// inside its own call.
// FermerEnvoi shuts the sending side down (shutdown(SHUT_WR)) once everything is written; the socket closes
// when the peer has ended its input too. Bytes that arrive, and the end of input, make the connection's
// ConnectionDataAvailable run. A send that fails (the peer reset the connection), a file's send included
// (sendfile's broken pipe or reset), or a read error other than the end of input is the peer's departure: the
// connection is dropped (THttpConnection::Lacher, which journals an answer not wholly handed over, capped).
// When the socket is closed or dropped, SurDeconnexion runs (once).
#pragma once

#include <QObject>
#include <QSocketNotifier>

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
    void Rompre() override;
    bool Connecte() const override;
    bool OctetsArrives() const override;
    void Differer(std::function<void()> Appel) override;
    std::string AdressePair() const override;
    std::int64_t EnvoyerFichier(int Descripteur, std::int64_t Position, std::int64_t Taille) override;
    bool FinEntree() const override { return finEntree_; }
    // False when the process had no descriptor left for the duplicate: the connection writes on Qt's.
    bool DescripteurPropre() const { return fdPropre_; }

    // The peer's departure, as the connection is told of it (the reason of its journal line).
    static constexpr const char* kMotifDepart = "départ du pair";

  private:
    void Deconnecte();
    void FermerSiVide();
    // Qt's socket has closed: the peer's end of input, or a read error.
    void LectureFinie();
    // The descriptor can take more: hands over what the system left.
    void Ecouler();
    // Keeps the bytes the system did not take, to hand them over as the peer reads.
    void Garder(const char* Octets, std::size_t Taille);
    std::size_t Reste() const { return reste_.size() - debutReste_; }
    void Depart();

    QTcpSocket* socket_;
    THttpConnection& connexion_;
    std::function<void()> surDeconnexion_;
    // The descriptor written to: a duplicate of Qt's, owned (-1 once closed), or Qt's own (not owned).
    int fd_ = -1;
    bool fdPropre_ = false;
    QSocketNotifier* ecriture_ = nullptr;  // child; enabled while bytes are left over
    std::string envoi_;
    std::string reste_;  // what the system left, from debutReste_
    std::size_t debutReste_ = 0;
    bool finEntree_ = false;
    // The peer's address as text, read once at connection (a request's journal line and checks read it).
    std::string adressePair_;
    bool fermetureDemandee_ = false;
    bool envoiFerme_ = false;
    bool deconnecte_ = false;
};

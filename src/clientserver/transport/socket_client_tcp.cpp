/*
 * Implements ISocketClientTcp over one QTcpSocket and turns its signals into the interface's
 * notices. The constructor wires the signals once. Ouvrir, Fermer and the byte calls act on the
 * socket directly, and the notices come later from the event loop. The stateChanged handler keeps
 * the previous state in etat_, so that only a move into the unconnected state raises
 * SurDeconnexion, and ouverture_ silences the move that Ouvrir's own abort causes. Output is
 * capped at kTailleMaxSortieSocket held bytes: EnvoyerOctets takes only what fits, and SurEcriture
 * is raised once the held output is under the cap.
 */
#include "clientserver/transport/socket_client_tcp.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>

#include "platform/network/adresse_socket.h"
#include "platform/network/ordre_reseau.h"

namespace {

// Refused, unknown-host, timeout and network errors count as a receive failure once connected and
// as a connection failure before that; a peer's close is a disconnection, and any other error is
// general.
TErrorEvent GenreErreur(QAbstractSocket::SocketError e, QAbstractSocket::SocketState etat) {
    switch (e) {
        case QAbstractSocket::ConnectionRefusedError:
        case QAbstractSocket::HostNotFoundError:
        case QAbstractSocket::SocketTimeoutError:
        case QAbstractSocket::NetworkError:
            return etat == QAbstractSocket::ConnectedState ? TErrorEvent::eeReceive : TErrorEvent::eeConnect;
        case QAbstractSocket::RemoteHostClosedError:
            return TErrorEvent::eeDisconnect;
        default:
            return TErrorEvent::eeGeneral;
    }
}

class TSocketClientTcpQt : public ISocketClientTcp {
  public:
    TSocketClientTcpQt() {
        QObject::connect(&socket_, &QTcpSocket::connected, [this] {
            // Frames go out as soon as they are written: the session's small frames (a chunk's acknowledgement
            // and the next request) would otherwise wait on the peer's delayed acknowledgement.
            socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            if (SurConnexion) SurConnexion();
        });
        // Queued: the socket does not announce bytes again while its own notice runs, and a handler may wait
        // for more in a nested loop.
        QObject::connect(
            &socket_, &QTcpSocket::readyRead, &socket_,
            [this] {
                if (SurLecture) SurLecture();
            },
            Qt::QueuedConnection);
        QObject::connect(&socket_, &QTcpSocket::bytesWritten, [this](qint64) {
            // SurEcriture is raised only when the held output is under the cap. With 70000 bytes
            // held no notice goes; after a drain to 60000 one does, so a handler that writes again
            // finds room.
            if (SurEcriture && static_cast<std::size_t>(socket_.bytesToWrite()) < kTailleMaxSortieSocket)
                SurEcriture();
        });
        QObject::connect(&socket_, &QTcpSocket::stateChanged, [this](QAbstractSocket::SocketState etat) {
            const QAbstractSocket::SocketState precedent = etat_;
            etat_ = etat;
            // Only a move from another state into the unconnected one counts, so a repeated
            // unconnected state raises nothing.
            if (etat == QAbstractSocket::UnconnectedState && precedent != QAbstractSocket::UnconnectedState &&
                !ouverture_ && SurDeconnexion)
                SurDeconnexion();
        });
        QObject::connect(&socket_, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError e) {
            int code = static_cast<int>(e);
            if (SurErreur) SurErreur(GenreErreur(e, socket_.state()), code);
        });
    }

    ~TSocketClientTcpQt() override {
        // The handlers capture this, so every signal is disconnected first; otherwise the abort
        // below could raise notices into an object being destroyed.
        QObject::disconnect(&socket_, nullptr, nullptr, nullptr);
        socket_.abort();
    }

    void Ouvrir(const std::string& Hote, std::uint16_t Port) override {
        // A previous connection ends without a notice: the communication is not active yet.
        ouverture_ = true;
        socket_.abort();
        ouverture_ = false;
        socket_.connectToHost(QString::fromStdString(Hote), Port);
    }
    // What the socket holds still leaves before the close.
    void Fermer() override {
        // Only a connected socket has output to flush and a peer to close with; an attempt or
        // lookup under way is dropped at once.
        if (socket_.state() == QAbstractSocket::ConnectedState) {
            socket_.flush();
            socket_.disconnectFromHost();
        } else {
            socket_.abort();
        }
    }
    bool EstConnecte() const override { return socket_.state() == QAbstractSocket::ConnectedState; }
    sockaddr_in AdressePair() const override {
        if (!EstConnecte()) return sockaddr_in{};
        bool ipv4 = false;
        // An address that is not IPv4 leaves ipv4 false and gives address zero with the peer's
        // port; the host-order value Qt returns goes through VersOrdreReseau32.
        const quint32 v = socket_.peerAddress().toIPv4Address(&ipv4);
        return plateforme::AdresseSocketIPv4(ipv4 ? plateforme::VersOrdreReseau32(v) : 0, socket_.peerPort());
    }
    std::string NomHotePair() const override {
        return EstConnecte() ? socket_.peerName().toStdString() : std::string();
    }

    std::size_t OctetsEnAttente() override { return static_cast<std::size_t>(socket_.bytesAvailable()); }
    std::size_t LireOctets(std::uint8_t* Destination, std::size_t n) override {
        const qint64 r = socket_.read(reinterpret_cast<char*>(Destination), static_cast<qint64>(n));
        // Qt gives -1 on a read error, which is answered as zero bytes read.
        return r > 0 ? static_cast<std::size_t>(r) : 0;
    }
    std::int64_t EnvoyerOctets(const std::uint8_t* Octets, std::size_t n) override {
        if (!EstConnecte()) return -1;
        const auto tenus = static_cast<std::size_t>(socket_.bytesToWrite());
        // With 60000 bytes held and 10000 offered, place is 5536 and only 5536 bytes go. With
        // 65536 or more held, nothing goes and 0 is answered, which is not a failure.
        const std::size_t place = tenus >= kTailleMaxSortieSocket ? 0 : kTailleMaxSortieSocket - tenus;
        const std::size_t k = std::min(n, place);
        if (k == 0) return 0;
        return socket_.write(reinterpret_cast<const char*>(Octets), static_cast<qint64>(k));
    }

  private:
    QTcpSocket socket_;
    QAbstractSocket::SocketState etat_ = QAbstractSocket::UnconnectedState;
    bool ouverture_ = false;
};

}  // namespace

std::unique_ptr<ISocketClientTcp> CreerSocketClientTcp() {
    return std::make_unique<TSocketClientTcpQt>();
}

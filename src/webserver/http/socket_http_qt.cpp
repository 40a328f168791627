#include "webserver/http/socket_http_qt.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QTcpSocket>

#include <cerrno>
#include <system_error>

#include "platform/network/socket_systeme.h"
#include "webserver/http/http_connection.h"

TSocketHttpQt::TSocketHttpQt(QTcpSocket* Socket, THttpConnection& Connexion,
                             std::function<void()> SurDeconnexion)
    : socket_(Socket), connexion_(Connexion), surDeconnexion_(std::move(SurDeconnexion)) {
    socket_->setParent(this);
    adressePair_ = socket_->peerAddress().toString().toStdString();
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Qt stops reading from the system when this much waits, so a client that sends without end is held
    // back by TCP instead of filling the memory.
    socket_->setReadBufferSize(64 * 1024);
    QObject::connect(socket_, &QTcpSocket::readyRead, this, [this] { connexion_.ConnectionDataAvailable(); });
    QObject::connect(socket_, &QTcpSocket::bytesWritten, this, [this](qint64) {
        FermerSiVide();
        connexion_.SocketDataSent();
    });
    QObject::connect(socket_, &QTcpSocket::disconnected, this, [this] { Deconnecte(); });
    QObject::connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (socket_->state() == QAbstractSocket::UnconnectedState) Deconnecte();
    });
}

TSocketHttpQt::~TSocketHttpQt() {
    // The socket goes with its parent; no signal of it may reach the connection any more.
    QObject::disconnect(socket_, nullptr, this, nullptr);
    socket_->abort();
}

std::int64_t TSocketHttpQt::Lire(char* Tampon, std::int64_t Taille) {
    if (deconnecte_) return 0;
    const qint64 lus = socket_->read(Tampon, Taille);
    return lus > 0 ? lus : 0;
}

void TSocketHttpQt::Ecrire(const char* Octets, std::int64_t Taille) {
    if (deconnecte_ || envoiFerme_) return;
    envoi_.append(Octets, static_cast<std::size_t>(Taille));
}

bool TSocketHttpQt::OctetsArrives() const {
    if (deconnecte_) return false;
    if (socket_->bytesAvailable() > 0) return true;
    return plateforme::OctetsRecusEnAttente(static_cast<int>(socket_->socketDescriptor())) > 0;
}

std::int64_t TSocketHttpQt::EnAttente() const {
    return static_cast<std::int64_t>(envoi_.size()) + EnAttentePair();
}

std::int64_t TSocketHttpQt::EnAttentePair() const {
    // Qt's buffer holds only what the system left: the bytes gathered go to the system first while it is
    // empty, and behind what it holds otherwise.
    return deconnecte_ ? 0 : socket_->bytesToWrite();
}

std::int64_t TSocketHttpQt::NonPrisParPair() const {
    return deconnecte_ ? 0 : plateforme::OctetsNonPris(static_cast<int>(socket_->socketDescriptor()));
}

std::int64_t TSocketHttpQt::PrisParPair() const {
    return deconnecte_ ? -1 : plateforme::OctetsAcquittes(static_cast<int>(socket_->socketDescriptor()));
}

void TSocketHttpQt::Vider() {
    if (deconnecte_) return;
    if (!envoi_.empty()) {
        std::size_t envoyes = 0;
        // While Qt holds nothing, the bytes go to the system straight away (no copy into Qt's buffer); what
        // the system does not take waits in Qt's buffer, which then keeps the order and is flushed from the
        // event loop when the socket can take more.
        if (socket_->bytesToWrite() == 0) {
            const plateforme::TResultatEnvoi r = plateforme::EnvoyerSansAttente(
                static_cast<int>(socket_->socketDescriptor()), envoi_.data(), envoi_.size(), false);
            envoyes = static_cast<std::size_t>(r.Envoyes);
        }
        if (envoyes < envoi_.size())
            socket_->write(envoi_.data() + envoyes, static_cast<qint64>(envoi_.size() - envoyes));
        envoi_.clear();
    }
    FermerSiVide();
}

std::int64_t TSocketHttpQt::EnvoyerFichier(int Descripteur, std::int64_t Position, std::int64_t Taille) {
    if (deconnecte_ || envoiFerme_ || socket_->bytesToWrite() > 0) return -1;
    const int fd = static_cast<int>(socket_->socketDescriptor());
    if (!envoi_.empty()) {
        // The header goes first, held back by MSG_MORE so that it leaves with the file's first bytes.
        const std::size_t envoyes = static_cast<std::size_t>(
            plateforme::EnvoyerSansAttente(fd, envoi_.data(), envoi_.size(), true).Envoyes);
        if (envoyes < envoi_.size()) {
            socket_->write(envoi_.data() + envoyes, static_cast<qint64>(envoi_.size() - envoyes));
            envoi_.clear();
            return -1;
        }
        envoi_.clear();
    }
    const plateforme::TResultatEnvoi r =
        plateforme::EnvoyerFichierSansAttente(fd, Descripteur, Position, static_cast<std::size_t>(Taille));
    if (!r.Echec()) return r.Envoyes;
    // A full socket sends nothing now (no failure above); a file the system cannot send this way is read and
    // written by the caller; any other failure (the file unreadable, the peer gone) is an error of the
    // transfer.
    if (r.Erreur == EINVAL || r.Erreur == ENOSYS || r.Erreur == EOPNOTSUPP) return -1;
    throw std::system_error(r.Erreur, std::generic_category(), "sendfile");
}

void TSocketHttpQt::FermerEnvoi() {
    fermetureDemandee_ = true;
    Vider();
}

void TSocketHttpQt::FermerSiVide() {
    if (!fermetureDemandee_ || envoiFerme_ || deconnecte_ || EnAttente() > 0) return;
    envoiFerme_ = true;
    plateforme::FermerEnvoiSocket(static_cast<int>(socket_->socketDescriptor()));
}

void TSocketHttpQt::Abandonner() {
    if (deconnecte_) return;
    envoi_.clear();
    socket_->abort();
    Deconnecte();
}

bool TSocketHttpQt::Connecte() const {
    return !deconnecte_;
}

void TSocketHttpQt::Differer(std::function<void()> Appel) {
    QMetaObject::invokeMethod(this, std::move(Appel), Qt::QueuedConnection);
}

std::string TSocketHttpQt::AdressePair() const {
    return adressePair_;
}

void TSocketHttpQt::Deconnecte() {
    if (deconnecte_) return;
    deconnecte_ = true;
    if (surDeconnexion_) surDeconnexion_();
}

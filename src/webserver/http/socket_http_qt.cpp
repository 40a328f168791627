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
    const int qt = static_cast<int>(socket_->socketDescriptor());
    fd_ = plateforme::DupliquerSocket(qt);
    fdPropre_ = fd_ >= 0;
    if (!fdPropre_) fd_ = qt;
    ecriture_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
    ecriture_->setEnabled(false);
    QObject::connect(ecriture_, &QSocketNotifier::activated, this, [this] { Ecouler(); });
    QObject::connect(socket_, &QTcpSocket::readyRead, this, [this] { connexion_.ConnectionDataAvailable(); });
    QObject::connect(socket_, &QTcpSocket::disconnected, this, [this] { LectureFinie(); });
    QObject::connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (socket_->state() == QAbstractSocket::UnconnectedState) LectureFinie();
    });
}

TSocketHttpQt::~TSocketHttpQt() {
    // The socket goes with its parent; no signal of it may reach the connection any more.
    QObject::disconnect(socket_, nullptr, this, nullptr);
    socket_->abort();
    if (fdPropre_ && fd_ >= 0) plateforme::FermerDescripteurSocket(fd_);
}

std::int64_t TSocketHttpQt::Lire(char* Tampon, std::int64_t Taille) {
    if (deconnecte_) return 0;
    // After the end of input, what Qt read before it is still there to read.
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
    return !finEntree_ && plateforme::OctetsRecusEnAttente(fd_) > 0;
}

std::int64_t TSocketHttpQt::EnAttente() const {
    return static_cast<std::int64_t>(envoi_.size()) + EnAttentePair();
}

std::int64_t TSocketHttpQt::EnAttentePair() const {
    // The leftover holds only what the system left: the bytes gathered go to the system first while there
    // is none, and behind it otherwise.
    return deconnecte_ ? 0 : static_cast<std::int64_t>(Reste());
}

std::int64_t TSocketHttpQt::NonPrisParPair() const {
    if (deconnecte_) return 0;
    const std::int64_t file = plateforme::OctetsNonPris(fd_);
    // Once the sending side is shut down, the system's queue counts the end of the stream as one more until
    // the peer acknowledges it: no byte of the answer.
    return envoiFerme_ && file > 0 ? file - 1 : file;
}

std::int64_t TSocketHttpQt::PrisParPair() const {
    return deconnecte_ ? -1 : plateforme::OctetsAcquittes(fd_);
}

void TSocketHttpQt::Vider() {
    if (deconnecte_) return;
    if (!envoi_.empty()) {
        std::size_t envoyes = 0;
        // While nothing is left over, the bytes go to the system straight away; what it does not take is
        // kept, in order, and handed over from the event loop when the socket can take more. A failure (the
        // peer gone) is met there too.
        if (Reste() == 0) {
            const plateforme::TResultatEnvoi r =
                plateforme::EnvoyerSansAttente(fd_, envoi_.data(), envoi_.size(), false);
            envoyes = static_cast<std::size_t>(r.Envoyes);
        }
        if (envoyes < envoi_.size()) Garder(envoi_.data() + envoyes, envoi_.size() - envoyes);
        envoi_.clear();
    }
    FermerSiVide();
}

void TSocketHttpQt::Garder(const char* Octets, std::size_t Taille) {
    if (debutReste_ > 0 && debutReste_ >= reste_.size() / 2) {
        reste_.erase(0, debutReste_);
        debutReste_ = 0;
    }
    reste_.append(Octets, Taille);
    ecriture_->setEnabled(true);
}

void TSocketHttpQt::Ecouler() {
    if (deconnecte_ || Reste() == 0) {
        ecriture_->setEnabled(false);
        return;
    }
    const plateforme::TResultatEnvoi r =
        plateforme::EnvoyerSansAttente(fd_, reste_.data() + debutReste_, Reste(), false);
    if (r.Echec()) {
        Depart();
        return;
    }
    if (r.Envoyes <= 0) return;
    debutReste_ += static_cast<std::size_t>(r.Envoyes);
    if (Reste() == 0) {
        reste_.clear();
        debutReste_ = 0;
        ecriture_->setEnabled(false);
    }
    FermerSiVide();
    if (!deconnecte_) connexion_.SocketDataSent();
}

std::int64_t TSocketHttpQt::EnvoyerFichier(int Descripteur, std::int64_t Position, std::int64_t Taille) {
    if (deconnecte_ || envoiFerme_ || Reste() > 0) return -1;
    if (!envoi_.empty()) {
        // The header goes first, held back by MSG_MORE so that it leaves with the file's first bytes.
        const std::size_t envoyes = static_cast<std::size_t>(
            plateforme::EnvoyerSansAttente(fd_, envoi_.data(), envoi_.size(), true).Envoyes);
        if (envoyes < envoi_.size()) {
            Garder(envoi_.data() + envoyes, envoi_.size() - envoyes);
            envoi_.clear();
            return -1;
        }
        envoi_.clear();
    }
    const plateforme::TResultatEnvoi r =
        plateforme::EnvoyerFichierSansAttente(fd_, Descripteur, Position, static_cast<std::size_t>(Taille));
    if (!r.Echec()) return r.Envoyes;
    // A full socket sends nothing now (no failure above); a file the system cannot send this way is read and
    // written by the caller. The peer gone (the connection reset or broken) is its departure, as for any
    // other send: the caller's write keeps the bytes, and the drain meets the failure and drops the
    // connection with its capped line (Depart). Any other failure (the file unreadable) is an error of the
    // transfer.
    if (r.Erreur == EINVAL || r.Erreur == ENOSYS || r.Erreur == EOPNOTSUPP) return -1;
    if (r.Erreur == EPIPE || r.Erreur == ECONNRESET || r.Erreur == ENOTCONN || r.Erreur == ETIMEDOUT)
        return -1;
    throw std::system_error(r.Erreur, std::generic_category(), "sendfile");
}

void TSocketHttpQt::FermerEnvoi() {
    fermetureDemandee_ = true;
    Vider();
}

void TSocketHttpQt::FermerSiVide() {
    if (!fermetureDemandee_ || envoiFerme_ || deconnecte_ || EnAttente() > 0) return;
    envoiFerme_ = true;
    plateforme::FermerEnvoiSocket(fd_);
    // Both sides have ended: the connection is over (the system still delivers what it holds).
    if (finEntree_) Deconnecte();
}

void TSocketHttpQt::LectureFinie() {
    if (deconnecte_ || finEntree_) return;
    // Qt reports a reset as the end of input.
    if (socket_->error() != QAbstractSocket::RemoteHostClosedError || !fdPropre_ ||
        plateforme::ConnexionRompue(fd_)) {
        // A read error or a reset, or no descriptor of this side's own: nothing more can be sent.
        if (!fdPropre_) fd_ = -1;
        Depart();
        return;
    }
    finEntree_ = true;
    if (envoiFerme_) {
        Deconnecte();
        return;
    }
    // The requests received before the end are answered; the connection then closes.
    connexion_.ConnectionDataAvailable();
}

void TSocketHttpQt::Depart() {
    if (deconnecte_) return;
    // The connection journals an answer it could not hand over whole, then drops itself (Abandonner).
    connexion_.Lacher(kMotifDepart);
    Abandonner();
}

void TSocketHttpQt::Abandonner() {
    if (deconnecte_) return;
    envoi_.clear();
    reste_.clear();
    debutReste_ = 0;
    QObject::disconnect(socket_, nullptr, this, nullptr);
    socket_->abort();
    Deconnecte();
}

void TSocketHttpQt::Rompre() {
    if (deconnecte_) return;
    // No lingering on close: the system drops what it holds and resets the connection.
    if (fd_ >= 0) plateforme::FixerAttenteFermeture(fd_, true, 0);
    Abandonner();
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
    ecriture_->setEnabled(false);
    if (fdPropre_ && fd_ >= 0) {
        plateforme::FermerDescripteurSocket(fd_);
        fd_ = -1;
    }
    if (surDeconnexion_) surDeconnexion_();
}

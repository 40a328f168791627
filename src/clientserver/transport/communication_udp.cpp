/*
 * UDP transport built on QUdpSocket. It turns socket errors into codes and user messages, binds
 * the configured local port, and sends or receives whole datagrams. Each received datagram passes
 * a size check and an own-broadcast check, then goes to a peer's receive buffer from
 * LireEtatEchange and on to TraiterBuffer. The base class has no peers, so LireEtatEchange returns
 * null and nothing is processed. The client subclass keeps a table of server peers keyed by port
 * and address. It adds a peer on presence or traffic when AccepterServeur agrees, removes it on
 * its silence timer or a disconnection, and broadcasts a presence request on a timer.
 */
#include "clientserver/transport/communication_udp.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/trace_simple.h"
#include "clientserver/transport/adresse_ip.h"
#include "foundation/results/puits_erreurs.h"
#include "foundation/trace/traceur_format.h"
#include "platform/files/magasin_reglages.h"
#include "platform/interface_utilisateur.h"
#include "platform/network/adresse_socket.h"
#include "platform/network/ordre_reseau.h"
#include "platform/network/reseau_ipv4.h"
#include "platform/network/socket_systeme.h"
#include "platform/text/texte_cp1252.h"
#include "platform/text/texte_locale.h"
#include "platform/text/valeurs_reglages.h"

// Three errno values map to named codes. Any other is offset by 10000, so errno 13 gives 10013.
int CodeErreurUdp(int Errno) {
    switch (Errno) {
        case EWOULDBLOCK:
            return kErreurOperationBloquante;
        case EADDRINUSE:
            return kErreurAdresseUtilisee;
        case ENOENT:
            return kErreurNomIntrouvable;
        default:
            return 10000 + Errno;
    }
}

// A null result means no message is shown; ErreurSocket still records the code. The texts are
// CP1252-encoded, and every unmatched code gets the generic text.
std::optional<std::string> MessageErreurUdp(int Code, std::string_view PortLocal) {
    switch (Code) {
        case kErreurOperationBloquante:
            return std::nullopt;
        case kErreurAdresseUtilisee:
            return FormaterTexte(
                "Impossible d'activer le port udp '%s' car il est utilis\xE9 par une autre application.",
                {PortLocal});
        case kErreurNomIntrouvable:
            return FormaterTexte(
                "R\xE9solution du port udp '%s' impossible. V\xE9rifier la configuration r\xE9seau.",
                {PortLocal});
        default:
            return std::string("Une erreur r\xE9seau est survenue sur la communication UDP");
    }
}

namespace {

// The errno behind a socket error of Qt.
int ErrnoDe(QAbstractSocket::SocketError e) {
    switch (e) {
        case QAbstractSocket::AddressInUseError:
            return EADDRINUSE;
        case QAbstractSocket::TemporaryError:
            return EWOULDBLOCK;
        case QAbstractSocket::HostNotFoundError:
            return ENOENT;
        case QAbstractSocket::SocketAccessError:
            return EACCES;
        default:
            // Falls back to the thread's errno, or EIO when that is zero, so the result is never
            // zero.
            return errno != 0 ? errno : EIO;
    }
}

// Addresses are stored in network order to match sin_addr.s_addr of received senders. Loopback is
// added unconditionally, because a broadcast can also come back from it.
std::set<std::uint32_t> AdressesLocales() {
    std::set<std::uint32_t> adresses;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        bool ipv4 = false;
        const quint32 v = a.toIPv4Address(&ipv4);
        if (ipv4) adresses.insert(plateforme::VersOrdreReseau32(v));
    }
    adresses.insert(plateforme::VersOrdreReseau32(0x7F000001u));  // 127.0.0.1
    return adresses;
}

}  // namespace

// adressesLocales is refilled at each activation and only read when filtering incoming datagrams.
struct TCommunicationUdp::TSocket {
    QUdpSocket socket;
    std::set<std::uint32_t> adressesLocales;
};

TCommunicationUdp::TCommunicationUdp(IHorlogeMinuteurs* Horloge)
    : TCommunicationIp(kGenreUdp),
      socket_(std::make_unique<TSocket>()),
      horloge_(Horloge != nullptr ? Horloge : &HorlogeMinuteursQt()) {
    EnregistrerOrdre(
        CM_SIGNALER_PRESENCE, "CM_SIGNALER_PRESENCE",
        [this](const sockaddr_in& p, const TypeInfosEchange& i, std::uint32_t t, const std::uint8_t* d,
               std::uint32_t c) { return TraiterPresence(p, i, t, d, c); },
        0, 0);
    // Queued: a handler may run a nested loop in which further datagrams are announced.
    QObject::connect(
        &socket_->socket, &QUdpSocket::readyRead, &socket_->socket, [this] { LireDatagrammes(); },
        Qt::QueuedConnection);
    // Errors go through ErreurSocket, which sets derniereErreur_. ActiverCommunication checks that
    // field right after bind.
    QObject::connect(&socket_->socket, &QUdpSocket::errorOccurred,
                     [this](QAbstractSocket::SocketError e) { ErreurSocket(CodeErreurUdp(ErrnoDe(e))); });
}

TCommunicationUdp::~TCommunicationUdp() {
    // socket_ is destroyed after this body, so cutting every connection first keeps signals
    // emitted during its destruction from reaching lambdas that capture this.
    QObject::disconnect(&socket_->socket, nullptr, nullptr, nullptr);
}

bool TCommunicationUdp::ActiverCommunication() {
    TTraceSimple& trace = TraceReseau();
    trace.TracerFormat(
        "TCommunicationUdp(%x).ActiverCommunication (port local = \"%s\", adresse locale = \"%s\") --->",
        {Identite(), PortLocal, AdresseLocale}, 1);
    trace.Indenter();
    // Cleared so that only errors raised during this activation can make it fail.
    derniereErreur_ = 0;
    bool resultat = false;
    const std::optional<std::uint16_t> port = ResoudrePort(PortLocal, "udp");
    const std::unique_ptr<TIPAddress> adresse = TIPAddress::DepuisChaine(AdresseLocale);
    if (!port) {
        ErreurSocket(kErreurNomIntrouvable);
    } else {
        // Drops any earlier binding so that reactivating can bind again.
        socket_->socket.abort();
        // An empty or unparsable local address means any IPv4 interface. DontShareAddress makes
        // binding a port already in use fail instead of sharing it.
        const QHostAddress locale = adresse ? QHostAddress(plateforme::DepuisOrdreReseau32(adresse->Valeur()))
                                            : QHostAddress::AnyIPv4;
        socket_->socket.bind(locale, *port, QAbstractSocket::DontShareAddress);
        socket_->adressesLocales = AdressesLocales();
    }
    // Success needs both a zero error code and a bound socket. Only then does base activation run
    // and broadcasting get enabled on the native descriptor.
    if (derniereErreur_ == 0 && socket_->socket.state() == QAbstractSocket::BoundState) {
        resultat = TCommunicationIp::ActiverCommunication();
        plateforme::AutoriserDiffusion(static_cast<int>(socket_->socket.socketDescriptor()));
    }
    trace.Desindenter();
    trace.TracerFormat("TCommunicationUdp(%x).ActiverCommunication () <---", {Identite()}, 1);
    return resultat;
}

bool TCommunicationUdp::DesactiverCommunication(std::uint8_t Cause) {
    TTraceSimple& trace = TraceReseau();
    trace.TracerFormat("TCommunicationUdp(%x).DesactiverCommunication () --->", {Identite()}, 1);
    // The base is deactivated first, and then the socket is aborted, which also drops the binding.
    const bool r = TCommunicationIp::DesactiverCommunication(Cause);
    socket_->socket.abort();
    trace.TracerFormat("TCommunicationUdp(%x).DesactiverCommunication () <---", {Identite()}, 1);
    return r;
}

std::uint16_t TCommunicationUdp::PortLocalLie() const {
    // Returns 0 whenever the socket is not bound.
    return socket_->socket.state() == QAbstractSocket::BoundState ? socket_->socket.localPort() : 0;
}

// Without a peer table, no datagram is ever accepted: the null buffer makes LireDatagrammes skip
// it.
std::shared_ptr<TBufferDynamique> TCommunicationUdp::LireEtatEchange(const sockaddr_in&, ESens,
                                                                     TypeEtatCryptage*& Etat) {
    Etat = nullptr;
    return nullptr;
}

// Presence is accepted and ignored; the client overrides this.
bool TCommunicationUdp::TraiterPresence(const sockaddr_in&, const TypeInfosEchange&, std::uint32_t,
                                        const std::uint8_t*, std::uint32_t) {
    return true;
}

void TCommunicationUdp::EnvoyerDatagramme(const sockaddr_in& Destination,
                                          const std::vector<std::uint8_t>& Octets) {
    // sockaddr_in fields are in network order, while QHostAddress and the port argument take host
    // order.
    socket_->socket.writeDatagram(reinterpret_cast<const char*>(Octets.data()),
                                  static_cast<qint64>(Octets.size()),
                                  QHostAddress(plateforme::DepuisOrdreReseau32(Destination.sin_addr.s_addr)),
                                  plateforme::DepuisOrdreReseau16(Destination.sin_port));
}

void TCommunicationUdp::ErreurSocket(int Code) {
    // The code is stored even when no message is shown, as with a would-block error.
    derniereErreur_ = Code;
    if (const std::optional<std::string> message = MessageErreurUdp(Code, PortLocal))
        plateforme::AfficherMessage(1, *message, std::string(), plateforme::GM_Information, 0);
}

void TCommunicationUdp::LireDatagrammes() {
    QUdpSocket& s = socket_->socket;
    // Allocated once per call and reused for each datagram, which is copied into the peer buffer
    // before the next read.
    std::vector<std::uint8_t> tampon(kTailleMaxDatagramme);
    while (s.hasPendingDatagrams()) {
        const qint64 taille = s.pendingDatagramSize();
        // A negative size means no datagram is available. Either way the datagram is read with a
        // null target, which discards it, and the loop goes on.
        if (taille < 0 || static_cast<std::size_t>(taille) > kTailleMaxDatagramme) {
            // Cannot be read whole: dropped.
            s.readDatagram(nullptr, 0);
            continue;
        }
        QHostAddress expediteur;
        quint16 portExpediteur = 0;
        const qint64 lus = s.readDatagram(reinterpret_cast<char*>(tampon.data()), kTailleMaxDatagramme,
                                          &expediteur, &portExpediteur);
        bool ipv4 = false;
        const quint32 v = expediteur.toIPv4Address(&ipv4);
        // Empty datagrams and non-IPv4 senders are dropped.
        if (lus <= 0 || !ipv4) continue;
        const sockaddr_in pair =
            plateforme::AdresseSocketIPv4(plateforme::VersOrdreReseau32(v), portExpediteur);
        // Its own broadcast, come back.
        if (portExpediteur == s.localPort() && socket_->adressesLocales.count(pair.sin_addr.s_addr) != 0)
            continue;
        // Datagrams are still drained while inactive or not ready, then discarded, so they do not
        // pile up for the next activation.
        if (!actif_ || !EstPret()) continue;
        TypeEtatCryptage* etat = nullptr;
        const std::shared_ptr<TBufferDynamique> tamponPair = LireEtatEchange(pair, ESens::Reception, etat);
        // A null buffer or state means no peer was found or created, for example a server that was
        // refused.
        if (!tamponPair || etat == nullptr) continue;
        tamponPair->Ajouter(tampon.data(), static_cast<std::size_t>(lus));
        // A handler may deactivate the communication, which aborts the socket. In that case the
        // loop stops rather than reading from an unbound socket.
        TraiterBuffer(tamponPair, pair, *etat);
        if (s.state() != QAbstractSocket::BoundState) return;
    }
}

// ---- Client -----------------------------------------------------------------------------------------------

TCommunicationUdpClient::TCommunicationUdpClient(IHorlogeMinuteurs* Horloge) : TCommunicationUdp(Horloge) {
    // The timer sends presence requests. It is only started by ActiverCommunication and stopped on
    // deactivation.
    presence_ = this->Horloge().CreerMinuteur([this] { EnvoyerPresence(); });
    using plateforme::EPorteeReglages;
    // The broadcast address by the program's one rule for an address; another text keeps the default, said.
    constexpr std::string_view kDiffusionDefaut = "255.255.255.255";
    // A value that fails the address rule is reported once under "Reglages" and replaced by the
    // broadcast default.
    AdresseDiffusion = plateforme::LireTexteReglage(EPorteeReglages::Machine, kCleReglagesProtocole,
                                                    "AdresseDiffusionPresence", kDiffusionDefaut);
    if (!plateforme::AdresseReglage(AdresseDiffusion)) {
        SignalerErreurUneFois("Reglages", plateforme::Cp1252VersUtf8(plateforme::AvisRefusReglage(
                                       plateforme::FichierReglages(EPorteeReglages::Machine) + " : " +
                                           std::string(kCleReglagesProtocole) + "\\AdresseDiffusionPresence",
                                       AdresseDiffusion, plateforme::kRegleAdresse,
                                       "valeur par d\xe9"
                                       "faut " +
                                           std::string(kDiffusionDefaut))));
        AdresseDiffusion = std::string(kDiffusionDefaut);
    }
    std::string refus;
    // Discovery defaults to off. refus is filled only when the stored text is rejected, and is
    // reported once.
    DecouverteServeurs = plateforme::LireBooleenReglage(EPorteeReglages::Machine, kCleReglagesProtocole,
                                                        "DecouverteServeurs", false, refus);
    if (!refus.empty()) SignalerErreurUneFois("Reglages", plateforme::Cp1252VersUtf8(refus));
}

TCommunicationUdpClient::~TCommunicationUdpClient() {
    // The timer goes first so it cannot fire during teardown. The table is emptied without a
    // change signal per peer, and deactivation runs only if still active.
    presence_.reset();
    ViderTablePairs();
    if (actif_) Desactiver(MDA_Aucun, true);
}

bool TCommunicationUdpClient::ActiverCommunication() {
    TTraceSimple& trace = TraceReseau();
    trace.TracerFormat(
        "TCommunicationUdpClient(%x).ActiverCommunication (port serveur = \"%s\", adresse serveur = \"%s\") "
        "--->",
        {Identite(), PortServeur, AdresseServeur}, 1);
    trace.Indenter();
    // Peers from an earlier session are dropped and listeners told once before rebinding.
    ViderTablePairs();
    SignalerChangement();

    // The configured server's address, for the choice of peers.
    adresseServeur_.reset();
    if (const auto a = TIPAddress::DepuisChaine(AdresseServeur)) {
        adresseServeur_ = a->Valeur();
    } else {
        adresseServeur_ = plateforme::ResoudreAdresseIPv4(SansBlancs(AdresseServeur));
    }

    const bool resultat = TCommunicationUdp::ActiverCommunication();
    if (resultat) {
        // The repeating timer is started and one request sent at once, so servers can answer
        // without waiting a full delay.
        presence_->Demarrer(kDelaiPresenceMs, true);
        EnvoyerPresence();
    }
    trace.Desindenter();
    trace.TracerFormat("TCommunicationUdpClient(%x).ActiverCommunication () <---", {Identite()}, 1);
    return resultat;
}

bool TCommunicationUdpClient::DesactiverCommunication(std::uint8_t Cause) {
    TTraceSimple& trace = TraceReseau();
    trace.TracerFormat("TCommunicationUdpClient(%x).DesactiverCommunication () --->", {Identite()}, 1);
    if (presence_) presence_->Arreter();
    const bool r = TCommunicationUdp::DesactiverCommunication(Cause);
    ViderTablePairs();
    SignalerChangement();
    trace.TracerFormat("TCommunicationUdpClient(%x).DesactiverCommunication () <---", {Identite()}, 1);
    return r;
}

void TCommunicationUdpClient::EnvoyerPresence() {
    // Payload: byte 0 holds the application genre and the name follows from byte 1, the rest zero.
    // Connection 0 with the broadcast genre selects the broadcast branch of EnvoyerTrame.
    std::uint8_t e[kTailleDemanderPresence] = {};
    e[0] = GenreApplication;
    EcrireChaineCourte(e + 1, NomApplication, kLongueurNomApplication);
    EnvoyerOrdre({0, kGenreAdresseDiffusionUdp}, CM_DEMANDER_PRESENCE, kProtocole, sizeof e, e);
}

void TCommunicationUdpClient::EnvoyerTrame(const TypeInfosEchange& Adresse, const std::uint8_t* Trame,
                                           std::uint32_t Taille) {
    std::vector<sockaddr_in> destinations;
    // Destinations depend on the genre: every peer, the peer with that number, or the broadcast
    // address on the server port. Other genres, an unknown number, or an unparsable address or
    // port send nothing.
    switch (Adresse.aGenre) {
        case kGenreAdresseTous:
            for (const auto& [cle, pair] : pairs_)
                destinations.push_back(pair->Adresse);
            break;
        case kGenreAdresseConnexion:
            if (TPairUdp* p = ChercherPairParNumero(Adresse.aIdentConnexion))
                destinations.push_back(p->Adresse);
            break;
        case kGenreAdresseDiffusionUdp: {
            const auto adresse = TIPAddress::DepuisChaine(AdresseDiffusion);
            const auto port = ResoudrePort(GetPortServeur(), "udp");
            if (adresse && port) destinations.push_back(TIPEndPoint(*adresse, *port).VersSockAddr());
            break;
        }
        default:
            break;
    }
    for (const sockaddr_in& d : destinations) {
        // Each destination is encrypted separately through the shared etatEmission_. An empty
        // result is not sent.
        const std::vector<std::uint8_t> chiffree =
            ChiffrerTrame(std::vector<std::uint8_t>(Trame, Trame + Taille), etatEmission_);
        if (!chiffree.empty()) EnvoyerDatagramme(d, chiffree);
    }
}

std::uint64_t TCommunicationUdpClient::Cle(const sockaddr_in& a) noexcept {
    // The order of the sockaddr_in's bytes: port then address, both in network order.
    return (static_cast<std::uint64_t>(plateforme::DepuisOrdreReseau16(a.sin_port)) << 32) |
           plateforme::DepuisOrdreReseau32(a.sin_addr.s_addr);
}

TPairUdp* TCommunicationUdpClient::ChercherPairParAdresse(const sockaddr_in& Adresse) {
    const auto it = pairs_.find(Cle(Adresse));
    // Also sets courant_, the peer that RetirerPair removes. A miss sets it to null.
    courant_ = it == pairs_.end() ? nullptr : it->second.get();
    return courant_;
}

TPairUdp* TCommunicationUdpClient::ChercherPairParNumero(std::uint32_t Numero) {
    // Linear scan. Numbers come from an ever-growing counter, so at most one peer matches.
    courant_ = nullptr;
    for (const auto& [cle, pair] : pairs_)
        if (pair->Numero == Numero) courant_ = pair.get();
    return courant_;
}

void TCommunicationUdpClient::RetirerPair() {
    // Removes the peer from the last lookup and signals the change; does nothing if that lookup
    // missed.
    if (courant_ != nullptr) Retirer(Cle(courant_->Adresse), true);
}

void TCommunicationUdpClient::ViderTablePairs() {
    // Each removal still calls SurPerteServeur and SignalerPairPerdu, but the change signal is
    // left to the caller so it is sent only once.
    while (!pairs_.empty())
        Retirer(pairs_.begin()->first, false);
}

// Returned in map key order, by port and then address. The pointers stay valid only until the next
// removal.
std::vector<const TPairUdp*> TCommunicationUdpClient::Pairs() const {
    std::vector<const TPairUdp*> v;
    for (const auto& [cle, pair] : pairs_)
        v.push_back(pair.get());
    return v;
}

std::vector<const TPairUdp*> TCommunicationUdpClient::PairsParNom() const {
    std::vector<const TPairUdp*> v = Pairs();
    // Since false sorts before true, peers without host info come first, then by locale order of
    // server name. The stable sort keeps key order among ties.
    std::stable_sort(v.begin(), v.end(), [](const TPairUdp* a, const TPairUdp* b) {
        if (a->HostRecu != b->HostRecu) return a->HostRecu < b->HostRecu;
        return plateforme::ComparerTexteLocale(a->NomServeur.data(), a->NomServeur.size(),
                                               b->NomServeur.data(), b->NomServeur.size()) < 0;
    });
    return v;
}

void TCommunicationUdpClient::Retirer(std::uint64_t CleAdresse, bool Signaler) {
    const auto it = pairs_.find(CleAdresse);
    if (it == pairs_.end()) return;
    // The peer is taken out of the table before any callback, so callbacks see the table without
    // it.
    std::unique_ptr<TPairUdp> pair = std::move(it->second);
    pairs_.erase(it);
    if (courant_ == pair.get()) courant_ = nullptr;
    // The silence timer may be the caller: freed at a later step.
    if (pair->Silence) pair->Silence->Arreter();
    minuteursALiberer_.push_back(std::move(pair->Silence));
    // Address and number are copied because the peer is freed before the callbacks receive them.
    const sockaddr_in adresse = pair->Adresse;
    const std::uint32_t numero = pair->Numero;
    pair.reset();
    if (SurPerteServeur) SurPerteServeur(*this, numero);
    SignalerPairPerdu(adresse);
    if (Signaler) SignalerChangement();
}

void TCommunicationUdpClient::SignalerChangement() {
    if (SurChangementServeursPresents) SurChangementServeursPresents(*this);
}

bool TCommunicationUdpClient::AccepterServeur(const sockaddr_in& Pair) {
    // With discovery on, any server is accepted up to kNombreMaxPairs peers. With it off, only the
    // configured address is accepted, on any port. The base AccepterPair has the last word in both
    // cases.
    if (DecouverteServeurs) {
        if (pairs_.size() >= kNombreMaxPairs) return false;
    } else if (!adresseServeur_ || *adresseServeur_ != Pair.sin_addr.s_addr) {
        return false;
    }
    return AccepterPair(Pair);
}

TPairUdp* TCommunicationUdpClient::AjouterPair(const sockaddr_in& Pair) {
    // Called from the receive path, never from a silence timer: the timers of removed peers can go.
    minuteursALiberer_.clear();
    auto pair = std::make_unique<TPairUdp>();
    pair->Adresse = Pair;
    pair->Envoi = std::make_shared<TBufferDynamique>();
    pair->Reception = std::make_shared<TBufferDynamique>();
    // Numbers are never reused within an instance, so a stale number cannot reach a new peer.
    pair->Numero = prochainNumero_++;
    const std::uint32_t numero = pair->Numero;
    // The timer captures the number, not the pointer, so it removes nothing if the peer has
    // already gone.
    pair->Silence = Horloge().CreerMinuteur([this, numero] {
        if (ChercherPairParNumero(numero) != nullptr) RetirerPair();
    });
    pair->Silence->Demarrer(kDelaiSilencePairMs);
    TPairUdp* p = pair.get();
    pairs_[Cle(Pair)] = std::move(pair);
    SignalerChangement();
    // The change signal or the host request may end up removing the new peer. The final lookup
    // returns null in that case rather than a freed pointer.
    DemanderHost({numero, kGenreAdresseConnexion});
    return ChercherPairParNumero(numero) == p ? p : nullptr;
}

std::shared_ptr<TBufferDynamique> TCommunicationUdpClient::LireEtatEchange(const sockaddr_in& Pair,
                                                                           ESens Sens,
                                                                           TypeEtatCryptage*& Etat) {
    Etat = nullptr;
    TPairUdp* pair = ChercherPairParAdresse(Pair);
    if (pair != nullptr) {
        // Any traffic from a known peer restarts its silence delay.
        pair->Silence->Demarrer(kDelaiSilencePairMs);
    } else {
        if (!AccepterServeur(Pair)) return nullptr;
        pair = AjouterPair(Pair);
        if (pair == nullptr) return nullptr;
    }
    // Buffers belong to each peer, but the two encryption states are shared by all peers.
    Etat = Sens == ESens::Emission ? &etatEmission_ : &etatReception_;
    return Sens == ESens::Emission ? pair->Envoi : pair->Reception;
}

bool TCommunicationUdpClient::TraiterPresence(const sockaddr_in& Pair, const TypeInfosEchange&, std::uint32_t,
                                              const std::uint8_t*, std::uint32_t) {
    // Always returns true, whether or not a peer was added.
    if (ChercherPairParAdresse(Pair) == nullptr && AccepterServeur(Pair)) AjouterPair(Pair);
    return true;
}

bool TCommunicationUdpClient::TraiterDemandeHost(const sockaddr_in& Pair, const TypeInfosEchange&,
                                                 std::uint32_t, const std::uint8_t*, std::uint32_t) {
    // Only a known peer gets an answer, sent to that peer alone.
    if (TPairUdp* p = ChercherPairParAdresse(Pair)) EnvoyerHostClient({p->Numero, kGenreAdresseConnexion});
    return true;
}

bool TCommunicationUdpClient::TraiterEnvoiHost(const sockaddr_in& Pair, const TypeInfosEchange& Infos,
                                               std::uint32_t Taille, const std::uint8_t* Donnees,
                                               std::uint32_t) {
    TPairUdp* p = ChercherPairParAdresse(Pair);
    if (p == nullptr) return true;
    TypeEnvoiHostServeur hote;
    // Two sizes are accepted. The older layout has the name in 50 bytes at offset 0, a second name
    // in 30 bytes at 51 and the TCP port as a 16-bit value at 84, and its version is set to major
    // 7. Any other size is ignored.
    if (Taille == kTailleEnvoiHostServeur) {
        LireEnvoiHostServeur(Donnees, Taille, hote);
    } else if (Taille == kTailleEnvoiHostServeurAncien) {
        hote.NomServeur = LireChaineCourte(Donnees, 50);
        hote.SecondNom = LireChaineCourte(Donnees + 51, 30);
        hote.PortTcp = octets_le::LireU16(Donnees + 84);
        hote.Version = TypeVersion{};
        hote.Version.Majeur = 7;
    } else {
        return true;
    }
    p->NomServeur = hote.NomServeur;
    p->SecondNom = hote.SecondNom;
    p->Version = hote.Version;
    p->PortTcp = hote.PortTcp;
    p->HostRecu = true;
    // The older layout is rewritten in the current one, so RecevoirHostServeur always gets a
    // full-size record.
    std::array<std::uint8_t, kTailleEnvoiHostServeur> enregistrement{};
    if (Taille == kTailleEnvoiHostServeur)
        std::memcpy(enregistrement.data(), Donnees, Taille);
    else
        enregistrement = EcrireEnvoiHostServeur(hote);
    const bool r = RecevoirHostServeur(Infos.aIdentConnexion, enregistrement.data());
    SignalerChangement();
    return r;
}

bool TCommunicationUdpClient::TraiterDeconnexion(const sockaddr_in& Pair, const TypeInfosEchange&,
                                                 std::uint32_t, const std::uint8_t*, std::uint32_t) {
    // The sending peer is removed only if it is known.
    if (ChercherPairParAdresse(Pair) != nullptr) RetirerPair();
    return false;
}

/*
 * Serves the test peer's side of the client/server protocol over Qt sockets, one TConnexionPair
 * per accepted TCP connection and one TUdpPair for datagrams. Lire gathers bytes, cuts frames with
 * LireTrame under the reception cipher state, and checks each order's address, code, size bounds
 * and login stage before passing it to the handlers set up by EnregistrerOrdres. Handlers record
 * what arrived in the TEtatPair held by reference, answer from its scenario, and move the stage
 * from Ouverte through Identifiee and Authentifiee to Connectee; after authentication both
 * directions switch to mode 2 under a random session key. Outgoing orders pass through Envoyer and
 * EnvoyerTrame, where the faults in TPannes reshape, damage, cut or drop them before they reach
 * the socket.
 */
#include "connexion.h"

#include <openssl/rand.h>
#include <zlib.h>

#include <QTcpSocket>
#include <QUdpSocket>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <tuple>

#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/protocole.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "foundation/text/majuscules_locale.h"

namespace dbpeer {
namespace {

using Octets = std::vector<std::uint8_t>;

// Fills the buffer from OpenSSL's generator and throws when it reports failure, so a caller never
// goes on with bytes it did not get.
void Aleatoire(std::uint8_t* o, std::size_t n) {
    if (RAND_bytes(o, static_cast<int>(n)) != 1) throw std::runtime_error("RAND_bytes a échoué");
}

// Builds an IPv4 peer address in network byte order from Qt's host-order values; Qt gives 0 for an
// address that is not IPv4.
sockaddr_in AdressePair(const QHostAddress& adresse, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(adresse.toIPv4Address());
    return a;
}

// Inflates a client's zlib stream (at most 256 MiB); False with the reason when it is damaged or too big.
bool Inflater(const std::vector<std::uint8_t>& Entree, std::vector<std::uint8_t>& Sortie,
              std::string& Erreur) {
    constexpr std::size_t kMax = 256u << 20;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        Erreur = "zlib";
        return false;
    }
    // zlib's input pointer is not const, but inflate only reads through it.
    z.next_in = const_cast<Bytef*>(Entree.data());
    z.avail_in = static_cast<uInt>(Entree.size());
    int r = Z_OK;
    std::uint8_t tampon[16384];
    // Each round inflates into the 16 KiB buffer and appends what it produced; the loop runs until
    // inflate returns anything but Z_OK.
    while (r == Z_OK) {
        z.next_out = tampon;
        z.avail_out = sizeof tampon;
        r = inflate(&z, Z_NO_FLUSH);
        Sortie.insert(Sortie.end(), tampon, tampon + (sizeof tampon - z.avail_out));
        // The cap is checked after appending, so the output may pass 256 MiB by up to one buffer
        // before the loop stops; Z_MEM_ERROR is reused as the stop code.
        if (Sortie.size() > kMax) r = Z_MEM_ERROR;
        // All input consumed with room left in the buffer, yet no stream end: the stream was cut
        // short, and without this the loop would call inflate again with nothing to give it.
        if (r == Z_OK && z.avail_in == 0 && z.avail_out != 0) r = Z_BUF_ERROR;
    }
    inflateEnd(&z);
    // The code is zlib's number, so a stream cut short reads "(-5)" and one over the cap "(-4)".
    if (r != Z_STREAM_END) Erreur = "flux zlib endommagé ou trop grand (" + std::to_string(r) + ")";
    return r == Z_STREAM_END;
}

}  // namespace

// Both server names carry the same text; Ancien selects the older, shorter record asked for by the
// HostAncien fault over UDP.
Octets EnregistrementHost(const TEtatPair& Etat, bool Ancien) {
    TypeEnvoiHostServeur h;
    h.NomServeur = Etat.NomServeur;
    h.SecondNom = Etat.NomServeur;
    h.PortTcp = Etat.PortTcpAnnonce;
    h.Version = Etat.Version;
    h.NumeroProfilServeur = Etat.NumeroProfilServeur;
    const auto e = EcrireEnvoiHostServeur(h);
    if (!Ancien) return Octets(e.begin(), e.end());
    // The old form: the two texts at the same places, the TCP port at 84, no version.
    Octets a(kTailleEnvoiHostServeurAncien, 0);
    // The first 82 bytes of the new record are copied into a zeroed buffer, so bytes 82 and 83
    // stay zero before the little-endian port.
    std::memcpy(a.data(), e.data(), 82);
    octets_le::EcrireU16(a.data() + 84, Etat.PortTcpAnnonce);
    return a;
}

// ---------------------------------------------------------------------------------------------------------
// TConnexionPair

TConnexionPair::TConnexionPair(TEtatPair& Etat, QTcpSocket* Socket, std::uint32_t Numero,
                               std::function<void(std::uint32_t)> SurFermeture)
    : TCommunicationIp(kGenreTcp),
      etat_(Etat),
      socket_(Socket),
      numero_(Numero),
      surFermeture_(std::move(SurFermeture)),
      reception_(std::make_shared<TBufferDynamique>()) {
    // Detached from any Qt parent, the socket lives exactly as long as this object, whose
    // destructor schedules its deletion.
    socket_->setParent(nullptr);
    // Small frames and cut pieces leave at once rather than waiting to be merged.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    Activer();
    EnregistrerOrdres();
    // The socket is the context of both connections, so Qt drops them when the socket goes; the
    // destructor also cuts them so no signal reaches a destroyed object.
    QObject::connect(socket_, &QTcpSocket::readyRead, socket_, [this] { Lire(); });
    QObject::connect(socket_, &QTcpSocket::disconnected, socket_, [this] {
        // Fermer sets fermee_ before it disconnects, so the disconnected signal it provokes does
        // not log or report the closure a second time.
        if (!fermee_) {
            fermee_ = true;
            etat_.Journal.Evenement(numero_, "fermeture", "fermée par le client");
            surFermeture_(numero_);
        }
    });
}

TConnexionPair::~TConnexionPair() {
    // Signals are cut first so that the disconnected signal abort can raise does not run the
    // lambda above on this half-destroyed object.
    QObject::disconnect(socket_, nullptr, nullptr, nullptr);
    socket_->abort();
    // deleteLater hands the deletion to the event loop instead of freeing the socket while Qt may
    // still be inside one of its calls.
    socket_->deleteLater();
}

void TConnexionPair::Ouvrir() {
    etat_.Journal.Evenement(numero_, "ouverture");
    // Eight bytes: the first four stay zero, the connection number goes little-endian at offset 4.
    Octets ident(8, 0);
    octets_le::EcrireU32(ident.data() + 4, numero_);
    Envoyer(CM_ENVOYER_IDENT_CONNEXION, ident);
    // Without this fault the host record is sent only after the version answer (see the version
    // handler).
    if (etat_.Pannes.HostALOuverture) Envoyer(CM_ENVOYER_HOST, HostServeur());
}

TConnexionPair::Octets TConnexionPair::HostServeur() const {
    return EnregistrementHost(etat_, false);
}

// Idempotent through fermee_, so a second reason is neither logged nor reported.
void TConnexionPair::Fermer(const std::string& Raison) {
    if (fermee_) return;
    fermee_ = true;
    etat_.Journal.Evenement(numero_, "fermeture", Raison);
    // Frames still queued are pushed out before the disconnect, which lets pending writes finish
    // before closing.
    socket_->flush();
    socket_->disconnectFromHost();
    // The owner hears of the closure last, after the state and the log are set.
    surFermeture_(numero_);
}

void TConnexionPair::Envoyer(std::uint32_t Code, const Octets& Donnees, const TypeInfosEchange* Adresse) {
    if (fermee_) return;
    Octets d = Donnees;
    const auto it = etat_.Pannes.TaillesErronees.find(Code);
    // A configured wrong size for this code truncates the body or pads it with zeros, e.g. 8 bytes
    // forced to 3 keeps the first three.
    if (it != etat_.Pannes.TaillesErronees.end()) d.resize(it->second, 0);
    const TPannes& p = etat_.Pannes;
    // The mode computed here only feeds the log; it mirrors the choice EnvoyerTrame makes, with 0
    // for the Mode0 fault and -1 for a frame that Silence drops.
    int mode = p.ClairApresAuthentification ? kModeClair : emission_.Mode;
    if (mode == kModeClair && p.Mode0) mode = 0;
    if (p.Silence) mode = -1;
    etat_.Journal.Ordre("envoye", numero_, Code, mode, d.data(), static_cast<std::uint32_t>(d.size()));
    // A connection number given in another header: the client stamps it from now on.
    if (Code == CM_ENVOYER_IDENT_CONNEXION && Adresse != nullptr) autreNumero_ = Adresse->aIdentConnexion;
    // Without an explicit address the order carries the connection's default one.
    EnvoyerOrdre(Adresse != nullptr ? *Adresse : AdresseParDefaut(), Code, kProtocole,
                 static_cast<std::uint32_t>(d.size()), d.data());
}

void TConnexionPair::EnvoyerTrame(const TypeInfosEchange&, const std::uint8_t* Trame, std::uint32_t Taille) {
    TPannes& p = etat_.Pannes;
    // Silence drops every outgoing frame, and nothing is written once the connection is closed.
    if (p.Silence || fermee_) return;
    Octets t(Trame, Trame + Taille);
    // With ClairApresAuthentification a default cipher state is used, so frames leave clear even
    // after the session key is set.
    const TypeEtatCryptage etat = p.ClairApresAuthentification ? TypeEtatCryptage{} : emission_;
    // Byte 1 is the frame's mode byte; the Mode0 fault writes 0 there for a clear frame.
    if (etat.Mode == kModeClair && p.Mode0) t[1] = 0;
    t = ChiffrerTrame(std::move(t), etat);
    // An empty result from ChiffrerTrame means nothing is sent.
    if (t.empty()) return;
    // One-shot: only an enciphered frame long enough to have a byte after the header is damaged,
    // all eight bits of that byte are flipped, and the flag is cleared so later frames are sound.
    if (p.EmpreinteErronee && t[1] == kModeCrypte && t.size() > kTailleEnteteTrame) {
        t[kTailleEnteteTrame] ^= 0xFF;
        p.EmpreinteErronee = false;
    }
    if (p.LongueurExcessive) {
        // One-shot: the 32-bit field at offset 2 is made one more than the largest frame allowed,
        // to see the client refuse it.
        octets_le::EcrireU32(t.data() + 2, kTailleMaxTrame + 1);
        p.LongueurExcessive = false;
    }
    // Decoupage gives the size of each write, its last entry repeating and 0 counted as 1: {3,1}
    // on a 10-byte frame writes 3,1,1,1,1,1,1,1; an empty list writes the frame at once.
    std::size_t pos = 0, i = 0;
    while (pos < t.size()) {
        std::size_t n = t.size() - pos;
        if (!p.Decoupage.empty())
            n = std::min(n, std::max<std::size_t>(1, p.Decoupage[std::min(i, p.Decoupage.size() - 1)]));
        socket_->write(reinterpret_cast<const char*>(t.data() + pos), static_cast<qint64>(n));
        // Flushing each piece, with LowDelay set, makes it leave as its own segment instead of
        // being merged with the next.
        socket_->flush();
        pos += n;
        ++i;
    }
}

void TConnexionPair::Lire() {
    // Bytes are drained even on a closed connection, then discarded.
    const QByteArray arrive = socket_->readAll();
    if (fermee_) return;
    reception_->Ajouter(reinterpret_cast<const std::uint8_t*>(arrive.constData()),
                        static_cast<std::size_t>(arrive.size()));
    // A local share keeps the buffer alive for the whole loop even if reception_ lets go of it
    // while a handler runs.
    const auto garde = reception_;
    const sockaddr_in pair = AdressePair(socket_->peerAddress(), socket_->peerPort());
    while (!fermee_) {
        std::uint8_t entete[2] = {0, 0};
        // The two header bytes are only peeked and the position restored, so LireTrame still reads
        // the whole frame while the mode byte is kept for the log.
        garde->SauverPosition();
        const bool lu = garde->Lire(entete, 2);
        garde->RevenirPosition();
        TOrdreRecu ordre;
        const auto r = LireTrame(*garde, receptionEtat_, ordre);
        // A partial frame stays in the buffer until the next readyRead brings the rest.
        if (r == EResultatLecture::Incomplete) return;
        if (r == EResultatLecture::Erreur) {
            Fermer("trame erronée");
            return;
        }
        // A frame the cipher state cannot accept is skipped and logged; the loop goes on with the
        // next one.
        if (r == EResultatLecture::Abandonnee) {
            etat_.Journal.Evenement(numero_, "trame abandonnee",
                                    entete[1] == kModeCrypte ? "indéchiffrable" : "claire en mode 2");
            continue;
        }
        // The peeked mode byte goes to the log, with 1 when the two bytes could not be peeked.
        const int mode = lu ? entete[1] : 1;
        const auto taille = static_cast<std::uint32_t>(ordre.Donnees.size());
        etat_.Journal.Ordre("recu", numero_, ordre.Code, mode, ordre.Donnees.data(), taille);
        // A client stamps its own connection number (0 before it knows it) and the address kind 2.
        if (ordre.Infos.aGenre != kGenreAdresseConnexion ||
            (ordre.Infos.aIdentConnexion != 0 && ordre.Infos.aIdentConnexion != numero_ &&
             ordre.Infos.aIdentConnexion != autreNumero_)) {
            // Example: connection 5 that announced 9 elsewhere accepts stamps 0, 5 and 9 and
            // closes on 7 or on another address kind.
            Fermer("adresse d'ordre " + std::to_string(ordre.Infos.aIdentConnexion) + "/" +
                   std::to_string(ordre.Infos.aGenre) + " refusée");
            return;
        }
        const TEntreeOrdre* entree = TrouverOrdre(ordre.Code);
        if (!entree) {
            Fermer("ordre inconnu " + NomCode(ordre.Code));
            return;
        }
        // The bounds are the ones registered for the code, e.g. exactly 8 bytes for CM_LOGIN.
        if (taille < entree->TailleMin || taille > entree->TailleMax) {
            Fermer("taille " + std::to_string(taille) + " refusée pour " + entree->Nom);
            return;
        }
        if (!Autorise(ordre.Code)) {
            Fermer("ordre hors séquence " + entree->Nom);
            return;
        }
        // A handler returns false after closing the connection, which ends the loop.
        if (!TraiterOrdreReseau(pair, ordre)) return;
    }
}

// Orders from the first group are allowed at any stage; authentication needs a prior
// identification, login an authentication (or a session already logged in), and every other order
// a completed login.
bool TConnexionPair::Autorise(std::uint32_t Code) const {
    switch (Code) {
        case 0:
        case CM_ENVOYER_HOST:
        case CM_DEMANDER_HOST:
        case CM_DEMANDER_INFOS_VERSION:
        case CM_DEMANDER_IDENTIFICATION:
        case CM_DECONNEXION:
        case CM_DEMANDER_PROFILS_SRV:
            return true;
        case CM_DEMANDER_AUTHENTIFICATION:
            return etape_ == EEtape::Identifiee;
        case CM_LOGIN:
            return etape_ == EEtape::Authentifiee || etape_ == EEtape::Connectee;
        default:
            return etape_ == EEtape::Connectee;
    }
}

// Adapts a handler that needs only the size and the body to the base class's signature, dropping
// the address, the header and the last argument.
void TConnexionPair::Enregistrer(std::uint32_t Code, std::uint32_t Min, std::uint32_t Max,
                                 std::function<bool(std::uint32_t, const std::uint8_t*)> G) {
    EnregistrerOrdre(
        Code, NomCode(Code),
        [G = std::move(G)](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t Taille,
                           const std::uint8_t* Donnees, std::uint32_t) { return G(Taille, Donnees); },
        Max, Min);
}

// Appends a received order to the peer's record for the tests; a null body with size 0 records the
// code alone, as the identification and authentication handlers do.
void TConnexionPair::Enregistrer(std::uint32_t Code, const std::uint8_t* Donnees, std::uint32_t Taille) {
    TOrdreRecuPair r;
    r.Connexion = numero_;
    r.Code = Code;
    r.Donnees.assign(Donnees, Donnees + Taille);
    etat_.Recus.push_back(std::move(r));
}

// Orders of variable length are bounded above by the frame limit; noter builds a handler that only
// records the order and accepts it.
void TConnexionPair::EnregistrerOrdres() {
    const std::uint32_t max = kTailleMaxTrame;
    auto noter = [this](std::uint32_t code) {
        return [this, code](std::uint32_t n, const std::uint8_t* d) {
            Enregistrer(code, d, n);
            return true;
        };
    };
    Enregistrer(0, 0, 0, noter(0));
    Enregistrer(CM_DEMANDER_INFOS_VERSION, 0, 0, [this](std::uint32_t, const std::uint8_t*) {
        // The version structure leaves as its raw bytes.
        Octets v(sizeof(TypeVersion));
        std::memcpy(v.data(), &etat_.Version, sizeof(TypeVersion));
        Envoyer(CM_ENVOYER_INFOS_VERSION, v);
        // A server that does not send its host record at the opening sends it after its version, when the
        // client asks for that.
        if (!etat_.Pannes.HostALOuverture) Envoyer(CM_ENVOYER_HOST, HostServeur());
        return true;
    });
    Enregistrer(CM_DEMANDER_PROFILS_SRV, 0, 0,
                [this](std::uint32_t, const std::uint8_t*) { return ProfilsServeur(); });
    Enregistrer(CM_DEMANDER_IDENTIFICATION, kTailleDemanderIdentification, kTailleDemanderIdentification,
                [this](std::uint32_t n, const std::uint8_t* d) { return Identification(n, d); });
    Enregistrer(CM_DEMANDER_AUTHENTIFICATION, kTailleDemanderAuthentification,
                kTailleDemanderAuthentification,
                [this](std::uint32_t n, const std::uint8_t* d) { return Authentification(n, d); });
    Enregistrer(CM_LOGIN, 8, 8, [this](std::uint32_t n, const std::uint8_t* d) { return Login(n, d); });
    // After a logout both cipher states return to their defaults and the stage to Ouverte, so the
    // client must identify and authenticate again; no answer is sent.
    Enregistrer(CM_LOGOUT, 0, 0, [this](std::uint32_t, const std::uint8_t*) {
        Enregistrer(CM_LOGOUT, nullptr, 0);
        emission_ = {};
        receptionEtat_ = {};
        etape_ = EEtape::Ouverte;
        return true;
    });
    Enregistrer(CM_DEMANDER_INFOS_UTILISATEURS, 0, 0,
                [this](std::uint32_t, const std::uint8_t*) { return InfosUtilisateurs(); });
    Enregistrer(CM_DEMANDER_STREAM, 1, 1,
                [this](std::uint32_t, const std::uint8_t* d) { return DemandeStream(d[0]); });
    Enregistrer(CM_DEMANDER_STREAM_SUIVANT, 12, 12,
                [this](std::uint32_t, const std::uint8_t* d) { return StreamSuivant(d); });
    Enregistrer(CM_STREAM_BIEN_RECU, 1, 1, noter(CM_STREAM_BIEN_RECU));
    Enregistrer(CM_STREAM_PRET, 8, 8,
                [this](std::uint32_t, const std::uint8_t* d) { return StreamPretClient(d); });
    Enregistrer(CM_ENVOYER_STREAM, kTailleEnvoyerStream, kTailleEnvoyerStream,
                [this](std::uint32_t, const std::uint8_t* d) { return MorceauClient(d); });
    Enregistrer(CM_STREAM_REFUSE, 8, 8, [this](std::uint32_t n, const std::uint8_t* d) {
        Enregistrer(CM_STREAM_REFUSE, d, n);
        // A client's refusal ends any upload it had started; a later chunk is then refused by
        // MorceauClient.
        receptionClient_ = false;
        etat_.Journal.Evenement(numero_, "stream refusé par le client", std::to_string(d[0]));
        return true;
    });
    Enregistrer(CM_ENVOYER_REQUETE, kTailleEnteteRequete, max,
                [this](std::uint32_t n, const std::uint8_t* d) { return Requete(n, d); });
    Enregistrer(CM_ENVOYER_OrdreReseau, kTailleEnteteOrdreReseau, max,
                [this](std::uint32_t n, const std::uint8_t* d) { return OrdreReseau(n, d); });
    Enregistrer(CM_ENVOYER_MESSAGE, 296, 296, noter(CM_ENVOYER_MESSAGE));
    Enregistrer(CM_SIGNALER_FERMETURE_BASE, 1, 1, [this](std::uint32_t n, const std::uint8_t* d) {
        Enregistrer(CM_SIGNALER_FERMETURE_BASE, d, n);
        RepondreOrdreUtil(1, 0);
        return true;
    });
    struct Op {
        std::uint32_t code, min, max;
    };
    // Each user-base order with its size bounds; the code is copied into each lambda so one
    // handler serves them all.
    for (const Op& op : {Op{CM_CREER_UTILISATEUR, 4, 4}, Op{CM_MODIFIER_UTILISATEUR, 4, max},
                         Op{CM_SUPPRIMER_UTILISATEUR, 4, 4}, Op{CM_CREER_PROFIL_UTIL, 33, 33},
                         Op{CM_MODIFIER_PROFIL_UTIL, 4, max}, Op{CM_SUPPRIMER_PROFIL_UTIL, 4, 4},
                         Op{CM_CREER_PROFIL_SRV, kTailleProfilServeur, kTailleProfilServeur},
                         Op{CM_MODIFIER_PROFIL_SRV, kTailleProfilServeur, kTailleProfilServeur},
                         Op{CM_SUPPRIMER_PROFIL_SRV, 4, 4}, Op{CM_CREER_AFFECTATION_UTIL, 20, 20},
                         Op{CM_MODIFIER_AFFECTATION_UTIL, 20, 20}, Op{CM_SUPPRIMER_AFFECTATION_UTIL, 4, 4}}) {
        const std::uint32_t code = op.code;
        Enregistrer(code, op.min, op.max, [this, code](std::uint32_t n, const std::uint8_t* d) {
            return OperationUtil(code, n, d);
        });
    }
}

bool TConnexionPair::TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange&, std::uint32_t Taille,
                                      const std::uint8_t* Donnees, std::uint32_t) {
    // A host record from a client is only recorded.
    Enregistrer(CM_ENVOYER_HOST, Donnees, Taille);
    return true;
}

bool TConnexionPair::TraiterDemandeHost(const sockaddr_in&, const TypeInfosEchange&, std::uint32_t,
                                        const std::uint8_t*, std::uint32_t) {
    Envoyer(CM_ENVOYER_HOST, HostServeur());
    return true;
}

bool TConnexionPair::TraiterDeconnexion(const sockaddr_in&, const TypeInfosEchange&, std::uint32_t Taille,
                                        const std::uint8_t* Donnees, std::uint32_t) {
    Enregistrer(CM_DECONNEXION, Donnees, Taille);
    // Byte 0 of the body is the client's cause; returning false stops the read loop after closing.
    Fermer("déconnexion demandée par le client, cause " + std::to_string(Donnees[0]));
    return false;
}

std::string TConnexionPair::CleAuthentification(const TUtilisateurScenario& U) const {
    // On the direct path the key text is built from the user's own code, identifier, access text
    // and password.
    if (!parInvite_) return TexteCleAuthentification(U.Code, U.Identifiant, U.TexteAcces, U.MotDePasse);
    // Under the guest code: the guest's access text, and the password as the login dialog sends it, in
    // upper case (passwords are compared without case).
    std::string acces;
    // The last guest listed gives the access text; with no guest it stays empty.
    for (const auto& v : etat_.Options.Scenario.Utilisateurs)
        if (v.Code == kCodeInvite) acces = v.TexteAcces;
    return TexteCleAuthentification(kCodeInvite, U.Code, acces, MajusculesLocale(U.MotDePasse));
}

const TUtilisateurScenario* TConnexionPair::Utilisateur() const {
    // code_ is set at identification; nullptr means the user was removed since then, which
    // authentication and login treat by closing.
    for (const auto& u : etat_.Options.Scenario.Utilisateurs)
        if (u.Code == code_) return &u;
    return nullptr;
}

bool TConnexionPair::Identification(std::uint32_t Taille, const std::uint8_t* Donnees) {
    // The body is not kept, and the stage falls back to Ouverte first, so a failed retry also
    // cancels an earlier identification.
    Enregistrer(CM_DEMANDER_IDENTIFICATION, nullptr, 0);
    etape_ = EEtape::Ouverte;
    const auto& utilisateurs = etat_.Options.Scenario.Utilisateurs;
    // A user identifies by its code and identifier, or, as the web publishing server's login dialog does,
    // under the guest code with its user code in the identifier field.
    for (int voie = 0; voie < 2; ++voie)
        for (const TUtilisateurScenario& u : utilisateurs) {
            const bool parInvite = voie == 1;
            // On the guest path the guest itself and users without a code are skipped.
            if (parInvite && (u.Code == kCodeInvite || u.Code.empty())) continue;
            Octets clair;
            const std::string cle = parInvite ? TexteCleIdentification(kCodeInvite, u.Code)
                                              : TexteCleIdentification(u.Code, u.Identifiant);
            if (!Cryptage().Desenvelopper(cle, Donnees, Taille, clair) || clair.size() != 16) continue;
            std::uint32_t vues = 0;
            for (std::uint8_t o : clair)
                vues |= 1u << (o & 31);
            // The break ends only the current path, so repeated positions on the direct path still
            // let the guest path be tried.
            if (__builtin_popcount(vues) != 16) break;  // the 16 positions must be distinct
            std::copy(clair.begin(), clair.end(), positions_.begin());
            Aleatoire(octetsServeur_.data(), 16);
            parInvite_ = parInvite;
            // The 16 random server bytes go back enveloped under the authentication key, which
            // needs the password to open.
            const Octets enveloppe = Cryptage().Envelopper(CleAuthentification(u), octetsServeur_.data(), 16);
            Octets reponse(kTailleRepondreIdentification, 0);
            octets_le::EcrireI32(reponse.data() + kPositionNumeroUtilisateurIdentification, u.Numero);
            reponse[kPositionStatutIdentification] = kStatutAccepte;
            std::copy(enveloppe.begin(), enveloppe.end(), reponse.begin() + kPositionEnveloppeIdentification);
            // Remembered so Utilisateur can find the user again for authentication and login.
            code_ = u.Code;
            etape_ = EEtape::Identifiee;
            Envoyer(CM_REPONDRE_IDENTIFICATION, reponse);
            return true;
        }
    // A refusal keeps the connection open with a zeroed answer and only the refusal status set.
    Octets refus(kTailleRepondreIdentification, 0);
    refus[kPositionStatutIdentification] = kStatutIdentificationRefusee;
    Envoyer(CM_REPONDRE_IDENTIFICATION, refus);
    return true;
}

bool TConnexionPair::Authentification(std::uint32_t Taille, const std::uint8_t* Donnees) {
    Enregistrer(CM_DEMANDER_AUTHENTIFICATION, nullptr, 0);
    const TUtilisateurScenario* trouve = Utilisateur();
    if (!trouve) {
        Fermer("utilisateur supprimé pendant la connexion");
        return false;
    }
    const TUtilisateurScenario& u = *trouve;
    const std::string cle = CleAuthentification(u);
    Octets clair;
    // The client must answer a 48-byte plain text in which each server byte sits at the position
    // it chose: positions_[0] = 7 requires clair[7] == octetsServeur_[0]; masking with 31 keeps
    // every index below 48.
    bool ok = Cryptage().Desenvelopper(cle, Donnees, Taille, clair) && clair.size() == 48;
    for (int k = 0; ok && k < 16; ++k)
        ok = clair[positions_[k] & 31] == octetsServeur_[k];
    if (!ok) {
        // A refused authentication returns to Ouverte, so Autorise then rejects another
        // authentication until the client identifies again.
        etape_ = EEtape::Ouverte;
        Octets refus(kTailleRefusAuthentification, 0);
        refus[0] = kStatutAuthentificationRefusee;
        Envoyer(CM_REPONDRE_AUTHENTIFICATION, refus);
        return true;
    }
    std::uint8_t session[16];
    Aleatoire(session, 16);
    // The session key is sent enveloped under the same authentication key the client just proved
    // it holds.
    const Octets enveloppe = Cryptage().Envelopper(cle, session, 16);
    Octets reponse(kTailleRepondreAuthentification, 0);
    reponse[0] = kStatutAccepte;
    octets_le::EcrireU32(reponse.data() + kPositionLongueurEnveloppeAuthentification,
                         static_cast<std::uint32_t>(enveloppe.size()));
    std::copy(enveloppe.begin(), enveloppe.end(), reponse.begin() + kPositionEnveloppeAuthentification);
    // The answer leaves before the cipher states change, so it goes out in the old mode and the
    // client can read its session key; every later frame is enciphered.
    Envoyer(CM_REPONDRE_AUTHENTIFICATION, reponse);
    // The key is built with its length, so zero bytes among the 16 random ones are kept.
    const std::string cleSession(reinterpret_cast<const char*>(session), 16);
    emission_ = {kModeCrypte, cleSession};
    receptionEtat_ = {kModeCrypte, cleSession};
    etape_ = EEtape::Authentifiee;
    etat_.Journal.Evenement(numero_, "mode 2");
    return true;
}

bool TConnexionPair::Login(std::uint32_t Taille, const std::uint8_t* Donnees) {
    Enregistrer(CM_LOGIN, Donnees, Taille);
    const TUtilisateurScenario* trouve = Utilisateur();
    if (!trouve) {
        Fermer("utilisateur supprimé pendant la connexion");
        return false;
    }
    const TUtilisateurScenario& u = *trouve;
    // The scenario's per-user result and status apply unless LoginsForces holds a pair for this
    // user code.
    std::uint8_t resultat = u.ResultatLogin, statut = u.StatutLogin;
    const auto it = etat_.LoginsForces.find(u.Code);
    if (it != etat_.LoginsForces.end()) std::tie(resultat, statut) = it->second;
    // Only result 0 completes the login; another result leaves the stage as it was.
    if (resultat == 0) etape_ = EEtape::Connectee;
    // The answer body is the status byte followed by the result byte.
    Envoyer(CM_REPONDRE_LOGIN, {statut, resultat});
    return true;
}

// Answers with every user, then every user profile, then every assignment, and always ends with
// the end marker, even when the lists are empty.
bool TConnexionPair::InfosUtilisateurs() {
    Enregistrer(CM_DEMANDER_INFOS_UTILISATEURS, nullptr, 0);
    const TScenario& s = etat_.Options.Scenario;
    for (const auto& u : s.Utilisateurs)
        Envoyer(CM_ENVOYER_UTILISATEUR, EnregistrementUtilisateur(u));
    for (const auto& p : s.ProfilsUtilisateurs)
        Envoyer(CM_ENVOYER_PROFIL_UTIL, EnregistrementProfilUtilisateur(p));
    for (const auto& a : s.Affectations)
        Envoyer(CM_ENVOYER_AFFECTATION_UTIL, EnregistrementAffectation(a));
    Envoyer(CM_FIN_ENVOI_INFOS_UTILISATEURS, {});
    return true;
}

// Sends each server profile of the scenario, then the end marker.
bool TConnexionPair::ProfilsServeur() {
    Enregistrer(CM_DEMANDER_PROFILS_SRV, nullptr, 0);
    for (const auto& p : etat_.Options.Scenario.ProfilsServeurs)
        Envoyer(CM_ENVOYER_PROFIL_SRV, EnregistrementProfilServeur(p));
    Envoyer(CM_FIN_ENVOI_PROFILS_SRV, {});
    return true;
}

bool TConnexionPair::DemandeStream(std::uint8_t Genre) {
    Enregistrer(CM_DEMANDER_STREAM, &Genre, 1);
    const std::vector<std::uint8_t>* flux = nullptr;
    std::string erreur;
    const auto refus = etat_.StreamsRefuses.find(Genre);
    // A stream marked refused, or one StreamCompresse cannot give, is refused with the kind in
    // byte 0 of an 8-byte body; the reason is logged only when there is one.
    if ((refus != etat_.StreamsRefuses.end() && refus->second) ||
        !etat_.StreamCompresse(Genre, flux, erreur)) {
        if (!erreur.empty()) etat_.Journal.Evenement(numero_, "stream refusé", erreur);
        Octets r(8, 0);
        r[0] = Genre;
        Envoyer(CM_STREAM_REFUSE, r);
        return true;
    }
    Octets pret(8, 0);
    // The ready answer carries the kind and the compressed size as two little-endian words; the
    // client then asks for chunks through StreamSuivant.
    octets_le::EcrireU32(pret.data(), Genre);
    octets_le::EcrireU32(pret.data() + 4, static_cast<std::uint32_t>(flux->size()));
    Envoyer(CM_STREAM_PRET, pret);
    return true;
}

bool TConnexionPair::StreamSuivant(const std::uint8_t* Donnees) {
    // The 12-byte request holds kind, position and wanted size as little-endian words; chunk
    // requests are not recorded.
    const std::uint32_t genre = octets_le::LireU32(Donnees);
    const std::uint32_t position = octets_le::LireU32(Donnees + 4);
    const std::uint32_t taille = octets_le::LireU32(Donnees + 8);
    const std::vector<std::uint8_t>* flux = nullptr;
    std::string erreur;
    // The checks run in order, so flux is only read once StreamCompresse has set it; a position
    // equal to the size is allowed and gives an empty chunk.
    if (taille > kTailleMorceauStream || genre > 255 ||
        !etat_.StreamCompresse(static_cast<std::uint8_t>(genre), flux, erreur) || position > flux->size()) {
        Fermer("demande de morceau invalide");
        return false;
    }
    // Example: a 10000-byte stream read at 8192 with 4096 asked gives min(4096, 1808) = 1808
    // bytes.
    const std::uint32_t compte =
        std::min<std::uint32_t>(taille, static_cast<std::uint32_t>(flux->size()) - position);
    // Every chunk has the full fixed size, zero-padded after the data, with the kind at offset 0
    // and the real count at offset 4.
    Octets morceau(kTailleEnvoyerStream, 0);
    octets_le::EcrireU32(morceau.data(), genre);
    std::copy_n(flux->begin() + position, compte, morceau.begin() + kPositionDonneesStream);
    octets_le::EcrireU32(morceau.data() + 4, compte);
    TPannes& p = etat_.Pannes;
    // One-shot count faults: zero wins when both are set, otherwise the count is one more than a
    // chunk may hold; the data bytes are left as they are.
    if (p.CompteZero) {
        octets_le::EcrireU32(morceau.data() + 4, 0);
        p.CompteZero = false;
    } else if (p.MorceauExcessif) {
        octets_le::EcrireU32(morceau.data() + 4, kTailleMorceauStream + 1);
        p.MorceauExcessif = false;
    }
    // While paused, chunks are held in order, faults already applied, until ReprendreMorceaux
    // sends them.
    if (p.PauseMorceaux) {
        morceauxRetenus_.push_back(std::move(morceau));
        etat_.Journal.Evenement(numero_, "morceau retenu");
        return true;
    }
    Envoyer(CM_ENVOYER_STREAM, morceau);
    return true;
}

bool TConnexionPair::StreamPretClient(const std::uint8_t* Donnees) {
    Enregistrer(CM_STREAM_PRET, Donnees, 8);
    const std::uint32_t genre = octets_le::LireU32(Donnees);
    const std::uint32_t total = octets_le::LireU32(Donnees + 4);
    // The peer keeps a client's stream in memory: a size beyond a frame's limit is refused.
    if (genre > 255 || total > kTailleMaxTrame * 4u) {
        Fermer("stream du client refusé");
        return false;
    }
    receptionClient_ = true;
    genreClient_ = static_cast<std::uint8_t>(genre);
    totalClient_ = total;
    compresseClient_.clear();
    // The first chunk request asks for position 0 (bytes 4 to 7 stay zero) and a full chunk.
    Octets d(12, 0);
    octets_le::EcrireU32(d.data(), genre);
    octets_le::EcrireU32(d.data() + 8, kTailleMorceauStream);
    Envoyer(CM_DEMANDER_STREAM_SUIVANT, d);
    return true;
}

bool TConnexionPair::MorceauClient(const std::uint8_t* Donnees) {
    const std::uint32_t genre = octets_le::LireU32(Donnees);
    const std::uint32_t compte = octets_le::LireU32(Donnees + 4);
    // compresseClient_ never grows past totalClient_, because this check refuses any count larger
    // than what remains, so the subtraction cannot wrap: with 10000 announced and 8192 held, a
    // count of 2000 closes the connection.
    if (!receptionClient_ || genre != genreClient_ || compte > kTailleMorceauStream ||
        compte > totalClient_ - compresseClient_.size()) {
        Fermer("morceau du client invalide");
        return false;
    }
    compresseClient_.insert(compresseClient_.end(), Donnees + kPositionDonneesStream,
                            Donnees + kPositionDonneesStream + compte);
    if (compresseClient_.size() < totalClient_) {
        // An empty chunk before the end would make the exchange ask for the same position forever,
        // so it closes the connection.
        if (compte == 0) {
            Fermer("morceau vide du client");
            return false;
        }
        Octets d(12, 0);
        octets_le::EcrireU32(d.data(), genre);
        // The next request starts where the bytes held so far end.
        octets_le::EcrireU32(d.data() + 4, static_cast<std::uint32_t>(compresseClient_.size()));
        octets_le::EcrireU32(d.data() + 8, kTailleMorceauStream);
        Envoyer(CM_DEMANDER_STREAM_SUIVANT, d);
        return true;
    }
    receptionClient_ = false;
    // The receipt goes out before inflating, so the client gets it even when the stream turns out
    // unreadable; a zero-byte stream completes at once and then fails to inflate.
    Envoyer(CM_STREAM_BIEN_RECU, {genreClient_});
    std::vector<std::uint8_t> clair;
    std::string erreur;
    if (!Inflater(compresseClient_, clair, erreur)) {
        etat_.Journal.Evenement(numero_, "stream du client illisible", erreur);
        return true;
    }
    etat_.Journal.Evenement(numero_, "stream du client reçu",
                            std::to_string(genreClient_) + " : " + std::to_string(clair.size()) + " octets");
    // A stream of the same kind received earlier is replaced.
    etat_.StreamsRecus[genreClient_] = std::move(clair);
    return true;
}

void TConnexionPair::ReprendreMorceaux() {
    // Held chunks leave oldest first; the loop stops as soon as the connection is closed.
    while (!morceauxRetenus_.empty() && !fermee_) {
        Envoyer(CM_ENVOYER_STREAM, morceauxRetenus_.front());
        morceauxRetenus_.pop_front();
    }
}

bool TConnexionPair::Requete(std::uint32_t Taille, const std::uint8_t* Donnees) {
    const std::uint32_t longueur = octets_le::LireU32(Donnees + 15);
    // The registered minimum guarantees Taille is at least the header size, so the subtraction
    // cannot wrap; the query number is at offset 2, the value at 11 and the data length at 15.
    if (longueur > Taille - kTailleEnteteRequete) {
        Fermer("requête plus courte que sa longueur");
        return false;
    }
    TOrdreRecuPair r;
    r.Connexion = numero_;
    r.Code = CM_ENVOYER_REQUETE;
    r.Requete = octets_le::LireU32(Donnees + 2);
    r.Valeur = octets_le::LireU32(Donnees + 11);
    r.Donnees.assign(Donnees + kTailleEnteteRequete, Donnees + kTailleEnteteRequete + longueur);
    const auto it = etat_.Reponses.find(r.Requete);
    // A copy of the configured answer for this query, or of the default one, so the changes below
    // do not alter the stored answer.
    TReponseRequete rep = it != etat_.Reponses.end() ? it->second : etat_.ReponseParDefaut;
    std::vector<Octets> ordresEcriture;
    // A configured result of 0 for a web write refuses it without applying; otherwise the write is
    // applied, and only a refusal from EcritureWeb turns the result to 0, while a write without a
    // base keeps the configured result.
    if (r.Requete == kRequeteEcritureWeb && rep.Resultat == 0) {
        // A refusal asked by command ("requete CODE 0"): the entry is refused without being applied.
        etat_.Journal.Evenement(numero_, "saisie web refusée", "refus demandé");
    } else if (r.Requete == kRequeteEcritureWeb) {
        TResultatEcritureWeb e = etat_.EcritureWeb(
            std::string_view(reinterpret_cast<const char*>(r.Donnees.data()), r.Donnees.size()));
        if (e.SansBase) {
            etat_.Journal.Evenement(numero_, "saisie web non appliquée", e.Erreur);
        } else if (!e.Applique) {
            etat_.Journal.Evenement(numero_, "saisie web refusée", e.Erreur);
            rep.Resultat = 0;
        }
        ordresEcriture = std::move(e.Ordres);
    }
    // The query is recorded before any answer leaves.
    etat_.Recus.push_back(std::move(r));
    if (rep.Cadre) Envoyer(CM_DEBUT_REQUETE, {});
    // Configured change orders are broadcast first, then those the web write produced, all before
    // the answer and inside the begin/end pair when Cadre is set.
    for (const auto& ordre : rep.OrdresModif)
        etat_.Diffuser(CM_ENVOYER_ORDRE_MODIF, ordre, 0);
    for (const auto& ordre : ordresEcriture)
        etat_.Diffuser(CM_ENVOYER_ORDRE_MODIF, ordre, 0);
    // The answer body is the result byte followed by the configured data.
    Octets reponse(1 + rep.Donnees.size());
    reponse[0] = rep.Resultat;
    std::copy(rep.Donnees.begin(), rep.Donnees.end(), reponse.begin() + 1);
    Envoyer(CM_REPONDRE_REQUETE, reponse);
    if (rep.Cadre) Envoyer(CM_FIN_REQUETE, {});
    return true;
}

bool TConnexionPair::OrdreReseau(std::uint32_t Taille, const std::uint8_t* Donnees) {
    // The data length is at offset 136 and the class, a short string of at most 128 characters, at
    // offset 7; the registered minimum keeps the subtraction from wrapping.
    const std::uint32_t longueur = octets_le::LireU32(Donnees + 136);
    if (longueur > Taille - kTailleEnteteOrdreReseau) {
        Fermer("ordre réseau plus court que sa longueur");
        return false;
    }
    TOrdreRecuPair r;
    r.Connexion = numero_;
    r.Code = CM_ENVOYER_OrdreReseau;
    r.Classe = LireChaineCourte(Donnees + 7, 128);
    r.Donnees.assign(Donnees + kTailleEnteteOrdreReseau, Donnees + kTailleEnteteOrdreReseau + longueur);
    const auto it = etat_.ReponsesOrdresReseau.find(r.Classe);
    // Only a class with a configured answer gets one: the class as a short string, its data length
    // at offset 129, then the data.
    if (it != etat_.ReponsesOrdresReseau.end()) {
        Octets reponse(kTailleEnteteReponseOrdreReseau, 0);
        EcrireChaineCourte(reponse.data(), r.Classe, 128);
        octets_le::EcrireU32(reponse.data() + 129, static_cast<std::uint32_t>(it->second.size()));
        reponse.insert(reponse.end(), it->second.begin(), it->second.end());
        Envoyer(CM_REPONDRE_OrdreReseau, reponse);
    }
    etat_.Recus.push_back(std::move(r));
    return true;
}

void TConnexionPair::RepondreOrdreUtil(std::uint8_t Resultat, std::uint32_t NumeroLigne) {
    // Five bytes: the result, then the line number little-endian.
    Octets r(5, 0);
    r[0] = Resultat;
    octets_le::EcrireU32(r.data() + 1, NumeroLigne);
    Envoyer(CM_REPONDRE_ORDRE_UTIL, r);
}

bool TConnexionPair::OperationUtil(std::uint32_t Code, std::uint32_t Taille, const std::uint8_t* Donnees) {
    Enregistrer(Code, Donnees, Taille);
    // With ResultatOrdreUtil at 0 every user-base order is recorded, answered with result 0 and
    // changes nothing.
    if (etat_.ResultatOrdreUtil == 0) {
        RepondreOrdreUtil(0, 0);
        return true;
    }
    TScenario& s = etat_.Options.Scenario;
    // The next number is one above the highest in use, 1 for an empty list: numbers 1, 4 and 2
    // give 5.
    auto prochain = [](const auto& lignes) {
        std::int32_t n = 0;
        for (const auto& l : lignes)
            n = std::max(n, l.Numero);
        return n + 1;
    };
    // Deletion reads the number from the first four bytes and removes every row with it; an
    // unknown number removes nothing but is still broadcast and answered with result 1.
    auto supprimer = [&](std::uint32_t table, auto& lignes) {
        const std::int32_t numero = octets_le::LireI32(Donnees);
        std::erase_if(lignes, [&](const auto& l) { return l.Numero == numero; });
        Octets ordre(9, 0);
        ordre[0] = 2;  // GM_Suppression
        octets_le::EcrireU32(ordre.data() + 1, table);
        octets_le::EcrireI32(ordre.data() + 5, numero);
        etat_.Diffuser(CM_ENVOYER_ORDRE_MODIF_UTIL, ordre, 0);
        RepondreOrdreUtil(1, static_cast<std::uint32_t>(numero));
    };
    // The new or changed record is broadcast before the answer that carries its number.
    auto pousser = [&](std::uint32_t code, Octets enregistrement, std::int32_t numero) {
        etat_.Diffuser(code, enregistrement, 0);
        RepondreOrdreUtil(1, static_cast<std::uint32_t>(numero));
    };
    switch (Code) {
        case CM_CREER_UTILISATEUR: {
            TUtilisateurScenario u;
            u.Numero = prochain(s.Utilisateurs);
            // The user code is a short string of at most 3 characters read from the body; the user
            // gets administration rights.
            u.Code = LireChaineCourte(Donnees, 3);
            // The identifier is a unique key of the user base (the guest's is empty): a new user's is its
            // code in lower case, numbered when another user has it.
            u.Identifiant = IdentifiantLibre(s.Utilisateurs, u.Code);
            u.PeutAdministrer = true;
            s.Utilisateurs.push_back(u);
            pousser(CM_ENVOYER_UTILISATEUR, EnregistrementUtilisateur(u), u.Numero);
            break;
        }
        case CM_CREER_PROFIL_UTIL: {
            TProfilUtilisateurScenario p;
            p.Numero = prochain(s.ProfilsUtilisateurs);
            p.Nom = LireChaineCourte(Donnees, 32);
            // Every right byte is 0xFF except the first, which is 0xFE.
            p.Droits.fill(0xFF);
            p.Droits[0] = 0xFE;
            s.ProfilsUtilisateurs.push_back(p);
            pousser(CM_ENVOYER_PROFIL_UTIL, EnregistrementProfilUtilisateur(p), p.Numero);
            break;
        }
        case CM_CREER_PROFIL_SRV: {
            // The client's row is kept as sent, except for its first four bytes, which take the
            // number chosen here; the name is read from offset 4.
            Octets ligne(Donnees, Donnees + Taille);
            const std::int32_t numero = prochain(s.ProfilsServeurs);
            octets_le::EcrireI32(ligne.data(), numero);
            TProfilServeurScenario p;
            p.Numero = numero;
            p.Nom = LireChaineCourte(Donnees + 4, 32);
            s.ProfilsServeurs.push_back(p);
            pousser(CM_ENVOYER_PROFIL_SRV, ligne, numero);
            break;
        }
        case CM_CREER_AFFECTATION_UTIL: {
            Octets ligne(Donnees, Donnees + Taille);
            // The assignment's three fields are read from offsets 4, 8 and 12, and the row's
            // number is replaced as for server profiles.
            TAffectationScenario a{prochain(s.Affectations), octets_le::LireI32(Donnees + 4),
                                   octets_le::LireI32(Donnees + 8), octets_le::LireI32(Donnees + 12)};
            octets_le::EcrireI32(ligne.data(), a.Numero);
            s.Affectations.push_back(a);
            pousser(CM_ENVOYER_AFFECTATION_UTIL, ligne, a.Numero);
            break;
        }
        case CM_MODIFIER_UTILISATEUR:
            // The peer keeps the change (a later login and the tests read it back), then pushes it.
            MettreAJourUtilisateur(s.Utilisateurs, Donnees, Taille);
            pousser(CM_ENVOYER_UTILISATEUR, Octets(Donnees, Donnees + Taille), octets_le::LireI32(Donnees));
            break;
        // Unlike user changes, profile and assignment changes are only broadcast, never kept in
        // the scenario; the number comes from the body's first four bytes.
        case CM_MODIFIER_PROFIL_UTIL:
            pousser(CM_ENVOYER_PROFIL_UTIL, Octets(Donnees, Donnees + Taille), octets_le::LireI32(Donnees));
            break;
        case CM_MODIFIER_PROFIL_SRV:
            pousser(CM_ENVOYER_PROFIL_SRV, Octets(Donnees, Donnees + Taille), octets_le::LireI32(Donnees));
            break;
        case CM_MODIFIER_AFFECTATION_UTIL:
            pousser(CM_ENVOYER_AFFECTATION_UTIL, Octets(Donnees, Donnees + Taille),
                    octets_le::LireI32(Donnees));
            break;
        case CM_SUPPRIMER_PROFIL_SRV:
            supprimer(1, s.ProfilsServeurs);
            break;
        case CM_SUPPRIMER_UTILISATEUR:
            supprimer(2, s.Utilisateurs);
            break;
        case CM_SUPPRIMER_PROFIL_UTIL:
            supprimer(3, s.ProfilsUtilisateurs);
            break;
        case CM_SUPPRIMER_AFFECTATION_UTIL:
            supprimer(4, s.Affectations);
            break;
        default:
            break;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// TUdpPair

TUdpPair::TUdpPair(TEtatPair& Etat, QUdpSocket* Socket)
    : TCommunicationIp(kGenreUdp), etat_(Etat), socket_(Socket) {
    // The UDP side answers a 12-byte presence request with an empty presence signal, and host
    // requests through TraiterDemandeHost.
    Activer();
    EnregistrerOrdre(
        CM_DEMANDER_PRESENCE, NomCode(CM_DEMANDER_PRESENCE),
        [this](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t, const std::uint8_t*,
               std::uint32_t) {
            Envoyer(CM_SIGNALER_PRESENCE, {});
            return true;
        },
        12, 12);
    // The socket is the context of the connection, and the destructor cuts it before the object
    // goes.
    QObject::connect(socket_.get(), &QUdpSocket::readyRead, socket_.get(), [this] { Lire(); });
}

TUdpPair::~TUdpPair() {
    QObject::disconnect(socket_.get(), nullptr, nullptr, nullptr);
}

bool TUdpPair::TraiterDemandeHost(const sockaddr_in&, const TypeInfosEchange&, std::uint32_t,
                                  const std::uint8_t*, std::uint32_t) {
    // HostAncien selects the older host record layout for UDP answers.
    Envoyer(CM_ENVOYER_HOST, EnregistrementHost(etat_, etat_.Pannes.HostAncien));
    return true;
}

std::uint16_t TUdpPair::PortLocalUdp() const {
    return socket_->localPort();
}

void TUdpPair::Envoyer(std::uint32_t Code, const std::vector<std::uint8_t>& Donnees) {
    etat_.Journal.Ordre("envoye udp", 0, Code, kModeClair, Donnees.data(),
                        static_cast<std::uint32_t>(Donnees.size()));
    // UDP orders always carry connection 0 and the address kind 2, and are logged as clear.
    EnvoyerOrdre({0, kGenreAdresseConnexion}, Code, kProtocole, static_cast<std::uint32_t>(Donnees.size()),
                 Donnees.data());
}

void TUdpPair::EnvoyerTrame(const TypeInfosEchange&, const std::uint8_t* Trame, std::uint32_t Taille) {
    if (etat_.Pannes.Silence) return;
    // Frames go to the sender of the last datagram read; Silence is the only fault applied here.
    socket_->writeDatagram(reinterpret_cast<const char*>(Trame), Taille, destination_, portDestination_);
}

void TUdpPair::Lire() {
    while (socket_->hasPendingDatagrams()) {
        // A datagram longer than the 10241-byte buffer loses its excess, as readDatagram drops
        // what does not fit.
        QByteArray d(10241, 0);
        QHostAddress origine;
        quint16 port = 0;
        const qint64 n = socket_->readDatagram(d.data(), d.size(), &origine, &port);
        if (n <= 0) continue;
        // The answer address follows each datagram, so replies go to whoever sent the one being
        // handled.
        destination_ = origine;
        portDestination_ = port;
        // A fresh buffer per datagram: frames never span datagrams, and an incomplete tail is
        // dropped with the buffer.
        TBufferDynamique tampon;
        tampon.Ajouter(reinterpret_cast<const std::uint8_t*>(d.constData()), static_cast<std::size_t>(n));
        for (;;) {
            TOrdreRecu ordre;
            // Datagrams are always read as clear frames; an incomplete or damaged frame ends this
            // datagram, while other results that are not orders are skipped.
            const auto r = LireTrame(tampon, TypeEtatCryptage{}, ordre);
            if (r == EResultatLecture::Incomplete || r == EResultatLecture::Erreur) break;
            if (r != EResultatLecture::Ordre) continue;
            etat_.Journal.Ordre("recu udp", 0, ordre.Code, kModeClair, ordre.Donnees.data(),
                                static_cast<std::uint32_t>(ordre.Donnees.size()));
            // No stage check applies on UDP, and the handler's result is ignored.
            TraiterOrdreReseau(AdressePair(origine, port), ordre);
        }
    }
}

}  // namespace dbpeer

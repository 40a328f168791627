/*
 * Implements the client end of a TCP communication: it opens a socket to a configured server,
 * routes the socket's notices (connect, close, read, write, error) to its own handlers, and
 * registers handlers for the orders the server sends back. Outgoing frames are encrypted with the
 * send state and written straight to the socket, with any unsent rest queued in a send buffer that
 * write notices drain; incoming bytes pile up in a receive buffer that TraiterBuffer decodes.
 * Synchronous requests go through EnvoyerEtAttendre, which sends an order and runs nested Qt event
 * loops until a handler or a timer calls TerminerAttente. Silence guards, timers kept in a shared
 * list, close the connection when the server stays quiet for DelaiReponseMs; each read restarts
 * them, and they are held while the server reports a long operation. Deactivation resets the
 * encryption states, the cached server version and both buffers, so nothing carries over to the
 * next connection.
 */
#include "clientserver/transport/communication_tcp_client.h"

#include <openssl/rand.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/trace_simple.h"
#include "clientserver/transport/adresse_ip.h"
#include "clientserver/transport/boucle_imbriquee.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/trace/traceur_format.h"
#include "i18n/dictionnaire.h"
#include "platform/application_plateforme.h"
#include "platform/interface_utilisateur.h"
#include "platform/streams/flux.h"

namespace {

// A uniform draw in 0 .. Borne - 1 (Borne > 0).
std::uint32_t Aleatoire(std::uint32_t Borne) {
    // Draws at or above limite are rejected so that every residue is equally likely. For Borne 32,
    // UINT32_MAX % 32 is 31 and limite is 4294967264, which is 32 × 134217727 accepted values.
    const std::uint32_t limite = UINT32_MAX - UINT32_MAX % Borne;
    for (;;) {
        std::uint32_t v = 0;
        // A failed draw throws rather than return the unfilled zero.
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) != 1)
            throw std::runtime_error("RAND_bytes");
        if (v < limite) return v % Borne;
    }
}

void OctetsAleatoires(std::uint8_t* Octets, std::size_t n) {
    // Throws on failure, like Aleatoire, so callers never send bytes that were not filled.
    if (RAND_bytes(Octets, static_cast<int>(n)) != 1) throw std::runtime_error("RAND_bytes");
}

// Turns the out-parameter form of Traduire into a returned string.
std::string Traduction(std::string_view Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return texte;
}

// Maps a socket error event to its dictionary key; any event not listed gets the unknown-error
// key.
std::string CleErreur(TErrorEvent e) {
    switch (e) {
        case TErrorEvent::eeGeneral:
            return "VclCommTcpErreurGenerale";
        case TErrorEvent::eeSend:
            return "VclCommTcpErreurEnvoi";
        case TErrorEvent::eeReceive:
            return "VclCommTcpErreurLecture";
        case TErrorEvent::eeConnect:
            return "VclCommTcpErreurConnexion";
        case TErrorEvent::eeDisconnect:
            return "VclCommTcpErreurFermetureConnexion";
        case TErrorEvent::eeAccept:
            return "VclCommTcpErreurAcceptationConnexion";
        default:
            return "VclCommTcpErreurInconnue";
    }
}

}  // namespace

// A silence guard: its timer, listed with the communication's guards for as long as it lives. Held (the
// server's long operation), it counts nothing and stays alive until started again or stopped.
class TCommunicationTcpClient::TGardeSilence final : public IMinuteur {
  public:
    // The guard adds itself to the shared list, and the destructor removes it. The list is held by
    // shared_ptr, so a guard that outlives the communication still has a live list to leave.
    TGardeSilence(std::unique_ptr<IMinuteur> Minuteur, std::shared_ptr<std::vector<TGardeSilence*>> Gardes)
        : minuteur_(std::move(Minuteur)), gardes_(std::move(Gardes)) {
        gardes_->push_back(this);
    }
    ~TGardeSilence() override { gardes_->erase(std::find(gardes_->begin(), gardes_->end(), this)); }
    TGardeSilence(const TGardeSilence&) = delete;
    TGardeSilence& operator=(const TGardeSilence&) = delete;
    // Restarting clears the hold, so the full delay counts again from now.
    void Demarrer(std::uint32_t DelaiMs, bool Periodique = false) override {
        tenue_ = false;
        minuteur_->Demarrer(DelaiMs, Periodique);
    }
    void Arreter() override {
        tenue_ = false;
        minuteur_->Arreter();
    }
    // A held guard reports itself active even though its timer is stopped. This keeps it among the
    // guards that a release restarts.
    bool Actif() const override { return tenue_ || minuteur_->Actif(); }
    // A guard that counts stops counting, alive; a guard stopped or run out stays so.
    void Tenir() {
        // Only a running timer can be held, so a release never revives a guard that has already
        // fired or was stopped.
        if (!minuteur_->Actif()) return;
        minuteur_->Arreter();
        tenue_ = true;
    }
    bool Tenue() const noexcept { return tenue_; }

  private:
    std::unique_ptr<IMinuteur> minuteur_;
    std::shared_ptr<std::vector<TGardeSilence*>> gardes_;
    // Set only by Tenir; cleared by Demarrer and Arreter.
    bool tenue_ = false;
};

TCommunicationTcpClient::TCommunicationTcpClient(std::unique_ptr<ISocketClientTcp> Socket,
                                                 IHorlogeMinuteurs* Horloge)
    : TCommunicationTcp(Horloge), socket_(Socket ? std::move(Socket) : CreerSocketClientTcp()) {
    // Each callback captures this; the destructor clears all of them before the object goes away.
    socket_->SurConnexion = [this] { ConnexionSocket(); };
    socket_->SurDeconnexion = [this] { DeconnexionSocket(); };
    socket_->SurLecture = [this] { LectureSocket(); };
    socket_->SurEcriture = [this] { EcritureSocket(); };
    socket_->SurErreur = [this](TErrorEvent e, int& code) { ErreurSocket(e, code); };

    // Adapts a four-argument handler to the five-argument form that EnregistrerOrdre takes,
    // dropping the last argument, and passes taille for both size arguments.
    const auto enregistrer = [this](std::uint32_t code, std::string_view nom, std::uint32_t taille,
                                    std::function<bool(const sockaddr_in&, const TypeInfosEchange&,
                                                       std::uint32_t, const std::uint8_t*)>
                                        f) {
        EnregistrerOrdre(
            code, nom,
            [f = std::move(f)](const sockaddr_in& p, const TypeInfosEchange& i, std::uint32_t t,
                               const std::uint8_t* d, std::uint32_t) { return f(p, i, t, d); },
            taille, taille);
    };
    enregistrer(CM_ENVOYER_INFOS_VERSION, "CM_ENVOYER_INFOS_VERSION", sizeof(TypeVersion),
                [this](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t t, const std::uint8_t* d) {
                    // Only a payload of exactly sizeof(TypeVersion) is stored and ends the wait
                    // with success; any other size ends it with failure, so LireVersionServeur
                    // returns false.
                    if (t == sizeof(TypeVersion)) {
                        versionServeur_ = DecoderVersion(d);
                        TerminerAttente(true);
                    } else {
                        TerminerAttente(false);
                    }
                    return true;
                });
    // Eight bytes: two little-endian 32-bit values, which TraiterIdentConnexion reads.
    enregistrer(CM_ENVOYER_IDENT_CONNEXION, "CM_ENVOYER_IDENT_CONNEXION", 8,
                [this](const sockaddr_in&, const TypeInfosEchange& i, std::uint32_t, const std::uint8_t* d) {
                    return TraiterIdentConnexion(i, d);
                });
    enregistrer(CM_DEBUT_REQUETE, "CM_DEBUT_REQUETE", 0,
                [this](const sockaddr_in& p, const TypeInfosEchange&, std::uint32_t, const std::uint8_t*) {
                    if (SurDebutRequete) SurDebutRequete(*this, p);
                    return true;
                });
    enregistrer(CM_FIN_REQUETE, "CM_FIN_REQUETE", 0,
                [this](const sockaddr_in& p, const TypeInfosEchange&, std::uint32_t, const std::uint8_t*) {
                    if (SurFinRequete) SurFinRequete(*this, p);
                    return true;
                });
    enregistrer(CM_REPONDRE_ORDRE_UTIL, "CM_REPONDRE_ORDRE_UTIL", 5,
                [this](const sockaddr_in&, const TypeInfosEchange& i, std::uint32_t, const std::uint8_t* d) {
                    // Byte 0 is the result and bytes 1..4 the little-endian number: 01 2A 00 00 00
                    // gives result 1 and number 42. Both are stored before TerminerAttente, so
                    // OperationUtilisateur reads them once its wait returns.
                    resultatOrdreUtil_ = d[0];
                    numeroOrdreUtil_ = octets_le::LireU32(d + 1);
                    TerminerAttente(true);
                    if (SurReponseOrdreUtil)
                        SurReponseOrdreUtil(*this, i.aIdentConnexion, resultatOrdreUtil_, numeroOrdreUtil_);
                    return true;
                });
    enregistrer(CM_REPONDRE_TRAITEMENT_LONG, "CM_REPONDRE_TRAITEMENT_LONG", 1,
                [this](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t t, const std::uint8_t* d) {
                    // A one-byte answer carries its value and succeeds; any other length gives 0
                    // and ends the wait with failure.
                    reponseTraitementLong_ = t == 1 ? d[0] : 0;
                    TerminerAttente(t == 1);
                    return true;
                });
    enregistrer(CM_TRAITEMENT_LONG_MODIFIE, "CM_TRAITEMENT_LONG_MODIFIE", kTailleTraitementLongModifie,
                [this](const sockaddr_in&, const TypeInfosEchange& i, std::uint32_t, const std::uint8_t* d) {
                    // A nonzero first byte means the server's long operation is on; zero means it
                    // has ended.
                    ChangerTraitementLong(d[0] != 0, GP_Serveur, i.aIdentConnexion);
                    return true;
                });
    // The order is acknowledged and nothing else is done.
    enregistrer(
        CM_REPONSE_HTTP_VIDE, "CM_REPONSE_HTTP_VIDE", 0,
        [](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t, const std::uint8_t*) { return true; });
}

TCommunicationTcpClient::~TCommunicationTcpClient() {
    // The socket's close notice does not come back into an object being destroyed.
    socket_->SurDeconnexion = nullptr;
    // Deactivation runs while the close notice is already cut off, so DeconnexionSocket cannot run
    // again during destruction.
    if (actif_) Desactiver(MDA_Aucun, true);
    // The socket keeps no way back into this object once it is freed.
    socket_->SurConnexion = nullptr;
    socket_->SurDeconnexion = nullptr;
    socket_->SurLecture = nullptr;
    socket_->SurEcriture = nullptr;
    socket_->SurErreur = nullptr;
    // A wait's guard that outlives this object never calls it.
    for (TGardeSilence* garde : *gardesSilence_)
        garde->Arreter();
    // Taken under the same global lock that ServeurSocket reads with.
    std::lock_guard<std::mutex> verrou(VerrouGlobalTcp());
    serveurSocket_ = nullptr;
}

// ---- Activation -------------------------------------------------------------------------------------------

bool TCommunicationTcpClient::ActiverCommunication() {
    TTraceSimple& trace = TraceReseau();
    trace.TracerFormat(
        "TCommunicationTcpClient(%x).ActiverCommunication (port serveur = \"%s\", adresse serveur = \"%s\") "
        "--->",
        {Identite(), PortServeur, AdresseServeur}, 1);
    trace.Indenter();
    // The identity stays 0 until the server sends one with a first value of 0 (see
    // TraiterIdentConnexion).
    IdentConnexion_ = 0;
    bool resultat = false;

    // The port: a number, else a service name. The host: a dotted address without its blanks, else the text
    // as a host name.
    std::uint16_t port = 0;
    const std::string textePort = SansBlancs(PortServeur);
    // A port that is neither numeric nor a known tcp service stays 0.
    if (EstNumeroPort(textePort)) {
        port = static_cast<std::uint16_t>(std::stoul(textePort));
    } else if (const auto p = ResoudrePort(textePort, "tcp")) {
        port = *p;
    }
    std::string hote;
    if (const auto adresse = TIPAddress::DepuisChaine(AdresseServeur)) {
        hote = adresse->VersChaine();
    } else {
        // Trims only spaces and tabs; an all-blank address leaves hote empty.
        const auto debut = AdresseServeur.find_first_not_of(" \t");
        const auto fin = AdresseServeur.find_last_not_of(" \t");
        if (debut != std::string::npos) hote = AdresseServeur.substr(debut, fin - debut + 1);
    }

    try {
        // Leftover bytes from an earlier connection are dropped before the new socket opens.
        envoi_->Vider();
        reception_->Vider();
        socket_->Ouvrir(hote, port);
        trace.TracerFormat(
            "TCommunicationTcp(%x).ActiverCommunication (port local = \"%s\", adresse locale = \"%s\") --->",
            {Identite(), PortLocal, AdresseLocale}, 1);
        // The base activation runs only after the socket open call has returned without throwing.
        resultat = TCommunicationIp::ActiverCommunication();
        trace.TracerFormat("TCommunicationTcp(%x).ActiverCommunication () <---", {Identite()}, 1);
    } catch (const std::exception& e) {
        trace.TracerFormat("TCommunicationTcpClient(%x).ActiverCommunication () : %s", {Identite(), e.what()},
                           1);
        resultat = false;
    }
    trace.Desindenter();
    trace.TracerFormat("TCommunicationTcpClient(%x).ActiverCommunication () <---", {Identite()}, 1);
    return resultat;
}

bool TCommunicationTcpClient::DesactiverCommunication(std::uint8_t Cause) {
    TTraceSimple& trace = TraceReseau();
    trace.TracerFormat("TCommunicationTcpClient(%x).DesactiverCommunication () --->", {Identite()}, 1);
    // While set, DeconnexionSocket and send failures skip Desactiver, so closing the socket here
    // does not start a second deactivation.
    fermeture_ = true;
    const bool r = TCommunicationTcp::DesactiverCommunication(Cause);
    socket_->Fermer();
    {
        std::lock_guard<std::mutex> verrou(VerrouGlobalTcp());
        serveurSocket_ = nullptr;
    }
    // Both encryption states go back to their initial values, so the next connection starts from
    // fresh states.
    emission_ = TypeEtatCryptage{};
    etatReception_ = TypeEtatCryptage{};
    // The next connection asks the version again: the server may have been replaced meanwhile.
    versionServeur_ = TypeVersion{};
    // Bytes of this connection never go to the next one.
    envoi_->Vider();
    reception_->Vider();
    // A long operation said on this connection holds nothing beyond it.
    if (std::exchange(traitementLongEnCours_, false)) TenirGardesSilence(false);
    fermeture_ = false;
    // Any pending wait ends with failure, so an EnvoyerEtAttendre in progress returns false.
    TerminerAttente(false);
    trace.TracerFormat("TCommunicationTcpClient(%x).DesactiverCommunication () <---", {Identite()}, 1);
    return r;
}

void TCommunicationTcpClient::ConnexionSocket() {
    TTraceSimple& trace = TraceReseau();
    trace.Tracer("TCommunicationTcpClient.ConnexionSocket() --->", 2);
    // The error code of an earlier failed attempt is cleared once the connection succeeds.
    CodeErreur = 0;
    if (SurConnexionServeur) SurConnexionServeur(*this, IdentConnexion_, 0);
    RelancerEntretien();
    trace.Tracer("TCommunicationTcpClient.ConnexionSocket() <---", 2);
}

void TCommunicationTcpClient::DeconnexionSocket() {
    TTraceSimple& trace = TraceReseau();
    trace.Tracer("TCommunicationTcpClient.DeconnexionSocket() --->", 2);
    // A close started by the peer deactivates the communication; a close made by
    // DesactiverCommunication itself is skipped through fermeture_.
    if (actif_ && !fermeture_) Desactiver(MDA_Aucun, false);
    if (SurDeconnexionServeur) SurDeconnexionServeur(*this, IdentConnexion_, 0);
    trace.Tracer("TCommunicationTcpClient.DeconnexionSocket() <---", 2);
}

void TCommunicationTcpClient::FermerSocket() {
    socket_->Fermer();
}

void TCommunicationTcpClient::ErreurSocket(TErrorEvent Evenement, int& Code) {
    // An installed handler may change Code; its value is stored back, and the default message is
    // skipped.
    CodeErreur = Code;
    ErreurEvenement = Evenement;
    if (SurErreurSocket) {
        SurErreurSocket(*this, Evenement, Code);
        CodeErreur = Code;
        return;
    }
    // The peer's host name once connected; before that (a refused or failed connection) the server's
    // address as configured, so that the message names the server that could not be reached.
    std::string hote = socket_->NomHotePair();
    // Before any connection the peer name is empty; for example, server "srv" and port "4000" give
    // "srv:4000".
    if (hote.empty()) {
        // The address and the port tried, so that the message says which server could not be reached.
        hote = AdresseServeur;
        hote += ':';
        hote += PortServeur;
    }
    // Every error except a send error closes the socket.
    if (Evenement != TErrorEvent::eeSend) socket_->Fermer();
    // Code is cleared before the socket gets it back, together with the stored error code.
    Code = 0;
    CodeErreur = 0;
    const std::string texte = Traduction(CleErreur(Evenement));
    // A disconnect error is translated but shows no message.
    if (Evenement == TErrorEvent::eeDisconnect) return;
    // The message is the formatted error text and host, a line break, and a second translated
    // line, shown for 5000 ms.
    const std::string message = FormaterTexte(Traduction("VclCommTcpErreurReseauFormat"), {texte, hote}) +
                                "\r\n" + Traduction("VclTcpIpV");
    plateforme::AfficherMessageAvecDelai(message, std::string(), 5000, plateforme::GM_Information, 0);
}

// ---- Sending ----------------------------------------------------------------------------------------------

void TCommunicationTcpClient::EnvoyerTrame(const TypeInfosEchange& Adresse, const std::uint8_t* Trame,
                                           std::uint32_t Taille) {
    // Only addresses of the connection kind are sent; any other kind is dropped silently.
    if (Adresse.aGenre != kGenreAdresseConnexion) return;
    const std::vector<std::uint8_t> chiffree =
        ChiffrerTrame(std::vector<std::uint8_t>(Trame, Trame + Taille), emission_);
    // If encryption yields nothing, nothing is written.
    if (chiffree.empty()) return;
    EnvoyerOctets(chiffree.data(), chiffree.size());
}

void TCommunicationTcpClient::EnvoyerOctets(const std::uint8_t* Octets, std::size_t n) {
    // The entretien timer is stopped for the length of the send and restarted at the end, except
    // on the failure and overflow paths, which return early.
    ArreterEntretien();
    // The local shared_ptr keeps the buffer alive through the socket calls, even if envoi_ is
    // replaced meanwhile.
    const std::shared_ptr<TBufferDynamique> tampon = envoi_;
    bool echec = false;
    // Bytes are written directly only when nothing is queued; otherwise they would overtake queued
    // bytes and arrive out of order.
    if (tampon->EstVide()) {
        while (n > 0 && socket_->EstConnecte()) {
            const std::size_t k = std::min(TBufferDynamique::kTailleMorceauEnvoi, n);
            const std::int64_t envoyes = socket_->EnvoyerOctets(Octets, k);
            if (envoyes < 0) {
                echec = true;
                break;
            }
            Octets += envoyes;
            n -= static_cast<std::size_t>(envoyes);
            // A partial write stops the loop. If the socket takes 1000 bytes of a larger chunk,
            // Octets advances by 1000, n drops by 1000, and the rest is queued below.
            if (static_cast<std::size_t>(envoyes) < k) break;
        }
    }
    if (echec) {
        // The rest of the frame is lost: the connection cannot carry another frame after it.
        TraceReseau().TracerFormat("TCommunicationTcpClient(%x).EnvoyerTrame () : erreur d'envoi",
                                   {Identite()}, 1);
        if (actif_ && !fermeture_) Desactiver(MDA_Aucun, false);
        return;
    }
    // With the socket no longer connected, the remaining bytes are dropped rather than queued.
    if (n > 0 && socket_->EstConnecte()) {
        tampon->Ajouter(Octets, n);
        // A queue beyond kTailleMaxTrame closes the connection through FermerSurDebordement.
        if (tampon->Disponible() > kTailleMaxTrame && actif_ && !fermeture_) {
            FermerSurDebordement();
            return;
        }
    }
    RelancerEntretien();
}

void TCommunicationTcpClient::EcritureSocket() {
    ArreterEntretien();
    const std::shared_ptr<TBufferDynamique> tampon = envoi_;
    // Drains the send queue when the socket can write again; a failed write deactivates the
    // communication.
    if (tampon->EnvoyerVersSocket(*socket_) == TBufferDynamique::EResultatEnvoi::Echec) {
        if (actif_ && !fermeture_) Desactiver(MDA_Aucun, false);
        return;
    }
    RelancerEntretien();
}

void TCommunicationTcpClient::LaisserPartirTrames() {
    // Pushes queued bytes out once and ignores the result.
    if (!envoi_->EstVide()) envoi_->EnvoyerVersSocket(*socket_);
}

// ---- Receiving --------------------------------------------------------------------------------------------

void TCommunicationTcpClient::LectureSocket() {
    ArreterEntretien();
    const std::shared_ptr<TBufferDynamique> tampon = reception_;
    // Counts only reads that appended bytes to the receive buffer.
    if (tampon->AjouterDepuisSocket(*socket_)) {
        // The server spoke: the silence of every wait for it counts from now (from the operation's end while
        // it says a long operation runs).
        ++receptions_;
        derniereReception_ = std::chrono::steady_clock::now();
        if (!traitementLongEnCours_) {
            // The guards are iterated over a copy, so guards created or destroyed during the loop
            // do not disturb it.
            const std::vector<TGardeSilence*> gardes = *gardesSilence_;
            for (TGardeSilence* garde : gardes)
                if (garde->Actif()) garde->Demarrer(DelaiReponseMs);
        }
    }
    RelancerEntretien();
    // While inactive, received bytes stay in the buffer and are not decoded.
    if (!actif_) return;
    const sockaddr_in pair = socket_->AdressePair();
    // Frames are decoded with the receive encryption state, which TraiterBuffer is given by
    // reference.
    TraiterBuffer(tampon, pair, etatReception_);
}

bool TCommunicationTcpClient::TraiterIdentConnexion(const TypeInfosEchange& Infos,
                                                    const std::uint8_t* Donnees) {
    const std::uint32_t a = octets_le::LireU32(Donnees);
    const std::uint32_t b = octets_le::LireU32(Donnees + 4);
    // A repeat of the current identity is ignored: with IdentConnexion_ 7, the payload 00 00 00 00
    // 07 00 00 00 gives a=0, b=7 and returns here.
    if (a == 0 && b == IdentConnexion_) return true;
    // Only a first value of 0 adopts the identity carried in the frame's exchange information, and
    // only then is the host record sent (below).
    if (a == 0) IdentConnexion_ = Infos.aIdentConnexion;
    if (SurIdentConnexion) SurIdentConnexion(*this, a, b);
    if (SurCommunicationPrete) SurCommunicationPrete(*this, a, b);
    if (a == 0) EnvoyerHostClient(AdresseOrdre(0));
    // The version check runs only with a callback installed and the communication active, behind a
    // waiting window shown while LireVersionServeur waits.
    if (OnVerifierVersionServeur && actif_) {
        TypeVersion version{};
        {
            plateforme::TPatience2 fenetre(Traduction("VclTcpRecuperationVersionServeur"));
            fenetre.Afficher();
            // On failure the check receives an all-zero version.
            if (!LireVersionServeur(version)) version = TypeVersion{};
            fenetre.Masquer();
            fenetre.EffacerImage();  // its picture taken away before the window is freed
        }
        // Closed during the wait (by the peer, or by a host record whose version was refused): nothing left
        // to check, and no refusal to report for a version never received.
        if (!actif_) return false;
        if (!OnVerifierVersionServeur(*this, version)) {
            Desactiver(MDA_VersionsIncompatibles, false);
            return false;
        }
    }
    return true;
}

bool TCommunicationTcpClient::TraiterDemandeHost(const sockaddr_in&, const TypeInfosEchange&, std::uint32_t,
                                                 const std::uint8_t*, std::uint32_t) {
    // Answers the server's request with the host record for connection 0.
    EnvoyerHostClient(AdresseOrdre(0));
    return true;
}

bool TCommunicationTcpClient::AutoriserRequete(std::uint32_t, std::uint32_t) {
    // A client accepts every request; the same holds for network orders below.
    return true;
}

bool TCommunicationTcpClient::AutoriserOrdreReseau(std::uint32_t, const std::string&) {
    return true;
}

// ---- Waits ------------------------------------------------------------------------------------------------

bool TCommunicationTcpClient::TerminerApplicationDemandee() {
    // Without a Qt application, a wait is treated as ended, since no event loop could deliver the
    // answer.
    return QCoreApplication::instance() == nullptr || ApplicationTerminee();
}

std::unique_ptr<IMinuteur> TCommunicationTcpClient::GarderSilence() {
    // With a zero delay there is no guard, and a wait lasts until TerminerAttente is called.
    if (DelaiReponseMs == 0) return nullptr;
    auto garde =
        std::make_unique<TGardeSilence>(Horloge().CreerMinuteur([this] { ServeurMuet(); }), gardesSilence_);
    garde->Demarrer(DelaiReponseMs);
    // A guard created during a long operation is held from the start.
    if (traitementLongEnCours_) garde->Tenir();
    return garde;
}

void TCommunicationTcpClient::TenirGardesSilence(bool Tenir) {
    // Iterates over a copy, like LectureSocket. Holding stops every running guard; releasing
    // restarts only held guards, each with the full delay.
    const std::vector<TGardeSilence*> gardes = *gardesSilence_;
    for (TGardeSilence* garde : gardes) {
        if (Tenir)
            garde->Tenir();
        else if (garde->Tenue())
            garde->Demarrer(DelaiReponseMs);
    }
}

void TCommunicationTcpClient::ApresTraitementLong(bool Valeur, std::uint8_t Portee,
                                                  const TypeInfosEchange& Adresse) {
    TCommunicationTcp::ApresTraitementLong(Valeur, Portee, Adresse);
    // Only notices for the server's scope hold or release the guards.
    if (Portee != GP_Serveur) return;
    // Only a connection holds: a notice given while none runs would hold the next one.
    traitementLongEnCours_ = Valeur && actif_;
    TenirGardesSilence(traitementLongEnCours_);
}

void TCommunicationTcpClient::ServeurMuet() {
    // A guard firing after deactivation does nothing.
    if (!actif_) return;
    TraceReseau().Tracer("TCommunicationTcpClient.ServeurMuet()", 1);
    if (SurServeurMuet) SurServeurMuet(*this);
    // Checked again because the callback may already have deactivated the communication.
    if (actif_) Desactiver(MDA_Aucun, false);
}

bool TCommunicationTcpClient::AttendreReponse(std::uint32_t DelaiMs) {
    std::unique_ptr<IMinuteur> minuteur;
    // An explicit delay uses a plain timer that ends the wait with failure. A zero delay uses a
    // silence guard, which closes the connection instead, and the deactivation then ends the wait
    // with failure.
    if (DelaiMs != 0) {
        minuteur = Horloge().CreerMinuteur([this] { TerminerAttente(false); });
        minuteur->Demarrer(DelaiMs);
    } else {
        minuteur = GarderSilence();
    }
    // Each pass runs a fresh loop listed in boucles_, so that TerminerAttente can quit it. The
    // loop stops once attenteFaite_ is set.
    while (!attenteFaite_) {
        // An ending application returns false without waiting further.
        if (TerminerApplicationDemandee()) return false;
        QEventLoop boucle;
        // Frames already received but not yet handled (the wait may start inside a handler, with the answer
        // it waits for among them): handled inside this loop, since no read notice will announce them again.
        if (!reception_->EstVide())
            QTimer::singleShot(0, &boucle, [this] {
                if (actif_) TraiterBuffer(reception_, socket_->AdressePair(), etatReception_);
            });
        ExecuterBoucleListee(boucle, boucles_);
    }
    return resultatAttente_;
}

void TCommunicationTcpClient::TerminerAttente(bool Succes) {
    // Every listed loop is quit, the nested ones included, since all waits share attenteFaite_ and
    // resultatAttente_.
    attenteFaite_ = true;
    resultatAttente_ = Succes;
    for (QEventLoop* boucle : boucles_)
        boucle->quit();
}

bool TCommunicationTcpClient::EnvoyerEtAttendre(const TypeInfosEchange& Adresse, std::uint32_t Code,
                                                std::uint8_t Protocole, std::uint32_t DelaiMs) {
    return EnvoyerEtAttendre(Adresse, Code, Protocole, DelaiMs, 0, nullptr);
}

bool TCommunicationTcpClient::EnvoyerEtAttendre(const TypeInfosEchange& Adresse, std::uint32_t Code,
                                                std::uint8_t Protocole, std::uint32_t DelaiMs,
                                                std::uint32_t Longueur, const void* Donnees) {
    // Another wait runs: let it end first.
    if (!attenteFaite_ && !AttendreReponse(0) && !attenteFaite_) return false;
    // Nothing can answer an inactive communication.
    if (!actif_) return false;
    // The enclosing wait's result is saved and restored below, so an outer AttendreReponse returns
    // its own result, not this one's.
    const bool resultatEnglobant = resultatAttente_;
    attenteFaite_ = false;
    bool resultat = false;
    if (EnvoyerOrdre(Adresse, Code, Protocole, Longueur, Donnees)) {
        resultat = AttendreReponse(DelaiMs);
    } else {
        // A failed send marks the wait done, so the next request does not block on it.
        attenteFaite_ = true;
    }
    resultatAttente_ = resultatEnglobant;
    return resultat;
}

bool TCommunicationTcpClient::LireVersionServeur(TypeVersion& Version) {
    const TypeVersion& v = versionServeur_;
    // An all-zero version means it is not yet known. It is asked for once per connection, since
    // DesactiverCommunication resets it.
    if (v.Majeur == 0 && v.Mineur == 0 && v.Release == 0 && v.Build == 0) {
        // The handler for CM_ENVOYER_INFOS_VERSION stores the version and ends this wait.
        if (!EnvoyerEtAttendre(AdresseOrdre(0), CM_DEMANDER_INFOS_VERSION, kProtocole,
                               kDelaiVersionServeurMs)) {
            versionServeur_ = TypeVersion{};
            Version = versionServeur_;
            return false;
        }
    }
    Version = versionServeur_;
    return true;
}

// ---- Senders ----------------------------------------------------------------------------------------------

bool TCommunicationTcpClient::EnvoyerLogin(std::uint32_t Valeur1, std::uint8_t Valeur2,
                                           std::uint32_t Connexion) {
    // Layout: bytes 0..3 hold Valeur1 in little-endian order, byte 4 holds Valeur2, and bytes 5..7
    // stay zero.
    std::uint8_t e[8] = {};
    octets_le::EcrireU32(e, Valeur1);
    e[4] = Valeur2;
    return EnvoyerOrdre(AdresseOrdre(Connexion), CM_LOGIN, kProtocole, sizeof e, e);
}

bool TCommunicationTcpClient::EnvoyerLogout(std::uint32_t Connexion) {
    const bool r = EnvoyerOrdre(AdresseOrdre(Connexion), CM_LOGOUT, kProtocole);
    // The exclusive modes are cleared locally whatever the send returned.
    SetModeExclusif(false);
    SetModeExclusifGeneral(false);
    return r;
}

std::array<std::uint8_t, 32> TCommunicationTcpClient::PlacerOctetsIdentification(
    const std::array<std::uint8_t, kTailleOctetsIdentification>& Octets) const {
    // The block starts as 32 random bytes. Each identification byte is then placed at the position
    // given by the low five bits of its entry in octetsIdentification_: an entry of 102 gives 102
    // & 31 = 6, so Octets[k] goes to bloc[6].
    std::array<std::uint8_t, 32> bloc{};
    OctetsAleatoires(bloc.data(), bloc.size());
    for (std::size_t k = 0; k < kTailleOctetsIdentification; ++k)
        bloc[octetsIdentification_[k] & 31] = Octets[k];
    return bloc;
}

bool TCommunicationTcpClient::DemanderIdentification(std::string_view Code, std::string_view Texte,
                                                     std::uint32_t Connexion) {
    // 16 distinct positions among 32, each with three random high bits.
    bool prises[32] = {};
    for (std::uint32_t k = 0; k < kTailleOctetsIdentification; ++k) {
        // n picks the n-th free position among the 32 - k left. If position 5 is taken and n is 5,
        // the loop counts down through 0..4, skips 5, and stops at 6.
        std::uint32_t n = Aleatoire(32 - k);
        std::uint32_t position = 0;
        for (;; ++position) {
            if (prises[position]) continue;
            if (n == 0) break;
            --n;
        }
        prises[position] = true;
        // The low five bits hold the position and the high three bits a random value: position 6
        // with a draw of 3 gives 6 + 96 = 102.
        octetsIdentification_[k] = static_cast<std::uint8_t>(position + 32 * Aleatoire(8));
    }
    // The positions are enveloped under the identification key text and kept in
    // octetsIdentification_ for PlacerOctetsIdentification.
    const std::vector<std::uint8_t> enveloppe = Cryptage().Envelopper(
        TexteCleIdentification(Code, Texte), octetsIdentification_.data(), kTailleOctetsIdentification);
    return EnvoyerOrdre(AdresseOrdre(Connexion), CM_DEMANDER_IDENTIFICATION, kProtocole,
                        static_cast<std::uint32_t>(enveloppe.size()), enveloppe.data());
}

bool TCommunicationTcpClient::DemanderAuthentification(const std::uint8_t* Bloc, std::string_view Code,
                                                       std::string_view Texte1, std::string_view Texte2,
                                                       std::string_view Texte3, std::uint32_t Connexion) {
    // Fresh random bytes are drawn on each request and kept for later use. Bloc must hold at least
    // 32 bytes.
    OctetsAleatoires(octetsAuthentification_.data(), octetsAuthentification_.size());
    std::uint8_t bloc[48];
    std::memcpy(bloc, Bloc, 32);
    std::memcpy(bloc + 32, octetsAuthentification_.data(), 16);
    const std::vector<std::uint8_t> enveloppe =
        Cryptage().Envelopper(TexteCleAuthentification(Code, Texte1, Texte2, Texte3), bloc, sizeof bloc);
    return EnvoyerOrdre(AdresseOrdre(Connexion), CM_DEMANDER_AUTHENTIFICATION, kProtocole,
                        static_cast<std::uint32_t>(enveloppe.size()), enveloppe.data());
}

bool TCommunicationTcpClient::SignalerFermetureBase(std::uint8_t Octet, std::uint32_t Connexion) {
    // A zero delay means the wait is bounded by the silence guard; the payload is the single byte
    // Octet.
    return EnvoyerEtAttendre(AdresseOrdre(Connexion), CM_SIGNALER_FERMETURE_BASE, kProtocole, 0, 1, &Octet);
}

bool TCommunicationTcpClient::DemanderInfosUtilisateurs(std::uint32_t Connexion) {
    // Entries are marked before the request, and those still unreceived are removed afterwards,
    // whatever the result.
    if (MarquerInfosUtilisateursNonRecues) MarquerInfosUtilisateursNonRecues();
    const bool r = EnvoyerEtAttendre(AdresseOrdre(Connexion), CM_DEMANDER_INFOS_UTILISATEURS, kProtocole, 0);
    if (SupprimerInfosUtilisateursNonRecues) SupprimerInfosUtilisateursNonRecues();
    return r;
}

bool TCommunicationTcpClient::DemanderProfilsServeur(std::uint32_t Connexion) {
    // Server profiles are cleared before the request, so only the server's answer refills them.
    if (ViderProfilsServeur) ViderProfilsServeur();
    return EnvoyerEtAttendre(AdresseOrdre(Connexion), CM_DEMANDER_PROFILS_SRV, kProtocole, 0);
}

bool TCommunicationTcpClient::OperationUtilisateur(std::uint32_t Code, std::uint32_t Longueur,
                                                   const void* Donnees, bool Attendre,
                                                   std::uint32_t* Numero) {
    // Numero is zeroed first, so it holds 0 on every failure path.
    if (Numero != nullptr) *Numero = 0;
    if (!Attendre) {
        // Without a wait, the send result is ignored and true is returned.
        EnvoyerOrdre(AdresseCommande(0), Code, kProtocole, Longueur, Donnees);
        return true;
    }
    if (!EnvoyerEtAttendre(AdresseCommande(0), Code, kProtocole, 0, Longueur, Donnees)) return false;
    // The result byte was stored by the CM_REPONDRE_ORDRE_UTIL handler; nonzero means success, and
    // only then is the number copied out.
    const bool ok = resultatOrdreUtil_ != 0;
    if (ok && Numero != nullptr) *Numero = numeroOrdreUtil_;
    return ok;
}

namespace {

std::array<std::uint8_t, 4> Numero4(std::uint32_t n) {
    // Little-endian: 258 gives 02 01 00 00.
    std::array<std::uint8_t, 4> e{};
    octets_le::EcrireU32(e.data(), n);
    return e;
}

}  // namespace

bool TCommunicationTcpClient::CreerUtilisateur(std::string_view Code, bool Attendre, std::uint32_t* Numero) {
    // The code goes into four zeroed bytes, with 3 passed as the limit to EcrireChaineCourte.
    std::uint8_t e[4] = {};
    EcrireChaineCourte(e, Code, 3);
    return OperationUtilisateur(CM_CREER_UTILISATEUR, sizeof e, e, Attendre, Numero);
}

bool TCommunicationTcpClient::ModifierUtilisateur(const std::vector<std::uint8_t>& Serie, bool Attendre) {
    return OperationUtilisateur(CM_MODIFIER_UTILISATEUR, static_cast<std::uint32_t>(Serie.size()),
                                Serie.data(), Attendre, nullptr);
}

bool TCommunicationTcpClient::SupprimerUtilisateur(std::uint32_t Numero, bool Attendre) {
    const auto e = Numero4(Numero);
    return OperationUtilisateur(CM_SUPPRIMER_UTILISATEUR, 4, e.data(), Attendre, nullptr);
}

bool TCommunicationTcpClient::CreerProfilUtilisateur(std::string_view Nom, bool Attendre,
                                                     std::uint32_t* Numero) {
    // The name goes into 33 zeroed bytes, with 32 passed as the limit.
    std::uint8_t e[33] = {};
    EcrireChaineCourte(e, Nom, 32);
    return OperationUtilisateur(CM_CREER_PROFIL_UTIL, sizeof e, e, Attendre, Numero);
}

bool TCommunicationTcpClient::ModifierProfilUtilisateur(const std::vector<std::uint8_t>& Serie,
                                                        bool Attendre) {
    return OperationUtilisateur(CM_MODIFIER_PROFIL_UTIL, static_cast<std::uint32_t>(Serie.size()),
                                Serie.data(), Attendre, nullptr);
}

bool TCommunicationTcpClient::SupprimerProfilUtilisateur(std::uint32_t Numero, bool Attendre) {
    const auto e = Numero4(Numero);
    return OperationUtilisateur(CM_SUPPRIMER_PROFIL_UTIL, 4, e.data(), Attendre, nullptr);
}

bool TCommunicationTcpClient::CreerProfilServeur(const std::uint8_t* Enregistrement664, bool Attendre,
                                                 std::uint32_t* Numero) {
    // Reads exactly kTailleProfilServeur bytes from the pointer, so the caller must supply that
    // many.
    return OperationUtilisateur(CM_CREER_PROFIL_SRV, kTailleProfilServeur, Enregistrement664, Attendre,
                                Numero);
}

bool TCommunicationTcpClient::ModifierProfilServeur(const std::uint8_t* Enregistrement664, bool Attendre) {
    return OperationUtilisateur(CM_MODIFIER_PROFIL_SRV, kTailleProfilServeur, Enregistrement664, Attendre,
                                nullptr);
}

bool TCommunicationTcpClient::SupprimerProfilServeur(std::uint32_t Numero, bool Attendre) {
    const auto e = Numero4(Numero);
    return OperationUtilisateur(CM_SUPPRIMER_PROFIL_SRV, 4, e.data(), Attendre, nullptr);
}

bool TCommunicationTcpClient::CreerAffectation(const std::uint8_t* Enregistrement20, bool Attendre,
                                               std::uint32_t* Numero) {
    // Reads exactly 20 bytes from the record.
    return OperationUtilisateur(CM_CREER_AFFECTATION_UTIL, 20, Enregistrement20, Attendre, Numero);
}

bool TCommunicationTcpClient::ModifierAffectation(const std::uint8_t* Enregistrement20, bool Attendre) {
    return OperationUtilisateur(CM_MODIFIER_AFFECTATION_UTIL, 20, Enregistrement20, Attendre, nullptr);
}

bool TCommunicationTcpClient::SupprimerAffectation(std::uint32_t Numero, bool Attendre) {
    const auto e = Numero4(Numero);
    return OperationUtilisateur(CM_SUPPRIMER_AFFECTATION_UTIL, 4, e.data(), Attendre, nullptr);
}

// ---- Streams ----------------------------------------------------------------------------------------------

void TCommunicationTcpClient::EnvoyerDemandeStream(TypeGenreStream Genre, std::uint32_t Connexion) {
    if (Genre == StreamInfosUtilisateur && remiseInfos_) {
        // Asked from inside the hand-over of the previous stream, which cannot end while this call waits:
        // sent as soon as the hand-over has ended.
        demandeInfosDifferee_ = true;
        connexionDemandeDifferee_ = Connexion;
        return;
    }
    // For the base stream, reception is flagged and announced before the request is sent, so that
    // it precedes any data.
    if (Genre == StreamBase) DebutReceptionBase();
    // The one-byte payload is the stream kind.
    const std::uint8_t genre = Genre;
    EnvoyerOrdre(AdresseOrdre(Connexion), CM_DEMANDER_STREAM, kProtocole, 1, &genre);
}

void TCommunicationTcpClient::DebutReceptionBase() {
    receptionBase_ = true;
    if (SurDebutStreamBase) SurDebutStreamBase(*this);
}

void TCommunicationTcpClient::FinReceptionInfosUtilisateurs() {
    // While set, a request for the same stream made from the callback is deferred (see
    // EnvoyerDemandeStream).
    remiseInfos_ = true;
    try {
        if (SurFinStreamInfosUtilisateurs) SurFinStreamInfosUtilisateurs(*this);
    } catch (...) {
        // Both flags are cleared even when the callback throws, so later requests are not deferred
        // forever.
        remiseInfos_ = false;
        receptionBase_ = false;
        throw;
    }
    remiseInfos_ = false;
    receptionBase_ = false;
    // Only one deferred request is kept; a second request overwrites the stored connection. It is
    // sent once the hand-over has ended.
    if (demandeInfosDifferee_) {
        demandeInfosDifferee_ = false;
        EnvoyerDemandeStream(StreamInfosUtilisateur, connexionDemandeDifferee_);
    }
}

void TCommunicationTcpClient::CreerStreamEmission(std::unique_ptr<plateforme::TStream> Flux) {
    // Replaces and frees any earlier send stream.
    fluxEmission_ = std::move(Flux);
}

void TCommunicationTcpClient::LibererStreamEmission() {
    fluxEmission_.reset();
    // Freeing the send stream ends a pending wait with success.
    TerminerAttente(true);
}

void TCommunicationTcpClient::CreerStreamReception(std::unique_ptr<plateforme::TStream> Flux,
                                                   std::uint32_t Total) {
    fluxReception_ = std::move(Flux);
    // The expected total is recorded and the received count starts again from 0.
    totalReception_ = Total;
    recusReception_ = 0;
}

void TCommunicationTcpClient::EcrireStreamReception(const std::uint8_t* Octets, std::uint32_t n) {
    // Without a reception stream, bytes are dropped and not counted.
    if (!fluxReception_) return;
    fluxReception_->WriteBuffer(Octets, n);
    recusReception_ += n;
}

void TCommunicationTcpClient::LibererStreamReception() {
    fluxReception_.reset();
}

// ---- State ------------------------------------------------------------------------------------------------

void* TCommunicationTcpClient::ServeurSocket() const {
    // Read under the global lock that the destructor and DesactiverCommunication also take when
    // they clear it.
    std::lock_guard<std::mutex> verrou(VerrouGlobalTcp());
    return serveurSocket_;
}

void TCommunicationTcpClient::LireEtatsCryptage(TypeEtatCryptage& Emission,
                                                TypeEtatCryptage& Reception) const {
    // Copies out both encryption states.
    Emission = emission_;
    Reception = etatReception_;
}

void TCommunicationTcpClient::EcrireEtatsCryptage(const TypeEtatCryptage& Emission,
                                                  const TypeEtatCryptage& Reception) {
    // Frames sent and decoded after this call use the given states.
    emission_ = Emission;
    etatReception_ = Reception;
}

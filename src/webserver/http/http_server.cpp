#include "webserver/http/http_server.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "foundation/results/limiteur_lignes.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/files/fichier_temporaire.h"
#include "platform/limite_descripteurs.h"
#include "platform/memoire_processus.h"
#include "platform/network/reseau_ipv4.h"
#include "platform/network/socket_systeme.h"
#include "webserver/http/memoire_reponses.h"
#include "webserver/http/outils_http.h"
#include "webserver/http/refus_par_adresse.h"
#include "webserver/http/socket_http_qt.h"

namespace {

struct TAdresse;

struct TClient {
    std::unique_ptr<THttpConnection> Connexion;
    std::string Adresse;
    // Its address's bookkeeping while it is counted or held there (none once refused at its first request:
    // the address may go without it).
    TAdresse* Siennes = nullptr;
    bool Parti = false;
    bool SurPlafond = false;  // held past its address's cap until its first request (see Room)
    bool Comptee = false;     // counted with its address
    // Among its address's connections that wait for their next request (TAdresse::Attente), at Place.
    bool EnAttente = false;
    std::list<TClient*>::iterator Place;
};

// What the server keeps of one address: every operation on it at the cap costs the same whatever the cap.
struct TAdresse {
    std::size_t Comptees = 0;  // its connections counted against the cap
    std::size_t Tenues = 0;    // its newcomers held past the cap (their budget is the address's own)
    // Its counted connections whose last answer has ended and that have not begun another request, in the
    // order they ended it: the longest waiting first. The candidates to make room at the cap (see Room).
    std::list<TClient*> Attente;
    bool Vide() const { return Comptees == 0 && Tenues == 0 && Attente.empty(); }
};

// The port number of a text: a number, or a TCP service name.
quint16 NumeroPort(const std::string& port) {
    if (!port.empty() && std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        if (port.size() > 5 || std::stoi(port) > 65535) throw ESocketException("Port invalide : " + port);
        return static_cast<quint16>(std::stoi(port));
    }
    const std::optional<std::uint16_t> service = plateforme::PortService(port, "tcp");
    if (!service) throw ESocketException("Service inconnu : " + port);
    return *service;
}

// What a refused client sent, dropped before its socket closes (at most this much).
constexpr std::size_t kOctetsJetesMax = 64 * 1024;

// Sends the busy answer to a refused client and closes its socket at once.
void Refuser(QTcpSocket* Socket) {
    // Everything in this turn, so that a client refused costs no more than its accept: the busy answer fits
    // in the empty send buffer of a new socket, and what the client sent is dropped first so that the close
    // ends the stream after the answer instead of resetting the connection.
    const int descripteur = static_cast<int>(Socket->socketDescriptor());
    plateforme::JeterOctetsRecus(descripteur, kOctetsJetesMax);
    plateforme::EnvoyerSansAttente(descripteur, THttpServer::ReponseOccupe().data(),
                                   THttpServer::ReponseOccupe().size(), false);
    Socket->abort();
    delete Socket;
}

// The refusals' lines of every server, per minute; never destroyed, like the connections' one.
TLimiteurLignes& LimiteurRefusHttp() {
    static auto* limiteur =
        new TLimiteurLignes("Connexions HTTP refusées : ", THttpServer::kLignesRefusParMinute);
    return *limiteur;
}

// The lines of the server's resources (answers the disk does not take, descriptors run out); never
// destroyed either.
TLimiteurLignes& LimiteurRessourcesHttp() {
    static auto* limiteur = new TLimiteurLignes("Serveur HTTP : ", THttpServer::kLignesRefusParMinute);
    return *limiteur;
}

// A page of the server's own answers: a short French HTML page (UTF-8), its title as its heading, Suite
// after its text.
std::string PageServeur(const std::string& Titre, const std::string& Texte, const std::string& Suite = "") {
    return "<!DOCTYPE html>\r\n<html lang=\"fr\">\r\n<head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" +
           Titre + "</title></head>\r\n<body><h1>" + Titre + "</h1><p>" + Texte + "</p>" + Suite +
           "</body>\r\n</html>\r\n";
}

// The busy page's own retry, for a browser that got it as the page it asked for (a fetch or a script tag
// runs none of it): the page loads itself again after the Retry-After (ATTENTE_S, in seconds), and up to
// half more at random so that the browsers of one address do not come back together, counting the time
// down in its status line (#essai). Each automatic reload of the page's address in the tab doubles the
// wait (counted under CLE in the tab's session storage, which the space's loader shares and its start
// clears); after RECHARGEMENTS_MAX of them, the page says so and offers "Réessayer" instead, which starts
// the count again from the first wait. The status line says what the page does: the text's advice to try
// again in a few seconds (#conseil, for a browser that runs no script) is taken away. ASCII only.
constexpr const char* kScriptOccupe = R"(<p id="essai" role="status"></p><script>(function () {
var cle = 'CLE' + location.pathname + location.search, n = 0, zone = document.getElementById('essai'), b, fin;
var conseil = document.getElementById('conseil');
try { n = +sessionStorage.getItem(cle) || 0; } catch (e) {}
if (conseil) conseil.remove();
if (n >= RECHARGEMENTS_MAX) {
  zone.textContent = 'La page n\u2019a pas pu \u00eatre charg\u00e9e apr\u00e8s ' + (n + 1) + ' essais. ';
  b = document.createElement('button');
  b.type = 'button';
  b.textContent = 'R\u00e9essayer';
  b.style.cssText = 'font:inherit;min-height:44px;margin-left:4px';
  b.onclick = function () {
    try { sessionStorage.removeItem(cle); } catch (e) {}
    location.reload();
  };
  zone.appendChild(b);
  return;
}
fin = Date.now() + ATTENTE_S * Math.pow(2, n) * (1 + Math.random() / 2) * 1000;
(function compter() {
  var reste = fin - Date.now(), s = Math.ceil(reste / 1000);
  if (reste <= 0) {
    try { sessionStorage.setItem(cle, n + 1); } catch (e) {}
    return location.reload();
  }
  zone.textContent = 'Nouvel essai automatique dans ' + (s <= 60 ? s + ' s' : Math.round(s / 60) + ' min') + '.';
  setTimeout(compter, reste % 1000 || 1000);
})();
})();</script>)";

std::string ScriptOccupe() {
    std::string s = kScriptOccupe;
    const auto remplacer = [&s](const std::string& Marque, const std::string& Valeur) {
        const auto i = s.find(Marque);
        s.replace(i, Marque.size(), Valeur);
    };
    remplacer("CLE", THttpServer::kCleRechargements);
    remplacer("RECHARGEMENTS_MAX", std::to_string(THttpServer::kRechargementsMax));
    remplacer("ATTENTE_S", std::to_string(THttpServer::kReessaiSecondes));
    return s;
}

constexpr const char* kMotifRefus = "plafond par adresse";
constexpr const char* kMotifCessions = "connexions inactives fermées au plafond par adresse";
constexpr const char* kMotifMemoire = "plafond de mémoire des réponses";
constexpr const char* kMotifArret = "arrêt du serveur";
constexpr const char* kMotifDisque = "réponses gardées en mémoire";
constexpr const char* kMotifDescripteurs = "descripteurs épuisés";

void SignalerHttp(const std::string& Ligne) {
    SignalerErreur("HTTP", Ligne);
}

// The lines of the lack of descriptors that came while no descriptor was free: the error journal, which
// opens its file for each line, would have lost them. They wait, in order, for a descriptor to be free.
// Shared with the writer handed to the cap, whose summary may come from the cap's timer thread, after the
// server is gone too.
struct TLignesRetenues {
    std::mutex Verrou;
    std::vector<std::string> Lignes;
    bool Ouvert = true;  // false once the server is gone: every line is written at once

    // Writes Ligne, or keeps it while no descriptor is free or other lines wait before it.
    void Retenir(const std::string& Ligne) {
        const std::lock_guard<std::mutex> garde(Verrou);
        if (Ouvert && (!Lignes.empty() || plateforme::DescripteursEpuises())) {
            Lignes.push_back(Ligne);
            return;
        }
        SignalerHttp(Ligne);
    }
    // Writes the lines kept once a descriptor is free (at once with Toujours); under the lock, so that a line
    // that comes meanwhile follows them. Fermer: the server is gone, the next lines are written at once.
    void Ecrire(bool Toujours, bool Fermer = false) {
        const std::lock_guard<std::mutex> garde(Verrou);
        if (Fermer) Ouvert = false;
        if (Lignes.empty() || (!Toujours && plateforme::DescripteursEpuises())) return;
        for (const std::string& l : Lignes)
            SignalerHttp(l);
        Lignes.clear();
    }
};

}  // namespace

struct THttpServer::TPrive {
    QObject Contexte;  // receives the queued calls of the server
    std::unique_ptr<QTcpServer> Ecoute;
    QTimer Minuterie;
    // The clients in order of arrival, those gone until the purge (Partis); each found from its connection
    // through Index.
    std::list<TClient> Clients;
    std::unordered_map<const THttpConnection*, std::list<TClient>::iterator> Index;
    std::vector<std::list<TClient>::iterator> Partis;
    std::size_t Presents = 0;  // the clients not gone
    // The addresses of the clients not gone; an address left empty goes at the purge.
    std::unordered_map<std::string, TAdresse> ParAdresse;
    bool AcceptationSuspendue = false;
    bool AcceptationPrevue = false;
    bool PurgePrevue = false;
    TRefusParAdresse Refus;
    TRefusParAdresse Cessions;           // the idle connections closed to make room, per address
    std::int64_t MemoireEstimee = 0;     // the last count, plus the answers started since
    std::int64_t MemoirePrecedente = 0;  // the count at the previous tick
    std::int64_t MemoireLiberee = 0;     // the falls of the count since memory was last given back
    bool RenduPrevu = false;             // enough was freed: give memory back at the next tick
    std::shared_ptr<TLignesRetenues> Retenues = std::make_shared<TLignesRetenues>();
};

THttpServer::THttpServer()
    : LimiteurJournal(&LimiteurJournalHttp()),
      LimiteurRefus(&LimiteurRefusHttp()),
      LimiteurRessources(&LimiteurRessourcesHttp()),
      horloge_(std::make_unique<THorlogeHttp>()),
      prive_(std::make_unique<TPrive>()) {
    prive_->Minuterie.setInterval(1000);
    QObject::connect(&prive_->Minuterie, &QTimer::timeout, &prive_->Contexte, [this] { VerifierDelais(); });
}

THttpServer::~THttpServer() {
    if (prive_->Ecoute) prive_->Ecoute->close();
    // The connections go before the server they point to.
    prive_->Clients.clear();
    // Nothing will make room for the lines kept any more: they go now, and so will a later summary.
    prive_->Retenues->Ecrire(true, true);
}

std::string THttpServer::SrcVersion() {
    char texte[16];
    std::snprintf(texte, sizeof(texte), "%d.%2.2d", 1, 40);
    return texte;
}

void THttpServer::SetAddr(const std::string& Valeur) {
    if (Valeur == addr_) return;
    addr_ = Valeur;
    if (Ecoute()) {
        prive_->Ecoute->close();
        Start();
    }
}

void THttpServer::SetPort(const std::string& Valeur) {
    if (Valeur == port_) return;
    port_ = Valeur;
    if (Ecoute()) {
        prive_->Ecoute->close();
        Start();
    }
}

void THttpServer::SetDocDir(const std::string& Valeur) {
    std::string chemin = Valeur;
    if (chemin.size() > 1 && chemin.back() == '/') chemin.pop_back();
    docDir_ = AbsolutisePath(chemin);
}

std::uint32_t THttpServer::ReleverFluxEntrantTotal() {
    return std::exchange(FluxEntrantTotal, 0);
}

std::uint32_t THttpServer::ReleverFluxSortantTotal() {
    return std::exchange(FluxSortantTotal, 0);
}

void THttpServer::SetHorloge(std::unique_ptr<THorlogeHttp> Horloge) {
    horloge_ = std::move(Horloge);
    for (TClient& client : prive_->Clients)
        client.Connexion->Horloge = horloge_.get();
}

const std::string& THttpServer::PageOccupe() {
    // Its advice is for a browser that runs no script: the page's script takes it away.
    static const std::string page =
        PageServeur("Serveur occupé",
                    "Le serveur reçoit trop de demandes en ce moment.<span "
                    "id=\"conseil\"> Veuillez réessayer dans quelques secondes.</span>",
                    ScriptOccupe());
    return page;
}

const std::string& THttpServer::PageIntrouvable() {
    static const std::string page =
        PageServeur("Page introuvable", "Aucune page de ce serveur ne se trouve à cette adresse.");
    return page;
}

const std::string& THttpServer::ReponseOccupe() {
    static const std::string reponse =
        "HTTP/1.0 503 Service Unavailable\r\nContent-Type: " + std::string(kTypePageOccupe) +
        "\r\nContent-Length: " + std::to_string(PageOccupe().size()) +
        "\r\nRetry-After: " + std::to_string(kReessaiSecondes) + "\r\nConnection: close\r\n\r\n" +
        PageOccupe();
    return reponse;
}

bool THttpServer::Ecoute() const {
    return prive_->Ecoute && prive_->Ecoute->isListening();
}

std::uint16_t THttpServer::PortEcoute() const {
    return Ecoute() ? prive_->Ecoute->serverPort() : 0;
}

void THttpServer::Start() {
    if (!prive_->Ecoute) {
        prive_->Ecoute = std::make_unique<QTcpServer>();
        QTcpServer* ecoute = prive_->Ecoute.get();
        // The listener takes clients from the system until kAcceptationsParTour wait (its pending queue is
        // that long); they are handled by a call queued on the event loop, so that between two batches the
        // loop serves the other sockets.
        QObject::connect(ecoute, &QTcpServer::newConnection, &prive_->Contexte,
                         [this] { ProgrammerAcceptation(); });
        // Out of descriptors: accepting pauses (Qt would try again at once) and the longest idle
        // connections are closed; it resumes when a connection has gone.
        QObject::connect(ecoute, &QTcpServer::acceptError, &prive_->Contexte,
                         [this](QAbstractSocket::SocketError) {
                             prive_->AcceptationSuspendue = true;
                             prive_->Ecoute->pauseAccepting();
                             LibererDescripteurs("un client attend d'être accepté");
                         });
    }
    if (Ecoute()) return;
    QHostAddress adresse;
    if (!adresse.setAddress(QString::fromStdString(addr_)))
        throw ESocketException("Adresse invalide : " + addr_);
    const quint16 port = NumeroPort(port_);
    prive_->Ecoute->setListenBacklogSize(ListenBacklog);
    prive_->Ecoute->setMaxPendingConnections(static_cast<int>(kAcceptationsParTour));
    if (!prive_->Ecoute->listen(adresse, port))
        throw ESocketException("Impossible d'écouter sur " + addr_ + ":" + port_ + " : " +
                               prive_->Ecoute->errorString().toStdString());
    prive_->Minuterie.start();
    TriggerServerStarted();
}

void THttpServer::Stop() {
    if (!prive_->Ecoute) return;
    prive_->Ecoute->close();
    prive_->Minuterie.stop();
    for (auto client = prive_->Clients.rbegin(); client != prive_->Clients.rend(); ++client) {
        if (client->Parti) continue;
        // An error while dropping one client is reported and does not keep the others.
        try {
            // An answer cut by the stop is journaled as every other drop.
            client->Connexion->Lacher(kMotifArret, true);
        } catch (const std::exception& e) {
            SignalerErreur("HTTP", std::string("arrêt : client abandonné sur une erreur : ") + e.what());
        } catch (...) {
            SignalerErreur("HTTP", "arrêt : client abandonné sur une erreur inconnue");
        }
    }
    EcrireRefus(false);
    // What the caps still count in their minutes in progress is written now, while the journals are open:
    // the drops of the stop itself past the first lines, and the minutes of other causes. The lines kept
    // for want of a descriptor go first, whatever room there is: nothing later would write them.
    prive_->Retenues->Ecrire(true);
    for (TLimiteurLignes* limiteur : {LimiteurJournal, LimiteurRefus, LimiteurRessources})
        if (limiteur != nullptr) limiteur->Vider(SignalerHttp);
    TriggerServerStopped();
}

std::size_t THttpServer::ClientCount() const {
    return prive_->Presents;
}

THttpConnection& THttpServer::Client(std::size_t Index) const {
    for (const TClient& client : prive_->Clients) {
        if (client.Parti) continue;
        if (Index-- == 0) return *client.Connexion;
    }
    throw std::out_of_range("THttpServer::Client");
}

void THttpServer::ProgrammerAcceptation() {
    if (prive_->AcceptationPrevue) return;
    prive_->AcceptationPrevue = true;
    QMetaObject::invokeMethod(
        &prive_->Contexte, [this] { Accepter(); }, Qt::QueuedConnection);
}

void THttpServer::Accepter() {
    prive_->AcceptationPrevue = false;
    QTcpServer* ecoute = prive_->Ecoute.get();
    if (ecoute == nullptr) return;
    // The listener's pending queue holds at most kAcceptationsParTour clients; taking one lets it accept
    // again at the next turn of the loop.
    for (std::size_t n = 0; n < kAcceptationsParTour && ecoute->hasPendingConnections(); ++n) {
        QTcpSocket* socket = ecoute->nextPendingConnection();
        if (socket == nullptr) break;
        const std::string pair = socket->peerAddress().toString().toStdString();
        const std::string normale = NormaliserAdresse(pair);
        const std::string adresse = normale.empty() ? pair : normale;
        if (LingerOnOff != wsLingerNoSet)
            plateforme::FixerAttenteFermeture(static_cast<int>(socket->socketDescriptor()),
                                              LingerOnOff == wsLingerOn, LingerTimeout);
        const bool plein = MaxClients > 0 && ClientCount() >= static_cast<std::size_t>(MaxClients);
        const bool proxy = ProxysDeConfiance && ProxysDeConfiance->Contient(adresse);
        if (plein) {
            Refuser(socket);
            continue;
        }
        // No room at its address: the newcomer is held until its first request while its address's budget
        // allows, else refused now (see Room in the header).
        const bool surPlafond = !proxy && !PlacePourAdresse(adresse);
        TAdresse& siennes = prive_->ParAdresse[adresse];
        if (surPlafond &&
            siennes.Tenues >= static_cast<std::size_t>(std::max(Limites.NouveauxAuPlafondMax, 0))) {
            prive_->Refus.Compter(adresse, horloge_->Millisecondes());
            Refuser(socket);
            continue;
        }
        std::unique_ptr<THttpConnection> connexion =
            ClasseConnexion ? ClasseConnexion() : std::make_unique<THttpConnection>();
        THttpConnection* c = connexion.get();
        c->Options = Options;
        c->Horloge = horloge_.get();
        auto socketHttp = std::make_unique<TSocketHttpQt>(socket, *c, [this, c] { Retirer(c); });
        const bool propre = socketHttp->DescripteurPropre();
        c->Attacher(std::move(socketHttp), this);
        // Out of descriptors for the duplicate: the others make room, before the newcomer is on the list.
        if (!propre) LibererDescripteurs("connexion de " + adresse + " sans descripteur d'écriture propre");
        TClient client;
        client.Connexion = std::move(connexion);
        client.Adresse = adresse;
        client.Siennes = &siennes;
        client.SurPlafond = surPlafond;
        client.Comptee = !surPlafond;
        if (surPlafond) {
            c->AttendrePlace();
            ++siennes.Tenues;
        } else {
            ++siennes.Comptees;
        }
        prive_->Clients.push_back(std::move(client));
        prive_->Index.emplace(c, std::prev(prive_->Clients.end()));
        ++prive_->Presents;
        WSocketServerClientConnect(*c, 0);
        // Bytes may already wait.
        if (socket->bytesAvailable() > 0) c->ConnectionDataAvailable();
    }
    // Taking a client turned accepting back on, out of descriptors too.
    if (prive_->AcceptationSuspendue && Ecoute()) prive_->Ecoute->pauseAccepting();
    if (ecoute->hasPendingConnections()) ProgrammerAcceptation();
}

void THttpServer::Retirer(THttpConnection* Client) {
    const auto trouve = prive_->Index.find(Client);
    if (trouve == prive_->Index.end() || trouve->second->Parti) return;
    TClient& client = *trouve->second;
    client.Parti = true;
    --prive_->Presents;
    prive_->Partis.push_back(trouve->second);
    if (client.SurPlafond) {
        client.SurPlafond = false;
        --client.Siennes->Tenues;
    }
    if (client.Comptee) {
        client.Comptee = false;
        --client.Siennes->Comptees;
    }
    if (client.EnAttente) {
        client.EnAttente = false;
        client.Siennes->Attente.erase(client.Place);
    }
    TriggerClientDisconnect(*Client, 0);
    // Its descriptors are closed: the lines that waited for one go now, before a new client takes it.
    prive_->Retenues->Ecrire(false);
    if (prive_->PurgePrevue) return;
    prive_->PurgePrevue = true;
    // Freed from the event loop: the connection may be inside one of its own calls now. The addresses left
    // without a connection go with it (not before: a search for room may hold its address meanwhile).
    QMetaObject::invokeMethod(
        &prive_->Contexte,
        [this] {
            prive_->PurgePrevue = false;
            for (const auto& parti : prive_->Partis) {
                const auto siennes = prive_->ParAdresse.find(parti->Adresse);
                if (siennes != prive_->ParAdresse.end() && siennes->second.Vide())
                    prive_->ParAdresse.erase(siennes);
                prive_->Index.erase(parti->Connexion.get());
                prive_->Clients.erase(parti);
            }
            prive_->Partis.clear();
            if (prive_->AcceptationSuspendue && Ecoute()) {
                prive_->AcceptationSuspendue = false;
                prive_->Ecoute->resumeAccepting();
            }
        },
        Qt::QueuedConnection);
}

bool THttpServer::PlacePourAdresse(const std::string& Adresse) {
    const std::int32_t cap = Limites.ConnexionsParAdresseMax;
    if (cap <= 0) return true;
    const auto trouvee = prive_->ParAdresse.find(Adresse);
    if (trouvee == prive_->ParAdresse.end()) return true;
    TAdresse& siennes = trouvee->second;
    const auto plafond = static_cast<std::size_t>(cap);
    if (siennes.Comptees < plafond) return true;
    // Only the address's idle kept-alive connections make room, the longest idle first: a browser sends again
    // a request it wrote on a reused connection that closed without answering, never one written on a new
    // connection (see Room in the header). The candidates are those whose answer ended, in that order; each
    // is checked now. One whose last answer is still on its way to its peer goes to the end of the list; one
    // whose next bytes have come (a request begun, or arrived unread) leaves it until its next answer ends;
    // a few such looked at, the search ends, so that its cost does not grow with the cap. Closing one takes
    // it off the list and the count (Retirer).
    // Only the candidates put back at the end count against kCandidatsPlaceMax: one taken off the list was put
    // there by an answer that ended, so those are paid once per answer whatever the search, and a crowd whose
    // kept-alive connections keep asking again (a request begun at the head of the list) never hides the idle
    // ones behind it.
    const std::int64_t maintenant = horloge_->Millisecondes();
    std::size_t remises = 0;
    while (siennes.Comptees >= plafond && !siennes.Attente.empty() && remises < kCandidatsPlaceMax) {
        TClient* candidat = siennes.Attente.front();
        if (!candidat->Connexion->Inactive()) {
            if (candidat->Connexion->ReponseEnRoute()) {
                ++remises;
                siennes.Attente.splice(siennes.Attente.end(), siennes.Attente, candidat->Place);
            } else {
                candidat->EnAttente = false;
                siennes.Attente.erase(candidat->Place);
            }
            continue;
        }
        candidat->Connexion->Abandonner();
        prive_->Cessions.Compter(Adresse, maintenant);
        // Closing it took it off the list (Retirer); should it still be there, it leaves now.
        if (candidat->EnAttente && !siennes.Attente.empty() && siennes.Attente.front() == candidat) {
            candidat->EnAttente = false;
            siennes.Attente.erase(candidat->Place);
        }
    }
    return siennes.Comptees < plafond;
}

bool THttpServer::PlaceAuPremierRequete(THttpConnection& Connexion) {
    const auto trouve = prive_->Index.find(&Connexion);
    if (trouve == prive_->Index.end()) return true;
    TClient& client = *trouve->second;
    if (client.Parti || !client.SurPlafond) return true;
    client.SurPlafond = false;
    --client.Siennes->Tenues;
    // Closing idle connections for it takes them off the lists (Retirer), not off the list of clients.
    if (!PlacePourAdresse(client.Adresse)) {
        prive_->Refus.Compter(client.Adresse, horloge_->Millisecondes());
        client.Siennes = nullptr;
        return false;
    }
    client.Comptee = true;
    ++client.Siennes->Comptees;
    return true;
}

void THttpServer::ConnexionEnAttente(THttpConnection& Connexion) {
    const auto trouve = prive_->Index.find(&Connexion);
    if (trouve == prive_->Index.end()) return;
    TClient& client = *trouve->second;
    if (client.Parti || !client.Comptee || Connexion.Fermeture()) return;
    std::list<TClient*>& attente = client.Siennes->Attente;
    // Already there (its body read, before its answer; or its answer ending twice): it goes last, as ending
    // its answer now.
    if (client.EnAttente) {
        attente.splice(attente.end(), attente, client.Place);
        return;
    }
    client.EnAttente = true;
    client.Place = attente.insert(attente.end(), &client);
}

void THttpServer::ConnexionOccupee(THttpConnection& Connexion) {
    const auto trouve = prive_->Index.find(&Connexion);
    if (trouve == prive_->Index.end()) return;
    TClient& client = *trouve->second;
    if (!client.EnAttente) return;
    client.EnAttente = false;
    client.Siennes->Attente.erase(client.Place);
}

std::size_t THttpServer::LibererDescripteurs(const std::string& Constat) {
    std::vector<THttpConnection*> inactives;
    for (const TClient& client : prive_->Clients)
        if (!client.Parti && (client.Connexion->Inactive() || client.Connexion->SansPremiereRequete()))
            inactives.push_back(client.Connexion.get());
    const std::size_t n = std::min(inactives.size(), kLiberationsMax);
    std::partial_sort(inactives.begin(), inactives.begin() + static_cast<std::ptrdiff_t>(n), inactives.end(),
                      [](const THttpConnection* a, const THttpConnection* b) {
                          return a->DebutAttente() < b->DebutAttente();
                      });
    for (std::size_t i = 0; i < n; ++i)
        inactives[i]->Abandonner();
    const std::string ligne = std::string(kMotifDescripteurs) + " (" + Constat + ") : " + std::to_string(n) +
                              " connexion(s) inactive(s) fermée(s)";
    // When none was closed no descriptor may be free for the journal's file: the line then waits for one
    // (TLignesRetenues), and so does the summary of the lines the cap leaves out.
    if (LimiteurRessources != nullptr)
        LimiteurRessources->Journaliser(
            kMotifDescripteurs, ligne,
            [retenues = prive_->Retenues](const std::string& l) { retenues->Retenir(l); });
    return n;
}

void THttpServer::VerifierDelais() {
    const std::int64_t maintenant = horloge_->Millisecondes();
    // Dropping a connection only marks it; the list does not change under the loop.
    for (TClient& client : prive_->Clients)
        if (!client.Parti) client.Connexion->VerifierDelais(maintenant);
    // Some Qt versions take a lack of descriptors for a passing error and retry the accept without a word:
    // it is looked for here too.
    if (Ecoute() && plateforme::DescripteursEpuises()) LibererDescripteurs("vu à la vérification du serveur");
    // The lack over, the lines that waited for a descriptor are written.
    prive_->Retenues->Ecrire(false);
    if (prive_->AcceptationSuspendue && Ecoute()) {
        prive_->AcceptationSuspendue = false;
        prive_->Ecoute->resumeAccepting();
    }
    // The connections dropped at the previous tick are destroyed by now: their memory is given back.
    if (prive_->RenduPrevu) {
        prive_->RenduPrevu = false;
        plateforme::RendreMemoireLibre();
    }
    const std::int64_t memoire = LimiterMemoireReponses();
    prive_->MemoireLiberee += std::max<std::int64_t>(prive_->MemoirePrecedente - memoire, 0);
    prive_->MemoirePrecedente = memoire;
    if (prive_->MemoireLiberee >= kMemoireRendue) {
        prive_->MemoireLiberee = 0;
        prive_->RenduPrevu = true;
    }
    EcrireRefus(true);
}

void THttpServer::EcrireRefus(bool MinutesFinies) {
    const auto relever = [&](TRefusParAdresse& Comptes, const TRefusParAdresse::TEcriture& Ecrire) {
        if (Comptes.Vide()) return;
        if (MinutesFinies)
            Comptes.Relever(horloge_->Millisecondes(), Ecrire);
        else
            Comptes.Relever(Ecrire);
    };
    const std::string plafond = " (" + std::to_string(Limites.ConnexionsParAdresseMax) + ") : ";
    relever(prive_->Refus, [&](const std::string& Adresse, std::int64_t Refus) {
        const std::string ligne = "connexions de " + Adresse + " refusées au " + kMotifRefus + plafond +
                                  std::to_string(Refus) + " en une minute";
        if (LimiteurRefus != nullptr)
            LimiteurRefus->Journaliser(kMotifRefus, ligne,
                                       [](const std::string& l) { SignalerErreur("HTTP", l); });
    });
    relever(prive_->Cessions, [&](const std::string& Adresse, std::int64_t Fermees) {
        const std::string ligne = "connexions inactives de " + Adresse + " fermées au " + kMotifRefus +
                                  plafond + std::to_string(Fermees) + " en une minute";
        if (LimiteurRessources != nullptr)
            LimiteurRessources->Journaliser(kMotifCessions, ligne,
                                            [](const std::string& l) { SignalerErreur("HTTP", l); });
    });
}

void THttpServer::ReponseEnAttente(THttpConnection& Connexion) {
    prive_->MemoireEstimee += Connexion.MemoireReponse();
    if (Limites.MemoireReponsesMax > 0 && prive_->MemoireEstimee > Limites.MemoireReponsesMax)
        LimiterMemoireReponses(&Connexion);
}

std::int64_t THttpServer::DisqueReponses() const {
    std::int64_t disque = 0;
    for (const TClient& client : prive_->Clients)
        if (!client.Parti) disque += client.Connexion->DisqueReponse();
    return disque;
}

bool THttpServer::Deborder(THttpConnection& Connexion, std::int64_t& Disque) {
    const std::int64_t borne = Limites.DisqueReponsesMax;
    const std::int64_t octets = Connexion.MemoireDebordable();
    if (borne <= 0 || octets == 0) return false;
    std::string raison;
    if (Disque + (octets - Connexion.DataSent) > borne) {
        raison = "plafond de disque des réponses atteint (" + std::to_string(Disque) + " octet(s) sur " +
                 std::to_string(borne) + ")";
    } else {
        const std::string dossier =
            DossierDebordement.empty() ? plateforme::DossierTemporaire() : DossierDebordement;
        if (Connexion.DeborderReponse(dossier, raison)) {
            Disque += Connexion.DisqueReponse();
            return true;
        }
        if (raison.empty()) return false;
    }
    const std::string ligne = "réponse de " + std::to_string(octets) + " octet(s) à " +
                              Connexion.AdresseClient() + " gardée en mémoire : " + raison;
    if (LimiteurRessources != nullptr)
        LimiteurRessources->Journaliser(kMotifDisque, ligne,
                                        [](const std::string& l) { SignalerErreur("HTTP", l); });
    return false;
}

std::int64_t THttpServer::LimiterMemoireReponses(const THttpConnection* Epargnee, std::int64_t Entrante) {
    std::vector<THttpConnection*> connexions;
    std::int64_t total = 0;
    std::int64_t disque = 0;
    for (const TClient& client : prive_->Clients) {
        if (client.Parti) continue;
        disque += client.Connexion->DisqueReponse();
        // The answer about to start is counted as Entrante, not as what it holds now.
        if (Entrante > 0 && client.Connexion.get() == Epargnee) continue;
        const std::int64_t octets = client.Connexion->MemoireReponse();
        if (octets == 0) continue;
        total += octets;
        connexions.push_back(client.Connexion.get());
    }
    const std::int64_t borne = Limites.MemoireReponsesMax;
    if (borne > 0 && total + Entrante > borne) {
        // What each peer has taken is seen now, before the answers to move or drop are chosen.
        const std::int64_t maintenant = horloge_->Millisecondes();
        std::vector<TReponseTenue> tenues;
        for (THttpConnection* c : connexions) {
            c->ObserverPrise(maintenant);
            tenues.push_back(c->Tenue());
            tenues.back().Epargnee = c == Epargnee;
        }
        // The answers composed in memory go on from disk: those whose peers hold bytes back first, the one
        // started first first, until the total is back under the bound.
        std::vector<std::size_t> ordre;
        for (std::size_t i = 0; i < connexions.size(); ++i)
            if (connexions[i]->MemoireDebordable() > 0) ordre.push_back(i);
        std::stable_sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) {
            if (tenues[a].PairRetient != tenues[b].PairRetient) return tenues[a].PairRetient;
            return tenues[a].Debut < tenues[b].Debut;
        });
        bool disquePlein = false;
        for (const std::size_t i : ordre) {
            if (total + Entrante <= borne) break;
            if (!Deborder(*connexions[i], disque)) {
                disquePlein = true;
                break;
            }
            const std::int64_t reste = connexions[i]->MemoireReponse();
            total += reste - tenues[i].Octets;
            tenues[i].Octets = reste;
        }
        // What the disk does not take stays in memory, bounded as it was: the non-readers are dropped.
        // Dropping one takes it off the server's lists (Retirer), not off this copy.
        if (disquePlein) {
            for (const std::size_t i : ReponsesALacher(tenues, borne, Entrante)) {
                connexions[i]->Lacher(kMotifMemoire);
                total -= tenues[i].Octets;
            }
        }
    }
    prive_->MemoireEstimee = total;
    return total;
}

bool THttpServer::PlacePourReponse(THttpConnection& Connexion, std::int64_t Octets) {
    const std::int64_t borne = Limites.MemoireReponsesMax;
    if (borne <= 0 || Octets <= Limites.EnvoiEnAttenteMax) return true;
    const std::int64_t tenue = LimiterMemoireReponses(&Connexion, Octets);
    // Alone, an answer is served whatever its size: refused, it would never be.
    if (tenue == 0 || tenue + Octets <= borne) return true;
    // No room left in memory: the new answer goes from disk.
    std::int64_t disque = DisqueReponses();
    if (Deborder(Connexion, disque)) return true;
    const std::string ligne =
        "réponse de " + std::to_string(Octets) + " octet(s) à " + Connexion.AdresseClient() + " refusée au " +
        kMotifMemoire + " (503) : " + std::to_string(tenue) + " octet(s) tenus par les réponses en cours";
    if (LimiteurRefus != nullptr)
        LimiteurRefus->Journaliser(kMotifMemoire, ligne,
                                   [](const std::string& l) { SignalerErreur("HTTP", l); });
    return false;
}

void THttpServer::WSocketServerClientConnect(THttpConnection& Client, int Error) {
    Client.DocDir = docDir_;
    Client.TemplateDir = TemplateDir;
    Client.DefaultDoc = DefaultDoc;
    Client.Statut = Statut;
    Client.Rep = Rep;
    Client.SuiviConnexion = SuiviConnexion;
    Client.deflate = deflate;
    Client.Options = Options;
    Client.Limites = Limites;
    Client.ProxysDeConfiance = ProxysDeConfiance;
    Client.Horloge = horloge_.get();
    Client.LimiteurJournal = LimiteurJournal;
    Client.OnGetDocument = [this](THttpConnection& c, THttpGetFlag& f) { TriggerGetDocument(c, f); };
    Client.OnHeadDocument = [this](THttpConnection& c, THttpGetFlag& f) { TriggerHeadDocument(c, f); };
    Client.OnPostDocument = [this](THttpConnection& c, THttpGetFlag& f) { TriggerPostDocument(c, f); };
    Client.OnPostedData = [this](THttpConnection& c, int e) { TriggerPostedData(c, e); };
    Client.OnHttpRequestDone = [this](THttpConnection& c) { TriggerHttpRequestDone(c); };
    Client.OnBeforeProcessRequest = [this](THttpConnection& c) { TriggerBeforeProcessRequest(c); };
    TriggerClientConnect(Client, Error);
}

void THttpServer::TriggerServerStarted() {
    if (OnServerStarted) OnServerStarted(*this);
}

void THttpServer::TriggerServerStopped() {
    if (OnServerStopped) OnServerStopped(*this);
}

void THttpServer::TriggerClientConnect(THttpConnection& Client, int Error) {
    if (OnClientConnect) OnClientConnect(*this, Client, Error);
}

void THttpServer::TriggerClientDisconnect(THttpConnection& Client, int Error) {
    if (OnClientDisconnect) OnClientDisconnect(*this, Client, Error);
}

void THttpServer::TriggerGetDocument(THttpConnection& Client, THttpGetFlag& Flag) {
    FluxEntrantTotal += Client.LenTotalHeaderRecept;
    if (OnGetDocument) OnGetDocument(*this, Client, Flag);
}

void THttpServer::TriggerHeadDocument(THttpConnection& Client, THttpGetFlag& Flag) {
    if (OnHeadDocument) OnHeadDocument(*this, Client, Flag);
}

void THttpServer::TriggerPostDocument(THttpConnection& Client, THttpGetFlag& Flag) {
    FluxEntrantTotal += Client.LenTotalHeaderRecept;
    if (OnPostDocument) OnPostDocument(*this, Client, Flag);
}

void THttpServer::TriggerPostedData(THttpConnection& Client, int Error) {
    if (OnPostedData) OnPostedData(*this, Client, Error);
}

void THttpServer::TriggerHttpRequestDone(THttpConnection& Client) {
    if (OnHttpRequestDone) OnHttpRequestDone(*this, Client);
}

void THttpServer::TriggerBeforeProcessRequest(THttpConnection& Client) {
    if (OnBeforeProcessRequest) OnBeforeProcessRequest(*this, Client);
}

// THttpServer: the HTTP server. It listens on Addr:Port, creates one connection (http_connection.h) per
// accepted client, copies its settings into it and routes the connections' document events to its own,
// which the web service binds. It carries the two traffic totals of the bandwidth log.
//
// Everything runs on the thread that owns the server, on its Qt event loop (a QCoreApplication must
// exist): the listening socket and the client sockets are Qt TCP sockets, no thread per connection.
//
// Properties and defaults: Addr "0.0.0.0", Port "80" (a number or a service name), MaxClients 0 (no limit),
// ListenBacklog 5, DocDir "c:\wwwroot" (set through SetDocDir: a final "/" is removed and the path made
// absolute), TemplateDir "c:\wwwroot\templates", DefaultDoc "index.html", LingerOnOff wsLingerNoSet,
// LingerTimeout 0, Options empty, Statut 0, Rep True, SuiviConnexion empty, deflate True, the totals 0.
// Changing Addr or Port while listening restarts the listener on the new value; the same value changes
// nothing. Limites holds the limits and deadlines of the connections (limites_http.h).
//
// Start raises ESocketException when the address or the port cannot be bound; the server stays stopped.
// Stop closes the listener and drops every client, the last first; a client whose answer was not wholly
// taken (a reader still receiving it included) is reset, its answer cut, and gets the connection's capped
// line "connexion de <address> abandonnée à l'arrêt du serveur : réponse en attente, <n> octet(s) non remis",
// <n> the bytes its peer had not acknowledged (THttpConnection::Lacher). Then every cap of the server's
// lines (LimiteurJournal, LimiteurRefus, LimiteurRessources) writes the counts of its minutes in progress
// ("<n> ligne(s) semblable(s) omise(s)"), the stop's own drops past the first ones included, while the
// journals are still open.
//
// Room. The per-address cap (Limites.ConnexionsParAdresseMax) counts the connections of an address: those
// reading a request, being answered or sending, new ones and idle kept-alive ones. When a new client comes
// from an address that already has the cap's number of connections, that address's idle kept-alive
// connections (between requests, their last answer taken whole by their peer: THttpConnection::Inactive) are
// closed to make room, the longest idle first, so that many browsers behind one address (a campus NAT) all
// get their pages: a browser sends again, on another connection, a request it wrote on a reused connection
// that closed without answering. A new connection that has sent nothing yet
// (THttpConnection::SansPremiereRequete) is never closed for room: browsers open connections ahead and write
// a page's requests on them seconds later, and a request written on a new connection that the server closed
// meanwhile is lost (the browser does not send it again: the page misses a style sheet or a script); one
// that stays silent is dropped by its own deadline (DelaiPremiereRequeteMs). When no idle kept-alive
// connection gives way, the newcomer is not closed either: it is held, not counted with its address, until
// the header of its first request is read (THttpConnection::AttendrePlace), when room is sought again the
// same way (PlaceAuPremierRequete); it is then counted and served, or its request is answered
// "503 Service Unavailable" with "Retry-After: 10", "Connection: close" and the busy page, the connection
// closing after the answer (what follows is read and dropped): a browser always gets an answer to a request
// it wrote, one it can act on. The held newcomers keep the deadlines of new connections and are closed with
// the idle ones when descriptors run short; each address has at most Limites.NouveauxAuPlafondMax of them
// held, its own budget, so that one address's flood (silent connections) never takes another's room to
// wait. Past that, a newcomer over its address's cap gets the busy answer at once, as one over MaxClients
// (when set): "HTTP/1.0 503 Service Unavailable" with "Retry-After: 10" (the deadlines of the connections
// free a slot within about that time) and a short French HTML page (UTF-8) titled "Serveur occupé", and is
// closed at once, what it sent unread dropped; a client that reopens at once each connection closed under it
// then gets a refusal each time, which costs the server an accept, instead of a close and an accept without
// end. So one address holds at most the cap and its held budget (TLimitesHttp, AjusterAuxDescripteurs: a
// quarter of the descriptors of the process under a limit above 4096), the rest staying for the other
// addresses. Looking for room costs the same whatever the cap: the server keeps, per address, the count of
// its connections, that of its held newcomers, and the list of its connections whose answer has ended,
// in that order (ConnexionEnAttente; a request begun takes one off, ConnexionOccupee); a search looks at
// the head of that list only, checks that candidate now (Inactive) and closes it, or, when its last answer
// is still on its way to its peer, puts it at the end, or, when bytes of its next request have come (read or
// not), takes it off until that answer ends; at most kCandidatsPlaceMax candidates put back at the end a
// search (a newcomer that finds no room so is held, and asks again at its first request; those taken off are
// paid once per answer, so that connections asking again never hide the idle ones). A trusted reverse proxy (ProxysDeConfiance)
// carries every client: its connections are not capped per address. When the process runs out of descriptors
// (an accept or a file open fails for want of one), LibererDescripteurs closes the longest idle connections
// of the whole server, idle kept-alive ones and new ones that have sent nothing yet (the deadline timer looks
// for a lack of descriptors at each tick too, and a new connection that gets no descriptor for its duplicate,
// socket_http_qt.h, is a lack of them too), and accepting, paused meanwhile when Qt reports it, resumes once
// a connection has gone. Each time, the line "descripteurs épuisés (<what met it>) : <n> connexion(s)
// inactive(s) fermée(s)" goes to the error sink (origin "HTTP"), capped (LimiteurRessources). The error
// journal opens its file for each line: while no descriptor is free (nothing could be closed), the line and
// the summary of that cap wait, in order, until one is: a connection gone, a tick that finds the lack over,
// or the stop.
//
// Refusals at an address's cap (at the accept, or at the first request of a held newcomer), and the idle
// connections closed there to make room, are counted per address:
// once an address's minute (from its first refusal, or closure) is over, the deadline timer writes one line
// to the error sink (origin "HTTP"): "connexions de <address> refusées au plafond par adresse (<cap>) : <n>
// en une minute" for the refusals, at most kLignesRefusParMinute addresses a minute, the others counted in a
// summary line (LimiteurRefus); "connexions inactives de <address> fermées au plafond par adresse (<cap>) :
// <n> en une minute" for the closures, capped the same way (LimiteurRessources). Stop writes the minutes in
// progress.
//
// Memory of the answers waiting for their peers (Limites.MemoireReponsesMax). Nobody is cut or refused for
// it while the disk takes the answers: past the bound, the rest of answers composed in memory goes to
// temporary files (debordement_reponses.h: unnamed files of DossierDebordement, read back as the peers take
// bytes) and is sent from there. Before an answer composed in memory of more than Limites.EnvoiEnAttenteMax
// bytes starts (PlacePourReponse), the memory held by every other connection is counted
// (THttpConnection::MemoireReponse) and, when it and the new answer pass the bound, the answers of the others
// are moved, those whose peers hold bytes back first, the one started first first, until the new one fits;
// when they do not make room, the new answer itself is moved. An answer alone is started whatever its size.
// Each answer that starts and is not wholly handed over at once is added to an estimate; when the estimate
// passes the bound, and at each tick of the deadline timer, the same count moves answers past the bound. The
// files together hold at most Limites.DisqueReponsesMax bytes (DisqueReponses); an answer that would pass
// it, or whose file cannot be made or written (a missing folder, a full disk), stays in memory, with the
// line "réponse de <n> octet(s) à <address> gardée en mémoire : <reason>" to the error sink (origin "HTTP",
// capped, LimiteurRessources: its summary "Serveur HTTP : réponses gardées en mémoire : <n> ligne(s) ...").
// What stays in memory is then bounded by the former rule: the non-readers are dropped (memoire_reponses.h:
// peers that hold back bytes and took neither kPrisLecteur bytes since their answer started nor any after
// making it wait), the answer started first first (the one whose answer just started is not dropped for its
// own), each drop writing the connection's capped line "connexion de <address> abandonnée au plafond de
// mémoire des réponses : réponse en attente, <n> octet(s) non remis"; and when readers hold the memory, a new
// answer that does not fit is not started: its client gets "503 Service Unavailable" with "Retry-After: 10"
// (kReessaiSecondes), the connection closing after it, and the line "réponse de <n> octet(s) à
// <address> refusée au plafond de mémoire des réponses (503) : <m> octet(s) tenus par les réponses en cours"
// is written, capped with the refusals' lines. A reader that stops taking is left to the send deadline. Once
// the falls of the count from tick to tick add up to kMemoireRendue bytes or more, the C library is asked to
// give the freed memory back to the system (at the next tick, once the connections are destroyed).
//
// Accepting. At most kAcceptationsParTour clients are accepted in one turn of the event loop: a burst of
// connections, or a flood of them from one address, is taken in batches between which the requests of the
// connected clients are read and answered.
//
// Traffic totals (unsigned 32-bit, wrapping): FluxEntrantTotal grows by LenTotalHeaderRecept of each GET or
// POST that reaches the document events (TriggerGetDocument, TriggerPostDocument); FluxSortantTotal by the
// header and document size of each file answer, and by what the web service adds for its POST answers.
// Relever... reads a total and sets it to 0 in one step.
//
// Connections are destroyed from the event loop after their client has gone, never inside their own calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "webserver/http/date_http.h"
#include "webserver/http/http_connection.h"
#include "webserver/http/limites_http.h"

enum TSocketLingerOnOff : std::uint8_t { wsLingerOff, wsLingerOn, wsLingerNoSet };

// The socket layer's error: an address or port that cannot be bound, an unknown service name.
class ESocketException : public std::runtime_error {
  public:
    explicit ESocketException(const std::string& Message) : std::runtime_error(Message) {}
};

class THttpServer;
using TServerNotifyEvent = std::function<void(THttpServer& Sender)>;
using THttpConnectEvent = std::function<void(THttpServer& Sender, THttpConnection& Client, int Error)>;
using THttpGetEvent = std::function<void(THttpServer& Sender, THttpConnection& Client, THttpGetFlag& Flag)>;
using THttpPostedDataEvent = std::function<void(THttpServer& Sender, THttpConnection& Client, int Error)>;
using THttpRequestDoneEvent = std::function<void(THttpServer& Sender, THttpConnection& Client)>;
using THttpBeforeProcessEvent = std::function<void(THttpServer& Sender, THttpConnection& Client)>;

class THttpServer {
  public:
    THttpServer();
    virtual ~THttpServer();
    THttpServer(const THttpServer&) = delete;
    THttpServer& operator=(const THttpServer&) = delete;

    const std::string& Addr() const { return addr_; }
    void SetAddr(const std::string& Valeur);
    const std::string& Port() const { return port_; }
    void SetPort(const std::string& Valeur);
    const std::string& DocDir() const { return docDir_; }
    void SetDocDir(const std::string& Valeur);
    // "1.40": the component's version.
    static std::string SrcVersion();

    std::int32_t MaxClients = 0;
    std::int32_t ListenBacklog = 5;
    std::string TemplateDir = "c:\\wwwroot\\templates";
    std::string DefaultDoc = "index.html";
    TSocketLingerOnOff LingerOnOff = wsLingerNoSet;
    std::int32_t LingerTimeout = 0;
    THttpOptions Options = 0;
    std::int32_t Statut = 0;
    bool Rep = true;
    TSuiviConnexion SuiviConnexion;
    bool deflate = true;
    std::uint32_t FluxEntrantTotal = 0;
    std::uint32_t FluxSortantTotal = 0;
    TLimitesHttp Limites;
    // The reverse proxies whose X-Forwarded-For is believed (copied into each new connection); none: no
    // proxy is trusted.
    std::shared_ptr<const TProxysDeConfiance> ProxysDeConfiance;

    std::uint32_t ReleverFluxEntrantTotal();
    std::uint32_t ReleverFluxSortantTotal();

    // The clock of the deadlines and of the answers' dates (the system clock by default), taken over.
    void SetHorloge(std::unique_ptr<THorlogeHttp> Horloge);
    THorlogeHttp& Horloge() const { return *horloge_; }

    // Not owned: the caps of the server's journal lines, copied into each connection (LimiteurJournal: its
    // lines when dropped) and kept by the server (LimiteurRefus: the refusals at an address's cap and for
    // memory; LimiteurRessources: the answers the disk does not take, the descriptors run out, the idle
    // connections closed at an address's cap); the process-wide ones unless a test gives its own.
    TLimiteurLignes* LimiteurJournal;
    TLimiteurLignes* LimiteurRefus;
    TLimiteurLignes* LimiteurRessources;
    static constexpr int kLignesRefusParMinute = 10;
    static constexpr std::int64_t kMemoireRendue = 32LL * 1024 * 1024;

    // Makes the connection object of each new client (THttpConnection by default).
    std::function<std::unique_ptr<THttpConnection>()> ClasseConnexion;

    void Start();
    void Stop();
    bool Ecoute() const;
    // The port the listener is bound to (the one the system chose for port "0"); 0 when stopped.
    std::uint16_t PortEcoute() const;
    // The connected clients, in order of arrival.
    std::size_t ClientCount() const;
    THttpConnection& Client(std::size_t Index) const;
    // Checks every connection's deadlines now, then the memory of the answers and the refusals' minutes
    // (the server's timer does it every second).
    void VerifierDelais();
    // A connection's answer has started and waits for its peer: its memory counts toward
    // Limites.MemoireReponsesMax (see Memory above).
    void ReponseEnAttente(THttpConnection& Connexion);
    // Counts the memory of the answers and, past the bound, drops connections (see Memory above), Epargnee
    // excepted; answers the memory held afterwards. With Entrante, room is made for an answer of that many
    // bytes about to start on Epargnee, whose memory is not counted with the others'.
    std::int64_t LimiterMemoireReponses(const THttpConnection* Epargnee = nullptr, std::int64_t Entrante = 0);
    // Whether an answer of Octets bytes composed in memory may start on Connexion (see Memory above); a
    // refusal writes its capped line.
    bool PlacePourReponse(THttpConnection& Connexion, std::int64_t Octets);
    // The bytes the answers moved to disk hold there, all connections together (see Memory above).
    std::int64_t DisqueReponses() const;
    // The folder of the files of the answers moved to disk; empty: the system's temporary folder (TMPDIR,
    // else /tmp).
    std::string DossierDebordement;
    // The Retry-After of every 503 (the busy answer, THttpConnection::Refuser): the deadlines of the
    // connections free a slot, memory or descriptors within about that time.
    static constexpr int kReessaiSecondes = 10;
    // The automatic reloads of a page that keeps failing to come, at most, in one tab of a browser: its busy
    // page (PageOccupe) and a space page's loader count them together for the page's address, under
    // kCleRechargements followed by its path and query in the tab's session storage; the space's start
    // and a person's "Réessayer" clear the count.
    static constexpr int kRechargementsMax = 3;
    static constexpr const char* kCleRechargements = "rechargements:";
    // Out of descriptors: closes the longest idle connections, kept-alive ones between requests and new ones
    // that have sent nothing (at most kLiberationsMax at once), and writes the capped line of it, Constat
    // saying what met the lack; answers how many it closed.
    std::size_t LibererDescripteurs(const std::string& Constat);
    // A newcomer held past its address's cap has read the header of its first request (see Room above): room
    // is sought for it again; true when it is counted with its address now (or was never held), false when it
    // is to be answered 503 (the refusal is counted).
    bool PlaceAuPremierRequete(THttpConnection& Connexion);
    // A connection's answer has ended: it waits for its next request, a candidate to make room at its
    // address's cap from now on, after those that ended theirs before (see Room above); one already a
    // candidate goes last. Nothing for a connection the server does not count (held, or not its own).
    void ConnexionEnAttente(THttpConnection& Connexion);
    // A connection that waited has begun its next request: no longer a candidate.
    void ConnexionOccupee(THttpConnection& Connexion);
    // The candidates looked at, at most, in one search for room (see Room above).
    static constexpr std::size_t kCandidatsPlaceMax = 8;
    static constexpr std::size_t kLiberationsMax = 16;
    // Clients accepted in one turn of the event loop, at most: a crowd of connections, or one client that
    // reopens every connection closed, is taken in batches between which the other sockets are served.
    static constexpr std::size_t kAcceptationsParTour = 16;

    TServerNotifyEvent OnServerStarted;
    TServerNotifyEvent OnServerStopped;
    THttpConnectEvent OnClientConnect;
    THttpConnectEvent OnClientDisconnect;
    THttpGetEvent OnGetDocument;
    THttpGetEvent OnHeadDocument;
    THttpGetEvent OnPostDocument;
    THttpPostedDataEvent OnPostedData;
    THttpRequestDoneEvent OnHttpRequestDone;
    THttpBeforeProcessEvent OnBeforeProcessRequest;

    virtual void TriggerServerStarted();
    virtual void TriggerServerStopped();
    virtual void TriggerClientConnect(THttpConnection& Client, int Error);
    virtual void TriggerClientDisconnect(THttpConnection& Client, int Error);
    virtual void TriggerGetDocument(THttpConnection& Client, THttpGetFlag& Flag);
    virtual void TriggerHeadDocument(THttpConnection& Client, THttpGetFlag& Flag);
    virtual void TriggerPostDocument(THttpConnection& Client, THttpGetFlag& Flag);
    virtual void TriggerPostedData(THttpConnection& Client, int Error);
    virtual void TriggerHttpRequestDone(THttpConnection& Client);
    virtual void TriggerBeforeProcessRequest(THttpConnection& Client);

    // Copies the server's settings into a new client's connection and binds its events to the server's
    // (what the server does for each accepted client; public for tests that drive a connection without
    // sockets).
    void WSocketServerClientConnect(THttpConnection& Client, int Error);

    // The answer sent to a client refused for lack of room (it fits in the empty send buffer of a new
    // socket).
    static const std::string& ReponseOccupe();
    // Its body, which every 503 refusal of the server carries (THttpConnection::Refuser), of type
    // kTypePageOccupe. Shown as a page, it loads itself again after kReessaiSecondes, counting down, the
    // wait doubling at each of its reloads (kRechargementsMax at most, then it offers "Réessayer", which
    // starts again from the first wait); its text's advice to try again in a few seconds is for a browser
    // that runs no script, the page's status line saying instead what the page does.
    static const std::string& PageOccupe();
    static constexpr const char* kTypePageOccupe = "text/html; charset=utf-8";
    // The body of every 404 (THttpConnection::Answer404), a French page of the same look and type, titled
    // "Page introuvable".
    static const std::string& PageIntrouvable();

  private:
    struct TPrive;
    void ProgrammerAcceptation();
    void Accepter();
    void Retirer(THttpConnection* Client);
    // Makes room for one more connection from Adresse (see Room above); false when none gives way.
    bool PlacePourAdresse(const std::string& Adresse);
    // Moves Connexion's answer to disk within Limites.DisqueReponsesMax, Disque being what the moved answers
    // hold there (grown by it); false when nothing was moved: the bound off (0) or nothing to move, or, with
    // a capped line, the bound reached or the file impossible to make or write.
    bool Deborder(THttpConnection& Connexion, std::int64_t& Disque);
    // Writes the refusals' lines of the addresses whose minute is over (all of them unless MinutesFinies).
    void EcrireRefus(bool MinutesFinies);

    std::string addr_ = "0.0.0.0";
    std::string port_ = "80";
    std::string docDir_ = "c:\\wwwroot";
    std::unique_ptr<THorlogeHttp> horloge_;
    std::unique_ptr<TPrive> prive_;
};

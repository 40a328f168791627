// THttpConnection: one client connection of the HTTP server (http_server.h).
//
// Reading. Bytes that arrive are read line by line (a line ends with LF; a CR before it is dropped) in
// three states: hcRequest waits for a request line (empty lines are skipped), hcHeader reads header lines
// up to the empty line, hcPostedData receives a body of Content-Length bytes. The request line gives Method
// (upper-cased), Path and Params (cut at the first "?") and Version (upper-cased; "HTTP/1.0" unless it is 8
// printable characters holding "HTTP/"). Header lines are kept in RequestHeader and those with a ":" are
// examined, their start compared without regard to case in this order: "content-type:", "content-length:",
// "Accept:", "Referer:", "Accept-Language:", "Accept-Encoding:", "User-Agent:", "Authorization:",
// "Cookie:", "Host:", "Connection:", "Range:"; the value follows the first ":" with its leading blanks
// skipped. KeepAlive, set once the header is read from the Connection header's comma-separated options
// (case ignored): HTTP/1.1 keeps the connection unless an option is "close"; HTTP/1.0 (and a request line
// without version) keeps it only when an option is "keep-alive" and none is "close".
// LenTotalHeaderRecept counts the bytes of the header lines and of the final empty line, line ends
// included (not the request line).
//
// Framing is strict, so that no proxy in front reads a request differently (each refusal closes):
//   a version that is not "HTTP/" digit "." digit (the name in capitals), a request line of more
//   than three words, or whose words are not parted by one blank each (a blank before, after or
//   doubled), a method that is not a token in capitals (a lower-case letter, a control byte)        400
//   a major version other than 1 (answered "HTTP/1.1 505 ...", the request's text never echoed)    505
//   a NUL byte or a CR that does not end the line, in the request line or a header line; a header
//   line without ":", or whose name (before the ":") is not a token (a blank, a tab, a control
//   byte, an obsolete folded line starting with a blank)                                            400
//   a Content-Length that is not one run of decimal digits ("+5", "0x10", "5, 50", "abc", "-1"),
//   or two that differ                                                                              400
//   HTTP/1.1 without a Host header; two Host headers; a Host value (blanks around it dropped)
//   holding a byte that no host name, address or port holds (a blank, "/", a control byte)          400
//   Transfer-Encoding, in any case (bodies come with Content-Length only)                           501
//   a Content-Length above the limit (limites_http.h)                                               413
// A minor version above 1 is read as HTTP/1.1. A POST (even without a body) goes to hcPostedData; when its
// handler accepts the body (hgAcceptData), OnPostedData is called as bytes arrive, and at once for an empty
// body, and reads them with Receive until the handler calls PostedDataReceived. A body that nobody accepts
// (a GET's, a refused POST's, the rest of one the handler left unread) is read and dropped, so it is never
// taken for a request.
//
// Processing (ProcessRequest). The path is decoded (UrlDecode), appended to DocDir and made absolute
// (AbsolutisePath); OutsideRootFlag tells whether the result lies outside DocDir (compared byte for byte);
// for a GET, a folder gets its DefaultDoc when that file exists (no other method reads a file, so no other
// looks at the file system). The request is refused with 404 and the connection closed when the part of
// Document after DocDir holds "..", or begins with a separator followed by ".", "/" or "\" ("\" counts as a
// separator here), or when the decoded path holds a byte below 32 or 127. Then GET
// (ProcessGet), POST (ProcessPost) or 501 for any other method (journaled). The document handler
// (OnGetDocument, OnPostDocument) decides through its THttpGetFlag. A document it leaves to the connection
// (hgSendDoc) is sent (opened without share locks, fmShareNoLock in platform/streams/flux_fichier.h: the
// served files are replaced whole, never written in place, so no other opening, of any account that may
// read them, stops the sending), or answered:
//   304  a ".js", ".css" or ".png" file whose last write time (to the second) is not after the date of an
//        If-Modified-Since header (the name matched whole, case ignored; a date in one of the three HTTP
//        forms, not in the future; ignored beside If-None-Match or Range);
//   404  no such file;
//   503  a file that exists but cannot be opened (out of descriptors, the server first closes its oldest
//        idle connections, THttpServer::LibererDescripteurs, and opens the file again when it closed any),
//        with "Retry-After: 10" and the busy page, as every 503 (Refuser).
// Its journal line (WriteEventJournal) is written once its status is known.
//
// Client address. AdresseClient() is the address every limit, guard and journal keys on: the peer's, or,
// when the peer is a trusted reverse proxy (ProxysDeConfiance, proxys_confiance.h), the client it names in
// X-Forwarded-For; it is set when a request's header has been read. RequeteLocale() is true only for a
// request from 127.0.0.1 that came through no proxy: not from a trusted proxy and carrying neither
// X-Forwarded-For, Forwarded nor X-Real-IP.
//
// Ranges. A Range header in another unit than "bytes" is ignored; so is every Range of a request whose
// If-Range does not match (no entity tag is ever sent, so none matches; a date matches when it is the
// Last-Modified text of the file): the whole file is sent with 200.
//
// Answers. Status answers (Answer404, Answer403, Answer501, Answer304: in the request's version, saying
// whether the connection stays open; a 404 carries the French page THttpServer::PageIntrouvable) and the
// limit answers go straight
// into the send buffer; documents and streams are sent by SendDocument / SendStream in chunks as the socket
// drains (http_connection_envoi.cpp): ranges, deflate (zlib format), cache dates. Requests are answered in
// order: while an answer streams, or while the send buffer holds more than the limit, no further request is
// read. At the end of a streamed answer the request-done notification (OnHttpRequestDone) runs as a queued
// call; without KeepAlive the sending side is shut down and the connection closes. The peer's end of input
// (ISocketHttp::FinEntree: a client that shut its sending side down after its requests) ends the reading,
// not the answers: every request received before it is answered whole, in order, then the sending side is
// shut down and the connection closes; a request cut by the end gets nothing.
//
// Deferred answers. A handler that has its answer composed elsewhere (a worker thread) calls
// AttendreReponse: from then on the connection reads no further request (pipelined requests wait and are
// answered in order), is not idle (Inactive) and its deadlines count it busy, as during a long send, until
// RepondreDiffere brings the answer (sent as SendStream sends; none: nothing is sent) and reading goes on.
// The answer is brought back through a handle (Poignee), which gives nullptr once the connection is
// destroyed: its client may leave meanwhile, and the answer is then dropped.
//
// Errors. An exception escaping from the connection's handling of a socket event (a handler that throws, a
// compression error) drops this connection only; the server and the other clients go on.
//
// Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/streams/flux.h"
#include "webserver/http/date_http.h"
#include "webserver/http/http_range.h"
#include "webserver/http/limites_http.h"
#include "webserver/http/memoire_reponses.h"
#include "webserver/http/proxys_confiance.h"
#include "webserver/http/socket_http.h"

class THttpServer;
class THttpConnection;
class TLimiteurLignes;

// The cap of the HTTP layer's journal lines (a connection dropped with an answer pending, refusals at an
// address's cap): the process-wide one, never destroyed.
TLimiteurLignes& LimiteurJournalHttp();

// A handle on a connection that knows when it is gone (main thread only, like the connection).
class TPoigneeConnexion {
  public:
    TPoigneeConnexion() = default;
    // The connection; nullptr once it is destroyed (or for an empty handle).
    THttpConnection* Connexion() const { return vie_.expired() ? nullptr : connexion_; }

  private:
    friend class THttpConnection;
    TPoigneeConnexion(std::weak_ptr<const int> Vie, THttpConnection* Connexion)
        : vie_(std::move(Vie)), connexion_(Connexion) {}
    std::weak_ptr<const int> vie_;
    THttpConnection* connexion_ = nullptr;
};

// What a document handler tells the event journal about its request, as raw values: the journal alone
// formats and escapes them (journal_evenements.h). Renseigne false: nothing was said.
struct TSuiviConnexion {
    bool Renseigne = false;
    std::int64_t NumeroSession = 0;
    std::string Message;
};

enum THttpConnectionState : std::uint8_t { hcRequest = 0, hcHeader = 1, hcPostedData = 2 };

// The decision of a document handler, in this order.
enum THttpGetFlag : std::uint8_t {
    hgSendDoc = 0,
    hgSendStream = 1,
    hgWillSendMySelf = 2,
    hg404 = 3,
    hg403 = 4,
    hg401 = 5,
    hgAcceptData = 6,
    hgSendDirList = 7
};

// THttpOptions: a set of these bits (always empty in this system).
enum THttpOption : std::uint8_t { hoAllowDirList = 1, hoAllowOutsideRoot = 2 };
using THttpOptions = std::uint8_t;

using THttpGetConnEvent = std::function<void(THttpConnection& Sender, THttpGetFlag& Flag)>;
using TDataAvailable = std::function<void(THttpConnection& Sender, int Error)>;
using THttpConnNotifyEvent = std::function<void(THttpConnection& Sender)>;

class THttpConnection {
  public:
    THttpConnection();
    virtual ~THttpConnection();
    THttpConnection(const THttpConnection&) = delete;
    THttpConnection& operator=(const THttpConnection&) = delete;

    // Gives the connection its socket (taken over) and its server (may be null: no traffic totals, no
    // server port). The deadlines start now.
    void Attacher(std::unique_ptr<ISocketHttp> Socket, THttpServer* Serveur);
    ISocketHttp* Socket() const { return socket_.get(); }
    THttpServer* Server() const { return serveur_; }

    // Entries called by the socket: bytes arrived; the send buffer drained.
    void ConnectionDataAvailable();
    void SocketDataSent();
    // Checks the deadlines against Maintenant (THorlogeHttp::Millisecondes, limites_http.h); drops the
    // connection past one. The send deadline measures the peer: it runs only while bytes handed over wait
    // for it (those the system was offered and left, ISocketHttp::EnAttentePair, and those the system took
    // and the peer has not, NonPrisParPair), from the last time the peer took some: the system took more of
    // the send buffer, or its own queue of them shrank since the previous check (ObserverPrise). A peer whose
    // system acknowledges bytes, however slowly, thus keeps its answer; one that takes nothing for the
    // deadline is dropped. (A peer's system acknowledges bytes only as its own buffer makes room: a reader
    // that reads slowly from a large buffer shows its progress in steps.) Bytes written and not yet handed
    // over wait for this server, and no deadline runs meanwhile; so do bytes left in the send buffer while
    // the system's queue is empty (the event loop too busy to hand them over), and what the peer took since
    // its answer started counts at the first observation, however late it comes. The waits after an answer
    // (the next request, the peer's close) run from the time the peer had taken its last byte (or, where the
    // system cannot tell, from its hand-over). A connection dropped with an answer its peer has not taken
    // whole (bytes of the send buffer, of the system's queue, or of the document still to send) writes a line
    // naming the deadline to the error sink (origin "HTTP"), at most kLignesAbandonParMinute a minute for
    // each deadline, the rest counted in a summary line (LimiteurJournal).
    void VerifierDelais(std::int64_t Maintenant);
    // Notes at Maintenant whether the peer has taken bytes since the previous observation (VerifierDelais
    // makes one at each check): the system's queue shrank, it took more of the send buffer (SocketDataSent),
    // or it counts more bytes acknowledged. For the answer in progress, notes too whether the peer took
    // bytes after the first ones its system takes at once (since an observation made kPremiersOctetsMs or
    // more after the answer started): its reader reads (memoire_reponses.h, Reprise).
    void ObserverPrise(std::int64_t Maintenant);
    static constexpr std::int64_t kPremiersOctetsMs = 2000;
    // The last time the peer took bytes of an answer, or held back none.
    std::int64_t DernierePrise() const { return dernierProgres_; }
    // True when bytes handed over wait for the peer (as last observed, or held back in the send buffer now).
    bool PairRetient() const;
    // The memory this connection holds for an answer not wholly handed over: an answer composed in memory
    // (held whole until its end) and the bytes its send buffer holds; 0 once an answer is handed over.
    std::int64_t MemoireReponse() const;
    // The bytes the peer took since the current (or last) answer started: what the system counts as
    // acknowledged since then or, where it cannot tell, what the observations saw its queue lose.
    std::int64_t PrisDepuisReponse() const;
    // The answer as the memory bound judges it (memoire_reponses.h): its memory, start, what its peer took
    // and whether it took again after a wait, as last observed.
    TReponseTenue Tenue() const;
    // The bytes of an answer composed in memory and not wholly handed over: what moving it to disk frees.
    std::int64_t MemoireDebordable() const;
    // Moves the rest of an answer composed in memory to a file of Dossier (debordement_reponses.h): its
    // memory is freed and the answer goes on from the file, byte for byte. False when there is nothing to
    // move, or when the file cannot be made or written whole (Raison then says why; the answer stays in
    // memory, unchanged).
    bool DeborderReponse(const std::string& Dossier, std::string& Raison);
    // The bytes an answer moved to disk holds there; 0 when none.
    std::int64_t DisqueReponse() const;
    // Drops the connection at once; with an answer its peer has not taken whole (or a deferred one awaited),
    // writes the capped line "connexion de <address> abandonnée au <Raison> : réponse en attente, <n>
    // octet(s) non remis" ("à l'" before a Raison that starts with a vowel), as VerifierDelais does for a
    // deadline; the server's stop and the peer's departure (a reset, a read error) come here too. <n> counts
    // every byte of the answer its peer has not acknowledged (the send buffer, the system's queue, the rest
    // of the document), and such a connection is reset (ISocketHttp::Rompre): none of them reaches the peer
    // afterwards. A connection with nothing pending closes as Abandonner does, and so does one whose answer
    // the system holds whole at the server's stop (Arret): the system delivers it after the close, nothing is
    // lost and no line is written.
    void Lacher(const char* Raison, bool Arret = false);

    // Operations of the connection.
    virtual void ConnectionDataSent();
    // Splits RequestLine into Method, Path, Params and Version.
    virtual void ParseRequest();
    virtual void ProcessRequest();
    virtual void ProcessGet();
    virtual void ProcessPost();
    virtual void Answer404();
    virtual void Answer403();
    virtual void Answer501();
    virtual void Answer304();
    virtual void TriggerGetDocument(THttpGetFlag& Flag);
    virtual void TriggerHeadDocument(THttpGetFlag& Flag);
    virtual void TriggerPostDocument(THttpGetFlag& Flag);
    virtual void TriggerHttpRequestDone();
    virtual void TriggerBeforeProcessRequest();
    // The event-journal line of a request; nothing at this level.
    virtual void WriteEventJournal() {}
    virtual void SendStream();
    virtual void SendDocument();
    virtual void SendHeader(std::string_view Texte);
    virtual void PostedDataReceived();

    // Closes the connection once the send buffer has drained; nothing more is read.
    void CloseDelayed();
    // Moves up to Taille bytes of the posted body into Tampon; answers the count (0 when none has arrived).
    std::int64_t Receive(void* Tampon, std::int64_t Taille);
    // True once CloseDelayed ran or the connection was dropped.
    bool Fermeture() const { return fermeture_; }
    // True between requests of a kept-alive connection that has answered at least one: nothing read and not
    // handled, nothing being answered or waiting to be sent, nothing the system holds for the peer. Such a
    // connection holds no resource but its socket and may be closed to make room (a client retries a request
    // it sent on a reused connection that closed without an answer; a new connection, whose first request may
    // be on its way, is never idle).
    bool Inactive() const;
    // True while the last answer is still on its way to the peer: bytes in the send buffer, or bytes the
    // system holds that the peer has not taken yet.
    bool ReponseEnRoute() const;
    // True for a new connection that has received no byte yet (a browser's connection opened ahead). It
    // waits for its first request longer than a kept-alive one (TLimitesHttp::DelaiPremiereRequeteMs), is
    // never closed to make room at its address's cap, and, when descriptors run short, is closed with the
    // idle ones, the longest waiting first. Neither it nor an idle one has bytes arrived and not yet read
    // (ISocketHttp::OctetsArrives): those are a request begun, and no deadline for a request not begun drops
    // it.
    bool SansPremiereRequete() const;
    // When the connection last became idle or busy (the accept, the first byte of a new connection, the end
    // of an answer: its composing, or the hand-over of its last byte to the system when that came later).
    std::int64_t DebutAttente() const { return std::max(debutAttente_, finVidage_); }
    // Drops the connection at once.
    void Abandonner();
    // A newcomer held past its address's cap (http_server.h, "Room"): once the header of its first request is
    // read, the server is asked for room (THttpServer::PlaceAuPremierRequete); without it the request is
    // answered "503 Service Unavailable" (Refuser: the busy page, Retry-After, "Connection: close") and the
    // connection closes after the answer, what follows read and dropped.
    void AttendrePlace() { attentePlace_ = true; }
    bool AttendPlace() const { return attentePlace_; }
    static constexpr int kLignesAbandonParMinute = 10;

    // The deferred answer (see the header comment).
    void AttendreReponse() { attenteReponse_ = true; }
    bool AttendReponse() const { return attenteReponse_; }
    void RepondreDiffere(std::unique_ptr<plateforme::TStream> Reponse);
    TPoigneeConnexion Poignee() const { return {vie_, const_cast<THttpConnection*>(this)}; }

    // The client's address (see the header comment); the peer's until a request names another.
    std::string AdresseClient() const;
    // The request came from 127.0.0.1 through no proxy.
    bool RequeteLocale() const;
    // The request came through a proxy (a trusted one, or any that left a forwarding header).
    bool RequeteTransmise() const { return transmise_; }

    // The first header lines of a file answer; each line ends with CRLF. Raises std::logic_error
    // "Unexpected ProtoNumber in CreateHttpHeader" for a status other than 200, 206 and 416.
    static std::string CreateHttpHeader(std::string_view Version, int Statut, std::string_view ContentType,
                                        std::int64_t TailleComplete, std::int64_t Taille,
                                        const THttpRangeList& Ranges);

    // Settings copied from the server when the client connects.
    std::string DocDir;
    std::string TemplateDir;
    std::string DefaultDoc;
    THttpOptions Options = 0;
    std::int32_t Statut = 0;
    bool Rep = true;
    TSuiviConnexion SuiviConnexion;
    bool deflate = false;
    TLimitesHttp Limites;
    std::shared_ptr<const TProxysDeConfiance> ProxysDeConfiance;  // none: no proxy is trusted
    THorlogeHttp* Horloge;  // not owned; the system clock unless the server gives its own
    // Not owned: the cap of the connections' journal lines (VerifierDelais); the process-wide one unless a
    // test gives its own.
    TLimiteurLignes* LimiteurJournal;

    // Events, bound by the server to its own.
    THttpGetConnEvent OnGetDocument;
    THttpGetConnEvent OnHeadDocument;
    THttpGetConnEvent OnPostDocument;
    TDataAvailable OnPostedData;
    THttpConnNotifyEvent OnHttpRequestDone;
    THttpConnNotifyEvent OnBeforeProcessRequest;

    // The request.
    THttpConnectionState State = hcRequest;
    std::string RequestLine;  // as read, without its line end
    std::string Method;
    std::string Path;
    std::string Params;
    std::string Version;
    std::string Document;
    std::vector<std::string> RequestHeader;
    std::string RequestContentType;
    std::int32_t RequestContentLength = 0;
    std::string RequestAccept;
    std::string RequestReferer;
    std::string RequestAcceptLanguage;
    std::string RequestAcceptEncoding;
    std::string RequestUserAgent;
    std::string RequestAuth;
    std::string RequestCookies;
    std::string RequestHost;
    std::string RequestHostName;
    std::string RequestHostPort;
    std::string RequestConnection;
    bool KeepAlive = false;
    bool OutsideRootFlag = false;
    bool AcceptPostedData = false;
    std::uint32_t LenTotalHeaderRecept = 0;
    THttpRangeList RangeList;

    // The answer being sent.
    std::unique_ptr<plateforme::TStream> DocStream;
    std::vector<char> DocBuf;
    std::int32_t DocSize = 0;
    std::int32_t DataSent = 0;
    std::string DocContentType;
    double DocFileDate = 0;

  protected:
    // A refusal of the request: "<version> <code> <raison>", a plain-text body "<code> <raison>" (for 503,
    // the server's busy page instead, THttpServer::PageOccupe, and "Retry-After: 10",
    // THttpServer::kReessaiSecondes), "Connection: close"; Statut := code; then CloseDelayed.
    void Refuser(std::string_view VersionReponse, int Code, std::string_view Raison);

  private:
    // Nothing read and not handled, nothing being answered or waiting to be sent.
    bool Libre() const;
    // True when the peer has ended its input and every request received has been answered (the reading
    // having stopped for want of input).
    bool FinDesRequetes() const;
    void LireEtTraiter();
    void TraiterEntree();
    void TraiterLigne(std::string_view Ligne, std::size_t LongueurBrute);
    void DebutRequete();
    void FinEntete();
    void ExaminerLigne(std::string_view Ligne);
    void VerifierLignePartielle();
    void EnvoyerDocument(std::unique_ptr<plateforme::TStream> Fichier);
    void EnvoyerFichierDemande();
    bool NonModifie() const;
    // False when an If-Range header names another version of the document than the one sent (RFC 9110:
    // the ranges are then ignored).
    bool SiPlageValide() const;
    std::string EnteteConnexion() const;
    void ResoudreAdresseClient();
    // False when the server refuses to start the answer of DocStream for want of memory (THttpServer::
    // PlacePourReponse): it is then dropped and "503 Service Unavailable" with Retry-After sent instead,
    // the connection closing after it.
    bool PlaceAccordee();
    void DemarrerEnvoi();
    void FinEnvoi();
    void Ecrire(std::string_view Octets);
    void FinReponse();
    // A folder named by Document gets its DefaultDoc when that file exists (GET requests only).
    void AjouterDocumentParDefaut();
    std::size_t EnTampon() const { return entree_.size() - debutEntree_; }
    // Runs the action; an exception escaping from it is reported to the error sink (origin "HTTP",
    // foundation/results/puits_erreurs.h) and drops the connection.
    void Proteger(const std::function<void()>& Action);

    std::unique_ptr<ISocketHttp> socket_;
    THttpServer* serveur_ = nullptr;
    std::string entree_;  // bytes read and not yet handled, from debutEntree_
    std::size_t debutEntree_ = 0;
    std::int64_t corpsRestant_ = 0;  // bytes of the current body still to come
    std::int64_t aJeter_ = 0;        // bytes of a body left unread, dropped before the next request
    bool corpsSignale_ = false;      // OnPostedData has been called for the current body
    bool contentLengthVu_ = false;
    bool hostVu_ = false;
    std::vector<std::string> xff_;      // the X-Forwarded-For values of the request
    bool entetesTransmission_ = false;  // the request carries a forwarding header
    bool transmise_ = false;
    std::string adresseClient_;  // resolved for the current request; empty before
    std::int32_t lignesEntete_ = 0;
    bool fermeture_ = false;
    bool dansEnvoi_ = false;
    bool relancerEnvoi_ = false;
    bool dansTraitement_ = false;
    bool relecturePrevue_ = false;   // a call from the event loop will read the requests left unread
    std::int64_t debutAttente_ = 0;  // accept or end of the previous answer
    bool octetsDepuisAttente_ = false;
    bool repondu_ = false;  // an answer has been completed on the connection
    std::int64_t dernierOctetRecu_ = 0;
    // Last time the system held back none of the bytes offered to it, or took some of them, or the peer
    // took some of those the system holds.
    std::int64_t dernierProgres_ = 0;
    std::int64_t fileVue_ = 0;     // the system's queue at the last observation (-1: it cannot tell)
    bool fileAConsulter_ = false;  // bytes handed over since: the queue is worth asking
    std::int64_t retenusVus_ = 0;  // the bytes waiting for the peer at the last observation
    std::int64_t finVidage_ = 0;   // last time the send buffer drained (an answer's last byte handed over)
    // The answer in progress as its peer takes it: when it started, the system's count of bytes acknowledged
    // then (-1: it cannot tell) and at the last observation, what the observations saw the queue lose since
    // (where the system cannot tell), a taking signalled since the last observation, the time of that
    // observation, and the peer seen taking bytes after its system's first ones.
    std::int64_t debutReponse_ = 0;
    std::int64_t acquittesDebut_ = -1;
    std::int64_t acquittesVus_ = -1;
    std::int64_t prisVus_ = 0;
    bool priseSignalee_ = false;
    std::int64_t observationReponse_ = 0;
    bool reprise_ = false;
    bool vidageAttendu_ = false;  // VerifierDelais saw bytes waiting whose drain has not been noted yet
    std::int64_t debutFermeture_ = 0;
    bool attenteReponse_ = false;  // a deferred answer is awaited
    bool attentePlace_ = false;    // held past its address's cap: room is asked at its first request
    std::shared_ptr<const int> vie_ = std::make_shared<const int>(0);  // expires with the connection
};

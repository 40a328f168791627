// TServiceWeb: the component that publishes the web spaces. It owns an HTTP server (http_server.h), the
// keywords of the spaces (TListeRequetes, requetes_web.h) and a whitelist of the paths that may be asked.
//
// Whitelist. A key is "GET" or "POST" followed by the path in "/" form with its leading "/"
// ("GET/enseignant", "POST/appelfonction", "GET/css/Impression-28327.css"). Keys live in 2000 buckets
// numbered 1 to 2000: the bucket of a key (CalculerCodeHachageChemin) is the sum of its bytes modulo 2000,
// plus 1, so a lookup touches one bucket; each bucket keeps its entries (key and tag) in registration order.
// AutoriserChemin(isPost, path, tag) takes the path without its leading "/", in "/" or "\" form, and a tag
// of at most 32 characters (cut); registering a key again leaves one entry, with the last tag.
// CheminGetAutorise(path, document) allows "GET" + UrlDecode(path) when an entry has that key and an empty
// tag, or a tag equal (case ignored) to the lower-case hexadecimal MD5 digest of the file document;
// CheminPostAutorise(path) allows "POST" + UrlDecode(path) when an entry has that key. The whitelist
// compares exactly; keywords compare with UrlDecode(path) too, without regard to ASCII case.
//
// Requests (the server's document events, bound by the constructor):
//   GET  a path the whitelist refuses: status 404, journal line, Path := "/" (the connection answers 404
//        in the request's version and stays open as the request asked). Otherwise the first GET keyword
//        whose "/" + MotCle equals UrlDecode(Path) answers: its handler fills the text (and may set Statut to
//        404: the status line is then "404 Not Found"), deflated when allowed (below), sent as
//          <Version> 200 OK / Content-Type: text/html;  charset=ISO-8859-1 (two blanks; "application/binary"
//          for a ".gadget" document; the handler's TypeContenuReponse when it set one) / Content-Length /
//          Pragma: no-cache / Cache-Control: no-cache / Connection: Keep-Alive (Close when the connection
//          will close: HTTP/1.0 without keep-alive, "Connection: close") / [Content-Encoding: deflate] /
//          empty line, then the text.
//        and the journal line is written. A registered path that is no keyword is sent as a file by the
//        connection, which writes its journal line once the status is known (http_connection.h).
//   POST a path the whitelist allows and a POST keyword matches: the body is accepted into the connection's
//        buffer (Content-Length + 1 bytes; the server refuses a Content-Length above its limit with 413
//        before any buffer exists). Otherwise 404 with journal line. When the whole body has arrived (at
//        once for an empty body) the keyword's handler fills the text, sent as
//          <Version> 200 OK / Content-Type: <the request's, when exactly "text/html" or "text/xml"; else
//          "text/html; charset=ISO-8859-1"> / Content-Length / Connection: Keep-Alive (or Close, as for GET)
//          / [Content-Encoding: deflate] / empty line, the text;
//        and the journal line is written. The answer's bytes are added to the outgoing traffic total.
// Deflate (the zlib format, deflate_brut.h): the connection's deflate flag is set, Accept-Encoding contains
// "deflate" and the User-Agent does not contain "MSIE 6.0" (exact case).
//
// Traffic: the server adds each request's header bytes to its incoming total as the document events reach
// it; FluxEntrant and FluxSortant read a total and reset it to 0.
//
// Activation: setting True sets the server's deflate from the component's flag (Deflate, True until the
// owner copies the settings' compression flag into it; a change reaches a running server at once), makes the
// server create TMyHttpConnection for its clients and starts it; a failed start raises from the setter and
// leaves Activation False. Setting False stops the server.
//
// A POST handler may defer its answer (THttpConnection::AttendreReponse: a worker composes it); the answer
// then goes out through RepondrePostDiffere, on the main thread, exactly as above.
//
// Handlers run on the main thread; an exception from one aborts that connection only (http_connection.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "webserver/http/http_connection.h"
#include "webserver/http/http_server.h"
#include "webserver/http/requetes_web.h"
#include "webserver/journals/horloge_journal.h"

// The connection of the web service: the posted-body buffer, and the event-journal line of each request
// (journals/journal_evenements.h) with the clock of its journal.
class TMyHttpConnection : public THttpConnection {
  public:
    // The buffer of the posted body: Content-Length + 1 bytes, the received bytes followed by a zero byte.
    std::vector<char> Tampon;
    std::int32_t NombreRecus = 0;
    // The received body.
    std::string_view Corps() const {
        return {Tampon.data(), static_cast<std::size_t>(std::max(0, NombreRecus))};
    }

    // The clock of the journal lines (not owned); nullptr: the system's local time.
    const journaux::THorlogeJournal* HorlogeJournal = nullptr;

    // The Content-Type of a GET keyword's answer when its handler sets one (cleared before each handler).
    std::string TypeContenuReponse;

    void WriteEventJournal() override;
};

// Fills the connection's SuiviConnexion for its next journal line: the session number and Message (raw
// text); the journal adds the system and browser of the User-Agent and escapes everything
// (journaux::ComposerSuiviConnexion).
void RenseignerSuiviConnexion(THttpConnection& Connexion, std::int64_t NumeroSession,
                              std::string_view Message);

// Sets the Content-Type of the answer a GET keyword's handler is composing (a connection of the web service;
// any other connection keeps the default type).
void DefinirTypeContenuReponse(THttpConnection& Connexion, std::string Type);

class TServiceWeb {
  public:
    TServiceWeb();
    ~TServiceWeb();
    TServiceWeb(const TServiceWeb&) = delete;
    TServiceWeb& operator=(const TServiceWeb&) = delete;

    bool Activation() const { return activation_; }
    void SetActivation(bool Valeur);
    TListeRequetes& Requetes() { return requetes_; }
    void SetRequetes(const TListeRequetes& Valeur) { requetes_.Assign(Valeur); }
    const std::string& Port() const { return port_; }
    void SetPort(const std::string& Valeur);
    const std::string& Repertoire() const { return repertoire_; }
    bool Deflate() const { return deflate_; }
    void SetDeflate(bool Valeur);
    void SetRepertoire(const std::string& Valeur);
    std::uint32_t FluxEntrant();
    std::uint32_t FluxSortant();

    THttpServer& Serveur() { return *serveur_; }
    // The clock of the event journal (not owned; nullptr: the system's local time), given to each new
    // connection.
    void SetHorlogeJournal(const journaux::THorlogeJournal* Horloge) { horlogeJournal_ = Horloge; }

    void AutoriserChemin(bool IsPost, std::string_view Chemin, std::string_view Tag);
    bool CheminGetAutorise(std::string_view Chemin, const std::string& Document) const;
    bool CheminPostAutorise(std::string_view Chemin) const;
    static std::uint32_t CalculerCodeHachageChemin(std::string_view Cle);

    static std::string LireChampFormulaire(const THttpConnection& Connexion, std::string_view Nom);
    static std::string LireParametreUrl(const THttpConnection& Connexion, std::string_view Nom);

    // The document events.
    void SurGetDocument(THttpServer& Serveur, THttpConnection& Connexion, THttpGetFlag& Flag);
    void SurPostDocument(THttpServer& Serveur, THttpConnection& Connexion, THttpGetFlag& Flag);
    void SurPostedData(THttpServer& Serveur, THttpConnection& Connexion, int Erreur);
    // The answer of a POST keyword whose handler deferred it (THttpConnection::AttendreReponse): sent,
    // journaled and counted as the handler's own answer would have been. Nothing for a connection that awaits
    // none. Deflate: Texte is already deflated (the handler asked ReponseDeflatee when it took the call and
    // compressed it where it composed it, off the event loop); otherwise it is deflated here when the
    // connection asks for it.
    void RepondrePostDiffere(THttpConnection& Connexion, std::string Texte, bool Deflate = false);
    // True when the answer to the connection's request is to be deflated: the setting allows it, the client
    // accepts "deflate", and it is not Internet Explorer 6.
    static bool ReponseDeflatee(const THttpConnection& Connexion);

    static constexpr std::uint32_t kNombreSeaux = 2000;
    static constexpr std::size_t kLongueurTag = 32;

  private:
    struct TEntreeChemin {
        std::string Cle;
        std::string Tag;
    };
    const TEntreeChemin* Entree(const std::string& Cle) const;
    TRequete* MotCle(TTypeRequete Type, std::string_view Chemin) const;
    void RepondrePost(THttpServer& Serveur, THttpConnection& Connexion, std::string Texte,
                      bool DejaDeflate = false);

    std::unique_ptr<THttpServer> serveur_;
    TListeRequetes requetes_;
    bool activation_ = false;
    bool deflate_ = true;
    std::string port_ = "80";
    std::string repertoire_;
    const journaux::THorlogeJournal* horlogeJournal_ = nullptr;
    std::array<std::vector<TEntreeChemin>, kNombreSeaux> seaux_;
};

/*
 * Publishes web spaces through an owned HTTP server. The constructor binds the server's GET, POST
 * and posted-data events to this component. Each request's path is checked against a bucketed
 * whitelist, then matched to a keyword by its percent-decoded path; a match is answered here, and
 * a registered path with no keyword is left for the connection to send as a file. Keyword and POST
 * answers are a header plus text in a memory stream, deflated when allowed, then sent and
 * journaled once through TMyHttpConnection::WriteEventJournal, which also resets the per-request
 * tracking. POST bodies build up in the connection's buffer over several SurPostedData calls until
 * Content-Length bytes are there; a handler may instead defer its answer to RepondrePostDiffere.
 */
#include "webserver/publishing/service_web.h"

#include <QCryptographicHash>

#include <algorithm>

#include "foundation/system/file.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_fichier.h"
#include "platform/streams/flux_memoire.h"
#include "webserver/http/deflate_brut.h"
#include "webserver/http/outils_http.h"
#include "webserver/http/type_contenu.h"
#include "webserver/journals/fichier_journal.h"
#include "webserver/journals/journal_evenements.h"

namespace {

// The lower-case hexadecimal MD5 digest of a file; empty when it cannot be read. The file is reached as every
// file read by name (platform/streams/flux_fichier.h): through trusted links only, a regular file only,
// never waited on.
std::string Md5Fichier(const std::string& Nom) {
    // Reads in pieces of at most 64 KiB up to the size found at open, so a 100000-byte file is
    // hashed as 65536 then 34464 bytes. An open or read failure that raises EStreamError gives the
    // empty string, which CheminGetAutorise treats as no match.
    try {
        plateforme::TFileStream fichier(Nom, plateforme::fmOpenRead | plateforme::fmShareNoLock);
        QCryptographicHash hachage(QCryptographicHash::Md5);
        char tampon[65536];
        for (std::int64_t reste = fichier.Size(); reste > 0;) {
            const std::int64_t n = std::min<std::int64_t>(reste, sizeof tampon);
            fichier.ReadBuffer(tampon, n);
            hachage.addData(QByteArrayView(tampon, static_cast<qsizetype>(n)));
            reste -= n;
        }
        return hachage.result().toHex().toStdString();
    } catch (const plateforme::EStreamError&) {
        return {};
    }
}

// Gives nullptr for any connection that is not a TMyHttpConnection, so every caller checks the
// result before touching the body buffer or the content type.
TMyHttpConnection* ConnexionDuService(THttpConnection& Connexion) {
    return dynamic_cast<TMyHttpConnection*>(&Connexion);
}

}  // namespace

void DefinirTypeContenuReponse(THttpConnection& Connexion, std::string Type) {
    if (TMyHttpConnection* c = ConnexionDuService(Connexion)) c->TypeContenuReponse = std::move(Type);
}

// Builds the journal event from the client address, method, path and status, plus whatever
// tracking a handler stored in SuiviConnexion.
void TMyHttpConnection::WriteEventJournal() {
    const std::string adresse = AdresseClient();
    journaux::TEvenementHttp evenement{adresse, Method, Path, Statut};
    evenement.Suivi = SuiviConnexion.Renseigne;
    evenement.UserAgent = RequestUserAgent;
    evenement.NumeroSession = SuiviConnexion.NumeroSession;
    evenement.Message = SuiviConnexion.Message;
    // The request is answered whether or not its line reaches the journal; a journal that cannot be
    // written (a full disk) is said once.
    try {
        journaux::EcrireJournalEvenements(evenement, HorlogeJournal);
    } catch (const journaux::EInOutError& e) {
        journaux::SignalerEchecJournal("Journaux", e);
    }
    // Cleared after every line, so tracking set for one request on a kept-alive connection does
    // not reach the next request's line.
    SuiviConnexion = {};
}

void RenseignerSuiviConnexion(THttpConnection& Connexion, std::int64_t NumeroSession,
                              std::string_view Message) {
    // Marks the tracking as filled (first field true); WriteEventJournal copies it into the next
    // line, then clears it.
    Connexion.SuiviConnexion = {true, NumeroSession, std::string(Message)};
}

// The server gets the default deflate flag and port before any event is bound. The lambdas capture
// this, which is why the destructor destroys the server before the rest of the component.
TServiceWeb::TServiceWeb() : serveur_(std::make_unique<THttpServer>()) {
    serveur_->deflate = deflate_;
    serveur_->SetPort(port_);
    serveur_->OnGetDocument = [this](THttpServer& s, THttpConnection& c, THttpGetFlag& f) {
        SurGetDocument(s, c, f);
    };
    serveur_->OnPostDocument = [this](THttpServer& s, THttpConnection& c, THttpGetFlag& f) {
        SurPostDocument(s, c, f);
    };
    serveur_->OnPostedData = [this](THttpServer& s, THttpConnection& c, int e) { SurPostedData(s, c, e); };
}

TServiceWeb::~TServiceWeb() {
    // The server goes first: its connections call back into this component.
    serveur_.reset();
}

// A call with the current value does nothing. The connection factory is installed on each start,
// so every new connection gets the journal clock as it stands at activation. activation_ is
// written only after Start or Stop returns, so a Start that throws leaves it false.
void TServiceWeb::SetActivation(bool Valeur) {
    if (Valeur == activation_) return;
    if (Valeur) {
        serveur_->deflate = deflate_;
        serveur_->ClasseConnexion = [this]() {
            auto connexion = std::make_unique<TMyHttpConnection>();
            connexion->HorlogeJournal = horlogeJournal_;
            return std::unique_ptr<THttpConnection>(std::move(connexion));
        };
        serveur_->Start();
    } else {
        serveur_->Stop();
    }
    activation_ = Valeur;
}

// SetPort and SetRepertoire ignore an unchanged value and otherwise pass the new one straight to
// the server.
void TServiceWeb::SetPort(const std::string& Valeur) {
    if (Valeur == port_) return;
    port_ = Valeur;
    serveur_->SetPort(Valeur);
}

// No equality check: the flag is written to the server even while it runs, so the next request
// already sees it.
void TServiceWeb::SetDeflate(bool Valeur) {
    deflate_ = Valeur;
    serveur_->deflate = Valeur;
}

void TServiceWeb::SetRepertoire(const std::string& Valeur) {
    if (Valeur == repertoire_) return;
    repertoire_ = Valeur;
    serveur_->SetDocDir(Valeur);
}

std::uint32_t TServiceWeb::FluxEntrant() {
    return serveur_->ReleverFluxEntrantTotal();
}

std::uint32_t TServiceWeb::FluxSortant() {
    return serveur_->ReleverFluxSortantTotal();
}

// Each byte is added as unsigned, so bytes above 0x7F count 128 to 255 rather than a negative
// value; the result lies in 1..kNombreSeaux. Example: 250 spaces add 250 * 32 = 8000, 8000 % 2000
// = 0, so the key goes to bucket 1; the empty key also goes to bucket 1.
std::uint32_t TServiceWeb::CalculerCodeHachageChemin(std::string_view Cle) {
    std::uint32_t somme = 0;
    for (const char c : Cle)
        somme += static_cast<unsigned char>(c);
    return somme % kNombreSeaux + 1;
}

// The key is "GET/" or "POST/" plus the path with backslashes turned into slashes, so "css\a.css"
// is stored as "GET/css/a.css". Any entry with the same key is erased before the new one is
// appended. This keeps one entry per key, carrying the latest tag cut to kLongueurTag characters.
void TServiceWeb::AutoriserChemin(bool IsPost, std::string_view Chemin, std::string_view Tag) {
    std::string cle = (IsPost ? "POST/" : "GET/") + std::string(Chemin);
    std::replace(cle.begin(), cle.end(), '\\', '/');
    // Buckets are numbered from 1, so the array index is the bucket number minus 1.
    auto& seau = seaux_[CalculerCodeHachageChemin(cle) - 1];
    std::erase_if(seau, [&](const TEntreeChemin& e) { return e.Cle == cle; });
    seau.push_back({std::move(cle), std::string(Tag.substr(0, kLongueurTag))});
}

// Scans only the bucket the key hashes to and returns the first exact match, or nullptr. The
// pointer is valid only until AutoriserChemin next changes that bucket.
const TServiceWeb::TEntreeChemin* TServiceWeb::Entree(const std::string& Cle) const {
    for (const TEntreeChemin& e : seaux_[CalculerCodeHachageChemin(Cle) - 1])
        if (e.Cle == Cle) return &e;
    return nullptr;
}

bool TServiceWeb::CheminGetAutorise(std::string_view Chemin, const std::string& Document) const {
    // Chemin arrives with its leading "/", so "GET" + "/a.txt" forms the key "GET/a.txt" stored by
    // AutoriserChemin(false, "a.txt", ...). Percent-decoding happens before the lookup, but case
    // is not folded, so "/CSS/..." misses.
    const TEntreeChemin* e = Entree("GET" + UrlDecode(Chemin));
    if (e == nullptr) return false;
    if (e->Tag.empty()) return true;
    // Only a tagged entry reads the document. An unreadable file gives an empty digest, which
    // never matches, so the path is refused.
    const std::string empreinte = Md5Fichier(Document);
    return !empreinte.empty() && empreinte == MinusculesAscii(e->Tag);
}

bool TServiceWeb::CheminPostAutorise(std::string_view Chemin) const {
    return Entree("POST" + UrlDecode(Chemin)) != nullptr;
}

// Returns the empty string for a connection that is not a TMyHttpConnection, since only such a
// connection holds a posted body.
std::string TServiceWeb::LireChampFormulaire(const THttpConnection& Connexion, std::string_view Nom) {
    std::string valeur;
    if (const auto* c = dynamic_cast<const TMyHttpConnection*>(&Connexion))
        ExtractURLEncodedValue(c->Corps(), Nom, valeur);
    return valeur;
}

std::string TServiceWeb::LireParametreUrl(const THttpConnection& Connexion, std::string_view Nom) {
    std::string valeur;
    ExtractURLEncodedValue(Connexion.Params, Nom, valeur);
    return valeur;
}

TRequete* TServiceWeb::MotCle(TTypeRequete Type, std::string_view Chemin) const {
    // The path as the whitelist reads it: "/%65tudiant" is the keyword "etudiant" it allowed.
    const std::string chemin = UrlDecode(Chemin);
    for (std::size_t i = 0; i < requetes_.Count(); ++i) {
        TRequete& r = requetes_.Items(i);
        // Keywords are stored without the leading "/", so "/" + MotCle is compared, ignoring case,
        // with the decoded path. The first keyword of the right type in list order wins.
        if (r.TypeRequete == Type && EgalSansCasse("/" + r.MotCle(), chemin)) return &r;
    }
    return nullptr;
}

// All three conditions must hold. Both header searches are case-sensitive substring searches, so
// "Accept-Encoding: DEFLATE" does not enable compression.
bool TServiceWeb::ReponseDeflatee(const THttpConnection& Connexion) {
    return Connexion.deflate && Connexion.RequestAcceptEncoding.find("deflate") != std::string::npos &&
           Connexion.RequestUserAgent.find("MSIE 6.0") == std::string::npos;
}

void TServiceWeb::SurGetDocument(THttpServer& Serveur, THttpConnection& Connexion, THttpGetFlag& Flag) {
    if (!CheminGetAutorise(Connexion.Path, Connexion.Document)) {
        Flag = hg404;
        Connexion.Statut = 404;
        Connexion.WriteEventJournal();
        // Path is reset to "/" only after the journal line has recorded the path that was asked
        // for.
        Connexion.Path.assign(1, '/');
        return;
    }
    if (TRequete* r = MotCle(TTypeRequete::GET, Connexion.Path)) {
        // hgWillSendMySelf tells the server that this handler supplies the whole response stream.
        Flag = hgWillSendMySelf;
        std::string texte;
        // A handler may answer 404 (a keyword that is not for this client) and name its content type.
        Connexion.Statut = 200;
        TMyHttpConnection* service = ConnexionDuService(Connexion);
        // Cleared so that a type set during an earlier request on the same connection cannot apply
        // to this one.
        if (service != nullptr) service->TypeContenuReponse.clear();
        if (r->OnComposePageHtml) r->OnComposePageHtml(Serveur, Connexion, texte);
        // Any status the handler set other than 404 is forced back to 200, since the status line
        // below knows only these two.
        if (Connexion.Statut != 404) Connexion.Statut = 200;
        const bool deflate = ReponseDeflatee(Connexion);
        // The text is compressed before the header is built, so Content-Length counts the
        // compressed bytes.
        if (deflate) CompressStringRawDeflate(texte);
        // Order of precedence: the handler's type first, then application/binary for a ".gadget"
        // document, then the default HTML type.
        const std::string type = service != nullptr && !service->TypeContenuReponse.empty()
                                     ? service->TypeContenuReponse
                                 : EgalSansCasse(ExtensionFichier(Connexion.Document), ".gadget")
                                     ? "application/binary"
                                     : "text/html;  charset=ISO-8859-1";
        std::string entete = Connexion.Version + (Connexion.Statut == 404 ? " 404 Not Found" : " 200 OK") +
                             "\r\nContent-Type: " + type +
                             "\r\nContent-Length: " + std::to_string(texte.size()) +
                             "\r\nPragma: no-cache\r\nCache-Control: no-cache\r\nConnection: " +
                             (Connexion.KeepAlive ? "Keep-Alive" : "Close") + "\r\n";
        if (deflate) entete += "Content-Encoding: deflate\r\n";
        entete += "\r\n";
        auto flux = std::make_unique<plateforme::TMemoryStream>();
        flux->WriteBuffer(entete.data(), static_cast<std::int64_t>(entete.size()));
        if (!texte.empty()) flux->WriteBuffer(texte.data(), static_cast<std::int64_t>(texte.size()));
        // Rewound so that SendStream reads from the first header byte.
        flux->SetPosition(0);
        Connexion.DocStream = std::move(flux);
        Connexion.SendStream();
        Connexion.WriteEventJournal();
        return;
    }
    // A registered file: the connection sends it and writes the journal line once it knows the status
    // (200, 206, 304, 404, 503). Any other decision is journaled here.
    if (Flag != hgSendDoc) Connexion.WriteEventJournal();
}

// Accepts only when three conditions hold: the connection is a TMyHttpConnection, the whitelist
// allows the POST key, and a POST keyword matches. Anything else is a journaled 404.
void TServiceWeb::SurPostDocument(THttpServer&, THttpConnection& Connexion, THttpGetFlag& Flag) {
    TMyHttpConnection* c = ConnexionDuService(Connexion);
    if (c != nullptr && CheminPostAutorise(Connexion.Path) && MotCle(TTypeRequete::POST, Connexion.Path)) {
        Flag = hgAcceptData;
        // The server has refused a Content-Length above its limit (413) before this point.
        c->Tampon.assign(static_cast<std::size_t>(std::max(0, Connexion.RequestContentLength)) + 1, '\0');
        c->NombreRecus = 0;
        Connexion.Statut = 200;
        return;
    }
    Flag = hg404;
    Connexion.Statut = 404;
    Connexion.WriteEventJournal();
    Connexion.Path.assign(1, '/');
}

// Runs at each arrival of body data. Each call reads at most the bytes still missing into the
// buffer at offset NombreRecus, so it never writes past Content-Length. A receive of zero or fewer
// bytes leaves the state unchanged for the next call.
void TServiceWeb::SurPostedData(THttpServer& Serveur, THttpConnection& Connexion, int) {
    TMyHttpConnection* c = ConnexionDuService(Connexion);
    if (c == nullptr) return;
    const std::int32_t attendus = std::max(0, Connexion.RequestContentLength);
    const std::int32_t reste = attendus - c->NombreRecus;
    if (reste > 0) {
        const std::int64_t n = Connexion.Receive(c->Tampon.data() + c->NombreRecus, reste);
        if (n <= 0) return;
        c->NombreRecus += static_cast<std::int32_t>(n);
        // Keeps the received bytes zero-terminated; index NombreRecus is at most Content-Length,
        // the buffer's last slot.
        c->Tampon[static_cast<std::size_t>(c->NombreRecus)] = '\0';
    }
    // An empty body is answered at once (the connection reports it as soon as the header is read).
    if (c->NombreRecus != attendus) return;

    Connexion.PostedDataReceived();
    // The keyword is looked up again once the body is complete; if none matches now, the request
    // ends as a journaled 404.
    TRequete* r = MotCle(TTypeRequete::POST, Connexion.Path);
    if (r == nullptr) {
        Connexion.Statut = 404;
        Connexion.WriteEventJournal();
        Connexion.Path.assign(1, '/');
        Connexion.Answer404();
        return;
    }
    std::string texte;
    if (r->OnComposePageHtml) r->OnComposePageHtml(Serveur, Connexion, texte);
    // A handler that has its answer composed elsewhere brings it later (RepondrePostDiffere).
    if (Connexion.AttendReponse()) return;
    RepondrePost(Serveur, Connexion, std::move(texte));
}

void TServiceWeb::RepondrePostDiffere(THttpConnection& Connexion, std::string Texte, bool Deflate) {
    // Does nothing when the connection is not waiting, so a repeated or late deferred answer sends
    // nothing.
    if (!Connexion.AttendReponse()) return;
    // Falls back to this component's own server when the connection reports none.
    RepondrePost(Connexion.Server() != nullptr ? *Connexion.Server() : *serveur_, Connexion, std::move(Texte),
                 Deflate);
}

void TServiceWeb::RepondrePost(THttpServer& Serveur, THttpConnection& Connexion, std::string Texte,
                               bool DejaDeflate) {
    std::string& texte = Texte;
    // A text the handler already deflated is flagged as deflated but is not compressed a second
    // time.
    const bool deflate = DejaDeflate || ReponseDeflatee(Connexion);
    // Only the exact strings "text/html" and "text/xml" are echoed; "text/xml; charset=utf-8"
    // falls back to the default type.
    const std::string type =
        Connexion.RequestContentType == "text/html" || Connexion.RequestContentType == "text/xml"
            ? Connexion.RequestContentType
            : std::string("text/html; charset=ISO-8859-1");
    if (deflate && !DejaDeflate) CompressStringRawDeflate(texte);
    std::string entete = Connexion.Version + " 200 OK\r\nContent-Type: " + type +
                         "\r\nContent-Length: " + std::to_string(texte.size()) + "\r\n";
    // The connection is announced as it will be: kept, or closed after the answer.
    entete += Connexion.KeepAlive ? "Connection: Keep-Alive\r\n" : "Connection: Close\r\n";
    if (deflate) entete += "Content-Encoding: deflate\r\n";
    entete += "\r\n";
    auto flux = std::make_unique<plateforme::TMemoryStream>();
    flux->WriteBuffer(entete.data(), static_cast<std::int64_t>(entete.size()));
    if (!texte.empty()) flux->WriteBuffer(texte.data(), static_cast<std::int64_t>(texte.size()));
    flux->SetPosition(0);
    // A waiting connection receives the stream through RepondreDiffere; otherwise the stream
    // becomes DocStream. On either path it is sent only when Rep is set.
    if (Connexion.AttendReponse()) {
        Connexion.RepondreDiffere(Connexion.Rep ? std::move(flux) : nullptr);
    } else {
        Connexion.DocStream = std::move(flux);
        if (Connexion.Rep) Connexion.SendStream();
    }
    Connexion.WriteEventJournal();
    // Unlike GET keyword answers, POST answers are added to the outgoing total: header size plus
    // body size after any compression.
    Serveur.FluxSortantTotal += static_cast<std::uint32_t>(texte.size() + entete.size());
}

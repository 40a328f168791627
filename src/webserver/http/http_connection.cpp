#include "webserver/http/http_connection.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>

#include "foundation/results/limiteur_lignes.h"
#include "foundation/results/puits_erreurs.h"
#include "foundation/system/file.h"
#include "foundation/text/majuscules_ascii.h"
#include "foundation/text/rogner.h"
#include "platform/files/etat_fichier.h"
#include "platform/limite_descripteurs.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_fichier.h"
#include "platform/streams/flux_memoire.h"
#include "webserver/http/http_server.h"
#include "webserver/http/outils_http.h"
#include "webserver/http/type_contenu.h"

namespace {

// Read from the socket at most this much ahead of what is handled.
constexpr std::size_t kEntreeMax = 64 * 1024;

THorlogeHttp& HorlogeSysteme() {
    static THorlogeHttp horloge;
    return horloge;
}

// The request's version: upper-cased and trimmed; "HTTP/1.0" unless it is 8 printable characters holding
// "HTTP/" (a version is echoed in status lines, so no control byte may pass).
std::string VersionLue(std::string_view brute) {
    std::string version = MajusculesAscii(RognerBlancs(brute));
    if (version.size() != 8 || version.find("HTTP/") == std::string::npos) return "HTTP/1.0";
    for (const char c : version)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) return "HTTP/1.0";
    return version;
}

enum class TLongueur { Nombre, PasUnNombre, TropGrand };

// A Content-Length value: one run of decimal digits, blanks around it allowed.
TLongueur LireLongueur(std::string_view texte, std::int32_t& valeur) {
    texte = RognerBlancs(texte);
    if (texte.empty()) return TLongueur::PasUnNombre;
    for (const char c : texte)
        if (c < '0' || c > '9') return TLongueur::PasUnNombre;
    std::int64_t v = 0;
    for (const char c : texte) {
        v = v * 10 + (c - '0');
        if (v > 0x7FFFFFFFLL) return TLongueur::TropGrand;
    }
    valeur = static_cast<std::int32_t>(v);
    return TLongueur::Nombre;
}

// The version word of a request line (its third word, cut as ParseRequest cuts it); empty when none.
std::string_view MotVersion(std::string_view ligne) {
    std::size_t i = ligne.find(' ');
    const auto sauter = [&] {
        while (i < ligne.size() && ligne[i] == ' ')
            ++i;
    };
    sauter();
    i = ligne.find(' ', std::min(i, ligne.size()));
    sauter();
    if (i >= ligne.size()) return {};
    const std::size_t fin = ligne.find(' ', i);
    return ligne.substr(i, fin == std::string_view::npos ? std::string_view::npos : fin - i);
}

// True when every byte of the header name is a token character.
bool NomJeton(std::string_view Nom) {
    if (Nom.empty()) return false;
    for (const char c : Nom) {
        const bool jeton = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
        if (!jeton) return false;
    }
    return true;
}

// True for a method: a token without lower-case letters (methods are case-sensitive: "get" is none).
bool MethodeValide(std::string_view Methode) {
    if (!NomJeton(Methode)) return false;
    for (const char c : Methode)
        if (c >= 'a' && c <= 'z') return false;
    return true;
}

// True for a Host value: a host name, an IPv4 address or a bracketed IPv6 one, each with an optional port,
// or nothing; no blank, "/", "?", "#", "@", control or 8-bit byte.
bool HoteValide(std::string_view Hote) {
    for (const char c : Hote) {
        const bool permis = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            std::string_view("-._~!$&'()*+,;=:[]%").find(c) != std::string_view::npos;
        if (!permis) return false;
    }
    return true;
}

// The number of blank-separated words of a request line.
std::size_t NombreMots(std::string_view Ligne) {
    std::size_t mots = 0;
    bool dansMot = false;
    for (const char c : Ligne) {
        if (c == ' ') {
            dansMot = false;
        } else if (!dansMot) {
            dansMot = true;
            ++mots;
        }
    }
    return mots;
}

// True when an option of a Connection header's comma-separated list is Option (case ignored).
bool OptionConnexion(std::string_view Valeur, std::string_view Option) {
    while (!Valeur.empty()) {
        const std::size_t virgule = Valeur.find(',');
        if (EgalSansCasse(RognerBlancs(Valeur.substr(0, virgule)), Option)) return true;
        if (virgule == std::string_view::npos) break;
        Valeur.remove_prefix(virgule + 1);
    }
    return false;
}

}  // namespace

// Never destroyed, so that a connection that outlives the others at the end of the process finds it.
TLimiteurLignes& LimiteurJournalHttp() {
    static auto* limiteur =
        new TLimiteurLignes("Connexions HTTP abandonnées : ", THttpConnection::kLignesAbandonParMinute);
    return *limiteur;
}

THttpConnection::THttpConnection() : Horloge(&HorlogeSysteme()), LimiteurJournal(&LimiteurJournalHttp()) {}

THttpConnection::~THttpConnection() = default;

void THttpConnection::Attacher(std::unique_ptr<ISocketHttp> Socket, THttpServer* Serveur) {
    socket_ = std::move(Socket);
    serveur_ = Serveur;
    const std::int64_t maintenant = Horloge->Millisecondes();
    debutAttente_ = maintenant;
    dernierOctetRecu_ = maintenant;
    dernierProgres_ = maintenant;
}

void THttpConnection::Proteger(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const std::exception& e) {
        // UTF-8, as an exception's message may be.
        SignalerErreur("HTTP", std::string("connexion abandonnée sur une erreur : ") + e.what());
        fermeture_ = true;
        if (socket_) socket_->Abandonner();
    } catch (...) {
        SignalerErreur("HTTP", "connexion abandonnée sur une erreur inconnue");
        fermeture_ = true;
        if (socket_) socket_->Abandonner();
    }
}

void THttpConnection::ConnectionDataAvailable() {
    Proteger([this] { LireEtTraiter(); });
}

void THttpConnection::SocketDataSent() {
    Proteger([this] {
        // The system took bytes it had left: the peer made room for them.
        dernierProgres_ = Horloge->Millisecondes();
        priseSignalee_ = true;
        if (socket_ && socket_->EnAttente() == 0) {
            finVidage_ = dernierProgres_;
            vidageAttendu_ = false;
        }
        if (DocStream)
            ConnectionDataSent();
        else if (!fermeture_ && EnTampon() > 0)
            LireEtTraiter();
    });
}

void THttpConnection::LireEtTraiter() {
    if (!socket_ || dansTraitement_) return;
    dansTraitement_ = true;
    struct Sortie {
        bool& drapeau;
        ~Sortie() { drapeau = false; }
    } sortie{dansTraitement_};
    // Bytes are read while little is waiting; while closing they are read and dropped.
    char tampon[16 * 1024];
    while (fermeture_ || EnTampon() < kEntreeMax) {
        const std::int64_t lus = socket_->Lire(tampon, sizeof(tampon));
        if (lus <= 0) break;
        dernierOctetRecu_ = Horloge->Millisecondes();
        if (fermeture_) continue;
        // On a new connection the header's deadline runs from its first byte, not from the accept.
        if (!octetsDepuisAttente_ && !repondu_) debutAttente_ = dernierOctetRecu_;
        octetsDepuisAttente_ = true;
        entree_.append(tampon, static_cast<std::size_t>(lus));
    }
    if (fermeture_) {
        entree_.clear();
        debutEntree_ = 0;
        return;
    }
    TraiterEntree();
    if (debutEntree_ > 0 && (debutEntree_ >= entree_.size() || debutEntree_ > kEntreeMax / 2)) {
        entree_.erase(0, debutEntree_);
        debutEntree_ = 0;
    }
    if (!socket_) return;
    const bool plein = socket_->EnAttente() > Limites.EnvoiEnAttenteMax;
    socket_->Vider();
    if (!plein && FinDesRequetes()) CloseDelayed();
    // Requests left unread while the send buffer was over its limit: when the system has just taken enough
    // of it, no drain will be signalled, so they are read in a call from the event loop (after the other
    // clients' turn); otherwise the drain brings them (SocketDataSent). After the peer's end of input no
    // arrival is signalled any more: requests the socket still holds beyond what was read (a long pipeline)
    // are read the same way once those read are handled.
    const bool aRelire = plein ? EnTampon() > 0 && socket_->EnAttente() <= Limites.EnvoiEnAttenteMax
                               : socket_->FinEntree() && EnTampon() < kEntreeMax &&
                                     socket_->OctetsArrives() && !DocStream && !attenteReponse_;
    if (aRelire && !relecturePrevue_ && !fermeture_) {
        relecturePrevue_ = true;
        socket_->Differer([this] {
            relecturePrevue_ = false;
            Proteger([this] { LireEtTraiter(); });
        });
    }
}

bool THttpConnection::FinDesRequetes() const {
    // The peer ended its input: once every request received is answered (none being answered or awaited,
    // none left in the socket), the connection closes; a request cut by the end is never answered. (Called
    // when the reading stopped for want of input, not behind a full send buffer.)
    if (!socket_ || !socket_->FinEntree() || fermeture_ || !socket_->Connecte()) return false;
    return !DocStream && !attenteReponse_ && !socket_->OctetsArrives();
}

void THttpConnection::TraiterEntree() {
    while (!fermeture_ && socket_ && socket_->Connecte() && !DocStream && !attenteReponse_ &&
           socket_->EnAttente() <= Limites.EnvoiEnAttenteMax) {
        if (aJeter_ > 0) {
            const auto jetes = static_cast<std::size_t>(std::min<std::int64_t>(aJeter_, EnTampon()));
            debutEntree_ += jetes;
            aJeter_ -= static_cast<std::int64_t>(jetes);
            if (aJeter_ > 0) break;
            continue;
        }
        if (State == hcPostedData) {
            const auto disponibles = std::min<std::int64_t>(corpsRestant_, EnTampon());
            if (AcceptPostedData && OnPostedData) {
                if (disponibles == 0 && (corpsRestant_ > 0 || corpsSignale_)) break;
                corpsSignale_ = true;
                const std::size_t avant = EnTampon();
                OnPostedData(*this, 0);
                if (State == hcPostedData && EnTampon() == avant) break;
            } else {
                // A body nobody takes is dropped.
                debutEntree_ += static_cast<std::size_t>(disponibles);
                corpsRestant_ -= disponibles;
                if (corpsRestant_ > 0) break;
                State = hcRequest;
                FinReponse();
            }
            continue;
        }
        const char* debut = entree_.data() + debutEntree_;
        const void* lf = std::memchr(debut, '\n', EnTampon());
        if (lf == nullptr) {
            VerifierLignePartielle();
            break;
        }
        const std::size_t longueur = static_cast<const char*>(lf) - debut + 1;
        const std::string_view ligne(debut, longueur);
        debutEntree_ += longueur;
        TraiterLigne(ligne, longueur);
    }
}

void THttpConnection::VerifierLignePartielle() {
    const auto enAttente = static_cast<std::int64_t>(EnTampon());
    if (State == hcRequest) {
        // The line may still end with a CR before its LF.
        if (enAttente > Limites.LigneRequeteMax + 1) Refuser("HTTP/1.0", 414, "URI Too Long");
    } else if (State == hcHeader) {
        if (std::int64_t{LenTotalHeaderRecept} + enAttente > Limites.EnteteMax)
            Refuser(Version, 431, "Request Header Fields Too Large");
    }
}

void THttpConnection::TraiterLigne(std::string_view Ligne, std::size_t LongueurBrute) {
    LenTotalHeaderRecept += static_cast<std::uint32_t>(LongueurBrute);
    if (!Ligne.empty() && Ligne.back() == '\n') Ligne.remove_suffix(1);
    if (!Ligne.empty() && Ligne.back() == '\r') Ligne.remove_suffix(1);
    if (State == hcRequest) {
        if (Ligne.empty()) return;
        if (static_cast<std::int64_t>(Ligne.size()) > Limites.LigneRequeteMax) {
            Refuser("HTTP/1.0", 414, "URI Too Long");
            return;
        }
        DebutRequete();
        RequestLine = Ligne;
        ParseRequest();
        State = hcHeader;
        // A NUL byte, a CR that does not end the line, more than method, target and version, words not
        // parted by one blank each (a blank before, after or doubled), a method that is not one.
        if (Ligne.find('\0') != std::string_view::npos || Ligne.find('\r') != std::string_view::npos ||
            NombreMots(Ligne) > 3 || Ligne.front() == ' ' || Ligne.back() == ' ' ||
            Ligne.find("  ") != std::string_view::npos || !MethodeValide(Ligne.substr(0, Ligne.find(' ')))) {
            Refuser("HTTP/1.1", 400, "Bad Request");
            return;
        }
        // The version: "HTTP/" digit "." digit, major 1; a later minor version is read as 1.1. The name is
        // in capitals: "http/1.1" is no version.
        const std::string_view version = MotVersion(Ligne);
        if (!version.empty()) {
            const auto chiffre = [](char c) { return c >= '0' && c <= '9'; };
            if (version.size() != 8 || version.compare(0, 5, "HTTP/") != 0 || !chiffre(version[5]) ||
                version[6] != '.' || !chiffre(version[7])) {
                Refuser("HTTP/1.1", 400, "Bad Request");
                return;
            }
            if (version[5] != '1') {
                Refuser("HTTP/1.1", 505, "HTTP Version Not Supported");
                return;
            }
            if (version[7] > '1') Version = "HTTP/1.1";
        }
        return;
    }
    // hcHeader.
    if (std::int64_t{LenTotalHeaderRecept} > Limites.EnteteMax) {
        Refuser(Version, 431, "Request Header Fields Too Large");
        return;
    }
    if (Ligne.empty()) {
        FinEntete();
        return;
    }
    if (++lignesEntete_ > Limites.LignesEnteteMax) {
        Refuser(Version, 431, "Request Header Fields Too Large");
        return;
    }
    // A NUL byte or a CR inside the line (a header hidden behind it), a line without ":", a name that is
    // not a token (a blank or control byte in it, an obsolete folded line).
    const std::size_t deuxPoints = Ligne.find(':');
    if (Ligne.find('\0') != std::string_view::npos || Ligne.find('\r') != std::string_view::npos ||
        deuxPoints == std::string_view::npos || !NomJeton(Ligne.substr(0, deuxPoints))) {
        Refuser(Version, 400, "Bad Request");
        return;
    }
    RequestHeader.emplace_back(Ligne);
    ExaminerLigne(Ligne);
}

void THttpConnection::DebutRequete() {
    // No longer waiting: the server does not look at it for room until this request is answered.
    if (repondu_ && serveur_ != nullptr) serveur_->ConnexionOccupee(*this);
    LenTotalHeaderRecept = 0;
    Method.clear();
    Path.clear();
    Params.clear();
    Version.clear();
    Document.clear();
    RequestContentType.clear();
    RequestContentLength = 0;
    RequestAccept.clear();
    RequestReferer.clear();
    RequestAcceptLanguage.clear();
    RequestAcceptEncoding.clear();
    RequestUserAgent.clear();
    RequestAuth.clear();
    RequestCookies.clear();
    RequestHost.clear();
    RequestHostName.clear();
    RequestHostPort.clear();
    RequestConnection.clear();
    OutsideRootFlag = false;
    AcceptPostedData = false;
    KeepAlive = false;
    RangeList.Clear();
    RequestHeader.clear();
    contentLengthVu_ = false;
    hostVu_ = false;
    xff_.clear();
    entetesTransmission_ = false;
    transmise_ = false;
    adresseClient_.clear();
    lignesEntete_ = 0;
    corpsRestant_ = 0;
    corpsSignale_ = false;
}

void THttpConnection::ParseRequest() {
    const std::string_view ligne = RequestLine;
    std::size_t i = ligne.find(' ');
    Method = MajusculesAscii(ligne.substr(0, i));
    auto sauterBlancs = [&] {
        while (i < ligne.size() && ligne[i] == ' ')
            ++i;
    };
    auto mot = [&] {
        const std::size_t debut = std::min(i, ligne.size());
        i = ligne.find(' ', debut);
        return ligne.substr(debut, i == std::string_view::npos ? std::string_view::npos : i - debut);
    };
    sauterBlancs();
    const std::string_view url = mot();
    const std::size_t question = url.find('?');
    if (question != std::string_view::npos) {
        Path = url.substr(0, question);
        Params = url.substr(question + 1);
    } else {
        Path = url;
        Params.clear();
    }
    sauterBlancs();
    Version = VersionLue(mot());
}

void THttpConnection::ExaminerLigne(std::string_view Ligne) {
    const std::size_t deuxPoints = Ligne.find(':');
    if (deuxPoints == std::string_view::npos) return;
    std::string_view valeur = Ligne.substr(deuxPoints + 1);
    while (!valeur.empty() && valeur.front() == ' ')
        valeur.remove_prefix(1);

    if (CommenceSansCasse(Ligne, "content-type:")) {
        RequestContentType = valeur;
    } else if (CommenceSansCasse(Ligne, "content-length:")) {
        std::int32_t longueur = 0;
        switch (LireLongueur(valeur, longueur)) {
            case TLongueur::PasUnNombre:
                Refuser(Version, 400, "Bad Request");
                return;
            case TLongueur::TropGrand:
                Refuser(Version, 413, "Payload Too Large");
                return;
            case TLongueur::Nombre:
                break;
        }
        if (contentLengthVu_ && longueur != RequestContentLength) {
            Refuser(Version, 400, "Bad Request");
            return;
        }
        contentLengthVu_ = true;
        RequestContentLength = longueur;
        // Refused before any byte of the body is kept.
        if (RequestContentLength > Limites.CorpsMax) Refuser(Version, 413, "Payload Too Large");
    } else if (CommenceSansCasse(Ligne, "Accept:")) {
        RequestAccept = valeur;
    } else if (CommenceSansCasse(Ligne, "Referer:")) {
        RequestReferer = valeur;
    } else if (CommenceSansCasse(Ligne, "Accept-Language:")) {
        RequestAcceptLanguage = valeur;
    } else if (CommenceSansCasse(Ligne, "Accept-Encoding:")) {
        RequestAcceptEncoding = valeur;
    } else if (CommenceSansCasse(Ligne, "User-Agent:")) {
        RequestUserAgent = valeur;
    } else if (CommenceSansCasse(Ligne, "Authorization:")) {
        RequestAuth = valeur;
    } else if (CommenceSansCasse(Ligne, "Cookie:")) {
        RequestCookies = valeur;
    } else if (CommenceSansCasse(Ligne, "Host:")) {
        if (hostVu_) {
            Refuser(Version, 400, "Bad Request");
            return;
        }
        hostVu_ = true;
        while (!valeur.empty() && (valeur.front() == ' ' || valeur.front() == '\t'))
            valeur.remove_prefix(1);
        while (!valeur.empty() && (valeur.back() == ' ' || valeur.back() == '\t'))
            valeur.remove_suffix(1);
        if (!HoteValide(valeur)) {
            Refuser(Version, 400, "Bad Request");
            return;
        }
        RequestHost = valeur;
        const std::size_t sep = valeur.find(':');
        if (sep != std::string_view::npos) {
            RequestHostName = valeur.substr(0, sep);
            RequestHostPort = valeur.substr(sep + 1, 100);
        } else {
            RequestHostName = valeur;
            RequestHostPort = serveur_ != nullptr ? serveur_->Port() : std::string();
        }
    } else if (CommenceSansCasse(Ligne, "Connection:")) {
        RequestConnection = valeur;
    } else if (CommenceSansCasse(Ligne, "Range:")) {
        // Ranges in another unit than bytes are ignored: the whole document is sent.
        const std::string_view plages = RognerBlancs(valeur);
        if (CommenceSansCasse(plages, "bytes="))
            RangeList.InitFromString(plages);
        else
            RangeList.Clear();
    } else if (CommenceSansCasse(Ligne, "Transfer-Encoding:")) {
        // Bodies come with Content-Length only.
        Refuser(Version, 501, "Unimplemented");
        WriteEventJournal();
    } else if (CommenceSansCasse(Ligne, "X-Forwarded-For:")) {
        entetesTransmission_ = true;
        xff_.emplace_back(valeur);
    } else if (CommenceSansCasse(Ligne, "Forwarded:") || CommenceSansCasse(Ligne, "X-Real-IP:")) {
        entetesTransmission_ = true;
    }
}

void THttpConnection::ResoudreAdresseClient() {
    const std::string pair = socket_ ? NormaliserAdresse(socket_->AdressePair()) : std::string();
    const bool deConfiance = ProxysDeConfiance && ProxysDeConfiance->Contient(pair);
    transmise_ = deConfiance || entetesTransmission_;
    adresseClient_ = deConfiance ? ProxysDeConfiance->AdresseClient(pair, xff_) : pair;
}

std::string THttpConnection::AdresseClient() const {
    if (!adresseClient_.empty()) return adresseClient_;
    if (!socket_) return {};
    const std::string pair = socket_->AdressePair();
    const std::string normale = NormaliserAdresse(pair);
    return normale.empty() ? pair : normale;
}

bool THttpConnection::RequeteLocale() const {
    return !transmise_ && socket_ && NormaliserAdresse(socket_->AdressePair()) == "127.0.0.1";
}

bool THttpConnection::Libre() const {
    if (!socket_ || !socket_->Connecte() || fermeture_ || dansTraitement_ || attenteReponse_ ||
        State != hcRequest || DocStream || EnTampon() > 0 || aJeter_ > 0 || socket_->EnAttente() > 0 ||
        socket_->OctetsArrives())
        return false;
    // The end of an answer that the system holds and the peer has not taken yet is still being sent: closed
    // now, it would be cut (the system sends what it holds after a close only while the peer keeps up, and
    // resets the connection once the peer sends anything). The queue is asked only when bytes were handed
    // over since it was last seen empty.
    return !(fileAConsulter_ || fileVue_ != 0) || socket_->NonPrisParPair() <= 0;
}

bool THttpConnection::Inactive() const {
    return repondu_ && Libre();
}

bool THttpConnection::ReponseEnRoute() const {
    if (!socket_ || !socket_->Connecte()) return false;
    return socket_->EnAttente() > 0 || ((fileAConsulter_ || fileVue_ != 0) && socket_->NonPrisParPair() > 0);
}

bool THttpConnection::SansPremiereRequete() const {
    return !repondu_ && !octetsDepuisAttente_ && Libre();
}

void THttpConnection::Abandonner() {
    fermeture_ = true;
    if (socket_) socket_->Abandonner();
}

void THttpConnection::FinEntete() {
    if (Version == "HTTP/1.1" && !hostVu_) {
        Refuser(Version, 400, "Bad Request");
        return;
    }
    // Held past its address's cap: served if room is made now, else told to come back.
    if (attentePlace_) {
        attentePlace_ = false;
        if (serveur_ != nullptr && !serveur_->PlaceAuPremierRequete(*this)) {
            Refuser(Version, 503, "Service Unavailable");
            return;
        }
    }
    ResoudreAdresseClient();
    const bool fermer = OptionConnexion(RequestConnection, "close");
    KeepAlive = Version == "HTTP/1.1" ? !fermer : !fermer && OptionConnexion(RequestConnection, "keep-alive");
    if (RequestContentLength != 0 || Method == "POST") {
        State = hcPostedData;
        corpsRestant_ = RequestContentLength;
        dernierOctetRecu_ = Horloge->Millisecondes();
    } else {
        State = hcRequest;
    }
    ProcessRequest();
    if (State == hcRequest && !DocStream) FinReponse();
}

void THttpConnection::FinReponse() {
    repondu_ = true;
    debutAttente_ = Horloge->Millisecondes();
    octetsDepuisAttente_ = EnTampon() > 0;
    // Waiting for its next request: the server may close it for room at its address's cap once it is idle
    // (Inactive: its peer has taken the answer whole, nothing has arrived since).
    if (serveur_ != nullptr && !fermeture_) serveur_->ConnexionEnAttente(*this);
}

void THttpConnection::ProcessRequest() {
    TriggerBeforeProcessRequest();
    if (Path.empty()) Path = "/";
    std::string decode;
    if (Path == "/") {
        Document = DocDir;
    } else {
        decode = UrlDecode(Path);
        Document = AbsolutisePath(decode.front() == '/' ? DocDir + decode : DocDir + "/" + decode);
    }
    const std::size_t d = DocDir.size();
    if (Document.size() < d)
        OutsideRootFlag = true;
    else if (Document.size() > d)
        OutsideRootFlag = Document.compare(0, d, DocDir) != 0 || Document[d] != '/';
    else
        OutsideRootFlag = Document != DocDir;

    // Only a GET may be answered with a file: every other method leaves the folder's default document
    // unread, so its request costs no look-up in the file system (a POST of the web service's function
    // calls reads its keyword from Path).
    if (Method == "GET") AjouterDocumentParDefaut();
    Statut = 404;

    // Refusal: a path that tries to leave the folder or to reach hidden names.
    const std::string_view reste = std::string_view(Document).substr(std::min(d, Document.size()));
    auto separateur = [](char c) { return c == '/' || c == '\\'; };
    bool refuse = reste.find("..") != std::string_view::npos ||
                  (reste.size() >= 2 && separateur(reste[0]) && (reste[1] == '.' || separateur(reste[1])));
    for (const char c : decode)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) refuse = true;
    if (refuse) {
        KeepAlive = false;
        Answer404();
        CloseDelayed();
        return;
    }

    if (Method == "GET") {
        ProcessGet();
    } else if (Method == "POST") {
        ProcessPost();
    } else {
        Answer501();
        WriteEventJournal();
        if (!KeepAlive) CloseDelayed();
    }
}

void THttpConnection::AjouterDocumentParDefaut() {
    if (!Document.empty() && Document.back() == '/' && TFile::Existe(Document + DefaultDoc)) {
        Document += DefaultDoc;
    } else if (DirExists(Document) && TFile::Existe(Document + "/" + DefaultDoc)) {
        Document += "/" + DefaultDoc;
    }
}

void THttpConnection::ProcessGet() {
    THttpGetFlag flag = (!OutsideRootFlag || (Options & hoAllowOutsideRoot)) ? hgSendDoc : hg403;
    TriggerGetDocument(flag);
    switch (flag) {
        case hgSendDoc:
            EnvoyerFichierDemande();
            return;
        case hgSendStream:
            SendStream();
            return;
        case hgWillSendMySelf:
            return;
        case hg404:
            Answer404();
            break;
        case hg403:
            Answer403();
            break;
        default:
            break;
    }
    if (!KeepAlive) CloseDelayed();
}

void THttpConnection::EnvoyerFichierDemande() {
    std::unique_ptr<plateforme::TStream> fichier;
    const auto ouvrir = [&] {
        try {
            fichier = std::make_unique<plateforme::TFileStream>(
                Document, plateforme::fmOpenRead | plateforme::fmShareNoLock);
        } catch (const plateforme::EStreamError&) {
            // Answered 503 below.
        }
    };
    const bool existe = TFile::Existe(Document);
    if (existe) {
        ouvrir();
        // The file is there but cannot be opened, most often for want of descriptors: the oldest idle
        // connections make room (their descriptors are closed at once), and the file is opened again.
        if (!fichier && serveur_ != nullptr && plateforme::DescripteursEpuises() &&
            serveur_->LibererDescripteurs("ouverture d'un fichier pour " + AdresseClient()) > 0)
            ouvrir();
    }
    if (!fichier) {
        if (existe) {
            // Still not open: the client is told to come back.
            Refuser(Version, 503, "Service Unavailable");
        } else {
            Statut = 404;
            Answer404();
            if (!KeepAlive) CloseDelayed();
        }
        WriteEventJournal();
        return;
    }
    if (NonModifie()) {
        fichier.reset();
        Answer304();
        WriteEventJournal();
        if (!KeepAlive) CloseDelayed();
        return;
    }
    Statut = 200;
    EnvoyerDocument(std::move(fichier));
    WriteEventJournal();
}

bool THttpConnection::NonModifie() const {
    const std::string extension = MinusculesAscii(ExtensionFichier(Document));
    if (extension != ".js" && extension != ".css" && extension != ".png") return false;
    std::optional<std::string_view> date;
    for (const std::string& ligne : RequestHeader) {
        const std::string_view l = ligne;
        // A validator of its own makes the date ignored.
        if (CommenceSansCasse(l, "If-None-Match:")) return false;
        if (CommenceSansCasse(l, "If-Modified-Since:")) date = RognerBlancs(l.substr(l.find(':') + 1));
    }
    if (!date) return false;
    const std::int64_t maintenant = Horloge->SecondesUnix();
    const std::optional<std::int64_t> depuis = LireDateHttp(*date, maintenant);
    // A date that cannot be read, or one in the future, is no validator.
    if (!depuis || *depuis > maintenant) return false;
    const std::optional<std::int64_t> ecrit = plateforme::DateModificationFichier(Document);
    return ecrit && *ecrit <= *depuis;
}

std::string THttpConnection::EnteteConnexion() const {
    return KeepAlive ? "Connection: Keep-Alive\r\n" : "Connection: Close\r\n";
}

void THttpConnection::ProcessPost() {
    THttpGetFlag flag = (!OutsideRootFlag || (Options & hoAllowOutsideRoot)) ? hg404 : hg403;
    AcceptPostedData = false;
    TriggerPostDocument(flag);
    switch (flag) {
        case hg404:
            Answer404();
            break;
        case hg403:
            Answer403();
            break;
        case hgAcceptData:
            AcceptPostedData = true;
            return;
        default:
            break;
    }
    if (!KeepAlive) CloseDelayed();
}

void THttpConnection::PostedDataReceived() {
    State = hcRequest;
    // What the handler left of the body is dropped, never read as a request.
    aJeter_ += corpsRestant_;
    corpsRestant_ = 0;
    if (!DocStream) FinReponse();
}

void THttpConnection::RepondreDiffere(std::unique_ptr<plateforme::TStream> Reponse) {
    if (!attenteReponse_) return;
    attenteReponse_ = false;
    Proteger([&] {
        if (Reponse) {
            DocStream = std::move(Reponse);
            SendStream();
            return;
        }
        // No answer: the requests that waited are read now, from the event loop.
        FinReponse();
        if (socket_) socket_->Differer([this] { Proteger([this] { LireEtTraiter(); }); });
    });
}

std::int64_t THttpConnection::Receive(void* Tampon, std::int64_t Taille) {
    if (State != hcPostedData || Taille <= 0) return 0;
    const auto n = std::min<std::int64_t>({Taille, corpsRestant_, static_cast<std::int64_t>(EnTampon())});
    if (n <= 0) return 0;
    std::memcpy(Tampon, entree_.data() + debutEntree_, static_cast<std::size_t>(n));
    debutEntree_ += static_cast<std::size_t>(n);
    corpsRestant_ -= n;
    return n;
}

void THttpConnection::CloseDelayed() {
    if (fermeture_) return;
    fermeture_ = true;
    debutFermeture_ = Horloge->Millisecondes();
    if (socket_) socket_->FermerEnvoi();
}

void THttpConnection::ObserverPrise(std::int64_t Maintenant) {
    if (!socket_ || !socket_->Connecte()) return;
    // The system's queue is asked from a hand-over until it is seen empty, and while the send buffer holds
    // bytes the system left: an idle connection costs no call.
    const std::int64_t laisses = socket_->EnAttentePair();
    const bool consulter = fileAConsulter_ || fileVue_ != 0 || laisses > 0;
    std::int64_t file = 0;
    if (consulter) file = socket_->NonPrisParPair();
    fileAConsulter_ = false;
    // The queue shrinks only as the peer acknowledges bytes; it grows when the system takes more of the send
    // buffer, which is notified (SocketDataSent) and counts already. Between two observations it may have
    // shrunk and grown back: the system's count of bytes acknowledged tells, where it can.
    bool pris = false;
    if (fileVue_ > 0 && file >= 0 && file < fileVue_) {
        pris = true;
        prisVus_ += fileVue_ - file;
    }
    // The count of bytes acknowledged moves only while the system holds bytes for the peer, and is of use
    // only for an answer it did not take whole (acquittesDebut_): asked only then, so that an idle kept-alive
    // connection, and an answer handed over whole, cost no such call.
    if (consulter && acquittesDebut_ >= 0) {
        const std::int64_t acquittes = socket_->PrisParPair();
        if (acquittes >= 0 && acquittesVus_ >= 0 && acquittes > acquittesVus_) pris = true;
        acquittesVus_ = acquittes;
    }
    if (pris) dernierProgres_ = Maintenant;
    fileVue_ = file;
    retenusVus_ = laisses + std::max<std::int64_t>(file, 0);
    // The first bytes of an answer go into the peer's receive buffer whether its reader reads or not; a
    // peer that takes more later, since an observation kPremiersOctetsMs or more after the answer started,
    // has a reader that reads.
    if ((pris || priseSignalee_) && observationReponse_ - debutReponse_ >= kPremiersOctetsMs) reprise_ = true;
    priseSignalee_ = false;
    observationReponse_ = Maintenant;
    // Nothing waits for the peer: the send deadline starts when the system first leaves bytes, not when they
    // were written (they may wait for this server's own turn before they are offered).
    if (retenusVus_ == 0) dernierProgres_ = Maintenant;
    // The system's queue empty while the send buffer holds bytes it left: the peer took all it was given,
    // and the rest waits for this server's own hand-over (an event loop too busy to make it), not for the
    // peer.
    if (laisses > 0 && file == 0) dernierProgres_ = Maintenant;
}

std::int64_t THttpConnection::PrisDepuisReponse() const {
    const std::int64_t acquittes = socket_ && acquittesDebut_ >= 0 ? socket_->PrisParPair() : -1;
    if (acquittes >= 0 && acquittesDebut_ >= 0) return std::max<std::int64_t>(acquittes - acquittesDebut_, 0);
    return prisVus_;
}

TReponseTenue THttpConnection::Tenue() const {
    TReponseTenue t;
    t.Octets = MemoireReponse();
    t.Debut = debutReponse_;
    t.Pris = PrisDepuisReponse();
    t.Reprise = reprise_;
    t.PairRetient = PairRetient();
    return t;
}

bool THttpConnection::PairRetient() const {
    return socket_ && socket_->Connecte() && (retenusVus_ > 0 || socket_->EnAttentePair() > 0);
}

std::int64_t THttpConnection::MemoireReponse() const {
    if (!socket_ || !socket_->Connecte()) return 0;
    std::int64_t octets = socket_->EnAttente();
    if (auto* memoire = dynamic_cast<plateforme::TCustomMemoryStream*>(DocStream.get()))
        octets += memoire->Size();
    return octets;
}

void THttpConnection::VerifierDelais(std::int64_t Maintenant) {
    if (!socket_ || !socket_->Connecte()) return;
    ObserverPrise(Maintenant);
    const std::int64_t retenus = retenusVus_;
    // Bytes not taken by the peer yet, the system's queue included.
    const std::int64_t enAttente = socket_->EnAttente() + std::max<std::int64_t>(fileVue_, 0);
    // A drain that no notification reported (a hand-over the socket deferred, the system's queue taken by
    // the peer) is noted when seen.
    if (enAttente > 0) {
        vidageAttendu_ = true;
    } else if (vidageAttendu_) {
        vidageAttendu_ = false;
        finVidage_ = std::max(finVidage_, Maintenant);
    }
    const char* delai = nullptr;
    if (retenus > 0) {
        if (Maintenant - dernierProgres_ >= Limites.DelaiEcritureMs) delai = "délai d'écriture";
    } else if (enAttente > 0 || DocStream || attenteReponse_) {
        // An answer being composed or handed over: this side's work, no deadline.
    } else if (fermeture_) {
        // The peer's close, from the hand-over of the last byte (the sending side is shut down then).
        if (Maintenant - std::max(debutFermeture_, finVidage_) >= Limites.DelaiInactiviteMs)
            delai = "délai de fermeture";
    } else if (State == hcPostedData) {
        if (Maintenant - dernierOctetRecu_ >= Limites.DelaiInactiviteMs) delai = "délai du corps";
    } else {
        const bool rien = State == hcRequest && !octetsDepuisAttente_;
        std::int64_t attente = Limites.DelaiEnteteMs;
        const char* nom = "délai d'en-tête";
        if (rien && repondu_) {
            attente = std::min(Limites.DelaiEnteteMs, Limites.DelaiInactiviteMs);
            nom = "délai d'inactivité";
        } else if (rien) {
            attente = Limites.DelaiPremiereRequeteMs;
            nom = "délai de première requête";
        }
        // Bytes that have arrived and wait for their notification (a busy event loop) are a request begun.
        if (Maintenant - DebutAttente() >= attente && !(rien && socket_->OctetsArrives())) delai = nom;
    }
    if (delai != nullptr) Lacher(delai);
}

void THttpConnection::Lacher(const char* Raison, bool Arret) {
    fermeture_ = true;
    if (!socket_) return;
    // What the peer has not taken: the bytes of the send buffer, those the system still holds for it (sent or
    // not, unacknowledged), and the rest of a document being sent. An answer of which any byte is missing is
    // journaled, and the connection is then reset, so that the peer gets none of the bytes counted: a plain
    // close would let the system go on delivering its queue (to a reader still taking it at the server's
    // stop) after the line had called them lost.
    const bool connecte = socket_->Connecte();
    const std::int64_t enAttente = connecte ? socket_->EnAttente() : 0;
    const std::int64_t file = connecte ? std::max<std::int64_t>(socket_->NonPrisParPair(), 0) : 0;
    // At the server's stop, an answer handed whole to the system reaches a reader that goes on taking it.
    const bool livreParLeSysteme = Arret && enAttente == 0 && !DocStream && !attenteReponse_;
    if (!livreParLeSysteme && (enAttente > 0 || file > 0 || DocStream || attenteReponse_)) {
        const std::int64_t perdus =
            enAttente + file + (DocStream ? std::max<std::int64_t>(DocSize - DataSent, 0) : 0);
        // "au délai d'écriture", "à l'arrêt du serveur".
        const char c = Raison[0];
        const bool voyelle = c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
        const std::string ligne = std::string("connexion de ") + AdresseClient() + " abandonnée " +
                                  (voyelle ? "à l'" : "au ") + Raison + " : réponse en attente, " +
                                  std::to_string(perdus) + " octet(s) non remis";
        if (LimiteurJournal != nullptr)
            LimiteurJournal->Journaliser(Raison, ligne,
                                         [](const std::string& l) { SignalerErreur("HTTP", l); });
        socket_->Rompre();
        return;
    }
    socket_->Abandonner();
}

void THttpConnection::Refuser(std::string_view VersionReponse, int Code, std::string_view Raison) {
    const std::string statut = std::to_string(Code) + " " + std::string(Raison);
    // A refusal for want of room reaches browsers too (a page, its files): the busy answer's French page, and
    // when to come back.
    const bool occupe = Code == 503;
    const std::string& corps = occupe ? THttpServer::PageOccupe() : statut;
    Statut = Code;
    SendHeader(std::string(VersionReponse) + " " + statut +
               "\r\nContent-Type: " + (occupe ? THttpServer::kTypePageOccupe : "text/plain") +
               "\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n" +
               (occupe ? "Retry-After: " + std::to_string(THttpServer::kReessaiSecondes) + "\r\n" : "") +
               "Connection: close\r\n\r\n" + corps);
    CloseDelayed();
}

void THttpConnection::Answer404() {
    const std::string& corps = THttpServer::PageIntrouvable();
    SendHeader((Version.empty() ? std::string("HTTP/1.0") : Version) + " 404 Not Found\r\nContent-Type: " +
               THttpServer::kTypePageOccupe + "\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n" +
               EnteteConnexion() + "\r\n" + corps);
}

void THttpConnection::Answer403() {
    Statut = 403;
    const std::string corps =
        "<HTML><HEAD><TITLE>403 Forbidden</TITLE></HEAD><BODY><H1>403 Forbidden</H1>The requested URL " +
        TextToHtmlText(Path) + " is Forbidden on this server.<P></BODY></HTML>\r\n";
    SendHeader(Version + " 403 Forbidden\r\nContent-Type: text/html\r\nContent-Length: " +
               std::to_string(corps.size()) + "\r\n\r\n" + corps);
}

void THttpConnection::Answer501() {
    Statut = 501;
    SendHeader(Version + " 501 Unimplemented\r\nContent-Type: text/plain\r\nContent-Length: 17\r\n\r\n" +
               "501 Unimplemented");
}

void THttpConnection::Answer304() {
    Statut = 304;
    SendHeader(Version + " 304 Not Modified\r\n" + EnteteConnexion() + "\r\n");
}

void THttpConnection::TriggerGetDocument(THttpGetFlag& Flag) {
    if (OnGetDocument) OnGetDocument(*this, Flag);
}

void THttpConnection::TriggerHeadDocument(THttpGetFlag& Flag) {
    if (OnHeadDocument) OnHeadDocument(*this, Flag);
}

void THttpConnection::TriggerPostDocument(THttpGetFlag& Flag) {
    if (OnPostDocument) OnPostDocument(*this, Flag);
}

void THttpConnection::TriggerHttpRequestDone() {
    if (OnHttpRequestDone) OnHttpRequestDone(*this);
}

void THttpConnection::TriggerBeforeProcessRequest() {
    if (OnBeforeProcessRequest) OnBeforeProcessRequest(*this);
}

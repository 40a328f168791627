// The sending half of THttpConnection: file and stream answers, in chunks as the socket drains.
#include <algorithm>
#include <stdexcept>

#include "foundation/text/rogner.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_fichier.h"
#include "platform/streams/flux_memoire.h"
#include "webserver/http/date_http.h"
#include "webserver/http/debordement_reponses.h"
#include "webserver/http/deflate_brut.h"
#include "webserver/http/http_connection.h"
#include "webserver/http/http_server.h"
#include "webserver/http/outils_http.h"
#include "webserver/http/type_contenu.h"

std::string THttpConnection::CreateHttpHeader(std::string_view Version, int Statut,
                                              std::string_view ContentType, std::int64_t TailleComplete,
                                              std::int64_t Taille, const THttpRangeList& Ranges) {
    const std::string version(Version);
    const std::string type(ContentType);
    switch (Statut) {
        case 200:
            return version + " 200 OK\r\nContent-Type: " + type +
                   "\r\nContent-Length: " + std::to_string(Taille) + "\r\nAccept-Ranges: bytes\r\n";
        case 416:
            // The answer has no body; its length is said so that a kept-alive client does not wait for one.
            return version + " 416 Request range not satisfiable\r\nContent-Length: 0\r\n";
        case 206:
            if (Ranges.Count() == 1)
                return version + " 206 Partial Content\r\nContent-Type: " + type +
                       "\r\nContent-Length: " + std::to_string(Taille) + "\r\nContent-Range: bytes " +
                       Ranges[0].GetContentRangeString(TailleComplete) + "\r\n";
            return version + " 206 Partial Content\r\nContent-Type: multipart/byteranges; boundary=" +
                   std::string(kHttpBoundary) + "\r\nContent-Length: " + std::to_string(Taille) + "\r\n";
        default:
            throw std::logic_error("Unexpected ProtoNumber in CreateHttpHeader");
    }
}

void THttpConnection::SendDocument() {
    EnvoyerDocument(std::make_unique<plateforme::TFileStream>(
        Document, plateforme::fmOpenRead | plateforme::fmShareNoLock));
}

void THttpConnection::EnvoyerDocument(std::unique_ptr<plateforme::TStream> Fichier) {
    const bool deflater = deflate && RequestAcceptEncoding.find("deflate") != std::string::npos &&
                          RequestUserAgent.find("MSIE 6.0") == std::string::npos;
    int statut = 200;
    DocFileDate = FileDate(Document);
    DocContentType = DocumentToContentType(Document);
    DocStream.reset();
    std::unique_ptr<plateforme::TStream> flux = std::move(Fichier);
    if (deflater) {
        const std::int64_t taille = flux->Size();
        if (taille > 0x7FFFFFFF) throw plateforme::EReadError("Document trop grand pour être compressé");
        std::vector<std::uint8_t> brut(static_cast<std::size_t>(taille));
        flux->SetPosition(0);
        flux->ReadBuffer(brut.data(), taille);
        std::vector<std::uint8_t> compresse;
        CompressRawDeflate(brut.data(), brut.size(), compresse);
        auto memoire = std::make_unique<plateforme::TMemoryStream>();
        memoire->WriteBuffer(compresse.data(), static_cast<std::int64_t>(compresse.size()));
        memoire->SetPosition(0);
        flux = std::move(memoire);
    }
    const std::int64_t taille = flux->Size();
    if (taille > 0x7FFFFFFF) throw plateforme::EReadError("Document trop grand");
    // Ranges that overlap or ask more bytes than the file holds are not served: the whole file goes, once;
    // so it does when an If-Range does not name this very version of the file.
    if (!RangeList.Empty() && (RangeList.Amplifiees(taille) || !SiPlageValide())) RangeList.Clear();
    if (!RangeList.Empty()) {
        std::unique_ptr<THttpRangeStream> ranges = RangeList.CreateRangeStream(flux, DocContentType, taille);
        if (ranges) {
            flux = std::move(ranges);
            flux->SetPosition(0);
            statut = 206;
        } else {
            statut = 416;
        }
    }
    Statut = statut;
    if (statut == 416) flux = std::make_unique<plateforme::TMemoryStream>();
    const bool plages = statut != 200;
    DocStream = std::move(flux);
    DocSize = static_cast<std::int32_t>(plages ? DocStream->Size() : taille);
    DataSent = 0;
    if (!PlaceAccordee()) return;

    std::string entete = CreateHttpHeader(Version, statut, DocContentType, taille, DocSize, RangeList);
    if (deflater) entete += "Content-Encoding: deflate\r\n";
    if (DocFileDate != 0) entete += "Last-Modified: " + RFC1123_Date(DocFileDate) + " GMT\r\n";
    entete += "Expires: " + RFC1123_Date(DateExpiration(Horloge->SecondesUnix())) + " GMT\r\n";
    entete += KeepAlive ? "Connection: Keep-Alive\r\n" : "Connection: Close\r\n";
    entete += "\r\n";
    SendHeader(entete);
    if (serveur_ != nullptr)
        serveur_->FluxSortantTotal +=
            static_cast<std::uint32_t>(entete.size()) + static_cast<std::uint32_t>(DocSize);
    DemarrerEnvoi();
}

bool THttpConnection::SiPlageValide() const {
    // No entity tag is ever sent, so none matches; a date matches when it is the Last-Modified text sent.
    const std::string modifie = DocFileDate != 0 ? RFC1123_Date(DocFileDate) + " GMT" : std::string();
    for (const std::string& ligne : RequestHeader) {
        const std::string_view l = ligne;
        if (!CommenceSansCasse(l, "If-Range:")) continue;
        const std::string_view valeur = RognerBlancs(l.substr(l.find(':') + 1));
        if (modifie.empty() || valeur != modifie) return false;
    }
    return true;
}

void THttpConnection::SendStream() {
    if (!DocStream) DocStream = std::make_unique<plateforme::TMemoryStream>();
    DocStream->SetPosition(0);
    const std::int64_t taille = DocStream->Size();
    if (taille > 0x7FFFFFFF) throw plateforme::EReadError("Flux de réponse trop grand");
    DocSize = static_cast<std::int32_t>(taille);
    // Nothing of this answer is sent yet: the server may move it to disk before it starts (PlaceAccordee),
    // from its first byte, whatever the previous answer of the connection left here.
    DataSent = 0;
    if (!PlaceAccordee()) return;
    DemarrerEnvoi();
}

bool THttpConnection::PlaceAccordee() {
    if (!DocStream || serveur_ == nullptr || serveur_->PlacePourReponse(*this, MemoireReponse())) return true;
    DocStream.reset();
    Refuser(Version, 503, "Service Unavailable");
    return false;
}

std::int64_t THttpConnection::MemoireDebordable() const {
    auto* memoire = dynamic_cast<plateforme::TCustomMemoryStream*>(DocStream.get());
    if (memoire == nullptr || memoire->Memory() == nullptr || DataSent >= DocSize) return 0;
    return memoire->Size();
}

bool THttpConnection::DeborderReponse(const std::string& Dossier, std::string& Raison) {
    auto* memoire = dynamic_cast<plateforme::TCustomMemoryStream*>(DocStream.get());
    // As the send loop reads it: from its own bytes, DataSent of DocSize sent.
    if (MemoireDebordable() == 0 || memoire->Size() < DocSize) return false;
    try {
        DocStream = ::DeborderReponse(*memoire, DataSent, Dossier);
    } catch (const std::exception& e) {
        Raison = e.what();
        return false;
    }
    return true;
}

std::int64_t THttpConnection::DisqueReponse() const {
    const auto* disque = dynamic_cast<const TFluxDebordement*>(DocStream.get());
    return disque != nullptr ? disque->OctetsDisque() : 0;
}

void THttpConnection::DemarrerEnvoi() {
    if (DocBuf.empty())
        DocBuf.resize(static_cast<std::size_t>(std::max<std::int64_t>(Limites.TailleTampon, 512)));
    DataSent = 0;
    // What the peer takes of this answer is counted from here (the memory bound judges by it).
    debutReponse_ = Horloge->Millisecondes();
    acquittesDebut_ = -1;
    acquittesVus_ = -1;
    prisVus_ = 0;
    priseSignalee_ = false;
    observationReponse_ = debutReponse_;
    reprise_ = false;
    const std::int64_t avant = socket_ ? socket_->EnAttente() : 0;
    ConnectionDataSent();
    // The system's count of bytes acknowledged is asked only for an answer it did not take whole: one it
    // took whole costs no call. The count at the answer's start is then what it counts now less what it
    // acknowledged of the bytes of the answer it took (those it took and no longer holds).
    if (socket_ && socket_->Connecte() && (DocStream || socket_->EnAttente() > 0)) {
        const std::int64_t acquittes = socket_->PrisParPair();
        if (acquittes >= 0) {
            const std::int64_t remis = avant + DataSent - socket_->EnAttente();
            const std::int64_t file = socket_->NonPrisParPair();
            const std::int64_t acquittesReponse = file >= 0 ? std::max<std::int64_t>(remis - file, 0) : 0;
            acquittesDebut_ = std::max<std::int64_t>(acquittes - acquittesReponse, 0);
            // What the peer acknowledges from the answer's start is a taking, the first observation
            // included: the event loop may have been too busy to look for long while the peer took what the
            // system held (the reader's Reprise still needs a taking seen after its first moments,
            // ObserverPrise).
            acquittesVus_ = acquittesDebut_;
        }
    }
    // An answer that waits for its peer now holds memory: the server keeps the total bounded.
    if (DocStream && serveur_ != nullptr) serveur_->ReponseEnAttente(*this);
}

void THttpConnection::ConnectionDataSent() {
    if (!DocStream || !socket_) return;
    if (dansEnvoi_) {
        relancerEnvoi_ = true;
        return;
    }
    dansEnvoi_ = true;
    struct Sortie {
        bool& drapeau;
        ~Sortie() { drapeau = false; }
    } sortie{dansEnvoi_};
    const auto tampon = static_cast<std::int64_t>(DocBuf.size());
    do {
        relancerEnvoi_ = false;
        if (DocSize <= 0) socket_->Vider();
        // A file leaves straight from the system while the socket takes it; a chunk it does not take is read
        // and queued, and the socket's drain brings the next one.
        auto* fichier = dynamic_cast<plateforme::TFileStream*>(DocStream.get());
        // An answer in memory (every answer composed by the service) goes from its own bytes, sent from the
        // first, without a copy through DocBuf.
        auto* memoire = dynamic_cast<plateforme::TCustomMemoryStream*>(DocStream.get());
        while (DataSent < DocSize && socket_->EnAttente() < tampon) {
            const std::int64_t n = std::min<std::int64_t>(tampon, DocSize - DataSent);
            if (memoire != nullptr && memoire->Memory() != nullptr && memoire->Size() >= DocSize) {
                const auto* octets = reinterpret_cast<const char*>(memoire->Memory()) + DataSent;
                DataSent += static_cast<std::int32_t>(n);
                if (socket_->Connecte()) {
                    Ecrire(std::string_view(octets, static_cast<std::size_t>(n)));
                    socket_->Vider();
                }
                continue;
            }
            if (fichier != nullptr && socket_->Connecte()) {
                const std::int64_t envoyes = socket_->EnvoyerFichier(fichier->Descripteur(), DataSent, n);
                if (envoyes > 0) {
                    DataSent += static_cast<std::int32_t>(envoyes);
                    dernierProgres_ = Horloge->Millisecondes();
                    fileAConsulter_ = true;
                    continue;
                }
                DocStream->SetPosition(DataSent);
            }
            DocStream->ReadBuffer(DocBuf.data(), n);
            DataSent += static_cast<std::int32_t>(n);
            if (socket_->Connecte()) {
                Ecrire(std::string_view(DocBuf.data(), static_cast<std::size_t>(n)));
                socket_->Vider();
            }
        }
    } while (relancerEnvoi_);
    if (DataSent >= DocSize) FinEnvoi();
}

void THttpConnection::FinEnvoi() {
    DocStream.reset();
    if (!KeepAlive) CloseDelayed();
    socket_->Vider();
    FinReponse();
    socket_->Differer([this] {
        Proteger([this] {
            TriggerHttpRequestDone();
            LireEtTraiter();
        });
    });
}

void THttpConnection::SendHeader(std::string_view Texte) {
    Ecrire(Texte);
}

void THttpConnection::Ecrire(std::string_view Octets) {
    if (!socket_ || Octets.empty()) return;
    // Bytes offered while the system holds back none start the send deadline's count afresh.
    if (socket_->EnAttentePair() == 0) dernierProgres_ = Horloge->Millisecondes();
    fileAConsulter_ = true;
    socket_->Ecrire(Octets.data(), static_cast<std::int64_t>(Octets.size()));
}

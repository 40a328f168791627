/*
 * Carries the client/server component's traffic over a UDP and a TCP communication that it owns,
 * wiring their events to its own and registering the stream and message orders on TCP. A received
 * stream starts with CM_STREAM_PRET; chunk requests then go out in a window that widens on each
 * full chunk and falls back to a single request on a short one. Each chunk answers the oldest
 * request outstanding, is inflated into a TInflation block, and the whole is handed to LireStream
 * once the announced total is in. Served streams are compressed into emission_ and read in place
 * per chunk, with the verification service kept off meanwhile through CompterTransfert. The
 * synchronous order waits in nested event loops listed in boucles_, which ReveillerAttente quits
 * when an answer arrives or TCP goes down; failures of orders travel back as
 * TOrdreDeclencherException.
 */
#include "clientserver/session/ks_client_serveur.h"

#include <zlib.h>

#include <QEventLoop>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "clientserver/codec/octets_le.h"
#include "clientserver/network/module_reseau.h"
#include "clientserver/transport/boucle_imbriquee.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/results/eresultat.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/services/service_verification.h"
#include "i18n/dictionnaire.h"
#include "platform/application_plateforme.h"
#include "platform/interface_utilisateur.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_memoire.h"
#include "platform/streams/flux_vue.h"

// Publishes the exception order's two properties: the error (a TErreur) at index 0 and a
// serializable exception object at index 1; RepondreOrdreReseau and ExecuterOrdreRecu send this
// order instead of a reply that failed.
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TOrdreDeclencherException, TCommandeReseau,
                                 Publiee("ErreurPourException", TypesPublies::Classe<TErreur>(), 0),
                                 Publiee("ExceptionSerialisable", TypesPublies::Objet, 1))
TV_DEFINIR_CLASSE(TKsClientServeur, TObjetInterfacable)

// The inflation of a received stream, chunk by chunk, straight into the block that LireStream then reads
// (through a view: nothing is copied unless the reader writes).
struct TKsClientServeur::TInflation {
    // The zlib state: Inflater points next_in and next_out anew on each call and reads avail_in
    // and avail_out afterwards to learn what inflate took and gave.
    z_stream z{};
    bool pret = false;   // inflateInit done
    bool fini = false;   // the end of the zlib stream was reached (what follows is ignored)
    bool echec = false;  // damaged, or past the size limit, or no memory for it
    std::string raison;  // why, when echec
    // The most inflated bytes accepted (TailleMaxDecompression from TraiterStreamPret); Agrandir
    // and Inflater allow room for one byte more, which is how a stream that passes it is seen.
    std::uint64_t limite = 0;
    struct Liberer {
        // free matches the realloc used in Agrandir; the null pointer held before the first block
        // is harmless to free.
        void operator()(std::uint8_t* p) const noexcept { std::free(p); }
    };
    // The inflated bytes (taille of them) in a block of capacite bytes, from malloc so that growing a large
    // block can move its pages instead of copying them.
    std::unique_ptr<std::uint8_t, Liberer> bloc;
    // taille never exceeds capacite; the bytes from taille up to capacite are room not yet
    // written.
    std::uint64_t taille = 0;
    std::uint64_t capacite = 0;
    std::uint64_t prevue = 0;  // the room of the first block: the inflated size foreseen
    // Compresse: the compressed size announced by the peer, not yet checked against what it sends: the
    // room foreseen from it is bounded (kPrevueMax) so that an announced size alone never reserves more.
    TInflation(std::uint64_t Limite, std::uint64_t Compresse)
        : limite(Limite), prevue(std::min(Compresse, kPrevueMax / kRapportPrevu) * kRapportPrevu) {
        // prevue is min(Compresse, 16 MiB) times 16: an announced 1000 bytes foresees 16000, and
        // 100 MiB is first cut to 16 MiB, foreseeing 256 MiB; a zero announcement foresees
        // nothing, leaving the doubling rule alone. A failed init marks the inflation failed at
        // once, so Inflater takes nothing and the end of the transfer reports this raison.
        pret = inflateInit(&z) == Z_OK;
        echec = !pret;
        if (echec) raison = "zlib indisponible";
    }
    ~TInflation() {
        // inflateEnd only after a successful init; copying is deleted below because the z_stream
        // and the block must have a single owner.
        if (pret) inflateEnd(&z);
    }
    TInflation(const TInflation&) = delete;
    TInflation& operator=(const TInflation&) = delete;

    // A stream inflates to about ten times its compressed size: the first block has room for sixteen
    // times, so that the block seldom grows (each growth may copy what it holds). Room not written to
    // takes no memory when the block is fresh.
    static constexpr std::uint64_t kRapportPrevu = 16;
    // Past 256 MiB foreseen, the block grows by doubling as the stream really inflates.
    static constexpr std::uint64_t kPrevueMax = std::uint64_t{256} << 20;

    // Room for at least Minimum more bytes (the size foreseen first, then doubling, never past one byte
    // over the limit, which is enough to see a stream pass it); false when the memory cannot be had.
    bool Agrandir(std::uint64_t Minimum) {
        if (capacite - taille >= Minimum) return true;
        const std::uint64_t plafond = limite < UINT64_MAX ? limite + 1 : limite;
        // Example: limite 1000, empty block, Minimum 1001: voulue = max(1001, 0, 65536) = 65536,
        // then cut to the ceiling 1001; prevue 16000 is also cut to 1001, so the block gets
        // exactly 1001 bytes.
        std::uint64_t voulue = std::max({taille + Minimum, capacite * 2, std::uint64_t{65536}});
        voulue = std::min(voulue, plafond);
        // When the ceiling leaves less than the room asked, or the size is past what size_t holds,
        // nothing is allocated and the caller treats it as a memory failure.
        if (voulue > SIZE_MAX || voulue < taille + Minimum) return false;
        void* nouveau = nullptr;
        // The size foreseen is only a wish: where it cannot be had, the doubling will do.
        if (prevue > voulue && prevue <= SIZE_MAX && capacite == 0) {
            const std::uint64_t large = std::min(prevue, plafond);
            nouveau = std::realloc(bloc.get(), static_cast<std::size_t>(large));
            if (nouveau != nullptr) voulue = large;
        }
        // On failure realloc leaves the former block untouched and still owned by bloc, so
        // returning false loses nothing already inflated.
        if (nouveau == nullptr) nouveau = std::realloc(bloc.get(), static_cast<std::size_t>(voulue));
        if (nouveau == nullptr) return false;
        (void)bloc.release();  // realloc has taken the former block over
        bloc.reset(static_cast<std::uint8_t*>(nouveau));
        capacite = voulue;
        return true;
    }
};

namespace {

// Marks a request whose answer is to be dropped; such entries stay in demandes_ so that answers,
// which come in request order, still pair with the right request.
constexpr std::uint32_t kPerimee = UINT32_MAX;

// A copy of the formatter's bytes; a formatter without memory gives an empty vector.
std::vector<std::uint8_t> Contenu(TBinaryFormatter& F) {
    const std::uint8_t* m = F.GetMemoire();
    return m == nullptr ? std::vector<std::uint8_t>{} : std::vector<std::uint8_t>(m, m + F.GetTaille());
}

// A formatter holding a copy of Donnees, rewound to 0, with DeclencherExceptions on, the same
// setting EnvoyerOrdreReseauSynchrone gives the formatter it hands to LireReponse; Taille 0 writes
// nothing. The caller owns it.
std::unique_ptr<TBinaryFormatter> Lecteur(const std::uint8_t* Donnees, std::uint32_t Taille) {
    auto f = std::make_unique<TBinaryFormatter>(nullptr, nullptr, false);
    if (Taille > 0) f->Ecrire(Donnees, static_cast<std::int32_t>(Taille));
    f->SetPosition(0);
    f->DeclencherExceptions = true;
    return f;
}

}  // namespace

// ---- TOrdreDeclencherException ----------------------------------------------------------------------------

TOrdreDeclencherException* TOrdreDeclencherException::DepuisException(const std::exception& E) {
    // The caller owns the returned order. The error text is the class name, " : ", then what(): an
    // EResultat gives its own class name, any other std::exception gives "Exception", so
    // std::runtime_error("x") yields "Exception : x".
    auto* o = new TOrdreDeclencherException();
    // Read by the destructor, which clears the serializable exception of such an order when it
    // belongs to a network list.
    o->exceptionDuDeclencheur_ = true;
    std::string classe = "Exception";
    if (const auto* r = dynamic_cast<const EResultat*>(&E)) classe = r->ClassName();
    o->SetErreurPourException(TErreur::Creer(classe + " : " + E.what()));
    // No serializable exception object is attached: only the error's text travels.
    o->SetExceptionSerialisable(nullptr);
    return o;
}

TOrdreDeclencherException::~TOrdreDeclencherException() {
    if (exceptionDuDeclencheur_ && ListeReseau() != nullptr) SetExceptionSerialisable(nullptr);
}

std::unique_ptr<TListeParametresPublies> TOrdreDeclencherException::CreerListeParametres(TClass Classe) {
    std::unique_ptr<TListeParametresPublies> liste = TCommandeReseau::CreerListeParametres(Classe);
    auto* reseau = static_cast<TListeParametresPubliesReseau*>(liste.get());
    // Both published parameters get direction 3 in the network parameter list; an index that the
    // list does not hold is skipped.
    for (std::int32_t i : {iErreurPourException, iExceptionSerialisable})
        if (TParametrePublieReseau* p = reseau->ParametreReseau(i)) p->DefinirSens(3);
    return liste;
}

TErreur* TOrdreDeclencherException::Erreur() {
    // Never null: without a carried error a generic one is created.
    if (TErreur* e = ErreurPourException()) return e;
    return TErreur::Creer("TOrdreDeclencherException : erreur inconnue");
}

TResultat* TOrdreDeclencherException::Traiter() {
    // Running this order on the receiving side, or reading it as an answer, both raise the carried
    // error.
    Erreur()->Declencher();
    return nullptr;  // not reached: Declencher raises the error
}

TResultat* TOrdreDeclencherException::TraiterReponse() {
    Erreur()->Declencher();
    return nullptr;  // not reached: Declencher raises the error
}

// ---- TKsClientServeur -------------------------------------------------------------------------------------

TKsClientServeur::TKsClientServeur() = default;

TKsClientServeur::~TKsClientServeur() {
    // Events are detached before each deactivation so that deactivating calls nothing back on an
    // object being destroyed; TCP's SurDesactivation would otherwise run SignalerDesactivationTcp
    // and the application's handlers.
    if (udp_) {
        udp_->SurDesactivation = nullptr;
        udp_->SurRequeteDesactivation = nullptr;
        udp_->Desactiver(0, false);
    }
    if (tcp_) {
        tcp_->SurDesactivation = nullptr;
        tcp_->SurRequeteDesactivation = nullptr;
        tcp_->SurDeconnexionServeur = nullptr;
        tcp_->Desactiver(0, false);
    }
    tcp_.reset();
    udp_.reset();
    // A served transfer still counted is closed in one step: setting the count to 1 lets
    // CompterTransfert(-1) reach zero and turn the verification service back on if it was on
    // before.
    if (transfertsServis_ > 0) {
        transfertsServis_ = 1;
        CompterTransfert(-1);
    }
}

bool TKsClientServeur::GetInterface(const TGUID& iid, void** out) {
    // IInterlocuteurReseau is offered first; any other interface is asked of the base.
    return OffrirInterface<IInterlocuteurReseau>(this, iid, out) ||
           TObjetInterfacable::GetInterface(iid, out);
}

void TKsClientServeur::SetCommunicationUdp(std::unique_ptr<TCommunicationUdpClient> Udp) {
    // The former communication, if any, is destroyed by the move; the new one is wired at once,
    // and nullptr leaves nothing to wire.
    udp_ = std::move(Udp);
    if (udp_) BrancherUdp();
}

void TKsClientServeur::SetCommunicationTcp(std::unique_ptr<TCommunicationTcpClient> Tcp) {
    tcp_ = std::move(Tcp);
    if (tcp_) BrancherTcp();
}

void TKsClientServeur::SetParametreLogin(std::int32_t Numero) {
    // Stored before ApresParametreLogin runs, so the hook sees the new number.
    parametreLogin_ = Numero;
    ApresParametreLogin();
}

bool TKsClientServeur::Activer(std::uint8_t Options) {
    // Options bit 1 is UDP, bit 2 is TCP; an absent communication counts as activated. When TCP
    // fails, UDP is deactivated as well, whether or not bit 1 was asked, so Activer(3) leaves
    // neither half on.
    if ((Options & 1) && udp_ && !udp_->Activer()) return false;
    if ((Options & 2) && tcp_ && !tcp_->Activer()) {
        if (udp_) udp_->Desactiver(0, false);
        return false;
    }
    return true;
}

void TKsClientServeur::Desactiver(std::uint8_t Cause, std::uint8_t Options, bool Force) {
    // Options 0 means both communications.
    if (Options == 0) Options = 3;
    if ((Options & 1) && udp_) udp_->Desactiver(Cause, Force);
    if ((Options & 2) && tcp_) {
        // When UDP is still active after it was asked to stop, TCP is left running.
        if ((Options & 1) && udp_ && udp_->Actif()) return;
        tcp_->Desactiver(Cause, Force);
    }
}

bool TKsClientServeur::TcpActif() const {
    return tcp_ && tcp_->Actif();
}

void TKsClientServeur::DesactiverUdpSiTcpInactif(std::uint8_t Liens) {
    // Only when Liens has bit 2 and TCP is absent or inactive.
    if ((Liens & 2) != 0 && !TcpActif() && udp_) udp_->Desactiver(0, false);
}

bool TKsClientServeur::Actif() {
    // True when either communication is active.
    return TcpActif() || (udp_ && udp_->Actif());
}

bool TKsClientServeur::ModificationsLocales() const {
    // Local modifications only in TCP exclusive mode; without TCP this is false.
    return tcp_ && tcp_->ModeExclusif();
}

// These setters do nothing while the communication is absent, so ports written before
// SetCommunicationUdp or SetCommunicationTcp are not kept.
void TKsClientServeur::EcrirePortUdpLocal(const std::string& Port) {
    if (udp_) udp_->PortLocal = Port;
}
void TKsClientServeur::EcrirePortUdpServeur(const std::string& Port) {
    if (udp_) udp_->PortServeur = Port;
}
void TKsClientServeur::EcrirePortTcpLocal(const std::string& Port) {
    if (tcp_) tcp_->PortLocal = Port;
}
void TKsClientServeur::EcrirePortTcpServeur(const std::string& Port) {
    if (tcp_) tcp_->PortServeur = Port;
}

void TKsClientServeur::SetGenreApplication(TypeGenreProcess Genre) {
    // Also kept here so that a communication installed later receives it in BrancherUdp or
    // BrancherTcp; SetNomApplication below works the same way.
    GenreApplication = Genre;
    if (udp_) udp_->GenreApplication = Genre;
    if (tcp_) tcp_->GenreApplication = Genre;
}

void TKsClientServeur::SetNomApplication(const std::string& Nom) {
    // Cut to kLongueurNomApplication characters before being copied to both communications.
    NomApplication = Nom.substr(0, TCommunicationIp::kLongueurNomApplication);
    if (udp_) udp_->NomApplication = NomApplication;
    if (tcp_) tcp_->NomApplication = NomApplication;
}

bool TKsClientServeur::EnvoyerMessageServeur(const TypeInfosEchange& Adresse,
                                             const std::uint8_t* Enregistrement296) {
    // False without TCP; Enregistrement296 is passed on as it stands.
    return tcp_ && tcp_->EnvoyerMessage(Adresse, Enregistrement296);
}

void TKsClientServeur::Reinitialiser() {
    // Every port back to "0", whichever communication is present; setters on an absent one do
    // nothing.
    EcrirePortUdpLocal("0");
    EcrirePortUdpServeur("0");
    EcrirePortTcpLocal("0");
    EcrirePortTcpServeur("0");
}

// ---- Wiring -----------------------------------------------------------------------------------------------

void TKsClientServeur::BrancherUdp() {
    TCommunicationUdpClient& u = *udp_;
    u.GenreApplication = GenreApplication;
    u.NomApplication = NomApplication;
    // An absent application handler allows the activation; deactivation requests are allowed the
    // same way.
    u.SurRequeteActivation = [this](TCommunicationIp&) {
        return !SurRequeteActivationUdp || SurRequeteActivationUdp(*this);
    };
    u.SurRequeteDesactivation = [this](TCommunicationIp&) {
        return !SurRequeteDesactivationUdp || SurRequeteDesactivationUdp(*this);
    };
    u.SurActivation = [this](TCommunicationIp&) {
        if (SurActivationUdp) SurActivationUdp(*this);
    };
    u.SurDesactivation = [this](TCommunicationIp&) {
        if (SurDesactivationUdp) SurDesactivationUdp(*this);
    };
}

void TKsClientServeur::SignalerChangementUtilisateurs() {
    if (SurChangementUtilisateurs) SurChangementUtilisateurs(*this);
}
void TKsClientServeur::SignalerChangementGroupesUtilisateurs() {
    if (SurChangementGroupesUtilisateurs) SurChangementGroupesUtilisateurs(*this);
}
void TKsClientServeur::SignalerChangementProfilsServeurs() {
    if (SurChangementProfilsServeurs) SurChangementProfilsServeurs(*this);
}
void TKsClientServeur::SignalerChangementAffectationsUtilisateurs() {
    if (SurChangementAffectationsUtilisateurs) SurChangementAffectationsUtilisateurs(*this);
}

void TKsClientServeur::BrancherTcp() {
    TCommunicationTcpClient& t = *tcp_;
    t.GenreApplication = GenreApplication;
    t.NomApplication = NomApplication;
    // TCP deactivation goes through SignalerDesactivationTcp, which ends every wait before the
    // application's event runs.
    t.SurDesactivation = [this](TCommunicationIp&) { SignalerDesactivationTcp(); };
    t.SurRequeteActivation = [this](TCommunicationIp&) {
        return !SurRequeteActivationTcp || SurRequeteActivationTcp(*this);
    };
    t.SurRequeteDesactivation = [this](TCommunicationIp&) {
        return !SurRequeteDesactivationTcp || SurRequeteDesactivationTcp(*this);
    };
    t.SurPairPerdu = [this](TCommunicationIp&, const sockaddr_in&) { PairPerdu(); };
    // Only the mode, kind and connection are passed on; the action and the remaining arguments are
    // dropped.
    t.SurChangementModeExclusif = [this](TCommunicationTcp&, bool m, std::uint8_t g, std::uint32_t c,
                                         std::uint8_t, TypeActionExclusive, std::uint32_t,
                                         const std::string&) {
        if (SurChangementModeExclusif) SurChangementModeExclusif(*this, m, g, c);
    };
    t.SurChangementVerrouModeExclusif = [this](TCommunicationTcp&, bool v, std::uint8_t g, std::uint32_t c) {
        if (SurChangementVerrouModeExclusif) SurChangementVerrouModeExclusif(*this, v, g, c);
    };
    t.SurActivation = [this](TCommunicationIp&) {
        if (SurActivationTcp) SurActivationTcp(*this);
    };
    t.SurConnexionServeur = [this](TCommunicationTcpClient&, std::uint32_t, std::uint32_t) {
        SignalerConnexionServeur();
    };
    t.SurDeconnexionServeur = [this](TCommunicationTcpClient&, std::uint32_t, std::uint32_t) {
        SignalerDeconnexionServeur();
    };
    t.SurCommunicationPrete = [this](TCommunicationTcpClient&, std::uint32_t, std::uint32_t) {
        SignalerCommunicationPrete();
    };
    t.OnDeconnexionApplicatif = [this](TCommunicationTcp&, const sockaddr_in&, std::uint32_t, std::uint8_t c,
                                       double p) { SignalerDeconnexionApplicatif(c, p); };
    // Request answers go to RecevoirReponseRequete, which wakes the request's wait.
    t.OnReceptionReponseRequete = [this](TCommunicationTcp&, std::uint32_t, const std::uint8_t* d,
                                         std::uint32_t n) { RecevoirReponseRequete(d, n); };
    t.ExecuterRequete = [this](TCommunicationTcp&, const sockaddr_in&, std::uint32_t c, std::uint32_t r,
                               std::uint32_t v, const std::uint8_t* d, std::uint32_t n) {
        if (ExecuterRequete) ExecuterRequete(*this, c, r, v, d, n);
    };
    // Received orders and their answers go to the virtual RecevoirOrdreReseau and
    // RecevoirReponseOrdreReseau, which derived clients override.
    t.ExecuterOrdreReseau = [this](TCommunicationTcp&, const sockaddr_in&, const TypeInfosEchange& i,
                                   const std::string& nom, const std::uint8_t* d,
                                   std::uint32_t n) { RecevoirOrdreReseau(i, nom, d, n); };
    t.OnReceptionReponseOrdre = [this](TCommunicationTcp&, const TypeInfosEchange& i, const std::string& nom,
                                       const std::uint8_t* d,
                                       std::uint32_t n) { RecevoirReponseOrdreReseau(i, nom, d, n); };

    using G = std::function<bool(const TypeInfosEchange&, const std::uint8_t*)>;
    // Registers an order with its size bounds; the handler checks the size again and drops a
    // record out of bounds as handled (true) without calling g.
    const auto enregistrer = [&t](std::uint32_t code, std::string_view nom, std::uint32_t mini,
                                  std::uint32_t maxi, G g) {
        t.EnregistrerOrdre(
            code, nom,
            [g = std::move(g), mini, maxi](const sockaddr_in&, const TypeInfosEchange& i, std::uint32_t n,
                                           const std::uint8_t* d, std::uint32_t) {
                // Example: a CM_STREAM_PRET of 7 bytes never reaches TraiterStreamPret.
                if (n < mini || n > maxi) return true;
                return g(i, d);
            },
            maxi, mini);
    };
    // CM_DEMANDER_STREAM is one byte, the kind asked.
    enregistrer(
        CM_DEMANDER_STREAM, "CM_DEMANDER_STREAM", 1, 1,
        [this](const TypeInfosEchange& i, const std::uint8_t* d) { return TraiterDemanderStream(i, d); });
    // CM_STREAM_PRET carries the kind (u32) and the compressed total; CM_STREAM_REFUSE carries the
    // kind in its first four bytes; CM_DEMANDER_STREAM_SUIVANT carries kind, position and size.
    enregistrer(CM_STREAM_PRET, "CM_STREAM_PRET", 8, 8,
                [this](const TypeInfosEchange&, const std::uint8_t* d) { return TraiterStreamPret(d); });
    enregistrer(CM_STREAM_REFUSE, "CM_STREAM_REFUSE", 8, 8,
                [this](const TypeInfosEchange&, const std::uint8_t* d) { return TraiterStreamRefuse(d); });
    enregistrer(CM_DEMANDER_STREAM_SUIVANT, "CM_DEMANDER_STREAM_SUIVANT", 12, 12,
                [this](const TypeInfosEchange& i, const std::uint8_t* d) {
                    return TraiterDemanderStreamSuivant(i, d);
                });
    enregistrer(CM_ENVOYER_STREAM, "CM_ENVOYER_STREAM", kTailleEnvoyerStream, kTailleEnvoyerStream,
                [this](const TypeInfosEchange&, const std::uint8_t* d) { return TraiterEnvoyerStream(d); });
    enregistrer(CM_STREAM_BIEN_RECU, "CM_STREAM_BIEN_RECU", 1, 1,
                [this](const TypeInfosEchange&, const std::uint8_t* d) { return TraiterStreamBienRecu(d); });
    // TraiterMessage is virtual, so a derived client's override receives these records.
    enregistrer(CM_ENVOYER_MESSAGE, "CM_ENVOYER_MESSAGE", kTailleEnvoyerMessage, kTailleEnvoyerMessage,
                [this](const TypeInfosEchange& i, const std::uint8_t* d) { return TraiterMessage(i, d); });
}

void TKsClientServeur::SignalerDesactivationTcp() {
    // The pending order and request are marked answered so their waits stop; no answer data is
    // stored, so EnvoyerOrdreReseauSynchrone finds no answer block.
    ordreRepondu_ = true;
    requeteRepondue_ = true;
    if (receptionEnCours_) {
        // The connection is gone: the transfer ends without a refusal.
        receptionEnCours_ = false;
        inflation_.reset();
    }
    // Nothing outstanding survives the connection.
    demandes_.clear();
    perimees_ = 0;
    // Whatever was being served is dropped and the transfer count brought to zero, putting the
    // verification service back as it was.
    if (!emission_.empty() || transfertsServis_ > 0) {
        emission_.clear();
        while (transfertsServis_ > 0)
            CompterTransfert(-1);
    }
    // The nested loops are told to quit; they return only after this handler, and each wait then
    // finds its flag set or TCP inactive.
    ReveillerAttente();
    if (SurDesactivationTcp) SurDesactivationTcp(*this);
}

void TKsClientServeur::SignalerStreamRefuse(std::uint8_t Genre, const std::string& Raison) {
    // The reason goes only to the log; the event receives an empty text.
    plateforme::JournaliserLigne("Flux de genre " + std::to_string(Genre) + " refus\xE9 : " + Raison);
    if (SurStreamRefuse) SurStreamRefuse(*this, Genre, "");
}

void TKsClientServeur::SignalerConnexionServeur() {
    if (SurConnexionServeur) SurConnexionServeur(*this);
}
void TKsClientServeur::SignalerDeconnexionServeur() {
    if (SurDeconnexionServeur) SurDeconnexionServeur(*this);
}
void TKsClientServeur::SignalerDeconnexionApplicatif(std::uint8_t Cause, double Parametre) {
    if (DeconnexionApplicatif) DeconnexionApplicatif(*this, Cause, Parametre);
}
void TKsClientServeur::SignalerCommunicationPrete() {
    if (SurCommunicationPrete) SurCommunicationPrete(*this);
}

// The base serves no stream: every CM_DEMANDER_STREAM is refused unless a derived class allows it.
bool TKsClientServeur::AutoriserStream(std::uint32_t, std::uint8_t) {
    return false;
}

bool TKsClientServeur::LireStream(plateforme::TStream& Flux, std::uint8_t Genre, const std::string& Code) {
    // Always true, whether or not an event read the stream.
    if (SurLireStream) SurLireStream(*this, Flux, Genre, Code);
    return true;
}

void TKsClientServeur::RecevoirReponseRequete(const std::uint8_t* Donnees, std::uint32_t Taille) {
    // An answer with no request waiting, or after the first answer, is dropped.
    if (!requeteOccupee_ || requeteRepondue_) return;
    // The first byte is the result; a zero-length answer gives result 0 and no data, and with more
    // bytes the data are those after it.
    resultatRequete_ = Taille > 0 ? Donnees[0] : 0;
    donneesRequete_.assign(Taille > 1 ? Donnees + 1 : Donnees, Donnees + Taille);
    requeteRepondue_ = true;
    reponseRequeteRecue_ = true;
    ReveillerAttente();
}

bool TKsClientServeur::TraiterMessage(const TypeInfosEchange&, const std::uint8_t* Donnees) {
    // A handler returning true takes the message; otherwise the text (length byte at 32, text at
    // 33) is shown in an information box titled by the translation of "VclCommIpMessageDuServeur".
    if (SurReceptionMessage && SurReceptionMessage(*this, Donnees)) return true;
    const std::uint8_t n = Donnees[32];
    const std::string texte(reinterpret_cast<const char*>(Donnees + 33), n);
    std::string titre;
    Traduire("VclCommIpMessageDuServeur", titre);
    plateforme::AfficherMessage(1, texte, titre, plateforme::GM_Information, 0);
    return true;
}

// ---- Waits ------------------------------------------------------------------------------------------------

void TKsClientServeur::AttendreEchange(const std::function<bool()>& Fini) {
    // A server that leaves the answer out past the delay is taken as lost: the link closes, ending the wait.
    const std::unique_ptr<IMinuteur> silence = tcp_ ? tcp_->GarderSilence() : nullptr;
    // Each pass runs one nested event loop listed in boucles_ so that ReveillerAttente can quit
    // it, then checks again; the wait ends on Fini, on TCP inactive, or when the application ends,
    // and the silence timer is released on return.
    while (!Fini() && TcpActif() && !ApplicationTerminee()) {
        QEventLoop boucle;
        ExecuterBoucleListee(boucle, boucles_);
    }
}

void TKsClientServeur::ReveillerAttente() {
    // Every listed loop quits; stacked waits each go back to checking their own condition.
    for (void* b : boucles_)
        static_cast<QEventLoop*>(b)->quit();
}

// ---- Streams received -------------------------------------------------------------------------------------

bool TKsClientServeur::TraiterStreamPret(const std::uint8_t* Donnees) {
    // The kind is the low byte of a u32 at 0; the compressed total is a u32 at 4.
    const std::uint8_t genre = static_cast<std::uint8_t>(octets_le::LireU32(Donnees));
    const std::uint32_t total = octets_le::LireU32(Donnees + 4);
    // The server answered every request asked before the stream it announces now (in order, on one
    // connection): those still outstanding will not be answered.
    demandes_.clear();
    perimees_ = 0;
    // An oversize announcement is only reported locally: reception does not start, so any chunks
    // that still come are dropped by TraiterEnvoyerStream.
    if (total > ReglagesStreams.TailleMaxStream) {
        SignalerStreamRefuse(genre,
                             "taille annonc\xE9"
                             "e de " +
                                 std::to_string(total) + " octets (au plus " +
                                 std::to_string(ReglagesStreams.TailleMaxStream) + ")");
        return true;
    }
    // fenetre_ 1: one request at a time until full chunks widen the window.
    receptionEnCours_ = true;
    genreReception_ = genre;
    totalReception_ = total;
    recus_ = 0;
    morceauxVides_ = 0;
    fenetre_ = 1;
    // The inflated size is bounded by TailleMaxDecompression; the announced compressed total only
    // sizes the first block.
    inflation_ = std::make_unique<TInflation>(ReglagesStreams.TailleMaxDecompression, total);
    if (SurProgressionStream) SurProgressionStream(*this, genre, 0, total);
    // Offset 0 is asked even for an empty stream: its zero-count answer completes it.
    DemanderMorceau(0);
    return true;
}

// Position must not exceed totalReception_; prochaineDemande_ becomes the offset after the chunk
// asked.
void TKsClientServeur::DemanderMorceau(std::uint32_t Position) {
    demandes_.push_back(Position);
    // Example with 4096-byte chunks and a total of 10000: asking 0 gives next 4096, then 8192,
    // then 8192 + min(4096, 1808) = 10000, which ends the asking.
    prochaineDemande_ = Position + std::min(kTailleMorceauStream, totalReception_ - Position);
    tcp_->DemanderStreamSuivant(genreReception_, Position);
}

void TKsClientServeur::RemplirFenetre() {
    // fenetre_ capped by MorceauxEnAvance and never below one, so a setting of 0 still asks a
    // chunk at a time.
    const std::uint32_t fenetre =
        std::max<std::uint32_t>(1, std::min(fenetre_, ReglagesStreams.MorceauxEnAvance));
    // Only live requests count against the window; asking stops when every offset is asked or TCP
    // is down.
    while (receptionEnCours_ && demandes_.size() - perimees_ < fenetre &&
           prochaineDemande_ < totalReception_ && tcp_ && tcp_->Actif())
        DemanderMorceau(prochaineDemande_);
}

void TKsClientServeur::PerimerDemandes() {
    // Every live request becomes stale but stays queued, so its answer is popped and dropped when
    // it comes; the window falls back to one.
    for (std::uint32_t& d : demandes_)
        if (d != kPerimee) {
            d = kPerimee;
            ++perimees_;
        }
    fenetre_ = 1;
}

void TKsClientServeur::Inflater(const std::uint8_t* Octets, std::uint32_t n) {
    TInflation& f = *inflation_;
    // Nothing after a failure or after the zlib end: bytes past the end of the zlib stream are
    // ignored.
    if (f.echec || f.fini || n == 0) return;
    f.z.next_in = const_cast<Bytef*>(Octets);
    f.z.avail_in = n;
    // Inflated straight into the block, in pieces of at most one byte past the limit: a stream that passes
    // it is refused all the same, and nothing larger is asked for. The chunk is over when its input is taken
    // and the output was not filled (a filled output may leave bytes pending in zlib).
    constexpr std::uint64_t kPas = 65536;
    for (;;) {
        // taille <= limite here.
        const std::uint64_t reste = f.limite - f.taille + (f.limite - f.taille < UINT64_MAX ? 1 : 0);
        // At most 64 KiB more per pass, and never beyond reste.
        if (!f.Agrandir(std::min(kPas, reste))) {
            f.echec = true;
            f.raison = "m\xE9moire insuffisante pour " + std::to_string(f.taille + std::min(kPas, reste)) +
                       " octets d\xE9"
                       "compress\xE9s";
            return;
        }
        const auto offert = static_cast<uInt>(
            std::min<std::uint64_t>({f.capacite - f.taille, reste, std::numeric_limits<uInt>::max()}));
        f.z.next_out = f.bloc.get() + f.taille;
        f.z.avail_out = offert;
        const int r = inflate(&f.z, Z_NO_FLUSH);
        const std::uint64_t produit = offert - f.z.avail_out;
        // Nothing was pending after a filled output: the next chunk goes on.
        if (r == Z_BUF_ERROR && produit == 0 && f.z.avail_in == 0) return;
        // Example: limite 1000, taille 600, 401 bytes offered; if all 401 are produced, 1001
        // exceeds 1000 and the stream is refused with the limit as reason.
        if ((r != Z_OK && r != Z_STREAM_END) || f.taille + produit > f.limite) {
            f.echec = true;
            f.raison = r != Z_OK && r != Z_STREAM_END
                           ? "donn\xE9"
                             "es zlib endommag\xE9"
                             "es (" +
                                 std::to_string(r) +
                                 (f.z.msg != nullptr ? std::string(", ") + f.z.msg : std::string()) + ")"
                           : "d\xE9"
                             "compress\xE9 au-del\xE0 de " +
                                 std::to_string(f.limite) + " octets";
            return;
        }
        f.taille += produit;
        f.fini = r == Z_STREAM_END;
        // Loops again only when the output was filled with input possibly left, since zlib may
        // then hold bytes not yet given.
        if (f.fini || (f.z.avail_in == 0 && f.z.avail_out > 0)) return;
    }
}

bool TKsClientServeur::TraiterEnvoyerStream(const std::uint8_t* Donnees) {
    const std::uint8_t genre = static_cast<std::uint8_t>(octets_le::LireU32(Donnees));
    const std::uint32_t n = octets_le::LireU32(Donnees + 4);
    // A chunk of another kind answers none of this transfer's requests.
    if (receptionEnCours_ && genre != genreReception_) return true;
    // The oldest request outstanding is the one answered; with none, the chunk stands at the received count.
    std::uint32_t position = recus_;
    if (!demandes_.empty()) {
        position = demandes_.front();
        demandes_.pop_front();
        if (position == kPerimee) --perimees_;
    }
    // Answers to stale requests, chunks with no reception running and chunks at an unexpected
    // offset are dropped here, after their request was popped.
    if (!receptionEnCours_ || position != recus_) return true;
    // Example: total 10000, 8192 received, a chunk of 2000 exceeds the 1808 left and ends the
    // reception with a local refusal.
    if (n > kTailleMorceauStream || n > totalReception_ - recus_) {
        FinirReception(n > kTailleMorceauStream
                           ? "morceau de " + std::to_string(n) + " octets (au plus " +
                                 std::to_string(kTailleMorceauStream) + ")"
                           : "d\xE9"
                             "passement : morceau de " +
                                 std::to_string(n) + " octets \xE0 la position " + std::to_string(recus_) +
                                 " d'un flux de " + std::to_string(totalReception_) + " octets");
        return true;
    }
    if (n == 0) {
        // Consecutive empty chunks are counted; any chunk with data resets the count.
        if (++morceauxVides_ > ReglagesStreams.MaxMorceauxVides) {
            FinirReception("plus de " + std::to_string(ReglagesStreams.MaxMorceauxVides) +
                           " morceaux vides de suite");
            return true;
        }
    } else {
        morceauxVides_ = 0;
        // Data start at kPositionDonneesStream; an inflation failure is only acted on once the
        // whole total is in, so counting goes on meanwhile.
        Inflater(Donnees + kPositionDonneesStream, n);
        recus_ += n;
        if (SurProgressionStream) SurProgressionStream(*this, genre, recus_, totalReception_);
    }
    // A zero-count chunk completes an empty stream; otherwise it asks again at the same offset. A short chunk
    // asks on at the received count. Either way the requests asked ahead no longer fit.
    if (recus_ < totalReception_ || (n == 0 && totalReception_ != 0)) {
        // A short or empty chunk means the requests asked ahead expected other offsets. Example
        // with 4096-byte chunks: requests at 0, 4096, 8192; 0 answered with 3000 bytes makes 4096
        // and 8192 stale and asks again at 3000.
        if (n < kTailleMorceauStream) {
            PerimerDemandes();
            DemanderMorceau(recus_);
        } else {
            // A full chunk widens the window by one up to MorceauxEnAvance: with 4, the window
            // grows 1, 2, 3, 4.
            fenetre_ = std::min(fenetre_ + 1, std::max<std::uint32_t>(1, ReglagesStreams.MorceauxEnAvance));
            RemplirFenetre();
        }
        return true;
    }
    // The acknowledgement is sent whatever the check below finds.
    tcp_->EnvoyerStreamBienRecu(genre);
    // The inflation is taken out of the member so the reception state is cleared before
    // LireStream's handlers run.
    std::unique_ptr<TInflation> inflation = std::move(inflation_);
    receptionEnCours_ = false;
    // An empty transfer is an empty stream.
    const bool ok = totalReception_ == 0 || (inflation->fini && !inflation->echec);
    if (!ok) {
        SignalerStreamRefuse(genre,
                             inflation->echec ? inflation->raison : std::string("flux zlib incomplet"));
        return true;
    }
    // The block is read through a view, not copied; it is freed when inflation leaves scope after
    // LireStream, so readers must not keep the stream.
    plateforme::TMemoryViewStream flux(inflation->bloc.get(), static_cast<std::int64_t>(inflation->taille));
    LireStream(flux, genre, "");
    // Only after a user-information stream was read.
    if (genre == StreamInfosUtilisateur) tcp_->FinReceptionInfosUtilisateurs();
    return true;
}

void TKsClientServeur::FinirReception(const std::string& Raison) {
    // The kind is taken before the state is cleared; no refusal goes to the server, only the local
    // signal.
    const std::uint8_t genre = genreReception_;
    receptionEnCours_ = false;
    inflation_.reset();
    SignalerStreamRefuse(genre, Raison);
}

bool TKsClientServeur::TraiterStreamRefuse(const std::uint8_t* Donnees) {
    const std::uint8_t genre = static_cast<std::uint8_t>(octets_le::LireU32(Donnees));
    // A refusal of another kind leaves a running reception alone; the refusal is signalled in
    // either case.
    if (receptionEnCours_ && genre == genreReception_) {
        receptionEnCours_ = false;
        inflation_.reset();
    }
    SignalerStreamRefuse(genre, "refus\xE9 par le serveur");
    return true;
}

// ---- Streams served ---------------------------------------------------------------------------------------

bool TKsClientServeur::TraiterDemanderStream(const TypeInfosEchange& Infos, const std::uint8_t* Donnees) {
    // The kind is the single byte; the asking connection is Infos.aIdentConnexion, to which every
    // refusal below is addressed.
    const std::uint8_t genre = Donnees[0];
    if (!AutoriserStream(Infos.aIdentConnexion, genre)) {
        tcp_->EnvoyerStreamRefuse(genre, Infos.aIdentConnexion);
        return true;
    }
    std::vector<std::uint8_t> donnees;
    // Nothing to write it, or its writing failed: refused, so that the asker does not wait for it.
    if (!SurPreparerStream || !SurPreparerStream(*this, genre, Infos.aIdentConnexion, donnees)) {
        tcp_->EnvoyerStreamRefuse(genre, Infos.aIdentConnexion);
        return true;
    }
    // compressBound sizes the output; compress2 then leaves the real compressed size in taille.
    uLongf taille = compressBound(donnees.size());
    std::vector<std::uint8_t> comprime(taille);
    if (compress2(comprime.data(), &taille, donnees.data(), donnees.size(), Z_DEFAULT_COMPRESSION) != Z_OK) {
        tcp_->EnvoyerStreamRefuse(genre, Infos.aIdentConnexion);
        return true;
    }
    comprime.resize(taille);
    // One served stream at a time: a new request replaces the bytes being served.
    emission_ = std::move(comprime);
    tcp_->EnvoyerStreamPret(genre, static_cast<std::uint32_t>(emission_.size()), Infos.aIdentConnexion);
    // Counted up here; counted down by TraiterStreamBienRecu or by TCP deactivation.
    CompterTransfert(+1);
    return true;
}

bool TKsClientServeur::TraiterDemanderStreamSuivant(const TypeInfosEchange& Infos,
                                                    const std::uint8_t* Donnees) {
    const std::uint8_t genre = static_cast<std::uint8_t>(octets_le::LireU32(Donnees));
    const std::uint32_t position = octets_le::LireU32(Donnees + 4);
    const std::uint32_t taille = octets_le::LireU32(Donnees + 8);
    // An oversize request gets no answer.
    if (taille > kTailleMorceauStream) return true;  // the record holds at most 4096 bytes
    // Read in place: the stream served is not copied for each chunk.
    plateforme::TMemoryBlockStream flux(emission_.data(), static_cast<std::int64_t>(emission_.size()));
    // A position past the end is clipped to the end of the served bytes.
    const std::uint32_t pos = std::min<std::uint32_t>(position, static_cast<std::uint32_t>(emission_.size()));
    tcp_->EnvoyerStream(genre, taille, pos, flux, Infos.aIdentConnexion);
    return true;
}

bool TKsClientServeur::TraiterStreamBienRecu(const std::uint8_t*) {
    // Swapping with an empty vector frees the buffer's memory, not only its contents.
    std::vector<std::uint8_t>().swap(emission_);
    tcp_->TerminerAttente(true);
    CompterTransfert(-1);
    return true;
}

void TKsClientServeur::CompterTransfert(int Pas) {
    // Without a service only the count is kept.
    IService* service = TSingletonVerifiables::GetService();
    if (Pas > 0) {
        // The first transfer remembers whether the service was on and turns it off.
        if (transfertsServis_++ == 0 && service != nullptr) {
            verificationEtaitActive_ = service->GetActif();
            service->SetActif(false);
        }
    } else if (transfertsServis_ > 0) {
        if (--transfertsServis_ == 0 && service != nullptr && verificationEtaitActive_)
            service->SetActif(true);
    }
}

// ---- Network orders ---------------------------------------------------------------------------------------

TResultat* TKsClientServeur::EnvoyerOrdreReseauSynchrone(TOrdreReseau* Ordre, bool AfficherAttente) {
    // A null order or one already waiting returns an error without running AvantEchangeSynchrone.
    if (Ordre == nullptr)
        return TErreur::Creer("TKsClientServeur.EnvoyerOrdreReseauSynchrone : ordre absent");
    if (ordreOccupe_)
        return TErreur::Creer(
            "TKsClientServeur.EnvoyerOrdreReseauSynchrone : un ordre synchrone attend déjà "
            "sa réponse, ordre non envoyé");
    // From here every path covered by the catch below runs ApresEchangeSynchrone once and clears
    // ordreOccupe_.
    ordreOccupe_ = true;
    AvantEchangeSynchrone(AfficherAttente);
    // Cleared before sending, so the wait lasts until something sets it again, as
    // SignalerDesactivationTcp does.
    ordreRepondu_ = false;
    reponseAutreClasse_ = false;
    classeAttendue_ = Ordre->ClassName();
    TResultat* resultat = nullptr;
    try {
        TBinaryFormatter f(nullptr, nullptr, false);
        f.EcrireObjet(Ordre, TFSModeRequete::ClasseFormat());
        // A former answer block is dropped before sending so it cannot be taken for this order's
        // answer.
        blocReponseOrdre_.reset();
        const std::vector<std::uint8_t> serie = Contenu(f);
        // Nothing is sent while the application ends: no wait could take its answer.
        const bool envoye = tcp_ && tcp_->Actif() && !ApplicationTerminee() &&
                            tcp_->EnvoyerOrdreReseau(tcp_->AdresseRequete(0), classeAttendue_,
                                                     static_cast<std::uint32_t>(serie.size()), serie.data());
        if (!envoye) {
            resultat = TErreur::Creer("TKsClientServeur.EnvoyerOrdreReseauSynchrone : ordre non envoyé");
        } else {
            // An order without answer is not waited for; its result stays null unless a block is
            // already there.
            if (Ordre->AvecReponse) AttendreEchange([this] { return ordreRepondu_; });
            if (reponseAutreClasse_) {
                resultat = TErreur::Creer(
                    "TKsClientServeur.EnvoyerOrdreReseauSynchrone : réponse d'une autre "
                    "classe que " +
                    classeAttendue_);
            } else if (blocReponseOrdre_) {
                auto lecteur =
                    Lecteur(blocReponseOrdre_->data(), static_cast<std::uint32_t>(blocReponseOrdre_->size()));
                std::unique_ptr<TOrdreReseau> reponse(LireOrdreReseau(*lecteur));
                // An exception answer's error becomes the result; an answer that reads as no order
                // leaves it null.
                if (auto* ex = dynamic_cast<TOrdreDeclencherException*>(reponse.get())) {
                    resultat = ex->Erreur();
                } else if (reponse) {
                    // The answer writes its reply into a formatter that the caller's order reads
                    // back, so the caller's order gets the reply fields and its Resultat is
                    // returned; the caller keeps ownership of Ordre.
                    TBinaryFormatter g(nullptr, nullptr, false);
                    reponse->EcrireReponse(&g);
                    g.SetPosition(0);
                    g.DeclencherExceptions = true;
                    Ordre->LireReponse(&g);
                    resultat = Ordre->Resultat;
                }
            } else if (Ordre->AvecReponse) {
                // An answer was expected but none came: the wait ended on TCP inactive or the
                // application ending.
                resultat =
                    TErreur::Creer("TKsClientServeur.EnvoyerOrdreReseauSynchrone : BufferReponse = NIL");
            }
        }
    } catch (const std::exception& e) {
        // Any std::exception from writing, sending or reading becomes an error result.
        resultat = TErreur::Creer(std::string("TKsClientServeur.EnvoyerOrdreReseauSynchrone : ") + e.what());
    }
    // Released on every path; the next order resets it again before sending.
    blocReponseOrdre_.reset();
    ApresEchangeSynchrone(AfficherAttente);
    ordreOccupe_ = false;
    return resultat;
}

void TKsClientServeur::EnvoyerOrdreReseau(TOrdreReseau* Ordre, std::uint32_t Connexion) {
    // Nothing is sent without an order or TCP; there is no wait and the send's outcome is not
    // reported.
    if (Ordre == nullptr || !tcp_) return;
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(Ordre, TFSModeRequete::ClasseFormat());
    const std::vector<std::uint8_t> serie = Contenu(f);
    TypeInfosEchange adresse;
    // A given connection is addressed as an order; otherwise a command goes to AdresseCommande(0)
    // and any other order to AdresseRequete(0).
    if (Connexion != 0)
        adresse = tcp_->AdresseOrdre(Connexion);
    else if (dynamic_cast<TCommandeReseau*>(Ordre) != nullptr)
        adresse = tcp_->AdresseCommande(0);
    else
        adresse = tcp_->AdresseRequete(0);
    tcp_->EnvoyerOrdreReseau(adresse, Ordre->ClassName(), static_cast<std::uint32_t>(serie.size()),
                             serie.data());
}

void TKsClientServeur::RepondreOrdreReseau(TOrdreReseau* Ordre, std::uint32_t Connexion) {
    if (!tcp_) return;
    // Ordre must not be null: its class name is read before anything is written.
    std::vector<std::uint8_t> serie;
    std::string classe(Ordre->ClassName());
    try {
        TBinaryFormatter f(nullptr, nullptr, false);
        f.EcrireObjet(Ordre, TFSModeReponse::ClasseFormat());
        serie = Contenu(f);
    } catch (const std::exception& e) {
        // A reply that cannot be written is replaced by an exception order carrying the failure,
        // sent under that order's class name, so the asker gets an error rather than no answer.
        std::unique_ptr<TOrdreDeclencherException> ex(TOrdreDeclencherException::DepuisException(e));
        ex->RendrePermanent();
        TBinaryFormatter f(nullptr, nullptr, false);
        f.EcrireObjet(ex.get(), TFSModeReponse::ClasseFormat());
        serie = Contenu(f);
        classe = ex->ClassName();
    }
    tcp_->RepondreOrdreReseau(tcp_->AdresseOrdre(Connexion), classe, static_cast<std::uint32_t>(serie.size()),
                              serie.data());
}

bool TKsClientServeur::ExecuterOrdreRecu(const std::uint8_t* Donnees, std::uint32_t Taille,
                                         const TypeInfosEchange& Emetteur) {
    std::unique_ptr<TOrdreReseau> ordre;
    // Starts true so that a failure while reading the order still answers with an exception.
    bool avecReponse = true;
    try {
        auto lecteur = Lecteur(Donnees, Taille);
        ordre.reset(LireOrdreReseau(*lecteur));
        // Data that read as no order are neither run nor answered.
        if (!ordre) return true;
        ordre->RendrePermanent();
        avecReponse = ordre->AvecReponse;
        // Runs with the local behaviour; the reply then carries the order's reply fields.
        ordre->ExecuterAvecComportement(TComportementLocal::ClasseComportement());
        if (avecReponse) RepondreOrdreReseau(ordre.get(), Emetteur.aIdentConnexion);
    } catch (const std::exception& e) {
        // A failure while running or answering is answered only for orders that expect an answer.
        if (avecReponse) {
            std::unique_ptr<TOrdreDeclencherException> ex(TOrdreDeclencherException::DepuisException(e));
            ex->RendrePermanent();
            RepondreOrdreReseau(ex.get(), Emetteur.aIdentConnexion);
        }
    }
    // Always handled, whatever happened.
    return true;
}

void InitialiserModuleSession() {
    // The network module is set up before the exception order class is registered.
    InitialiserModuleReseau();
    EnregistrerClasse(TOrdreDeclencherException::Classe());
}

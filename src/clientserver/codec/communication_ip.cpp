/*
 * Turns protocol orders into compressed frames, which may be enciphered, and cuts received frames
 * back into orders that it dispatches through a registry of handlers keyed by order code. The
 * sending path is EnvoyerOrdre, then ConstruireOrdre, then EnvoyerBuffer, then ConstruireTrame,
 * then the transport's EnvoyerTrame. The receiving path is TraiterBuffer, then LireTrame, then
 * TraiterOrdreReseau, then the registered handler. All compression goes through one pair of zlib
 * streams per thread, which is reset rather than rebuilt for each order. The actif_ flag is shared
 * by activation and reception: the reception loop stops as soon as a handler or hook clears it.
 */
#include "clientserver/codec/communication_ip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/trace_protocole.h"
#include "clientserver/codec/trace_simple.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/interface_utilisateur.h"
#include "platform/network/reseau_ipv4.h"

namespace {

// What a journal line adds when the whole receive buffer went with the frame.
constexpr const char* kReceptionVidee =
    " : r\xE9"
    "ception vid\xE9"
    "e";

// The message thrown for every length that does not fit: a frame length above kTailleMaxTrame, an
// enciphered frame's inner length beyond its plaintext, and an order's data length beyond the
// inflated bytes.
constexpr const char* kTailleErronee =
    "Taille erron\xE9"
    "e !";

// Writes lower-case hexadecimal with no prefix, for example 0x1A2B gives "1a2b". Sixteen
// characters hold the 8 digits of any 32-bit value plus the terminator.
std::string Hexadecimal(std::uint32_t code) {
    char texte[16];
    std::snprintf(texte, sizeof texte, "%x", code);
    return texte;
}

}  // namespace

namespace {

// The zlib streams of a thread, kept from one order to the next: a new deflate stream at level 9 allocates
// and clears about 256 KB, which would cost more than compressing a small order.
struct FluxZlib {
    z_stream deflation{};
    z_stream inflation{};
    // These flags record whether the matching stream was initialised, so that only initialised
    // streams are ended.
    bool deflationPrete = false;
    bool inflationPrete = false;
    // Because the object is thread_local, this runs when the thread ends and frees whatever the
    // streams still hold.
    ~FluxZlib() {
        if (deflationPrete) deflateEnd(&deflation);
        if (inflationPrete) inflateEnd(&inflation);
    }
    // Reuses the stream with deflateReset, which keeps the level-9 setup. If the reset fails, the
    // stream is ended and rebuilt from scratch. Returns nullptr only when a fresh deflateInit
    // fails.
    z_stream* Deflation() {
        if (deflationPrete) {
            if (deflateReset(&deflation) == Z_OK) return &deflation;
            deflateEnd(&deflation);
            deflationPrete = false;
        }
        // Zeroing leaves zalloc, zfree and opaque null, so zlib uses its default allocator.
        deflation = z_stream{};
        if (deflateInit(&deflation, 9) != Z_OK) return nullptr;
        deflationPrete = true;
        return &deflation;
    }
    // Same reuse scheme as Deflation, with inflateInit's default settings.
    z_stream* Inflation() {
        if (inflationPrete) {
            if (inflateReset(&inflation) == Z_OK) return &inflation;
            inflateEnd(&inflation);
            inflationPrete = false;
        }
        inflation = z_stream{};
        if (inflateInit(&inflation) != Z_OK) return nullptr;
        inflationPrete = true;
        return &inflation;
    }
};

// Each thread gets its own streams, created on first use, so calls from different threads never
// share a z_stream.
FluxZlib& Zlib() {
    thread_local FluxZlib flux;
    return flux;
}

}  // namespace

// Returns empty on any failure, and ConstruireTrame takes empty as a refusal. deflateBound gives
// the worst-case output size, so a single deflate call with Z_FINISH must reach Z_STREAM_END.
std::vector<std::uint8_t> CompresserOrdre(const std::uint8_t* Ordre, std::size_t Taille) {
    z_stream* z = Zlib().Deflation();
    // avail_in is a uInt, so a longer input could not be described to zlib in one call.
    if (z == nullptr || Taille > UINT32_MAX) return {};
    std::vector<std::uint8_t> sortie(deflateBound(z, static_cast<uLong>(Taille)));
    // zlib's next_in is not const, but deflate only reads through it.
    z->next_in = const_cast<Bytef*>(Ordre);
    z->avail_in = static_cast<uInt>(Taille);
    z->next_out = sortie.data();
    z->avail_out = static_cast<uInt>(sortie.size());
    if (deflate(z, Z_FINISH) != Z_STREAM_END) return {};
    // Trims to the bytes actually written. For example, a 40-byte bound with 12 bytes of avail_out
    // left gives a 28-byte stream.
    sortie.resize(sortie.size() - z->avail_out);
    return sortie;
}

// Inflates into a buffer that starts small and doubles, never growing past Limite. Every failure
// throws ETrameErronee, which LireTrame catches.
std::vector<std::uint8_t> DecompresserOrdre(const std::uint8_t* Flux, std::size_t Taille,
                                            std::size_t Limite) {
    z_stream* z = Zlib().Inflation();
    if (z == nullptr) throw ETrameErronee("zlib indisponible");
    // The first guess is four times the input, at least 64 bytes and at most Limite. A 10-byte
    // stream starts at 64 bytes and a 100-byte stream at 400.
    std::vector<std::uint8_t> sortie(std::min<std::size_t>(Limite, std::max<std::size_t>(64, Taille * 4)));
    z->next_in = const_cast<Bytef*>(Flux);
    z->avail_in = static_cast<uInt>(Taille);
    std::size_t produit = 0;
    for (;;) {
        if (produit == sortie.size()) {
            if (sortie.size() >= Limite) {
                // Full at the limit: one more byte tells a longer stream from one that ends here.
                std::uint8_t octet;
                z->next_out = &octet;
                z->avail_out = 1;
                const int r = inflate(z, Z_FINISH);
                // The stream ended and the spare byte stayed unused, so the output is exactly
                // Limite bytes and is accepted. Any extra output, or a stream that has not ended,
                // means the order is too long.
                if (r == Z_STREAM_END && z->avail_out == 1) break;
                throw ETrameErronee("Ordre trop long");
            }
            // Doubles the buffer, capped at Limite. For example, 400 grows to 800, then 1600, and
            // so on.
            sortie.resize(std::min(Limite, sortie.size() * 2));
        }
        z->next_out = sortie.data() + produit;
        z->avail_out = static_cast<uInt>(sortie.size() - produit);
        // Z_FINISH tells zlib that all input is present, so each call produces as much output as
        // fits.
        const int r = inflate(z, Z_FINISH);
        // next_out starts at produit, so the remaining avail_out gives the total produced from the
        // start of the buffer.
        produit = sortie.size() - z->avail_out;
        if (r == Z_STREAM_END) break;
        // The output is full, so the loop goes back to grow the buffer or probe at the limit.
        // Z_BUF_ERROR with a full buffer only means there was no room left.
        if ((r == Z_OK || r == Z_BUF_ERROR) && z->avail_out == 0) continue;
        // Any other code, such as a data, stream, memory or dictionary error, counts as damage.
        if (r != Z_OK && r != Z_BUF_ERROR) throw ETrameErronee("Flux zlib endommag\xE9");
        // The input ran out before the end of the stream.
        throw ETrameErronee("Flux zlib incomplet");
    }
    // Drops the unused tail of the last growth.
    sortie.resize(produit);
    return sortie;
}

// Registers the three built-in orders. The lambdas call virtual methods through this, so at
// dispatch time the derived overrides run. Note that Maximum comes before Minimum in the argument
// list.
TCommunicationIp::TCommunicationIp(std::uint8_t GenreCommunication)
    : genre_(GenreCommunication), cryptage_(std::make_unique<TClassCryptageClientServeur>()) {
    // Both bounds are 0, so only an order with empty data is accepted.
    EnregistrerOrdre(
        CM_DEMANDER_HOST, "CM_DEMANDER_HOST",
        [this](const sockaddr_in& p, const TypeInfosEchange& i, std::uint32_t t, const std::uint8_t* d,
               std::uint32_t c) { return TraiterDemandeHost(p, i, t, d, c); },
        0, 0);
    // The minimum of 33 covers what EnvoyerHostClient always writes: one kind byte, then a length
    // byte and 31 characters at bytes 1 to 32.
    EnregistrerOrdre(
        CM_ENVOYER_HOST, "CM_ENVOYER_HOST",
        [this](const sockaddr_in& p, const TypeInfosEchange& i, std::uint32_t t, const std::uint8_t* d,
               std::uint32_t c) { return TraiterEnvoiHost(p, i, t, d, c); },
        kTailleEnvoiHostServeur, 33);
    // Equal bounds, so the data must be exactly kTailleDeconnexion bytes.
    EnregistrerOrdre(
        CM_DECONNEXION, "CM_DECONNEXION",
        [this](const sockaddr_in& p, const TypeInfosEchange& i, std::uint32_t t, const std::uint8_t* d,
               std::uint32_t c) { return TraiterDeconnexion(p, i, t, d, c); },
        kTailleDeconnexion, kTailleDeconnexion);
}

// In a base destructor, virtual calls resolve to this class's own versions. So this is the base
// DesactiverCommunication, and MDA_Aucun keeps it from sending anything. Force skips the
// SurRequeteDesactivation veto.
TCommunicationIp::~TCommunicationIp() {
    // Without a disconnection order. A transport deactivates itself in its own destructor first.
    if (actif_) Desactiver(MDA_Aucun, true);
}

// If Minimum is still above Maximum after clamping, no data length can pass the check in
// TraiterOrdreReseau, so the order is always ignored.
bool TCommunicationIp::EnregistrerOrdre(std::uint32_t Code, std::string_view Nom,
                                        TGestionnaireOrdre Gestionnaire, std::uint32_t Maximum,
                                        std::uint32_t Minimum) {
    if (registre_.count(Code) != 0) return false;
    TEntreeOrdre e;
    e.Code = Code;
    // The name is cut to 50 bytes. NomOrdre and the journal lines use this cut name.
    e.Nom = std::string(Nom.substr(0, kLongueurNomOrdre));
    e.TailleMin = std::min(Minimum, kTailleMaxTrame);
    e.TailleMax = std::min(Maximum, kTailleMaxTrame);
    e.Gestionnaire = std::move(Gestionnaire);
    // std::map nodes do not move on insertion, so pointers returned by TrouverOrdre survive later
    // registrations.
    registre_.emplace(Code, std::move(e));
    return true;
}

bool TCommunicationIp::EstOrdreEnregistre(std::uint32_t Code) const {
    return registre_.count(Code) != 0;
}

const TEntreeOrdre* TCommunicationIp::TrouverOrdre(std::uint32_t Code) const {
    const auto it = registre_.find(Code);
    return it == registre_.end() ? nullptr : &it->second;
}

// An unregistered code 0x2A is shown as "2a".
std::string TCommunicationIp::NomOrdre(std::uint32_t Code) const {
    const TEntreeOrdre* e = TrouverOrdre(Code);
    return e != nullptr ? e->Nom : Hexadecimal(Code);
}

std::string TCommunicationIp::TexteGenre() const {
    switch (genre_) {
        case kGenreUdp:
            return "UDP";
        case kGenreTcp:
            return "TCP";
        default:
            return "???";
    }
}

// Lays out the 15-byte order header followed by the data. For example, 8 data bytes give a 23-byte
// vector with the data at offset 15. Donnees is read only when Longueur is non-zero, so it may be
// null for an empty order.
std::vector<std::uint8_t> TCommunicationIp::ConstruireOrdre(const TypeInfosEchange& Adresse,
                                                            std::uint32_t Code, std::uint8_t Protocole,
                                                            std::uint32_t Longueur, const void* Donnees) {
    // The size is computed as size_t, so 15 plus a Longueur near the 32-bit limit cannot wrap.
    std::vector<std::uint8_t> ordre(kTailleEnteteOrdre + static_cast<std::size_t>(Longueur));
    ordre[0] = Protocole == 0 ? kProtocole : Protocole;
    ordre[1] = 0;
    octets_le::EcrireU32(&ordre[2], Code);
    octets_le::EcrireU32(&ordre[6], Adresse.aIdentConnexion);
    ordre[10] = Adresse.aGenre;
    octets_le::EcrireU32(&ordre[11], Longueur);
    if (Longueur != 0) std::memcpy(&ordre[kTailleEnteteOrdre], Donnees, Longueur);
    return ordre;
}

// The length field holds the compressed size, so a 20-byte stream gives a 26-byte frame whose
// length reads 20.
std::vector<std::uint8_t> TCommunicationIp::ConstruireTrame(const std::uint8_t* Ordre, std::uint32_t Taille) {
    std::vector<std::uint8_t> flux = CompresserOrdre(Ordre, Taille);
    // Checks the compressed size, not the order size: an order up to 15 bytes above
    // kTailleMaxTrame can still pass if it compresses well enough.
    if (flux.empty() || flux.size() > kTailleMaxTrame) return {};
    std::vector<std::uint8_t> trame(kTailleEnteteTrame + flux.size());
    trame[0] = kProtocole;
    trame[1] = kModeClair;
    octets_le::EcrireU32(&trame[2], static_cast<std::uint32_t>(flux.size()));
    std::memcpy(&trame[kTailleEnteteTrame], flux.data(), flux.size());
    return trame;
}

// The frame is taken by value, so the clear case returns it without building a new one. The shared
// envelope object is given its key, direction and input again at every call, so no state carries
// over from a previous frame.
std::vector<std::uint8_t> TCommunicationIp::ChiffrerTrame(std::vector<std::uint8_t> Trame,
                                                          const TypeEtatCryptage& Etat) {
    if (Etat.Mode != kModeCrypte) return Trame;
    // Checked before anything is enveloped, so a frame that would grow past the limit is refused
    // at no cost.
    if (TClassCryptageClientServeur::TailleEnveloppe(Trame.size()) > kTailleMaxTrame) return {};
    TClassCryptageClientServeur& c = *cryptage_;
    c.DefinirCle(Etat.Cle);
    c.DefinirSens(TClassCryptageClientServeur::kEnvelopper);
    c.DefinirEntree(Trame.data(), static_cast<std::uint32_t>(Trame.size()));
    const std::uint32_t t = c.TailleSortie();
    // The buffer is sized from TailleSortie, read after the input is set, before Traiter writes
    // after the 6-byte header.
    std::vector<std::uint8_t> sortie(kTailleEnteteTrame + static_cast<std::size_t>(t));
    sortie[0] = kProtocole;
    sortie[1] = kModeCrypte;
    octets_le::EcrireU32(&sortie[2], t);
    c.Traiter(&sortie[kTailleEnteteTrame]);
    return sortie;
}

bool TCommunicationIp::DechiffrerTrame(const std::uint8_t* Enveloppe, std::uint32_t Taille,
                                       const TypeEtatCryptage& Etat, std::vector<std::uint8_t>& Trame) {
    // Emptied first, so when the state is clear Trame holds nothing from an earlier frame.
    Trame.clear();
    if (Etat.Mode != kModeCrypte) return false;
    return cryptage_->Desenvelopper(Etat.Cle, Enveloppe, Taille, Trame);
}

bool TCommunicationIp::EnvoyerOrdre(const TypeInfosEchange& Adresse, std::uint32_t Code,
                                    std::uint8_t Protocole) {
    return EnvoyerOrdre(Adresse, Code, Protocole, 0, nullptr);
}

bool TCommunicationIp::EnvoyerOrdre(const TypeInfosEchange& Adresse, std::uint32_t Code,
                                    std::uint8_t Protocole, std::uint32_t Longueur, const void* Donnees) {
    TTraceSimple& trace = TraceReseau();
    if (trace.EstActif(9))
        trace.TracerFormat("TCommunicationIp(%x, #%d).EnvoyerOrdre (Ordre : %s)",
                           {Identite(), Adresse.aIdentConnexion, NomOrdre(Code)}, 9);
    // This limit applies to the data alone. The compressed frame is checked again in
    // ConstruireTrame.
    if (Longueur > kTailleMaxTrame) return false;
    const std::vector<std::uint8_t> ordre = ConstruireOrdre(Adresse, Code, Protocole, Longueur, Donnees);
    return EnvoyerBuffer(Adresse, ordre.data(), static_cast<std::uint32_t>(ordre.size()));
}

// True only means the frame reached EnvoyerTrame, which returns nothing. The base EnvoyerTrame
// discards it.
bool TCommunicationIp::EnvoyerBuffer(const TypeInfosEchange& Adresse, const std::uint8_t* Ordre,
                                     std::uint32_t Taille) {
    const std::vector<std::uint8_t> trame = ConstruireTrame(Ordre, Taille);
    if (trame.empty()) return false;
    EnvoyerTrame(Adresse, trame.data(), static_cast<std::uint32_t>(trame.size()));
    return true;
}

TCommunicationIp::EResultatLecture TCommunicationIp::LireTrame(TBufferDynamique& Buffer,
                                                               const TypeEtatCryptage& EtatReception,
                                                               TOrdreRecu& Ordre) {
    // Every Incomplete path goes back to this saved position, so a partial frame is read again
    // from its first byte at the next arrival.
    Buffer.SauverPosition();
    std::uint8_t entete[kTailleEnteteTrame];
    // The header is read in steps, so a wrong protocol byte or mode is rejected as soon as it
    // arrives, without waiting for all six bytes.
    if (!Buffer.Lire(entete, 1)) {
        Buffer.RevenirPosition();
        return EResultatLecture::Incomplete;
    }
    if (entete[0] != kProtocole) {
        Buffer.Vider();
        // The fixed motif keeps different byte values under one cap instead of one cap per value.
        JournaliserAbandon("octet de protocole " + std::to_string(entete[0]) + kReceptionVidee,
                           "octet de protocole");
        return EResultatLecture::Erreur;
    }
    if (!Buffer.Lire(entete + 1, 1)) {
        Buffer.RevenirPosition();
        return EResultatLecture::Incomplete;
    }
    const std::uint8_t mode = entete[1];
    // Modes 0 and 1 both go the clear way below, because only kModeCrypte is tested.
    if (mode > kModeCrypte) {
        Buffer.Vider();
        JournaliserAbandon("mode " + std::to_string(mode) + kReceptionVidee, "mode");
        return EResultatLecture::Erreur;
    }
    // Only ETrameErronee is caught. It comes from the checks below or from DecompresserOrdre, and
    // any other exception reaches the caller.
    try {
        if (!Buffer.Lire(entete + 2, 4)) {
            Buffer.RevenirPosition();
            return EResultatLecture::Incomplete;
        }
        const std::uint32_t longueur = octets_le::LireU32(entete + 2);
        // A corrupt length is treated as bad input rather than incomplete, so the buffer never
        // waits for a body that could not be accepted anyway.
        if (longueur > kTailleMaxTrame) throw ETrameErronee(kTailleErronee);
        if (Buffer.Disponible() < longueur) {
            Buffer.RevenirPosition();
            return EResultatLecture::Incomplete;
        }
        std::vector<std::uint8_t> corps(longueur);
        Buffer.Lire(corps.data(), longueur);
        // From here the frame counts as consumed. Drops return without going back, and a nested
        // TraiterBuffer starts after this frame.
        Buffer.Valider();

        const std::uint8_t* flux = corps.data();
        std::size_t tailleFlux = corps.size();
        std::vector<std::uint8_t> interieure;
        if (mode == kModeCrypte) {
            if (!DechiffrerTrame(corps.data(), longueur, EtatReception, interieure)) {
                // No motif is given, so each of these two fixed reasons is its own cap key.
                JournaliserAbandon(EtatReception.Mode == kModeCrypte ? "trame chiffr\xE9"
                                                                       "e ind\xE9"
                                                                       "chiffrable (empreinte ou cl\xE9)"
                                                                     : "trame chiffr\xE9"
                                                                       "e re\xE7"
                                                                       "ue avant la cl\xE9 de session");
                return EResultatLecture::Abandonnee;
            }
            // The plaintext is a whole mode-1 frame.
            if (interieure.size() < kTailleEnteteTrame || interieure[0] != kProtocole ||
                interieure[1] > kModeClair)
                throw ETrameErronee(
                    "Trame chiffr\xE9"
                    "e invalide");
            // Read only after checking that the plaintext holds a full header. Bytes after the
            // inner stream's l bytes are ignored. A 40-byte plaintext allows l up to 34.
            const std::uint32_t l = octets_le::LireU32(&interieure[2]);
            // The size is already at least the header, so this subtraction cannot wrap.
            if (l > interieure.size() - kTailleEnteteTrame) throw ETrameErronee(kTailleErronee);
            flux = interieure.data() + kTailleEnteteTrame;
            tailleFlux = l;
        } else if (EtatReception.Mode == kModeCrypte && RefuserTramesClaires()) {
            JournaliserAbandon(
                "trame claire re\xE7"
                "ue en session chiffr\xE9"
                "e");
            return EResultatLecture::Abandonnee;
        }

        // The limit is one whole order of maximum length. Inflating past it throws "Ordre trop
        // long".
        const std::vector<std::uint8_t> ordre = DecompresserOrdre(
            flux, tailleFlux, kTailleEnteteOrdre + static_cast<std::size_t>(kTailleMaxTrame));
        if (ordre.size() < kTailleEnteteOrdre) throw ETrameErronee("Ordre tronqu\xE9");
        // Bytes 0 and 1 of the order are not checked. Bytes after the N data bytes are ignored.
        const std::uint32_t n = octets_le::LireU32(&ordre[11]);
        if (n > ordre.size() - kTailleEnteteOrdre) throw ETrameErronee(kTailleErronee);
        Ordre.Code = octets_le::LireU32(&ordre[2]);
        Ordre.Infos.aIdentConnexion = octets_le::LireU32(&ordre[6]);
        Ordre.Infos.aGenre = ordre[10];
        Ordre.Donnees.assign(ordre.begin() + kTailleEnteteOrdre, ordre.begin() + kTailleEnteteOrdre + n);
        return EResultatLecture::Ordre;
    } catch (const ETrameErronee& e) {
        Buffer.Vider();
        TraceReseau().TracerFormat("TCommunicationIp(%x-%s).LireTrame () : %s",
                                   {Identite(), TexteGenre(), e.what()}, 1);
        JournaliserAbandon(e.what() + std::string(kReceptionVidee));
        return EResultatLecture::Erreur;
    }
}

// The limiter decides whether this line is written now or counted for the summary. The lambda is
// the only place where the line reaches the platform journal.
void TCommunicationIp::JournaliserAbandon(const std::string& Raison, const std::string& Motif) const {
    const std::string ligne =
        "Trame abandonn\xE9"
        "e (" +
        TexteGenre() + ") : " + TexteErreurCp1252(Raison);
    limiteurAbandons_.Journaliser(Motif.empty() ? Raison : Motif, ligne,
                                  [](const std::string& l) { plateforme::JournaliserLigne(l); });
}

// The shared_ptr is taken by value, so the buffer stays alive for the whole loop even if a handler
// drops the transport's own reference.
void TCommunicationIp::TraiterBuffer(std::shared_ptr<TBufferDynamique> Buffer, const sockaddr_in& Pair,
                                     const TypeEtatCryptage& EtatReception) {
    if (!Buffer) return;
    // Pair may live in the transport: keep a copy, the transport may be deactivated inside a handler.
    const sockaddr_in pair = Pair;
    // Tested before each frame, so a handler that deactivates the communication stops the frames
    // that follow it.
    while (actif_) {
        TOrdreRecu ordre;
        const EResultatLecture r = LireTrame(*Buffer, EtatReception, ordre);
        // Incomplete waits for more data. After Erreur the buffer is already empty.
        if (r == EResultatLecture::Incomplete || r == EResultatLecture::Erreur) return;
        if (r == EResultatLecture::Abandonnee) continue;
        // A false answer leaves the rest of the buffer unread until the next call.
        if (!TraiterOrdreReseau(pair, ordre)) return;
    }
}

// AvantTraitementOrdre runs for every order, including unknown codes and wrong lengths. Returns
// true for every ignored order, so the loop goes on; returns false only on the handler's answer or
// an exception.
bool TCommunicationIp::TraiterOrdreReseau(const sockaddr_in& Pair, const TOrdreRecu& Ordre) {
    AvantTraitementOrdre(Pair, Ordre.Infos, Ordre.Code);
    const TEntreeOrdre* e = TrouverOrdre(Ordre.Code);
    if (e == nullptr) {
        // Code 0 is the keep-alive, which nobody registers.
        if (Ordre.Code != 0)
            JournaliserAbandon("ordre inconnu " + Hexadecimal(Ordre.Code) + " ignor\xE9", "ordre inconnu");
        return true;
    }
    TTraceSimple& trace = TraceReseau();
    if (trace.EstActif(9))
        trace.TracerFormat("TCommunicationIp(%x, #%d).TraiterOrdreReseau (Ordre : %s(%x)) !",
                           {Identite(), Ordre.Infos.aIdentConnexion, e->Nom, Ordre.Code}, 9);
    const auto n = static_cast<std::uint32_t>(Ordre.Donnees.size());
    // Both bounds are inclusive. CM_DECONNEXION has both set to kTailleDeconnexion, so only that
    // exact length passes.
    if (n < e->TailleMin || n > e->TailleMax) {
        JournaliserAbandon(e->Nom + " de " + std::to_string(n) + " octets (attendu " +
                               std::to_string(e->TailleMin) + " \xE0 " + std::to_string(e->TailleMax) +
                               ") ignor\xE9",
                           e->Nom + " longueur");
        return true;
    }
    AjouterTraceProtocole(*e, Pair, Ordre.Infos, 0, Ordre.Code);
    // The handler may register orders: call a copy, not the registry's entry.
    const TGestionnaireOrdre gestionnaire = e->Gestionnaire;
    // A registration with no handler accepts the order and does nothing with it.
    if (!gestionnaire) return true;
    try {
        // For empty data the pointer may be null, with n equal to 0.
        return gestionnaire(Pair, Ordre.Infos, n, Ordre.Donnees.data(), Ordre.Code);
    } catch (const std::exception& x) {
        TraceReseau().TracerFormat("TCommunicationIp(%x, #%d).TraiterOrdreReseau (Ordre : %s) : exception %s",
                                   {Identite(), Ordre.Infos.aIdentConnexion, NomOrdre(Ordre.Code), x.what()},
                                   1);
        JournaliserAbandon(e->Nom + " : " + TexteErreurCp1252(x.what()), e->Nom + " exception");
    } catch (...) {
        TraceReseau().TracerFormat("TCommunicationIp(%x, #%d).TraiterOrdreReseau (Ordre : %s) : exception",
                                   {Identite(), Ordre.Infos.aIdentConnexion, NomOrdre(Ordre.Code)}, 1);
        JournaliserAbandon(e->Nom + " : exception inconnue", e->Nom + " exception");
    }
    // Reached only after an exception, so the buffer's processing stops.
    return false;
}

// Returns false without doing anything when already active. A SurRequeteActivation that answers
// false keeps the communication inactive, and SurActivation fires only on success.
bool TCommunicationIp::Activer() {
    if (actif_) return false;
    TTraceSimple& trace = TraceReseau();
    trace.TracerFormat("TCommunicationIp(%x-%s).Activer () --->", {Identite(), TexteGenre()}, 1);
    trace.Indenter();
    if (!SurRequeteActivation || SurRequeteActivation(*this)) actif_ = ActiverCommunication();
    if (actif_ && SurActivation) SurActivation(*this);
    trace.Desindenter();
    trace.TracerFormat("TCommunicationIp(%x-%s).Activer () <---", {Identite(), TexteGenre()}, 1);
    return actif_;
}

// Force skips the veto. actif_ becomes the opposite of DesactiverCommunication's answer, and
// SurDesactivation fires only once the communication is inactive. The return value says whether it
// ended up inactive.
bool TCommunicationIp::Desactiver(std::uint8_t Cause, bool Force) {
    if (!actif_) return false;
    TTraceSimple& trace = TraceReseau();
    trace.TracerFormat("TCommunicationIp(%x-%s).Desactiver () --->", {Identite(), TexteGenre()}, 1);
    trace.Indenter();
    if (Force || !SurRequeteDesactivation || SurRequeteDesactivation(*this))
        actif_ = !DesactiverCommunication(Cause);
    if (!actif_ && SurDesactivation) SurDesactivation(*this);
    trace.Desindenter();
    trace.TracerFormat("TCommunicationIp(%x-%s).Desactiver () <---", {Identite(), TexteGenre()}, 1);
    return !actif_;
}

// Sets actif_ itself as well, and Activer then assigns the same value from the return.
bool TCommunicationIp::ActiverCommunication() {
    actif_ = true;
    TraceReseau().TracerFormat("TCommunicationIp(%x-%s).ActiverCommunication () !",
                               {Identite(), TexteGenre()}, 1);
    return true;
}

// Only a real cause sends a disconnection order, and that order goes to the default address while
// actif_ is still true.
bool TCommunicationIp::DesactiverCommunication(std::uint8_t Cause) {
    if (Cause != MDA_Aucun) EnvoyerDeconnexion(AdresseParDefaut(), Cause, 0.0);
    actif_ = false;
    TraceReseau().TracerFormat("TCommunicationIp(%x-%s).DesactiverCommunication () !",
                               {Identite(), TexteGenre()}, 1);
    return true;
}

// Connection 0 with kGenreAdresseTous is the address this file uses for the disconnection sent on
// deactivation.
TypeInfosEchange TCommunicationIp::AdresseParDefaut() {
    return {0, kGenreAdresseTous};
}

std::string TCommunicationIp::GetPortServeur() {
    return PortServeur;
}

// A hook that runs before the registry lookup; the base does nothing.
void TCommunicationIp::AvantTraitementOrdre(const sockaddr_in&, const TypeInfosEchange&, std::uint32_t) {}

void TCommunicationIp::EnvoyerTrame(const TypeInfosEchange&, const std::uint8_t*, std::uint32_t) {}

void TCommunicationIp::LaisserPartirTrames() {}

bool TCommunicationIp::TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange&, std::uint32_t,
                                        const std::uint8_t*, std::uint32_t) {
    return true;
}

// False makes TraiterBuffer stop after a disconnection order, leaving the remaining frames unread.
bool TCommunicationIp::TraiterDeconnexion(const sockaddr_in&, const TypeInfosEchange&, std::uint32_t,
                                          const std::uint8_t*, std::uint32_t) {
    return false;
}

bool TCommunicationIp::TraiterDemandeHost(const sockaddr_in&, const TypeInfosEchange&, std::uint32_t,
                                          const std::uint8_t*, std::uint32_t) {
    return true;
}

// Sends no data, which matches the 0-to-0 bounds registered for this code.
void TCommunicationIp::DemanderHost(const TypeInfosEchange& Adresse) {
    EnvoyerOrdre(Adresse, CM_DEMANDER_HOST, kProtocole);
}

// The record starts zeroed and RemplirHost fills it. Bytes 0 to 32 are then overwritten with the
// application kind and the host name (cut to 31 characters), so anything RemplirHost wrote there
// is lost.
void TCommunicationIp::EnvoyerHostClient(const TypeInfosEchange& Adresse) {
    std::uint8_t enregistrement[kTailleEnvoiHostClient] = {};
    if (RemplirHost) RemplirHost(*this, enregistrement);
    enregistrement[0] = GenreApplication;
    EcrireChaineCourte(enregistrement + 1, plateforme::NomHote(), 31);
    EnvoyerOrdre(Adresse, CM_ENVOYER_HOST, kProtocole, kTailleEnvoiHostClient, enregistrement);
}

// The vector starts zeroed, so bytes 0 and 1 of the request header stay 0. The header ends at byte
// 19, so 10 data bytes give 29 bytes of order data. The trace line prints no connection number.
bool TCommunicationIp::EnvoyerRequete(const TypeInfosEchange& Adresse, std::uint32_t Requete,
                                      std::uint32_t Longueur, const void* Donnees, std::uint32_t Valeur) {
    TTraceSimple& trace = TraceReseau();
    if (trace.EstActif(9))
        trace.TracerFormat("TCommunicationIp(%x, id cnx #).EnvoyerRequete (Requete : %x)",
                           {Identite(), Requete}, 9);
    // Written as a subtraction so that Longueur plus the header cannot wrap. The resulting data
    // fits within kTailleMaxTrame.
    if (Longueur > kTailleMaxTrame - kTailleEnteteRequete) return false;
    std::vector<std::uint8_t> d(kTailleEnteteRequete + static_cast<std::size_t>(Longueur));
    octets_le::EcrireU32(&d[2], Requete);
    octets_le::EcrireU32(&d[6], Adresse.aIdentConnexion);
    d[10] = Adresse.aGenre;
    octets_le::EcrireU32(&d[11], Valeur);
    octets_le::EcrireU32(&d[15], Longueur);
    if (Longueur != 0) std::memcpy(&d[kTailleEnteteRequete], Donnees, Longueur);
    return EnvoyerOrdre(Adresse, CM_ENVOYER_REQUETE, kProtocole, static_cast<std::uint32_t>(d.size()),
                        d.data());
}

// The class name goes at byte 7 as a length byte plus 128 characters, the serial length at 136,
// and the serial after the header. The size check follows the same subtraction form as
// EnvoyerRequete.
bool TCommunicationIp::EnvoyerOrdreReseau(const TypeInfosEchange& Adresse, std::string_view NomClasse,
                                          std::uint32_t Longueur, const void* Serie) {
    TTraceSimple& trace = TraceReseau();
    if (trace.EstActif(9))
        trace.TracerFormat("TCommunicationIp(%x, #%d).EnvoyerOrdreReseau (OrdreReseau : %s)",
                           {Identite(), Adresse.aIdentConnexion, NomClasse}, 9);
    if (Longueur > kTailleMaxTrame - kTailleEnteteOrdreReseau) return false;
    std::vector<std::uint8_t> d(kTailleEnteteOrdreReseau + static_cast<std::size_t>(Longueur));
    octets_le::EcrireU32(&d[2], Adresse.aIdentConnexion);
    d[6] = Adresse.aGenre;
    EcrireChaineCourte(&d[7], NomClasse, 128);
    octets_le::EcrireU32(&d[136], Longueur);
    if (Longueur != 0) std::memcpy(&d[kTailleEnteteOrdreReseau], Serie, Longueur);
    return EnvoyerOrdre(Adresse, CM_ENVOYER_OrdreReseau, kProtocole, static_cast<std::uint32_t>(d.size()),
                        d.data());
}

void TCommunicationIp::EnvoyerDeconnexion(const TypeInfosEchange& Adresse, std::uint8_t Cause,
                                          double Parametre) {
    // Byte 0 holds the cause, bytes 1 to 7 stay zero, and the double is written little-endian at
    // byte 8.
    std::uint8_t enregistrement[kTailleDeconnexion] = {};
    enregistrement[0] = Cause;
    octets_le::EcrireF64(enregistrement + 8, Parametre);
    EnvoyerOrdre(Adresse, CM_DECONNEXION, kProtocole, kTailleDeconnexion, enregistrement);
    // Called after the order is handed over, so it can leave before the transport closes the
    // socket. Whether the send succeeded is not checked.
    LaisserPartirTrames();
}

bool TCommunicationIp::AccepterPair(const sockaddr_in& Pair) {
    // With no handler, every peer is accepted.
    return SurAccepterPair ? SurAccepterPair(*this, Pair) : true;
}

void TCommunicationIp::SignalerPairPerdu(const sockaddr_in& Pair) {
    if (SurPairPerdu) SurPairPerdu(*this, Pair);
}

bool TCommunicationIp::RecevoirHostServeur(std::uint32_t NumeroConnexion,
                                           const std::uint8_t* Enregistrement) {
    // With no handler, the server record is accepted (true).
    return SurReceptionHostServeur ? SurReceptionHostServeur(*this, NumeroConnexion, Enregistrement) : true;
}

/*
 * Minimal loopback TCP client for the database-server test peer. A frame is a 6-byte header (byte
 * 0 equal to 1, byte 1 the mode, then a little-endian U32 payload length). In mode 1 the payload
 * is a zlib-compressed order: a 15-byte header followed by its data. In mode 2 the payload is a
 * whole mode-1 frame wrapped by Envelopper under CleSession. Connexion runs the identification,
 * authentication and login exchange, which sets CleSession and turns Crypte on, so every later
 * send is wrapped. Replies gather in tampon_ through Remplir, which calls the pump on each pass so
 * that a peer running on the same thread keeps progressing.
 */
#include "client_minimal.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace essai {

std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PoserU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The compress2 status is not checked; n starts at the worst-case bound and is shrunk to the bytes
// actually produced.
Octets Compresser(const Octets& d, int niveau) {
    uLongf n = compressBound(static_cast<uLong>(d.size()));
    Octets s(n);
    compress2(s.data(), &n, d.data(), static_cast<uLong>(d.size()), niveau);
    s.resize(n);
    return s;
}

// Inflates in 16 KiB blocks for as long as zlib reports Z_OK. Only Z_STREAM_END counts as success,
// so truncated input stops on Z_BUF_ERROR with no input left and returns false, with the partial
// output still left in sortie.
bool Decompresser(const std::uint8_t* d, std::size_t n, Octets& sortie) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(d);
    z.avail_in = static_cast<uInt>(n);
    sortie.clear();
    std::uint8_t bloc[16384];
    int r = Z_OK;
    while (r == Z_OK) {
        z.next_out = bloc;
        z.avail_out = sizeof bloc;
        r = inflate(&z, Z_NO_FLUSH);
        sortie.insert(sortie.end(), bloc, bloc + (sizeof bloc - z.avail_out));
        if (r == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    return r == Z_STREAM_END;
}

namespace {

// One-shot MD5 through EVP; sortie must hold 16 bytes.
void Md5(const std::uint8_t* d, std::size_t n, std::uint8_t* sortie) {
    unsigned int l = 16;
    EVP_Digest(d, n, sortie, &l, EVP_md5(), nullptr);
}

// AES-128-CTR from the counter block AES-ECB_k(0^16), k = MD5(key text).
Octets Ctr(const std::string& cle, const std::uint8_t* d, std::size_t n) {
    // The same MD5-derived key is used first in ECB, to turn the zero block into the counter
    // block, and then in CTR. Padding is off because exactly one block is enciphered. CTR is
    // symmetric, so this one function both wraps and unwraps.
    std::uint8_t k[16], iv[16], zero[16] = {};
    Md5(reinterpret_cast<const std::uint8_t*>(cle.data()), cle.size(), k);
    int l = 0;
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(c, EVP_aes_128_ecb(), nullptr, k, nullptr);
    EVP_CIPHER_CTX_set_padding(c, 0);
    EVP_EncryptUpdate(c, iv, &l, zero, 16);
    EVP_EncryptInit_ex(c, EVP_aes_128_ctr(), nullptr, k, iv);
    Octets s(n);
    EVP_EncryptUpdate(c, s.data(), &l, d, static_cast<int>(n));
    EVP_CIPHER_CTX_free(c);
    return s;
}

std::uint16_t Echanger(std::uint16_t v) {
    return static_cast<std::uint16_t>(v << 8 | v >> 8);
}

// Two 16-bit state pairs, (ax, ay) and (bx, by), with step counters ac and bc, all seeded from the
// key text. The a-stream fills a 55-entry table. Suivant uses the b-stream to pick a slot, returns
// that slot's value and refills the slot from the a-stream.
struct Generateur {
    std::uint16_t ax, ay, ac, bx, by, bc, table[55];
    // Adds x, y and the counter, advances the counter, moves y into x, and stores the byte-swapped
    // sum as the new y, which is also the value returned.
    static std::uint16_t S(std::uint16_t& x, std::uint16_t& y, std::uint16_t& c) {
        const std::uint16_t s = static_cast<std::uint16_t>(x + y + c);
        ++c;
        x = y;
        y = Echanger(s);
        return y;
    }
    explicit Generateur(const std::string& cle) {
        ax = 0x3A5C, ay = 0x91E7, bx = 0x5D02, by = 0xC4B8, ac = 0, bc = 1;
        for (unsigned char ch : cle) {
            ax = static_cast<std::uint16_t>(S(ax, ay, ac) + ch);
            bx = static_cast<std::uint16_t>(S(ax, by, ac) + ch);
            ay = static_cast<std::uint16_t>(S(bx, ay, ac) + ch);
            by = static_cast<std::uint16_t>(S(bx, by, ac) + ch);
        }
        for (auto& e : table)
            e = S(ax, ay, ac);
    }
    std::uint16_t Suivant() {
        if (ac == 0xFFF0) ac = 0;
        const int i = S(bx, by, bc) % 55;
        const std::uint16_t r = table[i];
        table[i] = S(ax, ay, ac);
        return r;
    }
};

}  // namespace

// Envelope layout: a 16-byte MD5 of the clear bytes, a U32 total size t, a U32 clear length l,
// then the CTR-enciphered clear bytes padded with 0x11 to t - 24 bytes. Padding runs from 1 to 16
// bytes: l = 16 gives t = 56 with a 32-byte body, and l = 0 gives t = 40.
Octets Envelopper(const std::string& cle, const Octets& clair) {
    const std::size_t l = clair.size(), t = l - l % 16 + 40;
    Octets e(24, 0);
    Md5(clair.data(), l, e.data());
    PoserU32(e.data() + 16, static_cast<std::uint32_t>(t));
    PoserU32(e.data() + 20, static_cast<std::uint32_t>(l));
    Octets bloc = clair;
    bloc.resize(t - 24, 0x11);
    const Octets c = Ctr(cle, bloc.data(), bloc.size());
    e.insert(e.end(), c.begin(), c.end());
    return e;
}

// Rejects inputs shorter than the 40-byte minimum, inputs whose stored total does not equal n, and
// clear lengths that do not fit. On a digest mismatch it returns false, but clair is still left
// holding the deciphered bytes.
bool Desenvelopper(const std::string& cle, const std::uint8_t* e, std::size_t n, Octets& clair) {
    if (n < 40) return false;
    const std::uint32_t t = U32(e + 16), l = U32(e + 20);
    if (t != n || l > t - 24) return false;
    clair = Ctr(cle, e + 24, t - 24);
    clair.resize(l);
    std::uint8_t md[16];
    Md5(clair.data(), l, md);
    return std::memcmp(md, e, 16) == 0;
}

// Returns the first n generator outputs for a key, for comparison against the peer's own sequence.
std::vector<std::uint16_t> SuiteGenerateur(const std::string& cle, int n) {
    Generateur g(cle);
    std::vector<std::uint16_t> r;
    for (int i = 0; i < n; ++i)
        r.push_back(g.Suivant());
    return r;
}

// The first n characters seed the generator and pass through unchanged. Each following pair of
// bytes is XORed with one generator value, low byte first. Running it twice gives back the input,
// because the seed prefix never changes. A text of n characters or fewer comes back unchanged.
std::string Brouiller(const std::string& texte, std::size_t n) {
    if (texte.size() <= n) return texte;
    Generateur g(texte.substr(0, n));
    std::string r = texte;
    const std::size_t longueur = texte.size() - n;
    for (std::size_t k = 0; k < (longueur + 1) / 2; ++k) {
        const std::uint16_t v = g.Suivant();
        r[n + 2 * k] = static_cast<char>(static_cast<std::uint8_t>(r[n + 2 * k]) ^ (v & 0xFF));
        if (2 * k + 1 < longueur)
            r[n + 2 * k + 1] = static_cast<char>(static_cast<std::uint8_t>(r[n + 2 * k + 1]) ^ (v >> 8));
    }
    return r;
}

// Uses the 4-character prefix as the seed and keeps the unscrambled rest up to its first NUL; a
// form of 4 characters or fewer yields an empty string.
std::string DecoderForme(const std::string& forme) {
    if (forme.size() <= 4) return {};
    const std::string clair = Brouiller(forme, 4).substr(4);
    return clair.substr(0, clair.find('\0'));
}

std::string ChaineCourte(const std::uint8_t* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

TClientMinimal::TClientMinimal(std::function<void()> Pompe) : pompe_(std::move(Pompe)) {}

TClientMinimal::~TClientMinimal() {
    Fermer();
}

// Safe to call repeatedly, because fd_ is reset to -1 after closing.
void TClientMinimal::Fermer() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool TClientMinimal::Connecter(std::uint16_t Port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(Port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

// Loops over partial sends. MSG_NOSIGNAL stops a closed peer from raising SIGPIPE, and any send
// error ends the loop without reporting.
void TClientMinimal::EnvoyerBrut(const Octets& o) {
    std::size_t fait = 0;
    while (fait < o.size()) {
        const ssize_t n = ::send(fd_, o.data() + fait, o.size() - fait, MSG_NOSIGNAL);
        if (n <= 0) return;
        fait += static_cast<std::size_t>(n);
    }
}

// Order header: byte 0 is 1, the code is at 2, the connection number at 6, the kind byte (2) at 10
// and the data length at 11. The order is compressed at level 9 and put behind a mode-1 frame
// header.
Octets TrameClaire(std::uint32_t Code, std::uint32_t Connexion, const Octets& Donnees) {
    Octets ordre(15, 0);
    ordre[0] = 1;
    PoserU32(ordre.data() + 2, Code);
    PoserU32(ordre.data() + 6, Connexion);
    ordre[10] = 2;
    PoserU32(ordre.data() + 11, static_cast<std::uint32_t>(Donnees.size()));
    ordre.insert(ordre.end(), Donnees.begin(), Donnees.end());
    const Octets z = Compresser(ordre, 9);
    Octets trame(6, 0);
    trame[0] = 1;
    trame[1] = 1;
    PoserU32(trame.data() + 2, static_cast<std::uint32_t>(z.size()));
    trame.insert(trame.end(), z.begin(), z.end());
    return trame;
}

// Accepts only modes 0 and 1, so wrapped mode-2 frames are rejected here. Both the frame length
// and the order's data length must match exactly.
bool LireTrameClaire(const std::uint8_t* t, std::size_t n, TOrdre& Ordre) {
    if (n < 6 || t[0] != 1 || t[1] > 1 || U32(t + 2) != n - 6) return false;
    Octets o;
    if (!Decompresser(t + 6, n - 6, o) || o.size() < 15 || U32(o.data() + 11) != o.size() - 15) return false;
    Ordre.Mode = t[1];
    Ordre.Code = U32(o.data() + 2);
    Ordre.Connexion = U32(o.data() + 6);
    Ordre.Genre = o[10];
    Ordre.Donnees.assign(o.begin() + 15, o.end());
    return true;
}

// Numero goes into the connection field. Once Crypte is set, the complete mode-1 frame becomes the
// enveloped payload of a mode-2 frame.
void TClientMinimal::Envoyer(std::uint32_t Code, const Octets& Donnees) {
    Octets trame = TrameClaire(Code, Numero, Donnees);
    if (Crypte) {
        const Octets e = Envelopper(CleSession, trame);
        trame.assign(6, 0);
        trame[0] = 1;
        trame[1] = 2;
        PoserU32(trame.data() + 2, static_cast<std::uint32_t>(e.size()));
        trame.insert(trame.end(), e.begin(), e.end());
    }
    EnvoyerBrut(trame);
}

// Returns true as soon as one recv has appended bytes. It returns false on timeout, on peer close
// or on error. Poll waits 1 ms when a pump is set and 20 ms otherwise.
bool TClientMinimal::Remplir(int DelaiMs) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(DelaiMs);
    while (std::chrono::steady_clock::now() < fin) {
        if (pompe_) pompe_();
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, pompe_ ? 1 : 20) > 0) {
            std::uint8_t b[65536];
            const ssize_t n = ::recv(fd_, b, sizeof b, 0);
            if (n <= 0) return false;
            tampon_.insert(tampon_.end(), b, b + n);
            return true;
        }
    }
    return false;
}

// A frame is complete once 6 + l bytes are buffered, and any extra bytes stay for the next call. A
// declared length above 10 MiB hands over the whole buffer so that Lire rejects it instead of
// waiting for it. Each refill gets a fresh DelaiMs, so the total wait can exceed it.
bool TClientMinimal::LireTrameBrute(Octets& Trame, int DelaiMs) {
    for (;;) {
        if (tampon_.size() >= 6) {
            const std::size_t l = U32(tampon_.data() + 2);
            if (l > 10485760) {
                Trame.assign(tampon_.begin(), tampon_.end());
                tampon_.clear();
                return true;
            }
            if (tampon_.size() >= 6 + l) {
                Trame.assign(tampon_.begin(), tampon_.begin() + static_cast<std::ptrdiff_t>(6 + l));
                tampon_.erase(tampon_.begin(), tampon_.begin() + static_cast<std::ptrdiff_t>(6 + l));
                return true;
            }
        }
        if (!Remplir(DelaiMs)) return false;
    }
}

bool TClientMinimal::Lire(TOrdre& Ordre, int DelaiMs) {
    Octets t;
    if (!LireTrameBrute(t, DelaiMs)) {
        Erreur = "aucune trame";
        return false;
    }
    if (t[0] != 1 || t[1] > 2 || U32(t.data() + 2) != t.size() - 6) {
        Erreur = "en-tête de trame invalide";
        return false;
    }
    Ordre.Mode = t[1];
    Octets interieur;
    // The wrapped content must itself be a well-sized frame; its mode byte is not checked.
    if (t[1] == 2) {
        if (!Desenvelopper(CleSession, t.data() + 6, t.size() - 6, interieur) || interieur.size() < 6 ||
            U32(interieur.data() + 2) != interieur.size() - 6) {
            Erreur = "enveloppe refusée";
            return false;
        }
    } else {
        interieur = t;
    }
    Octets o;
    if (!Decompresser(interieur.data() + 6, interieur.size() - 6, o) || o.size() < 15 ||
        U32(o.data() + 11) != o.size() - 15) {
        Erreur = "ordre illisible";
        return false;
    }
    Ordre.Code = U32(o.data() + 2);
    Ordre.Connexion = U32(o.data() + 6);
    Ordre.Genre = o[10];
    Ordre.Donnees.assign(o.begin() + 15, o.end());
    return true;
}

// Returns true once the peer closes, dropping any data that arrives before that; it returns false
// on timeout.
bool TClientMinimal::AttendreFermeture(int DelaiMs) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(DelaiMs);
    while (std::chrono::steady_clock::now() < fin) {
        if (pompe_) pompe_();
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, pompe_ ? 1 : 20) > 0) {
            std::uint8_t b[65536];
            const ssize_t n = ::recv(fd_, b, sizeof b, 0);
            if (n <= 0) return true;
        }
    }
    return false;
}

// Returns the login result byte on success, or -1 with Erreur set. It returns -2 when the
// identification status byte is 4, and -3 when a 59-byte authentication reply carries 3.
int TClientMinimal::Connexion(const std::string& Code, const std::string& Identifiant,
                              const std::string& Acces, const std::string& MotDePasse,
                              std::uint32_t ProfilServeur, std::uint8_t Statut) {
    const std::string sentinelle =
        "@tapemul\xE8"
        "84#";
    // Both key texts join their fields with "|". An empty access or password is replaced by the
    // fixed sentinel.
    const std::string cleIdent = Code + "|" + Identifiant;
    const std::string cleAuth = cleIdent + "|" + (Acces.empty() ? sentinelle : Acces) + "|" +
                                (MotDePasse.empty() ? sentinelle : MotDePasse);
    // 16 distinct positions, the three high bits random.
    std::uint8_t hasard[64];
    RAND_bytes(hasard, sizeof hasard);
    // Draws from a shrinking free list, so the 16 low five-bit values are distinct indices in 0 to
    // 31; later uses mask the random high bits off with & 31.
    std::vector<std::uint8_t> libres(32);
    for (int i = 0; i < 32; ++i)
        libres[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    Octets positions;
    for (int k = 0; k < 16; ++k) {
        const std::size_t n = hasard[k] % libres.size();
        positions.push_back(static_cast<std::uint8_t>(libres[n] | (hasard[16 + k] & 0xE0)));
        libres.erase(libres.begin() + static_cast<std::ptrdiff_t>(n));
    }
    Envoyer(0x40101, Envelopper(cleIdent, positions));
    TOrdre o;
    // The 95-byte reply carries a status at byte 36 and, from byte 37, a 56-byte envelope (95 -
    // 39), which is exactly the size a 16-byte secret produces.
    if (!Lire(o) || o.Code != 0x40102 || o.Donnees.size() != 95)
        return Erreur = "réponse d'identification", -1;
    if (o.Donnees[36] != 0) return o.Donnees[36] == 4 ? -2 : (Erreur = "statut", -1);
    Octets s;
    if (!Desenvelopper(cleAuth, o.Donnees.data() + 37, o.Donnees.size() - 39, s) || s.size() != 16)
        return Erreur = "enveloppe d'identification", -1;
    // The 16 secret bytes are hidden among 48 random bytes, at the drawn indices.
    Octets bloc(48);
    RAND_bytes(bloc.data(), 48);
    for (int k = 0; k < 16; ++k)
        bloc[positions[static_cast<std::size_t>(k)] & 31] = s[static_cast<std::size_t>(k)];
    // A one-shot switch that flips one bit of one secret byte, so the peer refuses this attempt;
    // it is cleared so that the next attempt is honest.
    if (FausserAuthentification) bloc[positions[3] & 31] ^= 0x01;
    FausserAuthentification = false;
    Envoyer(0x40103, Envelopper(cleAuth, bloc));
    if (!Lire(o) || o.Code != 0x40104) return Erreur = "réponse d'authentification", -1;
    if (o.Donnees[0] != 0) return o.Donnees.size() == 59 && o.Donnees[0] == 3 ? -3 : (Erreur = "refus", -1);
    // The expected mode follows Crypte: on a first connection Crypte is still false, so the reply
    // must be mode 1. The 56-byte envelope at offset 56 must unwrap under cleAuth to 16 bytes.
    if (o.Mode != (Crypte ? 2 : 1) || o.Donnees.size() != 112 || U32(o.Donnees.data() + 52) != 56)
        return Erreur = "forme de la réponse d'authentification", -1;
    Octets cle;
    if (!Desenvelopper(cleAuth, o.Donnees.data() + 56, 56, cle) || cle.size() != 16)
        return Erreur = "clé de session", -1;
    // From here on, every send and every mode-2 read uses the new session key.
    CleSession.assign(cle.begin(), cle.end());
    Crypte = true;
    // Login data: the server profile as a U32, the status at byte 4, then three zero bytes.
    Octets login(8, 0);
    PoserU32(login.data(), ProfilServeur);
    login[4] = Statut;
    Envoyer(0x40001, login);
    if (!Lire(o) || o.Code != 0x40003 || o.Donnees.size() != 2 || o.Mode != 2)
        return Erreur = "réponse de login", -1;
    return o.Donnees[1];
}

// Asks for the stream's total size, then requests 4096-byte chunks at offset = bytes received so
// far. Each reply is 8 header bytes plus a 4096-byte buffer, of which n bytes are used. For
// example, a total of 10000 takes 3 chunks (4096, 4096, 1808). The do-while sends at least one
// chunk request, and the closing 0x50006 order is sent without reading a reply.
bool TClientMinimal::LireStream(std::uint8_t Genre, Octets& Compresse, int& Morceaux) {
    Envoyer(0x50001, {Genre});
    TOrdre o;
    if (!Lire(o) || o.Code != 0x50002 || o.Donnees.size() != 8) return Erreur = "stream pas prêt", false;
    const std::uint32_t total = U32(o.Donnees.data() + 4);
    Compresse.clear();
    Morceaux = 0;
    do {
        Octets demande(12, 0);
        PoserU32(demande.data(), Genre);
        PoserU32(demande.data() + 4, static_cast<std::uint32_t>(Compresse.size()));
        PoserU32(demande.data() + 8, 4096);
        Envoyer(0x50004, demande);
        if (!Lire(o) || o.Code != 0x50005 || o.Donnees.size() != 4108) return Erreur = "morceau", false;
        const std::uint32_t n = U32(o.Donnees.data() + 4);
        if (n > 4096 || U32(o.Donnees.data()) != Genre) return Erreur = "morceau invalide", false;
        Compresse.insert(Compresse.end(), o.Donnees.begin() + 8, o.Donnees.begin() + 8 + n);
        ++Morceaux;
    } while (Compresse.size() < total);
    Envoyer(0x50006, {Genre});
    return true;
}

}  // namespace essai

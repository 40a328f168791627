/*
 * Per-thread OpenSSL objects back MD5 hashing and AES-128-ECB without padding. Contextes builds
 * them on a thread's first call and frees them when the thread ends: the fetched MD5 and cipher
 * algorithms, one digest context, and one cipher context for each direction. Md5 reuses the digest
 * context for every hash. CleDeTexte makes a 16-byte key as the MD5 of a key text and remembers
 * the last one. AesEcb sets up a direction's context again only when its key changes. Nothing is
 * shared between threads, so each thread fetches and sets up its own.
 */
#include "webserver/publishing/outils_evp.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// A cipher context with the key schedule it holds: ECB without padding keeps no state between whole-block
// updates, so a context whose key is already set is used again as it is.
struct ChiffreCle {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::uint8_t cle[16] = {};
    bool prete = false;
};

// All OpenSSL objects of one thread. The constructor frees what it created before throwing,
// because the destructor of an object whose constructor throws does not run.
struct ContextesEvp {
    EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_CIPHER* ecb = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ChiffreCle sens[2];  // 0 deciphers, 1 enciphers
    // The key of the last key text (sessions use the same few key texts call after call).
    std::string dernierTexteCle;
    std::uint8_t derniereCle[16] = {};
    bool cleConnue = false;

    ContextesEvp() {
        if (md5 == nullptr || ecb == nullptr || md == nullptr || sens[0].ctx == nullptr ||
            sens[1].ctx == nullptr) {
            Liberer();
            throw std::runtime_error("OpenSSL : MD5 ou AES-128 indisponible");
        }
    }
    ~ContextesEvp() { Liberer(); }
    ContextesEvp(const ContextesEvp&) = delete;
    ContextesEvp& operator=(const ContextesEvp&) = delete;

    // Can be called in any state: the OpenSSL free functions do nothing on null, and the nulled
    // pointers and cleared flags make a second call harmless.
    void Liberer() noexcept {
        for (ChiffreCle& c : sens) {
            EVP_CIPHER_CTX_free(c.ctx);
            c.ctx = nullptr;
            c.prete = false;
        }
        EVP_MD_CTX_free(md);
        EVP_CIPHER_free(ecb);
        EVP_MD_free(md5);
        md = nullptr;
        ecb = nullptr;
        md5 = nullptr;
    }
};

// Built on the thread's first call, so the first call on a thread is the one that can throw
// runtime_error when MD5 or AES-128 cannot be fetched.
ContextesEvp& Contextes() {
    thread_local ContextesEvp contextes;
    return contextes;
}

}  // namespace

// Hashes the parts as one concatenated text, so {"ab", "c"} gives the same digest as {"abc"}.
// EVP_DigestInit_ex2 resets the shared context at the start of each call.
void evp::Md5(std::initializer_list<std::string_view> Parties, std::uint8_t Empreinte[16]) {
    ContextesEvp& c = Contextes();
    if (EVP_DigestInit_ex2(c.md, c.md5, nullptr) != 1) throw std::runtime_error("MD5 indisponible");
    for (std::string_view partie : Parties)
        if (EVP_DigestUpdate(c.md, partie.data(), partie.size()) != 1)
            throw std::runtime_error("MD5 indisponible");
    unsigned int n = 0;
    // A digest length other than 16 is treated as a failure as well.
    if (EVP_DigestFinal_ex(c.md, Empreinte, &n) != 1 || n != 16) throw std::runtime_error("MD5 indisponible");
}

void evp::CleDeTexte(std::string_view TexteCle, std::uint8_t Cle[16]) {
    ContextesEvp& c = Contextes();
    if (!c.cleConnue || TexteCle != c.dernierTexteCle) {
        // Cleared before hashing so that, if Md5 or assign throws, the half-updated cache is not
        // taken as valid by the next call.
        c.cleConnue = false;
        Md5({TexteCle}, c.derniereCle);
        c.dernierTexteCle.assign(TexteCle);
        c.cleConnue = true;
    }
    std::memcpy(Cle, c.derniereCle, 16);
}

void evp::AesEcb(const std::uint8_t Cle[16], bool Chiffrer, const std::uint8_t* Entree, std::size_t Taille,
                 std::uint8_t* Sortie) {
    if (Taille % 16 != 0) throw std::logic_error("AES-128-ECB : taille non multiple de 16");
    // There is one context per direction, so alternating enciphering and deciphering with the same
    // key does not redo the key setup each time.
    ChiffreCle& c = Contextes().sens[Chiffrer ? 1 : 0];
    if (!c.prete || std::memcmp(c.cle, Cle, 16) != 0) {
        // Cleared before initialising so that a throw leaves the context marked as not ready and
        // the next call sets it up again.
        c.prete = false;
        if (EVP_CipherInit_ex2(c.ctx, Contextes().ecb, Cle, nullptr, Chiffrer ? 1 : 0, nullptr) != 1 ||
            EVP_CIPHER_CTX_set_padding(c.ctx, 0) != 1)
            throw std::runtime_error("AES-128 indisponible");
        std::memcpy(c.cle, Cle, 16);
        c.prete = true;
    }
    // EVP takes int counts: long texts go in slices.
    constexpr std::size_t kTranche = static_cast<std::size_t>(INT_MAX) & ~std::size_t{15};
    for (std::size_t fait = 0; fait < Taille;) {
        const std::size_t n = std::min(kTranche, Taille - fait);
        int sortie = 0;
        // Without padding, an update of whole blocks must write exactly n bytes. Any other count,
        // or a failure, marks the context not ready so that the next call sets it up again.
        if (EVP_CipherUpdate(c.ctx, Sortie + fait, &sortie, Entree + fait, static_cast<int>(n)) != 1 ||
            static_cast<std::size_t>(sortie) != n) {
            c.prete = false;
            throw std::runtime_error("AES-128 indisponible");
        }
        fait += n;
    }
}

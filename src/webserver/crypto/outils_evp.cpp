#include "webserver/crypto/outils_evp.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

// Entries of each per-thread cache: the sessions live at the same time, each with its own session key, and
// their calls interleave.
constexpr std::size_t kEntrees = 64;

// A cipher context and the key its schedule was set up with. ECB without padding keeps no state between
// whole-block updates, so a context whose key is already set is used again as it is.
struct ChiffreCle {
    EVP_CIPHER_CTX* ctx = nullptr;  // made at its first use
    std::uint8_t cle[16] = {};
    bool prete = false;
};

// The key of a key text.
struct CleTexte {
    std::string texte;
    std::uint8_t cle[16] = {};
    bool valide = false;

    // Forgets the entry, wiping the key text (a password may be a key text).
    void Effacer() noexcept {
        if (!texte.empty()) OPENSSL_cleanse(texte.data(), texte.size());
        texte.clear();
        OPENSSL_cleanse(cle, sizeof cle);
        valide = false;
    }
};

struct ContextesEvp {
    EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_CIPHER* ecb = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    // Direct-mapped: deciphering contexts then enciphering ones, each indexed by the first key byte (keys are
    // MD5 digests); key texts indexed by their hash.
    std::array<ChiffreCle, 2 * kEntrees> chiffres;
    std::array<CleTexte, kEntrees> cles;

    ContextesEvp() {
        if (md5 == nullptr || ecb == nullptr || md == nullptr) {
            Liberer();
            throw std::runtime_error("OpenSSL : MD5 ou AES-128 indisponible");
        }
    }
    ~ContextesEvp() { Liberer(); }
    ContextesEvp(const ContextesEvp&) = delete;
    ContextesEvp& operator=(const ContextesEvp&) = delete;

    void Liberer() noexcept {
        for (ChiffreCle& c : chiffres) {
            EVP_CIPHER_CTX_free(c.ctx);  // wipes the key schedule
            c.ctx = nullptr;
            OPENSSL_cleanse(c.cle, sizeof c.cle);
            c.prete = false;
        }
        for (CleTexte& c : cles)
            c.Effacer();
        EVP_MD_CTX_free(md);
        EVP_CIPHER_free(ecb);
        EVP_MD_free(md5);
        md = nullptr;
        ecb = nullptr;
        md5 = nullptr;
    }
};

ContextesEvp& Contextes() {
    thread_local ContextesEvp contextes;
    return contextes;
}

}  // namespace

void evp::Md5(std::initializer_list<std::string_view> Parties, std::uint8_t Empreinte[16]) {
    ContextesEvp& c = Contextes();
    if (EVP_DigestInit_ex2(c.md, c.md5, nullptr) != 1) throw std::runtime_error("MD5 indisponible");
    for (std::string_view partie : Parties)
        if (EVP_DigestUpdate(c.md, partie.data(), partie.size()) != 1)
            throw std::runtime_error("MD5 indisponible");
    unsigned int n = 0;
    if (EVP_DigestFinal_ex(c.md, Empreinte, &n) != 1 || n != 16) throw std::runtime_error("MD5 indisponible");
}

void evp::CleDeTexte(std::string_view TexteCle, std::uint8_t Cle[16]) {
    CleTexte& e = Contextes().cles[std::hash<std::string_view>{}(TexteCle) % kEntrees];
    if (!e.valide || TexteCle != e.texte) {
        e.Effacer();
        Md5({TexteCle}, e.cle);
        e.texte.assign(TexteCle);
        e.valide = true;
    }
    std::memcpy(Cle, e.cle, 16);
}

void evp::AesEcb(const std::uint8_t Cle[16], bool Chiffrer, const std::uint8_t* Entree, std::size_t Taille,
                 std::uint8_t* Sortie) {
    if (Taille % 16 != 0) throw std::logic_error("AES-128-ECB : taille non multiple de 16");
    ContextesEvp& contextes = Contextes();
    ChiffreCle& c = contextes.chiffres[(Chiffrer ? kEntrees : 0) + Cle[0] % kEntrees];
    if (!c.prete || std::memcmp(c.cle, Cle, 16) != 0) {
        c.prete = false;
        if (c.ctx == nullptr && (c.ctx = EVP_CIPHER_CTX_new()) == nullptr)
            throw std::runtime_error("AES-128 indisponible");
        if (EVP_CipherInit_ex2(c.ctx, contextes.ecb, Cle, nullptr, Chiffrer ? 1 : 0, nullptr) != 1 ||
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
        if (EVP_CipherUpdate(c.ctx, Sortie + fait, &sortie, Entree + fait, static_cast<int>(n)) != 1 ||
            static_cast<std::size_t>(sortie) != n) {
            c.prete = false;
            throw std::runtime_error("AES-128 indisponible");
        }
        fait += n;
    }
}

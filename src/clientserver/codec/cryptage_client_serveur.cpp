/*
 * Builds and opens the envelopes described with the class. Envelopper and Desenvelopper set the
 * key text, the direction and the input, then TailleSortie checks and sizes the result, and
 * Traiter hashes, pads and runs AES-128-CTR. Etat holds the OpenSSL algorithms and contexts,
 * fetched once per object, along with the key and first counter block derived from the last key
 * text; these are recomputed only when that text changes. Traiter works in tampon_, a working
 * buffer shared by every call, which PreparerTampon grows or gives back. TailleSortie must run on
 * the current input before Traiter, and Traiter calls it itself when no size has been computed
 * yet.
 */
#include "clientserver/codec/cryptage_client_serveur.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <stdexcept>

#include "clientserver/codec/octets_le.h"

namespace {

// This counts consecutive smaller uses: the 51st smaller use in a row is the one that shrinks the
// buffer.
constexpr int kUtilisationsAvantRetrecissement = 50;

// Writes the 16-byte digest of taille bytes into sortie. Any OpenSSL failure, or a digest length
// other than 16, throws, so the caller only ever sees a fully written digest.
void Md5(EVP_MD_CTX* ctx, const EVP_MD* md5, const void* donnees, std::size_t taille,
         std::uint8_t sortie[16]) {
    unsigned int n = 0;
    if (EVP_DigestInit_ex(ctx, md5, nullptr) != 1 || EVP_DigestUpdate(ctx, donnees, taille) != 1 ||
        EVP_DigestFinal_ex(ctx, sortie, &n) != 1 || n != 16)
        throw std::runtime_error("MD5 indisponible");
}

// Random bytes in 0..254: bytes of RAND_bytes, a 255 drawn again.
void OctetsAleatoiresSans255(std::uint8_t* sortie, std::size_t taille) {
    std::size_t rempli = 0;
    std::uint8_t lot[32];
    while (rempli < taille) {
        if (RAND_bytes(lot, sizeof lot) != 1) throw std::runtime_error("RAND_bytes a échoué");
        // A 32-byte batch that holds 255s yields fewer usable bytes, so the outer loop draws again
        // until taille bytes are filled. Bytes left over from the last batch are dropped.
        for (std::uint8_t o : lot)
            if (o != 255 && rempli < taille) sortie[rempli++] = o;
    }
}

}  // namespace

struct TClassCryptageClientServeur::Etat {
    EVP_MD* md5 = nullptr;
    EVP_CIPHER* ctr = nullptr;
    EVP_CIPHER* ecb = nullptr;
    // One digest context serves both the key derivation and the envelope digests, so calls on one
    // object must not overlap.
    EVP_MD_CTX* md = nullptr;
    EVP_CIPHER_CTX* chiffre = nullptr;
    // The key and first counter block derived from the last key text (the same for every envelope under it).
    std::string cleDerivee;
    // This stays false until the first derivation, so an empty first key text is still derived
    // instead of matching the empty cleDerivee.
    bool derivee = false;
    std::uint8_t cle[16] = {};
    std::uint8_t iv[16] = {};

    Etat() {
        md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
        ctr = EVP_CIPHER_fetch(nullptr, "AES-128-CTR", nullptr);
        ecb = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
        md = EVP_MD_CTX_new();
        chiffre = EVP_CIPHER_CTX_new();
        // The constructor frees what was already obtained before throwing, because a throwing
        // constructor gets no destructor call.
        if (md5 == nullptr || ctr == nullptr || ecb == nullptr || md == nullptr || chiffre == nullptr) {
            Liberer();
            throw std::runtime_error("OpenSSL : MD5 ou AES-128 indisponible");
        }
    }
    ~Etat() { Liberer(); }
    void Liberer() {
        // The key, the counter block and the key text are wiped before the handles are released.
        OPENSSL_cleanse(cle, sizeof cle);
        OPENSSL_cleanse(iv, sizeof iv);
        if (!cleDerivee.empty()) OPENSSL_cleanse(cleDerivee.data(), cleDerivee.size());
        EVP_CIPHER_CTX_free(chiffre);
        EVP_MD_CTX_free(md);
        EVP_CIPHER_free(ecb);
        EVP_CIPHER_free(ctr);
        EVP_MD_free(md5);
    }

    void Deriver(const std::string& texte) {
        // When the key text is the same as last time, cle and iv are still correct, so both MD5
        // and AES are skipped.
        if (derivee && texte == cleDerivee) return;
        Md5(md, md5, texte.data(), texte.size(), cle);
        const std::uint8_t zero[16] = {};
        int n = 0;
        // With padding off and exactly one block in, n must be 16. This makes iv =
        // AES-128-ECB(cle, 16 zero bytes).
        if (EVP_EncryptInit_ex2(chiffre, ecb, cle, nullptr, nullptr) != 1 ||
            EVP_CIPHER_CTX_set_padding(chiffre, 0) != 1 ||
            EVP_EncryptUpdate(chiffre, iv, &n, zero, 16) != 1 || n != 16)
            throw std::runtime_error("AES-128 indisponible");
        // Clears the context after the ECB pass, so that Chiffrer's CTR initialisation starts from
        // an empty context.
        EVP_CIPHER_CTX_reset(chiffre);
        // The old text is wiped before it is replaced, so the string's storage does not keep it.
        if (!cleDerivee.empty()) OPENSSL_cleanse(cleDerivee.data(), cleDerivee.size());
        cleDerivee = texte;
        derivee = true;
    }
};

TClassCryptageClientServeur::TClassCryptageClientServeur() : etat_(std::make_unique<Etat>()) {}

// Wipes the key text and the working buffer here; Etat wipes its own copies when it is destroyed.
TClassCryptageClientServeur::~TClassCryptageClientServeur() {
    if (!cle_.empty()) OPENSSL_cleanse(cle_.data(), cle_.size());
    if (!tampon_.empty()) OPENSSL_cleanse(tampon_.data(), tampon_.size());
}

void TClassCryptageClientServeur::DefinirCle(std::string_view TexteCle) {
    // The old key text is wiped first, because a shorter new text may reuse the same storage and
    // leave the old tail in place.
    if (!cle_.empty()) OPENSSL_cleanse(cle_.data(), cle_.size());
    cle_.assign(TexteCle);
}

// A new input cancels any earlier sizing: with tailleSortie_ at 0 and entreeValide_ false, Traiter
// recomputes the size before doing anything.
void TClassCryptageClientServeur::DefinirEntree(const std::uint8_t* Bloc, std::uint32_t Longueur) noexcept {
    entree_ = Bloc;
    longueurEntree_ = Longueur;
    tailleSortie_ = 0;
    entreeValide_ = false;
}

// When wrapping, the size comes from TailleEnveloppe, e.g. L=17 gives 17-1+40 = 56; only a result
// above UINT32_MAX is refused. When unwrapping, the size is the header's L once T and L have been
// checked against the bytes received.
std::uint32_t TClassCryptageClientServeur::TailleSortie() noexcept {
    entreeValide_ = false;
    if (sens_ == kEnvelopper) {
        const std::uint64_t t = TailleEnveloppe(longueurEntree_);
        if (t > UINT32_MAX) return tailleSortie_ = 0;
        entreeValide_ = true;
        return tailleSortie_ = static_cast<std::uint32_t>(t);
    }
    tailleSortie_ = 0;
    // Checking the length first ensures T and L are never read from fewer than 24 bytes.
    if (entree_ == nullptr || longueurEntree_ < kTailleEnTete) return 0;
    const std::uint32_t t = octets_le::LireU32(entree_ + 16);
    const std::uint32_t l = octets_le::LireU32(entree_ + 20);
    // T and L are the sender's word: refused unless they fit the bytes that came.
    if (t != longueurEntree_ || l > t - kTailleEnTete) return 0;
    entreeValide_ = true;
    return tailleSortie_ = l;
}

// A request of the current size or larger resets the count and grows the buffer (zero-filled) only
// when larger. A smaller request only adds to the count, until more than
// kUtilisationsAvantRetrecissement in a row wipe the old contents and reallocate the buffer to
// taille.
void TClassCryptageClientServeur::PreparerTampon(std::size_t taille) {
    if (taille >= tampon_.size()) {
        utilisationsPlusPetites_ = 0;
        if (taille > tampon_.size()) tampon_.assign(taille, 0);
        return;
    }
    if (++utilisationsPlusPetites_ > kUtilisationsAvantRetrecissement) {
        utilisationsPlusPetites_ = 0;
        OPENSSL_cleanse(tampon_.data(), tampon_.size());
        tampon_.assign(taille, 0);
        tampon_.shrink_to_fit();
    }
}

// Runs AES-128-CTR from the derived counter block over taille bytes. Being a stream cipher, the
// same call both enciphers and deciphers. Deriver runs first so that cle and iv match the current
// cle_.
bool TClassCryptageClientServeur::Chiffrer(const std::uint8_t* entree, std::uint8_t* sortie,
                                           std::size_t taille) {
    etat_->Deriver(cle_);
    EVP_CIPHER_CTX* c = etat_->chiffre;
    bool ok = EVP_EncryptInit_ex2(c, etat_->ctr, etat_->cle, etat_->iv, nullptr) == 1;
    std::size_t fait = 0;
    // EVP counts in int: large blocks go in slices.
    while (ok && fait < taille) {
        // 1 << 30 keeps each slice within int, which EVP_EncryptUpdate takes as its length.
        const int tranche = static_cast<int>(std::min<std::size_t>(taille - fait, 1 << 30));
        int n = 0;
        ok = EVP_EncryptUpdate(c, sortie + fait, &n, entree + fait, tranche) == 1 && n == tranche;
        fait += static_cast<std::size_t>(tranche);
    }
    // The context is reset before any throw, so a failure leaves no key state in it either.
    EVP_CIPHER_CTX_reset(c);
    if (!ok) throw std::runtime_error("AES-128-CTR a échoué");
    return true;
}

// Sortie must hold the TailleSortie() bytes. Traiter answers false at once, without writing
// anything, when the input was not accepted.
bool TClassCryptageClientServeur::Traiter(std::uint8_t* Sortie) {
    if (tailleSortie_ == 0 && !entreeValide_) TailleSortie();
    if (!entreeValide_) return false;
    // l is the plaintext length in both directions: the given length when wrapping, the header's L
    // when unwrapping.
    const std::uint32_t l = sens_ == kEnvelopper ? longueurEntree_ : tailleSortie_;
    if (sens_ == kEnvelopper) {
        const std::uint32_t t = tailleSortie_;
        const std::size_t chiffre = t - kTailleEnTete;
        std::uint8_t aleatoire[16];
        OctetsAleatoiresSans255(aleatoire, sizeof aleatoire);
        std::uint8_t empreinte[16];
        Md5(etat_->md, etat_->md5, entree_, l, empreinte);
        std::memcpy(Sortie, empreinte, 16);
        octets_le::EcrireU32(Sortie + 16, t);
        octets_le::EcrireU32(Sortie + 20, l);
        // The buffer of T - 24 bytes gets the 16 random bytes at its end, then the plaintext over
        // its start, so the last 16 - L mod 16 bytes stay random. Example: L=15 gives T=40 and a
        // 16-byte buffer; the plaintext covers bytes 0 to 14 and byte 15 is padding.
        PreparerTampon(chiffre);
        std::memcpy(tampon_.data() + (chiffre - 16), aleatoire, 16);
        if (l != 0) std::memcpy(tampon_.data(), entree_, l);
        Chiffrer(tampon_.data(), Sortie + kTailleEnTete, chiffre);
        return true;
    }
    // The whole ciphertext, padding included, is deciphered into the buffer, though only l bytes
    // are kept.
    const std::size_t chiffre = longueurEntree_ - kTailleEnTete;
    PreparerTampon(chiffre);
    Chiffrer(entree_ + kTailleEnTete, tampon_.data(), chiffre);
    // Sortie is written before the digest check, so a false answer still leaves the deciphered
    // bytes there.
    if (l != 0) std::memcpy(Sortie, tampon_.data(), l);
    std::uint8_t empreinte[16];
    Md5(etat_->md, etat_->md5, tampon_.data(), l, empreinte);
    // Compares with the stored digest in the first 16 input bytes, using a comparison whose time
    // does not depend on where the bytes differ.
    return CRYPTO_memcmp(empreinte, entree_, 16) == 0;
}

std::vector<std::uint8_t> TClassCryptageClientServeur::Envelopper(std::string_view TexteCle,
                                                                  const std::uint8_t* Bloc,
                                                                  std::uint32_t Longueur) {
    DefinirCle(TexteCle);
    DefinirSens(kEnvelopper);
    DefinirEntree(Bloc, Longueur);
    // A plaintext whose envelope would exceed UINT32_MAX gets size 0, and Traiter then answers
    // false, so an empty vector is returned.
    std::vector<std::uint8_t> sortie(TailleSortie());
    Traiter(sortie.data());
    return sortie;
}

bool TClassCryptageClientServeur::Desenvelopper(std::string_view TexteCle, const std::uint8_t* Bloc,
                                                std::uint32_t Longueur, std::vector<std::uint8_t>& Sortie) {
    DefinirCle(TexteCle);
    DefinirSens(kDesenvelopper);
    DefinirEntree(Bloc, Longueur);
    // Sized from the validated L before anything is deciphered, so a refused header allocates
    // nothing.
    Sortie.assign(TailleSortie(), 0);
    if (Traiter(Sortie.data())) return true;
    // Traiter has already written deciphered bytes when the digest does not match; clearing them
    // keeps the promise of an empty Sortie on refusal.
    Sortie.clear();
    return false;
}

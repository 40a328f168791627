// The coded payloads of the sessions: an XML answer of 1, 4 and 16 KiB coded (ChiffrerChargeSession: "##",
// filler, envelope) and decoded (DechiffrerChargeSession) in mode 1 (enciphered) and mode 2 (checked),
// against the cryptographic work alone done by calling OpenSSL's EVP directly on the same bytes: MD5 of the
// payload and the key text, and AES-128-ECB over the payload's blocks.
//
// Target: coding and decoding within 2x of the direct calls at 4 KiB (the hexadecimal form doubles the bytes
// written or read, which the direct calls do not do).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <stdexcept>
#include <string>

#include "webserver/crypto/charge_session.h"

namespace {

const std::string kCle = "Qx7pLm2KzR9tWb4N";

// An XML answer of about the given size.
std::string Reponse(std::size_t taille) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><ListeRessources>";
    for (int n = 0; xml.size() + 60 < taille; ++n)
        xml += "<Ressource G=\"3\" N=\"" + std::to_string(n) + "\" L=\"Salle \xE9t\xE9 " + std::to_string(n) +
               "\"/>";
    xml.resize(taille - 17, ' ');
    return xml + "</ListeRessources>";
}

void BM_CoderCharge(benchmark::State& state, std::uint8_t mode) {
    const std::string texte = Reponse(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ChiffrerChargeSession(texte, kCle, mode));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * texte.size()));
}

void BM_DecoderCharge(benchmark::State& state, std::uint8_t mode) {
    const std::string texte = Reponse(static_cast<std::size_t>(state.range(0)));
    const std::string code = ChiffrerChargeSession(texte, kCle, mode);
    for (auto _ : state) {
        std::string t = DechiffrerChargeSession(code, kCle, mode);
        if (t.size() != texte.size())
            throw std::runtime_error(
                "charge refus\xE9"
                "e");
        benchmark::DoNotOptimize(t);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * texte.size()));
}

// MD5 of (payload + key) and AES-128-ECB over the payload, through EVP with contexts made once.
void BM_EvpMd5PlusAesEcb(benchmark::State& state, bool chiffrer) {
    std::string charge = Reponse(static_cast<std::size_t>(state.range(0))) + "##";
    charge.resize((charge.size() + 15) / 16 * 16, 'x');
    std::string sortie(charge.size(), '\0');
    EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_CIPHER* ecb = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    unsigned char cle[16];
    unsigned char empreinte[16];
    unsigned int n = 0;
    EVP_Digest(kCle.data(), kCle.size(), cle, &n, md5, nullptr);
    for (auto _ : state) {
        int ecrit = 0;
        EVP_CipherInit_ex2(c, ecb, cle, nullptr, chiffrer ? 1 : 0, nullptr);
        EVP_CIPHER_CTX_set_padding(c, 0);
        EVP_CipherUpdate(c, reinterpret_cast<unsigned char*>(sortie.data()), &ecrit,
                         reinterpret_cast<const unsigned char*>(charge.data()),
                         static_cast<int>(charge.size()));
        EVP_DigestInit_ex2(md, md5, nullptr);
        EVP_DigestUpdate(md, charge.data(), charge.size());
        EVP_DigestUpdate(md, kCle.data(), kCle.size());
        EVP_DigestFinal_ex(md, empreinte, &n);
        benchmark::DoNotOptimize(sortie.data());
        benchmark::DoNotOptimize(empreinte);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * charge.size()));
    EVP_CIPHER_CTX_free(c);
    EVP_MD_CTX_free(md);
    EVP_CIPHER_free(ecb);
    EVP_MD_free(md5);
}

#define TAILLES Arg(1024)->Arg(4096)->Arg(16384)
BENCHMARK_CAPTURE(BM_CoderCharge, mode1, std::uint8_t{1})->TAILLES;
BENCHMARK_CAPTURE(BM_CoderCharge, mode2, std::uint8_t{2})->TAILLES;
BENCHMARK_CAPTURE(BM_EvpMd5PlusAesEcb, chiffrer, true)->TAILLES;
BENCHMARK_CAPTURE(BM_DecoderCharge, mode1, std::uint8_t{1})->TAILLES;
BENCHMARK_CAPTURE(BM_DecoderCharge, mode2, std::uint8_t{2})->TAILLES;
BENCHMARK_CAPTURE(BM_EvpMd5PlusAesEcb, dechiffrer, false)->TAILLES;

}  // namespace

// The client/server codec: a mode-2 frame built (order, zlib level 9, envelope) and read back (envelope,
// inflation, dispatch) for orders of 100 B, 4 KB and 1 MB, against the same work done by calling zlib,
// AES-128-CTR and MD5 directly. AES-128-CTR and MD5 alone are reported for scale.
//
// Targets: the codec within 1.3x of the direct calls at 4 KB and 1 MB, within 2x at 100 B.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "clientserver/codec/communication_ip.h"

namespace {

using Octets = std::vector<std::uint8_t>;

const std::string kCle("\x10\x32\x54\x76\x98\xBA\xDC\xFE\x01\x23\x45\x67\x89\xAB\xCD\xEF", 16);
constexpr std::uint32_t kCode = 0x90001;

// Record-like data: half-compressible.
Octets Donnees(std::size_t taille) {
    // Deterministic input from seed 7. In each group of eight bytes, the first four hold i / 64
    // cut to a byte and the last four hold random capital letters. For example, bytes 0 to 3 are
    // 0, bytes 4 to 7 are letters, and from byte 64 the runs hold 1.
    Octets d(taille);
    std::mt19937 a(7);
    for (std::size_t i = 0; i < taille; ++i)
        d[i] = (i % 8 < 4) ? static_cast<std::uint8_t>(i / 64) : static_cast<std::uint8_t>('A' + a() % 26);
    return d;
}

class TCommunicationBanc : public TCommunicationIp {
  public:
    TCommunicationBanc() : TCommunicationIp(kGenreTcp) {
        EnregistrerOrdre(
            kCode, "CM_ENVOYER_ORDRE_MODIF",
            [this](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t t, const std::uint8_t*,
                   std::uint32_t) {
                // The handler adds its size argument, so after the loop recus must equal the data
                // size times the number of iterations.
                recus += t;
                return true;
            },
            0xFFFFFFFFu, 0);
        Activer();
    }
    void EnvoyerTrame(const TypeInfosEchange&, const std::uint8_t* t, std::uint32_t n) override {
        // The frame is enciphered in the crypted mode with the fixed key and kept in trame, where
        // the timing loop picks it up.
        trame = ChiffrerTrame(Octets(t, t + n), {kModeCrypte, kCle});
    }
    Octets trame;
    std::size_t recus = 0;
};

void BM_TrameMode2Codec(benchmark::State& state) {
    const Octets donnees = Donnees(static_cast<std::size_t>(state.range(0)));
    TCommunicationBanc c;
    // The receiving state uses the same mode and key as EnvoyerTrame, so TraiterBuffer can read
    // back the frame that was just built.
    const TypeEtatCryptage reception{kModeCrypte, kCle};
    sockaddr_in pair{};
    for (auto _ : state) {
        c.EnvoyerOrdre({7, 2}, kCode, 0, static_cast<std::uint32_t>(donnees.size()), donnees.data());
        auto tampon = std::make_shared<TBufferDynamique>();
        // trame is moved into a new shared buffer each iteration, so every round builds and reads
        // exactly one frame.
        tampon->Ajouter(std::move(c.trame));
        c.TraiterBuffer(tampon, pair, reception);
    }
    // Any shortfall in delivered bytes marks the run as failed instead of reporting a speed for
    // lost work.
    if (c.recus != donnees.size() * state.iterations()) state.SkipWithError("orders lost");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * donnees.size()));
}

struct Evp {
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    EVP_MD_CTX* m = EVP_MD_CTX_new();
    EVP_CIPHER* ctr = EVP_CIPHER_fetch(nullptr, "AES-128-CTR", nullptr);
    EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    std::uint8_t cle[16] = {1, 2, 3}, iv[16] = {4, 5, 6};
    ~Evp() {
        EVP_CIPHER_CTX_free(c);
        EVP_MD_CTX_free(m);
        EVP_CIPHER_free(ctr);
        EVP_MD_free(md5);
    }
    void Aes(const std::uint8_t* e, std::uint8_t* s, std::size_t n) {
        int l = 0;
        // The cipher is initialised on every call, so each call restarts the counter from the same
        // IV. Running Aes over the enciphered bytes therefore yields the plain bytes again.
        EVP_EncryptInit_ex2(c, ctr, cle, iv, nullptr);
        EVP_EncryptUpdate(c, s, &l, e, static_cast<int>(n));
    }
    void Md5(const std::uint8_t* e, std::size_t n, std::uint8_t* s) {
        unsigned l = 0;
        EVP_DigestInit_ex(m, md5, nullptr);
        EVP_DigestUpdate(m, e, n);
        EVP_DigestFinal_ex(m, s, &l);
    }
};

// The same work by direct calls: compress the order, digest and encipher the frame; decipher, digest and
// inflate.
void BM_TrameMode2Direct(benchmark::State& state) {
    const Octets donnees = Donnees(static_cast<std::size_t>(state.range(0)));
    const Octets ordre = TCommunicationIp::ConstruireOrdre(
        {7, 2}, kCode, 1, static_cast<std::uint32_t>(donnees.size()), donnees.data());
    Evp evp;
    // The buffers are sized to compressBound plus 64. The padded length t is at most n + 22 and n
    // never exceeds compressBound, so t always fits.
    Octets flux(compressBound(static_cast<uLong>(ordre.size())) + 64), chiffre(flux.size()),
        clair(flux.size());
    Octets gonfle(ordre.size());
    std::uint8_t empreinte[16];
    for (auto _ : state) {
        uLongf n = flux.size();
        compress2(flux.data(), &n, ordre.data(), static_cast<uLong>(ordre.size()), 9);
        // t rounds n + 6 up to the next multiple of 16 and always adds at least one byte. For n =
        // 100, 106 % 16 = 10, so t = 112. For n + 6 = 112, t = 128.
        const std::size_t t = n + 6 + 16 - (n + 6) % 16;
        evp.Md5(flux.data(), n + 6, empreinte);
        evp.Aes(flux.data(), chiffre.data(), t);
        evp.Aes(chiffre.data(), clair.data(), t);
        evp.Md5(clair.data(), n + 6, empreinte);
        uLongf g = gonfle.size();
        uncompress(gonfle.data(), &g, flux.data(), n);
        benchmark::DoNotOptimize(empreinte);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * donnees.size()));
}

void BM_Aes128Ctr(benchmark::State& state) {
    const Octets donnees = Donnees(static_cast<std::size_t>(state.range(0)));
    Octets sortie(donnees.size());
    Evp evp;
    for (auto _ : state) {
        // Each call enciphers the whole input with a fresh counter, so the time covers only
        // AES-128-CTR over the given size.
        evp.Aes(donnees.data(), sortie.data(), donnees.size());
        benchmark::DoNotOptimize(sortie.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * donnees.size()));
}

void BM_Md5(benchmark::State& state) {
    const Octets donnees = Donnees(static_cast<std::size_t>(state.range(0)));
    std::uint8_t empreinte[16];
    Evp evp;
    for (auto _ : state) {
        evp.Md5(donnees.data(), donnees.size(), empreinte);
        benchmark::DoNotOptimize(empreinte);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * donnees.size()));
}

BENCHMARK(BM_TrameMode2Codec)->Arg(100)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_TrameMode2Direct)->Arg(100)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_Aes128Ctr)->Arg(100)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_Md5)->Arg(100)->Arg(4096)->Arg(1 << 20);

}  // namespace

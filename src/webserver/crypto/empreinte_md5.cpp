/*
 * Computes MD5 digests and renders them as 32 upper-case hexadecimal digits, lowered afterwards
 * when asked. Texts go through evp::Md5 in one call. Streams are fed in chunks into an OpenSSL
 * digest context held by a unique_ptr, whose deleter frees it on every exit, throws included.
 * Files are checked for existence, opened as a stream and handed to the stream path.
 */
#include "webserver/crypto/empreinte_md5.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/streams/flux.h"
#include "platform/streams/flux_fichier.h"
#include "webserver/crypto/hexa.h"
#include "webserver/crypto/outils_evp.h"

namespace {

std::string EnHexa(const std::uint8_t empreinte[16]) {
    std::string hexa(32, '\0');
    detail::OctetsEnHexa(empreinte, 16, hexa.data());
    return hexa;
}

struct LibererMd {
    void operator()(EVP_MD_CTX* c) const noexcept { EVP_MD_CTX_free(c); }
};

}  // namespace

std::string CalculerMD5(std::string_view Texte) {
    std::uint8_t empreinte[16];
    evp::Md5({Texte}, empreinte);
    return EnHexa(empreinte);
}

std::string CalculerMD5Minuscules(std::string_view Texte) {
    std::string hexa = CalculerMD5(Texte);
    // Only the letters A-F change; tolower leaves digits as they are.
    for (char& c : hexa)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hexa;
}

std::string CalculerMD5Flux(plateforme::TStream& Flux) {
    // A context of its own: the stream's reads may call back into the per-thread one.
    std::unique_ptr<EVP_MD_CTX, LibererMd> md(EVP_MD_CTX_new());
    if (!md || EVP_DigestInit_ex2(md.get(), EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 indisponible");
    // The size is read first: a stream that then delivers fewer bytes raises EReadError.
    const std::int64_t taille = Flux.Size();
    // Rewinding makes the sum cover the whole stream whatever position the caller left.
    Flux.SetPosition(0);
    std::vector<std::uint8_t> tampon(64 * 1024);
    // Chunks hold at most 64 KiB. For 200000 bytes that gives three reads of 65536 and a last read
    // of 3392.
    for (std::int64_t reste = taille; reste > 0;) {
        const std::int64_t n = std::min<std::int64_t>(reste, static_cast<std::int64_t>(tampon.size()));
        Flux.ReadBuffer(tampon.data(), n);
        if (EVP_DigestUpdate(md.get(), tampon.data(), static_cast<std::size_t>(n)) != 1)
            throw std::runtime_error("MD5 indisponible");
        reste -= n;
    }
    std::uint8_t empreinte[16];
    unsigned int n = 0;
    // Any failure, or a digest length other than 16, throws rather than returning partial digits.
    if (EVP_DigestFinal_ex(md.get(), empreinte, &n) != 1 || n != 16)
        throw std::runtime_error("MD5 indisponible");
    return EnHexa(empreinte);
}

std::string CalculerMD5Fichier(const std::string& Chemin) {
    std::error_code erreur;
    // The error_code overload returns false when the check fails, so that case also gives the
    // empty answer.
    if (!std::filesystem::exists(Chemin, erreur)) return {};
    plateforme::TFileStream fichier(Chemin, plateforme::fmOpenRead | plateforme::fmShareNoLock);
    return CalculerMD5Flux(fichier);
}

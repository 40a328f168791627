#include "webserver/http/deflate_brut.h"

#include <zlib.h>

#include <limits>

namespace {

constexpr std::size_t kPas = 256;

std::string MessageZlib(const z_stream& flux, int code) {
    return std::string("Erreur de compression zlib (") + std::to_string(code) +
           "): " + (flux.msg != nullptr ? flux.msg : zError(code));
}

}  // namespace

void CompressRawDeflate(const std::uint8_t* Donnees, std::size_t Longueur,
                        std::vector<std::uint8_t>& Sortie) {
    Sortie.clear();
    if (Longueur > std::numeric_limits<uInt>::max() / 2)
        throw ECompressionError("Erreur de compression zlib : données trop longues");
    z_stream flux{};
    int code = deflateInit2(&flux, 1, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    if (code < 0) throw ECompressionError(MessageZlib(flux, code));
    std::size_t taille = Longueur + Longueur / 10 + 12;
    taille = (taille + kPas - 1) / kPas * kPas;
    try {
        Sortie.resize(taille);
        flux.next_in = const_cast<Bytef*>(Donnees);
        flux.avail_in = static_cast<uInt>(Longueur);
        flux.next_out = Sortie.data();
        flux.avail_out = static_cast<uInt>(taille);
        while ((code = deflate(&flux, Z_FINISH)) != Z_STREAM_END) {
            if (code < 0) throw ECompressionError(MessageZlib(flux, code));
            // Not finished: 256 more bytes of room.
            const std::size_t ecrits = flux.total_out;
            Sortie.resize(Sortie.size() + kPas);
            flux.next_out = Sortie.data() + ecrits;
            flux.avail_out = static_cast<uInt>(Sortie.size() - ecrits);
        }
        Sortie.resize(flux.total_out);
    } catch (...) {
        deflateEnd(&flux);
        Sortie.clear();
        Sortie.shrink_to_fit();
        throw;
    }
    deflateEnd(&flux);
}

void CompressStringRawDeflate(std::string& Texte) {
    std::vector<std::uint8_t> sortie;
    CompressRawDeflate(reinterpret_cast<const std::uint8_t*>(Texte.data()), Texte.size(), sortie);
    Texte.assign(reinterpret_cast<const char*>(sortie.data()), sortie.size());
}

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

namespace {

// A stream set up once per thread and reset before each use: a reset stream compresses exactly as a new
// one, without allocating its some hundred kilobytes of tables again for every answer.
class TFluxDeflate {
  public:
    TFluxDeflate() = default;
    ~TFluxDeflate() {
        if (pret_) deflateEnd(&flux_);
    }
    TFluxDeflate(const TFluxDeflate&) = delete;
    TFluxDeflate& operator=(const TFluxDeflate&) = delete;

    // The stream ready for a new input; raises ECompressionError when zlib refuses.
    z_stream& Preparer() {
        if (pret_) {
            const int code = deflateReset(&flux_);
            if (code == Z_OK) return flux_;
            Liberer();
        }
        flux_ = z_stream{};
        const int code = deflateInit2(&flux_, 1, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY);
        if (code < 0) throw ECompressionError(MessageZlib(flux_, code));
        pret_ = true;
        return flux_;
    }
    // After an error the stream is set up again at the next use.
    void Liberer() {
        if (pret_) deflateEnd(&flux_);
        pret_ = false;
    }

  private:
    z_stream flux_{};
    bool pret_ = false;
};

}  // namespace

void CompressRawDeflate(const std::uint8_t* Donnees, std::size_t Longueur,
                        std::vector<std::uint8_t>& Sortie) {
    Sortie.clear();
    if (Longueur > std::numeric_limits<uInt>::max() / 2)
        throw ECompressionError("Erreur de compression zlib : données trop longues");
    thread_local TFluxDeflate reutilise;
    z_stream& flux = reutilise.Preparer();
    int code = Z_OK;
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
        reutilise.Liberer();
        Sortie.clear();
        Sortie.shrink_to_fit();
        throw;
    }
    // The input is not kept past the call.
    flux.next_in = nullptr;
    flux.next_out = nullptr;
}

void CompressStringRawDeflate(std::string& Texte) {
    std::vector<std::uint8_t> sortie;
    CompressRawDeflate(reinterpret_cast<const std::uint8_t*>(Texte.data()), Texte.size(), sortie);
    Texte.assign(reinterpret_cast<const char*>(sortie.data()), sortie.size());
}

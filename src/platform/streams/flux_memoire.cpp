#include "platform/streams/flux_memoire.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

#include "platform/files/remplacement_fichier.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_fichier.h"

namespace plateforme {

namespace {

// A memory stream never asks for more than the machine's memory: a larger size (a hostile length, a
// runaway position) is refused before anything is allocated.
std::int64_t TailleMaximale() {
    static const std::int64_t maximum = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long taillePage = sysconf(_SC_PAGESIZE);
        std::int64_t octets = 0;
        if (pages <= 0 || taillePage <= 0 ||
            __builtin_mul_overflow(std::int64_t{pages}, std::int64_t{taillePage}, &octets))
            return std::numeric_limits<std::int64_t>::max();
        return octets;
    }();
    return maximum;
}

}  // namespace

std::int64_t TCustomMemoryStream::Read(void* buffer, std::int64_t count) {
    VerifierNombre(count);
    if (position_ >= taille_) return 0;
    const std::int64_t n = std::min(count, taille_ - position_);
    if (n == 0) return 0;
    // memmove: a caller may read a stream into its own block.
    std::memmove(buffer, memoire_ + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    position_ = CalculerPosition(offset, origin, position_, taille_);
    return position_;
}

void TCustomMemoryStream::SaveToStream(TStream& destination) const {
    destination.WriteBuffer(memoire_, taille_);
}

void TCustomMemoryStream::SaveToFile(const std::string& nomFichier) const {
    RemplacerFichier(nomFichier, std::string_view(reinterpret_cast<const char*>(memoire_),
                                                  static_cast<std::size_t>(taille_)));
}

void TMemoryStream::Reserver(std::int64_t taille, bool Exacte) {
    VerifierNombre(taille);
    const std::int64_t maximum = std::min<std::int64_t>(
        TailleMaximale(), static_cast<std::int64_t>(std::numeric_limits<std::ptrdiff_t>::max()));
    if (taille > maximum)
        throw EStreamError("Taille de flux en mémoire trop grande : " + std::to_string(taille) + " octets");
    if (taille <= capacite_) return;
    std::int64_t voulue = taille;
    if (!Exacte) voulue = std::min(maximum, std::max({taille, capacite_ * 2, std::int64_t{256}}));
    void* nouveau = std::realloc(bloc_.get(), static_cast<std::size_t>(voulue));
    if (nouveau == nullptr)
        throw EStreamError("Mémoire insuffisante pour un flux en mémoire de " + std::to_string(taille) +
                           " octets");
    (void)bloc_.release();  // realloc has taken the former block over
    bloc_.reset(static_cast<std::uint8_t*>(nouveau));
    capacite_ = voulue;
    SetPointer(bloc_.get(), taille_);
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
    // The common case, a few bytes appended within the room: the bytes written lie past the end of the
    // stream, where no source inside the block can be.
    if (count > 0 && position_ == taille_ && count <= capacite_ - position_) {
        std::uint8_t* destination = bloc_.get() + position_;
        if (count <= 8) {
            // One number of the formatter: copied here rather than through a call.
            const auto* source = static_cast<const std::uint8_t*>(buffer);
            for (std::int64_t i = 0; i < count; ++i)
                destination[i] = source[i];
        } else {
            std::memcpy(destination, buffer, static_cast<std::size_t>(count));
        }
        position_ += count;
        taille_ = position_;
        return count;
    }
    VerifierNombre(count);
    if (count == 0) return 0;
    std::int64_t fin = 0;
    if (__builtin_add_overflow(position_, count, &fin))
        throw EStreamError("Position de flux hors limites : " + std::to_string(position_) + " + " +
                           std::to_string(count));
    const auto* source = static_cast<const std::uint8_t*>(buffer);
    if (fin > capacite_) {
        // The caller may be writing bytes of this very block, which growing moves.
        const bool interne = memoire_ != nullptr && std::greater_equal<>()(source, memoire_) &&
                             std::less<>()(source, memoire_ + taille_);
        const std::int64_t decalage = interne ? source - memoire_ : 0;
        Reserver(fin, false);
        if (interne) source = memoire_ + decalage;
    }
    std::uint8_t* bloc = bloc_.get();
    if (position_ > taille_) std::memset(bloc + taille_, 0, static_cast<std::size_t>(position_ - taille_));
    std::memmove(bloc + position_, source, static_cast<std::size_t>(count));
    position_ = fin;
    if (fin > taille_) SetPointer(bloc, fin);
    return count;
}

void TMemoryStream::SetSize(std::int64_t size) {
    VerifierNombre(size);
    if (size == 0) {
        Clear();
        return;
    }
    if (size > taille_) {
        Reserver(size, true);
        std::memset(bloc_.get() + taille_, 0, static_cast<std::size_t>(size - taille_));
    } else if (size < capacite_ / 4) {
        // A block much larger than what is left is given back (kept when no smaller one can be had).
        if (void* petit = std::realloc(bloc_.get(), static_cast<std::size_t>(size))) {
            (void)bloc_.release();
            bloc_.reset(static_cast<std::uint8_t*>(petit));
            capacite_ = size;
        }
    }
    SetPointer(bloc_.get(), size);
    position_ = std::min(position_, size);
}

void TMemoryStream::Clear() noexcept {
    bloc_.reset();
    capacite_ = 0;
    SetPointer(nullptr, 0);
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
    source.SetPosition(0);
    const std::int64_t taille = source.Size();
    SetSize(taille);
    position_ = 0;
    source.ReadBuffer(memoire_, taille);
}

void TMemoryStream::LoadFromFile(const std::string& nomFichier) {
    TFileStream fichier(nomFichier, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(fichier);
}

}  // namespace plateforme

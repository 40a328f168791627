#include "platform/flux_memoire.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

#include "platform/flux_erreurs.h"
#include "platform/flux_fichier.h"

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
    TFileStream fichier(nomFichier, fmCreate);
    SaveToStream(fichier);
}

void TMemoryStream::Redimensionner(std::int64_t taille) {
    VerifierNombre(taille);
    if (taille > TailleMaximale() || static_cast<std::uint64_t>(taille) > bloc_.max_size())
        throw EStreamError("Taille de flux en mémoire trop grande : " + std::to_string(taille) + " octets");
    try {
        bloc_.resize(static_cast<std::size_t>(taille));
    } catch (const std::bad_alloc&) {
        throw EStreamError("Mémoire insuffisante pour un flux en mémoire de " + std::to_string(taille) +
                           " octets");
    } catch (const std::length_error&) {
        throw EStreamError("Taille de flux en mémoire trop grande : " + std::to_string(taille) + " octets");
    }
    SetPointer(bloc_.empty() ? nullptr : bloc_.data(), taille);
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
    VerifierNombre(count);
    if (count == 0) return 0;
    std::int64_t fin = 0;
    if (__builtin_add_overflow(position_, count, &fin))
        throw EStreamError("Position de flux hors limites : " + std::to_string(position_) + " + " +
                           std::to_string(count));
    const auto* source = static_cast<const std::uint8_t*>(buffer);
    if (fin > taille_) {
        // The caller may be writing bytes of this very block, which growing can move.
        const bool interne = memoire_ != nullptr && std::greater_equal<>()(source, memoire_) &&
                             std::less<>()(source, memoire_ + taille_);
        const std::int64_t decalage = interne ? source - memoire_ : 0;
        Redimensionner(fin);
        if (interne) source = memoire_ + decalage;
    }
    std::memmove(memoire_ + position_, source, static_cast<std::size_t>(count));
    position_ = fin;
    return count;
}

void TMemoryStream::SetSize(std::int64_t size) {
    VerifierNombre(size);
    if (size == 0) {
        Clear();
        return;
    }
    Redimensionner(size);
    position_ = std::min(position_, size);
}

void TMemoryStream::Clear() noexcept {
    std::vector<std::uint8_t>().swap(bloc_);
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

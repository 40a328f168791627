/*
 * Implements the stream defaults and the whole-count helpers on top of the virtual Read, Write and
 * Seek that each derived stream supplies. ReadBuffer and WriteBuffer loop over Read and Write and
 * turn a transfer that stops early into an error. CopyFrom builds on them through a bounded
 * intermediate buffer, or writes straight from the block of a memory source. Every error message
 * goes through Message, so a derived stream's DetailErreur is added to it.
 */
#include "platform/streams/flux.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_memoire.h"

namespace plateforme {

namespace {

// Largest piece moved through the intermediate buffer of a copy.
constexpr std::int64_t kTailleTamponCopie = 64 * 1024;

}  // namespace

// Three seeks: the first records the position, the second answers the size, and the third puts the
// position back, so the caller sees no move. For example, at position 3 of a 10-byte stream it
// answers 10 and leaves the position at 3.
std::int64_t TStream::Size() {
    const std::int64_t position = Seek(0, soCurrent);
    const std::int64_t taille = Seek(0, soEnd);
    Seek(position, soBeginning);
    return taille;
}

void TStream::SetSize(std::int64_t) {
    throw EStreamError(Message("La taille de ce flux ne peut pas être changée"));
}

void TStream::VerifierNombre(std::int64_t count) {
    if (count < 0) throw EStreamError("Nombre d'octets négatif : " + std::to_string(count));
}

// Example: offset -4 from soEnd with size 10 gives 6, while offset -11 gives -1 and raises.
// __builtin_add_overflow also raises when base + offset does not fit in 64 bits, instead of
// wrapping to a wrong position.
std::int64_t TStream::CalculerPosition(std::int64_t offset, TSeekOrigin origin, std::int64_t current,
                                       std::int64_t size) {
    std::int64_t base = 0;
    switch (origin) {
        case soBeginning:
            base = 0;
            break;
        case soCurrent:
            base = current;
            break;
        case soEnd:
            base = size;
            break;
        default:
            throw EStreamError("Origine de déplacement inconnue : " +
                               std::to_string(static_cast<int>(origin)));
    }
    std::int64_t resultat = 0;
    if (__builtin_add_overflow(base, offset, &resultat) || resultat < 0)
        throw EStreamError("Position de flux hors limites : " + std::to_string(base) + " + " +
                           std::to_string(offset));
    return resultat;
}

std::string TStream::Message(const std::string& texte) const {
    const std::string detail = DetailErreur();
    return detail.empty() ? texte : texte + " : " + detail;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
    VerifierNombre(count);
    auto* octets = static_cast<std::uint8_t*>(buffer);
    // The loop keeps going while each Read moves at least one byte. A Read that answers 0 or less
    // before count is reached raises, and the bytes already read stay in buffer. A count of 0
    // never enters the loop, so buffer is never touched.
    for (std::int64_t total = 0; total < count;) {
        const std::int64_t n = Read(octets + total, count - total);
        if (n <= 0) throw EReadError(Message("Erreur de lecture du flux"));
        total += n;
    }
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
    VerifierNombre(count);
    const auto* octets = static_cast<const std::uint8_t*>(buffer);
    for (std::int64_t total = 0; total < count;) {
        const std::int64_t n = Write(octets + total, count - total);
        if (n <= 0) throw EWriteError(Message("Erreur d'écriture dans le flux"));
        total += n;
    }
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
    VerifierNombre(count);
    // A count of 0 means the whole source: it is rewound first and its size becomes the count.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // An empty source copies nothing and leaves this stream unchanged.
    if (count == 0) return 0;

    // A memory source is written straight from its block. Not onto itself: growing this stream would move
    // the block being read.
    if (auto* memoire = dynamic_cast<TCustomMemoryStream*>(&source); memoire != nullptr && &source != this) {
        const std::int64_t debut = memoire->Position();
        // disponible is clamped to 0 when the source position lies past its end. Example: size 10,
        // position 4, count 8 gives n = 6; those 6 bytes are written and the source advances, then
        // EReadError is raised.
        const std::int64_t disponible = std::max<std::int64_t>(0, memoire->Size() - debut);
        const std::int64_t n = std::min(count, disponible);
        if (n > 0) {
            WriteBuffer(memoire->Memory() + debut, n);
            memoire->Seek(n, soCurrent);
        }
        if (n != count) throw EReadError(source.Message("Erreur de lecture du flux"));
        return count;
    }

    // The buffer holds at most 64 KiB. For a copy of 200000 bytes it moves pieces of 65536, 65536,
    // 65536 and 3392 bytes.
    const std::int64_t taille = std::min(count, kTailleTamponCopie);
    const auto tampon = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(taille));
    for (std::int64_t reste = count; reste > 0;) {
        const std::int64_t n = std::min(reste, taille);
        source.ReadBuffer(tampon.get(), n);
        WriteBuffer(tampon.get(), n);
        reste -= n;
    }
    return count;
}

}  // namespace plateforme

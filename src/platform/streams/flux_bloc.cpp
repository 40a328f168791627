/*
 * Builds a memory stream over a block the caller supplies, choosing read-only or in-place writing
 * when it is constructed. Only Write is overridden here; the position, size and block come from
 * TCustomMemoryStream.
 */
#include "platform/streams/flux_bloc.h"

#include <algorithm>
#include <cstring>

#include "platform/streams/flux_erreurs.h"

namespace plateforme {

TMemoryBlockStream::TMemoryBlockStream(const void* bloc, std::int64_t taille) : lectureSeule_(true) {
    VerifierNombre(taille);
    // The block is only ever read through this pointer while lectureSeule_ is set.
    SetPointer(static_cast<std::uint8_t*>(const_cast<void*>(bloc)), taille);
}

TMemoryBlockStream::TMemoryBlockStream(void* bloc, std::int64_t taille, TAccesBloc acces)
    : lectureSeule_(acces == TAccesBloc::LectureSeule) {
    VerifierNombre(taille);
    SetPointer(static_cast<std::uint8_t*>(bloc), taille);
}

std::int64_t TMemoryBlockStream::Write(const void* buffer, std::int64_t count) {
    VerifierNombre(count);
    // A read-only stream, or a position at or past the block's end, answers 0 without touching
    // memory. Otherwise at most the bytes left up to taille_ are copied, and the size never
    // changes.
    if (lectureSeule_ || position_ >= taille_) return 0;
    const std::int64_t n = std::min(count, taille_ - position_);
    if (n == 0) return 0;
    std::memmove(memoire_ + position_, buffer, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

}  // namespace plateforme

// A stream over a block of the caller's memory.
//
// TMemoryBlockStream reads a block that the caller owns and keeps alive for the stream's lifetime; nothing
// is copied. Its size is the block's and never changes:
//   - over const memory, or with TAccesBloc::LectureSeule, the stream is read-only: Write answers 0 (a
//     short write) and changes nothing;
//   - over writable memory with TAccesBloc::LectureEcriture it writes in place, up to the block's end: a
//     write that runs past the end moves only the bytes that fit and answers their count, as a full
//     fixed-size medium does.
// SetSize raises EStreamError. Memory() is the caller's block.
#pragma once

#include <cstdint>

#include "platform/streams/flux_memoire.h"

namespace plateforme {

enum class TAccesBloc { LectureSeule, LectureEcriture };

class TMemoryBlockStream : public TCustomMemoryStream {
  public:
    // REQUIRES: bloc points to taille readable bytes (bloc may be null when taille is 0), alive as long as
    // the stream. A negative taille raises EStreamError.
    TMemoryBlockStream(const void* bloc, std::int64_t taille);

    // The same over writable memory; with LectureEcriture, writes go into the block.
    TMemoryBlockStream(void* bloc, std::int64_t taille, TAccesBloc acces);

    std::int64_t Write(const void* buffer, std::int64_t count) override;

    bool LectureSeule() const noexcept { return lectureSeule_; }

  private:
    bool lectureSeule_;
};

}  // namespace plateforme

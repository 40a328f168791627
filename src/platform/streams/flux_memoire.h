// Memory streams.
//
// TCustomMemoryStream is a stream whose bytes lie in one contiguous block, readable through Memory(). It
// reads, seeks and saves; what it can write is up to its kind:
//   - TMemoryStream owns a growable block: writing past the end extends it (a gap left by a position past
//     the end is filled with zero bytes; the room grows geometrically), SetSize grows or cuts it, Clear
//     empties it and gives its memory back. Memory() is null while the stream holds no byte, and may move
//     when the size changes.
//   - TMemoryBlockStream (flux_bloc.h) works over a block of the caller's memory and never changes size.
//
// A memory stream never grows past the machine's physical memory; a size beyond it, or memory that cannot
// be had, raises EStreamError and keeps the former content.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/streams/flux.h"

namespace plateforme {

class TCustomMemoryStream : public TStream {
  public:
    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return taille_; }

    // The first byte of the stream; null when the stream holds none.
    const std::uint8_t* Memory() const noexcept { return memoire_; }

    // Writes the whole stream, from its first byte whatever the position, onto destination (WriteBuffer:
    // a short write raises EWriteError). The position does not move.
    void SaveToStream(TStream& destination) const;

    // Creates (or replaces) the file with the whole stream as its content, whole or not at all
    // (RemplacerFichier, platform/files/remplacement_fichier.h, with its errors).
    void SaveToFile(const std::string& nomFichier) const;

  protected:
    TCustomMemoryStream() = default;

    // Sets the block that the stream reads; the position is kept.
    void SetPointer(std::uint8_t* memoire, std::int64_t taille) noexcept {
        memoire_ = memoire;
        taille_ = taille;
    }

    std::uint8_t* memoire_ = nullptr;
    std::int64_t taille_ = 0;
    std::int64_t position_ = 0;
};

class TMemoryStream : public TCustomMemoryStream {
  public:
    TMemoryStream() = default;

    std::int64_t Write(const void* buffer, std::int64_t count) override;
    void SetSize(std::int64_t size) override;

    using TCustomMemoryStream::Memory;
    std::uint8_t* Memory() noexcept { return memoire_; }

    // Size and position 0; the memory is given back.
    void Clear() noexcept;

    // Replaces the content with the whole of source, read from its first byte whatever its position; the
    // position becomes 0. A source that delivers fewer bytes than its size raises EReadError.
    void LoadFromStream(TStream& source);

    // Replaces the content with the whole file (opened for reading, other writers excluded while it is
    // read); file errors as in TFileStream.
    void LoadFromFile(const std::string& nomFichier);

  private:
    // Makes the block hold at least taille bytes (exactly taille when Exacte, else at least twice the former
    // room, so that writing byte after byte reallocates only now and then); raises EStreamError when the
    // memory cannot be had, leaving the stream as it was.
    void Reserver(std::int64_t taille, bool Exacte);

    // The block (from malloc, so that growing a large block can move its pages instead of copying them)
    // and its room; bytes past the stream's size are not initialised: a write past the end and SetSize zero
    // what they add.
    struct Liberer {
        void operator()(std::uint8_t* bloc) const noexcept { std::free(bloc); }
    };
    std::unique_ptr<std::uint8_t, Liberer> bloc_;
    std::int64_t capacite_ = 0;
};

}  // namespace plateforme

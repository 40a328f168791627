// A memory stream that reads a block of the caller's memory in place until it is changed.
//
// TMemoryViewStream reads the caller's block (kept alive and unchanged by the caller for the stream's
// lifetime) without copying it. The first Write or SetSize copies the whole block into a block of the
// stream's own and makes the change there: from then on the stream writes, grows and cuts as a
// TMemoryStream does (flux_memoire.h), and the caller's block is neither read nor touched again. So a reader
// that never writes costs no copy, and one that does sees exactly what a memory stream loaded with the block
// would show. Memory() is the caller's block, then the copy.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/streams/flux_memoire.h"

namespace plateforme {

class TMemoryViewStream : public TCustomMemoryStream {
  public:
    // REQUIRES: bloc points to taille readable bytes (bloc may be null when taille is 0), alive and unchanged
    // as long as the stream reads it. A negative taille raises EStreamError.
    TMemoryViewStream(const void* bloc, std::int64_t taille);
    ~TMemoryViewStream() override;

    std::int64_t Write(const void* buffer, std::int64_t count) override;
    void SetSize(std::int64_t size) override;

    // The block was copied by a change.
    bool Copie() const noexcept { return copie_ != nullptr; }

  private:
    // The copy (made at the first change), positioned where this stream is.
    TMemoryStream& Copier();
    // After a change of the copy: this stream reads it.
    void Suivre();

    std::unique_ptr<TMemoryStream> copie_;
};

inline TMemoryViewStream::TMemoryViewStream(const void* bloc, std::int64_t taille) {
    VerifierNombre(taille);
    // The block is only ever read through this pointer: a change goes to the copy first.
    SetPointer(static_cast<std::uint8_t*>(const_cast<void*>(bloc)), taille);
}

inline TMemoryViewStream::~TMemoryViewStream() = default;

inline TMemoryStream& TMemoryViewStream::Copier() {
    if (copie_ == nullptr) {
        auto copie = std::make_unique<TMemoryStream>();
        copie->WriteBuffer(memoire_, taille_);
        copie_ = std::move(copie);
        SetPointer(copie_->Memory(), copie_->Size());
    }
    copie_->SetPosition(position_);
    return *copie_;
}

inline void TMemoryViewStream::Suivre() {
    SetPointer(copie_->Memory(), copie_->Size());
    position_ = copie_->Position();
}

inline std::int64_t TMemoryViewStream::Write(const void* buffer, std::int64_t count) {
    VerifierNombre(count);
    if (count == 0) return 0;
    // A source inside the caller's block stays where it is: the copy is made elsewhere.
    const std::int64_t n = Copier().Write(buffer, count);
    Suivre();
    return n;
}

inline void TMemoryViewStream::SetSize(std::int64_t size) {
    VerifierNombre(size);
    Copier().SetSize(size);
    Suivre();
}

}  // namespace plateforme

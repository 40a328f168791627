// A block of memory that grows without copying what it holds.
//
// TMemoireExtensible takes its pages straight from the system (an anonymous mapping) and grows by moving
// them (mremap), so that a block filled as it grows, as an inflated stream is, has each byte written once,
// however large it becomes, and its pages are touched only as they are written. The room doubles at each
// growth (at least the size asked, in whole pages). Bytes not yet written read as zero. Not copyable; the
// address may change with each growth.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plateforme {

class TMemoireExtensible {
  public:
    TMemoireExtensible() = default;
    ~TMemoireExtensible();
    TMemoireExtensible(const TMemoireExtensible&) = delete;
    TMemoireExtensible& operator=(const TMemoireExtensible&) = delete;

    // Makes the room at least taille bytes, keeping the content; false, and the block as it was, when the
    // system gives no memory for it.
    bool Reserver(std::size_t taille);

    // The first byte (null while the block has no room) and the room in bytes.
    std::uint8_t* Donnees() const noexcept { return donnees_; }
    std::size_t Capacite() const noexcept { return capacite_; }

  private:
    std::uint8_t* donnees_ = nullptr;
    std::size_t capacite_ = 0;
};

}  // namespace plateforme

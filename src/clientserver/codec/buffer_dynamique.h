// TBufferDynamique: the byte queue under the send and receive buffers of the transports.
//
// Bytes are appended as chunks (one per arrival, never copied into one block) and read from a read position
// that crosses chunks. A reader that may find a record incomplete saves the position first
// (SauverPosition), reads, and either goes back to it (RevenirPosition: nothing consumed) or validates what
// it read (Valider: the chunks wholly before the read position are freed). Lire never reads past the end: it
// answers False and moves nothing when fewer bytes are available.
//
// Ownership: the transports hold their buffers through std::shared_ptr, and the receive path keeps a
// reference while it runs, so that a deactivation inside a handler does not free the buffer under the loop.
//
// One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class TBufferDynamique {
  public:
    // Appends n bytes as a new chunk (n = 0 appends nothing).
    void Ajouter(const std::uint8_t* Octets, std::size_t n);
    void Ajouter(std::vector<std::uint8_t>&& Morceau);

    // Bytes from the read position to the end.
    std::size_t Disponible() const noexcept { return total_ - lus_; }
    bool EstVide() const noexcept { return Disponible() == 0; }

    // Copies n bytes from the read position and moves past them; False (nothing moved) when fewer are there.
    bool Lire(std::uint8_t* Destination, std::size_t n);

    void SauverPosition() noexcept;
    // Back to the saved position, which is forgotten; nothing when none is saved.
    void RevenirPosition() noexcept;
    // Frees what lies before the read position and forgets the saved position.
    void Valider();
    void Vider() noexcept;

    // The number of chunks held (for tests of the freeing).
    std::size_t NombreMorceaux() const noexcept { return morceaux_.size(); }

  private:
    struct Position {
        std::size_t morceau = 0;  // index in morceaux_
        std::size_t decalage = 0;
        std::size_t lus = 0;  // bytes read since the first chunk held
    };

    std::deque<std::vector<std::uint8_t>> morceaux_;
    std::size_t total_ = 0;  // bytes held
    std::size_t lus_ = 0;    // bytes before the read position
    std::size_t morceau_ = 0;
    std::size_t decalage_ = 0;
    bool sauvee_ = false;
    Position sauvegarde_;
};

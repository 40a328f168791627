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
// The socket side (AjouterDepuisSocket, EnvoyerVersSocket) talks to a socket through ISocketOctets, so that
// the buffer needs no socket library and tests can script the socket: the transport's socket implements it.
//
// One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// What the buffer needs of a socket.
class ISocketOctets {
  public:
    virtual ~ISocketOctets() = default;
    // The number of bytes waiting to be read.
    virtual std::size_t OctetsEnAttente() = 0;
    // Reads at most n bytes; answers the number read.
    virtual std::size_t LireOctets(std::uint8_t* Destination, std::size_t n) = 0;
    // Offers n bytes; answers how many the socket took (0 to n), or -1 when the send failed.
    virtual std::int64_t EnvoyerOctets(const std::uint8_t* Octets, std::size_t n) = 0;
};

class TBufferDynamique {
  public:
    // The largest piece handed to a socket at once.
    static constexpr std::size_t kTailleMorceauEnvoi = 1024;

    enum class EResultatEnvoi {
        Vide,     // every byte went out
        Partiel,  // the socket took less than offered: the rest waits for its write-ready notice
        Echec,    // the socket refused with an error: what it did not take is still held
    };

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

    // Appends what the socket has ready as one chunk, trimmed to what was really read; False when nothing
    // waited.
    bool AjouterDepuisSocket(ISocketOctets& Socket);
    // Sends what is held from the read position, in pieces of at most kTailleMorceauEnvoi bytes, each one
    // validated once the socket took it (a piece taken in part: exactly the bytes taken); stops at the first
    // short send or failure.
    EResultatEnvoi EnvoyerVersSocket(ISocketOctets& Socket);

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

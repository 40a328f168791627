// TClassCryptageClientServeur: the envelope that encloses enciphered frames and the login blocks.
//
// Envelope of a plaintext of L bytes, T = L - (L mod 16) + 40 bytes in all (little-endian):
//   0   16 bytes   MD5 digest of the plaintext
//   16  u32        T
//   20  u32        L
//   24  T - 24     AES-128-CTR of the plaintext followed by 16 - (L mod 16) padding bytes (1 to 16)
// Key = MD5 of the key text's bytes (CP1252, no length, no terminator). The first counter block is the
// AES-128 encryption of 16 zero bytes under the key; the counter then counts as a 128-bit big-endian number.
// Every envelope starts again from that counter block. Padding bytes are random in 0..254 (RAND_bytes).
//
// Use: set the key text and the direction (0 wrap, 1 unwrap), DefinirEntree, TailleSortie, allocate that many
// bytes, Traiter. Wrapping always answers True. Unwrapping answers whether the digest of the deciphered
// plaintext equals the stored one; an envelope whose T differs from the bytes given, whose T is below 24,
// or whose L exceeds T - 24 is refused the same way (TailleSortie answers 0, Traiter False) before anything
// is deciphered or allocated. Nothing is raised.
//
// The key text is a secret: it is never traced. One object is used by one thread at a time. Its working
// buffer is kept between envelopes: it grows to what a message needs and is given back once more than 50
// smaller uses have followed one another.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TClassCryptageClientServeur {
  public:
    static constexpr std::uint8_t kEnvelopper = 0;
    static constexpr std::uint8_t kDesenvelopper = 1;
    static constexpr std::uint32_t kTailleEnTete = 24;

    TClassCryptageClientServeur();
    ~TClassCryptageClientServeur();
    TClassCryptageClientServeur(const TClassCryptageClientServeur&) = delete;
    TClassCryptageClientServeur& operator=(const TClassCryptageClientServeur&) = delete;

    void DefinirCle(std::string_view TexteCle);
    void DefinirSens(std::uint8_t Sens) noexcept { sens_ = Sens; }
    std::uint8_t Sens() const noexcept { return sens_; }

    // The input; it must stay valid until Traiter has returned.
    void DefinirEntree(const std::uint8_t* Bloc, std::uint32_t Longueur) noexcept;
    std::uint32_t TailleSortie() noexcept;
    bool Traiter(std::uint8_t* Sortie);

    // The envelope's length for a plaintext of Longueur bytes.
    static constexpr std::uint64_t TailleEnveloppe(std::uint64_t Longueur) noexcept {
        return Longueur - Longueur % 16 + 40;
    }

    // Conveniences: a whole envelope in one call.
    std::vector<std::uint8_t> Envelopper(std::string_view TexteCle, const std::uint8_t* Bloc,
                                         std::uint32_t Longueur);
    // False (and Sortie empty) when the envelope is refused.
    bool Desenvelopper(std::string_view TexteCle, const std::uint8_t* Bloc, std::uint32_t Longueur,
                       std::vector<std::uint8_t>& Sortie);

    // The current capacity of the working buffer (for the tests of its reuse).
    std::size_t TailleTamponTravail() const noexcept { return tampon_.size(); }

  private:
    struct Etat;
    void PreparerTampon(std::size_t taille);
    bool Chiffrer(const std::uint8_t* entree, std::uint8_t* sortie, std::size_t taille);

    std::unique_ptr<Etat> etat_;
    std::string cle_;
    std::uint8_t sens_ = kEnvelopper;
    const std::uint8_t* entree_ = nullptr;
    std::uint32_t longueurEntree_ = 0;
    std::uint32_t tailleSortie_ = 0;
    bool entreeValide_ = false;
    std::vector<std::uint8_t> tampon_;
    int utilisationsPlusPetites_ = 0;
};

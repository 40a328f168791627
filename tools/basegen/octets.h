// Little-endian writers and CP1252 texts of the sample-base writer.
//
// Every number the writer puts on disk goes through TArticle: a fixed-size record buffer, zero-filled at
// creation, written field by field at explicit offsets, least-significant byte first. A write that would pass
// the end of the record is a programming fault and throws std::logic_error. TFlux appends to a growing byte
// string (the preferences block, the stream).
//
// Texts arrive in UTF-8 (the description file) and leave in CP1252 as short strings: one length byte, then
// the characters, the rest of the field zero. VersCP1252 refuses (answers false) a text that is not valid
// UTF-8 or holds a character CP1252 lacks; the caller turns that into a description error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace basegen {

using Octets = std::vector<std::uint8_t>;

// UTF-8 to CP1252; false when the text is malformed or holds a character outside CP1252.
bool VersCP1252(std::string_view utf8, std::string& cp1252);

// CP1252 to UTF-8 (for the manifest and the scenario, which are UTF-8 texts).
std::string DepuisCP1252(std::string_view cp1252);

// Lower-case fold of a CP1252 text, as the case-insensitive keys compare it (ASCII and the Latin-1 letters).
std::string MinusculesCP1252(std::string_view cp1252);

// A date-time as the base stores it: days since 30 December 1899, the fraction the time of day.
double DateDepuis1899(int annee, int mois, int jour);

class TArticle {
  public:
    explicit TArticle(std::size_t taille) : octets_(taille, 0) {}

    void Octet(std::size_t position, std::uint8_t valeur);
    void Mot(std::size_t position, std::uint16_t valeur);
    void Entier(std::size_t position, std::int32_t valeur);
    void Cardinal(std::size_t position, std::uint32_t valeur);
    void Reel(std::size_t position, double valeur);
    // Short string of at most largeur characters in a field of largeur + 1 bytes; the text must fit (CP1252).
    void ChaineCourte(std::size_t position, std::size_t largeur, std::string_view cp1252);
    void Brut(std::size_t position, const std::uint8_t* donnees, std::size_t taille);

    const Octets& octets() const { return octets_; }
    std::size_t taille() const { return octets_.size(); }

  private:
    void Verifier(std::size_t position, std::size_t taille) const;
    Octets octets_;
};

class TFlux {
  public:
    void Octet(std::uint8_t valeur) { octets_.push_back(valeur); }
    void Mot(std::uint16_t valeur);
    void Entier(std::int32_t valeur);
    void Reel(double valeur);
    void Zeros(std::size_t nombre) { octets_.insert(octets_.end(), nombre, 0); }
    void Brut(const Octets& donnees) { octets_.insert(octets_.end(), donnees.begin(), donnees.end()); }
    // A text as the binary formatter writes it: Int32 length, then the bytes.
    void Texte(std::string_view cp1252);
    // A short string in a field of largeur + 1 bytes.
    void ChaineCourte(std::size_t largeur, std::string_view cp1252);

    Octets& octets() { return octets_; }
    const Octets& octets() const { return octets_; }

  private:
    Octets octets_;
};

}  // namespace basegen

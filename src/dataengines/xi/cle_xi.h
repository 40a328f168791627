// One key of an Xi table: its field descriptors and the record numbers sorted by it.
//
// The numbers of all records form one contiguous array sorted by the key's fields, records whose fields
// compare equal in ascending number; it is searched by binary search and rearranged with block moves.
// Insertions that arrive in bulk are first gathered in a short run kept in the same order (Attente) and
// merged into the array with block moves before any operation reads the key by position: Fusionner must
// be called before Numeros is read. A key therefore costs O(sqrt(n)) moves per insertion instead of O(n).
//
// Part of the table's private state (see xi.h); not used by callers of the store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dataengines/xi/comparateurs_xi.h"

namespace detail {

// Where a table's stored records are: record n lies in page (n - 1) / ParPage at slot (n - 1) % ParPage.
struct VueArticles {
    unsigned char* const* Pages = nullptr;
    std::uint32_t ParPage = 1;
    std::uint32_t Taille = 0;

    const unsigned char* Article(std::uint32_t n) const {
        const std::uint32_t i = n - 1;
        return Pages[i / ParPage] + std::size_t{i % ParPage} * Taille;
    }
};

struct ChampCleXi {
    TypeComparateurXi Comparateur = nullptr;  // nullptr: a field never described, compares equal
    std::int32_t Decalage = 0;                // offset from the start of the record
    std::int32_t Parametre = 0;
};

class CleXi {
  public:
    std::vector<ChampCleXi> Champs;
    bool Unique = false;
    std::uint32_t PositionRetenue = 0;   // last position found for an exact number; 0 = none
    std::vector<std::uint32_t> Numeros;  // positions 1..n are Numeros[0..n-1]

    // First non-zero comparator result over the fields of a stored record and an image; 0 when all equal.
    std::int32_t Comparer(const unsigned char* Stocke, const unsigned char* Image) const {
        for (const ChampCleXi& c : Champs) {
            if (c.Comparateur == nullptr) continue;
            const std::int32_t r = c.Comparateur(Stocke + c.Decalage, Image + c.Decalage, c.Parametre);
            if (r != 0) return r;
        }
        return 0;
    }

    // Records held, merged or waiting.
    std::size_t Nombre() const { return Numeros.size() + attente_.size(); }
    bool Fusionnee() const { return attente_.empty(); }

    // Binary search over positions lo < p <= hi of the merged array (see the position search of the
    // table): answers a position in lo+1..hi. Image is compared against stored records; n orders equal
    // keys; with Exact the search stops on the position holding n. Remembers the answer when the last
    // comparison was an equality.
    std::uint32_t Chercher(const VueArticles& Vue, const unsigned char* Image, std::uint32_t n, bool Exact,
                           std::uint32_t lo, std::uint32_t hi, std::int32_t Dernier);

    // Gathers the new record n (whose stored image is Image) for insertion at its sorted place.
    void Inserer(const VueArticles& Vue, const unsigned char* Image, std::uint32_t n);
    // Merges the gathered records into Numeros.
    void Fusionner(const VueArticles& Vue);

    // Uniqueness test over merged and gathered records: true when the first record not below Image
    // compares equal to it and is not record n.
    bool Violee(const VueArticles& Vue, const unsigned char* Image, std::uint32_t n);

    // Removes the number at position p (1-based).
    void Retirer(std::uint32_t p);
    // Moves the number at position o to the place found for it at p (searched with the number still
    // at o): after the move it stands at p - 1 when p > o, else at p.
    void Deplacer(std::uint32_t o, std::uint32_t p);
    // Position (1-based) of n by a scan; 0 when absent.
    std::uint32_t Trouver(std::uint32_t n) const;
    void Vider() {
        Numeros.clear();
        attente_.clear();
    }

  private:
    std::size_t LimiteAttente() const;

    std::vector<std::uint32_t> attente_;
};

}  // namespace detail

// One key of an Xi table: its field descriptors and the record numbers sorted by it.
//
// The numbers of all records form one contiguous array sorted by the key's fields, records whose fields
// compare equal in ascending number; it is searched by binary search and rearranged with block moves.
// Insertions that arrive in bulk are first gathered in a short run kept in the same order (Attente) and
// merged into the array with block moves before any operation reads the key by position: Fusionner must
// be called before the array is read. A key therefore costs O(sqrt(n)) moves per insertion instead of
// O(n). Beside each number the key keeps the address of its record's slot (slots never move while their
// record exists), moved with it.
//
// Part of the table's private state (see xi.h); not used by callers of the store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/codage_fixe.h"

namespace detail {

// Where a table's stored records are: record n lies in page (n - 1) / ParPage at slot (n - 1) % ParPage.
// The division is done by multiplying with Magie = ceil(2^64 / ParPage), exact for every 32-bit
// dividend (0 stands for ParPage 1); it sits on every step of every search.
struct VueArticles {
    unsigned char* const* Pages = nullptr;
    std::uint32_t ParPage = 1;
    std::uint32_t Taille = 0;
    std::uint64_t Magie = 0;

    static std::uint64_t MagiePour(std::uint32_t parPage) {
        return parPage <= 1 ? 0 : ~std::uint64_t{0} / parPage + 1;
    }

    const unsigned char* Article(std::uint32_t n) const {
        const std::uint32_t i = n - 1;
        const auto page =
            Magie == 0 ? i : static_cast<std::uint32_t>((static_cast<unsigned __int128>(Magie) * i) >> 64);
        return Pages[page] + std::size_t{i - page * ParPage} * Taille;
    }
};

struct ChampCleXi {
    // The comparators of 32-bit and one-byte values are done in line: they are the usual key fields and
    // a call per step is a good part of a search's time. The result is the comparator's own.
    enum class Nature : std::uint8_t { Routine, Cardinal, Entier, Octet, OctetInverse };

    TypeComparateurXi Comparateur = nullptr;  // nullptr: a field never described, compares equal
    std::int32_t Decalage = 0;                // offset from the start of the record
    std::int32_t Parametre = 0;
    Nature Genre = Nature::Routine;

    ChampCleXi() = default;
    ChampCleXi(TypeComparateurXi comparateur, std::int32_t decalage, std::int32_t parametre)
        : Comparateur(comparateur), Decalage(decalage), Parametre(parametre), Genre(NatureDe(comparateur)) {}

    static Nature NatureDe(TypeComparateurXi c) {
        if (c == ComparerCardinal) return Nature::Cardinal;
        if (c == ComparerEntier || c == ComparerLongInt) return Nature::Entier;
        if (c == ComparerOctet) return Nature::Octet;
        if (c == ComparerOctetInverse) return Nature::OctetInverse;
        return Nature::Routine;
    }

    std::int32_t Comparer(const unsigned char* stocke, const unsigned char* image) const {
        const unsigned char* s = stocke + Decalage;
        const unsigned char* i = image + Decalage;
        switch (Genre) {
            case Nature::Cardinal:
                return Signe(Lire<std::uint32_t>(s), Lire<std::uint32_t>(i));
            case Nature::Entier:
                return Signe(Lire<std::int32_t>(s), Lire<std::int32_t>(i));
            case Nature::Octet:
                return Signe(*s, *i);
            case Nature::OctetInverse:
                return Signe(*i, *s);
            case Nature::Routine:
                break;
        }
        return Comparateur == nullptr ? 0 : Comparateur(s, i, Parametre);
    }

  private:
    // A field's value from its little-endian bytes, as the comparators read it (comparateurs_xi.h).
    template <class T>
    static T Lire(const unsigned char* p) {
        return DecoderFixe<T>(p);
    }
    template <class T>
    static std::int32_t Signe(T a, T b) {
        return (b < a) - (a < b);
    }
};

class CleXi {
  public:
    std::vector<ChampCleXi> Champs;
    bool Unique = false;
    std::uint32_t PositionRetenue = 0;  // last position found for an exact number; 0 = none

    // First non-zero comparator result over the fields of a stored record and an image; 0 when all equal.
    std::int32_t Comparer(const unsigned char* Stocke, const unsigned char* Image) const {
        for (const ChampCleXi& c : Champs) {
            const std::int32_t r = c.Comparer(Stocke, Image);
            if (r != 0) return r;
        }
        return 0;
    }

    // The merged array: positions 1..Fusionnes(). REQUIRES: Fusionner() before reading it.
    std::uint32_t Fusionnes() const { return static_cast<std::uint32_t>(numeros_.size()); }
    std::uint32_t NumeroA(std::uint32_t p) const { return numeros_[p - 1]; }

    // Binary search over positions lo < p <= hi of the merged array (see the position search of the
    // table): answers a position in lo+1..hi. Image is compared against stored records; n orders equal
    // keys; with Exact the search stops on the position holding n. Remembers the answer when the last
    // comparison was an equality. ComparaisonTrouvee, when given, receives the comparison of the record
    // at the answer with Image when the search made it, else nothing.
    std::uint32_t Chercher(const VueArticles& Vue, const unsigned char* Image, std::uint32_t n, bool Exact,
                           std::uint32_t lo, std::uint32_t hi, std::int32_t Dernier,
                           std::optional<std::int32_t>* ComparaisonTrouvee = nullptr);

    // Puts record n, stored at Adresse, at position p of the merged array (no search).
    void InsererA(std::uint32_t p, std::uint32_t n, const unsigned char* Adresse);
    // Gathers the new record n, stored at Adresse, for insertion at its sorted place.
    void Inserer(const VueArticles& Vue, const unsigned char* Adresse, std::uint32_t n);
    // Merges the gathered records into the array.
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
    void Vider();
    // After the key was copied into another table: the record addresses in that table's storage.
    void Relocaliser(const VueArticles& Vue);

  private:
    std::size_t LimiteAttente() const;

    std::vector<std::uint32_t> numeros_;  // positions 1..n are numeros_[0..n-1]
    // The address of each record of numeros_, at the same index: a search step reaches the record in
    // one read instead of through its number and page.
    std::vector<const unsigned char*> adresses_;
    std::vector<std::uint32_t> attente_;  // gathered numbers, in key order
};

}  // namespace detail

// One key of an Xi table: its field descriptors and the record numbers sorted by it.
//
// The numbers of all records are kept sorted by the key's fields, records whose fields compare equal in
// ascending number, in a paged array: a row of blocks of at most CapaciteBloc() entries each, in order,
// with the first entry of every block copied into an index. A search goes down the index by halves, then
// within one block; an insertion or removal moves the entries of one block only, and a full block is
// split in two (two neighbours that together fill less than half a block are joined). Positions (1-based
// ranks over the whole key) are found through the count of entries before each block, brought up to date
// only when a position is asked for after a change, so a run of insertions never pays for it. Beside each
// number the key keeps its leading integer fields packed (EntreeCleXi), in an entry of 4, 8 or 12 bytes as
// they need (bloc_cle_xi.h); a record is read through the table's view of its pages (Rattacher), from its
// number. A search reads a record only to break a tie on the packed fields. An insertion after the last
// entry, as in a key loaded in its own order, is found with one comparison.
//
// Part of the table's private state (see xi.h); not used by callers of the store.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "dataengines/xi/bloc_cle_xi.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/serialization/codage_fixe.h"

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

    // A field compared in line (every nature but Routine) can also live in the key's entries (see
    // EntreeCleXi): Largeur is its width there (4 bytes, or 1 for the one-byte natures; 0 for Routine),
    // Ordonnee its value from a record turned so that unsigned order gives Comparer's order (the sign bit
    // of a signed value flipped, an inverse byte complemented).
    std::uint32_t Largeur() const {
        switch (Genre) {
            case Nature::Cardinal:
            case Nature::Entier:
                return 4;
            case Nature::Octet:
            case Nature::OctetInverse:
                return 1;
            case Nature::Routine:
                break;
        }
        return 0;
    }
    std::uint32_t Ordonnee(const unsigned char* article) const {
        const unsigned char* s = article + Decalage;
        switch (Genre) {
            case Nature::Cardinal:
                return Lire<std::uint32_t>(s);
            case Nature::Entier:
                return Lire<std::uint32_t>(s) ^ 0x80000000u;
            case Nature::Octet:
                return *s;
            case Nature::OctetInverse:
                return 255u - *s;
            case Nature::Routine:
                break;
        }
        return 0;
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
    static constexpr std::uint32_t kCapaciteBloc = 256;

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

    // Number of entries (positions 1..Nombre()).
    std::uint32_t Nombre() const { return total_; }
    // The number at position p, 1 <= p <= Nombre().
    std::uint32_t NumeroA(std::uint32_t p) const;

    // Binary search over positions lo < p <= hi (see the position search of the table): answers a
    // position in lo+1..hi. Image is compared against stored records; n orders equal keys; with Exact the
    // search stops on the position holding n. Remembers the answer when the last comparison was an
    // equality. ComparaisonTrouvee, when given, receives the comparison of the record at the answer with
    // Image when the search made it, else nothing.
    std::uint32_t Chercher(const unsigned char* Image, std::uint32_t n, bool Exact, std::uint32_t lo,
                           std::uint32_t hi, std::int32_t Dernier,
                           std::optional<std::int32_t>* ComparaisonTrouvee = nullptr);

    // Puts record n, stored at Adresse, at position p (1 <= p <= Nombre() + 1; no search).
    void InsererA(std::uint32_t p, std::uint32_t n, const unsigned char* Adresse);
    // Puts the new record n, stored at Adresse (where the view shows it), at its sorted place. When the last
    // call on the key was Violee for the same n, with the same key fields, that answered false, the place it
    // found is taken.
    void Inserer(const unsigned char* Adresse, std::uint32_t n);

    // Uniqueness test: true when the first record not below Image compares equal to it and is not
    // record n.
    bool Violee(const unsigned char* Image, std::uint32_t n) const;

    // Appends to Numeros, in key order, the numbers of the records whose first NbChamps fields
    // (1 <= NbChamps <= Champs.size()) compare equal to Image's; answers how many. Reads only the entries
    // and, past an in-line first field, the records' fields; changes nothing.
    std::uint32_t NumerosEgaux(const unsigned char* Image, std::size_t NbChamps,
                               std::vector<std::uint32_t>& Numeros) const;

    // Removes the number at position p (1-based).
    void Retirer(std::uint32_t p);
    // Moves the number at position o to the place found for it at p (searched with the number still
    // at o) for its new key fields, those of Image (its record is rewritten with them next): after the
    // move it stands at p - 1 when p > o, else at p.
    void Deplacer(std::uint32_t o, std::uint32_t p, const unsigned char* Image);
    // Position (1-based) of n by a scan; 0 when absent.
    std::uint32_t Trouver(std::uint32_t n) const;
    void Vider();
    // The view through which the key reads its records by number: kept by the caller, brought up to date
    // by it whenever pages are added or removed, and set again after the key was copied into another
    // table. REQUIRES: set before the first entry is made; Vue outlives the key's use.
    void Rattacher(const VueArticles* Vue) {
        vue_ = Vue;
        libreRetenu_ = 0;
    }

    // The most entries a block holds (at least 2); only while the key is empty. For tests: small blocks
    // make every split and join happen with a few records.
    std::uint32_t CapaciteBloc() const { return capacite_; }
    void FixerCapaciteBloc(std::uint32_t Capacite);

    // A place in the key: entry Indice of block Bloc; {NombreBlocs(), 0} is the end.
    struct Place {
        std::size_t Bloc;
        std::size_t Indice;
    };

    // The reads of a reader that keeps its own place (TIterateurXi, xi.h). They write nothing, the
    // caches below included (the counts before each block are used only when they are up to date, else
    // counted again on the way), so any number of threads may run them at once as long as nobody changes
    // the key or runs one of the other calls, which bring those caches up to date.
    // Brings the counts before each block up to date, so that the reads below find ranks by halves.
    void PreparerLecture() const { MettreAJourDebuts(); }
    // The counts before each block are up to date (for tests).
    bool LecturePreparee() const { return propres_ >= blocs_.size() && debuts_.size() == blocs_.size(); }
    std::size_t NombreBlocs() const { return blocs_.size(); }
    std::size_t TailleBloc(std::size_t b) const { return blocs_[b].size(); }
    std::uint32_t NumeroEn(Place l) const { return blocs_[l.Bloc].Numero(l.Indice); }
    // The place of position p, 1 <= p <= Nombre().
    Place LieuDeRang(std::uint32_t p) const;
    // The position (1-based) of place l; Nombre() + 1 for the end.
    std::uint32_t RangDeLieu(Place l) const;
    // The entries from place a up to place b (a not after b), counted over the blocks between them only.
    std::uint32_t EntreLieux(Place a, Place b) const;
    // The first entry whose first NbChamps fields (1 <= NbChamps <= Champs.size()) compare not below
    // Image's (Apres false: the lower bound) or above them (Apres true: the upper bound); the end when
    // there is none. Depuis, when given, is a place that is not past the bound (the lower bound, for the
    // upper one): the bound is looked for a few entries from it first.
    Place Borne(const unsigned char* Image, std::size_t NbChamps, bool Apres,
                const Place* Depuis = nullptr) const;

  private:
    struct Resultat;

    // The search over the whole key in blocks: the place of the first entry "after" Image and n (or
    // the end of the last block).
    Resultat ChercherPlace(const unsigned char* Image, std::uint32_t n, bool Exact,
                           std::int32_t Dernier) const;
    // The place ChercherPlace (not Exact) finds, for the insertions and the uniqueness test: a key loaded
    // in its own order (or nearly) puts most records after its last entry, which one comparison with that
    // entry shows. The test is made while the last records went there, and on every eighth record else,
    // so that a key loaded in no order pays little for it.
    Place PlaceDe(const unsigned char* Image, std::uint32_t n) const;
    // Comparison of entry x's record with Image, as Comparer, the packed fields from the entry.
    std::int32_t ComparerEntree(const EntreeCleXi& x, const unsigned char* Image) const;
    // Comparison of entries with Image on the first NbChamps fields only (1 <= NbChamps <= Champs.size()):
    // the packed ones from the entry, less the bits of the fields after NbChamps, then the others in turn.
    class ComparaisonPremiers {
      public:
        ComparaisonPremiers(const CleXi& Cle, const unsigned char* Image, std::size_t NbChamps)
            : cle_(Cle),
              image_(Image),
              nbChamps_(NbChamps),
              premierLu_(std::min(NbChamps, Cle.enLigne_)),
              decalage_(Cle.DecalagePrefixe(NbChamps)),
              valeurImage_(Valeur(Cle.Prefixe(Image))) {}
        std::int32_t operator()(const EntreeCleXi& x) const {
            const std::uint64_t v = Valeur(x.Valeur);
            if (v != valeurImage_) return v < valeurImage_ ? -1 : 1;
            const unsigned char* article = cle_.Article(x);
            for (std::size_t i = premierLu_; i < nbChamps_; ++i) {
                const std::int32_t c = cle_.Champs[i].Comparer(article, image_);
                if (c != 0) return c;
            }
            return 0;
        }

      private:
        std::uint64_t Valeur(std::uint64_t v) const { return decalage_ >= 64 ? 0 : v >> decalage_; }
        const CleXi& cle_;
        const unsigned char* image_;
        std::size_t nbChamps_, premierLu_;
        std::uint32_t decalage_;
        std::uint64_t valeurImage_;
    };
    // The block and index of position p (1 <= p <= Nombre()), through the counts before each block.
    Place Localiser(std::uint32_t p) const;
    // Position (1-based) of the entry at place l (an index equal to the block size: just after it).
    std::uint32_t PositionDe(Place l) const;
    void MettreAJourDebuts() const {
        if (propres_ < blocs_.size() || debuts_.size() != blocs_.size()) RecompterDebuts();
    }
    void RecompterDebuts() const;
    void InsererPlace(Place l, EntreeCleXi x);
    void InsererPosition(std::uint32_t p, EntreeCleXi x);
    void RetirerPlace(Place l);
    void Joindre(std::size_t b);
    EntreeCleXi Entree(const unsigned char* Adresse, std::uint32_t n) const {
        return EntreeCleXi{Prefixe(Adresse), n};
    }
    // The stored record of an entry.
    const unsigned char* Article(const EntreeCleXi& x) const { return vue_->Article(x.Numero); }
    // The fields packed into the entries are chosen when the first entry is made (the fields of a key
    // are described while it is empty): the leading fields compared in line whose widths sum to 8 at most;
    // the entries' stride follows from their width.
    void Disposer();
    // The stride of entries whose packed values take Largeur bytes (0 to 8).
    static std::uint32_t PasPour(std::uint32_t Largeur) { return Largeur == 0 ? 4 : (Largeur <= 4 ? 8 : 12); }
    BlocCleXi NouveauBloc() const { return BlocCleXi(pas_); }
    // The packed value of a record or an image (0 when no field is packed).
    std::uint64_t Prefixe(const unsigned char* Article) const {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < enLigne_; ++i)
            v = v << (8 * Champs[i].Largeur()) | Champs[i].Ordonnee(Article);
        return v;
    }
    // The bits to drop from packed values to keep the first NbChamps fields only.
    std::uint32_t DecalagePrefixe(std::size_t NbChamps) const {
        std::uint32_t bits = 0;
        for (std::size_t i = NbChamps; i < enLigne_; ++i)
            bits += 8 * Champs[i].Largeur();
        return bits;
    }
    void Changement(std::size_t b) const {
        if (b < propres_) propres_ = b;
        libreRetenu_ = 0;
    }

    const VueArticles* vue_ = nullptr;
    std::uint32_t capacite_ = kCapaciteBloc;
    std::size_t enLigne_ = 0;  // leading fields packed into the entries
    std::uint32_t pas_ = 4;    // the entries' stride (PasPour)
    std::uint32_t total_ = 0;
    std::vector<BlocCleXi> blocs_;    // never an empty block
    std::vector<EntreeCleXi> tetes_;  // the first entry of each block
    // Entries before each block, right for the blocks below propres_ only.
    mutable std::vector<std::uint32_t> debuts_;
    mutable std::size_t propres_ = 0;
    mutable std::size_t dernierBloc_ = 0;  // block of the last position asked for
    // The last Violee that answered false with no record of equal key fields: its number (0: none, or
    // cleared by any change of the key) and the place of the first record above the image.
    mutable std::uint32_t libreRetenu_ = 0;
    mutable Place placeLibre_{0, 0};
    // PlaceDe: the last place found was the end of the key; searches since the last test of the end.
    mutable bool dernierEnFin_ = true;
    mutable std::uint8_t sansTestFin_ = 0;
};

}  // namespace detail

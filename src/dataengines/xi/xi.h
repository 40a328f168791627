// The Xi record store: in-memory tables of fixed-size records, each table ordered by several keys at once.
//
// Handle. A table is known by the address of its record buffer (TypeTableXi): a block of exactly one
// record's size (16-byte aligned) in which the current record is presented. Callers keep it in a pointer
// to their own record type and read and write the fields of the current record through it; the buffer is
// written back only by XiAjouter and XiModifier. The table's header lies just before the buffer, in the
// same allocation, and is private to this unit. A nil handle (nullptr) is accepted everywhere.
//
// Records. A record is identified by its number, from 1; its storage slot never moves while it exists. A
// new record takes the smallest free number, or count + 1 when none is free; the highest live number is
// always count + the number of free numbers. Records live in pages of at most 262144 bytes
// (min(maximum x size, 262144), or min(1024 x size, 262144) for an unlimited table), allocated as
// numbers grow and released from the end as they empty. Record sizes are rounded up to even.
//
// Keys. Key 0 orders records by number. Keys 1..NbCles are the caller's, described right after
// XiCreerTable with XiDefinirCle and XiDefinirChampCle, before the first XiAjouter. Within every key,
// records whose key fields compare equal are ordered by ascending record number. A key field that was
// never described compares equal.
//
// Status. XiStatut and XiCleViolee are per thread. After a positioning (XiLireNumero, XiLireRang and the
// four moves, XiChercherParCle, XiRestaurerPointeur):
//    1  a record became current and, on the current key, its key fields equal those that the buffer held
//       before the call (always 1 when the current key is none);
//    2  a record became current and its key fields differ from the previous buffer content;
//    0  no record (number 0 or not live, rank outside 1..count): buffer zero-filled, current number 0.
// After the changes: XiAjouter 1 on success, -1 table full, -2 duplicate unique key; XiSupprimer 0 on
// success, -3 no current record; XiModifier 0 on success, -4 no current record, -5 duplicate unique key.
// XiCleViolee names the unique key found duplicated for -2 and -5 (0 when none).
//
// Refusals. A call with an argument outside what the table can take is refused: it sets XiStatut to
// XiStatutRefus (-6), answers false / 0 and changes nothing else. This covers a nil handle where the
// operation needs a table; XiCreerTable with a record size of 0 or less or over 262144 bytes, a maximum
// below -1 or with maximum x size over the signed 32-bit range, or a negative key count (the handle is
// then set to nil); a key number outside 0..NbCles (1..NbCles for definitions); a field number outside the
// key's fields; a key field whose address lies outside the buffer or whose comparator, for the comparators
// of comparateurs_xi.h, would read past the record; a nil comparator; and any key definition once the
// table holds records. For ComparerChaineCourte given a parameter of 0 or less, the field's parameter
// becomes the bytes left from the field to the end of the record (at most 256), so its length byte can
// never lead the comparison past the record. XiRangCourant, which never changes XiStatut, answers 0 for a
// nil handle or a bad key. Exhausted memory raises std::bad_alloc.
//
// Traversals take plain routines (XiParcourir) or methods (XiParcourirMethode): a method is a TMethode
// (methode.h), an object and the code to call on it; TAppelRoutine turns a plain routine into one.
//
// Speed: each key is a paged array of record numbers (blocks of a few hundred with an index of their first
// entries, cle_xi.h) searched by binary search; an insertion, removal or change moves the entries of one
// block, so loading n records costs O(n log n) comparisons and O(n) moves per key (one comparison per
// record for a key whose records arrive in its order). Key 0 keeps no entries: a rank and a number convert
// through the sorted list of free numbers (a binary search over it).
//
// Reading without a position. XiCopierArticle and XiVoirArticle read a record by number, and a TIterateurXi
// walks a key from a position of its own (a rank, and the place of that rank in the key), moved by its
// own Premier, Suivant, ..., and searched from an image the caller gives (a record-sized block holding the
// key fields at their offsets), never from the table's buffer. None of them changes anything in the table:
// not its current record, buffer, current key or rank, position stack, not a key's remembered position nor
// any cache of a key; and none of them sets XiStatut, refusals included (a nil handle or a bad key gives
// false, 0, nullptr or an iterator on no record). A view (XiVoirArticle, TIterateurXi::Article) stays
// valid until the table next changes (XiAjouter, XiSupprimer, XiModifier, XiDetruireTable); a copy does not
// depend on the table. An iterator outlives changes of the table: it keeps its rank and number, a move
// goes on from the rank as the cursor does (after a deletion, Suivant reads rank r + 1 of the shortened
// key), and Article answers nullptr once its record is gone, its number taken again by a later creation
// included (that record is another one: the iterator tells them apart by the table's versions).
//
// Concurrency: a table has no lock; one thread at a time changes it or moves its position. The reads
// without a position above write nothing, so several threads may run them on one table at once, provided
// nothing changes the table meanwhile and no thread moves the table's position (every positioning call,
// XiRangCourant and XiNumerosEgaux bring caches of the keys up to date, which those reads then see being
// written). The comparators used for the searches must then be free of shared state too (those of
// comparateurs_xi.h are). A rank costs a binary search while a key's counts of entries before each block
// are up to date, and a pass over its blocks (a few hundred records each) once changes left them out of
// date: XiPreparerLecture brings them up to date, for the one who changes a table before others read it
// (a positioning call does the same as a side effect). verrou_xi.h holds the lock that readers and the
// changing thread share, and the check that a reader positions nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "dataengines/xi/comparateurs_xi.h"
#include "dataengines/xi/methode.h"

using TypeTableXi = void*;

extern constinit thread_local std::int32_t XiStatut;
extern constinit thread_local std::int32_t XiCleViolee;

inline constexpr std::int32_t XiStatutRefus = -6;

// Traversal routines: one address argument; an action answers true to stop, a filter true to accept.
using TypeRoutineParcoursXi = bool (*)(void* Donnee);

// Creation and destruction.

// MaxArticles 0 or -1: unlimited. Allocates header and buffer zero-filled, no page yet; H receives the
// buffer address; XiStatut 0.
void XiCreerTable(TypeTableXi& H, std::int32_t MaxArticles, std::int32_t Taille, std::int32_t NbCles);
// Defines key Cle (1..NbCles) with NbChamps fields.
void XiDefinirCle(TypeTableXi H, std::int32_t Cle, std::int32_t NbChamps, bool Unique);
// Sets field NumChamp (1-based) of key Cle: AdresseChamp is the field's address inside the buffer.
void XiDefinirChampCle(TypeTableXi H, std::int32_t Cle, std::int32_t NumChamp, const void* AdresseChamp,
                       std::int32_t Parametre, TypeComparateurXi Comparateur);
// Frees the table. H is taken by value: the caller clears its own variable.
void XiDetruireTable(TypeTableXi H);
// An independent deep copy of H in H2 (current key none, buffer reloaded from the copy's storage, so it
// shows the stored current record), prepared for the reads without a position (XiPreparerLecture), inside a
// writer scope too; XiStatut 0. A nil H leaves H2 unchanged.
void XiDupliquerTable(TypeTableXi H, TypeTableXi& H2);

// Reading: true when a record became current.

bool XiLireNumero(TypeTableXi H, std::uint32_t Numero);
bool XiLireRang(TypeTableXi H, std::int32_t Cle, std::uint32_t Rang);
bool XiPremier(TypeTableXi H, std::int32_t Cle);
bool XiDernier(TypeTableXi H, std::int32_t Cle);
// From no current record: the first record.
bool XiSuivant(TypeTableXi H, std::int32_t Cle);
// From rank 1: no record; from no current rank: the last record.
bool XiPrecedent(TypeTableXi H, std::int32_t Cle);
// Lower bound of the key fields in the buffer on key Cle, read as XiLireRang; answers its rank (count + 1
// when every record is below). On a key without fields (key 0): 0 and no record current.
std::uint32_t XiChercherParCle(TypeTableXi H, std::int32_t Cle);
// Appends to Numeros, in the order of key Cle, the numbers of the records whose first NbChamps key fields
// compare equal to those in the buffer; answers how many were appended. Positions nothing: the current
// record, buffer, current key and rank and XiStatut stay as they were. Cle must be a caller's key (1..NbCles)
// and NbChamps within 1..its field count, else refused.
std::uint32_t XiNumerosEgaux(TypeTableXi H, std::int32_t Cle, std::int32_t NbChamps,
                             std::vector<std::uint32_t>& Numeros);
// Rank of the current record in key Cle (0: none); Cle becomes the current key. XiStatut unchanged.
std::uint32_t XiRangCourant(TypeTableXi H, std::int32_t Cle);

// Changing.

bool XiAjouter(TypeTableXi H);
// Afterwards no record is current; the current key and rank keep their values, so XiSuivant reads rank
// r + 1 of the shortened key and XiPrecedent rank r - 1.
bool XiSupprimer(TypeTableXi H);
bool XiModifier(TypeTableXi H);

// Other operations.

std::uint32_t XiNumeroCourant(TypeTableXi H);
std::uint32_t XiNombreArticles(TypeTableXi H);
// Pushes the current number (0 included) on the table's position stack.
void XiSauverPointeur(TypeTableXi H);
// Pops the last saved number and reads it as XiLireNumero. A nil handle or an empty stack: false and
// nothing changes (XiStatut included).
bool XiRestaurerPointeur(TypeTableXi H);

// Keeps the current record of a table for a scope and reads it again by number at the end (XiLireNumero):
// what XiSauverPointeur then XiRestaurerPointeur do, without a push and a pop on the table's position
// stack, for the readers that run once per row or per answer. A nil handle: nothing.
class TCurseurXiGarde {
  public:
    explicit TCurseurXiGarde(TypeTableXi Table) noexcept
        : table_(Table), numero_(Table != nullptr ? XiNumeroCourant(Table) : 0) {}
    ~TCurseurXiGarde() {
        if (table_ != nullptr) XiLireNumero(table_, numero_);
    }
    TCurseurXiGarde(const TCurseurXiGarde&) = delete;
    TCurseurXiGarde& operator=(const TCurseurXiGarde&) = delete;

  private:
    TypeTableXi table_;
    std::uint32_t numero_;
};

// Copies record Numero (the record size, XiTailleArticle) into Destination; false, Destination untouched,
// when Numero is not a live record.
bool XiCopierArticle(TypeTableXi H, std::uint32_t Numero, void* Destination);
// The stored record Numero, read-only, valid until the table next changes; nullptr when not live.
const void* XiVoirArticle(TypeTableXi H, std::uint32_t Numero);
// Bytes of one record (the size given at creation rounded up to even); 0 for a nil handle.
std::int32_t XiTailleArticle(TypeTableXi H);
// Brings the keys' counts up to date for the reads without a position (see Concurrency); changes nothing
// else, XiStatut included. Not to be run while others read the table.
void XiPreparerLecture(TypeTableXi H);
// The fields of key Cle (0 for key 0, a nil handle or a key outside 0..NbCles).
std::int32_t XiNombreChampsCle(TypeTableXi H, std::int32_t Cle);

// A position of its own on key Cle of a table. Its moves mirror the cursor's on that key, from its own
// rank: Suivant from no record reads the first, Precedent from no record the last and from rank 1 none.
// ChercherParCle answers the lower bound's rank as XiChercherParCle does (count + 1 past the last, 0 and
// no record on a key without fields) and IntervalleEgal the ranks [Debut, Fin) of the records whose first
// NbChamps key fields compare equal to the image's (1 <= NbChamps <= the key's fields, else empty), and
// stands on Debut (no record when the range is empty). An iterator built on a nil handle or a key outside
// 0..NbCles stands on no record and every move answers false. Copyable: copies move apart.
class TIterateurXi {
  public:
    struct Intervalle {
        std::uint32_t Debut = 0;
        std::uint32_t Fin = 0;
        std::uint32_t Nombre() const { return Fin - Debut; }
    };

    TIterateurXi(TypeTableXi H, std::int32_t Cle) noexcept;

    bool Premier();
    bool Dernier();
    bool Suivant();
    bool Precedent();
    bool LireRang(std::uint32_t Rang);
    std::uint32_t ChercherParCle(const void* Image);
    Intervalle IntervalleEgal(const void* Image, std::int32_t NbChamps);

    bool Valide() const { return rang_ != 0; }
    // 0 when on no record.
    std::uint32_t Rang() const { return rang_; }
    std::uint32_t Numero() const { return numero_; }
    // The record, read-only, as XiVoirArticle (nullptr when on no record or when it is gone, its number
    // reused by a later creation included).
    const void* Article() const;
    // As XiCopierArticle.
    bool Copier(void* Destination) const;

  private:
    bool Aller(std::uint32_t Rang);

    TypeTableXi table_ = nullptr;
    std::int32_t cle_ = -1;  // -1: refused, every move answers false
    std::uint32_t rang_ = 0;
    std::uint32_t numero_ = 0;
    std::size_t bloc_ = 0;  // the place of rang_ in the key (keys 1 and above)
    std::size_t indice_ = 0;
    std::uint64_t version_ = 0;  // the table's version when the place was found
};

// Collects, in the order of key Cle, the numbers of the records that Filtre accepts (every record when
// Filtre is nil), then for each re-reads it by number and, when it still exists and Filtre accepts it
// again, calls Action until Action answers true. With Sauver the current record is saved before and
// restored after. Answers true when Action stopped the traversal. Records deleted by the action are
// skipped when their turn comes; records added by it are not visited.
bool XiParcourir(TypeTableXi H, std::int32_t Cle, TypeRoutineParcoursXi Action, void* DonneeAction,
                 TypeRoutineParcoursXi Filtre, void* DonneeFiltre, bool Sauver);
// The same with methods (a non-zero result reads as true; an unassigned Filtre accepts every record).
bool XiParcourirMethode(TypeTableXi H, std::int32_t Cle, void* DonneeAction, TMethode Action, TMethode Filtre,
                        void* DonneeFiltre, bool Sauver);

// Typed handles: a table kept in a pointer to the caller's record type.
template <class T>
requires(!std::is_void_v<T>) void XiCreerTable(T*& H, std::int32_t MaxArticles, std::int32_t Taille,
                                               std::int32_t NbCles) {
    TypeTableXi h = nullptr;
    XiCreerTable(h, MaxArticles, Taille, NbCles);
    H = static_cast<T*>(h);
}

template <class T>
requires(!std::is_void_v<T>) void XiDupliquerTable(TypeTableXi H, T*& H2) {
    TypeTableXi h2 = H2;
    XiDupliquerTable(H, h2);
    H2 = static_cast<T*>(h2);
}

namespace detail {

// Layout facts of a table, for tests.
struct InfosTableXi {
    std::int32_t TaillePage = 0;
    std::int32_t TailleArticle = 0;
    std::uint32_t ArticlesParPage = 0;
    std::uint32_t NombrePages = 0;
    std::int32_t CleCourante = -1;  // -1: none
    std::vector<std::uint32_t> Libres;
    std::uint32_t PositionsSauvees = 0;
    bool LecturePreparee = true;  // every key's counts up to date (XiPreparerLecture)
};
InfosTableXi XiInfos(TypeTableXi H);
// The most entries of a block in every key of an empty table (at least 2), for tests: small blocks make
// every split, join and crossing from one block to the next happen with a few records.
void XiFixerCapaciteBloc(TypeTableXi H, std::uint32_t Capacite);

}  // namespace detail

// Changing by number. The writes of XiAjouter, XiModifier and XiSupprimer done from a record image the
// caller gives (Source: a block of the record size) or on the record of a number, without positioning:
// the table's current record, buffer, current key and rank and position stack stay as they were (so, as
// after XiSupprimer, XiSuivant goes on from the rank kept, whatever the change did to the order). The
// current record changed by XiModifierArticle stays current and the buffer keeps what it showed (the
// record as it was read, or the caller's edits not written back): XiLireNumero shows the stored record.
// The current record deleted by XiSupprimerArticle leaves no record current (number 0), the buffer again
// untouched. Statuses, XiCleViolee and refusals as the positioned calls (a nil Source is refused):
// XiAjouterArticle 1 and the new number, or 0 with -1 table full, -2 duplicate unique key;
// XiModifierArticle 0 on success, -4 no live record Numero, -5 duplicate unique key; XiSupprimerArticle 0
// on success, -3 no live record Numero. Views and iterators see these changes as they see the others.
std::uint32_t XiAjouterArticle(TypeTableXi H, const void* Source);
bool XiModifierArticle(TypeTableXi H, std::uint32_t Numero, const void* Source);
bool XiSupprimerArticle(TypeTableXi H, std::uint32_t Numero);

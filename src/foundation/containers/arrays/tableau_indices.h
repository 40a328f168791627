// TTableauIndices: a growable table of unsigned 32-bit values in one contiguous block that grows and shrinks
// by whole pages of TaillePage values.
//
// Two uses, which the table does not police:
//   - a sorted set: distinct values in ascending unsigned order (4294967295 after 1), kept so only while it
//   is
//     changed through AjouterTrie and RetirerTrie alone;
//   - a plain sequence addressed by 1-based position (Empiler, InsererA, SupprimerA).
// Readers take NombreElements() and Valeurs()[0 .. NombreElements() - 1] (0-based) directly and may run their
// own binary search over them; the values past the count are meaningless.
//
// Invariants: NombreElements <= NombreMaxElements; Valeurs is nullptr when NombreMaxElements is 0; the
// capacity moves by whole pages (it is clamped to 2^31 - 1 values when a page would pass that), except after
// Assigner, which copies the source's capacity. Room that a growth adds is zero.
//
// Growth and shrinking:
//   - AjouterTrie, Empiler: a full table grows by one page first.
//   - InsererA(Valeur, Position): the capacity grows page by page until it holds Position values (at least
//     one page when the table is full). Position beyond the count: the values from the count up to
//     Position - 1 become 0 and the count becomes Position; otherwise the values from Position on move up.
//   - SupprimerA(Position): the following values move down, the freed last place becomes 0, and when a whole
//     page is free (capacity - TaillePage = count) the block shrinks by one page (freed at capacity 0).
//
// Stream form (ISerializable; the formatter puts the class name before it when the table is written as an
// object):
//   Int32   N, the count (EcrireEntier)
//   block   N x 4 bytes, the values as unsigned 32-bit little-endian numbers (EcrireBloc; the with-size
//           formatter puts the byte count before them)
// Neither the page size nor the capacity is written: 3 values take 16 bytes with the plain formatter.
// Lire empties the table, gives a table without a page size (one created blank by the formatter) the page
// size 16, turns its trace on, reads N and makes the capacity N rounded up to whole pages. A stream is not
// trusted: an N cut short, negative, or larger than the bytes left can hold, and a block that is short or of
// another size than N x 4, are read errors (plateforme::EReadError, whatever DeclencherExceptions says),
// raised before anything is allocated where the count allows it; the table is then left empty.
//
// Traces (nothing while the table's trace is off; a nil tracer means the default tracer):
//   TracerProprietes  the value lines "TaillePage", "NombreMaxElements", "NombreElements" (signed decimal)
//   TracerContenu     with Detail, one element block per value as the Cardinal elements give it
//                     (OuvrirBloc("Element", "CARDINAL"), one level deeper "Valeur = <unsigned decimal>",
//                     FermerBloc("Element")); without Detail, the text "Elements = [1, 2]" (values in
//                     unsigned decimal separated by ", "), which is also written to the tracer as one line,
//                     and is what the operation answers (without the line's indentation and end)
//   Tracer            "classe" block with the class name around TracerProprietes and TracerContenu
// TexteTrace is the empty text.
//
// Refusals: a page size below 1 at construction is refused with std::invalid_argument; SupprimerA with a
// position outside 1 .. NombreElements throws std::out_of_range and changes nothing; a growth past 2^31 - 1
// values throws std::length_error and changes nothing.
//
// InitialiserTableauIndices is the unit's start-up step: it registers TTableauIndices in the class-name
// registry so that a formatter can create it blank when it reads one. One thread at a time uses a table.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/serialization/formatter.h"
#include "foundation/trace/tracable.h"

class TTableauIndices : public TCustomTracable, public ISerializable {
    TV_DECLARER_CLASSE(TTableauIndices)

    // An empty table (no block). REQUIRES: TaillePage >= 1 (std::invalid_argument otherwise).
    explicit TTableauIndices(int32_t TaillePage);
    // The blank table a formatter reads into: no page size until Lire gives it 16.
    explicit TTableauIndices(TConstructionVierge v);
    ~TTableauIndices() override;

    // A table of page size 16 (whatever Source's), holding a copy of Source (Assigner) when Source is given.
    static std::unique_ptr<TTableauIndices> CreateCopie(const TTableauIndices* Source);

    int32_t NombreMaxElements() const noexcept { return NombreMaxElements_; }
    int32_t NombreElements() const noexcept { return NombreElements_; }
    int32_t TaillePage() const noexcept { return TaillePage_; }
    // The block: NombreMaxElements() values, the first NombreElements() in use; nullptr at capacity 0.
    const uint32_t* Valeurs() const noexcept { return Valeurs_.get(); }

    // Frees the block: capacity and count 0; the page size stays.
    void Vider() noexcept;

    // Inserts Valeur at its ascending unsigned place; false (nothing changed) when it is already present.
    // REQUIRES: the table is a sorted set.
    bool AjouterTrie(uint32_t Valeur);
    // Appends Valeur after the last value, unchecked. Always true.
    bool Empiler(uint32_t Valeur);
    // Puts Valeur at the 1-based Position (see the growth rules above). Position below 1: false, nothing
    // changed.
    bool InsererA(uint32_t Valeur, int32_t Position);
    // Removes the value at the 1-based Position.
    // REQUIRES: 1 <= Position <= NombreElements() (std::out_of_range otherwise, nothing changed).
    void SupprimerA(int32_t Position);
    // Removes Valeur when the binary search finds it; true when found. REQUIRES: the table is a sorted set.
    bool RetirerTrie(uint32_t Valeur);
    // Copies Source's capacity, count and whole block; the page size is not copied.
    void Assigner(const TTableauIndices& Source);

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    std::string TracerProprietes(TCustomTraceur* Traceur) override;
    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override;

    // Offers ISerializable, then what TCustomTracable offers.
    bool GetInterface(const TGUID& iid, void** out) override;

  private:
    // The binary search that AjouterTrie and RetirerTrie share: answers the 1-based position of Valeur when
    // Trouve, else the place where it would be inserted (the count of smaller values plus 1).
    int32_t Chercher(uint32_t Valeur, bool& Trouve) const noexcept;

    struct LibererBloc {
        void operator()(uint32_t* bloc) const noexcept { std::free(bloc); }
    };

    // Reallocates the block to Capacite values (Capacite >= NombreElements_); added room is zero.
    void Redimensionner(int32_t Capacite);
    // The capacity that holds at least Besoin values, in whole pages from the current one (a table without a
    // page size takes 16). std::length_error past 2^31 - 1 values.
    int32_t CapaciteVoulue(int64_t Besoin);

    int32_t NombreMaxElements_ = 0;
    int32_t NombreElements_ = 0;
    int32_t TaillePage_ = 0;
    std::unique_ptr<uint32_t, LibererBloc> Valeurs_;
};

// Start-up step of the unit: registers TTableauIndices by name; again: nothing new.
void InitialiserTableauIndices();

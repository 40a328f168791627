/*
 * Implements a page-grown block of uint32 values held in a malloc'd buffer that LibererBloc frees.
 * AjouterTrie, Empiler and InsererA grow it through CapaciteVoulue, which rounds the need up to
 * whole pages from the current capacity, and then Redimensionner, which reallocates and zeroes the
 * added room. SupprimerA zeroes the slot it frees, so the values past the count stay 0.
 * AjouterTrie and RetirerTrie share the binary search Chercher, whose 1-based answer feeds the
 * insertion and removal paths directly. Assigner copies before releasing its old block, while Lire
 * empties first and installs what it read only after every check passes.
 */
#include "foundation/containers/arrays/tableau_indices.h"

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "foundation/containers/element_methods/methodes_cardinal.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/codage_fixe.h"
#include "foundation/trace/traceur_par_defaut.h"
#include "platform/streams/flux_erreurs.h"

TV_DEFINIR_CLASSE_VIERGE(TTableauIndices, TCustomTracable)

namespace {

// The largest capacity and count a table may reach, the top of int32_t: CapaciteVoulue clamps to
// it and refuses any need past it.
constexpr int32_t kCapaciteMaximale = std::numeric_limits<int32_t>::max();
// The page size of a table that has none (read from a stream, or copied).
constexpr int32_t kTaillePageParDefaut = 16;

[[noreturn]] void ErreurLecture(const std::string& detail) {
    throw plateforme::EReadError("Erreur de lecture du flux : TTableauIndices, " + detail);
}

}  // namespace

TTableauIndices::TTableauIndices(int32_t TaillePage) : TCustomTracable(nullptr), TaillePage_(TaillePage) {
    // A page of no value would never make room: every growth would write past the block.
    if (TaillePage < 1)
        throw std::invalid_argument("TTableauIndices : taille de page " + std::to_string(TaillePage) +
                                    " inférieure à 1");
}

TTableauIndices::TTableauIndices(TConstructionVierge v) : TCustomTracable(v) {}

TTableauIndices::~TTableauIndices() {
    Vider();
}

std::unique_ptr<TTableauIndices> TTableauIndices::CreateCopie(const TTableauIndices* Source) {
    // The copy is built with page size 16 whatever the source's, and Assigner then gives it the
    // source's capacity, so that capacity need not be a whole number of its pages.
    auto copie = std::make_unique<TTableauIndices>(kTaillePageParDefaut);
    if (Source != nullptr) copie->Assigner(*Source);
    return copie;
}

void TTableauIndices::Vider() noexcept {
    Valeurs_.reset();
    NombreMaxElements_ = 0;
    NombreElements_ = 0;
}

// Callers pass a capacity no smaller than the count. Capacity 0 frees the block so that Valeurs()
// becomes nullptr, as the header's invariant requires.
void TTableauIndices::Redimensionner(int32_t Capacite) {
    if (Capacite == 0) {
        Valeurs_.reset();
    } else {
        // When realloc fails it returns nullptr and leaves the old block in place, still owned by
        // Valeurs_, so the throw leaves the table unchanged.
        void* bloc = std::realloc(Valeurs_.get(), static_cast<size_t>(Capacite) * sizeof(uint32_t));
        if (bloc == nullptr) throw std::bad_alloc();
        (void)Valeurs_.release();  // realloc took the old block
        Valeurs_.reset(static_cast<uint32_t*>(bloc));
        // Only added room is zeroed: when shrinking, the kept slots past the count already hold 0.
        if (Capacite > NombreMaxElements_)
            std::memset(Valeurs_.get() + NombreMaxElements_, 0,
                        static_cast<size_t>(Capacite - NombreMaxElements_) * sizeof(uint32_t));
    }
    NombreMaxElements_ = Capacite;
}

int32_t TTableauIndices::CapaciteVoulue(int64_t Besoin) {
    if (TaillePage_ < 1) TaillePage_ = kTaillePageParDefaut;
    // A need past 2^31 - 1 throws before anything is reallocated, so the table stays as it was.
    if (Besoin > kCapaciteMaximale)
        throw std::length_error("TTableauIndices : plus de " + std::to_string(kCapaciteMaximale) +
                                " valeurs demandées");
    const int64_t page = TaillePage_;
    int64_t capacite = NombreMaxElements_;
    // Adds the fewest whole pages that cover the need, counted from the current capacity rather
    // than from zero. Capacity 4, page 2, need 7 gives 4 + (3 + 1) / 2 * 2 = 8. After Assigner
    // left capacity 3 with page 4, need 4 gives 7.
    if (capacite < Besoin) capacite += (Besoin - capacite + page - 1) / page * page;
    return capacite > kCapaciteMaximale ? kCapaciteMaximale : static_cast<int32_t>(capacite);
}

int32_t TTableauIndices::Chercher(uint32_t Valeur, bool& Trouve) const noexcept {
    Trouve = false;
    if (NombreElements_ < 1) return 1;
    const uint32_t* valeurs = Valeurs_.get();
    uint32_t lo = 0;
    // lo and hi are 1-based bounds in uint32_t, with hi starting one past the last value. The
    // answer is hi, which ends between 1 and count + 1.
    uint32_t hi = static_cast<uint32_t>(NombreElements_) + 1;
    while (hi > lo + 1) {
        const uint32_t mid = (lo + hi) >> 1;
        const uint32_t v = valeurs[mid - 1];
        // Both bounds meet on an equal value, which ends the search there.
        if (Valeur <= v) hi = mid;
        if (v <= Valeur) lo = mid;
    }
    // With values 1, 3, 5: searching 3 ends at hi 2 with Trouve true. Searching 4 ends at hi 3,
    // the place after 3, with Trouve false since 5 is there. Searching 9 ends at hi 4, past the
    // count, so the block is not read.
    Trouve = hi <= static_cast<uint32_t>(NombreElements_) && valeurs[hi - 1] == Valeur;
    return static_cast<int32_t>(hi);
}

bool TTableauIndices::AjouterTrie(uint32_t Valeur) {
    // The usual case first: a value above every one held goes last, without a search.
    if (NombreElements_ > 0 && NombreElements_ < NombreMaxElements_ &&
        Valeur > Valeurs_.get()[NombreElements_ - 1]) {
        // Reached only with a non-empty table, a free slot and a value strictly above the last
        // one. An equal value or a full table takes the search and growth path below.
        Valeurs_.get()[NombreElements_++] = Valeur;
        return true;
    }
    bool trouve = false;
    const int32_t position = Chercher(Valeur, trouve);
    if (trouve) return false;
    // Growing after the search is sound because realloc keeps each value at the same index, so
    // position stays valid.
    if (NombreElements_ == NombreMaxElements_)
        Redimensionner(CapaciteVoulue(static_cast<int64_t>(NombreElements_) + 1));
    uint32_t* valeurs = Valeurs_.get();
    // Shifts the values from the 1-based position on up one slot. When the position is count + 1
    // the length is 0 and nothing moves.
    std::memmove(valeurs + position, valeurs + position - 1,
                 static_cast<size_t>(NombreElements_ - position + 1) * sizeof(uint32_t));
    valeurs[position - 1] = Valeur;
    ++NombreElements_;
    return true;
}

bool TTableauIndices::Empiler(uint32_t Valeur) {
    if (NombreElements_ == NombreMaxElements_)
        Redimensionner(CapaciteVoulue(static_cast<int64_t>(NombreElements_) + 1));
    Valeurs_.get()[NombreElements_] = Valeur;
    ++NombreElements_;
    return true;
}

bool TTableauIndices::InsererA(uint32_t Valeur, int32_t Position) {
    // Position 0 or below returns false before any growth, so even an empty table keeps capacity
    // 0.
    if (Position < 1) return false;
    const bool plein = NombreElements_ == NombreMaxElements_;
    // Also grows a full table when the position lies past its count; that need is the position
    // itself. Page 2, values 1 and 2, position 3 gives capacity 4.
    if (Position > NombreMaxElements_ || plein) {
        // A full table that gets a value inside it needs one place more than it has: one page.
        const int64_t besoin = plein && Position <= NombreElements_
                                   ? static_cast<int64_t>(NombreElements_) + 1
                                   : static_cast<int64_t>(Position);
        Redimensionner(CapaciteVoulue(besoin));
    }
    uint32_t* valeurs = Valeurs_.get();
    // Past the count, the slots from the count up to Position - 1 become 0 and the count jumps to
    // Position. Page 2, one value, position 7 gives 1, 0, 0, 0, 0, 0, 8 in capacity 8.
    if (Position > NombreElements_) {
        std::memset(valeurs + NombreElements_, 0,
                    static_cast<size_t>(Position - 1 - NombreElements_) * sizeof(uint32_t));
        NombreElements_ = Position;
    } else {
        std::memmove(valeurs + Position, valeurs + Position - 1,
                     static_cast<size_t>(NombreElements_ - Position + 1) * sizeof(uint32_t));
        ++NombreElements_;
    }
    valeurs[Position - 1] = Valeur;
    return true;
}

void TTableauIndices::SupprimerA(int32_t Position) {
    if (Position < 1 || Position > NombreElements_)
        throw std::out_of_range("TTableauIndices.SupprimerA : position " + std::to_string(Position) +
                                " hors de 1.." + std::to_string(NombreElements_));
    uint32_t* valeurs = Valeurs_.get();
    if (Position < NombreElements_)
        std::memmove(valeurs + Position - 1, valeurs + Position,
                     static_cast<size_t>(NombreElements_ - Position) * sizeof(uint32_t));
    valeurs[NombreElements_ - 1] = 0;
    --NombreElements_;
    // Shrinks by one page exactly when a whole page has become free. Page 3, capacity 9: removing
    // the seventh value leaves 6 = 9 - 3, so the capacity becomes 6. A table of one page that
    // loses its last value returns to no block.
    if (NombreMaxElements_ - TaillePage_ == NombreElements_) Redimensionner(NombreMaxElements_ - TaillePage_);
}

bool TTableauIndices::RetirerTrie(uint32_t Valeur) {
    bool trouve = false;
    const int32_t position = Chercher(Valeur, trouve);
    if (trouve) SupprimerA(position);
    return trouve;
}

void TTableauIndices::Assigner(const TTableauIndices& Source) {
    if (&Source == this) return;
    std::unique_ptr<uint32_t, LibererBloc> bloc;
    // The whole capacity is copied, slots past the count included, so the copy keeps the source's
    // zeros and its exact capacity.
    if (Source.NombreMaxElements_ > 0) {
        const size_t octets = static_cast<size_t>(Source.NombreMaxElements_) * sizeof(uint32_t);
        bloc.reset(static_cast<uint32_t*>(std::malloc(octets)));
        if (bloc == nullptr) throw std::bad_alloc();
        std::memcpy(bloc.get(), Source.Valeurs_.get(), octets);
    }
    // The old block is released only after the copy succeeded, so a failed malloc leaves the table
    // as it was.
    Vider();
    Valeurs_ = std::move(bloc);
    NombreMaxElements_ = Source.NombreMaxElements_;
    NombreElements_ = Source.NombreElements_;
}

void TTableauIndices::Ecrire(IFormatter* Formatter, TClasseFormat) {
    // The block's byte count is an Int32 on the stream.
    if (NombreElements_ > kCapaciteMaximale / static_cast<int32_t>(sizeof(uint32_t)))
        throw plateforme::EWriteError("Erreur d'écriture dans le flux : TTableauIndices, " +
                                      std::to_string(NombreElements_) + " valeurs dépassent un bloc");
    const int32_t octets = NombreElements_ * static_cast<int32_t>(sizeof(uint32_t));
    Formatter->EcrireEntier(NombreElements_);
    uint32_t vide = 0;
    if (NombreElements_ == 0) {
        Formatter->EcrireBloc(&vide, 0);
    } else {
        // The values little-endian, as one block (its size goes before it on a with-size formatter).
        std::vector<uint8_t> bloc(static_cast<size_t>(octets));
        EncoderFixeSuite(bloc.data(), Valeurs_.get(), static_cast<size_t>(NombreElements_));
        Formatter->EcrireBloc(bloc.data(), octets);
    }
}

void TTableauIndices::Lire(IFormatter* Formatter, TClasseFormat) {
    // Emptying first means every read error below leaves the table with no block, capacity 0 and
    // count 0.
    Vider();
    if (TaillePage_ < 1) TaillePage_ = kTaillePageParDefaut;
    SetTraceActive(true);

    int32_t n = 0;
    // The count must arrive as 4 whole bytes; an empty or cut-short stream fails here.
    if (Formatter->LireEntier(n) != 4 || Formatter->GetLectureIncomplete())
        ErreurLecture("nombre de valeurs incomplet");
    if (n < 0) ErreurLecture("nombre de valeurs négatif (" + std::to_string(n) + ")");
    const int64_t octets = static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(uint32_t));
    // Compares the announced bytes with what the stream still holds, in 64 bits. A count whose
    // byte count passes 32 bits is thus still refused before calloc.
    const int64_t reste = static_cast<int64_t>(Formatter->GetTaille()) - Formatter->GetPosition();
    if (octets > reste)
        ErreurLecture(std::to_string(n) + " valeurs annoncées, " + std::to_string(reste < 0 ? 0 : reste) +
                      " octets restants");

    // Read aside, so that a failure leaves the table empty rather than holding a half-read block.
    int32_t capacite = 0;
    std::unique_ptr<uint32_t, LibererBloc> bloc;
    if (n > 0) {
        const int64_t page = TaillePage_;
        // The capacity is the count rounded up to whole pages: 3 values with page 16 take 16, and
        // 5 values with page 4 take 8.
        const int64_t arrondie = (n + page - 1) / page * page;
        capacite = arrondie > kCapaciteMaximale ? kCapaciteMaximale : static_cast<int32_t>(arrondie);
        bloc.reset(static_cast<uint32_t*>(std::calloc(static_cast<size_t>(capacite), sizeof(uint32_t))));
        if (bloc == nullptr) throw std::bad_alloc();
    }
    uint32_t vide = 0;
    // With a count of 0, a dummy word is the destination and 0 bytes are asked for.
    const int32_t lus = Formatter->LireBloc(n > 0 ? bloc.get() : &vide, static_cast<int32_t>(octets));
    // A shortfall or an incomplete-read flag from the formatter is a read error. The block then
    // dies with the local unique_ptr, and the table stays empty.
    if (lus != octets || Formatter->GetLectureIncomplete())
        ErreurLecture("bloc de " + std::to_string(octets) + " octets attendu, " + std::to_string(lus) +
                      " lus");
    // The block was read into the values' own storage: its little-endian bytes become the values in place.
    if (n > 0)
        DecoderFixeSuite(bloc.get(), reinterpret_cast<const uint8_t*>(bloc.get()), static_cast<size_t>(n));

    Valeurs_ = std::move(bloc);
    NombreMaxElements_ = capacite;
    NombreElements_ = n;
}

std::string TTableauIndices::TracerProprietes(TCustomTraceur* Traceur) {
    if (!GetTraceActive()) return {};
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = Traceur->TracerValeur("TaillePage", std::to_string(TaillePage_));
    texte += Traceur->TracerValeur("NombreMaxElements", std::to_string(NombreMaxElements_));
    texte += Traceur->TracerValeur("NombreElements", std::to_string(NombreElements_));
    return texte;
}

std::string TTableauIndices::TracerContenu(bool Detail, TCustomTraceur* Traceur) {
    if (!GetTraceActive()) return {};
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    const uint32_t* valeurs = Valeurs_.get();
    std::string texte;
    if (Detail) {
        for (int32_t i = 0; i < NombreElements_; ++i)
            texte += TMethodesCardinal::Tracer(valeurs[i], Detail, Traceur);
        return texte;
    }
    texte = "Elements = [";
    for (int32_t i = 0; i < NombreElements_; ++i) {
        if (i > 0) texte += ", ";
        texte += std::to_string(valeurs[i]);
    }
    texte += ']';
    Traceur->TracerLigne(texte);
    return texte;
}

bool TTableauIndices::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<ISerializable>(this, iid, out) || TCustomTracable::GetInterface(iid, out);
}

void InitialiserTableauIndices() {
    EnregistrerClasse(TTableauIndices::Classe());
}

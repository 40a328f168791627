// TTemplateFixedArray<M>: the fixed array of the array family whose element methods are M: a sparse array
// (array_template.h) whose capacity is exact and whose slots are all marked occupied whenever the capacity
// is set, so a plain vector of a given length addressed by slot. A slot may still be emptied afterwards
// (Effacer, ViderPlace) and is then a hole as in the sparse array.
//
// How a family declares its named fixed class (after its sparse class):
//
//   // header                                           // source
//   class TFixedArrayOfCardinal                         TV_DEFINIR_CLASSE_VIERGE(TFixedArrayOfCardinal,
//       : public TTemplateFixedArray<TMethodesCardinal> {                        TCustomArray)
//       TV_DECLARER_CLASSE(TFixedArrayOfCardinal)
//       using TTemplateFixedArray::TTemplateFixedArray;
//   };
//
// and its start-up function registers it after the sparse and paged classes:
// EnregistrerClasse(TFixedArrayOfCardinal::Classe()).
//
// Construction:
//   (Capacite, LibererElements, Temporaire)   CreateFixe: ElementsParPage 32 (it plays no part), Dynamique
//                                             false, Capacite slots all occupied and holding zeros, Maximum
//                                             Capacite. REQUIRES: Capacite >= 0 (std::out_of_range).
//   (ElementsParPage, Dynamique, LibererElements, Temporaire)   the sparse constructor: capacity 0.
// SetNombreTotalElements(N): nothing when N is the capacity; otherwise the storage is resized to exactly N
// slots (new slots hold zeros; an owning array releases the elements of the slots cut off), every slot
// 0..N-1 is marked occupied and the count becomes N. N = 0 leaves an empty array: no slot, count 0.
// Vider: an owning array takes every element out and releases it, leaving capacity 0; a non-owning array
// keeps its capacity, its occupancy and its count and every slot is cleared to zeros.
// The inherited operations act on the exact capacity: Ajouter fills the first hole, else appends one slot
// (capacity + 1, every slot occupied); Supprimer deletes with shifting, then AjusterTaille resizes the array
// to end just after its last occupied slot (every slot then occupied); Inserer by place grows the capacity
// by one slot when the final slot is occupied and shifts the slots from the position up by one before
// storing the element there.
//
// Stream form: the sparse form of array_stream.h unchanged (N equals C unless slots were emptied). Reading
// applies the exact capacity, then the occupancy and the records as stored.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "foundation/containers/arrays/array_template.h"

template <class M>
class TTemplateFixedArray : public TTemplateArray<M> {
    using Base = TTemplateArray<M>;

  public:
    using T = typename M::Type;

    // CreateFixe.
    TTemplateFixedArray(int32_t Capacite, bool LibererElements_, bool Temporaire)
        : Base(kElementsParPageFixe, false, LibererElements_, Temporaire) {
        if (Capacite < 0)
            throw std::out_of_range("Tableau : capacité négative (" + std::to_string(Capacite) + ")");
        SetNombreTotalElements(Capacite);
        this->Maximum = Capacite;
    }
    TTemplateFixedArray(int32_t ElementsParPage_, bool Dynamique_, bool LibererElements_, bool Temporaire)
        : Base(ElementsParPage_, Dynamique_, LibererElements_, Temporaire) {}
    explicit TTemplateFixedArray(TConstructionVierge v) : Base(v) {}

    // REQUIRES: N >= 0 (std::out_of_range).
    void SetNombreTotalElements(int32_t N) override {
        if (N < 0) throw std::out_of_range("Tableau : capacité négative (" + std::to_string(N) + ")");
        if (N == this->NombreTotalElements) return;
        Base::SetNombreTotalElements(N);
        for (int32_t p = 0; p < N; ++p)
            this->Occupation->SetBit(p, true);
        this->NombreElements = N;
    }

    void Vider() override {
        if (this->LibererElements) {
            Base::Vider();
            return;
        }
        for (T& e : this->Elements)
            e = T{};
    }

    // Inserer by place: when the final slot is occupied the array grows by one slot, which the shift then
    // fills, so that no element falls off the end.
    void Inserer(const T& Valeur, int32_t Position, bool EstPlace) override {
        const T valeur = Valeur;  // Valeur may live in a slot that the insertion moves
        if (!EstPlace) {
            const int32_t p = this->IndiceVersPlace(Position);
            if (p == -1) {
                this->Ajouter(valeur);
                return;
            }
            Position = p;
        }
        const int32_t capacite = this->NombreTotalElements;
        if (this->NombreElements > 0 && !this->EstPlaceLibre(capacite - 1) && Position < capacite) {
            if (capacite == std::numeric_limits<int32_t>::max())
                throw std::length_error("Tableau : capacité maximale atteinte");
            SetNombreTotalElements(capacite + 1);
            this->ViderPlace(capacite);
        }
        this->InsererPlace(Position);
        this->EcrirePlace(valeur, Position);
    }

  protected:
    // The capacity is exact: no rounding to pages.
    int64_t CapacitePour(int32_t N, int32_t) const override { return N <= 0 ? 0 : N; }

  private:
    static constexpr int32_t kElementsParPageFixe = 32;
};

// TTemplateArrayIterator<M>: the enumerator of the array family whose element methods are M. It walks an
// array by logical index (ascending slot order; for an array kept sorted, the sort order, descending with
// TriInverse) through the family's array interface (array_interface.h).
//
// Contract, in calling order:
//   construction(Tableau)  Position -1; keeps the interface (nullptr allowed: an array that is nil).
//   MoveNext()             Position + 1, then whether Position < Tableau->GetNombreElements(). The count is
//                          read anew on every call.
//   GetCurrent()           Tableau->Lire(Position) when Position >= 0, else M::ValeurVide() (the family's
//                          empty value, e.g. the empty text).
//   destruction            by its owner; the array is untouched (the interface holds no reference).
// A loop:
//   auto e = Tableau->GetEnumerator();
//   while (e->MoveNext()) Utiliser(e->GetCurrent());
// The std::unique_ptr destroys the enumerator also when the loop is left by an exception.
//
// There is no snapshot and no change counter; a walk sees the array as it is at each step:
//   - changing an element in place (Ecrire, or the object an element refers to) is safe;
//   - an element added at a slot before the current one shifts the later indexes up: the next step yields
//     the current element again; one added after the current one is reached in turn;
//   - an element removed (Effacer, Supprimer, Retirer) before the current one shifts the later indexes down:
//     the next step skips one element;
//   - a loop that adds an element at every step never ends; one that removes elements ends early;
//   - once MoveNext answered False, later calls keep answering False unless the array grew past Position.
// Forward only: no reset, no backward step; a new walk takes a new enumerator.
//
// REQUIRES: the array outlives its enumerators. GetCurrent is meaningful only after a MoveNext that answered
// True and before any removal: at or beyond the count the array's Lire raises std::out_of_range.
// With a nil array MoveNext answers False (an empty walk) and GetCurrent the empty value. Position stops at
// 2147483647 instead of wrapping round to a negative index, so a finished enumerator never starts answering
// True again by itself.
//
// How a family offers its enumerator (only the families whose walks the system uses do: TArrayOfString
// among the foundation's). Its header names the enumerator class after the array, with a class record of
// its own, and gives the named sparse class a non-virtual GetEnumerator; the caller owns the result:
//
//   class TEnumerateurArrayOfString : public TTemplateArrayIterator<TMethodesString> {
//       TV_DECLARER_CLASSE(TEnumerateurArrayOfString)
//       using TTemplateArrayIterator::TTemplateArrayIterator;
//   };
//   class TArrayOfString : public TTemplateArray<TMethodesString> {
//       ...
//       std::unique_ptr<TEnumerateurArrayOfString> GetEnumerator() {
//           return std::make_unique<TEnumerateurArrayOfString>(this);
//       }
//   };
//   TV_DEFINIR_CLASSE(TEnumerateurArrayOfString, TObject)   // in the source file: never created blank
//
// Not shared between threads (the arrays are not).
#pragma once

#include <cstdint>
#include <limits>

#include "foundation/containers/arrays/array_interface.h"
#include "foundation/object/tobject.h"

template <class M>
class TTemplateArrayIterator : public TObject {
  public:
    using T = typename M::Type;

    explicit TTemplateArrayIterator(ITemplateArray<M>* Tableau_) : Position(-1), Tableau(Tableau_) {}

    bool MoveNext() {
        if (Position < std::numeric_limits<int32_t>::max()) ++Position;
        if (Tableau == nullptr) return false;
        return Position < Tableau->GetNombreElements();
    }

    T GetCurrent() const {
        if (Position < 0 || Tableau == nullptr) return M::ValeurVide();
        return Tableau->Lire(Position);
    }

  protected:
    // Logical index of the current element; -1 before the first step.
    int32_t Position;
    ITemplateArray<M>* Tableau;
};

/*
 * Offers IComparable on TCustomComparable. Comparer defers to A's CompareTo only when both objects
 * provide IComparable.
 */
#include "foundation/object/comparable.h"

#include <functional>

TV_DEFINIR_CLASSE(TCustomComparable, TObjetInterfacable)

bool TCustomComparable::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IComparable>(this, iid, out) || TObjetInterfacable::GetInterface(iid, out);
}

int8_t TCustomComparable::Comparer(TObject* A, TObject* B, intptr_t Parametre) {
    IComparable* a = nullptr;
    IComparable* b = nullptr;
    if (Supports(A, a) && Supports(B, b)) return a->CompareTo(B, Parametre);
    if (A == B) return 0;
    // std::less gives a total order over pointers, nullptr included, unlike the built-in <
    // operator.
    return std::less<TObject*>()(A, B) ? -1 : 1;
}

/*
 * Registers TCustomArray, renders a null array as "NULL", and offers ISerializable before
 * deferring interface lookup to TObjetTemporaire.
 */
#include "foundation/containers/arrays/custom_array.h"

TV_DEFINIR_CLASSE(TCustomArray, TObjetTemporaire)

std::string TCustomArray::VersChaine(TCustomArray* Array, bool Complet) {
    if (Array == nullptr) return "NULL";
    return Array->VersChaine(Complet);
}

bool TCustomArray::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<ISerializable>(this, iid, out) || TObjetTemporaire::GetInterface(iid, out);
}

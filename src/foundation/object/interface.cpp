/*
 * Both Supports overloads clear *out first, so any false answer leaves it nullptr. An object is
 * queried through its IInterface first, then through its own interface table.
 */
#include "foundation/object/interface.h"

bool Supports(IInterface* obj, const TGUID& iid, void** out) {
    *out = nullptr;
    if (obj == nullptr) return false;
    return obj->QueryInterface(iid, out) == S_OK;
}

bool Supports(TObject* obj, const TGUID& iid, void** out) {
    *out = nullptr;
    if (obj == nullptr) return false;
    void* base = nullptr;
    if (obj->GetInterface(IInterface::IID, &base) &&
        static_cast<IInterface*>(base)->QueryInterface(iid, out) == S_OK)
        return true;
    return obj->GetInterface(iid, out);
}

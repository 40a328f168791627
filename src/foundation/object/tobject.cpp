/*
 * Defines the root's class record, with no parent and no blank creation, and its empty interface
 * table.
 */
#include "foundation/object/tobject.h"

TClass TObject::Classe() noexcept {
    static const TClassInfo info{"TObject", nullptr, nullptr};
    return &info;
}

bool TObject::GetInterface(const TGUID&, void** out) {
    *out = nullptr;
    return false;
}

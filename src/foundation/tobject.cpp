#include "foundation/tobject.h"

TClass TObject::Classe() noexcept {
    static const TClassInfo info{"TObject", nullptr, nullptr};
    return &info;
}

/*
 * Builds the code-unit-to-byte table once, on the first call: each entry starts as
 * kCaractereParDefautUSASCII, then each listed correspondence overwrites the entry for its code
 * unit.
 */
#include "foundation/text/code_page_us_ascii.h"

namespace detail {

const TypeTableUSASCII& TableUSASCII() {
    static const TypeTableUSASCII table = [] {
        TypeTableUSASCII t;
        t.fill(kCaractereParDefautUSASCII);
        for (std::size_t i = 0; i < kNombreCorrespondancesUSASCII; ++i)
            t[kCorrespondancesUSASCII[i].CodeUnite] = kCorrespondancesUSASCII[i].Octet;
        return t;
    }();
    return table;
}

}  // namespace detail

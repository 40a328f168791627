/*
 * Compares two byte texts over their common length, folding only "A" to "Z" to lower case, then
 * orders a shorter prefix first.
 */
#include "foundation/text/comparaison_ascii.h"

#include <algorithm>

namespace {

unsigned char Minuscule(char c) noexcept {
    const auto octet = static_cast<unsigned char>(c);
    return octet >= 'A' && octet <= 'Z' ? static_cast<unsigned char>(octet - 'A' + 'a') : octet;
}

}  // namespace

int ComparerSansCasseAscii(std::string_view A, std::string_view B) noexcept {
    const std::size_t commun = std::min(A.size(), B.size());
    for (std::size_t i = 0; i < commun; ++i) {
        // The folded bytes are unsigned, so a byte such as 0xC9 orders after "z" (0x7A).
        const unsigned char a = Minuscule(A[i]), b = Minuscule(B[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    if (A.size() == B.size()) return 0;
    return A.size() < B.size() ? -1 : 1;
}

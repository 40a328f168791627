/*
 * Hands out process-wide storage numbers from one atomic counter. They start at 1, so 0 can mean
 * an empty slot.
 */
#include "foundation/services/cache_donnee_thread.h"

namespace detail {

uint64_t NouveauNumeroCacheDonnee() {
    static std::atomic<uint64_t> dernier{0};
    return dernier.fetch_add(1) + 1;
}

}  // namespace detail

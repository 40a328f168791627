/*
 * Hands out disk room from one atomic byte count shared by all threads: a negative count lets
 * every request through whole, while a test's TDisquePleinEssai sets a count that each PlaceDisque
 * call draws down until it reaches 0.
 */
#include "platform/files/place_disque.h"

#include <algorithm>
#include <atomic>

namespace plateforme {

namespace {

// The bytes the disk still takes; negative: no test fills it.
std::atomic<std::int64_t> octetsDisque{-1};

}  // namespace

std::size_t PlaceDisque(std::size_t Demande) noexcept {
    std::int64_t disponible = octetsDisque.load();
    for (;;) {
        if (disponible < 0) return Demande;
        const std::int64_t accorde = std::min<std::int64_t>(disponible, static_cast<std::int64_t>(Demande));
        // On failure compare_exchange_weak reloads disponible, spuriously or not, so the loop
        // retries with the current count. With 10 bytes left and a request of 25, it grants 10 and
        // leaves 0.
        if (octetsDisque.compare_exchange_weak(disponible, disponible - accorde))
            return static_cast<std::size_t>(accorde);
    }
}

TDisquePleinEssai::TDisquePleinEssai(std::int64_t OctetsPermis) {
    // A negative permit is raised to 0, so it acts as a full disk rather than as no limit.
    octetsDisque.store(std::max<std::int64_t>(OctetsPermis, 0));
}

TDisquePleinEssai::~TDisquePleinEssai() {
    octetsDisque.store(-1);
}

}  // namespace plateforme

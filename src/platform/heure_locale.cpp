/*
 * Breaks an instant into the system's local calendar time using the reentrant localtime_r.
 */
#include "platform/heure_locale.h"

namespace plateforme {

std::tm HeureLocale(std::time_t Instant) noexcept {
    std::tm local{};
    // localtime_r fills this caller's own buffer rather than shared static storage, so concurrent
    // callers don't clash.
    localtime_r(&Instant, &local);
    return local;
}

}  // namespace plateforme

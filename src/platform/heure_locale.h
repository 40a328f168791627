// The system's local time: an instant broken down by the time-zone rules of the system (TZ, the local time
// zone), as a std::tm (year from 1900, month from 0). Thread-safe.
#pragma once

#include <ctime>

namespace plateforme {

std::tm HeureLocale(std::time_t Instant) noexcept;

}  // namespace plateforme

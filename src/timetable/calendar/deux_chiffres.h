// DeuxChiffres(n): the tens and units digits of n (not negative) as two characters, "07" for 7, "26" for
// 2026; the times and dates of the calendar units are written with it.
#pragma once

#include <cstdint>
#include <string>

namespace calendrier {

inline std::string DeuxChiffres(std::int64_t n) {
    return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

}  // namespace calendrier

// Fixed-width little-endian numbers in byte buffers: the one place where the client/server layer turns
// integers into wire bytes and back. Every integer of the protocol is little-endian, except the port and
// address of a sockaddr_in, which keep network byte order.
//
// REQUIRES: the buffer holds the bytes read or written; callers check lengths against what is left first.
#pragma once

#include <cstdint>
#include <cstring>

namespace octets_le {

inline std::uint16_t LireU16(const std::uint8_t* p) noexcept {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t LireU32(const std::uint8_t* p) noexcept {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::int32_t LireI32(const std::uint8_t* p) noexcept {
    return static_cast<std::int32_t>(LireU32(p));
}

inline std::uint64_t LireU64(const std::uint8_t* p) noexcept {
    return static_cast<std::uint64_t>(LireU32(p)) | (static_cast<std::uint64_t>(LireU32(p + 4)) << 32);
}

inline double LireF64(const std::uint8_t* p) noexcept {
    const std::uint64_t bits = LireU64(p);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

inline void EcrireU16(std::uint8_t* p, std::uint16_t v) noexcept {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void EcrireU32(std::uint8_t* p, std::uint32_t v) noexcept {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void EcrireI32(std::uint8_t* p, std::int32_t v) noexcept {
    EcrireU32(p, static_cast<std::uint32_t>(v));
}

inline void EcrireU64(std::uint8_t* p, std::uint64_t v) noexcept {
    EcrireU32(p, static_cast<std::uint32_t>(v));
    EcrireU32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

inline void EcrireF64(std::uint8_t* p, double v) noexcept {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    EcrireU64(p, bits);
}

}  // namespace octets_le

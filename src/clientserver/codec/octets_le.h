// The client/server layer's names for fixed-width little-endian numbers in byte buffers. They forward to
// the system's one codec (foundation/serialization/codage_fixe.h), which new code may call directly. Every
// integer of the protocol is little-endian, except the port and address of a sockaddr_in, which keep network
// byte order.
//
// REQUIRES: the buffer holds the bytes read or written; callers check lengths against what is left first.
#pragma once

#include <cstdint>
#include <cstring>

#include "foundation/serialization/codage_fixe.h"

namespace octets_le {

inline std::uint16_t LireU16(const std::uint8_t* p) noexcept {
    return DecoderFixe16(p);
}

inline std::uint32_t LireU32(const std::uint8_t* p) noexcept {
    return DecoderFixe32(p);
}

inline std::int32_t LireI32(const std::uint8_t* p) noexcept {
    return static_cast<std::int32_t>(DecoderFixe32(p));
}

inline std::uint64_t LireU64(const std::uint8_t* p) noexcept {
    return DecoderFixe64(p);
}

inline double LireF64(const std::uint8_t* p) noexcept {
    return DecoderFixeDouble(p);
}

inline void EcrireU16(std::uint8_t* p, std::uint16_t v) noexcept {
    EncoderFixe16(p, v);
}

inline void EcrireU32(std::uint8_t* p, std::uint32_t v) noexcept {
    EncoderFixe32(p, v);
}

inline void EcrireI32(std::uint8_t* p, std::int32_t v) noexcept {
    EncoderFixe32(p, static_cast<std::uint32_t>(v));
}

inline void EcrireU64(std::uint8_t* p, std::uint64_t v) noexcept {
    EncoderFixe64(p, v);
}

inline void EcrireF64(std::uint8_t* p, double v) noexcept {
    EncoderFixeDouble(p, v);
}

}  // namespace octets_le

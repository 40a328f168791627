// The IPv4 socket address record, sockaddr_in: the system's own record, which the client/server protocol
// carries as it is (16 bytes: family, port and address in network order, 8 zero bytes) and which the
// transports hand to their events. Its name and layout are the protocol's, so this header gives the
// system's record itself; it is the one place above the system that names the system header declaring it.
//
// AdresseSocketIPv4 builds a record: family kFamilleIPv4 (2), the port given in the machine's order
// written in network order, the address as given (already in network order: the first dotted number in the
// lowest byte), zero padding.
#pragma once

#include <netinet/in.h>

#include <cstdint>

namespace plateforme {

inline constexpr std::uint16_t kFamilleIPv4 = 2;

sockaddr_in AdresseSocketIPv4(std::uint32_t AdresseReseau, std::uint16_t Port) noexcept;

}  // namespace plateforme

// The system's answers about IPv4 addresses, host names and service names. Addresses are 32-bit values in
// network order (the first dotted number in the lowest byte), as in a sockaddr_in.
//
// TexteAdresseIPv4: the dotted text of an address ("127.0.0.1").
// LireAdresseIPv4: the address of a dotted text as the system's parser reads it (inet_aton: "a.b.c.d" and
//   its shorter forms "a.b.c", "a.b", "a", each number decimal, octal "0..." or hexadecimal "0x..."); none
//   for an empty text, one it rejects, or one holding a NUL (the C parser would read the text before it).
//   The text is taken as it is (no blank removed).
// NomHote: this machine's host name; empty when the system cannot give it.
// ResoudreAdresseIPv4: the first IPv4 address the system's resolver gives for a host name or a dotted text
//   (hosts file, DNS); none for an empty name, a name holding a NUL, a name it cannot resolve, or one with no
//   IPv4 address. It may wait for the network.
// PortService: the port (machine order) of a service name in the system's service database for Protocole
//   ("tcp", "udp"); none for an unknown name, and none for a name the database cannot hold (empty, or with
//   a blank, a control character such as NUL, or a byte outside ASCII), which is never looked up: the C
//   reader would stop at a NUL and find the name before it. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plateforme {

std::string TexteAdresseIPv4(std::uint32_t AdresseReseau);
std::optional<std::uint32_t> LireAdresseIPv4(std::string_view Texte);
std::string NomHote();
std::optional<std::uint32_t> ResoudreAdresseIPv4(std::string_view Nom);
std::optional<std::uint16_t> PortService(std::string_view Nom, const char* Protocole);

}  // namespace plateforme

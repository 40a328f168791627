/*
 * Implements the IPv4 helpers over the C library's socket calls. They build a sockaddr_in, convert
 * addresses to and from dotted text, read the host name, resolve names with getaddrinfo, and look
 * up service ports with getservbyname_r. Addresses stay in network order throughout; only ports
 * are swapped.
 */
#include "platform/network/reseau_ipv4.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include "platform/network/adresse_socket.h"
#include "platform/network/ordre_reseau.h"

// Records built with the header's family constant must carry the system's own AF_INET value.
static_assert(plateforme::kFamilleIPv4 == AF_INET);

namespace plateforme {

sockaddr_in AdresseSocketIPv4(std::uint32_t AdresseReseau, std::uint16_t Port) noexcept {
    sockaddr_in a{};
    a.sin_family = kFamilleIPv4;
    a.sin_port = VersOrdreReseau16(Port);
    a.sin_addr.s_addr = AdresseReseau;
    return a;
}

std::string TexteAdresseIPv4(std::uint32_t AdresseReseau) {
    // INET_ADDRSTRLEN holds the longest dotted text and its NUL; the buffer is zeroed, so a failed
    // conversion yields an empty string.
    char texte[INET_ADDRSTRLEN] = {};
    in_addr a{};
    a.s_addr = AdresseReseau;
    inet_ntop(AF_INET, &a, texte, sizeof texte);
    return texte;
}

std::optional<std::uint32_t> LireAdresseIPv4(std::string_view Texte) {
    const std::string t(Texte);
    in_addr a{};
    // The NUL test keeps c_str from cutting the text short; inet_aton answers 0 on a text it
    // rejects.
    if (t.empty() || t.find('\0') != std::string::npos || inet_aton(t.c_str(), &a) == 0) return std::nullopt;
    return a.s_addr;
}

std::string NomHote() {
    char nom[256] = {};
    // The array is zeroed and one byte is kept back, so a cut-off name still ends in NUL.
    if (gethostname(nom, sizeof nom - 1) != 0) return {};
    return nom;
}

std::optional<std::uint32_t> ResoudreAdresseIPv4(std::string_view Nom) {
    const std::string nom(Nom);
    if (nom.empty() || nom.find('\0') != std::string::npos) return std::nullopt;
    addrinfo indications{};
    indications.ai_family = AF_INET;
    addrinfo* liste = nullptr;
    if (getaddrinfo(nom.c_str(), nullptr, &indications, &liste) != 0 || liste == nullptr) return std::nullopt;
    std::optional<std::uint32_t> adresse;
    // The first IPv4 entry of the list wins; the list is freed on every path past the call.
    for (const addrinfo* a = liste; a != nullptr; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr != nullptr) {
            adresse = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
            break;
        }
    }
    freeaddrinfo(liste);
    return adresse;
}

std::optional<std::uint16_t> PortService(std::string_view Nom, const char* Protocole) {
    if (Nom.empty()) return std::nullopt;
    for (const char c : Nom)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return std::nullopt;
    // The reentrant reader, so that a setting's rule may ask from any thread.
    const std::string nom(Nom);
    servent entree{};
    servent* service = nullptr;
    char tampon[4096];
    if (getservbyname_r(nom.c_str(), Protocole, &entree, tampon, sizeof tampon, &service) != 0 ||
        service == nullptr)
        return std::nullopt;
    // s_port holds the port in network order in an int; its low 16 bits are swapped to machine
    // order.
    return DepuisOrdreReseau16(static_cast<std::uint16_t>(service->s_port));
}

}  // namespace plateforme

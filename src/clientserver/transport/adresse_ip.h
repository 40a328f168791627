// TIPAddress and TIPEndPoint: the IPv4 addresses of the transports, and the reading of port texts.
//
// TIPAddress holds the address family (2, IPv4) and the address as a 32-bit value in network byte order
// (the first dotted number in the lowest byte). DepuisChaine removes every blank from the text, takes
// "255.255.255.255" as the broadcast address and any other text through the system's dotted-address parser
// (inet_aton: "a.b.c.d" and its shorter forms); a text it rejects gives none.
//
// TIPEndPoint: an owned address and a port (host order), serialisable (registered under its class name).
// Serial form: the address as a 32-bit integer written little-endian, so its bytes are in dotted order;
// then, the family being 2, the port as a 16-bit word holding the port in network order (the most
// significant byte of the port first).
//
// Ports: a port text is a decimal number (0 to 65535) or a service name of the system's service database
// (getservbyname(3), for "tcp" or "udp"). Main thread only (getservbyname is not reentrant).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/serialization/custom_serializable.h"
#include "platform/network/adresse_socket.h"
#include "platform/text/chaine_ressource.h"
#include "platform/network/ordre_reseau.h"

class TErreur;

TV_CHAINE_RESSOURCE(AdresseIp_RS_AdresseInvalide, "la chaîne %s n'est pas une adresse valide");

class TIPAddress {
  public:
    static constexpr std::uint16_t kFamilleIPv4 = 2;

    explicit TIPAddress(std::uint32_t ValeurReseau) noexcept : valeur_(ValeurReseau) {}

    static std::unique_ptr<TIPAddress> Aucune();     // 0.0.0.0
    static std::unique_ptr<TIPAddress> Diffusion();  // 255.255.255.255
    static std::unique_ptr<TIPAddress> Locale();     // 127.0.0.1
    // A new address, or none (see the header comment).
    static std::unique_ptr<TIPAddress> DepuisChaine(std::string_view Texte);
    // None (nullptr) when DepuisChaine accepts the text, else a temporary TErreur whose message is the
    // resource text AdresseIp_RS_AdresseInvalide formatted with the text.
    static TErreur* VerifierChaine(std::string_view Texte);

    std::string VersChaine() const;
    bool EstBoucleLocale() const noexcept { return (valeur_ & 0xFF) == 127; }
    std::uint16_t Famille() const noexcept { return famille_; }
    std::uint32_t Valeur() const noexcept { return valeur_; }

    static std::uint16_t VersReseau16(std::uint16_t Valeur) noexcept {
        return plateforme::VersOrdreReseau16(Valeur);
    }
    static std::uint16_t DepuisReseau16(std::uint16_t Valeur) noexcept {
        return plateforme::DepuisOrdreReseau16(Valeur);
    }

  private:
    std::uint16_t famille_ = kFamilleIPv4;
    std::uint32_t valeur_;
};

class TIPEndPoint : public TCustomSerializable {
    TV_DECLARER_CLASSE(TIPEndPoint)

    TIPEndPoint(const TIPAddress& Adresse, std::uint16_t Port);
    explicit TIPEndPoint(TConstructionVierge v) : TCustomSerializable(v) {}

    const TIPAddress& Adresse() const noexcept { return *adresse_; }
    std::uint16_t Port() const noexcept { return port_; }
    std::uint16_t Famille() const noexcept { return adresse_->Famille(); }
    sockaddr_in VersSockAddr() const noexcept;

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

  private:
    std::unique_ptr<TIPAddress> adresse_ = TIPAddress::Aucune();
    std::uint16_t port_ = 0;
};

// The port of a port text: the number, else the service's port for Protocole ("tcp", "udp"); none when the
// text is neither.
std::optional<std::uint16_t> ResoudrePort(std::string_view Texte, const char* Protocole);
// True when the text is a decimal port number.
bool EstNumeroPort(std::string_view Texte);
// The text without its blanks.
std::string SansBlancs(std::string_view Texte);

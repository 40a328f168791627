// The client address of a request, and the reverse proxies trusted to tell it.
//
// Behind a reverse proxy every request comes from the proxy's address; the proxy names the client in the
// X-Forwarded-For header, which it appends to: "client, proxy1, proxy2" (each hop adds the address it got
// the request from). Only a proxy of the trusted list is believed, and only as far as the hops it and the
// other trusted proxies wrote: the list is read from its right end, trusted addresses are skipped, and the
// first address that is not trusted is the client (what a client writes itself lies further left and is
// never read). When every hop is trusted, the leftmost is the client; when the first untrusted entry is not
// an address, the peer's address stays (nothing a client wrote becomes a key of the limits or a journal
// line).
//
// TProxysDeConfiance::Lire reads the list of the setting: addresses (IPv4 "a.b.c.d", IPv6) or networks
// ("10.0.0.0/8", "fd00::/8") separated by blanks or commas; an empty text trusts nobody. A word that is none
// of them is refused with its text.
//
// Addresses are written in one form: an IPv4-mapped IPv6 address ("::ffff:a.b.c.d") as its IPv4 text, IPv6
// in Qt's canonical form; entries of X-Forwarded-For may come with brackets ("[2001:db8::1]") and an IPv4
// one with a port ("192.0.2.7:5123").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The address in its one written form; empty when Texte is not an address.
std::string NormaliserAdresse(std::string_view Texte);

class TProxysDeConfiance {
  public:
    // The list, or nullopt with Erreur naming the word that is not an address or a network.
    static std::optional<TProxysDeConfiance> Lire(std::string_view Liste, std::string& Erreur);

    bool Vide() const { return reseaux_.empty(); }
    // True when the (normalised) address is trusted.
    bool Contient(std::string_view Adresse) const;

    // The client's address for a request from Pair (normalised) carrying the X-Forwarded-For values Xff
    // (one per header line, in arrival order): Pair itself unless it is trusted.
    std::string AdresseClient(const std::string& Pair, const std::vector<std::string>& Xff) const;

  private:
    struct TReseau {
        std::string Adresse;  // normalised
        int Longueur = -1;    // prefix length; -1 for one address
    };
    std::vector<TReseau> reseaux_;
};

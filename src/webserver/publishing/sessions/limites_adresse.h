// The keys under which the web sessions and the password guard count what an address does, and the rate of
// openings per key.
//
// CleAdresse: the key of an address for every per-address limit. An IPv4 address is its own key (written
// back in dotted decimal); an IPv6 address is keyed by its /64 prefix, "xxxx:xxxx:xxxx:xxxx::/64" (lower-case
// hexadecimal, no leading zeros), since one host or one home is commonly given a whole /64; an IPv4 address
// mapped into IPv6 ("::ffff:a.b.c.d") is the IPv4 address. Text that is no address is its own key.
// ClePrefixe: the wider key of the network around it: "a.b.c.0/24" for IPv4, the /64 for IPv6 (the same as
// CleAdresse); text that is no address is its own key.
//
// TLimiteurDebit: at most N events per minute for each key, as a bucket of N tokens refilled by N per 60
// seconds (so a burst of N is let through, then one every 60/N s). Disponible tells whether a key may have
// one more event; Prendre spends it (call Disponible first). N = 0: no limit. Times are whole seconds of a
// steady clock given by the caller; keys whose bucket is full again are forgotten as the table grows (the
// cost per event stays constant). Not synchronised: its owner serialises the calls (the session slots call
// it under their lock).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

std::string CleAdresse(std::string_view Adresse);
std::string ClePrefixe(std::string_view Adresse);

class TLimiteurDebit {
  public:
    explicit TLimiteurDebit(int ParMinute) : parMinute_(ParMinute < 0 ? 0 : ParMinute) {}

    bool Disponible(const std::string& Cle, std::int64_t Maintenant);
    void Prendre(const std::string& Cle, std::int64_t Maintenant);
    int ParMinute() const { return parMinute_; }

  private:
    // Tokens in sixtieths of an event: a full bucket holds 60 * N, one second adds N.
    struct TSeau {
        std::int64_t Jetons = 0;
        std::int64_t Instant = 0;
    };
    std::int64_t Jetons(const TSeau& Seau, std::int64_t Maintenant) const;
    void Oublier(std::int64_t Maintenant);
    static constexpr std::size_t kSeuilOubliMin = 4096;

    int parMinute_;
    std::size_t seuilOubli_ = kSeuilOubliMin;
    std::unordered_map<std::string, TSeau> seaux_;
};

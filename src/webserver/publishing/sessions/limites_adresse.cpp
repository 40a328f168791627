#include "webserver/publishing/sessions/limites_adresse.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The address read as IPv4 (Octets[0..3]) or IPv6 (Octets[0..15]); false when it is neither.
struct TAdresseLue {
    bool V4 = false;
    std::array<unsigned char, 16> Octets{};
};

bool Lire(std::string_view Adresse, TAdresseLue& Lue) {
    if (Adresse.empty() || Adresse.size() >= INET6_ADDRSTRLEN) return false;
    char texte[INET6_ADDRSTRLEN];
    Adresse.copy(texte, Adresse.size());
    texte[Adresse.size()] = '\0';
    if (inet_pton(AF_INET, texte, Lue.Octets.data()) == 1) {
        Lue.V4 = true;
        return true;
    }
    if (inet_pton(AF_INET6, texte, Lue.Octets.data()) != 1) return false;
    // An IPv4 address mapped into IPv6 is that IPv4 address.
    constexpr std::array<unsigned char, 12> kMappe = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::equal(kMappe.begin(), kMappe.end(), Lue.Octets.begin())) {
        std::copy(Lue.Octets.begin() + 12, Lue.Octets.end(), Lue.Octets.begin());
        Lue.V4 = true;
    }
    return true;
}

std::string Quad(const TAdresseLue& A, bool Dernier) {
    char t[24];
    std::snprintf(t, sizeof t, "%u.%u.%u.%u", A.Octets[0], A.Octets[1], A.Octets[2],
                  Dernier ? A.Octets[3] : 0);
    return t;
}

std::string Prefixe64(const TAdresseLue& A) {
    char t[48];
    std::snprintf(t, sizeof t, "%x:%x:%x:%x::/64", A.Octets[0] << 8 | A.Octets[1],
                  A.Octets[2] << 8 | A.Octets[3], A.Octets[4] << 8 | A.Octets[5],
                  A.Octets[6] << 8 | A.Octets[7]);
    return t;
}

}  // namespace

std::string CleAdresse(std::string_view Adresse) {
    TAdresseLue a;
    if (!Lire(Adresse, a)) return std::string(Adresse);
    return a.V4 ? Quad(a, true) : Prefixe64(a);
}

std::string ClePrefixe(std::string_view Adresse) {
    TAdresseLue a;
    if (!Lire(Adresse, a)) return std::string(Adresse);
    return a.V4 ? Quad(a, false) + "/24" : Prefixe64(a);
}

std::int64_t TLimiteurDebit::Jetons(const TSeau& Seau, std::int64_t Maintenant) const {
    const std::int64_t plein = 60 * static_cast<std::int64_t>(parMinute_);
    const std::int64_t ecoule = std::max<std::int64_t>(0, Maintenant - Seau.Instant);
    // No overflow: a bucket full after at most 60 s of refill.
    return std::min(plein, Seau.Jetons + std::min<std::int64_t>(ecoule, 60) * parMinute_);
}

bool TLimiteurDebit::Disponible(const std::string& Cle, std::int64_t Maintenant) {
    if (parMinute_ == 0) return true;
    const auto it = seaux_.find(Cle);
    return it == seaux_.end() || Jetons(it->second, Maintenant) >= 60;
}

void TLimiteurDebit::Prendre(const std::string& Cle, std::int64_t Maintenant) {
    if (parMinute_ == 0) return;
    if (seaux_.size() > seuilOubli_) {
        Oublier(Maintenant);
        seuilOubli_ = std::max(kSeuilOubliMin, 2 * seaux_.size());
    }
    const auto [it, nouveau] = seaux_.try_emplace(Cle);
    TSeau& s = it->second;
    s.Jetons = nouveau ? 60 * static_cast<std::int64_t>(parMinute_) : Jetons(s, Maintenant);
    s.Instant = Maintenant;
    s.Jetons = std::max<std::int64_t>(0, s.Jetons - 60);
}

void TLimiteurDebit::Oublier(std::int64_t Maintenant) {
    const std::int64_t plein = 60 * static_cast<std::int64_t>(parMinute_);
    for (auto it = seaux_.begin(); it != seaux_.end();) {
        if (Jetons(it->second, Maintenant) >= plein)
            it = seaux_.erase(it);
        else
            ++it;
    }
}

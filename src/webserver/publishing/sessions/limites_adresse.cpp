#include "webserver/publishing/sessions/limites_adresse.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

// The address read as IPv4 (Octets[0..3]) or IPv6 (Octets[0..15]); false when it is neither.
struct TAdresseLue {
    bool V4 = false;
    std::array<unsigned char, 16> Octets{};
};

// Dotted decimal: four numbers 0 to 255 of one to three digits.
bool LireOctetsIPv4(std::string_view Texte, unsigned char* Octets) {
    int rang = 0;
    std::size_t i = 0;
    while (rang < 4) {
        int valeur = 0;
        std::size_t chiffres = 0;
        while (i < Texte.size() && Texte[i] >= '0' && Texte[i] <= '9' && chiffres < 4) {
            valeur = valeur * 10 + (Texte[i] - '0');
            ++i;
            ++chiffres;
        }
        if (chiffres == 0 || chiffres > 3 || valeur > 255) return false;
        Octets[rang++] = static_cast<unsigned char>(valeur);
        if (rang < 4) {
            if (i >= Texte.size() || Texte[i] != '.') return false;
            ++i;
        }
    }
    return i == Texte.size();
}

int ChiffreHexa(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

// Groups of one to four hexadecimal digits separated by ":", one "::" standing for the missing ones, the last
// 32 bits possibly in dotted decimal.
bool LireOctetsIPv6(std::string_view Texte, unsigned char* Octets) {
    std::vector<unsigned> avant, apres;
    std::vector<unsigned>* groupes = &avant;
    bool ellipse = false;
    std::size_t i = 0;
    if (Texte.substr(0, 2) == "::") {
        ellipse = true;
        groupes = &apres;
        i = 2;
    }
    while (i < Texte.size()) {
        const std::size_t fin = Texte.find(':', i);
        const std::string_view morceau = Texte.substr(i, fin == std::string_view::npos ? fin : fin - i);
        if (morceau.find('.') != std::string_view::npos) {
            // The embedded IPv4 address ends the text.
            unsigned char v4[4];
            if (fin != std::string_view::npos || !LireOctetsIPv4(morceau, v4)) return false;
            groupes->push_back(static_cast<unsigned>(v4[0] << 8 | v4[1]));
            groupes->push_back(static_cast<unsigned>(v4[2] << 8 | v4[3]));
            i = Texte.size();
            break;
        }
        if (morceau.empty() || morceau.size() > 4) return false;
        unsigned valeur = 0;
        for (const char c : morceau) {
            const int h = ChiffreHexa(c);
            if (h < 0) return false;
            valeur = valeur << 4 | static_cast<unsigned>(h);
        }
        groupes->push_back(valeur);
        if (fin == std::string_view::npos) {
            i = Texte.size();
            break;
        }
        i = fin + 1;
        if (i < Texte.size() && Texte[i] == ':') {
            if (ellipse) return false;
            ellipse = true;
            groupes = &apres;
            ++i;
        } else if (i == Texte.size()) {
            return false;  // a single ":" at the end
        }
    }
    const std::size_t n = avant.size() + apres.size();
    if (ellipse ? n > 7 : n != 8) return false;
    std::array<unsigned, 8> tous{};
    std::copy(avant.begin(), avant.end(), tous.begin());
    std::copy(apres.begin(), apres.end(), tous.end() - static_cast<std::ptrdiff_t>(apres.size()));
    for (std::size_t g = 0; g < 8; ++g) {
        Octets[2 * g] = static_cast<unsigned char>(tous[g] >> 8);
        Octets[2 * g + 1] = static_cast<unsigned char>(tous[g] & 0xFF);
    }
    return true;
}

bool LireAdresse(std::string_view Adresse, TAdresseLue& Lue) {
    if (LireOctetsIPv4(Adresse, Lue.Octets.data())) {
        Lue.V4 = true;
        return true;
    }
    if (Adresse.size() > 45 || !LireOctetsIPv6(Adresse, Lue.Octets.data())) return false;
    // An IPv4 address mapped into IPv6 is that IPv4 address.
    constexpr std::array<unsigned char, 12> kMappe = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::equal(kMappe.begin(), kMappe.end(), Lue.Octets.begin())) {
        std::copy(Lue.Octets.begin() + 12, Lue.Octets.end(), Lue.Octets.begin());
        Lue.V4 = true;
    }
    return true;
}

std::string TexteQuad(const TAdresseLue& A, bool Dernier) {
    char t[24];
    std::snprintf(t, sizeof t, "%u.%u.%u.%u", A.Octets[0], A.Octets[1], A.Octets[2],
                  Dernier ? A.Octets[3] : 0);
    return t;
}

std::string TextePrefixe64(const TAdresseLue& A) {
    char t[48];
    std::snprintf(t, sizeof t, "%x:%x:%x:%x::/64", A.Octets[0] << 8 | A.Octets[1],
                  A.Octets[2] << 8 | A.Octets[3], A.Octets[4] << 8 | A.Octets[5],
                  A.Octets[6] << 8 | A.Octets[7]);
    return t;
}

}  // namespace

std::string CleAdresse(std::string_view Adresse) {
    TAdresseLue a;
    if (!LireAdresse(Adresse, a)) return std::string(Adresse);
    return a.V4 ? TexteQuad(a, true) : TextePrefixe64(a);
}

std::string ClePrefixe(std::string_view Adresse) {
    TAdresseLue a;
    if (!LireAdresse(Adresse, a)) return std::string(Adresse);
    return a.V4 ? TexteQuad(a, false) + "/24" : TextePrefixe64(a);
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

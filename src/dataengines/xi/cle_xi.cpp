#include "dataengines/xi/cle_xi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace detail {

namespace {

struct Resultat {
    std::uint32_t Position;
    std::int32_t Dernier;
};

// The search over a[lo+1..hi] (1-based, a[p] = t[p - 1]).
Resultat Recherche(const CleXi& cle, const std::uint32_t* t, const VueArticles& vue,
                   const unsigned char* image, std::uint32_t n, bool exact, std::uint32_t lo,
                   std::uint32_t hi, std::int32_t dernier) {
    while (lo + 1 < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        const std::uint32_t x = t[mid - 1];
        if (exact && x == n) {
            hi = mid;
            dernier = 0;
            break;
        }
        dernier = cle.Comparer(vue.Article(x), image);
        if (dernier == 1) {
            hi = mid;
        } else if (dernier == 0) {
            if (x >= n)
                hi = mid;
            else
                lo = mid;
        } else {
            lo = mid;
        }
    }
    return {hi, dernier};
}

}  // namespace

std::uint32_t CleXi::Chercher(const VueArticles& Vue, const unsigned char* Image, std::uint32_t n, bool Exact,
                              std::uint32_t lo, std::uint32_t hi, std::int32_t Dernier) {
    const Resultat r = Recherche(*this, Numeros.data(), Vue, Image, n, Exact, lo, hi, Dernier);
    if (r.Dernier == 0) PositionRetenue = r.Position;
    return r.Position;
}

std::size_t CleXi::LimiteAttente() const {
    const auto racine = static_cast<std::size_t>(std::sqrt(2.0 * static_cast<double>(Numeros.size())));
    return std::max<std::size_t>(32, racine);
}

void CleXi::Inserer(const VueArticles& Vue, const unsigned char* Image, std::uint32_t n) {
    if (attente_.size() >= LimiteAttente()) Fusionner(Vue);
    const auto taille = static_cast<std::uint32_t>(attente_.size());
    const Resultat r = Recherche(*this, attente_.data(), Vue, Image, n, false, 0, taille + 1, -1);
    attente_.insert(attente_.begin() + (r.Position - 1), n);
}

void CleXi::Fusionner(const VueArticles& Vue) {
    if (attente_.empty()) return;
    const std::size_t anciens = Numeros.size();
    Numeros.resize(anciens + attente_.size());
    std::uint32_t* t = Numeros.data();
    // From the greatest gathered number down: each finds its place among the merged numbers not yet
    // moved, and the block above that place moves up to its final position in one move.
    std::size_t fin = Numeros.size();
    auto restants = static_cast<std::uint32_t>(anciens);
    for (std::size_t j = attente_.size(); j-- > 0;) {
        const std::uint32_t x = attente_[j];
        const std::uint32_t p =
            Recherche(*this, t, Vue, Vue.Article(x), x, false, 0, restants + 1, -1).Position;
        const std::size_t bloc = restants - (p - 1);
        fin -= bloc;
        std::memmove(t + fin, t + (p - 1), bloc * sizeof(std::uint32_t));
        t[--fin] = x;
        restants = p - 1;
    }
    attente_.clear();
}

bool CleXi::Violee(const VueArticles& Vue, const unsigned char* Image, std::uint32_t n) {
    const auto total = static_cast<std::uint32_t>(Numeros.size());
    const std::uint32_t p = Chercher(Vue, Image, 0, false, 0, total + 1, -1);
    std::uint32_t candidat = p <= total ? Numeros[p - 1] : 0;
    if (!attente_.empty()) {
        const auto taille = static_cast<std::uint32_t>(attente_.size());
        const std::uint32_t q =
            Recherche(*this, attente_.data(), Vue, Image, 0, false, 0, taille + 1, -1).Position;
        if (q <= taille) {
            const std::uint32_t autre = attente_[q - 1];
            if (candidat == 0) {
                candidat = autre;
            } else {
                // The first of the two in the merged order.
                const std::int32_t c = Comparer(Vue.Article(candidat), Vue.Article(autre));
                if (c == 1 || (c == 0 && autre < candidat)) candidat = autre;
            }
        }
    }
    return candidat != 0 && candidat != n && Comparer(Vue.Article(candidat), Image) == 0;
}

void CleXi::Retirer(std::uint32_t p) {
    Numeros.erase(Numeros.begin() + (p - 1));
}

void CleXi::Deplacer(std::uint32_t o, std::uint32_t p) {
    auto debut = Numeros.begin();
    if (p > o)
        std::rotate(debut + (o - 1), debut + o, debut + (p - 1));
    else
        std::rotate(debut + (p - 1), debut + (o - 1), debut + o);
}

std::uint32_t CleXi::Trouver(std::uint32_t n) const {
    const auto it = std::find(Numeros.begin(), Numeros.end(), n);
    return it == Numeros.end() ? 0 : static_cast<std::uint32_t>(it - Numeros.begin()) + 1;
}

}  // namespace detail

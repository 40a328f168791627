#include "dataengines/xi/cle_xi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace detail {

namespace {

struct Resultat {
    std::uint32_t Position;
    std::int32_t Dernier;
    bool Connu = false;       // the record at Position was compared with the image...
    std::int32_t AuHaut = 0;  // ...and gave this
};

// The search over a[lo+1..hi] (1-based, a[p] = t[p - 1]); adresses, when given, holds the address of
// each record of t. Everything the loop needs is copied into locals first: the comparators are called
// through pointers, which would otherwise make every step reload it.
template <bool BorneInferieure>
Resultat RechercheDe(const CleXi& cle, const std::uint32_t* t, const unsigned char* const* adresses,
                     const VueArticles& vueCle, const unsigned char* image, std::uint32_t n, bool exact,
                     std::uint32_t lo, std::uint32_t hi, std::int32_t dernier) {
    const VueArticles vue = vueCle;
    const ChampCleXi* const champs = cle.Champs.data();
    const std::size_t nombreChamps = cle.Champs.size();
    const std::int32_t decalage = nombreChamps == 0 ? 0 : champs[0].Decalage;
    bool connu = false;
    std::int32_t auHaut = 0;
    const auto comparer = [&](const unsigned char* stocke) -> std::int32_t {
        for (std::size_t i = 0; i < nombreChamps; ++i) {
            const std::int32_t r = champs[i].Comparer(stocke, image);
            if (r != 0) return r;
        }
        return 0;
    };
    const auto article = [&](std::uint32_t p) {
        return adresses != nullptr ? adresses[p - 1] : vue.Article(t[p - 1]);
    };
    const auto anticiper = [&](std::uint32_t p) {
        if (adresses != nullptr)
            __builtin_prefetch(adresses + (p - 1));
        else
            __builtin_prefetch(t + (p - 1));
    };
    while (lo + 1 < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        // While this step's record is compared, the records of both possible next steps and the
        // entries of the four steps after are fetched, so the search seldom waits on memory.
        const std::uint32_t gauche = lo + (mid - lo) / 2;
        const std::uint32_t droite = mid + (hi - mid) / 2;
        if (gauche > lo) {
            __builtin_prefetch(article(gauche) + decalage);
            if (gauche - lo > 1) anticiper(lo + (gauche - lo) / 2);
            if (mid - gauche > 1) anticiper(gauche + (mid - gauche) / 2);
        }
        if (droite > mid && droite < hi) {
            __builtin_prefetch(article(droite) + decalage);
            if (droite - mid > 1) anticiper(mid + (droite - mid) / 2);
            if (hi - droite > 1) anticiper(droite + (hi - droite) / 2);
        }
        if constexpr (BorneInferieure) {
            // n = 0 and not exact: an equal record always sends the search down.
            dernier = comparer(article(mid));
            if (dernier == 0 || dernier == 1) {
                hi = mid;
                connu = true;
                auHaut = dernier;
            } else {
                lo = mid;
            }
        } else {
            const std::uint32_t x = t[mid - 1];
            if (exact && x == n) {
                hi = mid;
                dernier = 0;
                connu = false;
                break;
            }
            dernier = comparer(article(mid));
            if (dernier == 1 || (dernier == 0 && x >= n)) {
                hi = mid;
                connu = true;
                auHaut = dernier;
            } else {
                lo = mid;
            }
        }
    }
    return {hi, dernier, connu, auHaut};
}

Resultat Recherche(const CleXi& cle, const std::uint32_t* t, const unsigned char* const* adresses,
                   const VueArticles& vue, const unsigned char* image, std::uint32_t n, bool exact,
                   std::uint32_t lo, std::uint32_t hi, std::int32_t dernier) {
    if (n == 0 && !exact) return RechercheDe<true>(cle, t, adresses, vue, image, n, exact, lo, hi, dernier);
    return RechercheDe<false>(cle, t, adresses, vue, image, n, exact, lo, hi, dernier);
}

}  // namespace

std::uint32_t CleXi::Chercher(const VueArticles& Vue, const unsigned char* Image, std::uint32_t n, bool Exact,
                              std::uint32_t lo, std::uint32_t hi, std::int32_t Dernier,
                              std::optional<std::int32_t>* ComparaisonTrouvee) {
    const Resultat r =
        Recherche(*this, numeros_.data(), adresses_.data(), Vue, Image, n, Exact, lo, hi, Dernier);
    if (r.Dernier == 0) PositionRetenue = r.Position;
    if (ComparaisonTrouvee != nullptr) {
        *ComparaisonTrouvee = std::nullopt;
        if (r.Connu) *ComparaisonTrouvee = r.AuHaut;
    }
    return r.Position;
}

std::size_t CleXi::LimiteAttente() const {
    const auto racine = static_cast<std::size_t>(std::sqrt(2.0 * static_cast<double>(numeros_.size())));
    return std::max<std::size_t>(32, racine);
}

void CleXi::InsererA(std::uint32_t p, std::uint32_t n, const unsigned char* Adresse) {
    numeros_.insert(numeros_.begin() + (p - 1), n);
    adresses_.insert(adresses_.begin() + (p - 1), Adresse);
}

void CleXi::Inserer(const VueArticles& Vue, const unsigned char* Adresse, std::uint32_t n) {
    if (attente_.size() >= LimiteAttente()) Fusionner(Vue);
    const auto taille = static_cast<std::uint32_t>(attente_.size());
    const Resultat r = Recherche(*this, attente_.data(), nullptr, Vue, Adresse, n, false, 0, taille + 1, -1);
    attente_.insert(attente_.begin() + (r.Position - 1), n);
}

void CleXi::Fusionner(const VueArticles& Vue) {
    if (attente_.empty()) return;
    const std::size_t anciens = numeros_.size();
    numeros_.resize(anciens + attente_.size());
    adresses_.resize(anciens + attente_.size());
    std::uint32_t* t = numeros_.data();
    const unsigned char** a = adresses_.data();
    // One pass from the greatest gathered number down: each finds its place among the merged numbers not
    // yet moved, and the block above that place moves up to its final position in one move. The place is
    // looked for from the top of those numbers by strides of (numbers left / gathered numbers left), one
    // comparison per stride passed, then by halves within the stride where it lies: about log2 of the
    // stride comparisons per gathered number instead of log2 of the whole key.
    const auto apres = [&](std::uint32_t q, const unsigned char* image, std::uint32_t n) {
        std::int32_t r = 0;
        for (const ChampCleXi& champ : Champs) {
            r = champ.Comparer(a[q - 1], image);
            if (r != 0) break;
        }
        return r == 1 || (r == 0 && t[q - 1] >= n);
    };
    std::size_t fin = numeros_.size();
    auto restants = static_cast<std::uint32_t>(anciens);
    for (std::size_t j = attente_.size(); j-- > 0;) {
        const std::uint32_t x = attente_[j];
        const unsigned char* adresse = Vue.Article(x);
        const auto pas = std::max<std::uint32_t>(1, restants / static_cast<std::uint32_t>(j + 1));
        std::uint32_t haut = restants + 1;
        while (haut > pas && apres(haut - pas, adresse, x))
            haut -= pas;
        const std::uint32_t bas = haut > pas ? haut - pas : 0;
        const std::uint32_t p = Recherche(*this, t, a, Vue, adresse, x, false, bas, haut, -1).Position;
        const std::size_t bloc = restants - (p - 1);
        fin -= bloc;
        std::memmove(t + fin, t + (p - 1), bloc * sizeof *t);
        std::memmove(a + fin, a + (p - 1), bloc * sizeof *a);
        --fin;
        t[fin] = x;
        a[fin] = adresse;
        restants = p - 1;
    }
    attente_.clear();
}

bool CleXi::Violee(const VueArticles& Vue, const unsigned char* Image, std::uint32_t n) {
    const auto total = static_cast<std::uint32_t>(numeros_.size());
    const std::uint32_t p = Chercher(Vue, Image, 0, false, 0, total + 1, -1);
    std::uint32_t candidat = p <= total ? numeros_[p - 1] : 0;
    if (!attente_.empty()) {
        const auto taille = static_cast<std::uint32_t>(attente_.size());
        const std::uint32_t q =
            Recherche(*this, attente_.data(), nullptr, Vue, Image, 0, false, 0, taille + 1, -1).Position;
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
    numeros_.erase(numeros_.begin() + (p - 1));
    adresses_.erase(adresses_.begin() + (p - 1));
}

void CleXi::Deplacer(std::uint32_t o, std::uint32_t p) {
    const auto tourner = [o, p](auto& v) {
        auto debut = v.begin();
        if (p > o)
            std::rotate(debut + (o - 1), debut + o, debut + (p - 1));
        else
            std::rotate(debut + (p - 1), debut + (o - 1), debut + o);
    };
    tourner(numeros_);
    tourner(adresses_);
}

std::uint32_t CleXi::Trouver(std::uint32_t n) const {
    const auto it = std::find(numeros_.begin(), numeros_.end(), n);
    return it == numeros_.end() ? 0 : static_cast<std::uint32_t>(it - numeros_.begin()) + 1;
}

void CleXi::Vider() {
    numeros_.clear();
    adresses_.clear();
    attente_.clear();
}

void CleXi::Relocaliser(const VueArticles& Vue) {
    for (std::size_t i = 0; i < numeros_.size(); ++i)
        adresses_[i] = Vue.Article(numeros_[i]);
}

}  // namespace detail

#include "dataengines/objectdb/columns/champ_template.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "dataengines/objectdb/articles/methodes_reference_article.h"
#include "dataengines/objectdb/tables/custom_table.h"
#include "platform/text/texte_locale.h"

namespace detail {

TCustomChamp* ChampDuPremierArticle(TArrayOfReferenceArticle* Articles, int32_t NumeroChamp,
                                    int32_t& Indice) {
    if (Articles == nullptr || Articles->GetNombreElements() == 0) return nullptr;
    const TypeReferenceArticle r = Articles->Lire(0);
    if (r.Table == nullptr || NumeroChamp < 0 || NumeroChamp >= r.Table->NombreChamps()) return nullptr;
    Indice = r.IndiceArticle;
    return r.Table->GetChamp(NumeroChamp);
}

void TrierArticlesSelonCles(std::vector<uint32_t>& Articles, std::vector<uint64_t>& Cles, bool Inverser) {
    struct TPaire {
        uint64_t Cle;
        uint32_t Article;
    };
    const std::size_t n = Articles.size();
    std::vector<TPaire> paires(n);
    for (std::size_t i = 0; i < n; ++i)
        paires[i] = {Inverser ? ~Cles[i] : Cles[i], Articles[i]};
    // A stable sort by key keeps equal keys in the order they come in: ascending article order first.
    if (!std::is_sorted(Articles.begin(), Articles.end()))
        std::sort(paires.begin(), paires.end(),
                  [](const TPaire& x, const TPaire& y) { return x.Article < y.Article; });
    if (n < 64) {
        std::stable_sort(paires.begin(), paires.end(),
                         [](const TPaire& x, const TPaire& y) { return x.Cle < y.Cle; });
    } else {
        // Least significant digit first, one byte per pass; a pass whose byte is the same in every key moves
        // nothing and is skipped.
        std::array<std::array<std::size_t, 256>, 8> comptes{};
        for (const TPaire& p : paires) {
            for (int octet = 0; octet < 8; ++octet)
                ++comptes[static_cast<std::size_t>(octet)][(p.Cle >> (8 * octet)) & 0xFF];
        }
        std::vector<TPaire> autres(n);
        for (int octet = 0; octet < 8; ++octet) {
            std::array<std::size_t, 256>& compte = comptes[static_cast<std::size_t>(octet)];
            if (std::find(compte.begin(), compte.end(), n) != compte.end()) continue;
            std::size_t debut = 0;
            for (std::size_t& c : compte) {
                const std::size_t nombre = c;
                c = debut;
                debut += nombre;
            }
            for (const TPaire& p : paires)
                autres[compte[(p.Cle >> (8 * octet)) & 0xFF]++] = p;
            paires.swap(autres);
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        Articles[i] = paires[i].Article;
}

namespace {
// A hash of a byte string: eight bytes at a time, each word mixed in by a multiplication (the last word
// padded with zeros, the length mixed in first, so that strings differing only in trailing zeros differ),
// then mixed once more.
uint64_t Hacher(std::string_view c) noexcept {
    uint64_t h = c.size() * 0x9E3779B97F4A7C15ull;
    std::size_t k = 0;
    for (; k + 8 <= c.size(); k += 8) {
        uint64_t mot = 0;
        std::memcpy(&mot, c.data() + k, 8);
        h = (h ^ mot) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    if (k < c.size()) {
        uint64_t mot = 0;
        std::memcpy(&mot, c.data() + k, c.size() - k);
        h = (h ^ mot) * 0xFF51AFD7ED558CCDull;
    }
    // The final mix of MurmurHash3: every bit of h reaches the low bits, which choose the slot.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

// Distinct things numbered 0, 1, ... in order of arrival, found again by their hash (open addressing,
// at most half full); the caller keeps the things and says which number holds an equal one.
class TNumerosDistincts {
  public:
    std::size_t Nombre() const noexcept { return hachages_.size(); }
    // The number of a thing of hash H for which Egal(number) holds; kAucun when none, Place then being the
    // slot where Ajouter puts the next number.
    template <class F>
    uint32_t Trouver(uint64_t H, F Egal, std::size_t& Place) const {
        const std::size_t masque = places_.size() - 1;
        std::size_t p = static_cast<std::size_t>(H) & masque;
        for (; places_[p] != 0; p = (p + 1) & masque) {
            const uint32_t numero = places_[p] - 1;
            if (hachages_[numero] == H && Egal(numero)) return numero;
        }
        Place = p;
        return kAucun;
    }
    // Numbers a new thing of hash H at Place (what Trouver answered); its number.
    uint32_t Ajouter(uint64_t H, std::size_t Place) {
        hachages_.push_back(H);
        const auto numero = static_cast<uint32_t>(hachages_.size() - 1);
        places_[Place] = numero + 1;
        if (2 * hachages_.size() > places_.size()) {
            places_.assign(2 * places_.size(), 0);
            const std::size_t masque = places_.size() - 1;
            for (std::size_t k = 0; k < hachages_.size(); ++k) {
                std::size_t q = static_cast<std::size_t>(hachages_[k]) & masque;
                while (places_[q] != 0)
                    q = (q + 1) & masque;
                places_[q] = static_cast<uint32_t>(k + 1);
            }
        }
        return numero;
    }
    static constexpr uint32_t kAucun = 0xFFFFFFFFu;

  private:
    std::vector<uint32_t> places_ = std::vector<uint32_t>(16, 0);  // 0: free, else 1 + a number
    std::vector<uint64_t> hachages_;
};
}  // namespace

void TrierArticlesSelonTextesMots(std::vector<uint32_t>& Articles,
                                  const std::vector<const std::string*>& Textes, bool Inverser) {
    // Equal texts are met once (texts repeat often: names, codes); each distinct text's key is built once
    // and equal keys (texts that differ by case, say) are kept once, side by side in one buffer. Only the
    // distinct keys are sorted by comparison; the articles are then sorted by the rank of their key (a
    // radix sort).
    struct TCleDistincte {
        std::size_t Debut;
        std::size_t Longueur;
    };
    const std::size_t n = Articles.size();
    std::string cles;
    std::vector<TCleDistincte> distinctes;
    TNumerosDistincts numerosCles;
    std::vector<std::string_view> textes;  // the distinct texts
    std::vector<uint32_t> cleDuTexte;      // beside them: the number of their key
    TNumerosDistincts numerosTextes;
    std::vector<uint32_t> numeros(n);  // the distinct key of each article
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view texte = *Textes[i];
        const uint64_t ht = Hacher(texte);
        std::size_t placeTexte = 0;
        const uint32_t t = numerosTextes.Trouver(
            ht, [&](uint32_t k) { return textes[k] == texte; }, placeTexte);
        if (t != TNumerosDistincts::kAucun) {
            numeros[i] = cleDuTexte[t];
            continue;
        }
        const std::size_t debut = cles.size();
        plateforme::AjouterCleTexteLocaleMots(texte, cles);
        const std::string_view cle(cles.data() + debut, cles.size() - debut);
        const uint64_t hc = Hacher(cle);
        std::size_t placeCle = 0;
        uint32_t c = numerosCles.Trouver(
            hc,
            [&](uint32_t k) {
                return std::string_view(cles.data() + distinctes[k].Debut, distinctes[k].Longueur) == cle;
            },
            placeCle);
        if (c != TNumerosDistincts::kAucun) {
            cles.resize(debut);
        } else {
            distinctes.push_back({debut, cle.size()});
            c = numerosCles.Ajouter(hc, placeCle);
        }
        textes.push_back(texte);
        cleDuTexte.push_back(c);
        numerosTextes.Ajouter(ht, placeTexte);
        numeros[i] = c;
    }
    // The distinct keys in order: every key differs from the others.
    std::vector<uint32_t> ordre(distinctes.size());
    for (std::size_t k = 0; k < ordre.size(); ++k)
        ordre[k] = static_cast<uint32_t>(k);
    const std::string_view tout = cles;
    std::sort(ordre.begin(), ordre.end(), [&](uint32_t x, uint32_t y) {
        return tout.substr(distinctes[x].Debut, distinctes[x].Longueur) <
               tout.substr(distinctes[y].Debut, distinctes[y].Longueur);
    });
    std::vector<uint64_t> rangs(distinctes.size());
    for (std::size_t r = 0; r < ordre.size(); ++r)
        rangs[ordre[r]] = r;
    std::vector<uint64_t> clesArticles(n);
    for (std::size_t i = 0; i < n; ++i)
        clesArticles[i] = rangs[numeros[i]];
    TrierArticlesSelonCles(Articles, clesArticles, Inverser);
}

}  // namespace detail

#include "dataengines/objectdb/columns/champ_template.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "dataengines/objectdb/articles/methodes_reference_article.h"
#include "dataengines/objectdb/tables/custom_table.h"
#include "platform/texte_locale.h"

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

void TrierArticlesSelonTextesMots(std::vector<uint32_t>& Articles,
                                  const std::vector<const std::string*>& Textes, bool Inverser) {
    // Each text's key is built once; equal keys are kept once (a small open-addressing table over the
    // distinct keys, which stay side by side in one buffer), only the distinct keys are sorted, and the
    // articles are then sorted by the rank of their key. Texts repeat often (names, codes), so the sort by
    // comparison runs over few keys, and the articles' sort is a radix sort.
    struct TCleDistincte {
        std::size_t Debut;
        std::size_t Longueur;
    };
    const std::size_t n = Articles.size();
    std::string cles;
    std::vector<TCleDistincte> distinctes;
    std::vector<uint32_t> numeros(n);     // the distinct key of each article
    std::vector<uint32_t> places(16, 0);  // 0: free, else 1 + the distinct key's number
    std::vector<uint64_t> hachages;       // beside distinctes
    const auto hacher = [](std::string_view c) {
        // Eight bytes at a time, each word mixed in by a multiplication; the last word padded with zeros
        // and the length mixed in, so that keys differing only in trailing zeros differ.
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
        return h ^ (h >> 29);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t debut = cles.size();
        plateforme::AjouterCleTexteLocaleMots(*Textes[i], cles);
        const std::string_view cle(cles.data() + debut, cles.size() - debut);
        const uint64_t h = hacher(cle);
        std::size_t masque = places.size() - 1;
        std::size_t p = static_cast<std::size_t>(h) & masque;
        for (; places[p] != 0; p = (p + 1) & masque) {
            const TCleDistincte& d = distinctes[places[p] - 1];
            if (hachages[places[p] - 1] == h && std::string_view(cles.data() + d.Debut, d.Longueur) == cle)
                break;
        }
        if (places[p] != 0) {
            numeros[i] = places[p] - 1;
            cles.resize(debut);
            continue;
        }
        numeros[i] = static_cast<uint32_t>(distinctes.size());
        distinctes.push_back({debut, cle.size()});
        hachages.push_back(h);
        places[p] = static_cast<uint32_t>(distinctes.size());
        if (2 * distinctes.size() > places.size()) {
            // At most half full: twice the room, every distinct key placed again.
            places.assign(2 * places.size(), 0);
            masque = places.size() - 1;
            for (std::size_t k = 0; k < distinctes.size(); ++k) {
                std::size_t q = static_cast<std::size_t>(hachages[k]) & masque;
                while (places[q] != 0)
                    q = (q + 1) & masque;
                places[q] = static_cast<uint32_t>(k + 1);
            }
        }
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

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
    // Every key in one buffer; beside each article its key's place and its first sixteen bytes (two
    // big-endian words, zeros after a shorter key), which decide most comparisons without reading the
    // buffer. No key is the beginning of another, so the zeros never decide: two keys differ within the
    // shorter one.
    struct TCle {
        uint64_t Tete[2];
        std::size_t Debut;
        uint32_t Longueur;
        uint32_t Article;
    };
    const std::size_t n = Articles.size();
    std::string cles;
    std::size_t total = 0;
    for (const std::string* t : Textes)
        total += 2 * t->size() + 8;
    cles.reserve(total);
    std::vector<TCle> tries(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t debut = cles.size();
        plateforme::AjouterCleTexteLocaleMots(*Textes[i], cles);
        const std::size_t longueur = cles.size() - debut;
        uint64_t tete[2] = {0, 0};
        for (std::size_t k = 0; k < 16; ++k)
            tete[k / 8] = (tete[k / 8] << 8) | (k < longueur ? static_cast<uint8_t>(cles[debut + k]) : 0u);
        tries[i] = {{tete[0], tete[1]}, debut, static_cast<uint32_t>(longueur), Articles[i]};
    }
    const std::string_view tout = cles;
    const auto avant = [&tout, Inverser](const TCle& x, const TCle& y) {
        if (x.Tete[0] != y.Tete[0]) return (x.Tete[0] < y.Tete[0]) != Inverser;
        if (x.Tete[1] != y.Tete[1]) return (x.Tete[1] < y.Tete[1]) != Inverser;
        const int r = tout.substr(x.Debut, x.Longueur).compare(tout.substr(y.Debut, y.Longueur));
        if (r != 0) return (r < 0) != Inverser;
        return x.Article < y.Article;
    };
    std::sort(tries.begin(), tries.end(), avant);
    for (std::size_t i = 0; i < n; ++i)
        Articles[i] = tries[i].Article;
}

}  // namespace detail

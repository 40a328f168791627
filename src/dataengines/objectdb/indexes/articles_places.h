// TArticlesPlaces: the placed articles of an index, article indexes in index order addressed by 1-based rank.
//
// Kept in pages of at most 2 x kPage values (a page splits in two when it passes that, and an emptied page
// goes; tests may choose another page size), with the rank of each page's first value beside them, so that
// inserting or removing one article moves at most one page and a few page starts instead of the whole
// sequence. A search reads the last value of each page first, then one page.
//
// The flat sequence is the stream form: FormeFlux builds the TTableauIndices (page size 512) that held the
// placed articles before, value for value, whose trace is the index's trace of them.
//
// Keys (ActiverCles): for an index ordered by one integer column, a copy of each placed article's ordering
// key (an int64_t whose ascending order is the index's order) sits beside its article number, page by page,
// with each page's last key; PremierRangCleNonAvant then searches the keys alone, without reading the column
// (its caller confirms the answer on the values at the place found).
// The keys are taken from the source when an article is inserted and for every article when the sequence is
// replaced or the keys are switched on; they are dropped (AvecCles false) when the source cannot give one,
// until the next Remplacer, Vider or ActiverCles. A copy of the sequence carries no keys and no source.
// Beside the keys, a hash table (TTableHachageCles) knows, for a key that one article holds, that article and
// where it was last seen: a search for such a key checks that place and answers without a binary search.
// The rank a key search answers is remembered with the article there (Valeur answers it without finding
// the page again) until the sequence changes; so is the rank of a key no article holds, which a pair
// search for that key then answers at once.
//
// Rangs hors limites: Valeur, SupprimerA with a rank outside 1..NombreElements() and InsererA outside
// 1..NombreElements() + 1 are refused with std::out_of_range and change nothing. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "dataengines/objectdb/indexes/table_hachage_cles.h"

class TTableauIndices;

class TArticlesPlaces {
  public:
    static constexpr std::size_t kPage = 512;
    // The ordering key of an article; false when it has none.
    using SourceCles = std::function<bool(uint32_t Article, int64_t& Cle)>;
    static constexpr uint32_t kAucun = 0xFFFFFFFFu;

    // TaillePage: the page size (pages hold 1 to 2 x TaillePage values); kPage but in tests.
    explicit TArticlesPlaces(std::size_t TaillePage = kPage) : TaillePage_(TaillePage < 1 ? 1 : TaillePage) {}
    TArticlesPlaces(const TArticlesPlaces& Autre);
    TArticlesPlaces& operator=(const TArticlesPlaces& Autre);

    int32_t NombreElements() const noexcept { return Nombre_; }
    // The value at rank Rang (1-based).
    uint32_t Valeur(int32_t Rang) const;
    void InsererA(uint32_t Valeur, int32_t Rang);
    void SupprimerA(int32_t Rang);
    void Vider() noexcept;
    // Replaces the whole sequence.
    void Remplacer(const std::vector<uint32_t>& Valeurs);
    std::vector<uint32_t> Aplatir() const;
    std::unique_ptr<TTableauIndices> FormeFlux() const;

    // Switches the keys on with Source (off with an empty one) and takes every placed article's key.
    void ActiverCles(SourceCles Source);
    bool AvecCles() const noexcept { return ClesValides_; }
    // With keys: the first rank (1..count + 1) whose key is not below Cle, with the articles at the rank
    // before it (Precedent) and at it (Suivant), kAucun where there is none. When one article holds Cle and
    // the hash table found it in place, Precedent is kAucun (the keys say nothing before it reaches Cle).
    // REQUIRES: AvecCles().
    int32_t PremierRangCleNonAvant(int64_t Cle, uint32_t& Precedent, uint32_t& Suivant) const;
    // With keys: the first rank (1..count + 1) whose (key, article) pair is not below (Cle, Article), keys
    // first. REQUIRES: AvecCles().
    int32_t PremierRangPaireNonAvant(int64_t Cle, uint32_t Article) const;

    // The first rank (1..count + 1) whose value v has Avant(v) false. REQUIRES: Avant is true on a leading
    // run of the sequence and false after it.
    template <class F>
    int32_t PremierRangNonAvant(F Avant) const {
        std::size_t bas = 0, haut = Pages_.size();  // the first page whose last value is not before
        while (bas < haut) {
            const std::size_t milieu = (bas + haut) / 2;
            if (Avant(Derniers_[milieu]))
                bas = milieu + 1;
            else
                haut = milieu;
        }
        if (bas == Pages_.size()) return Nombre_ + 1;
        DernierePage_ = bas;  // the rank found is usually read next
        const std::vector<uint32_t>& page = Pages_[bas];
        std::size_t b = 0, h = page.size() - 1;  // the last value is known not to be before
        while (b < h) {
            const std::size_t m = (b + h) / 2;
            if (Avant(page[m]))
                b = m + 1;
            else
                h = m;
        }
        return Debuts_[bas] + static_cast<int32_t>(b) + 1;
    }

    // Calls F on each value from rank Rang on, in order, while it answers true.
    template <class F>
    void ParcourirDepuis(int32_t Rang, F f) const {
        if (Rang < 1 || Rang > Nombre_) return;
        auto [p, o] = Situer(Rang - 1);
        for (; p < Pages_.size(); ++p, o = 0) {
            for (; o < Pages_[p].size(); ++o)
                if (!f(Pages_[p][o])) return;
        }
    }

  private:
    // Page and offset of the 0-based rank r. REQUIRES: 0 <= r < count.
    std::pair<std::size_t, std::size_t> Situer(int32_t r) const;
    void RecalculerDebuts(std::size_t Depuis);
    // After one value came into (Decalage 1) or left (-1) page Page, which stays and is not split: that
    // page's last value and key are taken again and the pages after it start Decalage ranks further.
    void DecalerDebuts(std::size_t Page, int32_t Decalage);
    // The sequence changes: the rank remembered is no longer so.
    void Modifie() noexcept {
        RangRetenu_ = 0;
        RangCleAbsente_ = 0;
    }
    // The rank of the one article that holds E's key when E's place is (still) true, 0 otherwise.
    int32_t RangSelonEntree(const TTableHachageCles::Entree* E) const noexcept;
    // Takes every placed article's key again; drops the keys when one is missing.
    void ReconstruireCles();
    void AbandonnerCles() noexcept;
    // With keys: the page and offset of the first key not below Cle (page count when none).
    std::pair<std::size_t, std::size_t> SituerCle(int64_t Cle) const;

    std::vector<std::vector<uint32_t>> Pages_;  // never an empty page
    std::vector<int32_t> Debuts_;               // 0-based rank of each page's first value
    std::vector<uint32_t> Derniers_;            // each page's last value, side by side for the searches
    mutable std::size_t DernierePage_ = 0;      // the page Situer found last (ranks are often read nearby)
    int32_t Nombre_ = 0;
    std::size_t TaillePage_ = kPage;
    SourceCles Source_;
    bool ClesValides_ = false;
    std::vector<std::vector<int64_t>> ClesPages_;  // with keys: beside Pages_, key for value
    std::vector<int64_t> DernieresCles_;           // with keys: each page's last key
    mutable TTableHachageCles Hachage_;   // with keys: the places last seen are refreshed by searches
    mutable int32_t RangRetenu_ = 0;      // the rank a key search answered last, 0: none or changed since
    mutable uint32_t ArticleRetenu_ = 0;  // the article at RangRetenu_
    // A key that no placed article holds, as a key search found it last, with the rank it answered (0:
    // none or changed since): a pair search for that key has the same answer (the usual case: the search
    // for a duplicate, then the insertion, of a new key).
    mutable int64_t CleAbsente_ = 0;
    mutable int32_t RangCleAbsente_ = 0;
};

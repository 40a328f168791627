/*
 * Keeps placed articles as a rank sequence split into pages, with Debuts_ and Derniers_ giving
 * each page's first rank and last value. When keys are on, ClesPages_ and DernieresCles_ mirror
 * the pages key for value, and a hash table records the place where each key's article was last
 * seen. Every change calls Modifie to forget remembered ranks and edits one page. It then shifts
 * the later page starts (DecalerDebuts), or rebuilds the summaries from that page on
 * (RecalculerDebuts) when a page was created, split or removed. Searches read the page summaries,
 * then one page, and leave that page in DernierePage_. Failing to get or store a key drops all
 * keys but never a value.
 */
#include "dataengines/objectdb/indexes/articles_places.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <tuple>

#include "foundation/containers/arrays/tableau_indices.h"

namespace {
// Page size of the TTableauIndices that FormeFlux builds, independent of TaillePage_.
constexpr int32_t kTaillePageFlux = 512;

// Every caller throws before changing anything, so a refused rank leaves the sequence as it was.
[[noreturn]] void RangRefuse(const char* Operation, int32_t Rang) {
    throw std::out_of_range(std::string("TArticlesPlaces.") + Operation + " : rang " + std::to_string(Rang));
}

// The first place of Cles[0..n) whose key is not below Cle (n when none), without a branch on the keys.
std::size_t PremiereCleNonAvant(const int64_t* Cles, std::size_t n, int64_t Cle) noexcept {
    if (n == 0) return 0;
    const int64_t* base = Cles;
    // Each step halves n and moves base only past keys below Cle. With keys {1,3,5,7} and Cle 5,
    // the first step keeps base 0 because 5 is not below, and the second moves base to 1 because 3
    // is below, giving 1 + 1 = 2.
    while (n > 1) {
        const std::size_t moitie = n / 2;
        base = base[moitie] < Cle ? base + moitie : base;
        n -= moitie;
    }
    return static_cast<std::size_t>(base - Cles) + (*base < Cle ? 1 : 0);
}
}  // namespace

// Copies values and page summaries only, so the copy has no source, no keys, no remembered rank,
// and its page cache starts at 0.
TArticlesPlaces::TArticlesPlaces(const TArticlesPlaces& Autre)
    : Pages_(Autre.Pages_),
      Debuts_(Autre.Debuts_),
      Derniers_(Autre.Derniers_),
      Nombre_(Autre.Nombre_),
      TaillePage_(Autre.TaillePage_) {}

TArticlesPlaces& TArticlesPlaces::operator=(const TArticlesPlaces& Autre) {
    if (this == &Autre) return *this;
    // The whole copy is built first, so an allocation failure leaves this object untouched before
    // anything is moved in.
    TArticlesPlaces copie(Autre);
    Pages_ = std::move(copie.Pages_);
    Debuts_ = std::move(copie.Debuts_);
    Derniers_ = std::move(copie.Derniers_);
    Nombre_ = copie.Nombre_;
    TaillePage_ = copie.TaillePage_;
    DernierePage_ = 0;
    Modifie();
    Source_ = nullptr;
    AbandonnerCles();
    return *this;
}

std::pair<std::size_t, std::size_t> TArticlesPlaces::Situer(int32_t r) const {
    // The page found last is tried first, since ranks read in order usually stay on it.
    if (DernierePage_ < Pages_.size()) {
        const int32_t debut = Debuts_[DernierePage_];
        if (r >= debut && r - debut < static_cast<int32_t>(Pages_[DernierePage_].size()))
            return {DernierePage_, static_cast<std::size_t>(r - debut)};
    }
    // Otherwise the last page whose start is at most r. With starts {0, 512, 1024} and r 600,
    // upper_bound gives 2, so the answer is page 1, offset 88.
    const auto page = std::upper_bound(Debuts_.begin(), Debuts_.end(), r) - Debuts_.begin() - 1;
    DernierePage_ = static_cast<std::size_t>(page);
    return {static_cast<std::size_t>(page),
            static_cast<std::size_t>(r - Debuts_[static_cast<std::size_t>(page)])};
}

void TArticlesPlaces::RecalculerDebuts(std::size_t Depuis) {
    // Entries before Depuis are kept as they are; page numbers after it may shift, so the page
    // cache is reset.
    Debuts_.resize(Pages_.size());
    Derniers_.resize(Pages_.size());
    if (ClesValides_) DernieresCles_.resize(Pages_.size());
    DernierePage_ = 0;
    // When Depuis equals the page count (the last page was removed), the loop adds nothing after
    // the resize.
    int32_t debut = Depuis == 0 ? 0 : Debuts_[Depuis - 1] + static_cast<int32_t>(Pages_[Depuis - 1].size());
    for (std::size_t p = Depuis; p < Pages_.size(); ++p) {
        Debuts_[p] = debut;
        Derniers_[p] = Pages_[p].back();
        if (ClesValides_) DernieresCles_[p] = ClesPages_[p].back();
        debut += static_cast<int32_t>(Pages_[p].size());
    }
}

void TArticlesPlaces::DecalerDebuts(std::size_t Page, int32_t Decalage) {
    DernierePage_ = 0;
    Derniers_[Page] = Pages_[Page].back();
    if (ClesValides_) {
        // Last keys that do not match the page count are rebuilt from this page, rather than
        // shifted.
        if (DernieresCles_.size() != Pages_.size()) {
            RecalculerDebuts(Page);
            return;
        }
        DernieresCles_[Page] = ClesPages_[Page].back();
    }
    int32_t* debuts = Debuts_.data();
    for (std::size_t q = Page + 1; q < Debuts_.size(); ++q)
        debuts[q] += Decalage;
}

uint32_t TArticlesPlaces::Valeur(int32_t Rang) const {
    // A rank remembered by the last key search; Modifie sets it to 0, and the Rang >= 1 test keeps
    // 0 from matching.
    if (Rang >= 1 && Rang == RangRetenu_) return ArticleRetenu_;
    if (Rang < 1 || Rang > Nombre_) RangRefuse("Valeur", Rang);
    const auto [p, o] = Situer(Rang - 1);
    return Pages_[p][o];
}

void TArticlesPlaces::InsererA(uint32_t Valeur, int32_t Rang) {
    if (Rang < 1 || Rang > Nombre_ + 1) RangRefuse("InsererA", Rang);
    Modifie();
    int64_t cle = 0;
    // A source without a key for Valeur drops all keys, but the value is still inserted.
    if (ClesValides_ && !Source_(Valeur, cle)) AbandonnerCles();
    std::size_t p = 0, o = 0;
    // An empty sequence gets its first page, and rank count + 1 goes after the last value, since
    // Situer only places existing ranks. Any other rank goes before the value now at Rang.
    if (Pages_.empty()) {
        Pages_.emplace_back();
        Pages_.back().reserve(TaillePage_);
        Pages_.back().push_back(Valeur);
    } else if (Rang == Nombre_ + 1) {
        p = Pages_.size() - 1;
        o = Pages_[p].size();
        Pages_[p].push_back(Valeur);
    } else {
        std::tie(p, o) = Situer(Rang - 1);
        Pages_[p].insert(Pages_[p].begin() + static_cast<std::ptrdiff_t>(o), Valeur);
    }
    ++Nombre_;
    if (ClesValides_) {
        try {
            if (ClesPages_.size() < Pages_.size()) ClesPages_.emplace_back();
            ClesPages_[p].insert(ClesPages_[p].begin() + static_cast<std::ptrdiff_t>(o), cle);
            // The place recorded here goes stale when later changes shift the page;
            // RangSelonEntree detects that.
            Hachage_.Ajouter(cle, Valeur, p, o);
        } catch (...) {
            AbandonnerCles();
        }
    }
    // Debuts_ shorter than Pages_ means the first page was just created, which needs
    // RecalculerDebuts.
    if (Pages_[p].size() <= 2 * TaillePage_ && Debuts_.size() == Pages_.size()) {
        // No page was added: the pages after this one start one rank later, nothing else moves.
        DecalerDebuts(p, 1);
        return;
    }
    // The page keeps TaillePage_ values and the rest moves to a new page after it. With 512, a
    // page of 1025 keeps 512 and gives 513, so both stay within the limits.
    if (Pages_[p].size() > 2 * TaillePage_) {
        const auto moitie = static_cast<std::ptrdiff_t>(TaillePage_);
        std::vector<uint32_t> suite(Pages_[p].begin() + moitie, Pages_[p].end());
        std::vector<int64_t> clesSuite;
        if (ClesValides_) clesSuite.assign(ClesPages_[p].begin() + moitie, ClesPages_[p].end());
        Pages_.insert(Pages_.begin() + static_cast<std::ptrdiff_t>(p) + 1, std::move(suite));
        Pages_[p].resize(TaillePage_);
        if (ClesValides_) {
            try {
                ClesPages_.insert(ClesPages_.begin() + static_cast<std::ptrdiff_t>(p) + 1,
                                  std::move(clesSuite));
                ClesPages_[p].resize(TaillePage_);
            } catch (...) {
                AbandonnerCles();
            }
        }
    }
    // The page count changed, so the summaries are rebuilt from p on.
    RecalculerDebuts(p);
}

void TArticlesPlaces::SupprimerA(int32_t Rang) {
    if (Rang < 1 || Rang > Nombre_) RangRefuse("SupprimerA", Rang);
    Modifie();
    const auto [p, o] = Situer(Rang - 1);
    Pages_[p].erase(Pages_[p].begin() + static_cast<std::ptrdiff_t>(o));
    if (ClesValides_) {
        // The hash entry is removed by the departing article's key, before that key is erased.
        Hachage_.Retirer(ClesPages_[p][o]);
        ClesPages_[p].erase(ClesPages_[p].begin() + static_cast<std::ptrdiff_t>(o));
    }
    --Nombre_;
    if (!Pages_[p].empty()) {
        DecalerDebuts(p, -1);
        return;
    }
    // An emptied page goes, so no page is ever empty; the summaries are rebuilt from the page now
    // at p.
    Pages_.erase(Pages_.begin() + static_cast<std::ptrdiff_t>(p));
    if (ClesValides_) ClesPages_.erase(ClesPages_.begin() + static_cast<std::ptrdiff_t>(p));
    RecalculerDebuts(p);
}

void TArticlesPlaces::Vider() noexcept {
    Modifie();
    Pages_.clear();
    Debuts_.clear();
    Derniers_.clear();
    DernierePage_ = 0;
    Nombre_ = 0;
    ClesPages_.clear();
    DernieresCles_.clear();
    Hachage_.Vider();
    // An empty sequence lacks no key, so keys are on again whenever a source is set.
    ClesValides_ = static_cast<bool>(Source_);
}

void TArticlesPlaces::Remplacer(const std::vector<uint32_t>& Valeurs) {
    std::vector<std::vector<uint32_t>> pages;
    // Pages are built aside, each full but the last, so a throw here changes nothing. For example,
    // 1100 values with 512 give pages of 512, 512 and 76.
    for (std::size_t i = 0; i < Valeurs.size(); i += TaillePage_) {
        const std::size_t fin = std::min(Valeurs.size(), i + TaillePage_);
        pages.emplace_back(Valeurs.begin() + static_cast<std::ptrdiff_t>(i),
                           Valeurs.begin() + static_cast<std::ptrdiff_t>(fin));
    }
    Modifie();
    Pages_ = std::move(pages);
    Nombre_ = static_cast<int32_t>(Valeurs.size());
    // Marked off before RecalculerDebuts so that it leaves the old key pages alone;
    // ReconstruireCles then takes every key again.
    ClesValides_ = false;
    RecalculerDebuts(0);
    ReconstruireCles();
}

void TArticlesPlaces::ActiverCles(SourceCles Source) {
    Source_ = std::move(Source);
    ReconstruireCles();
}

void TArticlesPlaces::AbandonnerCles() noexcept {
    RangCleAbsente_ = 0;
    ClesValides_ = false;
    ClesPages_.clear();
    DernieresCles_.clear();
    Hachage_.Vider();
}

void TArticlesPlaces::ReconstruireCles() {
    AbandonnerCles();
    if (!Source_) return;
    try {
        // Keys are read into locals, and a missing one returns with keys already off. They are
        // moved in, and ClesValides_ set, only after all keys and hash entries are in place.
        std::vector<std::vector<int64_t>> cles(Pages_.size());
        std::vector<int64_t> dernieres(Pages_.size());
        for (std::size_t p = 0; p < Pages_.size(); ++p) {
            cles[p].resize(Pages_[p].size());
            for (std::size_t o = 0; o < Pages_[p].size(); ++o)
                if (!Source_(Pages_[p][o], cles[p][o])) return;
            dernieres[p] = cles[p].back();
        }
        Hachage_.Reserver(static_cast<std::size_t>(Nombre_));
        for (std::size_t p = 0; p < Pages_.size(); ++p)
            for (std::size_t o = 0; o < Pages_[p].size(); ++o)
                Hachage_.Ajouter(cles[p][o], Pages_[p][o], p, o);
        ClesPages_ = std::move(cles);
        DernieresCles_ = std::move(dernieres);
        ClesValides_ = true;
    } catch (const std::bad_alloc&) {
        Hachage_.Vider();  // without keys the searches read the values
    }
}

std::pair<std::size_t, std::size_t> TArticlesPlaces::SituerCle(int64_t Cle) const {
    const std::size_t p = PremiereCleNonAvant(DernieresCles_.data(), DernieresCles_.size(), Cle);
    if (p == Pages_.size()) return {p, 0};
    // The page's last key is known not to be below Cle.
    const std::vector<int64_t>& cles = ClesPages_[p];
    // The last key is known not to be below, so only size - 1 keys are searched. Page keys {3, 5,
    // 8} with Cle 6 search {3, 5} and answer offset 2.
    return {p, PremiereCleNonAvant(cles.data(), cles.size() - 1, Cle)};
}

int32_t TArticlesPlaces::RangSelonEntree(const TTableHachageCles::Entree* E) const noexcept {
    if (E == nullptr || E->Article == TTableHachageCles::kAucun) return 0;
    const std::size_t page = TTableHachageCles::Page(E);
    const std::size_t decalage = TTableHachageCles::Decalage(E);
    // A recorded place counts only while the same article is still there; otherwise the caller
    // falls back to the binary search.
    if (page >= Pages_.size() || decalage >= Pages_[page].size() || Pages_[page][decalage] != E->Article)
        return 0;
    DernierePage_ = page;
    return Debuts_[page] + static_cast<int32_t>(decalage) + 1;
}

int32_t TArticlesPlaces::PremierRangCleNonAvant(int64_t Cle, uint32_t& Precedent, uint32_t& Suivant) const {
    TTableHachageCles::Entree* entree = Hachage_.Trouver(Cle);
    if (const int32_t rang = RangSelonEntree(entree); rang > 0) {
        // One article holds the key and is still where it was last seen: the keys before it are below.
        Precedent = kAucun;
        Suivant = entree->Article;
        RangRetenu_ = rang;
        ArticleRetenu_ = Suivant;
        return rang;
    }
    const auto [p, o] = SituerCle(Cle);
    // Every key is below Cle, so the answer is the rank after the last, remembered as an absent
    // key for the pair search.
    if (p == Pages_.size()) {
        Precedent = Pages_.empty() ? kAucun : Pages_.back().back();
        Suivant = kAucun;
        CleAbsente_ = Cle;
        RangCleAbsente_ = Nombre_ + 1;
        return Nombre_ + 1;
    }
    // Points the hash entry at the place just found, so the next search for this key takes the
    // fast path.
    if (entree != nullptr && Hachage_.NombreArticles(entree) == 1 && ClesPages_[p][o] == Cle)
        TTableHachageCles::Retenir(entree, Pages_[p][o], p, o);
    DernierePage_ = p;
    Suivant = Pages_[p][o];
    Precedent = o > 0 ? Pages_[p][o - 1] : (p > 0 ? Pages_[p - 1].back() : kAucun);
    RangRetenu_ = Debuts_[p] + static_cast<int32_t>(o) + 1;
    ArticleRetenu_ = Suivant;
    // The key found is above Cle, so no article holds Cle, and this rank is remembered for
    // PremierRangPaireNonAvant.
    if (ClesPages_[p][o] != Cle) {
        CleAbsente_ = Cle;
        RangCleAbsente_ = RangRetenu_;
    }
    return RangRetenu_;
}

namespace {
// The first place of (Cles, Articles)[0..n) whose pair is not below (Cle, Article) (n when none).
std::size_t PremierePaireNonAvant(const int64_t* Cles, const uint32_t* Articles, std::size_t n, int64_t Cle,
                                  uint32_t Article) noexcept {
    const auto avant = [&](std::size_t i) {
        // Pairs order by key, then by article number: (5, 2) is below (5, 7), while (6, 0) is not.
        return Cles[i] < Cle || (Cles[i] == Cle && Articles[i] < Article);
    };
    if (n == 0) return 0;
    std::size_t base = 0;
    while (n > 1) {
        const std::size_t moitie = n / 2;
        base = avant(base + moitie) ? base + moitie : base;
        n -= moitie;
    }
    return base + (avant(base) ? 1 : 0);
}
}  // namespace

int32_t TArticlesPlaces::PremierRangPaireNonAvant(int64_t Cle, uint32_t Article) const {
    // No article holds Cle: the pairs below (Cle, Article) are those whose key is below Cle.
    if (RangCleAbsente_ != 0 && CleAbsente_ == Cle) return RangCleAbsente_;
    // The page summaries give each page's last pair, and the answer is the first page whose last
    // pair is not below (Cle, Article).
    const std::size_t p =
        PremierePaireNonAvant(DernieresCles_.data(), Derniers_.data(), Pages_.size(), Cle, Article);
    if (p == Pages_.size()) return Nombre_ + 1;
    // The page's last pair is known not to be below.
    const std::size_t o =
        PremierePaireNonAvant(ClesPages_[p].data(), Pages_[p].data(), Pages_[p].size() - 1, Cle, Article);
    DernierePage_ = p;
    return Debuts_[p] + static_cast<int32_t>(o) + 1;
}

std::vector<uint32_t> TArticlesPlaces::Aplatir() const {
    std::vector<uint32_t> valeurs;
    valeurs.reserve(static_cast<std::size_t>(Nombre_));
    for (const std::vector<uint32_t>& page : Pages_)
        valeurs.insert(valeurs.end(), page.begin(), page.end());
    return valeurs;
}

std::unique_ptr<TTableauIndices> TArticlesPlaces::FormeFlux() const {
    // Pushes every value, in rank order, into a fresh array with pages of 512.
    auto tableau = std::make_unique<TTableauIndices>(kTaillePageFlux);
    for (const std::vector<uint32_t>& page : Pages_)
        for (const uint32_t valeur : page)
            tableau->Empiler(valeur);
    return tableau;
}

/*
 * Keeps a sequence of 32-bit values addressed by 1-based rank, split into pages so that an
 * insertion or removal shifts only one page. Debuts_ holds each page's first 0-based rank and
 * Derniers_ its last value. After every change, both are rebuilt from the changed page onward.
 * Situer finds a rank's page by binary search over Debuts_, trying first the page it found last.
 * Pages never stay empty, and a page grown past twice kPage is split in two.
 */
#include "dataengines/objectdb/articles_places.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>

#include "foundation/containers/tableau_indices.h"

namespace {
// Page size of the TTableauIndices built by FormeFlux.
constexpr int32_t kTaillePageFlux = 512;

[[noreturn]] void RangRefuse(const char* Operation, int32_t Rang) {
    throw std::out_of_range(std::string("TArticlesPlaces.") + Operation + " : rang " + std::to_string(Rang));
}
}  // namespace

std::pair<std::size_t, std::size_t> TArticlesPlaces::Situer(int32_t r) const {
    // A rank inside the cached page is found without a search.
    if (DernierePage_ < Pages_.size()) {
        const int32_t debut = Debuts_[DernierePage_];
        if (r >= debut && r - debut < static_cast<int32_t>(Pages_[DernierePage_].size()))
            return {DernierePage_, static_cast<std::size_t>(r - debut)};
    }
    // upper_bound gives the first page starting after r, so the page before it holds r. With
    // starts {0, 300, 600} and r = 450, the result is page 1, offset 150.
    const auto page = std::upper_bound(Debuts_.begin(), Debuts_.end(), r) - Debuts_.begin() - 1;
    DernierePage_ = static_cast<std::size_t>(page);
    return {static_cast<std::size_t>(page),
            static_cast<std::size_t>(r - Debuts_[static_cast<std::size_t>(page)])};
}

void TArticlesPlaces::RecalculerDebuts(std::size_t Depuis) {
    Debuts_.resize(Pages_.size());
    Derniers_.resize(Pages_.size());
    // The cached page is reset because page numbers may have shifted.
    DernierePage_ = 0;
    // Pages before Depuis keep their starts, and counting resumes after the previous page.
    int32_t debut = Depuis == 0 ? 0 : Debuts_[Depuis - 1] + static_cast<int32_t>(Pages_[Depuis - 1].size());
    for (std::size_t p = Depuis; p < Pages_.size(); ++p) {
        Debuts_[p] = debut;
        // This needs every page to be non-empty, which SupprimerA ensures by removing emptied
        // pages.
        Derniers_[p] = Pages_[p].back();
        debut += static_cast<int32_t>(Pages_[p].size());
    }
}

uint32_t TArticlesPlaces::Valeur(int32_t Rang) const {
    if (Rang < 1 || Rang > Nombre_) RangRefuse("Valeur", Rang);
    const auto [p, o] = Situer(Rang - 1);
    return Pages_[p][o];
}

void TArticlesPlaces::InsererA(uint32_t Valeur, int32_t Rang) {
    if (Rang < 1 || Rang > Nombre_ + 1) RangRefuse("InsererA", Rang);
    std::size_t p = 0;
    if (Pages_.empty()) {
        Pages_.emplace_back();
        Pages_.back().reserve(kPage);
        Pages_.back().push_back(Valeur);
    } else if (Rang == Nombre_ + 1) {
        p = Pages_.size() - 1;
        Pages_[p].push_back(Valeur);
    } else {
        std::size_t o = 0;
        std::tie(p, o) = Situer(Rang - 1);
        Pages_[p].insert(Pages_[p].begin() + static_cast<std::ptrdiff_t>(o), Valeur);
    }
    // The first kPage values stay, and the rest become a new page right after, so both halves hold
    // at least kPage values.
    if (Pages_[p].size() > 2 * kPage) {
        std::vector<uint32_t> suite(Pages_[p].begin() + static_cast<std::ptrdiff_t>(kPage), Pages_[p].end());
        Pages_[p].resize(kPage);
        Pages_.insert(Pages_.begin() + static_cast<std::ptrdiff_t>(p) + 1, std::move(suite));
    }
    ++Nombre_;
    RecalculerDebuts(p);
}

void TArticlesPlaces::SupprimerA(int32_t Rang) {
    if (Rang < 1 || Rang > Nombre_) RangRefuse("SupprimerA", Rang);
    const auto [p, o] = Situer(Rang - 1);
    Pages_[p].erase(Pages_[p].begin() + static_cast<std::ptrdiff_t>(o));
    if (Pages_[p].empty()) Pages_.erase(Pages_.begin() + static_cast<std::ptrdiff_t>(p));
    --Nombre_;
    // When the page was removed, p now names the page that followed it (or the end), and the
    // starts are recomputed from there.
    RecalculerDebuts(p);
}

void TArticlesPlaces::Vider() noexcept {
    Pages_.clear();
    Debuts_.clear();
    Derniers_.clear();
    DernierePage_ = 0;
    Nombre_ = 0;
}

void TArticlesPlaces::Remplacer(const std::vector<uint32_t>& Valeurs) {
    std::vector<std::vector<uint32_t>> pages;
    // Values are cut into full pages of kPage, with the last page holding the remainder. An empty
    // vector leaves no pages.
    for (std::size_t i = 0; i < Valeurs.size(); i += kPage) {
        const std::size_t fin = std::min(Valeurs.size(), i + kPage);
        pages.emplace_back(Valeurs.begin() + static_cast<std::ptrdiff_t>(i),
                           Valeurs.begin() + static_cast<std::ptrdiff_t>(fin));
    }
    Pages_ = std::move(pages);
    Nombre_ = static_cast<int32_t>(Valeurs.size());
    RecalculerDebuts(0);
}

std::vector<uint32_t> TArticlesPlaces::Aplatir() const {
    std::vector<uint32_t> valeurs;
    valeurs.reserve(static_cast<std::size_t>(Nombre_));
    for (const std::vector<uint32_t>& page : Pages_)
        valeurs.insert(valeurs.end(), page.begin(), page.end());
    return valeurs;
}

std::unique_ptr<TTableauIndices> TArticlesPlaces::FormeFlux() const {
    auto tableau = std::make_unique<TTableauIndices>(kTaillePageFlux);
    for (const std::vector<uint32_t>& page : Pages_)
        for (const uint32_t valeur : page)
            tableau->Empiler(valeur);
    return tableau;
}

// The record pages of an Xi table, allocated in blocks of several pages.
//
// A table's records live in pages of one size, numbered from 0, appended one at a time as record numbers
// grow and removed from the end as they empty (xi.h). The memory behind them is taken in blocks of
// consecutive pages: a new block holds as many pages as the table already has (1, 1, 2, 4, ...), at most
// kOctetsParBlocMax bytes' worth (and at least one page), so that a large table makes few allocations and a
// small one keeps little spare room. A page keeps its address until it is removed; a block is freed when
// its first page is removed, and a block whose pages are all gone is not kept for later.
//
// Page bytes are not initialised: the table writes a record slot whole before it ever reads it (it copies
// the record in when the slot is taken, and zero-fills it when the record is deleted), so that a fresh page
// is touched only as its slots are taken.
//
// Part of the table's private state (see xi.h); not used by callers of the store.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace detail {

class PagesXi {
  public:
    static constexpr std::size_t kOctetsParBlocMax = std::size_t{4} << 20;

    // REQUIRES: TaillePage > 0.
    explicit PagesXi(std::size_t TaillePage) : taillePage_(TaillePage) {}
    PagesXi(const PagesXi&) = delete;
    PagesXi& operator=(const PagesXi&) = delete;

    // Appends a page (its bytes not initialised) and answers its address, with its occupied count 0.
    // Exhausted memory raises std::bad_alloc and changes nothing.
    unsigned char* Ajouter();
    // Removes the last page. REQUIRES: Nombre() > 0.
    void RetirerDerniere();

    std::size_t Nombre() const { return adresses_.size(); }
    // The address of every page, page 0 first (Nombre() entries).
    unsigned char* const* Adresses() const { return adresses_.data(); }
    // The occupied slots of page p (p < Nombre()), kept by the table.
    std::uint32_t& Occupes(std::size_t p) { return occupes_[p]; }
    std::uint32_t Occupes(std::size_t p) const { return occupes_[p]; }
    std::uint32_t& DerniereOccupes() { return occupes_.back(); }

    // For tests: the blocks allocated and the pages they can hold in all.
    std::size_t NombreBlocs() const { return blocs_.size(); }
    std::size_t PagesAllouees() const;

  private:
    struct Bloc {
        std::unique_ptr<unsigned char[]> Memoire;
        std::size_t Pages = 0;     // pages the block can hold
        std::size_t Premiere = 0;  // number of its first page
    };

    std::size_t taillePage_;
    std::vector<Bloc> blocs_;
    std::vector<unsigned char*> adresses_;
    std::vector<std::uint32_t> occupes_;
};

inline unsigned char* PagesXi::Ajouter() {
    // Room in the vectors first, so that a failure leaves everything as it was.
    adresses_.reserve(adresses_.size() + 1);
    occupes_.reserve(occupes_.size() + 1);
    const std::size_t n = adresses_.size();
    if (blocs_.empty() || n >= blocs_.back().Premiere + blocs_.back().Pages) {
        const std::size_t maximum = std::max<std::size_t>(1, kOctetsParBlocMax / taillePage_);
        const std::size_t pages = std::clamp<std::size_t>(n, 1, maximum);
        blocs_.reserve(blocs_.size() + 1);
        // Not value-initialised: see the header.
        blocs_.push_back(
            Bloc{std::unique_ptr<unsigned char[]>(new unsigned char[pages * taillePage_]), pages, n});
    }
    const Bloc& bloc = blocs_.back();
    unsigned char* page = bloc.Memoire.get() + (n - bloc.Premiere) * taillePage_;
    adresses_.push_back(page);
    occupes_.push_back(0);
    return page;
}

inline void PagesXi::RetirerDerniere() {
    adresses_.pop_back();
    occupes_.pop_back();
    if (!blocs_.empty() && blocs_.back().Premiere >= adresses_.size()) blocs_.pop_back();
}

inline std::size_t PagesXi::PagesAllouees() const {
    std::size_t pages = 0;
    for (const Bloc& b : blocs_)
        pages += b.Pages;
    return pages;
}

}  // namespace detail

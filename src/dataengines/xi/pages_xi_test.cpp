#include "dataengines/xi/pages_xi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using detail::PagesXi;

// The pages of one block lie one after the other; a new block holds as many pages as there are before it.
TEST(PagesXi, PagesComeInBlocksThatDoubleUpToTheirLimit) {
    constexpr std::size_t kTaille = 1000;
    PagesXi pages(kTaille);
    std::vector<unsigned char*> adresses;
    for (int i = 0; i < 16; ++i) {
        adresses.push_back(pages.Ajouter());
        // Every byte of a page can be written (the sanitizer build checks the bounds).
        std::memset(adresses.back(), i, kTaille);
        EXPECT_EQ(pages.Occupes(pages.Nombre() - 1), 0u);
    }
    ASSERT_EQ(pages.Nombre(), 16u);
    // Blocks of 1, 1, 2, 4, 8 pages: pages 2-3, 4-7 and 8-15 are neighbours.
    EXPECT_EQ(pages.NombreBlocs(), 5u);
    EXPECT_EQ(pages.PagesAllouees(), 16u);
    for (std::size_t p : {3u, 5u, 6u, 7u, 9u, 15u})
        EXPECT_EQ(adresses[p], adresses[p - 1] + kTaille) << p;
    for (std::size_t p = 0; p < 16; ++p) {
        EXPECT_EQ(pages.Adresses()[p], adresses[p]);
        EXPECT_EQ(adresses[p][0], static_cast<unsigned char>(p)) << "pages never overlap";
        EXPECT_EQ(adresses[p][kTaille - 1], static_cast<unsigned char>(p));
    }

    // Large pages: a block never holds more than its byte limit, and always one page.
    PagesXi grandes(PagesXi::kOctetsParBlocMax / 4);
    for (int i = 0; i < 12; ++i)
        grandes.Ajouter();
    EXPECT_EQ(grandes.PagesAllouees(), 12u);
    EXPECT_EQ(grandes.NombreBlocs(), 5u) << "1, 1, 2, 4, 4";
    PagesXi enormes(PagesXi::kOctetsParBlocMax * 2);
    enormes.Ajouter();
    enormes.Ajouter();
    EXPECT_EQ(enormes.NombreBlocs(), 2u);
}

// Removed from the end, a block goes when its first page goes; the pages before keep their place and
// their bytes; pages added again start a new block.
TEST(PagesXi, RemovingPagesFreesTheirBlocksAndKeepsTheOthersInPlace) {
    PagesXi pages(64);
    std::vector<unsigned char*> adresses;
    for (int i = 0; i < 8; ++i) {
        adresses.push_back(pages.Ajouter());
        std::memset(adresses.back(), 'a' + i, 64);
        pages.Occupes(static_cast<std::size_t>(i)) = static_cast<std::uint32_t>(i + 1);
    }
    EXPECT_EQ(pages.NombreBlocs(), 4u);  // 1, 1, 2, 4
    pages.RetirerDerniere();
    EXPECT_EQ(pages.NombreBlocs(), 4u) << "pages 4-6 still use the last block";
    EXPECT_EQ(pages.DerniereOccupes(), 7u);
    for (int i = 0; i < 3; ++i)
        pages.RetirerDerniere();
    EXPECT_EQ(pages.Nombre(), 4u);
    EXPECT_EQ(pages.NombreBlocs(), 3u);
    for (std::size_t p = 0; p < 4; ++p) {
        EXPECT_EQ(pages.Adresses()[p], adresses[p]);
        EXPECT_EQ(adresses[p][63], 'a' + p);
        EXPECT_EQ(pages.Occupes(p), p + 1);
    }
    pages.Ajouter();
    EXPECT_EQ(pages.NombreBlocs(), 4u);
    EXPECT_EQ(pages.PagesAllouees(), 8u) << "a new block of four pages";
    while (pages.Nombre() > 0)
        pages.RetirerDerniere();
    EXPECT_EQ(pages.NombreBlocs(), 0u);
    EXPECT_EQ(pages.PagesAllouees(), 0u);
}

}  // namespace

#include "webserver/http/memoire_reponses.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The answers' memory (MiB) is bounded at 10: those whose peers hold back bytes are dropped, the longest
// silent first, until the rest fits; a peer that holds back nothing and the answer just started never are.
TEST(MemoireReponses, LesPairsSilencieuxLesPlusAnciensSontLachesDAbord) {
    constexpr std::int64_t Mo = 1024 * 1024;
    struct TCas {
        const char* Nom;
        std::int64_t Borne;
        std::vector<TReponseTenue> Tenues;  // Octets in MiB, DernierePrise in seconds
        std::vector<std::size_t> Lachees;
    };
    const TCas cas[] = {
        {"within the bound", 10, {{4, 0, true, false}, {6, 1, true, false}}, {}},
        {"no bound", 0, {{40, 0, true, false}}, {}},
        {"the longest silent first",
         10,
         {{4, 5, true, false}, {4, 2, true, false}, {4, 9, true, false}},
         {1}},
        {"as many as needed, oldest first",
         10,
         {{5, 7, true, false}, {5, 3, true, false}, {5, 1, true, false}, {5, 8, true, false}},
         {2, 1}},
        {"a tie goes by order", 10, {{6, 4, true, false}, {6, 4, true, false}}, {0}},
        {"readers that hold back nothing stay",
         10,
         {{8, 0, false, false}, {8, 5, true, false}, {8, 1, false, false}},
         {1}},
        {"the answer just started is spared", 10, {{8, 0, true, true}, {8, 5, true, false}}, {1}},
        {"over the bound with none to drop", 10, {{8, 0, false, false}, {8, 0, true, true}}, {}},
        {"a large silent one frees room for many",
         10,
         {{2, 6, true, false}, {2, 7, true, false}, {9, 1, true, false}},
         {2}},
    };
    for (const TCas& c : cas) {
        std::vector<TReponseTenue> tenues = c.Tenues;
        for (TReponseTenue& t : tenues) {
            t.Octets *= Mo;
            t.DernierePrise *= 1000;
        }
        EXPECT_EQ(ReponsesALacher(tenues, c.Borne * Mo), c.Lachees) << c.Nom;
    }
}

}  // namespace

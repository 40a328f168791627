#include "webserver/http/memoire_reponses.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The answers' memory (MiB) is bounded at 10. Non-readers (peers that took less than kPrisLecteur since
// their answer started and nothing after their system's first bytes) are dropped, the answer started first
// first, until the rest fits; a reader never is, however long ago its answer started or its peer last took
// bytes, and neither is a peer that holds back nothing or the answer just started. Debut in seconds on the
// server's clock (the answers' times), Pris in KiB.
TEST(MemoireReponses, LesNonLecteursSontLachesJamaisLesLecteurs) {
    constexpr std::int64_t Mo = 1024 * 1024;
    constexpr std::int64_t Lecteur = kPrisLecteur / 1024;
    struct TCas {
        const char* Nom;
        std::int64_t Borne;
        std::int64_t Entrante;  // MiB of an answer about to start
        std::vector<TReponseTenue> Tenues;  // Octets in MiB
        std::vector<std::size_t> Lachees;
    };
    const TCas cas[] = {
        {"within the bound", 10, 0, {{4, 0, 0, false, true, false}, {6, 1, 0, false, true, false}}, {}},
        {"no bound", 0, 0, {{40, 0, 0, false, true, false}}, {}},
        {"the answer started first goes first",
         10,
         0,
         {{4, 5, 0, false, true, false}, {4, 2, 4, false, true, false}, {4, 9, 0, false, true, false}},
         {1}},
        {"as many as needed, oldest first",
         10,
         0,
         {{5, 7, 0, false, true, false},
          {5, 3, 0, false, true, false},
          {5, 1, 0, false, true, false},
          {5, 8, 0, false, true, false}},
         {2, 1}},
        {"a tie goes by order", 10, 0, {{6, 4, 0, false, true, false}, {6, 4, 0, false, true, false}}, {0}},
        // The readers' answers started long before, and their peers may have taken nothing for a minute:
        // the young non-reader goes, and then the bound is passed with none left to drop.
        {"a reader that took its share is never chosen",
         10,
         0,
         {{5, 0, Lecteur, false, true, false}, {5, 1, 900, false, true, false}, {5, 60, 8, false, true, false}},
         {2}},
        {"a reader seen taking after its first bytes is never chosen",
         10,
         0,
         {{5, 0, 8, true, true, false}, {5, 30, 8, false, true, false}, {5, 60, 0, false, true, false}},
         {1}},
        {"just under its share, a peer has taken what its system holds unread",
         10,
         0,
         {{8, 0, Lecteur - 1, false, true, false}, {8, 5, 0, false, true, false}},
         {0}},
        {"only readers: none", 10, 0, {{8, 0, Lecteur, false, true, false}, {8, 1, 0, true, true, false}}, {}},
        {"peers that hold back nothing stay",
         10,
         0,
         {{8, 0, 0, false, false, false}, {8, 5, 0, false, true, false}, {8, 1, 0, false, false, false}},
         {1}},
        {"the answer just started is spared", 10, 0, {{8, 0, 0, false, true, true}, {8, 5, 0, false, true, false}}, {1}},
        {"a large non-reader frees room for many",
         10,
         0,
         {{2, 6, 0, false, true, false}, {2, 7, 0, false, true, false}, {9, 1, 0, false, true, false}},
         {2}},
        // Room for an answer about to start: non-readers go until it fits; readers stay even when it cannot.
        {"room for a new answer", 10, 4, {{4, 0, 0, false, true, false}, {4, 1, 0, false, true, false}}, {0}},
        {"a new answer beside readers only", 10, 4, {{4, 0, Lecteur, false, true, false}, {4, 1, 0, true, true, false}}, {}},
        {"a new answer that fits", 10, 2, {{4, 0, 0, false, true, false}, {4, 1, 0, false, true, false}}, {}},
    };
    for (const TCas& c : cas) {
        std::vector<TReponseTenue> tenues = c.Tenues;
        for (TReponseTenue& t : tenues) {
            t.Octets *= Mo;
            t.Debut = 1000000 + t.Debut * 1000;
            t.Pris *= 1024;
        }
        EXPECT_EQ(ReponsesALacher(tenues, c.Borne * Mo, c.Entrante * Mo), c.Lachees) << c.Nom;
    }
}

}  // namespace

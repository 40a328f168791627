#include "platform/fuzz_pilote.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Octets = TMutationFuzz::Octets;

// The seeds every description is tried on: empty, no longer than the leading bytes, longer.
const std::vector<Octets> kGraines = {{}, {9}, {9, 8}, {9, 8, 7}, Octets(40, 0x55)};

bool CommencePar(const Octets& d, const Octets& tete) {
    return d.size() >= tete.size() && std::equal(tete.begin(), tete.end(), d.begin());
}

}  // namespace

// The leading selector bytes are never touched and the cap holds, whatever the mix of mutations; the
// target's own mutation is called with a position past the leading bytes.
TEST(MuterFuzz, KeepsLeadingBytesAndCap) {
    struct Cas {
        std::size_t entete;
        bool morceaux;
        bool speciale;
        std::size_t tailleMax;
    };
    const Cas cas[] = {{0, false, false, 0},
                       {1, false, true, 0},
                       {2, true, false, 0},
                       {2, true, true, 45},
                       {4, true, true, 40}};
    for (const Cas& c : cas) {
        TMutationFuzz m;
        m.Entete = c.entete;
        m.Interessants = {0x00, 0xFF};
        if (c.morceaux) m.Morceaux = {"abc", "\r\n"};
        int appels = 0;
        if (c.speciale)
            m.Speciale = [&](Octets& d, std::size_t at, std::mt19937&) {
                ++appels;
                EXPECT_GE(at, std::min(c.entete, d.size()));
                EXPECT_LE(at, d.size());
                if (at == d.size()) {
                    EXPECT_LE(d.size(), c.entete);
                }
                d.insert(d.begin() + static_cast<std::ptrdiff_t>(at), 20, 0x11);  // grows past the cap
            };
        m.TailleMax = c.tailleMax;
        std::mt19937 aleatoire(3);
        for (const Octets& g : kGraines) {
            const Octets tete(g.begin(),
                              g.begin() + static_cast<std::ptrdiff_t>(std::min(c.entete, g.size())));
            for (int i = 0; i < 500; ++i) {
                const Octets d = MuterFuzz(m, g, aleatoire);
                ASSERT_TRUE(CommencePar(d, tete)) << "entete " << c.entete << ", graine de " << g.size();
                if (c.tailleMax != 0) {
                    ASSERT_LE(d.size(), c.tailleMax);
                }
            }
        }
        EXPECT_EQ(appels > 0, c.speciale);
    }
}

// Every kind of mutation is drawn: the fragments and the target's own mutation among the others, and an
// input left unchanged is the exception.
TEST(MuterFuzz, DrawsEveryKind) {
    TMutationFuzz m;
    m.Morceaux = {"<<>>"};
    int speciales = 0;
    m.Speciale = [&](Octets&, std::size_t, std::mt19937&) { ++speciales; };
    const Octets graine(32, 'a');
    std::mt19937 aleatoire(5);
    int morceaux = 0, inchangees = 0;
    for (int i = 0; i < 1000; ++i) {
        const Octets d = MuterFuzz(m, graine, aleatoire);
        morceaux += std::search(d.begin(), d.end(), m.Morceaux[0].begin(), m.Morceaux[0].end()) != d.end();
        inchangees += d == graine;
    }
    EXPECT_GT(morceaux, 100);
    EXPECT_GT(speciales, 100);
    EXPECT_LT(inchangees, 300);  // only the rounds that all went to the target's own (here empty) mutation
}

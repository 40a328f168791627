// Merging courses into blocks of the week grid, and the runs of marked places.
#include "webserver/compose/grille_semaine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

struct Bloc {
    std::int32_t Debut;
    std::int32_t Fin;
    std::uint32_t Cours;
    std::uint32_t Nombre;
    bool operator==(const Bloc&) const = default;
};

std::vector<Bloc> Blocs(const TGrilleSemaine& g) {
    std::vector<Bloc> blocs;
    for (std::int32_t p = 0; p < g.NombrePlaces(); ++p) {
        const TCelluleGrille& c = g.Cellule(p);
        if (c.NombreCours != 0 && c.Debut == p) blocs.push_back({c.Debut, c.Fin, c.Cours, c.NombreCours});
    }
    return blocs;
}

struct Placement {
    std::int32_t Place, Duree;
    std::uint32_t Cours;
};

TEST(GrilleSemaine, BlocsQuelQueSoitLOrdre) {
    struct Cas {
        const char* Nom;
        std::vector<Placement> Cours;
        std::vector<Bloc> Attendu;
    };
    const std::vector<Cas> cas = {
        {"seul", {{2, 3, 7}}, {{2, 4, 7, 1}}},
        {"deux qui se chevauchent", {{2, 3, 7}, {3, 2, 8}}, {{2, 4, 0, 2}}},
        {"bout a bout", {{2, 2, 7}, {4, 2, 8}}, {{2, 3, 7, 1}, {4, 5, 8, 1}}},
        // A and B apart, C overlapping both: one block from A's first to B's last place.
        {"chaine A-B-C", {{1, 2, 1}, {5, 2, 2}, {2, 4, 3}}, {{1, 6, 0, 3}}},
        {"inclus", {{0, 6, 1}, {2, 1, 2}, {3, 1, 3}}, {{0, 5, 0, 3}}},
    };
    for (const Cas& c : cas) {
        std::vector<Placement> ordre = c.Cours;
        std::sort(ordre.begin(), ordre.end(), [](auto& a, auto& b) { return a.Cours < b.Cours; });
        do {
            TGrilleSemaine g(2, 10);
            for (const Placement& p : ordre)
                EXPECT_TRUE(g.Placer(p.Place, p.Duree, p.Cours));
            EXPECT_EQ(Blocs(g), c.Attendu) << c.Nom;
        } while (std::next_permutation(ordre.begin(), ordre.end(),
                                       [](auto& a, auto& b) { return a.Cours < b.Cours; }));
    }
}

TEST(GrilleSemaine, EntreeHorsSemaineNeDebordeJamais) {
    TGrilleSemaine g(2, 10);
    EXPECT_FALSE(g.Placer(20, 2, 1));  // the not-placed value
    EXPECT_FALSE(g.Placer(-1, 2, 2));
    EXPECT_FALSE(g.Placer(3, 0, 3));
    EXPECT_TRUE(g.Placer(18, 50, 4));  // runs past the week: cut to its last place
    EXPECT_TRUE(g.Placer(19, 0x7fffffff, 5));
    EXPECT_EQ(Blocs(g), (std::vector<Bloc>{{18, 19, 0, 2}}));
    g.Marquer(-5, 2);
    g.Marquer(19, 400);
    std::string d, f;
    g.RunsMarques(d, f);
    EXPECT_EQ(d, "0!!19!!");
    EXPECT_EQ(f, "2!!19!!");
}

TEST(GrilleSemaine, RunsParJour) {
    TGrilleSemaine g(3, 4);
    std::string d, f;
    g.RunsMarques(d, f);
    EXPECT_EQ(d, "");
    g.Marquer(3, 5);    // day 0's last place and the first two of day 1: two runs
    g.Marquer(11, 11);  // only the last place of day 2
    g.RunsMarques(d, f);
    EXPECT_EQ(d, "3!!4!!11!!");
    EXPECT_EQ(f, "3!!5!!11!!");
}

}  // namespace

/*
 * Checks TTableauDomaine against its header: new sets are empty, and Remplir overwrites every
 * slot, written ones included. Ecrire and Lire copy the whole packed value, and bad indices or
 * counts raise ERangeError without changing the array or the output argument.
 */
#include "foundation/containers/arrays/tableau_domaine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "foundation/containers/ensemble_erreur.h"

namespace {

TypeDomaineHebdomadaire Domaine(std::initializer_list<int32_t> semaines) {
    TypeDomaineHebdomadaire d;
    for (int32_t s : semaines)
        d.Inclure(s);
    return d;
}

std::vector<TypeDomaineHebdomadaire> Contenu(const TTableauDomaine& t, int32_t nombre) {
    // Starts each output slot at the set holding week 9, so a Lire that failed to overwrite it
    // shows up as a mismatch rather than passing as an empty set.
    std::vector<TypeDomaineHebdomadaire> c(static_cast<size_t>(nombre), Domaine({9}));
    for (int32_t i = 0; i < nombre; ++i)
        t.Lire(i, c[static_cast<size_t>(i)]);
    return c;
}

TEST(TTableauDomaine, CreateGivesEmptySetsThatRemplirMakesEqual) {
    TTableauDomaine t(3);
    EXPECT_EQ(t.ClassName(), "TTableauDomaine");
    EXPECT_EQ(Contenu(t, 3), std::vector<TypeDomaineHebdomadaire>(3, Domaine({})));

    const TypeDomaineHebdomadaire d = Domaine({1, 2, 3, 7, 52});
    // Writes one slot first, so the check below proves Remplir replaces written values too, not
    // only empty ones.
    t.Ecrire(1, Domaine({40}));
    t.Remplir(d);
    EXPECT_EQ(Contenu(t, 3), std::vector<TypeDomaineHebdomadaire>(3, d));

    // A zero-length array: Remplir has nothing to fill and does not throw, while every index, even
    // 0, is out of range.
    TTableauDomaine vide(0);
    vide.Remplir(d);
    TypeDomaineHebdomadaire lu;
    EXPECT_THROW(vide.Lire(0, lu), ERangeError);
}

TEST(TTableauDomaine, EcrireCopiesTheWholeSevenBytes) {
    TTableauDomaine t(4);
    TypeDomaineHebdomadaire brut;
    brut.Octets = {0xFF, 0x01, 0x80, 0x00, 0x7E, 0x10, 0xFF};  // weeks 0 and 53 to 55 included
    t.Ecrire(3, brut);
    t.Ecrire(0, Domaine({5}));
    EXPECT_EQ(Contenu(t, 4),
              (std::vector<TypeDomaineHebdomadaire>{Domaine({5}), Domaine({}), Domaine({}), brut}));

    // Filling from one of its own elements.
    TypeDomaineHebdomadaire copie;
    // The value is taken out through Lire, since the array hands out no reference to its elements;
    // Remplir then gets that copy of element 3.
    t.Lire(3, copie);
    t.Remplir(copie);
    EXPECT_EQ(Contenu(t, 4), std::vector<TypeDomaineHebdomadaire>(4, brut));
}

TEST(TTableauDomaine, IndexesOutsideTheArrayRaiseRangeErrorAndChangeNothing) {
    TTableauDomaine t(2);
    t.Ecrire(0, Domaine({1}));
    for (int32_t indice : {-1, 2, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        TypeDomaineHebdomadaire lu = Domaine({30});
        EXPECT_THROW(t.Lire(indice, lu), ERangeError) << indice;
        // The output argument keeps its prior value when Lire throws, because Place throws before
        // the assignment.
        EXPECT_EQ(lu, Domaine({30})) << indice;
        EXPECT_THROW(t.Ecrire(indice, Domaine({4})), ERangeError) << indice;
    }
    EXPECT_EQ(Contenu(t, 2), (std::vector<TypeDomaineHebdomadaire>{Domaine({1}), Domaine({})}));
    EXPECT_THROW(TTableauDomaine(-1), ERangeError);
}

}  // namespace

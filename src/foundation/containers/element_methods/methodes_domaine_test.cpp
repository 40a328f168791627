/*
 * Tests the week-set element methods: the order from the last week down, the one-line interval
 * dump, the count-then-members stream form and its checks on reading, and the copy through a set
 * parameter.
 */
#include "foundation/containers/element_methods/methodes_domaine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/parameters/parametre.h"
#include "foundation/parameters/parametre_ensemble.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/trace/traceur.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"

namespace {

using Octets = std::vector<uint8_t>;

TypeDomaineHebdomadaire Domaine(std::initializer_list<int32_t> semaines) {
    TypeDomaineHebdomadaire d;
    for (int32_t s : semaines)
        d.Inclure(s);
    return d;
}

// Encodes each value as four bytes, low byte first, as EcrireEntier writes them; -1 becomes FF FF
// FF FF.
Octets Entiers(std::initializer_list<int32_t> valeurs) {
    Octets o;
    for (int32_t v : valeurs)
        for (int i = 0; i < 4; ++i)
            o.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return o;
}

TEST(TMethodesArrayOfDomaine, ComparesFromTheLastWeekDown) {
    struct Cas {
        TypeDomaineHebdomadaire a, b;
        int8_t attendu;
    };
    // {1} against {2} gives 1 because week 2 is the highest difference and only B holds it; week 0
    // counts after the others, and week 53 is never compared, so {53} ties with the empty set.
    const Cas cas[] = {
        {Domaine({1}), Domaine({2}), 1},       {Domaine({2}), Domaine({1}), -1},
        {Domaine({1, 2}), Domaine({1, 2}), 0}, {Domaine({1, 2}), Domaine({2}), -1},
        {Domaine({}), Domaine({}), 0},         {Domaine({52}), Domaine({1, 51}), -1},
        {Domaine({0}), Domaine({}), -1},       {Domaine({53}), Domaine({}), 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TMethodesArrayOfDomaine::Comparer(c.a, c.b, 7, 8), c.attendu);
}

TEST(TMethodesArrayOfDomaine, DumpIsOneLineWithTheIntervalText) {
    struct Cas {
        TypeDomaineHebdomadaire domaine;
        int32_t niveau;
        std::string dump;
    };
    // Only weeks 1 to 52 appear, so {0, 52, 53} dumps as [52]; level 1 prefixes two spaces and the
    // level stays unchanged.
    const Cas cas[] = {
        {Domaine({}), 0, "[]\r\n"},
        {Domaine({1, 2, 3, 7}), 0, "[1..3,7]\r\n"},
        {Domaine({0, 52, 53}), 1, "  [52]\r\n"},
    };
    for (const Cas& c : cas) {
        TCustomTraceur traceur;
        traceur.SetNiveau(c.niveau);
        EXPECT_EQ(TMethodesArrayOfDomaine::Tracer(c.domaine, true, &traceur), c.dump);
        EXPECT_EQ(traceur.Niveau(), c.niveau);
    }
}

TEST(TMethodesArrayOfDomaine, OneElementIsTheCountThenTheMembers) {
    struct Cas {
        TypeDomaineHebdomadaire domaine;
        Octets octets;
    };
    // Every member from 0 to 55 round-trips, the bounds 0 and 55 included.
    const Cas cas[] = {
        {Domaine({}), Entiers({0})},
        {Domaine({3, 10}), Entiers({2, 3, 10})},
        {Domaine({0, 1, 52, 55}), Entiers({4, 0, 1, 52, 55})},
    };
    for (const Cas& c : cas) {
        TBinaryFormatter f(nullptr, nullptr, false);
        TMethodesArrayOfDomaine::Ecrire(c.domaine, &f, nullptr);
        EXPECT_EQ(Octets(f.GetMemoire(), f.GetMemoire() + f.GetTaille()), c.octets);
        f.SetPosition(0);
        EXPECT_EQ(TMethodesArrayOfDomaine::Lire(&f, nullptr), c.domaine);
    }
}

TEST(TMethodesArrayOfDomaine, ReadingKeepsOnlyWeekNumbersAndRefusesBadCounts) {
    struct Cas {
        Octets octets;
        bool erreur;
        TypeDomaineHebdomadaire domaine;
    };
    // The out-of-range numbers 56 and -1 are read but dropped, and a repeated 9 counts once; a
    // count of -1, 2 members in 4 bytes, 0x7FFFFFFF members, a two-byte stream and a missing
    // member all raise.
    const Cas cas[] = {
        {Entiers({3, 5, 56, -1}), false, Domaine({5})},
        {Entiers({2, 9, 9}), false, Domaine({9})},
        {Entiers({-1}), true, {}},
        {Entiers({2, 4}), true, {}},
        {Entiers({0x7FFFFFFF, 1}), true, {}},
        {Octets{1, 0}, true, {}},
        {Entiers({1}), true, {}},
    };
    for (const Cas& c : cas) {
        // Reading from a fixed block makes the stream end exactly after the case's bytes.
        plateforme::TMemoryBlockStream flux(c.octets.data(), static_cast<int64_t>(c.octets.size()));
        TBinaryFormatter f(&flux, nullptr, false);
        if (c.erreur) {
            EXPECT_THROW(TMethodesArrayOfDomaine::Lire(&f, nullptr), plateforme::EReadError);
        } else {
            EXPECT_EQ(TMethodesArrayOfDomaine::Lire(&f, nullptr), c.domaine);
        }
    }
}

TEST(TMethodesArrayOfDomaine, CopyKeepsTheWeeksOfAnEnsembleParameter) {
    // Copier without a parameter overwrites the earlier {40} entirely.
    EXPECT_EQ(TMethodesArrayOfDomaine::ValeurVide(), Domaine({}));
    TypeDomaineHebdomadaire destination = Domaine({40});
    TMethodesArrayOfDomaine::Copier(Domaine({1, 2, 3}), destination, nullptr);
    EXPECT_EQ(destination, Domaine({1, 2, 3}));

    TParametreEnsemble ensemble;
    ensemble.SetValeur(Domaine({2, 3, 4}));
    TMethodesArrayOfDomaine::Copier(Domaine({1, 2, 3}), destination, &ensemble);
    EXPECT_EQ(destination, Domaine({2, 3}));

    // A parameter of another class raises EInvalidCast, and the previous copy {2, 3} stays in
    // destination.
    TParametreInteger autre;
    EXPECT_THROW(TMethodesArrayOfDomaine::Copier(Domaine({1}), destination, &autre), EInvalidCast);
    EXPECT_EQ(destination, Domaine({2, 3}));
}

}  // namespace

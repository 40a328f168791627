#include "foundation/containers/ensemble.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Valeurs = std::vector<uint32_t>;

TTemplateEnsemble Ensemble(const Valeurs& valeurs) {
    TTemplateEnsemble e;
    e.Initialiser();
    for (uint32_t v : valeurs)
        e.Ajouter(v);
    return e;
}

Valeurs Membres(const TTemplateEnsemble& e) {
    return Valeurs(e.Elements.begin(), e.Elements.begin() + e.NombreElements);
}

TEST(TTemplateEnsemble, AjouterKeepsDistinctMembersInUnsignedOrder) {
    struct Cas {
        Valeurs ajouts;
        std::vector<bool> ajoute;
        Valeurs membres;
    };
    const Cas cas[] = {
        {{30, 10, 20}, {true, true, true}, {10, 20, 30}},
        {{10, 10}, {true, false}, {10}},
        {{5, 7, 5, 7, 6}, {true, true, false, false, true}, {5, 6, 7}},
        {{0x80000000u, 1, 0xFFFFFFFFu, 0}, {true, true, true, true}, {0, 1, 0x80000000u, 0xFFFFFFFFu}},
    };
    for (const Cas& c : cas) {
        TTemplateEnsemble e;
        e.Initialiser();
        std::vector<bool> ajoute;
        for (uint32_t v : c.ajouts)
            ajoute.push_back(e.Ajouter(v));
        EXPECT_EQ(ajoute, c.ajoute);
        EXPECT_EQ(Membres(e), c.membres);
        EXPECT_EQ(e.NombreElements, static_cast<int32_t>(c.membres.size()));
    }

    const TTemplateEnsemble e = Ensemble({30, 10, 20});
    EXPECT_EQ(e.Lire(0), 10u);
    EXPECT_EQ(e.Lire(-1), 30u);
}

TEST(TTemplateEnsemble, RoomGrowsByTheNeededCountPlusTwentyAndSparePositionsHoldZero) {
    TTemplateEnsemble e = Ensemble({1, 2, 3});
    e.Initialiser();
    EXPECT_EQ(e.NombreElements, 0);
    EXPECT_TRUE(e.Elements.empty());

    std::vector<size_t> longueurs;
    for (uint32_t v = 1; v <= 43; ++v) {
        e.Ajouter(v * 2);
        longueurs.push_back(e.Elements.size());
    }
    EXPECT_EQ(longueurs[0], 21u);
    EXPECT_EQ(longueurs[20], 21u);
    EXPECT_EQ(longueurs[21], 42u);
    EXPECT_EQ(longueurs[42], 63u);
    for (size_t p = static_cast<size_t>(e.NombreElements); p < e.Elements.size(); ++p)
        EXPECT_EQ(e.Elements[p], 0u) << p;

    e.Inserer(0, 1);  // within the room: no growth
    EXPECT_EQ(e.Elements.size(), 63u);
    EXPECT_EQ(e.Lire(0), 1u);
    EXPECT_EQ(e.Lire(1), 2u);
}

TEST(TTemplateEnsemble, OutOfRangePositionsRaiseRangeErrorAndChangeNothing) {
    using Operation = std::function<void(TTemplateEnsemble&)>;
    struct Cas {
        const char* nom;
        Operation operation;
    };
    // The set {10, 20, 30}: N = 3.
    const Cas cas[] = {
        {"Lire(N)", [](TTemplateEnsemble& e) { e.Lire(3); }},
        {"Lire(-N-1)", [](TTemplateEnsemble& e) { e.Lire(-4); }},
        {"Lire(min)", [](TTemplateEnsemble& e) { e.Lire(std::numeric_limits<int32_t>::min()); }},
        {"Lire(max)", [](TTemplateEnsemble& e) { e.Lire(std::numeric_limits<int32_t>::max()); }},
        {"Inserer(N+1)", [](TTemplateEnsemble& e) { e.Inserer(4, 40); }},
        {"Inserer(-N-1)", [](TTemplateEnsemble& e) { e.Inserer(-4, 5); }},
        {"Inserer(min)", [](TTemplateEnsemble& e) { e.Inserer(std::numeric_limits<int32_t>::min(), 5); }},
        {"Chercher from -1",
         [](TTemplateEnsemble& e) {
             int32_t p = 0;
             e.Chercher(10, p, -1);
         }},
    };
    for (const Cas& c : cas) {
        TTemplateEnsemble e = Ensemble({10, 20, 30});
        const Valeurs avant = e.Elements;
        try {
            c.operation(e);
            ADD_FAILURE() << c.nom << ": no error";
        } catch (const ERangeError& erreur) {
            EXPECT_EQ(std::string(erreur.what()), "Erreur de v\xE9rification d'\xE9tendue") << c.nom;
        }
        EXPECT_EQ(e.Elements, avant) << c.nom;
        EXPECT_EQ(e.NombreElements, 3) << c.nom;
    }

    TTemplateEnsemble vide;
    EXPECT_THROW(vide.Lire(0), ERangeError);
    EXPECT_THROW(vide.Lire(-1), ERangeError);
    EXPECT_THROW(vide.Inserer(-1, 7), ERangeError);
    EXPECT_EQ(vide.NombreElements, 0);
}

TEST(TTemplateEnsemble, NegativePositionsCountFromTheEnd) {
    const TTemplateEnsemble e = Ensemble({10, 20, 30});
    const struct {
        int32_t indice;
        uint32_t valeur;
    } lectures[] = {{-1, 30}, {-2, 20}, {-3, 10}, {0, 10}, {2, 30}};
    for (const auto& l : lectures)
        EXPECT_EQ(e.Lire(l.indice), l.valeur) << l.indice;

    struct Cas {
        int32_t indice;
        Valeurs membres;
    };
    const Cas insertions[] = {
        {0, {99, 10, 20, 30}},  {3, {10, 20, 30, 99}}, {-1, {10, 20, 99, 30}},
        {-3, {99, 10, 20, 30}}, {1, {10, 99, 20, 30}},
    };
    for (const Cas& c : insertions) {
        TTemplateEnsemble copie = e;
        copie.Inserer(c.indice, 99);
        EXPECT_EQ(Membres(copie), c.membres) << c.indice;
        EXPECT_EQ(Membres(e), (Valeurs{10, 20, 30})) << "a copy is a separate set";
    }
}

TEST(TTemplateEnsemble, ChercherGivesThePositionOrTheInsertionPointFromItsStart) {
    const TTemplateEnsemble e = Ensemble({10, 20, 30, 40});
    struct Cas {
        uint32_t valeur;
        int32_t debut;
        bool trouve;
        int32_t position;
    };
    const Cas cas[] = {
        {10, 0, true, 0},  {40, 0, true, 3},  {25, 0, false, 2},          {5, 0, false, 0},
        {45, 0, false, 4}, {30, 2, true, 2},  {10, 1, false, 1},          {20, 2, false, 2},
        {40, 4, false, 4}, {10, 7, false, 7}, {0xFFFFFFFFu, 0, false, 4},
    };
    for (const Cas& c : cas) {
        int32_t position = -99;
        EXPECT_EQ(e.Chercher(c.valeur, position, c.debut), c.trouve) << c.valeur << " from " << c.debut;
        EXPECT_EQ(position, c.position) << c.valeur << " from " << c.debut;
    }

    TTemplateEnsemble vide;
    int32_t position = -99;
    EXPECT_FALSE(vide.Chercher(3, position, 0));
    EXPECT_EQ(position, 0);
}

// Random additions and look-ups checked against std::set, over a narrow range (many duplicates) and over the
// whole unsigned range (the upper half above the lower).
TEST(TTemplateEnsemble, BehavesAsAStdSet) {
    std::mt19937 aleas(20240611);
    for (const uint32_t borne : {50u, 5000u, 0xFFFFFFFFu}) {
        TTemplateEnsemble e;
        e.Initialiser();
        std::set<uint32_t> modele;
        std::uniform_int_distribution<uint32_t> valeur(0, borne);
        for (int tour = 0; tour < 3000; ++tour) {
            const uint32_t v = valeur(aleas);
            const bool ajoute = modele.insert(v).second;
            ASSERT_EQ(e.Ajouter(v), ajoute) << v;
            ASSERT_EQ(e.NombreElements, static_cast<int32_t>(modele.size()));

            const uint32_t cherche = valeur(aleas);
            const int32_t n = e.NombreElements;
            const int32_t debut = std::uniform_int_distribution<int32_t>(0, n + 1)(aleas);
            auto it = modele.lower_bound(cherche);
            int32_t attendue = static_cast<int32_t>(std::distance(modele.begin(), it));
            bool trouve = it != modele.end() && *it == cherche;
            if (attendue < debut) {
                attendue = debut;
                trouve = false;
            }
            int32_t position = -1;
            ASSERT_EQ(e.Chercher(cherche, position, debut), trouve) << cherche << " from " << debut;
            ASSERT_EQ(position, attendue) << cherche << " from " << debut;

            const int32_t i = std::uniform_int_distribution<int32_t>(0, n - 1)(aleas);
            ASSERT_EQ(e.Lire(i), *std::next(modele.begin(), i));
            ASSERT_EQ(e.Lire(i - n), e.Lire(i));
        }
        EXPECT_EQ(Membres(e), Valeurs(modele.begin(), modele.end()));
    }
}

}  // namespace

#include "timetable/base/lecteur_lignes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dataengines/xi/comparateurs_xi.h"

namespace {

// A relation-like row: key 1 (Ressource, Cours), key 2 Numero, unique.
struct LigneEssai {
    std::int32_t Numero;
    std::uint32_t Ressource;
    std::uint32_t Cours;
    std::int32_t Valeur;
};

class LecteurLignes : public ::testing::Test {
  protected:
    void SetUp() override {
        XiCreerTable(t_, 0, sizeof(LigneEssai), 2);
        XiDefinirCle(t_, 1, 2, false);
        XiDefinirChampCle(t_, 1, 1, &t_->Ressource, 4, ComparerCardinal);
        XiDefinirChampCle(t_, 1, 2, &t_->Cours, 4, ComparerCardinal);
        XiDefinirCle(t_, 2, 1, true);
        XiDefinirChampCle(t_, 2, 1, &t_->Numero, 4, ComparerLongInt);
        // Records 1..6: (ressource, cours) = (2,5) (1,7) (2,3) (2,5) (3,1) (1,7); Numero 100 + record.
        const std::uint32_t paires[][2] = {{2, 5}, {1, 7}, {2, 3}, {2, 5}, {3, 1}, {1, 7}};
        std::int32_t n = 100;
        for (const auto& p : paires) {
            *t_ = LigneEssai{++n, p[0], p[1], n * 10};
            ASSERT_TRUE(XiAjouter(t_));
        }
    }
    void TearDown() override { XiDetruireTable(t_); }

    static std::vector<std::uint32_t> Numeros(const TLignesLues<LigneEssai>& Lignes) {
        std::vector<std::uint32_t> v;
        for (const TLigneLue<LigneEssai> l : Lignes) {
            EXPECT_EQ(l->Numero, static_cast<std::int32_t>(100 + l.Numero));  // the row of that record
            v.push_back(l.Numero);
        }
        return v;
    }

    LigneEssai* t_ = nullptr;
};

// Every read leaves the cursor as it was: current record, buffer (an unwritten edit included), XiStatut.
TEST_F(LecteurLignes, ReadsRowsAndLeavesTheCursor) {
    ASSERT_TRUE(XiLireNumero(t_, 3));
    t_->Valeur = -1;  // an edit not written back
    XiStatut = 42;
    const TLecteurLignes<LigneEssai> lecteur(t_);

    ASSERT_NE(lecteur.Ligne(4), nullptr);
    EXPECT_EQ(lecteur.Ligne(4)->Cours, 5u);
    EXPECT_EQ(lecteur.Ligne(3)->Valeur, 1030);  // the stored row, not the buffer
    EXPECT_EQ(lecteur.Ligne(0), nullptr);
    EXPECT_EQ(lecteur.Ligne(7), nullptr);

    struct Cas {
        std::uint32_t ressource, cours;
        std::int32_t champs;
        std::vector<std::uint32_t> attendus;
    };
    const Cas cas[] = {
        {2, 0, 1, {3, 1, 4}},  // resource 2: by course, then record number
        {2, 5, 2, {1, 4}},    {1, 7, 2, {2, 6}}, {2, 4, 2, {}},
        {9, 0, 1, {}},        {0, 0, 1, {}},     {2, 5, 3, {}},  // more fields than the key has: nothing
    };
    for (const Cas& c : cas) {
        LigneEssai image{};
        image.Ressource = c.ressource;
        image.Cours = c.cours;
        const TLignesLues<LigneEssai> lignes = lecteur.Egales(1, image, c.champs);
        EXPECT_EQ(Numeros(lignes), c.attendus) << c.ressource << "/" << c.cours << "/" << c.champs;
        EXPECT_EQ(lignes.size(), c.attendus.size());
    }
    EXPECT_EQ(Numeros(lecteur.Toutes(1)), (std::vector<std::uint32_t>{2, 6, 3, 1, 4, 5}));
    EXPECT_EQ(Numeros(lecteur.Toutes(0)), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));

    // From the lower bound of (2, 4): (2,5) (2,5) (3,1), to the end of the key.
    LigneEssai depuis{};
    depuis.Ressource = 2;
    depuis.Cours = 4;
    EXPECT_EQ(Numeros(lecteur.Depuis(1, depuis)), (std::vector<std::uint32_t>{1, 4, 5}));
    depuis.Ressource = 4;
    EXPECT_TRUE(lecteur.Depuis(1, depuis).empty());
    EXPECT_TRUE(lecteur.Depuis(0, depuis).empty());  // no fields: no search

    LigneEssai image{};
    image.Numero = 105;
    const TLigneLue<LigneEssai> trouvee = lecteur.Premiere(2, image);
    ASSERT_TRUE(trouvee);
    EXPECT_EQ(trouvee.Numero, 5u);
    EXPECT_EQ(trouvee->Ressource, 3u);
    image.Numero = 99;
    EXPECT_FALSE(lecteur.Premiere(2, image));
    EXPECT_FALSE(lecteur.Premiere(0, image));  // key 0 has no fields to match

    EXPECT_EQ(XiStatut, 42);
    EXPECT_EQ(XiNumeroCourant(t_), 3u);
    EXPECT_EQ(t_->Valeur, -1);
}

// No table (no base open): nothing to read.
TEST(LecteurLignesSansTable, ReadsNothing) {
    const TLecteurLignes<LigneEssai> lecteur(nullptr);
    EXPECT_EQ(lecteur.Ligne(1), nullptr);
    EXPECT_TRUE(lecteur.Toutes(1).empty());
    EXPECT_TRUE(lecteur.Egales(1, LigneEssai{}, 1).empty());
    EXPECT_FALSE(lecteur.Premiere(1, LigneEssai{}));
}

// A walk goes on from its rank when a row of the run is deleted meanwhile, as the cursor does.
TEST_F(LecteurLignes, AWalkGoesOnAfterADeletion) {
    const TLecteurLignes<LigneEssai> lecteur(t_);
    std::vector<std::uint32_t> vus;
    for (const TLigneLue<LigneEssai> l : lecteur.Toutes(2)) {
        vus.push_back(l.Numero);
        if (l.Numero == 2) {
            ASSERT_TRUE(XiLireNumero(t_, 2));
            ASSERT_TRUE(XiSupprimer(t_));
        }
    }
    // Ranks 1 and 2 read (records 1, 2); then rank 3 of the shortened key is record 4: record 3 is passed,
    // and the walk ends at the rank that was the last one.
    EXPECT_EQ(vus, (std::vector<std::uint32_t>{1, 2, 4, 5, 6}));
}

}  // namespace

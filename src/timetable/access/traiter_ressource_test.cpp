// Processing a resource and the resources whose timetable it shares, over resource relation rows: the calls
// by kind, the visited filter (the group case with a diploma and a part related to it), the stop on a
// non-zero answer, and nesting up to the depth limit.
#include "timetable/access/traiter_ressource.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/essai_replique_test.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/ressource.h"

namespace {

std::uint32_t AjouterRessource(std::int32_t Numero, TypeGenreRessource Genre) {
    TypeArticleRessource* r = URessource::Ligne();
    ReinitialiserLigneRessource(*r, Genre, 0);
    r->Numero = Numero;
    r->Nom.Affecter("R" + std::to_string(Numero));
    r->NumeroExterne = static_cast<std::uint32_t>(Numero);
    EXPECT_TRUE(XiAjouter(URessource::Table));
    return XiNumeroCourant(URessource::Table);
}

struct TAppels {
    std::vector<std::uint32_t> Ressources;
    std::uint32_t ArretSur = 0;
};
std::uint8_t Noter(void* Donnee) {
    auto* a = static_cast<TAppels*>(Donnee);
    const std::uint32_t r = XiNumeroCourant(URessource::Table);
    a->Ressources.push_back(r);
    return r == a->ArretSur ? 7 : 0;
}

class TraiterRessource : public essai_replique::TBaseEssai {
  protected:
    void SetUp() override {
        TBaseEssai::SetUp();
        prof = AjouterRessource(10, GR_Enseignant);
        groupe = AjouterRessource(20, GR_Groupe);
        diplome = AjouterRessource(30, GR_Diplome);
        partie = AjouterRessource(40, GR_Partie);
        seule = AjouterRessource(50, GR_Partie);
        d1 = AjouterRessource(60, GR_Diplome);
        d2 = AjouterRessource(70, GR_Diplome);
        // The group holds the diploma and the part, the diploma the part; d1 and d2 each hold seule.
        ASSERT_TRUE(CreerRelationRessource(groupe, diplome));
        ASSERT_TRUE(CreerRelationRessource(groupe, partie));
        ASSERT_TRUE(CreerRelationRessource(diplome, partie));
        ASSERT_TRUE(CreerRelationRessource(d1, seule));
        ASSERT_TRUE(CreerRelationRessource(d2, seule));
    }
    void TearDown() override {
        EXPECT_EQ(ProfondeurTraiterRessource(), 0);
        TBaseEssai::TearDown();
    }
    std::uint32_t prof = 0, groupe = 0, diplome = 0, partie = 0, seule = 0, d1 = 0, d2 = 0;
};

TEST_F(TraiterRessource, CallsByKind) {
    using V = std::vector<std::uint32_t>;
    struct TCas {
        std::uint32_t* Ressource;
        bool AvecMembres;
        std::uint32_t* ArretSur;
        V Attendus;
        std::uint8_t Resultat;
    };
    std::uint32_t aucun = 0;
    const std::vector<TCas> cas{
        {&prof, true, &aucun, {prof}, 0},
        // The group, its diploma member, the part through the diploma's relations, then (filtered) not the
        // part again but the diploma again as the diploma containing the part.
        {&groupe, true, &aucun, {groupe, diplome, partie, diplome}, 0},
        {&groupe, false, &aucun, {groupe}, 0},
        {&groupe, true, &diplome, {groupe, diplome}, 7},
        {&diplome, true, &aucun, {diplome, partie}, 0},
        // A part without members: the diplomas containing it, then itself.
        {&seule, true, &aucun, {d1, d2, seule}, 0},
        {&seule, false, &aucun, {d1, d2, seule}, 0},
        {&seule, true, &d1, {d1}, 7},
        {&partie, true, &aucun, {diplome, partie}, 0},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(*c.Ressource);
        ASSERT_TRUE(XiLireNumero(URessource::Table, *c.Ressource));
        TAppels a;
        a.ArretSur = *c.ArretSur;
        EXPECT_EQ(TraiterRessourceEtMembres(c.AvecMembres, false, &Noter, &a), c.Resultat);
        EXPECT_EQ(a.Ressources, c.Attendus);
        EXPECT_EQ(XiNumeroCourant(URessource::Table), *c.Ressource);
    }
    // No current resource: nothing.
    XiLireNumero(URessource::Table, 0);
    TAppels a;
    EXPECT_EQ(TraiterRessourceEtMembres(true, false, &Noter, &a), 0);
    EXPECT_TRUE(a.Ressources.empty());
}

TEST_F(TraiterRessource, NestingUpToTwelveCalls) {
    ASSERT_TRUE(XiLireNumero(URessource::Table, prof));
    int appels = 0;
    std::function<std::uint8_t()> imbriquer = [&]() -> std::uint8_t {
        ++appels;
        EXPECT_EQ(ProfondeurTraiterRessource(), appels);
        if (appels == kProfondeurTraiterRessource) return 3;
        return TraiterRessourceEtMembres(true, false, imbriquer);
    };
    EXPECT_EQ(TraiterRessourceEtMembres(true, false, imbriquer), 3);
    EXPECT_EQ(appels, kProfondeurTraiterRessource);
    // A thirteenth call is refused; the stacks are balanced afterwards.
    appels = 0;
    std::function<std::uint8_t()> tropProfond = [&]() -> std::uint8_t {
        ++appels;
        return TraiterRessourceEtMembres(true, false, tropProfond);
    };
    EXPECT_THROW(TraiterRessourceEtMembres(true, false, tropProfond), std::length_error);
    EXPECT_EQ(appels, kProfondeurTraiterRessource);
}

}  // namespace

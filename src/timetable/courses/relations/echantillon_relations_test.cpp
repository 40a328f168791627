// The sample base's course relations and kinship rows read into the replica: each row's fields equal those
// its manifest lists (references as the referenced row's table and network number), every relation's kind
// is its resource's, and the walks by resource and by course find every row.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "timetable/base/echantillon_test.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/resources/recherche_ressources.h"

namespace {

using echantillon::Ref;
using echantillon::TChamps;

TEST(EchantillonRelationsCours, RowsEqualTheManifest) {
    TVelNetBase base;
    CompteursTables().fill(0);
    ASSERT_NO_FATAL_FAILURE(echantillon::Charger(base, "echantillon_relations_cours"));

    std::map<std::string, int> lignes;
    for (const std::string& ligne : echantillon::LignesManifeste()) {
        std::istringstream l(ligne);
        std::string mot, tag, symbole;
        std::uint32_t article = 0;
        l >> mot >> tag >> article >> symbole;
        if (mot != "row") continue;
        TChamps lu;
        if (tag == ".RLC") {
            ASSERT_TRUE(ChercherRelationCoursParNumero(article)) << article;
            const TypeArticleRelationCours r = *LigneRelationCours();
            lu = {{"ressource", Ref(".RES", ReferenceDEnregistrement(kIndiceTableRessources, r.Ressource))},
                  {"cours", Ref(".CRS", NumeroReseauCours(r.Cours))},
                  {"domaine", echantillon::Semaines(r.Domaine)}};
            EXPECT_EQ(r.GenreRessource, GenreDeRessource(r.Ressource)) << article;
            EXPECT_EQ(r.Transitoire, 0);
        } else if (tag == ".RPC") {
            ASSERT_TRUE(ChercherParenteCoursParNumero(article)) << article;
            const TypeArticleParenteCours r = *LigneParenteCours();
            lu = {{"parent", Ref(".CRS", NumeroReseauCours(r.Parent))},
                  {"enfant", Ref(".CRS", NumeroReseauCours(r.Enfant))}};
        } else {
            continue;
        }
        EXPECT_EQ(lu, echantillon::LireChamps(l)) << tag << " " << article;
        ++lignes[tag];
    }
    EXPECT_EQ(static_cast<std::uint32_t>(lignes[".RLC"]), XiNombreArticles(VelRelationCours::Table));
    EXPECT_EQ(static_cast<std::uint32_t>(lignes[".RPC"]), XiNombreArticles(VelRelationParenteCours::Table));
    EXPECT_GT(lignes[".RLC"], 0);
    EXPECT_GT(lignes[".RPC"], 0);

    // Every relation is found once by its resource and once by its course.
    std::size_t parRessource = 0, parCours = 0;
    for (bool ok = XiPremier(URessource::Table, 0); ok; ok = XiSuivant(URessource::Table, 0)) {
        std::vector<std::uint32_t> v;
        RelationsDeRessource(XiNumeroCourant(URessource::Table), v);
        parRessource += v.size();
    }
    for (bool ok = XiPremier(VelCours::Table, 0); ok; ok = XiSuivant(VelCours::Table, 0)) {
        std::vector<std::uint32_t> v;
        RelationsDuCours(XiNumeroCourant(VelCours::Table), v);
        parCours += v.size();
    }
    EXPECT_EQ(parRessource, static_cast<std::size_t>(lignes[".RLC"]));
    EXPECT_EQ(parCours, static_cast<std::size_t>(lignes[".RLC"]));

    echantillon::Liberer("echantillon_relations_cours");
}

}  // namespace

// The sample base read into the replica: every row of the partitions, resource relations and part links
// equals the fields its manifest lists (references as the referenced row's table and number).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/text/texte_cp1252.h"
#include "timetable/base/echantillon_test.h"
#include "timetable/partitions/vel_liens_partie.h"
#include "timetable/partitions/vel_partition.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/recherche_ressources.h"

namespace {

// Writes a resource row number as a ".RES" reference, the form the manifest uses for references.
std::string Reference(std::uint32_t Enregistrement) {
    return echantillon::Ref(".RES", ReferenceDEnregistrement(kIndiceTableRessources, Enregistrement));
}

// Loads the sample base, checks each manifest row of the partition tables against the row with the
// same number in the replica, then checks that the row counts match.
TEST(EchantillonPartitions, RowsEqualTheManifest) {
    TVelNetBase base;
    ASSERT_NO_FATAL_FAILURE(echantillon::Charger(base, "echantillon_partitions"));

    std::map<std::string, int> lignes;
    // Each entry gives the manifest line, its table tag and the row number.
    for (const auto& [ligne, tag, numero] : echantillon::LignesDesTables({".PRT", ".RLR", ".LPP", ".RLP"})) {
        SCOPED_TRACE(ligne);
        std::map<std::string, std::string> obtenus;
        if (tag == ".PRT") {
            ASSERT_TRUE(UPartition::TrouverParNumero(numero));
            const TypeArticlePartition& p = *UPartition::Ligne();
            obtenus = {{"nom", plateforme::Cp1252VersUtf8(p.Nom.Texte())},
                       {"identifiant", std::to_string(p.Identifiant)},
                       {"diplome", Reference(p.Diplome)},
                       {"couleur", std::to_string(p.Couleur)}};
        } else if (tag == ".RLR") {
            ASSERT_TRUE(URelationRessource::TrouverParNumero(numero));
            const TypeArticleRelationRessource& r = *URelationRessource::Ligne();
            obtenus = {{"a", Reference(r.RessourceA)},
                       {"b", Reference(r.RessourceB)},
                       {"valeur", std::to_string(r.Valeur)}};
            // The genres are not listed in the manifest, so they are checked against the resource
            // each reference points to.
            EXPECT_EQ(r.GenreA, GenreDeRessource(r.RessourceA));
            EXPECT_EQ(r.GenreB, GenreDeRessource(r.RessourceB));
        } else if (tag == ".LPP") {
            ASSERT_TRUE(ULienPartie::TrouverParNumero(numero));
            const TypeArticleLienPartie& r = *ULienPartie::Ligne();
            obtenus = {{"a", Reference(r.RessourceA)},
                       {"b", Reference(r.RessourceB)},
                       {"valeur", std::to_string(r.Valeur)}};
        } else {
            // Any ".RLP" row in the manifest fails the test.
            ADD_FAILURE() << "the sample base of this version carries no partition relation";
        }
        int compares = 0;
        // compares counts the fields checked; at least three per row, so a manifest row naming too
        // few fields fails.
        ASSERT_NO_FATAL_FAILURE(echantillon::Comparer(echantillon::ChampsDeLigne(ligne), obtenus, compares));
        EXPECT_GE(compares, 3);
        ++lignes[tag];
    }
    // Together with the lookups by number, equal counts mean no replica row is missing from the
    // manifest.
    EXPECT_EQ(lignes[".PRT"], static_cast<int>(XiNombreArticles(UPartition::Table)));
    EXPECT_EQ(lignes[".RLR"], static_cast<int>(XiNombreArticles(URelationRessource::Table)));
    EXPECT_EQ(lignes[".LPP"], static_cast<int>(XiNombreArticles(ULienPartie::Table)));
    // Lower bounds, so an empty or truncated sample does not pass.
    EXPECT_GT(lignes[".PRT"], 2);
    EXPECT_GT(lignes[".RLR"], 2);
    EXPECT_GT(lignes[".LPP"], 1);

    // Uses the same name that was given to Charger.
    echantillon::Liberer("echantillon_partitions");
}

}  // namespace

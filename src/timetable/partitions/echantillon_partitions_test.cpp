// The sample base read into the replica: every row of the partitions, resource relations and part links
// equals the fields its manifest lists (references as the referenced row's table and number).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "platform/flux_memoire.h"
#include "platform/texte_cp1252.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/partitions/vel_liens_partie.h"
#include "timetable/partitions/vel_partition.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/references_reseau.h"

namespace {

std::string Reference(std::uint32_t Enregistrement) {
    const std::uint32_t numero = ReferenceDEnregistrement(kIndiceTableRessources, Enregistrement);
    return numero == 0 ? "0" : ".RES@" + std::to_string(numero);
}

TEST(EchantillonPartitions, RowsEqualTheManifest) {
    const std::filesystem::path dossier = TV_ECHANTILLON;
    std::ifstream f(dossier / "DEMO.flux", std::ios::binary);
    const std::vector<std::uint8_t> flux(std::istreambuf_iterator<char>(f), {});
    ASSERT_GT(flux.size(), 256u);
    TVelNetBase base;
    DefinirNetBaseZero(&base);
    plateforme::TMemoryStream entree;
    entree.Write(flux.data(), static_cast<std::int64_t>(flux.size()));
    entree.SetPosition(0);
    const std::filesystem::path donnees = std::filesystem::temp_directory_path() / "echantillon_partitions";
    ASSERT_EQ(LireBaseDepuisFlux(base, entree, donnees.string()), nullptr);

    std::ifstream manifeste(dossier / "DEMO.manifeste.txt");
    const std::regex champ(R"re((\w+)="([^"]*)")re");
    std::string ligne;
    std::map<std::string, int> lignes;
    while (std::getline(manifeste, ligne)) {
        std::istringstream l(ligne);
        std::string mot, tag;
        std::uint32_t numero = 0;
        l >> mot >> tag >> numero;
        if (mot != "row" || (tag != ".PRT" && tag != ".RLR" && tag != ".LPP" && tag != ".RLP")) continue;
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
            EXPECT_EQ(r.GenreA, GenreDeRessource(r.RessourceA));
            EXPECT_EQ(r.GenreB, GenreDeRessource(r.RessourceB));
        } else if (tag == ".LPP") {
            ASSERT_TRUE(ULienPartie::TrouverParNumero(numero));
            const TypeArticleLienPartie& r = *ULienPartie::Ligne();
            obtenus = {{"a", Reference(r.RessourceA)},
                       {"b", Reference(r.RessourceB)},
                       {"valeur", std::to_string(r.Valeur)}};
        } else {
            ADD_FAILURE() << "the sample base of this version carries no partition relation";
        }
        int compares = 0;
        for (auto it = std::sregex_iterator(ligne.begin(), ligne.end(), champ); it != std::sregex_iterator();
             ++it) {
            const std::string nom = (*it)[1], valeur = (*it)[2];
            const auto o = obtenus.find(nom);
            ASSERT_NE(o, obtenus.end()) << nom;
            EXPECT_EQ(o->second, valeur) << nom;
            ++compares;
        }
        EXPECT_GE(compares, 3);
        ++lignes[tag];
    }
    EXPECT_EQ(lignes[".PRT"], static_cast<int>(XiNombreArticles(UPartition::Table)));
    EXPECT_EQ(lignes[".RLR"], static_cast<int>(XiNombreArticles(URelationRessource::Table)));
    EXPECT_EQ(lignes[".LPP"], static_cast<int>(XiNombreArticles(ULienPartie::Table)));
    EXPECT_GT(lignes[".PRT"], 2);
    EXPECT_GT(lignes[".RLR"], 2);
    EXPECT_GT(lignes[".LPP"], 1);

    LibererTablesReplique();
    DefinirNetBaseZero(nullptr);
    std::filesystem::remove_all(donnees);
}

}  // namespace

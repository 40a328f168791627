// The sample base's course relations and kinship rows read into the replica: each row's fields equal those
// its manifest lists (references as the referenced row's table and network number), every relation's kind
// is its resource's, and the walks by resource and by course find every row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "platform/flux_memoire.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/references_reseau.h"

namespace {

using TChamps = std::map<std::string, std::string>;

std::vector<std::uint8_t> Lire(const std::filesystem::path& P) {
    std::ifstream f(P, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {});
}

TChamps Champs(std::istream& L) {
    TChamps c;
    std::string nom;
    char ch = 0;
    while (L >> std::ws && L.get(ch)) {
        if (ch != '=') {
            nom += ch;
            continue;
        }
        L.get(ch);
        std::string valeur;
        while (L.get(ch) && ch != '"') {
            if (ch == '\\') L.get(ch);
            valeur += ch;
        }
        c[nom] = valeur;
        nom.clear();
    }
    return c;
}

std::string Ref(const char* Tag, std::uint32_t Numero) {
    return Numero == 0 ? "0" : std::string(Tag) + "@" + std::to_string(Numero);
}

// Weeks as runs "1-12,20".
std::string TexteSemaines(const TypeDomaineHebdomadaire& D) {
    std::string t;
    for (int s = 1; s <= 52;) {
        if (!D.Contient(s)) {
            ++s;
            continue;
        }
        int fin = s;
        while (fin < 52 && D.Contient(fin + 1))
            ++fin;
        if (!t.empty()) t += ',';
        t += std::to_string(s);
        if (fin > s) t += "-" + std::to_string(fin);
        s = fin + 1;
    }
    return t;
}

TEST(EchantillonRelationsCours, RowsEqualTheManifest) {
    const std::filesystem::path dossier = TV_ECHANTILLON;
    const std::vector<std::uint8_t> flux = Lire(dossier / "DEMO.flux");
    ASSERT_GT(flux.size(), 256u);
    TVelNetBase base;
    DefinirNetBaseZero(&base);
    CompteursTables().fill(0);
    plateforme::TMemoryStream entree;
    entree.Write(flux.data(), static_cast<std::int64_t>(flux.size()));
    entree.SetPosition(0);
    const std::filesystem::path donnees =
        std::filesystem::temp_directory_path() / "echantillon_relations_cours";
    ASSERT_EQ(LireBaseDepuisFlux(base, entree, donnees.string()), nullptr);

    std::map<std::string, int> lignes;
    std::ifstream manifeste(dossier / "DEMO.manifeste.txt");
    std::string ligne;
    while (std::getline(manifeste, ligne)) {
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
                  {"domaine", TexteSemaines(r.Domaine)}};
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
        EXPECT_EQ(lu, Champs(l)) << tag << " " << article;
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

    LibererTablesReplique();
    DefinirNetBaseZero(nullptr);
    std::filesystem::remove_all(donnees);
}

}  // namespace

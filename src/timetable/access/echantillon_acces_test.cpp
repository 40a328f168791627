// The sample base read into the replica: every row of the unavailability, protection and quota tables
// equals the fields its manifest lists (references as the referenced row's tag and number, weeks and weekly
// values as runs), and each table holds as many rows as the manifest lists.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/text/texte_cp1252.h"
#include "timetable/access/protections.h"
#include "timetable/access/quotites.h"
#include "timetable/base/echantillon_test.h"
#include "timetable/base/unite_table.h"
#include "timetable/unavailabilities/indisponibilites.h"

namespace {

using Champs = echantillon::TChamps;
using echantillon::Reference;
using echantillon::Semaines;

// Runs of weeks holding the same value, "a-b:v", separated by ",".
std::string Valeurs(const std::array<std::int32_t, kNombreSemainesQuotite>& V) {
    std::string s;
    for (std::size_t w = 0; w < V.size(); ++w) {
        std::size_t fin = w;
        while (fin + 1 < V.size() && V[fin + 1] == V[w])
            ++fin;
        if (!s.empty()) s += ",";
        s += std::to_string(w + 1);
        if (fin > w) s += "-" + std::to_string(fin + 1);
        s += ":" + std::to_string(V[w]);
        w = fin;
    }
    return s;
}

Champs Indisponibilite(const TypeArticleIndisponibilite& l, std::int32_t Proprietaires) {
    return {{"proprietaire", Reference(Proprietaires, l.Proprietaire)},
            {"genre", std::to_string(l.Genre)},
            {"premierePlace", std::to_string(l.PremierePlace)},
            {"dernierePlace", std::to_string(l.DernierePlace)},
            {"semaines", Semaines(l.Semaines)}};
}

TEST(EchantillonAcces, RowsEqualTheManifest) {
    TVelNetBase base;
    ASSERT_NO_FATAL_FAILURE(echantillon::Charger(base, "echantillon_acces"));

    // Each table: its Xi table and the fields of the row of that network number (False when none).
    struct TTable {
        TypeTableXi* Table;
        std::function<bool(std::uint32_t, Champs&)> Champs;
    };
    const std::map<std::string, TTable> tables{
        {".IRS",
         {&VelDisponibiliteRessource::Table,
          [](std::uint32_t n, Champs& c) {
              if (!TUniteTable<VelDisponibiliteRessource>::TrouverParNumero(n)) return false;
              c = Indisponibilite(*VelDisponibiliteRessource::Ligne(), 18);
              return true;
          }}},
        {".ICR",
         {&VelDisponibiliteCours::Table,
          [](std::uint32_t n, Champs& c) {
              if (!TUniteTable<VelDisponibiliteCours>::TrouverParNumero(n)) return false;
              c = Indisponibilite(*VelDisponibiliteCours::Ligne(), 27);
              return true;
          }}},
        {".RRU",
         {&VelProtectionRessource::Table,
          [](std::uint32_t n, Champs& c) {
              if (!TrouverProtectionRessourceParNumero(n)) return false;
              const TypeArticleProtectionRessource& l = *VelProtectionRessource::Ligne();
              c = {{"genre", std::to_string(l.Genre)},
                   {"ressource", Reference(18, l.Ressource)},
                   {"mode", std::to_string(l.Mode)},
                   {"nom", plateforme::Cp1252VersUtf8(l.Nom.Texte())}};
              return true;
          }}},
        {".PRC",
         {&VelProtectionCours::Table,
          [](std::uint32_t n, Champs& c) {
              if (!TrouverProtectionCoursParNumero(n)) return false;
              const TypeArticleProtectionCours& l = *VelProtectionCours::Ligne();
              c = {{"cours", Reference(27, l.Cours)},
                   {"mode", std::to_string(l.Mode)},
                   {"nom", plateforme::Cp1252VersUtf8(l.Nom.Texte())}};
              return true;
          }}},
        {".APP",
         {&VelQuotite::Table,
          [](std::uint32_t n, Champs& c) {
              if (!TrouverQuotiteParNumero(n)) return false;
              const TypeArticleQuotite& l = *VelQuotite::Ligne();
              c = {{"ressource", Reference(18, l.Ressource)}, {"valeurs", Valeurs(l.Valeurs)}};
              return true;
          }}},
    };

    std::map<std::string, int> lignes;
    std::set<std::string> tags;
    for (const auto& t : tables)
        tags.insert(t.first);
    for (const auto& [ligne, tag, numero] : echantillon::LignesDesTables(tags)) {
        const auto table = tables.find(tag);
        SCOPED_TRACE(ligne);
        Champs obtenus;
        ASSERT_TRUE(table->second.Champs(numero, obtenus));
        int compares = 0;
        ASSERT_NO_FATAL_FAILURE(echantillon::Comparer(echantillon::ChampsDeLigne(ligne), obtenus, compares));
        EXPECT_GE(compares, 2);
        ++lignes[tag];
    }
    for (const auto& [tag, table] : tables) {
        SCOPED_TRACE(tag);
        EXPECT_GT(lignes[tag], 0);
        EXPECT_EQ(lignes[tag], static_cast<int>(XiNombreArticles(*table.Table)));
    }

    echantillon::Liberer("echantillon_acces");
}

}  // namespace

// The sample base read into the replica: every row of the unavailability, protection and quota tables
// equals the fields its manifest lists (references as the referenced row's tag and number, weeks and weekly
// values as runs), and each table holds as many rows as the manifest lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "platform/flux_memoire.h"
#include "platform/texte_cp1252.h"
#include "timetable/access/protections.h"
#include "timetable/access/quotites.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/unite_table.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/unavailabilities/indisponibilites.h"

namespace {

using Champs = std::map<std::string, std::string>;

std::vector<uint8_t> Lire(const std::filesystem::path& P) {
    std::ifstream f(P, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

std::string Reference(std::int32_t Indice, std::uint32_t Enregistrement) {
    const std::uint32_t numero = ReferenceDEnregistrement(Indice, Enregistrement);
    if (numero == 0) return "0";
    return std::string(kTablesReplique[static_cast<std::size_t>(Indice)].Tag) + "@" + std::to_string(numero);
}

// Runs of weeks "a-b" (one week as its number), separated by ",".
std::string Semaines(const TypeDomaineHebdomadaire& D) {
    std::string s;
    for (std::int32_t w = 1; w <= 52; ++w) {
        if (!D.Contient(w)) continue;
        std::int32_t fin = w;
        while (fin < 52 && D.Contient(fin + 1))
            ++fin;
        if (!s.empty()) s += ",";
        s += std::to_string(w);
        if (fin > w) s += "-" + std::to_string(fin);
        w = fin;
    }
    return s;
}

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
    const std::filesystem::path dossier = TV_ECHANTILLON;
    const std::vector<uint8_t> flux = Lire(dossier / "DEMO.flux");
    ASSERT_GT(flux.size(), 256u);
    TVelNetBase base;
    DefinirNetBaseZero(&base);
    plateforme::TMemoryStream entree;
    entree.Write(flux.data(), static_cast<int64_t>(flux.size()));
    entree.SetPosition(0);
    const std::filesystem::path donnees = std::filesystem::temp_directory_path() / "echantillon_acces";
    ASSERT_EQ(LireBaseDepuisFlux(base, entree, donnees.string()), nullptr);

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

    std::ifstream manifeste(dossier / "DEMO.manifeste.txt");
    const std::regex champ(R"re((\w+)="([^"]*)")re");
    std::string ligne;
    std::map<std::string, int> lignes;
    while (std::getline(manifeste, ligne)) {
        std::istringstream l(ligne);
        std::string mot, tag;
        std::uint32_t numero = 0;
        l >> mot >> tag >> numero;
        const auto table = tables.find(tag);
        if (mot != "row" || table == tables.end()) continue;
        SCOPED_TRACE(ligne);
        Champs obtenus;
        ASSERT_TRUE(table->second.Champs(numero, obtenus));
        int compares = 0;
        for (auto it = std::sregex_iterator(ligne.begin(), ligne.end(), champ); it != std::sregex_iterator();
             ++it) {
            const std::string nom = (*it)[1], valeur = (*it)[2];
            const auto o = obtenus.find(nom);
            ASSERT_NE(o, obtenus.end()) << nom;
            EXPECT_EQ(o->second, valeur) << nom;
            ++compares;
        }
        EXPECT_GE(compares, 2);
        ++lignes[tag];
    }
    for (const auto& [tag, table] : tables) {
        SCOPED_TRACE(tag);
        EXPECT_GT(lignes[tag], 0);
        EXPECT_EQ(lignes[tag], static_cast<int>(XiNombreArticles(*table.Table)));
    }

    LibererTablesReplique();
    DefinirNetBaseZero(nullptr);
    std::filesystem::remove_all(donnees);
}

}  // namespace

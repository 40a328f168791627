// The sample base read into the replica: every row of the resources, sites and travel-times tables equals
// the fields its manifest lists (texts, numbers, references as the referenced row's number, sites by
// identifier).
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
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/sites/sites.h"

namespace {

std::vector<uint8_t> Lire(const std::filesystem::path& P) {
    std::ifstream f(P, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

std::string Texte(const std::string& Cp1252) {
    return plateforme::Cp1252VersUtf8(Cp1252);
}

// A reference as the manifest writes it: "0", or the referenced table's tag, "@" and the row's number.
std::string Reference(std::int32_t Indice, std::int32_t Enregistrement) {
    const std::uint32_t numero = ReferenceDEnregistrement(Indice, static_cast<std::uint32_t>(Enregistrement));
    if (numero == 0) return "0";
    return std::string(kTablesReplique[static_cast<std::size_t>(Indice)].Tag) + "@" + std::to_string(numero);
}

// Weeks as runs "a-b" (a single week as its number), separated by ",".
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

std::map<std::string, std::string> ChampsRessource(const TypeArticleRessource& l) {
    std::map<std::string, std::string> c{
        {"identifiant", Texte(l.Identifiant.Texte())},
        {"nom", Texte(l.Nom.Texte())},
        {"code", Texte(l.Code.Texte())},
        {"identifiantPartition", std::to_string(l.IdentifiantPartition)},
        {"effectifSaisi", std::to_string(l.EffectifSaisi)},
        {"effectifCalcule", std::to_string(l.EffectifCalcule)},
        {"publie", std::to_string(l.Publie)},
        {"indicateurPartie", std::to_string(l.IndicateurPartie)},
        {"domaine", Semaines(l.Domaine)},
        {"codeUtilisateur", Texte(l.CodeUtilisateur.Texte())},
        {"numeroExterne", std::to_string(l.NumeroExterne)},
        {"genre", std::to_string(l.Genre)},
    };
    if (l.Genre == GR_Enseignant) {
        c["service"] = std::to_string(l.Service);
        c["detailService"] = std::to_string(l.DetailService[0]) + "," + std::to_string(l.DetailService[3]) +
                             "," + std::to_string(l.DetailService[4]) + "," +
                             std::to_string(l.DetailService[5]);
        c["indicateurService"] = std::to_string(l.IndicateurService);
        c["civilite"] = Reference(0, l.Civilite);
        c["statut"] = Reference(15, l.Statut);
        c["motDePasse"] = Texte(l.MotDePasse.Texte());
        c["prenom"] = Texte(l.Prenom.Texte());
        c["lieu"] = Reference(6, l.Lieu);
    } else if (l.Genre == GR_Salle) {
        c["nombreSalles"] = std::to_string(l.NombreSalles);
        c["salleProtegee"] = std::to_string(l.SalleProtegee);
        c["site"] = std::to_string(ObtenirSites().IdentifiantSite(static_cast<std::uint32_t>(l.Site)));
    } else {
        c["calendrier"] = Reference(2, l.Calendrier);
        c["cursus"] = Reference(13, l.Cursus);
        c["indicateurEnsemble"] = std::to_string(l.IndicateurEnsemble);
    }
    return c;
}

TEST(EchantillonRessources, RowsEqualTheManifest) {
    const std::filesystem::path dossier = TV_ECHANTILLON;
    const std::vector<uint8_t> flux = Lire(dossier / "DEMO.flux");
    ASSERT_GT(flux.size(), 256u);
    TVelNetBase base;
    DefinirNetBaseZero(&base);
    plateforme::TMemoryStream entree;
    entree.Write(flux.data(), static_cast<int64_t>(flux.size()));
    entree.SetPosition(0);
    const std::filesystem::path donnees = std::filesystem::temp_directory_path() / "echantillon_ressources";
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
        if (mot != "row" || (tag != ".RES" && tag != ".SIT" && tag != ".TSI")) continue;
        SCOPED_TRACE(ligne);
        std::map<std::string, std::string> obtenus;
        if (tag == ".RES") {
            ASSERT_TRUE(ChercherRessourceParNumeroReseau(numero));
            obtenus = ChampsRessource(*URessource::Ligne());
        } else if (tag == ".SIT") {
            ASSERT_TRUE(USite::TrouverParNumero(numero));
            const TypeArticleSite& s = *USite::Ligne();
            obtenus = {{"identifiant", std::to_string(s.Identifiant)},
                       {"nom", Texte(s.Nom.Texte())},
                       {"couleur", std::to_string(s.Couleur)}};
        } else {
            ASSERT_TRUE(UTrajetSite::TrouverParNumero(numero));
            const TypeArticleTrajetSite& t = *UTrajetSite::Ligne();
            const TSites& sites = ObtenirSites();
            obtenus = {{"identifiant", std::to_string(t.Identifiant)},
                       {"siteA", std::to_string(sites.IdentifiantSite(static_cast<std::uint32_t>(t.SiteA)))},
                       {"siteB", std::to_string(sites.IdentifiantSite(static_cast<std::uint32_t>(t.SiteB)))},
                       {"valeur", std::to_string(t.Valeur)}};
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
        EXPECT_GT(compares, 2);
        ++lignes[tag];
    }
    EXPECT_EQ(lignes[".RES"], static_cast<int>(XiNombreArticles(URessource::Table)));
    EXPECT_EQ(lignes[".SIT"], static_cast<int>(XiNombreArticles(USite::Table)));
    EXPECT_EQ(lignes[".TSI"], static_cast<int>(XiNombreArticles(UTrajetSite::Table)));
    EXPECT_GT(lignes[".RES"], 6);

    LibererTablesReplique();
    DefinirNetBaseZero(nullptr);
    std::filesystem::remove_all(donnees);
}

}  // namespace

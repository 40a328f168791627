// The sample base read into the replica: every row of the resources, sites and travel-times tables equals
// the fields its manifest lists (texts, numbers, references as the referenced row's number, sites by
// identifier).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/text/texte_cp1252.h"
#include "timetable/base/echantillon_test.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/sites/sites.h"

namespace {

using echantillon::Semaines;

// The replica's texts are stored as CP1252 and the manifest's as UTF-8, so each text is converted
// before comparing.
std::string Texte(const std::string& Cp1252) {
    return plateforme::Cp1252VersUtf8(Cp1252);
}

// A reference as the manifest writes it: "0", or the referenced table's tag, "@" and the row's number.
std::string Reference(std::int32_t Indice, std::int32_t Enregistrement) {
    // The row fields are int32, while echantillon::Reference takes the record number as unsigned.
    return echantillon::Reference(Indice, static_cast<std::uint32_t>(Enregistrement));
}

// Maps each field name to its text as the manifest writes it. The fields shared by every genre
// come first, then those of the row's genre.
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
        // Only entries 0, 3, 4 and 5 of DetailService are compared, joined by commas; entries 1, 2
        // and 6 are left out.
        c["detailService"] = std::to_string(l.DetailService[0]) + "," + std::to_string(l.DetailService[3]) +
                             "," + std::to_string(l.DetailService[4]) + "," +
                             std::to_string(l.DetailService[5]);
        c["indicateurService"] = std::to_string(l.IndicateurService);
        c["civilite"] = Reference(0, l.Civilite);
        // The referenced table's index is passed with the record number: 15 is the statuses table,
        // as in the status tests.
        c["statut"] = Reference(15, l.Statut);
        c["motDePasse"] = Texte(l.MotDePasse.Texte());
        c["prenom"] = Texte(l.Prenom.Texte());
        c["lieu"] = Reference(6, l.Lieu);
    } else if (l.Genre == GR_Salle) {
        c["nombreSalles"] = std::to_string(l.NombreSalles);
        c["salleProtegee"] = std::to_string(l.SalleProtegee);
        // A room's site is compared by the site's identifier, not by its record number.
        c["site"] = std::to_string(ObtenirSites().IdentifiantSite(static_cast<std::uint32_t>(l.Site)));
    } else {
        // Any genre that is neither a teacher nor a room compares its calendar, cursus and set
        // indicator.
        c["calendrier"] = Reference(2, l.Calendrier);
        c["cursus"] = Reference(13, l.Cursus);
        c["indicateurEnsemble"] = std::to_string(l.IndicateurEnsemble);
    }
    return c;
}

// Loads the sample and checks that each manifest line of .RES, .SIT and .TSI equals its stored
// row.
TEST(EchantillonRessources, RowsEqualTheManifest) {
    TVelNetBase base;
    // The load's fatal failure stops the test before any row is read.
    ASSERT_NO_FATAL_FAILURE(echantillon::Charger(base, "echantillon_ressources"));

    std::map<std::string, int> lignes;
    for (const auto& [ligne, tag, numero] : echantillon::LignesDesTables({".RES", ".SIT", ".TSI"})) {
        SCOPED_TRACE(ligne);
        std::map<std::string, std::string> obtenus;
        if (tag == ".RES") {
            // Resources are found by their network number; sites and travel times are found
            // through TrouverParNumero.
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
            // Both ends of a travel time are compared by site identifier.
            obtenus = {{"identifiant", std::to_string(t.Identifiant)},
                       {"siteA", std::to_string(sites.IdentifiantSite(static_cast<std::uint32_t>(t.SiteA)))},
                       {"siteB", std::to_string(sites.IdentifiantSite(static_cast<std::uint32_t>(t.SiteB)))},
                       {"valeur", std::to_string(t.Valeur)}};
        }
        // Counts the fields compared for the line. At least three are needed, so a line that
        // matched almost no field fails.
        int compares = 0;
        ASSERT_NO_FATAL_FAILURE(echantillon::Comparer(echantillon::ChampsDeLigne(ligne), obtenus, compares));
        EXPECT_GT(compares, 2);
        ++lignes[tag];
    }
    // The lines per tag must equal the rows of each table, so no stored row is left without a
    // manifest line.
    EXPECT_EQ(lignes[".RES"], static_cast<int>(XiNombreArticles(URessource::Table)));
    EXPECT_EQ(lignes[".SIT"], static_cast<int>(XiNombreArticles(USite::Table)));
    EXPECT_EQ(lignes[".TSI"], static_cast<int>(XiNombreArticles(UTrajetSite::Table)));
    // The sample holds more than six resources.
    EXPECT_GT(lignes[".RES"], 6);

    echantillon::Liberer("echantillon_ressources");
}

}  // namespace

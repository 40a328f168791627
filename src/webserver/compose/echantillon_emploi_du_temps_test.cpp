// One teacher's week of the sample base (MARTIN, week 2) as a detailed list and as a grid, against golden
// answers reviewed with the base's manifest (golden/martin_semaine2_*.xml: the document as the server saves
// it, ISO-8859-1), with the server's default settings. With TV_REECRIRE_GOLDEN set in the environment the
// files are written instead of compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "clientserver/data/net_base.h"
#include "platform/flux_memoire.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/reference/essai_reference_test.h"  // TModuleFrancais
#include "timetable/resources/ressource.h"
#include "webserver/compose/compose_krn.h"
#include "webserver/compose/composer_fiche_cours.h"
#include "webserver/compose/xml_donnees.h"
#include "webserver/compose/xml_donnees_modele_produit.h"
#include "webserver/spacesettings/arbre_publication.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/sources_publication.h"
#include "webserver/spacesettings/sources_replique.h"

namespace {

using Xml = TXmlDonneesModeleProduit;

std::string Lire(const std::filesystem::path& P) {
    std::ifstream f(P, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(EchantillonEmploiDuTemps, LaSemaineDeMartinEnListeEtEnGrilleEgaleSesReponsesDeReference) {
    essai_reference::TModuleFrancais francais;
    ASSERT_TRUE(francais.Installe);
    const std::string flux = Lire(std::filesystem::path(TV_ECHANTILLON) / "DEMO.flux");
    ASSERT_GT(flux.size(), 256u);
    InstallerTablePublication();
    TVelNetBase base;
    DefinirNetBaseZero(&base);
    plateforme::TMemoryStream entree;
    entree.Write(flux.data(), static_cast<int64_t>(flux.size()));
    entree.SetPosition(0);
    const auto donnees = std::filesystem::temp_directory_path() / "echantillon_emploi_du_temps";
    ASSERT_EQ(LireBaseDepuisFlux(base, entree, donnees.string()), nullptr);
    BrancherSourcesReplique();
    // The server's default settings tree, built locally over the base (it carries none of its own).
    DefinirSourceModeModifications([] { return false; });
    InitialiserParametresPublication();

    // MARTIN is the resource row at record 7 (.RES@3920 in the manifest).
    constexpr std::int32_t kMartin = 7;
    ASSERT_TRUE(XiLireNumero(URessource::Table, kMartin));
    ASSERT_EQ(URessource::Ligne()->Nom.Texte(), "MARTIN");

    const std::filesystem::path golden = std::filesystem::path(TV_SOURCES_COMPOSE) / "golden";
    const bool reecrire = std::getenv("TV_REECRIRE_GOLDEN") != nullptr;
    struct Cas {
        const char* Fichier;
        std::int32_t Affichage;
    };
    for (const Cas& c : {Cas{"martin_semaine2_liste.xml", 1}, Cas{"martin_semaine2_grille.xml", 2}}) {
        TDocumentXml doc = TXmlDonnees::CreerDocument("", "", true);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(doc, "FonctionEmploiDuTemps");
        pugi::xml_node requete = racine.append_child("Requete");
        Xml::AjouterEntier(requete, "GenreRessource", 0);
        Xml::AjouterEntier(requete, "NumeroRessource", kMartin);
        Xml::AjouterEntier(requete, "NumeroSemaine", 2);
        Xml::AjouterEntier(requete, "GenreAffichageKRN", c.Affichage);
        pugi::xml_node reponse = racine.append_child("Reponse");
        if (c.Affichage == 2)
            ComposerEmploiDuTempsGrille(requete, reponse);
        else
            ComposerEmploiDuTempsCours(requete, reponse);
        racine.remove_child(requete);
        const std::string obtenu = TXmlDonnees::EnregistrerDansChaine(doc);
        const auto fichier = golden / c.Fichier;
        if (reecrire) {
            std::ofstream(fichier, std::ios::binary) << obtenu;
            continue;
        }
        EXPECT_EQ(obtenu, Lire(fichier)) << fichier;
    }

    DefinirSourceModeModifications({});
    SourcesPublication() = {};
    DefinirNetBaseZero(nullptr);
    RoutinesTables() = {};
}

}  // namespace

// The timetable answers as the dispatcher installs them (each under the read-only mark), composed over the
// whole sample base read from its whole-base stream with the server's default settings: every teacher,
// diploma, part, option and room (published or not) and every student as list, detailed list and grid (a
// diploma with and without its parts and options) in weeks 1 to 3, the detail of every block of the grid
// (of one course or several), the card of every course shown, and the sessions of every course. The
// answers, one after the other, equal the reference file compose/golden/echantillon_reponses_krn.txt
// (written instead when TV_REECRIRE_GOLDEN is set in the environment): the answers keep every byte whatever
// way the replica is read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "dataengines/xi/verrou_xi.h"
#include "platform/streams/flux_memoire.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/reference/essai_reference_test.h"  // TModuleFrancais
#include "timetable/resources/ressource.h"
#include "timetable/students/eleve.h"
#include "webserver/compose/compose_krn.h"
#include "webserver/compose/composer_fiche_cours.h"
#include "webserver/publishing/sessions/composeurs_publication.h"
#include "webserver/publishing/sessions/liste_seances.h"
#include "webserver/publishing/sessions/source_seances_replique.h"
#include "webserver/spacesettings/arbre_publication.h"
#include "webserver/spacesettings/sources_publication.h"
#include "webserver/xml/xml_donnees.h"
#include "webserver/xml/xml_donnees_modele_produit.h"

namespace {

using Xml = TXmlDonneesModeleProduit;

class EchantillonComposeursKrn : public essai_echantillon::TEchantillonPublie {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TEchantillonPublie::SetUp());
        InstallerComposeursPublication(composeurs_, {});
    }

    using TParametres = std::vector<std::pair<const char*, std::int32_t>>;

    // The answer of one composer to a request of typed integers, as the server saves it.
    std::string Appeler(const TComposeurXml& Composeur, const char* Fonction, const TParametres& Parametres) {
        dernier_ = Document(Composeur, Fonction, Parametres);
        return TXmlDonnees::EnregistrerDansChaine(dernier_) + "\n";
    }
    static TDocumentXml Document(const TComposeurXml& Composeur, const char* Fonction,
                                 const TParametres& Parametres) {
        TDocumentXml requete = TXmlDonnees::CreerDocument("", "", true);
        pugi::xml_node r = TXmlDonnees::AjouterRacine(requete, "Requete");
        for (const auto& [nom, valeur] : Parametres)
            Xml::AjouterEntier(r, nom, valeur);
        TDocumentXml doc = TXmlDonnees::CreerDocument("", "", true);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(doc, Fonction);
        Composeur(TContexteComposition{}, r, racine);
        return doc;
    }

    TComposeursXml composeurs_;
    TDocumentXml dernier_;
};

TEST_F(EchantillonComposeursKrn, ToutesLesReponsesEgalentLeurReference) {
    // The displayed rows: resources by web kind (teacher 0, diploma, part or option 1, room 3), students 2.
    std::vector<std::pair<std::int32_t, std::int32_t>> affichees;
    for (std::uint32_t n = 1; n <= XiNombreArticles(URessource::Table) + 8; ++n) {
        const TypeArticleRessource* r = URessource::Lecteur().Ligne(n);
        if (r == nullptr) continue;
        const std::int32_t g = r->Genre == GR_Enseignant ? 0
                               : r->Genre == GR_Salle    ? 3
                               : r->Genre == GR_Groupe   ? -1
                                                         : 1;
        if (g >= 0) affichees.emplace_back(g, static_cast<std::int32_t>(n));
    }
    for (std::uint32_t n = 1; n <= XiNombreArticles(UEleve::Table) + 8; ++n)
        if (UEleve::Lecteur().Ligne(n) != nullptr) affichees.emplace_back(2, static_cast<std::int32_t>(n));
    ASSERT_GT(affichees.size(), 10u);

    std::ostringstream tout;
    std::set<std::int32_t> cours;
    for (const auto& [genre, numero] : affichees) {
        for (std::int32_t semaine = 1; semaine <= 3; ++semaine) {
            for (std::int32_t position : {0, 1}) {
                if (position == 1 && genre != 1) continue;
                for (std::int32_t affichage : {0, 1, 2}) {
                    const TComposeurXml& c =
                        affichage == 2 ? composeurs_.EmploiDuTempsGrille : composeurs_.EmploiDuTempsListe;
                    tout << Appeler(c, "FonctionEmploiDuTemps",
                                    {{"GenreRessource", genre},
                                     {"NumeroRessource", numero},
                                     {"PositionRessource", position},
                                     {"NumeroSemaine", semaine},
                                     {"GenreAffichageKRN", affichage}});
                    if (affichage != 2) continue;
                    // The blocks of the grid: the card of a course's block, and the detail of every block.
                    const TDocumentXml grille = dernier_;
                    for (pugi::xml_node b :
                         grille->document_element().child("LISTECOURS").children("COURS")) {
                        const std::int32_t n = b.attribute("N").as_int();
                        if (n != 0) {
                            cours.insert(n);
                            tout << Appeler(composeurs_.FicheCours, "FonctionRenvoyerFicheCours",
                                            {{"GenreRessource", genre},
                                             {"NumeroCours", n},
                                             {"NumeroSemaine", semaine},
                                             {"RechercheNumeroRessource", numero}});
                        }
                        const std::string l = b.attribute("L").value();
                        const std::int32_t debut = std::atoi(l.c_str());
                        const std::int32_t fin = std::atoi(l.c_str() + l.find('_') + 1);
                        for (std::int32_t a : {0, 2})
                            tout << Appeler(composeurs_.KRNCoursMultiple, "FonctionRenvoyerKRNCoursMultiple",
                                            {{"GenreRessource", genre},
                                             {"NumeroRessource", numero},
                                             {"PositionRessource", position},
                                             {"NumeroSemaine", semaine},
                                             {"Debut", debut},
                                             {"Fin", fin},
                                             {"GenreAffichageKRN", a}});
                    }
                }
            }
        }
    }
    for (const TLigneLue<TypeArticleCours> c : VelCours::Lecteur().Toutes(0))
        cours.insert(c->Numero);
    for (const std::int32_t n : cours)
        tout << Appeler(composeurs_.ListeSeances, "FonctionListeDeSeance", {{"NumeroCours", n}});
    EXPECT_GT(cours.size(), 5u);

    const auto fichier =
        std::filesystem::path(TV_SOURCES_COMPOSE) / "golden" / "echantillon_reponses_krn.txt";
    if (std::getenv("TV_REECRIRE_GOLDEN") != nullptr) {
        std::ofstream(fichier, std::ios::binary) << tout.str();
        return;
    }
    const std::string attendu = essai_echantillon::Lire(fichier);
    ASSERT_FALSE(attendu.empty()) << fichier;
    // Compared line by line so that a difference shows where it is.
    std::istringstream a(attendu), o(tout.str());
    std::string la, lo;
    for (std::size_t ligne = 1; std::getline(a, la); ++ligne) {
        ASSERT_TRUE(std::getline(o, lo)) << "answers end early at line " << ligne;
        ASSERT_EQ(lo, la) << "line " << ligne;
    }
    EXPECT_FALSE(std::getline(o, lo)) << "answers longer than the reference";
}

// Four threads compose the same answers at once, each call holding the readers' lock as the workers do:
// every answer is the one composed alone. (The composers are called as the dispatcher calls them, without
// the check of the displayed row's publication, which the session layer makes beforehand.)
TEST_F(EchantillonComposeursKrn, QuatreFilsALaFoisDonnentLesReponsesComposeesSeules) {
    using TComposeurKrn = void (*)(const TVueReplique&, TContexteAppel&, pugi::xml_node, pugi::xml_node);
    struct TAppel {
        TComposeurKrn Composeur;  // nullptr: the sessions list
        TParametres Parametres;
    };
    std::vector<TAppel> appels;
    for (std::uint32_t n = 1; n <= XiNombreArticles(URessource::Table); ++n) {
        const TypeArticleRessource* r = URessource::Lecteur().Ligne(n);
        if (r == nullptr || r->Genre == GR_Groupe) continue;
        const std::int32_t genre = r->Genre == GR_Enseignant ? 0 : r->Genre == GR_Salle ? 3 : 1;
        const std::int32_t numero = static_cast<std::int32_t>(n);
        for (std::int32_t affichage : {0, 1, 2})
            appels.push_back({affichage == 2 ? &ComposerEmploiDuTempsGrille : &ComposerEmploiDuTempsCours,
                              {{"GenreRessource", genre},
                               {"NumeroRessource", numero},
                               {"NumeroSemaine", 2},
                               {"GenreAffichageKRN", affichage}}});
        appels.push_back({&VerifierEtComposerKRNCoursMultiple,
                          {{"GenreRessource", genre},
                           {"NumeroRessource", numero},
                           {"NumeroSemaine", 2},
                           {"Debut", 0},
                           {"Fin", 100}}});
    }
    for (const TLigneLue<TypeArticleCours> c : VelCours::Lecteur().Toutes(0)) {
        appels.push_back({nullptr, {{"NumeroCours", c->Numero}}});
        appels.push_back({&VerifierEtComposerFicheCours,
                          {{"GenreRessource", 0},
                           {"NumeroCours", c->Numero},
                           {"NumeroSemaine", 2},
                           {"RechercheNumeroRessource", 7}}});
    }
    const auto repondre = [&appels](std::vector<std::string>& Reponses) {
        for (const TAppel& a : appels) {
            TDocumentXml requete = TXmlDonnees::CreerDocument("", "", true);
            pugi::xml_node r = TXmlDonnees::AjouterRacine(requete, "Requete");
            for (const auto& [nom, valeur] : a.Parametres)
                Xml::AjouterEntier(r, nom, valeur);
            TDocumentXml doc = TXmlDonnees::CreerDocument("", "", true);
            pugi::xml_node racine = TXmlDonnees::AjouterRacine(doc, "Reponse");
            {
                const TLectureXi lecture;
                if (a.Composeur == nullptr) {
                    ComposerListeSeances(SourceSeancesReplique(), r, racine);
                } else {
                    TContexteAppel contexte;
                    a.Composeur(TVueReplique{}, contexte, r, racine);
                }
            }
            Reponses.push_back(TXmlDonnees::EnregistrerDansChaine(doc));
        }
    };
    std::vector<std::string> seules;
    repondre(seules);
    std::vector<std::string> parFil[4];
    {
        std::vector<std::thread> fils;
        for (std::vector<std::string>& r : parFil)
            fils.emplace_back(repondre, std::ref(r));
        for (std::thread& f : fils)
            f.join();
    }
    for (const std::vector<std::string>& r : parFil)
        EXPECT_EQ(r, seules);
}

}  // namespace

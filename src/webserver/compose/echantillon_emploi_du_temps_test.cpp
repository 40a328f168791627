// One teacher's week of the sample base (MARTIN, week 2) as a detailed list and as a grid, against golden
// answers reviewed with the base's manifest (golden/martin_semaine2_*.xml, and the card of one of its
// courses, golden/martin_fiche_204_semaine2.xml: the document as the server saves it, ISO-8859-1), with the
// server's default settings. With TV_REECRIRE_GOLDEN set in the environment the files are written instead of
// compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "platform/streams/flux_memoire.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/reference/essai_reference_test.h"  // TModuleFrancais
#include "timetable/resources/ressource.h"
#include "timetable/sites/sites.h"
#include "webserver/compose/compose_krn.h"
#include "webserver/compose/composer_fiche_cours.h"
#include "webserver/compose/conversion_graphique.h"
#include "webserver/spacesettings/arbre_publication.h"
#include "webserver/spacesettings/essai_echantillon_test.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/sources_publication.h"
#include "webserver/spacesettings/sources_replique.h"
#include "webserver/xml/xml_donnees.h"
#include "webserver/xml/xml_donnees_modele_produit.h"

namespace {

using Xml = TXmlDonneesModeleProduit;

class EchantillonEmploiDuTemps : public essai_echantillon::TEchantillonPublie {
  protected:
    // A timetable request of a resource's week (kind 0 teacher).
    static pugi::xml_node Requete(pugi::xml_node Racine, std::int32_t Genre, std::int32_t Numero,
                                  std::int32_t Semaine, std::int32_t Affichage) {
        pugi::xml_node requete = Racine.append_child("Requete");
        Xml::AjouterEntier(requete, "GenreRessource", Genre);
        Xml::AjouterEntier(requete, "NumeroRessource", Numero);
        Xml::AjouterEntier(requete, "NumeroSemaine", Semaine);
        Xml::AjouterEntier(requete, "GenreAffichageKRN", Affichage);
        return requete;
    }

    // The saved answer of a timetable request composed with the context given.
    static std::string Composer(TContexteAppel& Contexte, std::int32_t Genre, std::int32_t Numero,
                                std::int32_t Semaine, std::int32_t Affichage) {
        const TVueReplique vue;
        TDocumentXml doc = TXmlDonnees::CreerDocument("", "", true);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(doc, "FonctionEmploiDuTemps");
        pugi::xml_node requete = Requete(racine, Genre, Numero, Semaine, Affichage);
        pugi::xml_node reponse = racine.append_child("Reponse");
        if (Affichage == 2)
            ComposerEmploiDuTempsGrille(vue, Contexte, requete, reponse);
        else
            ComposerEmploiDuTempsCours(vue, Contexte, requete, reponse);
        racine.remove_child(requete);
        return TXmlDonnees::EnregistrerDansChaine(doc);
    }

    // The same, composed alone: with a context of its own.
    static std::string ComposerSeul(std::int32_t Genre, std::int32_t Numero, std::int32_t Semaine,
                                    std::int32_t Affichage) {
        TContexteAppel contexte;
        return Composer(contexte, Genre, Numero, Semaine, Affichage);
    }
};

TEST_F(EchantillonEmploiDuTemps, LaSemaineDeMartinEnListeEtEnGrilleEgaleSesReponsesDeReference) {
    const TVueReplique vue;
    TContexteAppel contexte;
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
            ComposerEmploiDuTempsGrille(vue, contexte, requete, reponse);
        else
            ComposerEmploiDuTempsCours(vue, contexte, requete, reponse);
        racine.remove_child(requete);
        const std::string obtenu = TXmlDonnees::EnregistrerDansChaine(doc);
        const auto fichier = golden / c.Fichier;
        if (reecrire) {
            std::ofstream(fichier, std::ios::binary) << obtenu;
            continue;
        }
        EXPECT_EQ(obtenu, essai_echantillon::Lire(fichier)) << fichier;
    }

    // The diploma L1INFO (record 11, .RES@6160) shown with its parts and options takes the courses of Groupe
    // 1 and Groupe 2 (TD_MATH1 204, TD_MATH2 306) and of the option L1ANG (ANG1 1020) beside its own (CM_MATH
    // 102, CM_INFO 408), hour row by hour row; shown alone, its own only.
    for (auto [position, attendu] :
         {std::pair{0, std::string("102 408 204 306 1020 ")}, std::pair{1, std::string("102 408 ")}}) {
        TDocumentXml doc = TXmlDonnees::CreerDocument("", "", true);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(doc, "FonctionEmploiDuTemps");
        pugi::xml_node requete = racine.append_child("Requete");
        Xml::AjouterEntier(requete, "GenreRessource", 1);
        Xml::AjouterEntier(requete, "NumeroRessource", 11);
        Xml::AjouterEntier(requete, "PositionRessource", position);
        Xml::AjouterEntier(requete, "NumeroSemaine", 2);
        ComposerEmploiDuTempsGrille(vue, contexte, requete, racine);
        std::string cours;
        for (pugi::xml_node c : racine.child("LISTECOURS").children("COURS"))
            cours += std::string(c.attribute("N").value()) + " ";
        EXPECT_EQ(cours, attendu) << position;
    }

    // The student ALICE (record 1: L1INFO, Groupe 1, option L1ANG) sees the courses of all three and not
    // those of Groupe 2; the "Autre" settings remove nothing from a student's lines (the diploma stays
    // named).
    {
        TDocumentXml doc = TXmlDonnees::CreerDocument("", "", true);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(doc, "FonctionEmploiDuTemps");
        pugi::xml_node requete = racine.append_child("Requete");
        Xml::AjouterEntier(requete, "GenreRessource", 2);
        Xml::AjouterEntier(requete, "NumeroRessource", 1);
        Xml::AjouterEntier(requete, "NumeroSemaine", 2);
        Xml::AjouterEntier(requete, "GenreAffichageKRN", 1);
        ComposerEmploiDuTempsCours(vue, contexte, requete, racine);
        std::string cours;
        for (pugi::xml_node c : racine.child("LISTECOURS").children("Cours"))
            cours += std::string(c.attribute("N").value()) + " ";
        EXPECT_EQ(cours, "102 408 204 1020 ");
        const pugi::xml_node cm = racine.child("LISTECOURS").find_child_by_attribute("Cours", "N", "102");
        EXPECT_EQ(std::string(cm.find_child_by_attribute("Contenu", "G", "2").attribute("L").value())
                      .rfind("L1 Informatique", 0),
                  0u);
    }

    // MARTIN's card of TD_MATH1 (204) in week 2.
    {
        TDocumentXml doc = TXmlDonnees::CreerDocument("", "", true);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(doc, "FonctionRenvoyerFicheCours");
        pugi::xml_node requete = racine.append_child("Requete");
        Xml::AjouterEntier(requete, "GenreRessource", 0);
        Xml::AjouterEntier(requete, "NumeroCours", 204);
        Xml::AjouterEntier(requete, "NumeroSemaine", 2);
        Xml::AjouterEntier(requete, "RechercheNumeroRessource", kMartin);
        pugi::xml_node reponse = racine.append_child("Reponse");
        VerifierEtComposerFicheCours(vue, contexte, requete, reponse);
        racine.remove_child(requete);
        const std::string obtenu = TXmlDonnees::EnregistrerDansChaine(doc);
        const auto fichier = golden / "martin_fiche_204_semaine2.xml";
        if (reecrire)
            std::ofstream(fichier, std::ios::binary) << obtenu;
        else
            EXPECT_EQ(obtenu, essai_echantillon::Lire(fichier)) << fichier;
    }

    // Coloured by site, MARTIN's week shows TD_MATH1 (204, no site of its own) in the colour of the site of
    // its room A101, the default site; its site line is empty: the default site stands for no site.
    {
        const std::int32_t martin = ChercherNoeudPublication(0, "Ressource", 0);
        ASSERT_NE(martin, 0);
        ASSERT_TRUE(ModifierValeur(martin, "GenreCouleurCours", 0, "10", true));
        const std::uint32_t defaut = ObtenirSites().SiteParDefaut(0);
        ASSERT_NE(defaut, TSites::SiteIndefini);
        TDocumentXml doc = TXmlDonnees::CreerDocument("", "", true);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(doc, "FonctionEmploiDuTemps");
        pugi::xml_node requete = racine.append_child("Requete");
        Xml::AjouterEntier(requete, "GenreRessource", 0);
        Xml::AjouterEntier(requete, "NumeroRessource", kMartin);
        Xml::AjouterEntier(requete, "NumeroSemaine", 2);
        Xml::AjouterEntier(requete, "GenreAffichageKRN", 1);
        ComposerEmploiDuTempsCours(vue, contexte, requete, racine);
        const pugi::xml_node td = racine.child("LISTECOURS").find_child_by_attribute("Cours", "N", "204");
        ASSERT_TRUE(td);
        const std::int32_t couleur = ObtenirSites().CouleurSite(defaut);
        EXPECT_EQ(std::string(td.child_value("COULEURCOURS")),
                  couleur > 0
                      ? TMethodesConversionGraphique::CouleurEnTexte(static_cast<std::uint32_t>(couleur))
                      : std::string("#D9E9EC"));
        EXPECT_TRUE(td.find_child_by_attribute("Contenu", "G", "10"));
        EXPECT_EQ(std::string(td.find_child_by_attribute("Contenu", "G", "10").attribute("L").value()), "");
    }
}

// Two contexts kept from call to call compose two teachers' weeks in alternation (simple list, detailed list,
// grid, weeks 1 to 4): every answer is the one composed alone. Between the two rounds the subject's code is
// shown or hidden: each context's next answer follows the settings as they are then.
TEST_F(EchantillonEmploiDuTemps, DeuxContextesEnAlternanceDonnentLesReponsesComposeesSeules) {
    constexpr std::int32_t kMartin = 7;
    std::vector<std::int32_t> enseignants;
    for (bool ok = XiPremier(URessource::Table, 1); ok; ok = XiSuivant(URessource::Table, 1))
        if (URessource::Ligne()->Genre == GR_Enseignant)
            enseignants.push_back(static_cast<std::int32_t>(XiNumeroCourant(URessource::Table)));
    std::int32_t autre = 0;
    for (std::int32_t e : enseignants)
        if (e != kMartin && autre == 0 && ComposerSeul(0, e, 2, 1).find("<Cours") != std::string::npos)
            autre = e;
    ASSERT_NE(autre, 0);
    const std::int32_t qui[2] = {kMartin, autre};
    const std::int32_t dossier = ChercherNoeudPublication(0, "Ressource", 0);
    ASSERT_NE(dossier, 0);

    TContexteAppel contextes[2];
    std::vector<std::string> seules[2];
    for (int tour = 0; tour < 2; ++tour) {
        if (tour == 1) {
            const bool code = LireParametrePublicationBooleen(dossier, "VisualiserCodeMatiere", 0);
            ASSERT_TRUE(ModifierValeur(dossier, "VisualiserCodeMatiere", 0, TexteBooleen(!code), true));
        }
        // The answers composed alone, then the same requests in alternation through the two contexts.
        std::vector<std::string> attendues;
        for (std::int32_t k = 1; k <= 4; ++k)
            for (std::int32_t affichage : {0, 1, 2})
                for (std::int32_t e : qui)
                    attendues.push_back(ComposerSeul(0, e, k, affichage));
        std::size_t n = 0;
        for (std::int32_t k = 1; k <= 4; ++k)
            for (std::int32_t affichage : {0, 1, 2})
                for (int i = 0; i < 2; ++i, ++n)
                    EXPECT_EQ(Composer(contextes[i], 0, qui[i], k, affichage), attendues[n])
                        << "tour " << tour << ", semaine " << k << ", affichage " << affichage << ", "
                        << qui[i];
        seules[tour] = std::move(attendues);
        EXPECT_NE(seules[tour][3], seules[tour][2]);  // MARTIN's and the other's detailed week 1 differ
    }
    EXPECT_NE(seules[0], seules[1]);  // the change shows in the answers
}

// PETIT (record 9) teaches CHIMIE (week 1) with the room C301, the diploma L2 Chimie and the group L2 tous,
// none of them published on the web. His week and the course's card name them when he is the teacher
// authenticated in the call's context; composed for nobody, or for another teacher, they stay hidden.
TEST_F(EchantillonEmploiDuTemps, LeProfesseurAuthentifieVoitToutesLesRessourcesDeSesCours) {
    constexpr std::int32_t kPetit = 9;
    ASSERT_TRUE(XiLireNumero(URessource::Table, kPetit));
    ASSERT_EQ(URessource::Ligne()->Nom.Texte(), "PETIT");
    const char* const nonPublies[] = {"Salle C301", "L2 Chimie", "L2 tous"};
    // The texts of the week's content lines, and the network number of the course naming Salle C301.
    const auto semaine = [&](std::uint32_t Connecte, std::string& Chimie) {
        TContexteAppel contexte;
        contexte.EnseignantConnecte = Connecte;
        TDocumentXml doc = TXmlDonnees::CreerDocument("", "", true);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(doc, "FonctionEmploiDuTemps");
        ComposerEmploiDuTempsCours(TVueReplique{}, contexte, Requete(racine, 0, kPetit, 1, 1), racine);
        std::string textes;
        for (pugi::xml_node c : racine.child("LISTECOURS").children("Cours")) {
            std::string cours;
            for (pugi::xml_node l : c.children("Contenu"))
                cours += std::string(l.attribute("L").value()) + "|";
            if (cours.find("Salle C301") != std::string::npos) Chimie = c.attribute("N").value();
            textes += cours;
        }
        return textes;
    };
    const auto fiche = [&](std::uint32_t Connecte, const std::string& Cours) {
        TContexteAppel contexte;
        contexte.EnseignantConnecte = Connecte;
        TDocumentXml doc = TXmlDonnees::CreerDocument("", "", true);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(doc, "FonctionRenvoyerFicheCours");
        pugi::xml_node requete = racine.append_child("Requete");
        Xml::AjouterEntier(requete, "GenreRessource", 0);
        Xml::AjouterEntier(requete, "NumeroCours", std::stoi(Cours));
        Xml::AjouterEntier(requete, "NumeroSemaine", 1);
        Xml::AjouterEntier(requete, "RechercheNumeroRessource", kPetit);
        pugi::xml_node reponse = racine.append_child("Reponse");
        VerifierEtComposerFicheCours(TVueReplique{}, contexte, requete, reponse);
        std::string textes;
        for (pugi::xml_node l : reponse.child("FICHECOURS").children())
            textes += std::string(l.attribute("L").value()) + "|";
        return textes;
    };
    std::string chimie;
    const std::string siens = semaine(kPetit, chimie);
    ASSERT_FALSE(chimie.empty()) << siens;
    const std::string ficheSienne = fiche(kPetit, chimie);
    for (const char* n : nonPublies) {
        SCOPED_TRACE(n);
        EXPECT_NE(siens.find(n), std::string::npos) << siens;
        EXPECT_NE(ficheSienne.find(n), std::string::npos) << ficheSienne;
    }
    for (std::uint32_t autre : {0u, 7u}) {
        SCOPED_TRACE(autre);
        std::string n;
        const std::string vus = semaine(autre, n);
        EXPECT_TRUE(n.empty());
        const std::string ficheVue = fiche(autre, chimie);
        EXPECT_NE(ficheVue.find("Salle B201"), std::string::npos) << ficheVue;
        for (const char* c : nonPublies) {
            EXPECT_EQ(vus.find(c), std::string::npos) << c << " in " << vus;
            EXPECT_EQ(ficheVue.find(c), std::string::npos) << c << " in " << ficheVue;
        }
    }
}

}  // namespace

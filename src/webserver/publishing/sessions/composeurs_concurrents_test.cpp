// The composers of every answer kind run by four threads at once over the sample base while a fifth applies
// modification orders (a teacher's row changed and changed back) and reloads the base, each change under the
// tables' exclusive lock: every answer equals the one composed alone. The readers hold the shared lock, which
// also marks them read-only, so a composer that moves a table's position stops the test (in a build with
// assertions). The ThreadSanitizer build runs it too (scripts/test.sh), where a read that the lock does not
// cover is reported as a race.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "clientserver/data/custom_net_donnee.h"
#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "dataengines/xi/verrou_xi.h"
#include "dataengines/xi/xi.h"
#include "platform/streams/flux_memoire.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/base/vel_ouver.h"
#include "timetable/reference/essai_reference_test.h"  // TModuleFrancais
#include "timetable/resources/references_reseau.h"
#include "timetable/resources/ressource.h"
#include "webserver/publishing/sessions/composeurs_publication.h"
#include "webserver/publishing/sessions/composeurs_xml.h"
#include "webserver/spacesettings/arbre_publication.h"
#include "webserver/spacesettings/essai_echantillon_test.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/sources_publication.h"
#include "webserver/spacesettings/table_publication.h"
#include "webserver/xml/xml_donnees.h"

namespace {

// One request: the composer, its parameters (the request element's children) and the session's space.
struct TCas {
    const char* Nom;
    TComposeurXml TComposeursXml::*Composeur;
    std::string Parametres;
    int Espace = 0;
};

std::string P(const char* Nom, int T, const std::string& V) {
    return std::string("<") + Nom + " T=\"" + std::to_string(T) + "\"><![CDATA[" + V + "]]></" + Nom + ">";
}

std::string Semaine(int Genre, int Numero, int Semaine, int Affichage) {
    return P("GenreRessource", 1, std::to_string(Genre)) + P("NumeroRessource", 1, std::to_string(Numero)) +
           P("NumeroSemaine", 1, std::to_string(Semaine)) +
           P("GenreAffichageKRN", 1, std::to_string(Affichage));
}

// Rows of the sample: teachers MARTIN 7, DURAND 8, PETIT 9; diplomas 11 and 15; student ALICE 1; room A101
// 19; course TD_MATH1 204.
std::vector<TCas> TousLesCas() {
    std::vector<TCas> cas = {
        {"parametres generaux", &TComposeursXml::ParametresGeneraux, "", 0},
        {"parametres espace 0", &TComposeursXml::ParametresEspace, "", 0},
        {"parametres espace 1", &TComposeursXml::ParametresEspace, "", 1},
        {"parametres espace 2", &TComposeursXml::ParametresEspace, "", 2},
        {"liste enseignants", &TComposeursXml::ListeRessources,
         P("GenreRecherche", 1, "1") + P("GenreRessource", 1, "0") + P("NomRessource", 3, "*") +
             P("AvecPublicationForcee", 2, "true"),
         0},
        {"liste diplomes", &TComposeursXml::ListeRessources,
         P("GenreRecherche", 1, "0") + P("GenreRessource", 1, "1") + P("NomRessource", 3, "*"), 1},
        {"liste salles", &TComposeursXml::ListeRessources,
         P("GenreRecherche", 1, "1") + P("GenreRessource", 1, "3") + P("NomRessource", 3, "salle"), 2},
        {"domaine de presence", &TComposeursXml::DomaineDePresence,
         P("NumeroRessource", 1, "7") + P("GenreRessource", 1, "0"), 0},
        {"disponibilite", &TComposeursXml::Disponibilite, P("NumeroIdentRessource", 1, "7"), 0},
        {"parties et options", &TComposeursXml::ListeDeTDEtOptions,
         P("GenreRessource", 1, "1") + P("NumeroRessource", 1, "11"), 1},
        {"identification", &TComposeursXml::Identification,
         P("NumeroRessource", 1, "7") + P("Password", 3, "0123456789abcdef0123456789abcdef"), 0},
        {"fiche cours", &TComposeursXml::FicheCours,
         P("GenreRessource", 1, "0") + P("NumeroCours", 1, "204") + P("NumeroSemaine", 1, "2") +
             P("RechercheNumeroRessource", 1, "7"),
         0},
        {"cours multiple", &TComposeursXml::KRNCoursMultiple,
         Semaine(0, 7, 2, 1) + P("Debut", 1, "0") + P("Fin", 1, "40"), 0},
        {"seances", &TComposeursXml::ListeSeances, P("NumeroCours", 1, "204"), 0},
    };
    // The weeks of a teacher, a diploma (with and without its parts), a student and a room, as a list and
    // as a grid.
    for (int affichage : {1, 2}) {
        const bool grille = affichage == 2;
        const auto membre =
            grille ? &TComposeursXml::EmploiDuTempsGrille : &TComposeursXml::EmploiDuTempsListe;
        cas.push_back(
            {grille ? "grille enseignant" : "liste enseignant", membre, Semaine(0, 7, 2, affichage), 0});
        cas.push_back(
            {grille ? "grille enseignant 3" : "liste enseignant 3", membre, Semaine(0, 8, 3, affichage), 0});
        cas.push_back({grille ? "grille diplome" : "liste diplome", membre,
                       Semaine(1, 11, 2, affichage) + P("PositionRessource", 1, "0"), 1});
        cas.push_back({grille ? "grille diplome seul" : "liste diplome seul", membre,
                       Semaine(1, 11, 2, affichage) + P("PositionRessource", 1, "1"), 1});
        cas.push_back(
            {grille ? "grille etudiant" : "liste etudiant", membre, Semaine(2, 1, 2, affichage), 1});
        cas.push_back({grille ? "grille salle" : "liste salle", membre, Semaine(3, 19, 2, affichage), 2});
    }
    return cas;
}

class ComposeursConcurrents : public essai_echantillon::TEchantillonPublie {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TEchantillonPublie::SetUp());
        InstallerComposeursPublication(composeurs_, [] { return true; });
    }

    // The answer of one request, as the session layer gets it.
    std::string Composer(const TCas& Cas) const {
        TDocumentXml requete =
            TXmlDonnees::CreerDocument("<Requete>" + Cas.Parametres + "</Requete>", "", false);
        TDocumentXml reponse = TXmlDonnees::CreerDocument("<Reponse/>", "", false);
        TContexteComposition contexte;
        contexte.Espace = Cas.Espace;
        contexte.NumeroSession = 2;
        contexte.Adresse = "192.0.2.1";
        const TComposeurXml& composeur = composeurs_.*Cas.Composeur;
        if (composeur) composeur(contexte, requete->document_element(), reponse->document_element());
        return TXmlDonnees::EnregistrerDansChaine(reponse);
    }

    // Changes MARTIN's row through a modification order and puts it back with a second one, as the server's
    // orders do (the network record of the row, its name changed), both under one exclusive hold.
    void ChangerEtRemettreMartin(bool Remettre = true) {
        TEcritureXi ecriture;
        TNetXi* table = TableReseauReplique(kIndiceTableRessources);
        ASSERT_NE(table, nullptr);
        const std::int32_t taille = XiTailleArticle(table->Table());
        std::vector<std::uint8_t> ligne(static_cast<std::size_t>(taille));
        ASSERT_TRUE(XiCopierArticle(table->Table(), 7, ligne.data()));
        TypeOrdreModification ordre;
        ordre.Genre = GM_Modification;
        std::uint32_t numero = 0;
        std::memcpy(&numero, ligne.data(), 4);
        ordre.NumeroArticle = static_cast<std::int32_t>(numero);
        ASSERT_EQ(table->SerialiserArticle(ligne.data(), ordre.Article, GM_Modification), nullptr);
        TypeOrdreModification change = ordre;
        // Its text identifier and name read "MARTIN": both become "XARTIN".
        const std::string nom = "MARTIN";
        int changes = 0;
        for (auto* p = std::begin(change.Article); (p = std::search(p, std::end(change.Article), nom.begin(),
                                                                    nom.end())) != std::end(change.Article);
             ++changes)
            *p = 'X';
        ASSERT_EQ(changes, 2);
        EXPECT_EQ(table->AppliquerModification(change), nullptr);
        if (Remettre) EXPECT_EQ(table->AppliquerModification(ordre), nullptr);
    }

    // The base closed and read again from its stream, the settings tree built again over it.
    void RechargerBase() {
        TEcritureXi ecriture;
        FermerReplique();
        ASSERT_EQ(TEchantillonPublie::Recharger(), nullptr);
        InitialiserParametresPublication();
    }

  private:
    TComposeursXml composeurs_;
};

TEST_F(ComposeursConcurrents, QuatreLecteursEtUnEcrivainDonnentLesReponsesDeChacunSeul) {
    const std::vector<TCas> cas = TousLesCas();
    std::vector<std::string> seul;
    for (const TCas& c : cas) {
        TLectureXi lecture;
        seul.push_back(Composer(c));
        EXPECT_GT(seul.back().size(), std::string("<Reponse/>").size() + 1) << c.Nom;
    }
    // The order is applied (the teachers' list names the changed row), and a reload or the order putting
    // the row back leaves every answer as it was.
    ChangerEtRemettreMartin(false);
    {
        TLectureXi lecture;
        EXPECT_NE(Composer(cas[4]).find("XARTIN"), std::string::npos) << Composer(cas[4]);
    }
    RechargerBase();
    ChangerEtRemettreMartin();
    for (std::size_t i = 0; i < cas.size(); ++i) {
        TLectureXi lecture;
        EXPECT_EQ(Composer(cas[i]), seul[i]) << cas[i].Nom;
    }

    std::atomic<bool> fini{false};
    // The readers go on until the writer has reloaded the base twice (and at least three rounds).
    std::atomic<int> rechargements{0};
    std::mutex verrouEcarts;
    std::vector<std::string> ecarts;
    const auto lecteur = [&](std::size_t Depart) {
        for (int tour = 0; tour < 3 || (rechargements.load() < 2 && tour < 1000); ++tour)
            for (std::size_t k = 0; k < cas.size(); ++k) {
                const std::size_t i = (Depart + k) % cas.size();
                std::string reponse;
                {
                    TLectureXi lecture;
                    reponse = Composer(cas[i]);
                }
                if (reponse != seul[i]) {
                    std::lock_guard<std::mutex> garde(verrouEcarts);
                    ecarts.push_back(std::string(cas[i].Nom) + ": " + reponse);
                }
            }
    };
    std::thread ecrivain([&] {
        for (int n = 0; !fini.load(); ++n) {
            ChangerEtRemettreMartin();
            if (n % 4 == 3) {
                RechargerBase();
                ++rechargements;
            }
            // Orders come now and then: the readers compose between them.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::vector<std::thread> lecteurs;
    for (std::size_t t = 0; t < 4; ++t)
        lecteurs.emplace_back(lecteur, t * cas.size() / 4);
    for (std::thread& t : lecteurs)
        t.join();
    fini = true;
    ecrivain.join();
    EXPECT_GE(rechargements.load(), 2);
    EXPECT_TRUE(ecarts.empty()) << ecarts.size() << " answers differ, the first: " << ecarts.front();
}

}  // namespace

// The lists, presence domains and availability composed on the sample base read from its whole-base stream
// (rows as its manifest lists them: teachers MARTIN, DURAND, PETIT and the unpublished LEROY, external
// numbers 7 to 10; the diplomas "L1 Informatique" and "L1 Mathématiques" with their parts and options; the
// rooms; further rows not published on the web; one unavailability of kind 1 of MARTIN on places 90 to 99 in
// every week). Every composer runs read-only; the last test composes the answers on four threads at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "clientserver/data/net_base.h"
#include "dataengines/xi/verrou_xi.h"
#include "platform/streams/flux_memoire.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/reference/essai_reference_test.h"  // TModuleFrancais
#include "timetable/resources/ressource.h"
#include "webserver/compose/disponibilite.h"
#include "webserver/compose/domaine_presence.h"
#include "webserver/compose/liste_ressources.h"
#include "webserver/compose/listes_diplome_eleve.h"
#include "webserver/spacesettings/composer_parametres.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/table_publication.h"
#include "webserver/xml/xml_donnees.h"

namespace {

std::string Lire(const std::filesystem::path& P) {
    std::ifstream f(P, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class EchantillonComposeurs : public testing::Test {
  protected:
    void SetUp() override {
        const std::string flux = Lire(std::filesystem::path(TV_ECHANTILLON) / "DEMO.flux");
        ASSERT_GT(flux.size(), 256u);
        InstallerTablePublication();
        DefinirNetBaseZero(&base_);
        plateforme::TMemoryStream entree;
        entree.Write(flux.data(), static_cast<int64_t>(flux.size()));
        entree.SetPosition(0);
        const auto donnees = std::filesystem::temp_directory_path() / "echantillon_composeurs";
        ASSERT_EQ(LireBaseDepuisFlux(base_, entree, donnees.string()), nullptr);
    }
    void TearDown() override {
        DefinirNetBaseZero(nullptr);
        RoutinesTables() = {};
    }

    using TComposeur = void (*)(const TVueReplique&, pugi::xml_node, pugi::xml_node);
    static std::string Composer(TComposeur Composeur, const std::string& Parametres) {
        TDocumentXml requete = TXmlDonnees::CreerDocument("<R>" + Parametres + "</R>", "", false);
        TDocumentXml reponse = TXmlDonnees::CreerDocument("<A/>", "", false);
        const TPorteeLectureSeuleXi lectureSeule;  // the composer positions no table
        Composeur(TVueReplique{}, requete->document_element(), reponse->document_element());
        std::ostringstream texte;
        reponse->document_element().print(texte, "", pugi::format_raw);
        return texte.str();
    }
    static std::string P(const char* Nom, int T, const std::string& V) {
        return std::string("<") + Nom + " T=\"" + std::to_string(T) + "\"><![CDATA[" + V + "]]></" + Nom +
               ">";
    }
    static std::string Liste(pugi::xml_node Requete, int Espace) {
        TDocumentXml reponse = TXmlDonnees::CreerDocument("<A/>", "", false);
        const TPorteeLectureSeuleXi lectureSeule;  // the composer positions no table
        ComposerListeRessources(TVueReplique{}, Requete, reponse->document_element(), Espace);
        std::ostringstream texte;
        reponse->document_element().child("LISTE").print(texte, "", pugi::format_raw);
        return texte.str();
    }
    static std::string Liste(int Recherche, int Genre, const std::string& Filtre, bool Forcee, int Espace) {
        TDocumentXml requete = TXmlDonnees::CreerDocument(
            "<R>" + P("GenreRecherche", 1, std::to_string(Recherche)) +
                P("GenreRessource", 1, std::to_string(Genre)) + P("NomRessource", 3, Filtre) +
                P("AvecPublicationForcee", 2, Forcee ? "true" : "false") + "</R>",
            "", false);
        return Liste(requete->document_element(), Espace);
    }
    static std::string Attendu(int Dimension, const std::string& Noms, const std::string& Numeros,
                               const std::string& Filtre, int Recherche) {
        return "<LISTE><DIMENSIONLISTE T=\"1\"><![CDATA[" + std::to_string(Dimension) +
               "]]></DIMENSIONLISTE><NOM T=\"3\"><![CDATA[" + Noms + "]]></NOM><NUMERO T=\"3\"><![CDATA[" +
               Numeros + "]]></NUMERO><ANOMRESSOURCE T=\"3\"><![CDATA[" + Filtre +
               "]]></ANOMRESSOURCE><ANUMEROGENRERECHERCHE T=\"1\"><![CDATA[" + std::to_string(Recherche) +
               "]]></ANUMEROGENRERECHERCHE></LISTE>";
    }

    TVelNetBase base_;
};

TEST_F(EchantillonComposeurs, ListesDeRessources) {
    // Rows are numbered as the manifest lists them: MARTIN 7, DURAND 8, PETIT 9, LEROY 10, the diplomas 11
    // and 15, the rooms 19 to 23.
    EXPECT_EQ(Liste(1, 0, "*", false, 0), Attendu(10, "DURAND!!MARTIN!!PETIT", "8!!7!!9", "*", 1));
    EXPECT_EQ(Liste(1, 0, "*", true, 0), Attendu(10, "DURAND!!LEROY!!MARTIN!!PETIT", "8!!10!!7!!9", "*", 1));
    EXPECT_EQ(Liste(1, 0, "*", true, 2), Attendu(10, "DURAND!!MARTIN!!PETIT", "8!!7!!9", "*", 1));
    EXPECT_EQ(Liste(1, 0, "du", false, 1), Attendu(10, "DURAND", "8", "du", 1));
    // Teachers without codes: "*" lists them by name, in the code order (that of their rows); no code prefix
    // finds them.
    EXPECT_EQ(Liste(0, 0, "*", false, 1),
              Attendu(13, "MARTIN Paul!!DURAND Claire!!PETIT Jean", "7!!8!!9", "*", 0));
    EXPECT_EQ(Liste(0, 0, "M", false, 1), Attendu(5, "", "", "M", 0));
    // Students by their code, in code order, not in their names' (E005 is not published).
    EXPECT_EQ(Liste(0, 2, "*", false, 1), Attendu(5, "E001!!E002!!E003!!E004", "1!!2!!3!!4", "*", 0));
    EXPECT_EQ(Liste(0, 2, "e002", false, 1), Attendu(5, "E002", "2", "e002", 0));
    EXPECT_EQ(Liste(1, 1, "l1 m", false, 1), Attendu(16, "L1 Math\xC3\xA9matiques", "15", "l1 m", 1));
    EXPECT_EQ(Liste(0, 1, "*", false, 1), Attendu(5, "L1I!!L1M", "11!!15", "*", 0));
    EXPECT_EQ(Liste(0, 3, "*", false, 2),
              Attendu(6, "A101!!A102!!AMPHIA!!B201!!BAL!!LABO", "19!!20!!21!!23!!24!!22", "*", 0));
    EXPECT_EQ(Liste(1, 3, "salle", false, 2),
              Attendu(10, "Salle A101!!Salle A102!!Salle B201", "19!!20!!23", "salle", 1));
}

TEST_F(EchantillonComposeurs, ListeDUnDiplome) {
    essai_reference::TModuleFrancais francais;
    ASSERT_TRUE(francais.Installe);
    EXPECT_EQ(Composer(ComposerListeDeTDEtOptionDuDiplome,
                       P("GenreRessource", 1, "1") + P("NumeroRessource", 1, "11")),
              "<A><LISTE><DIMENSIONLISTE T=\"1\"><![CDATA[5]]></DIMENSIONLISTE><NOM T=\"3\"><![CDATA[L1 "
              "Informatique "
              "avec ses parties et options!!L1 Informatique!!Groupe 1!!Groupe 2!!Anglais "
              "renforc\xC3\xA9]]></NOM><NUMERO "
              "T=\"3\"><![CDATA[11!!11!!12!!13!!14]]></NUMERO></LISTE></A>");
}

TEST_F(EchantillonComposeurs, DisponibiliteDeMartin) {
    const std::string r = Composer(ComposerDisponibilite, P("NumeroIdentRessource", 1, "7"));
    TDocumentXml d = TXmlDonnees::CreerDocument(r, "", false);
    const std::string toutes(52, '1');
    const std::string aucune(52, '0');
    // Places 90 to 99 lie in Friday's afternoon without covering it: partly unavailable in every week;
    // Saturday and Sunday are not working days.
    std::string trouve;
    for (pugi::xml_node jour : d->document_element().child("ListeJour").children("Jour")) {
        const std::string g = jour.attribute("G").value();
        EXPECT_EQ(jour.child("DemiJour").empty(), g == "6" || g == "7") << g;
        for (pugi::xml_node demi : jour.children("DemiJour")) {
            EXPECT_STREQ(demi.child("Indisponibilite").text().get(), aucune.c_str());
            const std::string p = demi.child("PartiellementIndisponible").text().get();
            if (p != aucune)
                trouve += g + demi.attribute("L").value() + (p == toutes ? " toutes" : " ?") + ";";
        }
    }
    EXPECT_EQ(trouve, "5ApresMidi toutes;") << r;
    // DURAND's row is of the other kind: nothing unavailable.
    const std::string durand = Composer(ComposerDisponibilite, P("NumeroIdentRessource", 1, "8"));
    EXPECT_EQ(durand.find("Indisponibilite T=\"8\"><![CDATA[1"), std::string::npos);
    EXPECT_EQ(durand.find("Indisponible T=\"8\"><![CDATA[1"), std::string::npos);
    EXPECT_NE(durand.find("<Jour G=\"5\""), std::string::npos);
    EXPECT_EQ(Composer(ComposerDisponibilite, P("NumeroIdentRessource", 1, "77")), "<A/>");
}

TEST_F(EchantillonComposeurs, DomainesDePresence) {
    // Each teacher's answer holds the weeks of his presence domain and his name.
    for (std::uint32_t n : {7u, 8u, 9u}) {
        const std::string r = Composer(ComposerDomaineDePresence, P("NumeroRessource", 1, std::to_string(n)) +
                                                                      P("GenreRessource", 1, "0"));
        EXPECT_NE(r.find("<NOMRESSOURCE T=\"3\"><![CDATA[" + NomRessource(n) + "]]>"), std::string::npos)
            << r;
        EXPECT_FALSE(NomRessource(n).empty());
    }
}

// The composers read the replica without moving any position: four threads compose the same answers at once,
// each holding the readers' lock, and every answer equals the one composed alone.
TEST_F(EchantillonComposeurs, LesMemesReponsesSurQuatreFilsALaFois) {
    essai_reference::TModuleFrancais francais;
    ASSERT_TRUE(francais.Installe);
    const auto liste = [](const TVueReplique& Vue, pugi::xml_node Requete, pugi::xml_node Parent) {
        ComposerListeRessources(Vue, Requete, Parent, 0);
    };
    std::vector<std::pair<TComposeur, std::string>> appels;
    for (int recherche : {0, 1})
        for (int genre = 0; genre <= 3; ++genre)
            appels.emplace_back(liste, P("GenreRecherche", 1, std::to_string(recherche)) +
                                           P("GenreRessource", 1, std::to_string(genre)) +
                                           P("NomRessource", 3, "*") + P("AvecPublicationForcee", 2, "true"));
    for (int numero = 1; numero <= 30; ++numero) {
        const std::string n = std::to_string(numero);
        for (int genre = 0; genre <= 3; ++genre)
            appels.emplace_back(ComposerDomaineDePresence, P("NumeroRessource", 1, n) +
                                                               P("GenreRessource", 1, std::to_string(genre)) +
                                                               P("PositionRessource", 1, "0"));
        for (int genre : {1, 2})
            appels.emplace_back(ComposerListeDeTDEtOptionDuDiplome,
                                P("GenreRessource", 1, std::to_string(genre)) + P("NumeroRessource", 1, n));
        appels.emplace_back(static_cast<TComposeur>(ComposerDisponibilite), P("NumeroIdentRessource", 1, n));
    }
    appels.emplace_back(
        [](const TVueReplique& Vue, pugi::xml_node, pugi::xml_node Parent) {
            for (int espace = 0; espace <= 4; ++espace) {
                ComposerParametresEspace(Vue, Parent, espace);
                ComposerParametresGeneraux(Vue, Parent, espace);
            }
        },
        "");
    std::vector<std::string> attendues;
    for (const auto& [composeur, parametres] : appels)
        attendues.push_back(Composer(composeur, parametres));
    ASSERT_GT(attendues.back().size(), 1000u);  // the settings of the five spaces

    constexpr int kFils = 4, kTours = 5;
    std::vector<int> differences(kFils, 0);
    std::vector<std::thread> fils;
    for (int f = 0; f < kFils; ++f)
        fils.emplace_back([&, f] {
            for (int tour = 0; tour < kTours; ++tour) {
                const TLectureXi lecture;
                for (std::size_t i = 0; i < appels.size(); ++i)
                    if (Composer(appels[i].first, appels[i].second) != attendues[i]) ++differences[f];
            }
        });
    for (std::thread& t : fils)
        t.join();
    EXPECT_EQ(differences, std::vector<int>(kFils, 0));
}

}  // namespace

#include "webserver/publishing/sessions/liste_seances.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "webserver/publishing/sessions/essai_sessions_test.h"
#include "webserver/xml/xml_donnees.h"

namespace {

TypeDomaineHebdomadaire Semaines(std::initializer_list<int> Liste) {
    TypeDomaineHebdomadaire d;
    for (int w : Liste)
        d.Inclure(w);
    return d;
}

class TSourceEssai : public ISourceSeances {
  public:
    std::map<std::int32_t, TCoursSeances> Cours;
    std::map<std::int32_t, std::vector<std::int32_t>> Fils;
    std::map<std::int32_t, std::vector<TRessourceSeances>> Ressources;
    bool LireCours(std::int32_t Numero, TCoursSeances& C) override {
        const auto it = Cours.find(Numero);
        if (it == Cours.end()) return false;
        C = it->second;
        return true;
    }
    std::vector<std::int32_t> CoursFils(std::int32_t Parent) override { return Fils[Parent]; }
    std::vector<TRessourceSeances> RessourcesCours(std::int32_t C) override { return Ressources[C]; }
    double PremiereDate() override { return 46'266.0; }  // 01/09/2026
    std::int32_t PlacesParJour() override { return 20; }
};

class ListeSeances : public testing::Test {
  protected:
    pugi::xml_node Composer(const std::string& Contenu) {
        requete = TXmlDonnees::CreerDocument("<R>" + Contenu + "</R>", "", false);
        reponse = TXmlDonnees::CreerDocument("", "", true);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(reponse, "FonctionListeDeSeanceReponse");
        ComposerListeSeances(source, requete->document_element(), racine);
        return racine;
    }
    TSourceEssai source;
    TDocumentXml requete, reponse;
};

TEST_F(ListeSeances, CoursSimpleUneSeanceParSemaine) {
    source.Cours[4] = {4, 2, 0, 0, Semaines({1, 3, 52, 53}), 45, "mardi 10h30", "CM"};
    source.Ressources[4] = {{0, "DUPONT", Semaines({1, 52})}, {3, "A101", Semaines({1, 3, 52})}};
    pugi::xml_node liste = Composer(essai_sessions::Type("NumeroCours", 1, "4")).child("ListeSeances");
    ASSERT_TRUE(liste);
    std::vector<std::string> dates, ressources;
    for (pugi::xml_node s : liste.children("Seance")) {
        dates.push_back(s.child("Date").child_value());
        EXPECT_STREQ(s.child("Heure").child_value(), "mardi 10h30");
        EXPECT_STREQ(s.child("Typologie").child_value(), "CM");
        std::string r;
        for (pugi::xml_node x : s.children("Ressource"))
            r += std::string(x.attribute("G").value()) + ":" + x.attribute("L").value() + " ";
        ressources.push_back(r);
    }
    // Place 45 with 20 places a day: two days after the week's first date.
    EXPECT_EQ(dates, (std::vector<std::string>{"03/09/2026", "17/09/2026", "26/08/2027"}));
    EXPECT_EQ(ressources, (std::vector<std::string>{"0:DUPONT 3:A101 ", "3:A101 ", "0:DUPONT 3:A101 "}));
}

TEST_F(ListeSeances, CoursMultipleSesFilsPlaces) {
    source.Cours[10] = {10, 1, 0, 2, Semaines({}), 0, "", ""};
    source.Cours[11] = {11, 1, 10, 2, Semaines({2}), 0, "lundi 8h", "TD"};
    source.Cours[12] = {12, 1, 10, 5, Semaines({2, 5}), 21, "mardi 8h", "TD"};
    source.Cours[13] = {13, 1, 10, 1, Semaines({2}), 0, "non place", "TD"};
    source.Cours[14] = {14, 1, 10, 2, Semaines({0, 53}), 0, "hors annee", "TD"};
    source.Fils[10] = {11, 12, 13, 14};
    source.Ressources[11] = {{2, "G1", Semaines({2})}};
    source.Ressources[12] = {{2, "G2", Semaines({2, 5})}, {2, "G1", Semaines({5})}};
    // Asked for a child: its parent's placed children count.
    pugi::xml_node liste = Composer(essai_sessions::Type("NumeroCours", 1, "12")).child("ListeSeances");
    std::vector<std::string> vues;
    for (pugi::xml_node s : liste.children("Seance")) {
        std::string r = std::string(s.child("Heure").child_value()) + ":";
        for (pugi::xml_node x : s.children("Ressource"))
            r += std::string(x.attribute("L").value()) + ",";
        vues.push_back(r);
    }
    EXPECT_EQ(vues, (std::vector<std::string>{"lundi 8h:G1,G2,", "mardi 8h:G1,G2,", "mardi 8h:G1,G2,"}));
}

TEST_F(ListeSeances, CoursAbsentOuNumeroManquant) {
    for (const std::string& contenu : {std::string(), essai_sessions::Type("NumeroCours", 1, "99"),
                                       essai_sessions::Type("NumeroCours", 1, "4294967295")}) {
        EXPECT_FALSE(Composer(contenu).first_child());
    }
}

}  // namespace

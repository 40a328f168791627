// The students as the HTTP data module reads them from the replica: lookups by name and text identifier,
// the walk of every student and the walk of a diploma's students; rows not published on the web are never
// found nor walked.
#include "app/publication/donnees_replique.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "timetable/calendar/methodes_calendrier.h"
#include "timetable/students/essai_eleves_test.h"

namespace {

using namespace essai_eleves;

// Diploma 560 (text identifier "DIP1"), a second diploma 2800 without students, a third 3360 ("DIP3") not
// published; students MOREAU Bruno (1072), BERNARD Alice (536, born 14/03/2005) and BERNARD Zoe (1608), the
// first two in diploma 560, and two unpublished students: LAMBERT Emma (2144, "E-5", in diploma 560) and
// BERNARD Aline (2680, "E-6", before Alice in name order, in diploma 3360).
class DonneesPublieesEleves : public ::testing::Test {
  protected:
    void SetUp() override {
        B.AjouterRessource(1, GR_Diplome);  // first in name order: the kind's default row, never answered
        Diplome = B.AjouterRessource(560, GR_Diplome);
        URessource::Ligne()->Identifiant.Affecter("DIP1");
        URessource::Ligne()->Publie = 1;
        ASSERT_TRUE(XiModifier(URessource::Table));
        B.AjouterRessource(2800, GR_Diplome);
        URessource::Ligne()->Identifiant.Affecter("DIP2");
        URessource::Ligne()->Publie = 1;
        ASSERT_TRUE(XiModifier(URessource::Table));
        B.AjouterRessource(3360, GR_Diplome);
        URessource::Ligne()->Identifiant.Affecter("DIP3");
        ASSERT_TRUE(XiModifier(URessource::Table));
        Bruno = Ajouter(1072, 2, "MOREAU", "Bruno", "E-2", 0.0);
        Alice = Ajouter(536, 1, "BERNARD", "Alice", "E-1", EncoderDate(2005, 3, 14));
        Zoe = Ajouter(1608, 3, "BERNARD", "Zoe", "", 0.0);
        Emma = Ajouter(2144, 4, "LAMBERT", "Emma", "E-5", 0.0, false);
        Aline = Ajouter(2680, 5, "BERNARD", "Aline", "E-6", 0.0, false);
        ASSERT_TRUE(
            B.Ordre(kIndiceTableRelationsEleves, GM_Creation, 10, TBaseEleves::Inscription(2, 560, 1072)));
        ASSERT_TRUE(
            B.Ordre(kIndiceTableRelationsEleves, GM_Creation, 11, TBaseEleves::Inscription(2, 560, 536)));
        ASSERT_TRUE(
            B.Ordre(kIndiceTableRelationsEleves, GM_Creation, 12, TBaseEleves::Inscription(2, 560, 2144)));
        ASSERT_TRUE(
            B.Ordre(kIndiceTableRelationsEleves, GM_Creation, 13, TBaseEleves::Inscription(2, 3360, 2680)));
    }

    std::uint32_t Ajouter(std::uint32_t Article, std::uint32_t Identifiant, const std::string& Nom,
                          const std::string& Prenom, const std::string& IdentifiantTexte, double Naissance,
                          bool Publie = true) {
        TEleve e;
        e.IndicateurEleve3 = Publie ? 1 : 0;
        e.Identifiant = Identifiant;
        e.Nom = Nom;
        e.Prenom = Prenom;
        e.IdentifiantTexte = IdentifiantTexte;
        e.DateNaissance = Naissance;
        const std::uint32_t n = B.AjouterEleve(Article, e);
        EXPECT_NE(n, 0u);
        return n;
    }

    static std::vector<std::string> Lignes(const std::vector<TLigneExportEleve>& L) {
        std::vector<std::string> r;
        for (const auto& e : L)
            r.push_back(e.Nom + "|" + e.Prenom + "|" + e.DateNaissance + "|" + e.Identifiant);
        return r;
    }

    TBaseEleves B{Version(6, 0, 7)};
    TDonneesPubliees D;
    std::uint32_t Diplome = 0, Alice = 0, Bruno = 0, Zoe = 0, Emma = 0, Aline = 0;
};

TEST_F(DonneesPublieesEleves, FindsAStudentByNameOrTextIdentifier) {
    struct TCas {
        const char* Texte;
        bool ParNom;
        std::uint32_t Attendu;  // 0: none
    };
    const TCas cas[] = {
        {"MOREAU", true, Bruno}, {"BERNARD", true, Alice},  // the first in name, first-name order
        {"bernard", true, 0},                               // the exact text only
        {"E-1", false, Alice},   {"E-2", false, Bruno},    {"E-3", false, 0},
        {"LAMBERT", true, 0},    {"E-5", false, 0},        {"E-6", false, 0}};  // not published
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Texte);
        const auto n = c.ParNom ? D.EleveParNom(c.Texte) : D.EleveParIdentifiant(c.Texte);
        if (c.Attendu == 0) {
            EXPECT_FALSE(n.has_value());
        } else {
            ASSERT_TRUE(n.has_value());
            EXPECT_EQ(static_cast<std::uint32_t>(*n), c.Attendu);
        }
    }
}

TEST_F(DonneesPublieesEleves, WalksEveryStudentInNameOrder) {
    ASSERT_TRUE(XiLireNumero(UEleve::Table, Bruno));
    std::vector<TLigneExportEleve> l;
    D.ParcourirEleves([&](const TLigneExportEleve& e) { l.push_back(e); });
    EXPECT_EQ(Lignes(l), (std::vector<std::string>{"BERNARD|Alice|14/03/2005|E-1", "BERNARD|Zoe||",
                                                   "MOREAU|Bruno||E-2"}));
    EXPECT_EQ(XiNumeroCourant(UEleve::Table), Bruno);  // the current row kept
}

TEST_F(DonneesPublieesEleves, WalksTheStudentsOfADiploma) {
    std::vector<TLigneExportEleve> l;
    const auto f = [&](const TLigneExportEleve& e) { l.push_back(e); };
    EXPECT_TRUE(D.ParcourirElevesDiplome("DIP1", f));
    // In the order of the students' record numbers; LAMBERT Emma, not published, left out.
    EXPECT_EQ(Lignes(l), (std::vector<std::string>{"MOREAU|Bruno||E-2", "BERNARD|Alice|14/03/2005|E-1"}));
    l.clear();
    EXPECT_TRUE(D.ParcourirElevesDiplome("DIP2", f));
    EXPECT_TRUE(l.empty());
    EXPECT_FALSE(D.ParcourirElevesDiplome("DIP3", f));  // a diploma not published has no list
    EXPECT_FALSE(D.ParcourirElevesDiplome("DIP9", f));
    EXPECT_FALSE(D.ParcourirElevesDiplome("", f));
    EXPECT_TRUE(l.empty());
}

}  // namespace

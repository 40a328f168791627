#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/navigation/affichages/affichage.h"
#include "ui/navigation/affichages/groupe_de_travail.h"

namespace activation_affichage_essai {

// Work group G; tab T1 with displays D11 (current) and D12; tab T2 with D21 and D22 (current); T1 current.
// Every object writes its events into one journal: "+X u d" activation (ParUtilisateur, EstObjetDemande),
// "?X u" asked, "-X i" deactivation (Indicateur).
class ActivationAffichage : public testing::Test {
  protected:
    void SetUp() override {
        T1->GetAffichages().SetCourant(D11);
        T2->GetAffichages().SetCourant(D22);
        G.GetOnglets().SetCourant(T1);
        for (TObjetAffichage* o : std::vector<TObjetAffichage*>{&G, T1, T2, D11, D12, D21, D22}) {
            o->SurActivation = [this](TObjetAffichage& s, bool u, bool d) {
                Journal.push_back("+" + s.Nom() + " " + B(u) + " " + B(d));
            };
            o->SurAvantActivation = [this](TObjetAffichage& s, bool u, bool& autoriser) {
                Journal.push_back("?" + s.Nom() + " " + B(u));
                if (s.Nom() == Refuse) autoriser = false;
            };
            o->SurDesactivation = [this](TObjetAffichage& s, bool i) {
                Journal.push_back("-" + s.Nom() + " " + B(i));
            };
        }
    }
    static std::string B(bool v) { return v ? "1" : "0"; }
    void VerifierCourants(TOnglet* Onglet, TAffichage* Affichage1, TAffichage* Affichage2) {
        EXPECT_EQ(G.GetOnglets().GetCourant(), Onglet);
        EXPECT_EQ(T1->GetAffichages().GetCourant(), Affichage1);
        EXPECT_EQ(T2->GetAffichages().GetCourant(), Affichage2);
    }

    TGroupeDeTravail G{"G"};
    TOnglet* T1 = G.GetOnglets().Creer("T1");
    TOnglet* T2 = G.GetOnglets().Creer("T2");
    TAffichage* D11 = T1->GetAffichages().Creer("D11");
    TAffichage* D12 = T1->GetAffichages().Creer("D12");
    TAffichage* D21 = T2->GetAffichages().Creer("D21");
    TAffichage* D22 = T2->GetAffichages().Creer("D22");
    std::string Refuse;
    std::vector<std::string> Journal;
};

TEST_F(ActivationAffichage, DisplayOfAnotherTabWithParents) {
    EXPECT_TRUE(D21->Activer(true, true));
    // The work group is asked but, without a collection, never activated nor deactivated.
    EXPECT_EQ(Journal, (std::vector<std::string>{"?G 1", "?T2 1", "?D21 1", "-T1 0", "-D11 0", "+T2 1 0",
                                                 "-D22 1", "+D21 1 1"}));
    VerifierCourants(T2, D11, D21);
}

TEST_F(ActivationAffichage, ARefusalChangesNothingAndFiresNothingElse) {
    for (const char* refuse : {"G", "T2", "D21"}) {
        Journal.clear();
        Refuse = refuse;
        EXPECT_FALSE(D21->Activer(true, false)) << refuse;
        ASSERT_FALSE(Journal.empty());
        EXPECT_EQ(Journal.back(), std::string("?") + refuse + " 0");
        for (const std::string& e : Journal)
            EXPECT_EQ(e[0], '?') << e;
        VerifierCourants(T1, D11, D22);
    }
}

TEST_F(ActivationAffichage, ATabTakesItsCurrentDisplayAlong) {
    EXPECT_TRUE(T2->Activer(false, true));
    // Without its parents: the work group is not asked; the tab's current display is asked, deactivated and
    // activated again in place.
    EXPECT_EQ(Journal, (std::vector<std::string>{"?T2 1", "?D22 1", "-T1 1", "-D11 1", "+T2 1 1", "-D22 0",
                                                 "+D22 1 0"}));
    VerifierCourants(T2, D11, D22);

    Journal.clear();
    Refuse = "D11";
    EXPECT_FALSE(T1->Activer(true, false));
    EXPECT_EQ(Journal, (std::vector<std::string>{"?G 0", "?T1 0", "?D11 0"}));
    VerifierCourants(T2, D11, D22);
}

TEST_F(ActivationAffichage, TheCurrentObjectIsActivatedAgainInPlace) {
    EXPECT_TRUE(D11->Activer(false, true));
    EXPECT_EQ(Journal, (std::vector<std::string>{"?D11 1", "-D11 1", "+D11 1 1"}));
    VerifierCourants(T1, D11, D22);
}

TEST_F(ActivationAffichage, WithoutParentsTheTabStaysAsItWas) {
    EXPECT_TRUE(D21->Activer(false, false));
    EXPECT_EQ(Journal, (std::vector<std::string>{"?D21 0", "-D22 0", "+D21 0 1"}));
    VerifierCourants(T1, D11, D21);
    EXPECT_TRUE(D21->EstCourant());
}

TEST(ActivationAffichageSansGestionnaire, BuildingTheTreeByActivation) {
    // The owner chooses the first current objects by activating before any handler is set.
    TGroupeDeTravail groupe("G");
    TOnglet* onglet = groupe.GetOnglets().Creer("T");
    TAffichage* vide = groupe.GetOnglets().Creer("VIDE")->GetAffichages().Creer("X");
    TAffichage* affichage = onglet->GetAffichages().Creer("D");
    EXPECT_TRUE(affichage->Activer(true, false));
    EXPECT_EQ(groupe.GetOnglets().GetCourant(), onglet);
    EXPECT_TRUE(affichage->EstCourant());
    EXPECT_FALSE(vide->EstCourant());
    EXPECT_TRUE(groupe.Activer(true, false));
    EXPECT_EQ(groupe.GetOnglets().GetCourant(), onglet);
}

}  // namespace activation_affichage_essai

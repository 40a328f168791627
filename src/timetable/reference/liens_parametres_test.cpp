// The links with the base parameters and the preferences block: the status parameters taken from and given
// to the block, the CFA flag, the holidays limited by a new first date.
#include "timetable/reference/liens_parametres.h"

#include <gtest/gtest.h>

#include "timetable/parameters/grille.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/parameters/preferences.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/essai_reference_test.h"
#include "timetable/reference/familles.h"
#include "timetable/reference/jours_feries.h"
#include "timetable/reference/statuts.h"

namespace {

using namespace essai_reference;

class LiensParametres : public TEssaiReference {
  protected:
    void SetUp() override {
        TEssaiReference::SetUp();
        Grille().PlacesParJour = 20;
        Grille().PlacesParHeure = 2;
    }
    void TearDown() override {
        ParametresBase().OptionCFA = 0;
        StatutsPreferences() = TStatutsPreferences{};
        TEssaiReference::TearDown();
    }
};

TEST_F(LiensParametres, StatusParametersComeFromAndGoToTheBlock) {
    TStatutsPreferences s;
    s.Places = {1, 3, 9, 2};
    s.Statut0004 = 17;
    PrendreStatutsPreferences(s);
    const TParametresStatuts& p = ParametresStatuts();
    EXPECT_TRUE(p.StatutFenetre);
    EXPECT_EQ(p.PremierePlaceFenetre, 3);
    EXPECT_EQ(p.DernierePlaceFenetre, 9);
    EXPECT_EQ(p.LongueurFenetre, 2);
    EXPECT_EQ(p.Valeur0004, 17);
    TStatutsPreferences retour;
    DonnerStatutsPreferences(retour);
    EXPECT_EQ(retour.Places, s.Places);
    EXPECT_EQ(retour.Statut0004, 17);
    // Wrong places are mended by the normalisation with values.
    s.Places = {0, 30, 40, 0};
    PrendreStatutsPreferences(s);
    EXPECT_EQ(p.PremierePlaceFenetre, 8);
    EXPECT_EQ(p.DernierePlaceFenetre, 12);
    EXPECT_EQ(p.LongueurFenetre, 2);
    NormaliserStatutsPreferences();
    EXPECT_EQ(p.Valeur0004, 29);
}

TEST_F(LiensParametres, CFAFlagAndHolidaysThroughTheParameters) {
    EXPECT_FALSE(DrapeauCFA());
    ParametresBase().OptionCFA = 1;
    EXPECT_TRUE(DrapeauCFA());
    ReinitialiserFamilles();
    EXPECT_TRUE(ChercherFamille(0, "CFA"));

    std::memset(UniteJoursFeries::Table, 0, champs_jour_ferie::TailleLigne);
    reference::EcrireI32(UniteJoursFeries::Table, 0, 16);
    reference::EcrireDouble(UniteJoursFeries::Table, champs_jour_ferie::Debut, 10);
    reference::EcrireDouble(UniteJoursFeries::Table, champs_jour_ferie::Fin, 10);
    ASSERT_TRUE(XiAjouter(UniteJoursFeries::Table));
    // A new first date limits the holidays to its year: the one before it goes.
    TParametresBase& pb = ParametresBase();
    pb.PremiereDate = 45537.0;
    ASSERT_TRUE(pb.DefinirPremiereDate(100, false));
    EXPECT_EQ(XiNombreArticles(UniteJoursFeries::Table), 0u);
}

}  // namespace

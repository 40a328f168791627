// The parameters in request mode against the database-server test peer: the request each setter sends
// (code, parameter and record), and the value left as it was until the server pushes it back.
#include <gtest/gtest.h>

#include <vector>

#include "timetable/base/essai_chemin_test.h"
#include "timetable/parameters/essai_parametres_test.h"

namespace {

using Octets = std::vector<std::uint8_t>;

class RequetesParametres : public essai_chemin::TEssaiChemin {
  protected:
    void SetUp() override {
        TEssaiChemin::SetUp();
        if (HasFatalFailure()) return;
        essai_parametres::RemettreParametres();
        ParametresBase().SetLocal(false);
    }
    void TearDown() override {
        essai_parametres::RemettreParametres();
        TEssaiChemin::TearDown();
    }
};

TEST_F(RequetesParametres, EachSetterSendsItsRecord) {
    TParametresBase& pb = ParametresBase();
    EXPECT_TRUE(pb.DefinirJoursOuvres(0x3E));
    EXPECT_TRUE(DefinirLibelleHeure(1, 3, "10h15", false));
    EXPECT_TRUE(DefinirMarque1(0, 1, true, false));
    EXPECT_TRUE(DefinirParametrePlace(0x80010301u, 7, false));
    EXPECT_TRUE(DefinirVolumeAnnuel(false, false));
    EXPECT_TRUE(DefinirParametreEntier(0x80010900u, 6, false));

    const auto r = Requetes();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0]->Requete, 0x80020000u);
    EXPECT_EQ(r[0]->Donnees, Octets{0x3E});
    EXPECT_EQ(r[1]->Requete, 0x80040000u);
    EXPECT_EQ(r[1]->Donnees, (Octets{1, 0, 0, 0, 3, 0, 0, 0, 5, '1', '0', 'h', '1', '5', 0, 0}));
    EXPECT_EQ(r[2]->Requete, 0x80040001u);
    EXPECT_EQ(r[2]->Donnees, (Octets{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(r[3]->Requete, 0x80010301u);
    EXPECT_EQ(r[3]->Valeur, 7u);
    EXPECT_TRUE(r[3]->Donnees.empty());
    EXPECT_EQ(r[4]->Requete, 0x80010200u);  // only the flag: the server changes the volume itself
    EXPECT_EQ(r[4]->Donnees, Octets{0});
    EXPECT_EQ(r[5]->Requete, 0x80010900u);
    EXPECT_EQ(r[5]->Donnees, (Octets{6, 0, 0, 0}));

    // Nothing changed locally.
    EXPECT_EQ(pb.GetJoursOuvres(), 126);
    EXPECT_EQ(LibelleHeure(1, 3), "10h00");
    EXPECT_FALSE(EntreeLibelle(0, 1)->Marque1());
    EXPECT_TRUE(VariablesParametres().VolumeAnnuel);
    EXPECT_EQ(VariablesParametres().Entier0900, 5);
    EXPECT_TRUE(Signaux.empty());
}

TEST_F(RequetesParametres, TheUnlinkedCopyAndTheLocalFlagStayLocal) {
    TParametresBase& pb = ParametresBase();
    EXPECT_TRUE(pb.JoursOuvresConversion->DefinirJours(0x3E));
    EXPECT_EQ(pb.JoursOuvresConversion->Jours(), 0x3E);
    pb.SetLocal(true);
    EXPECT_TRUE(pb.DefinirOption0b00(1, false));
    EXPECT_EQ(pb.Option0b00, 1);
    EXPECT_TRUE(Requetes().empty());
}

}  // namespace

// .JRF: the network record before and from 2.0.14, EstJourFerie around a holiday's bounds, and the local
// LimiterJoursFeries (deletions, new bounds, a change the start key refuses).
#include "timetable/reference/jours_feries.h"

#include <gtest/gtest.h>

#include <utility>

#include "timetable/reference/champs_reference.h"
#include "timetable/reference/essai_reference_test.h"

namespace {

using namespace essai_reference;
namespace cj = champs_jour_ferie;
using reference::EcrireDouble;
using reference::LireDouble;

// Tests the holidays unit through a fixture. Inserer zeroes the current row, numbers it and adds
// it; Periodes walks the start key from the first row and collects each (start, end) pair in start
// order. The cases cover the network record's size change between 2.0.13 and 2.0.14, EstJourFerie
// on and just past a holiday's inclusive bounds, and LimiterJoursFeries deleting, clipping or
// leaving rows.
class JoursFeries : public TEssaiReference {
  protected:
    void Inserer(double Debut, double Fin) {
        // Static, so numbering goes on across tests (16, 32, 48...) and no two rows inserted in
        // one run share a number.
        static std::int32_t numero = 0;
        // Clears what the previous row left, so every field not written below is zero.
        std::memset(UniteJoursFeries::Table, 0, cj::TailleLigne);
        reference::EcrireI32(UniteJoursFeries::Table, cj::Numero, numero += 16);
        EcrireDouble(UniteJoursFeries::Table, cj::Debut, Debut);
        EcrireDouble(UniteJoursFeries::Table, cj::Fin, Fin);
        ASSERT_TRUE(XiAjouter(UniteJoursFeries::Table));
    }
    std::vector<std::pair<double, double>> Periodes() {
        std::vector<std::pair<double, double>> p;
        for (bool ok = XiPremier(UniteJoursFeries::Table, cj::CleDebut); ok;
             ok = XiSuivant(UniteJoursFeries::Table, cj::CleDebut))
            p.emplace_back(LireDouble(UniteJoursFeries::Table, cj::Debut),
                           LireDouble(UniteJoursFeries::Table, cj::Fin));
        return p;
    }
};

// Before 2.0.14 the record holds only the start (8 bytes). Reading it sets the end equal to the
// start, 45597, and writing it back gives just those 8 bytes. From 2.0.14 the 16 bytes carry both
// dates and come back unchanged.
TEST_F(JoursFeries, NetworkRecordBeforeAndFrom2014) {
    Octets net(16);
    EcrireDouble(net.data(), 0, 45597);
    EcrireDouble(net.data(), 8, 45600);
    Octets ligne(cj::TailleLigne, 0);
    Ouvrir(Version(2, 0, 13));
    EXPECT_EQ(reference::TableReplique(3)->TailleArticle, 8);
    ASSERT_TRUE(UniteJoursFeries::NetVersLigne(net.data(), ligne.data(), 0, GM_Creation));
    EXPECT_EQ(LireDouble(ligne.data(), cj::Debut), 45597);
    EXPECT_EQ(LireDouble(ligne.data(), cj::Fin), 45597);
    Octets retour(8, 0);
    ASSERT_TRUE(UniteJoursFeries::LigneVersNet(ligne.data(), retour.data(), 0, GM_Modification));
    EXPECT_EQ(retour, Octets(net.begin(), net.begin() + 8));

    Ouvrir(Version(2, 0, 14));
    EXPECT_EQ(reference::TableReplique(3)->TailleArticle, 16);
    ASSERT_TRUE(UniteJoursFeries::NetVersLigne(net.data(), ligne.data(), 0, GM_Creation));
    EXPECT_EQ(LireDouble(ligne.data(), cj::Fin), 45600);
    Octets retour16(16, 0);
    ASSERT_TRUE(UniteJoursFeries::LigneVersNet(ligne.data(), retour16.data(), 0, GM_Modification));
    EXPECT_EQ(retour16, net);
}

TEST_F(JoursFeries, EstJourFerieOnTheLastDayAndNotTheNext) {
    EXPECT_FALSE(EstJourFerie(100));
    Inserer(100, 102);
    Inserer(110, 110);
    // Makes record 2 current, so the check after the loop shows that EstJourFerie leaves the
    // current row where it was.
    ASSERT_TRUE(XiLireNumero(UniteJoursFeries::Table, 2));
    struct TCas {
        double Date;
        bool Ferie;
    };
    for (const TCas& c : {TCas{99, false}, TCas{100, true}, TCas{101, true}, TCas{102, true},
                          TCas{103, false}, TCas{110, true}, TCas{111, false}})
        EXPECT_EQ(EstJourFerie(c.Date), c.Ferie) << c.Date;
    EXPECT_EQ(XiNumeroCourant(UniteJoursFeries::Table), 2u);  // kept
}

// With the first date 50 and the last 100, rows wholly outside are deleted and overlapping ones
// are clipped. The 45-52 row stays as it is because the start key refuses a second start of 50.
// Four changes are signalled: the two deletions and the two clips.
TEST_F(JoursFeries, LimiterKeepsTheYearOnly) {
    Inserer(10, 20);    // ends before the first date: deleted
    Inserer(40, 60);    // starts before: start 50
    Inserer(70, 80);    // inside
    Inserer(90, 110);   // ends after: end 100
    Inserer(120, 130);  // starts after: deleted
    Inserer(45, 52);    // its new start would be another's: left
    EXPECT_TRUE(LimiterJoursFeries(100, 50));
    EXPECT_EQ(Periodes(), (std::vector<std::pair<double, double>>{{45, 52}, {50, 60}, {70, 80}, {90, 100}}));
    EXPECT_EQ(Signaux, 4);
    // Without the table: nothing and True.
    LibererTablesReplique();
    EXPECT_TRUE(LimiterJoursFeries(100, 50));
}

}  // namespace

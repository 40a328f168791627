// .STP: the network record at each version bound, the local reset's statuses and default, the choice of
// the default, the ratio; the status parameters of family 03 (setters, executor, normalisation).
#include "timetable/reference/statuts.h"

#include <gtest/gtest.h>

#include <limits>

#include "timetable/reference/champs_reference.h"
#include "timetable/reference/essai_reference_test.h"

// The dispatcher of base/requete_parametres.h (that header's family constants clash with
// code_traitement.h's).
bool ExecuterRequeteParametres(uint32_t Code, uint32_t Parametre, uint32_t Taille, const uint8_t* Donnees);

namespace {

using namespace essai_reference;
namespace cs = champs_statut;
using reference::LireChaine;
using reference::LireI32;
using reference::LireU8;

// Reads the statuses table through its current row: Nom and Champ read the row the cursor is on,
// and Noms walks the whole table.
class Statuts : public TEssaiReference {
  protected:
    // The name is read as a text of cs::LongueurNom bytes at offset cs::Nom of the current row.
    std::string Nom() { return LireChaine(UniteStatuts::Table, cs::Nom, cs::LongueurNom); }
    std::int32_t Champ(int c) { return LireI32(UniteStatuts::Table, c); }
    // The walk follows the number key from the first row to the last, so the names come in number
    // order. Nom reads each row as the walk makes it current.
    std::vector<std::string> Noms() {
        std::vector<std::string> n;
        for (bool ok = XiPremier(UniteStatuts::Table, cs::CleNumero); ok;
             ok = XiSuivant(UniteStatuts::Table, cs::CleNumero))
            n.push_back(Nom());
        return n;
    }
};

// name "PEG", A 143500, B 84000, then the version's fields.
Octets Ancien(std::size_t Taille) {
    Octets o = Chaine("PEG", 32);
    for (std::int32_t v : {143500, 84000, 18450})
        Ajouter(o, v);
    o.push_back(1);
    o.resize(Taille, 0xCC);  // what follows is not read
    return o;
}

// The records of 3.1.5 (48 bytes), 3.1.6 and 5.0.2 (68 bytes) hold only the name, A, B, D and the
// flag. Reading them gives C 0, E 3500, F and G from the preferences, and weeks 1 to 41.
TEST_F(Statuts, NetworkRecordAtEachVersionBound) {
    // F and G of an old record come from these preference values, 7 and 9 here. They are set back
    // to 0 and 0 once the old versions are done.
    DefinirValeursStatutsPreferences(7, 9);
    struct TCas {
        TypeVersion V;
        std::int32_t Taille;
    };
    for (const TCas& c :
         {TCas{Version(3, 1, 5), 48}, TCas{Version(3, 1, 6), 68}, TCas{Version(5, 0, 2), 68}}) {
        SCOPED_TRACE(c.Taille);
        Ouvrir(c.V);
        // The record size follows the version: 48 bytes at 3.1.5, 68 at 3.1.6 and 5.0.2, and 72 at
        // 5.0.3.
        ASSERT_EQ(reference::TableReplique(15)->TailleArticle, c.Taille);
        const Octets net = Ancien(static_cast<std::size_t>(c.Taille));
        // The row is filled with 0xAA, so a field the conversion left unwritten would not read 0
        // or the expected values.
        Octets ligne(cs::TailleLigne, 0xAA);
        ASSERT_TRUE(UniteStatuts::NetVersLigne(net.data(), ligne.data(), 0, GM_Creation));
        EXPECT_EQ(LireChaine(ligne.data(), cs::Nom, 30), "PEG");
        EXPECT_EQ(LireI32(ligne.data(), cs::A), 143500);
        EXPECT_EQ(LireI32(ligne.data(), cs::B), 84000);
        EXPECT_EQ(LireI32(ligne.data(), cs::C), 0);
        EXPECT_EQ(LireI32(ligne.data(), cs::D), 18450);
        EXPECT_EQ(LireU8(ligne.data(), cs::Defaut), 1);
        EXPECT_EQ(LireI32(ligne.data(), cs::E), 3500);
        EXPECT_EQ(LireI32(ligne.data(), cs::F), 7);
        EXPECT_EQ(LireI32(ligne.data(), cs::G), 9);
        EXPECT_EQ(0, std::memcmp(ligne.data() + cs::Semaines, reference::DomaineSemaines(1, 41).data(), 7));
        // Filled with 0xEE, so any byte the conversion does not write would differ from the zeros
        // expected.
        Octets retour(static_cast<std::size_t>(c.Taille), 0xEE);
        ASSERT_TRUE(UniteStatuts::LigneVersNet(ligne.data(), retour.data(), 0, GM_Modification));
        Octets attendu = Ancien(static_cast<std::size_t>(c.Taille));
        // Only the first 45 bytes come back; the 0xCC padding is written as zeros. At 68 bytes
        // too, the bytes past 45 are zeros, so E, F, G and the weeks are not carried in these
        // records.
        std::fill(attendu.begin() + 45, attendu.end(), 0);
        EXPECT_EQ(retour, attendu);
    }
    DefinirValeursStatutsPreferences(0, 0);

    // The 5.0.3 layout: name 32 bytes, A, B, C and D (to 48), the flag and 3 padding bytes (to
    // 52), E, F and G (to 64), 7 week bytes (to 71), then one zero byte, 72 in all.
    Ouvrir(Version(5, 0, 3));
    ASSERT_EQ(reference::TableReplique(15)->TailleArticle, 72);
    Octets net = Chaine("Vacataire", 32);
    for (std::int32_t v : {96000, 64000, 100, 12000})
        Ajouter(net, v);
    net.insert(net.end(), {0, 0, 0, 0});  // flag and padding
    for (std::int32_t v : {3000, 5, 6})
        Ajouter(net, v);
    const reference::TypeSemaines s = reference::DomaineSemaines(2, 30);
    net.insert(net.end(), s.begin(), s.end());
    net.push_back(0);
    ASSERT_EQ(net.size(), 72u);
    Octets ligne(cs::TailleLigne, 0);
    ASSERT_TRUE(UniteStatuts::NetVersLigne(net.data(), ligne.data(), 0, GM_Creation));
    EXPECT_EQ(LireI32(ligne.data(), cs::C), 100);
    EXPECT_EQ(LireI32(ligne.data(), cs::E), 3000);
    EXPECT_EQ(LireI32(ligne.data(), cs::G), 6);
    Octets retour(72, 0xEE);
    ASSERT_TRUE(UniteStatuts::LigneVersNet(ligne.data(), retour.data(), 0, GM_Modification));
    // At 5.0.3 the round trip gives back every byte, the padding zeros included.
    EXPECT_EQ(retour, net);
    // An empty stored week set reads as weeks 1 to 41.
    std::fill(net.begin() + 64, net.begin() + 71, 0);
    // The week bytes at 64 to 70 are cleared before the record is read again.
    ASSERT_TRUE(UniteStatuts::NetVersLigne(net.data(), ligne.data(), 0, GM_Creation));
    EXPECT_EQ(0, std::memcmp(ligne.data() + cs::Semaines, reference::DomaineSemaines(1, 41).data(), 7));
}

// A local reset creates the six statuses in number order and marks PEG as the default, with E
// 3500.
TEST_F(Statuts, LocalResetCreatesSixStatusesWithPegAsDefault) {
    ReinitialiserStatuts();
    EXPECT_EQ(Noms(), (std::vector<std::string>{"PEG", "PETT", "PEPTP \xE9lectricit\xE9", "PEPTP autre",
                                                "Formateur EPS", "Educateur sportif"}));
    const std::uint32_t defaut = StatutParDefaut();
    ASSERT_NE(defaut, 0u);
    ASSERT_TRUE(XiLireNumero(UniteStatuts::Table, defaut));
    EXPECT_EQ(Nom(), "PEG");
    EXPECT_EQ(Champ(cs::E), 3500);
    // ValeurSelonRatio scales by this ratio: 10000 × 41050 / 84000 = 4886.9, expected as 4887.
    EXPECT_NEAR(RatioStatut(), 41050.0 / 84000, 1e-12);
    EXPECT_EQ(ValeurSelonRatio(10000), 4887);
    // Again: the names are present and a default exists, so nothing changes.
    ReinitialiserStatuts();
    // The second reset keeps both the count and the number of the default row.
    EXPECT_EQ(Noms().size(), 6u);
    EXPECT_EQ(StatutParDefaut(), defaut);
}

// The ratio targets are in ten-thousandths: 4000 stands for 0.4, nearer to Trois's 0.5 than to
// Deux's 0 or Un's 1.
TEST_F(Statuts, TheDefaultMovesAndTheRatioChoosesTheClosest) {
    ASSERT_TRUE(CreerStatut("Un", 100, 50, 0));      // ratio 1
    ASSERT_TRUE(CreerStatut("Deux", 100, 0, 0));     // B 0: ratio 0
    ASSERT_TRUE(CreerStatut("Trois", 150, 100, 0));  // ratio 0.5
    // 0.5 is Trois's ratio; no default has been chosen yet.
    EXPECT_EQ(RatioStatut(), 0.5);
    ASSERT_TRUE(ChoisirStatutParRatio(4000));
    ASSERT_TRUE(XiLireNumero(UniteStatuts::Table, StatutParDefaut()));
    EXPECT_EQ(Nom(), "Trois");
    // Choosing a default moves it: the flag read below is summed over every row and must total
    // exactly 1.
    ASSERT_TRUE(ChoisirStatutDefaut(1));
    ASSERT_TRUE(XiLireNumero(UniteStatuts::Table, StatutParDefaut()));
    EXPECT_EQ(Nom(), "Un");
    std::int32_t drapeaux = 0;
    for (bool ok = XiPremier(UniteStatuts::Table, 1); ok; ok = XiSuivant(UniteStatuts::Table, 1))
        drapeaux += LireU8(UniteStatuts::Table, cs::Defaut);
    EXPECT_EQ(drapeaux, 1);
    // Target 0 matches Deux's ratio 0 exactly.
    ASSERT_TRUE(ChoisirStatutParRatio(0));
    ASSERT_TRUE(XiLireNumero(UniteStatuts::Table, StatutParDefaut()));
    EXPECT_EQ(Nom(), "Deux");
    // A second "Un" is refused, as the name is already used.
    EXPECT_FALSE(CreerStatut("Un", 1, 1, 1));
    // A failed search leaves the current row as it was, still Deux.
    EXPECT_FALSE(ChercherStatut(999));
    EXPECT_EQ(Nom(), "Deux");
}

// A status matches only when its ratio gap to the target is strictly below Ecart, counted in the
// target's units. With target 4000, Trois's gap is 1000, so Ecart 1000 and 500 find none. With
// target 0, Deux's gap is 0, so Ecart 0 finds none and Ecart 1 finds Deux.
TEST_F(Statuts, TheClosestRatioNearerThanTheGap) {
    ASSERT_TRUE(CreerStatut("Un", 100, 50, 0));       // ratio 1
    ASSERT_TRUE(CreerStatut("Deux", 100, 0, 0));      // B 0: ratio 0
    ASSERT_TRUE(CreerStatut("Trois", 150, 100, 0));   // ratio 0.5
    // Quatre ties with Trois at 0.5; each case that picks that ratio expects Trois, which comes
    // first.
    ASSERT_TRUE(CreerStatut("Quatre", 300, 200, 0));  // ratio 0.5 too, after Trois
    struct TCas {
        std::int32_t Cible;
        double Ecart;
        const char* Attendu;  // nullptr: none
    };
    const double infini = std::numeric_limits<double>::infinity();
    for (const TCas& c : {TCas{4000, infini, "Trois"}, TCas{5000, infini, "Trois"},
                          TCas{6000, infini, "Trois"}, TCas{9000, 9000, "Un"}, TCas{4000, 500, nullptr},
                          TCas{4000, 1000, nullptr}, TCas{0, 0, nullptr}, TCas{0, 1, "Deux"}}) {
        SCOPED_TRACE(c.Cible);
        SCOPED_TRACE(c.Ecart);
        // The answer is the record number of the status found, 0 when none is within the gap.
        const std::uint32_t trouve = StatutLePlusProche(c.Cible, c.Ecart);
        if (c.Attendu == nullptr) {
            EXPECT_EQ(trouve, 0u);
            continue;
        }
        ASSERT_TRUE(XiLireNumero(UniteStatuts::Table, trouve));
        EXPECT_EQ(Nom(), c.Attendu);
    }
}

// SetUp normalises with no values, so each case starts from the default window parameters.
class ParametresStatutsTest : public TEssaiReference {
  protected:
    void SetUp() override {
        TEssaiReference::SetUp();
        NormaliserParametresStatut(false, 20, 2);
    }
};

// Without values, normalisation gives places 8 to 12, length 2, Valeur0004 29 and StatutFenetre
// false.
TEST_F(ParametresStatutsTest, NormalisationWithoutValuesGives8To12Length2) {
    const TParametresStatuts& p = ParametresStatuts();
    EXPECT_FALSE(p.StatutFenetre);
    EXPECT_EQ(p.PremierePlaceFenetre, 8);
    EXPECT_EQ(p.DernierePlaceFenetre, 12);
    EXPECT_EQ(p.LongueurFenetre, 2);
    EXPECT_EQ(p.Valeur0004, 29);
    // With values: valid values stay, wrong ones are mended.
    DefinirPremierePlaceFenetre(3, true);
    DefinirDernierePlaceFenetre(25, true);
    DefinirLongueurFenetre(1, true);
    // The first place 3 and the length 1 stay, while the last place 25 is mended back to 12.
    NormaliserParametresStatut(true, 20, 2);
    EXPECT_EQ(p.PremierePlaceFenetre, 3);
    EXPECT_EQ(p.DernierePlaceFenetre, 12);
    EXPECT_EQ(p.LongueurFenetre, 1);
    // A length of 50 is mended back to 2.
    DefinirLongueurFenetre(50, true);
    NormaliserParametresStatut(true, 20, 2);
    EXPECT_EQ(p.LongueurFenetre, 2);
}

TEST_F(ParametresStatutsTest, SettersAndTheExecutorOfFamily03) {
    const TParametresStatuts& p = ParametresStatuts();
    // Setting the value the parameter already holds answers False and raises no signal.
    EXPECT_FALSE(DefinirPremierePlaceFenetre(8));  // unchanged
    EXPECT_EQ(Signaux, 0);
    const std::uint8_t zero = 0, dix = 10;
    // Valeur0004 travels in one data byte; a nonzero value also sets StatutFenetre, and 0 clears
    // it.
    EXPECT_TRUE(ExecuterRequeteParametres(kDefinirValeur0004, 0, 1, &dix));
    EXPECT_EQ(p.Valeur0004, 10);
    EXPECT_TRUE(p.StatutFenetre);
    EXPECT_TRUE(ExecuterRequeteParametres(kDefinirValeur0004, 0, 1, &zero));
    EXPECT_FALSE(p.StatutFenetre);
    // The places and the length travel in Parametre, with no data.
    EXPECT_TRUE(ExecuterRequeteParametres(kDefinirPremierePlaceFenetre, 5, 0, nullptr));
    EXPECT_EQ(p.PremierePlaceFenetre, 5);
    EXPECT_TRUE(ExecuterRequeteParametres(kDefinirDernierePlaceFenetre, 15, 0, nullptr));
    EXPECT_TRUE(ExecuterRequeteParametres(kDefinirLongueurFenetre, 4, 0, nullptr));
    EXPECT_EQ(p.DernierePlaceFenetre, 15);
    EXPECT_EQ(p.LongueurFenetre, 4);
    EXPECT_TRUE(ExecuterRequeteParametres(kDefinirStatutFenetre, 0, 1, &dix));
    EXPECT_TRUE(p.StatutFenetre);
    EXPECT_FALSE(ExecuterRequeteParametres(kDefinirStatutFenetre, 0, 0, nullptr));  // data too short
    EXPECT_FALSE(ExecuterRequeteParametres(0x80030005, 0, 1, &dix));                // no such parameter
    // Six signals, one for each successful request: Valeur0004 twice, the two places, the length
    // and StatutFenetre. The refused requests and the unchanged setter add none.
    EXPECT_EQ(Signaux, 6);
}

}  // namespace

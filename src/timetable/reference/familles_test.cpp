// .FMR, .SFM, .RFM: the kinds and names read at each version bound (with and without the CFA flag), the
// refusals of unknown references, the element sought in the table the family's kind names, and the local
// resets of the CFA rules.
#include "timetable/reference/familles.h"

#include <gtest/gtest.h>

#include "timetable/base/unite_table.h"
#include "timetable/curricula/vel_cursus.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/essai_reference_test.h"

namespace {

using namespace essai_reference;
namespace cf = champs_famille;
namespace csf = champs_sous_famille;
namespace crf = champs_ressource_famille;
using reference::LireChaine;
using reference::LireI32;
using reference::LireU8;

// The flag source installed for every test; each case sets gCFA to choose what DrapeauCFA answers
// while a record is converted.
bool gCFA = false;
bool SourceCFA() {
    return gCFA;
}

class Familles : public TEssaiReference {
  protected:
    // The flag is cleared before the source is installed, so each test starts without the CFA
    // rules unless it sets gCFA itself.
    void SetUp() override {
        TEssaiReference::SetUp();
        gCFA = false;
        DefinirSourceDrapeauCFA(&SourceCFA);
    }
    void TearDown() override {
        // Uninstalling the source leaves later tests without one, where DrapeauCFA answers False.
        DefinirSourceDrapeauCFA(nullptr);
        TEssaiReference::TearDown();
    }
    // The kind and name a family record reads as.
    std::pair<int, std::string> LireFMR(std::uint8_t Genre, const std::string& Nom) {
        // Chaine gives the name in 15 bytes and the kind inserted in front makes 16, so pop_back
        // trims the record to the 15 bytes of TailleNet: kind then a 14-byte name.
        Octets net = Chaine(Nom, 15);
        net.insert(net.begin(), Genre);
        net.pop_back();
        Octets ligne(cf::TailleLigne, 0);
        EXPECT_TRUE(UniteFamilles::NetVersLigne(net.data(), ligne.data(), 0, GM_Creation));
        return {LireU8(ligne.data(), cf::Genre), LireChaine(ligne.data(), cf::Nom, cf::LongueurNom)};
    }
    // Reads the name of the family row currently in the table buffer.
    std::string Nom() { return LireChaine(UniteFamilles::Table, cf::Nom, cf::LongueurNom); }
    // Walks key 1 (family then name), so the names come out sorted within each family, which is
    // why the reset test expects "A1" before "T1".
    std::vector<std::string> SousFamilles() {
        std::vector<std::string> n;
        for (bool ok = XiPremier(UniteSousFamilles::Table, csf::CleFamilleNom); ok;
             ok = XiSuivant(UniteSousFamilles::Table, csf::CleFamilleNom))
            n.push_back(LireChaine(UniteSousFamilles::Table, csf::Nom, csf::LongueurNom));
        return n;
    }
};

TEST_F(Familles, KindsAndNamesAtEachVersionBound) {
    struct TCas {
        TypeVersion V;
        bool CFA;
        std::uint8_t Stocke;
        const char* NomStocke;
        int Genre;
        const char* Nom;
    };
    // Worked case at 4.0.50, kind 4: the low 7 bits 4 map to 5, and 5 falls to "anything else",
    // giving 1. For 0x85 the low bits 5 map to 6, then 6 gives 4. At 2.0.85 without the flag, kind
    // 6 maps to 7 and then to 1.
    const TCas cas[] = {
        {Version(2, 0, 2), false, 0, "a", 1, "a"},      {Version(2, 0, 2), false, 2, "a", 2, "a"},
        {Version(2, 0, 2), false, 5, "a", 4, "a"},      {Version(2, 0, 2), false, 3, "a", 0, "a"},
        {Version(2, 0, 85), true, 3, "FaF", 2, "CFA"},  {Version(2, 0, 85), true, 1, "faf", 1, "CFA"},
        {Version(2, 0, 85), false, 6, "faf", 1, "faf"}, {Version(2, 0, 102), true, 4, "Cfa", 4, "CFA"},
        {Version(2, 0, 102), true, 0, "faf", 0, "faf"}, {Version(4, 0, 1), false, 3, "x", 2, "x"},
        {Version(4, 0, 1), false, 4, "x", 4, "x"},      {Version(4, 0, 1), false, 5, "x", 4, "x"},
        {Version(4, 0, 50), false, 3, "x", 3, "x"},     {Version(4, 0, 50), false, 4, "x", 1, "x"},
        {Version(4, 0, 50), false, 5, "x", 4, "x"},     {Version(4, 0, 50), false, 0x85, "x", 4, "x"},
        {Version(4, 0, 99), false, 3, "x", 3, "x"},     {Version(6, 0, 7), false, 9, "x", 9, "x"},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(std::to_string(c.V.Majeur) + "." + std::to_string(c.V.Mineur) + "." +
                     std::to_string(c.V.Release) + " kind " + std::to_string(c.Stocke));
        // The base is reopened at each case's version and the flag set before the read, since the
        // conversion consults both at read time.
        Ouvrir(c.V);
        gCFA = c.CFA;
        EXPECT_EQ(LireFMR(c.Stocke, c.NomStocke), std::make_pair(c.Genre, std::string(c.Nom)));
    }
}

// Sub-family records are read under a kind-0 family "CCCA" at 2.0.85, 2.0.90 and 2.0.91, the
// bounds where each renaming set applies or stops.
TEST_F(Familles, SubFamiliesNeedTheirFamilyAndRenameUnderCCCA) {
    Ouvrir(Version(2, 0, 85));
    ASSERT_TRUE(CreerFamille(0, "CCCA"));
    std::int32_t ccca = LireI32(UniteFamilles::Table, cf::Numero);
    // Builds the 20-byte network record: the family number as i32, the name in 14 bytes, then
    // zeros up to 20.
    auto lire = [&](std::int32_t Famille, const std::string& Nom, std::string& Lu) {
        Octets net;
        Ajouter(net, Famille);
        const Octets n = Chaine(Nom, 14);
        net.insert(net.end(), n.begin(), n.end());
        net.resize(20, 0);
        Octets ligne(csf::TailleLigne, 0);
        const bool ok = UniteSousFamilles::NetVersLigne(net.data(), ligne.data(), 0, GM_Creation);
        Lu = LireChaine(ligne.data(), csf::Nom, csf::LongueurNom);
        return ok;
    };
    std::string lu;
    // One past the number of the only family just created names no row, so the record is refused.
    EXPECT_FALSE(lire(ccca + 1, "oui", lu));  // unknown family
    // Upper-case "OUI" still becomes "T1": the match ignores case.
    ASSERT_TRUE(lire(ccca, "OUI", lu));
    EXPECT_EQ(lu, "T1");
    ASSERT_TRUE(lire(ccca, "non", lu));
    EXPECT_EQ(lu, "T2");
    // At 2.0.90 only the second set applies, so "oui" is kept while "activ. 2 (a2)" still becomes
    // "T2".
    Ouvrir(Version(2, 0, 90));
    ASSERT_TRUE(CreerFamille(0, "CCCA"));
    ccca = LireI32(UniteFamilles::Table, cf::Numero);
    ASSERT_TRUE(lire(ccca, "activ. 2 (a2)", lu));
    EXPECT_EQ(lu, "T2");
    ASSERT_TRUE(lire(ccca, "oui", lu));
    EXPECT_EQ(lu, "oui");
    Ouvrir(Version(2, 0, 91));
    ASSERT_TRUE(CreerFamille(0, "CCCA"));
    ccca = LireI32(UniteFamilles::Table, cf::Numero);
    ASSERT_TRUE(lire(ccca, "faf (a1)", lu));
    EXPECT_EQ(lu, "faf (a1)");
}

TEST_F(Familles, LinksSeekTheElementInTheTableOfTheFamilysKind) {
    // A curriculum numbered 52 in .CUR.
    std::memset(VelCursus::Table, 0, VelCursus::TailleLigne);
    LigneCursus()->Numero = 52;
    ASSERT_TRUE(XiAjouter(VelCursus::Table));
    const std::uint32_t cursus = XiNumeroCourant(VelCursus::Table);
    ASSERT_TRUE(CreerFamille(5, "Labos"));
    const std::int32_t famille = LireI32(UniteFamilles::Table, cf::Numero);
    ASSERT_TRUE(CreerSousFamille("Info", XiNumeroCourant(UniteFamilles::Table)));
    const std::int32_t sousFamille = LireI32(UniteSousFamilles::Table, csf::Numero);
    auto net = [](std::int32_t e, std::int32_t f, std::int32_t s) {
        Octets o;
        Ajouter(o, e);
        Ajouter(o, f);
        Ajouter(o, s);
        return o;
    };
    Octets ligne(crf::TailleLigne, 0);
    const Octets bon = net(52, famille, sousFamille);
    ASSERT_TRUE(UniteRelationsFamilles::NetVersLigne(bon.data(), ligne.data(), 0, GM_Creation));
    // The stored element is the curriculum's record number, not the 52 carried by the network
    // record.
    EXPECT_EQ(static_cast<std::uint32_t>(LireI32(ligne.data(), crf::Element)), cursus);
    Octets retour(12, 0);
    // Converting back turns the record number into 52 again, so the round trip equals the original
    // record.
    ASSERT_TRUE(UniteRelationsFamilles::LigneVersNet(ligne.data(), retour.data(), 0, GM_Modification));
    EXPECT_EQ(retour, bon);
    // In turn: element 53 matches no curriculum, an unknown family, an unknown sub-family, and
    // sub-family 0; each one is refused.
    for (const Octets& refuse : {net(53, famille, sousFamille), net(52, famille + 1, sousFamille),
                                 net(52, famille, sousFamille + 1), net(52, famille, 0)})
        EXPECT_FALSE(UniteRelationsFamilles::NetVersLigne(refuse.data(), ligne.data(), 0, GM_Creation));

    // Before 2.0.19 a subject element is not sought.
    Ouvrir(Version(2, 0, 18));
    // At 2.0.18, element 77 under a kind-0 family is accepted and stored as 0; at 2.0.19 the same
    // record is refused because 77 is then sought in .MAT.
    ASSERT_TRUE(CreerFamille(0, "Matieres"));
    const std::int32_t matieres = LireI32(UniteFamilles::Table, cf::Numero);
    ASSERT_TRUE(CreerSousFamille("S", XiNumeroCourant(UniteFamilles::Table)));
    const Octets ancien = net(77, matieres, LireI32(UniteSousFamilles::Table, csf::Numero));
    ASSERT_TRUE(UniteRelationsFamilles::NetVersLigne(ancien.data(), ligne.data(), 0, GM_Creation));
    EXPECT_EQ(LireI32(ligne.data(), crf::Element), 0);
    Ouvrir(Version(2, 0, 19));
    ASSERT_TRUE(CreerFamille(0, "Matieres"));
    ASSERT_TRUE(CreerSousFamille("S", XiNumeroCourant(UniteFamilles::Table)));
    EXPECT_FALSE(UniteRelationsFamilles::NetVersLigne(ancien.data(), ligne.data(), 0, GM_Creation));
}

TEST_F(Familles, LocalResetsApplyTheCFARules) {
    // Without the flag and without "CCCA": nothing.
    ReinitialiserFamilles();
    ReinitialiserSousFamilles();
    EXPECT_EQ(XiNombreArticles(UniteFamilles::Table), 0u);
    // "CCCA" of kind 0 is renamed.
    ASSERT_TRUE(CreerFamille(0, "CCCA"));
    // A kind-1 "CCCA" is left alone: only the kind-0 one is renamed.
    ASSERT_TRUE(CreerFamille(1, "CCCA"));
    ReinitialiserFamilles();
    EXPECT_TRUE(ChercherFamille(0, "CFA"));
    EXPECT_FALSE(ChercherFamille(0, "CCCA"));
    EXPECT_TRUE(ChercherFamille(1, "CCCA"));
    // The rename goes through ModifierFamille, so the count stays at 2.
    EXPECT_EQ(XiNombreArticles(UniteFamilles::Table), 2u);
    ReinitialiserSousFamilles();
    EXPECT_TRUE(SousFamilles().empty());  // no flag
    // With the flag: the five sub-families under "CFA".
    gCFA = true;
    // With the flag and the kind-0 "CFA" present, the reset creates the five sub-families under
    // it.
    ReinitialiserSousFamilles();
    EXPECT_EQ(SousFamilles(), (std::vector<std::string>{"A1", "A2", "T1", "T2", "T3"}));
    // With the flag and no "CFA": it is created.
    Ouvrir(Version(6, 0, 7));
    ReinitialiserFamilles();
    ASSERT_TRUE(ChercherFamille(0, "CFA"));
    EXPECT_EQ(XiNombreArticles(UniteFamilles::Table), 1u);
    // "cfa" is refused because the unique kind-and-name key already holds "CFA", so that key
    // ignores case.
    EXPECT_FALSE(CreerFamille(0, "cfa"));  // the kind and name are present
    // Family 99 has no row: False, and nothing is created.
    EXPECT_FALSE(CreerSousFamille("X", 99));
}

}  // namespace

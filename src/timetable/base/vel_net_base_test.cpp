// The replica's declarations at 6.0.7 (numbers, tags, sizes, counter indexes, no second declaration for the
// same version, the .PSI hook) and the table-unit pattern over the stand-in rows (round trip, deletions,
// find-by-number keeping the current row, the reset callback's states).
#include "timetable/base/vel_net_base.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "timetable/base/essai_octets_test.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/unite_table.h"

namespace {

using essai_octets::Version;

// Each case starts with Base as network base 0, every recorded table number at -1 and no routines
// installed, so each table is declared through its TLigneBrute row's routines unless the case
// installs its own.
class VelNetBase : public ::testing::Test {
  protected:
    void SetUp() override {
        DefinirNetBaseZero(&Base);
        // Filling with -1 makes a table that was never declared show as -1 instead of a number
        // left over from an earlier case.
        NumerosTables().fill(-1);
        RoutinesTables() = {};  // the stand-ins of every table, table 0's included
    }
    void TearDown() override {
        // The tables are released while Base is still network base 0, and the routine table is
        // emptied again so that routines installed by one case do not reach the next.
        LibererTablesReplique();
        DefinirNetBaseZero(nullptr);
        RoutinesTables() = {};
    }
    TVelNetBase Base;
};

TEST_F(VelNetBase, DeclaresTheFortyTwoTablesInOrderAt607) {
    // Base starts at another version, so this change runs DeclarerDonnees for all 42 tables.
    Base.SetVersion(Version(6, 0, 7));
    ASSERT_EQ(Base.NombreTables(), kNombreTablesReplique);
    for (int32_t i = 0; i < kNombreTablesReplique; ++i) {
        const TDescriptionTable& d = DescriptionsTables()[static_cast<size_t>(i)];
        // The number each table's Declarer records must equal its position in DescriptionsTables.
        EXPECT_EQ(NumerosTables()[static_cast<size_t>(i)], i) << d.Tag;
        auto* t = dynamic_cast<TNetXi*>(Base.GetDonnee(i));
        ASSERT_NE(t, nullptr) << d.Tag;
        EXPECT_EQ(t->Nom, d.Tag);
        EXPECT_EQ(t->TailleArticle, d.TailleNet) << d.Tag;
        ASSERT_NE(Base.FichierParExtension(d.Tag), nullptr) << d.Tag;
    }
    struct Cas {
        const char* Tag;
        int32_t Numero;
    };
    for (const Cas& c : {Cas{".CIV", 0}, Cas{".MDL", 14}, Cas{".TSI", 17}, Cas{".CRS", 27}, Cas{".PSI", 38},
                         Cas{".RAP", 41}})
        EXPECT_EQ(NumeroTableDuTag(c.Tag), c.Numero) << c.Tag;
    // The counter index is independent of the table number: table 14 counts with counter 31, table
    // 15 with counter 14.
    EXPECT_EQ(DescriptionsTables()[14].IndiceCompteur, 31);
    EXPECT_EQ(DescriptionsTables()[15].IndiceCompteur, 14);
    EXPECT_EQ(sizeof(CompteursTables()), 168u);
    // The counter indexes are a permutation of 0..41.
    std::vector<int> vus(kNombreTablesReplique, 0);
    // Each slot must end at exactly 1: a repeated index would leave 2 in one slot and 0 in
    // another.
    for (const TDescriptionTable& d : DescriptionsTables())
        ++vus[static_cast<size_t>(d.IndiceCompteur)];
    for (int n : vus)
        EXPECT_EQ(n, 1);
}

// The table object created by the first declaration is still the one at number 0 and the count
// stays 42, so the second SetVersion added or replaced nothing.
TEST_F(VelNetBase, TheSameVersionDeclaresNothingAgain) {
    Base.SetVersion(Version(6, 0, 7));
    TCustomNetTable* civ = Base.GetDonnee(0);
    Base.SetVersion(Version(6, 0, 7));
    EXPECT_EQ(Base.GetDonnee(0), civ);
    EXPECT_EQ(Base.NombreTables(), kNombreTablesReplique);
}

TEST_F(VelNetBase, RefreshingTheVersionDeclaresAgain) {
    // Static, because only a lambda without captures converts to the Declarer function pointer;
    // set to 0 again because a static keeps its value when the case runs more than once.
    static int appels = 0;
    appels = 0;
    RoutinesTables()[38].Declarer = [] {
        ++appels;
        // The wrapper still declares table 38 with its TLigneBrute row, so the base still ends
        // with 42 tables.
        TUniteTable<TLigneBrute<38, 560>>::Declarer();
    };
    Base.SetVersion(Version(6, 0, 7));
    ASSERT_EQ(appels, 1);
    // The empty version is set, then the kept copy, so the second change declares again: appels
    // goes from 1 to 2 and the release is still 7.
    RafraichirVersionBase();
    EXPECT_EQ(appels, 2);
    EXPECT_EQ(Base.NombreTables(), kNombreTablesReplique);
    EXPECT_EQ(Base.Version.Release, 7u);
    EXPECT_EQ(NumeroTableDuTag(".RAP"), 41);
}

// This case needs no fixture or base. The second FinRequeteServeur runs with no list started; the
// case only requires that it does not fail.
TEST(RequeteServeur, TheCourseListLivesBetweenBeginAndEnd) {
    EXPECT_EQ(CoursRequeteServeur(), nullptr);
    DebutRequeteServeur();
    ASSERT_NE(CoursRequeteServeur(), nullptr);
    EXPECT_TRUE(CoursRequeteServeur()->empty());
    FinRequeteServeur();
    EXPECT_EQ(CoursRequeteServeur(), nullptr);
    FinRequeteServeur();
}

TEST_F(VelNetBase, InstalledRoutinesReplaceTheStandIn) {
    static int appels = 0;
    appels = 0;
    RoutinesTables()[38].Declarer = [] {
        ++appels;
        TUniteTable<TLigneBrute<38, 560>>::Declarer();
    };
    static int creations = 0, liberations = 0;
    creations = liberations = 0;
    // Table 38 gets counting routines in place of its own Creer and Liberer; its Declarer still
    // declares the TLigneBrute row.
    RoutinesTables()[38].Creer = [] { ++creations; };
    RoutinesTables()[38].Liberer = [] { ++liberations; };
    Base.SetVersion(Version(6, 0, 7));
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(NumeroTableDuTag(".PSI"), 38);
    EXPECT_EQ(Base.NombreTables(), kNombreTablesReplique);
    CreerTablesReplique();
    LibererTablesReplique();
    EXPECT_EQ(creations, 1);
    // CreerTablesReplique runs LibererTables before creating, so the count is 1 from the creation
    // sweep plus 1 from the explicit release.
    EXPECT_EQ(liberations, 2);                          // creating frees first
    // Creer for table 38 only counts, so the TLigneBrute<38, 560> table is never created and stays
    // nullptr.
    EXPECT_EQ((TLigneBrute<38, 560>::Table), nullptr);  // the stand-in was passed over
}

TEST_F(VelNetBase, ProgramVersionIs6072) {
    TypeVersion v;
    Base.VersionDuLogiciel(v);
    // The name is read as LongueurNom bytes starting one byte into TypeVersion.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&v) + 1, v.LongueurNom), "TORVENDALIQUE");
    EXPECT_EQ(v.Majeur, 6u);
    EXPECT_EQ(v.Mineur, 0u);
    EXPECT_EQ(v.Release, 7u);
    EXPECT_EQ(v.Build, 2u);
}

using Civ = TLigneBrute<0, 6>;
using UCiv = TUniteTable<Civ>;

// Converts a 6-byte network record into Civ's row buffer, numbered Numero, as a creation, then
// appends the row with XiAjouter; it answers false if either step fails.
bool Ajouter(uint32_t Numero, const std::vector<uint8_t>& Net) {
    UCiv::Vider();
    if (!Civ::NetVersLigne(Net.data(), Civ::Table, Numero, GM_Creation)) return false;
    return XiAjouter(Civ::Table);
}

TEST_F(VelNetBase, StandInRowsRoundTripAndFindByNumber) {
    CreerTablesReplique();
    const std::vector<uint8_t> a{1, 2, 3, 4, 5, 6}, b{0xFF, 0, 0x80, 7, 8, 9};
    ASSERT_TRUE(Ajouter(10, a));
    ASSERT_TRUE(Ajouter(20, b));

    ASSERT_TRUE(UCiv::TrouverParNumero(10));
    std::vector<uint8_t> net(6, 0);
    // Converting the row back gives the original bytes, 0xFF and 0x80 in b included: the
    // TLigneBrute row keeps the record unchanged.
    ASSERT_TRUE(Civ::LigneVersNet(Civ::Table, net.data(), 10, GM_Modification));
    EXPECT_EQ(net, a);
    const uint32_t courant = XiNumeroCourant(Civ::Table);

    // A number the table lacks leaves the current row as it was.
    EXPECT_FALSE(UCiv::TrouverParNumero(30));
    EXPECT_EQ(XiNumeroCourant(Civ::Table), courant);
    int32_t numero;
    // The row buffer starts with the 4-byte number, so after the failed search it still holds row
    // 10.
    std::memcpy(&numero, Civ::Table, 4);
    EXPECT_EQ(numero, 10);

    ASSERT_TRUE(UCiv::TrouverParNumero(20));
    ASSERT_TRUE(Civ::LigneVersNet(Civ::Table, net.data(), 20, GM_Modification));
    EXPECT_EQ(net, b);

    // A deletion passes through both conversions untouched.
    std::vector<uint8_t> ligne(Civ::TailleLigne, 0xAA), intact = ligne, n2(6, 0x55), n2i = n2;
    EXPECT_TRUE(Civ::NetVersLigne(a.data(), ligne.data(), 10, GM_Suppression));
    EXPECT_TRUE(Civ::LigneVersNet(ligne.data(), n2.data(), 10, GM_Suppression));
    EXPECT_EQ(ligne, intact);
    EXPECT_EQ(n2, n2i);
}

TEST_F(VelNetBase, CreatingAgainEmptiesAndReleasingTwiceIsHarmless) {
    CreerTablesReplique();
    ASSERT_TRUE(Ajouter(1, {1, 2, 3, 4, 5, 6}));
    // A second creation frees the table holding row 1 and makes a new, empty one, so the count is
    // 0 and number 1 is no longer found.
    CreerTablesReplique();
    EXPECT_EQ(XiNombreArticles(Civ::Table), 0u);
    EXPECT_FALSE(UCiv::TrouverParNumero(1));
    LibererTablesReplique();
    // Releasing an already released table does nothing, and a search on the freed table answers
    // false.
    LibererTablesReplique();
    EXPECT_EQ(Civ::Table, nullptr);
    EXPECT_FALSE(UCiv::TrouverParNumero(1));
}

// Global counter that UniteEssai::Compter increases, so the case can see whether Civ's reset ran.
int Reinitialisations = 0;
struct UniteEssai : TLigneBrute<0, 6> {
    static void Compter() { ++Reinitialisations; }
};

TEST_F(VelNetBase, ResetCallbackSkipsMergeAndStreamRead) {
    struct Cas {
        uint8_t Etat;
        int Attendu;
    };
    Civ::Reinitialiser = &UniteEssai::Compter;
    // EB_Chargement adds no state and the reset runs once; merging and reading a stream are added
    // around the call, and the reset is skipped. ApresChargement answers false in all three
    // states.
    for (const Cas& c : {Cas{EB_Chargement, 1}, Cas{EB_Fusion, 0}, Cas{EB_LectureFlux, 0}}) {
        Reinitialisations = 0;
        if (c.Etat != EB_Chargement) Base.AjouterEtat(c.Etat);
        EXPECT_FALSE(UCiv::ApresChargement()) << int(c.Etat);
        EXPECT_EQ(Reinitialisations, c.Attendu) << int(c.Etat);
        if (c.Etat != EB_Chargement) Base.RetirerEtat(c.Etat);
    }
    // Cleared so that later cases do not count through this callback.
    Civ::Reinitialiser = nullptr;
}

// A table's own unit, installed in place of table 0's stand-in: a row of its own size.
struct UniteCivilite {
    // Table is set by the installed Creer and cleared by Liberer. The row size, 40, differs from
    // the network size, 6, and both conversions accept any input.
    static inline TypeTableXi Table = nullptr;
    static constexpr int32_t IndiceTable = 0;
    static constexpr int32_t TailleNet = 6;
    static constexpr int32_t TailleLigne = 40;
    static constexpr int32_t NombreCles = 1;
    static constexpr const char* Tag = ".CIV";
    static inline void (*Reinitialiser)() = nullptr;
    static void DefinirCles() {}
    static bool NetVersLigne(const void*, void*, uint32_t, TypeGenreModif) { return true; }
    static bool LigneVersNet(const void*, void*, uint32_t, TypeGenreModif) { return true; }
};

TEST_F(VelNetBase, AnInstalledUnitIsDeclaredCreatedAndReleasedInsteadOfItsStandIn) {
    // InstallerUnite puts UniteCivilite's routines at index 0. After that, table 0 is created in
    // UniteCivilite::Table while Civ::Table stays nullptr, and the release clears the installed
    // table.
    InstallerUnite<UniteCivilite>();
    Base.SetVersion(Version(6, 0, 7));
    EXPECT_EQ(NumeroTableDuTag(".CIV"), 0);
    CreerTablesReplique();
    EXPECT_NE(UniteCivilite::Table, nullptr);
    EXPECT_EQ(Civ::Table, nullptr);
    LibererTablesReplique();
    EXPECT_EQ(UniteCivilite::Table, nullptr);
}

}  // namespace

// The weightings table: its default rows, the unique value, the neutral row, the conversions of old bases,
// and the texts of weighting values in every format.
#include "timetable/calendar/ponderations.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"

namespace {

using TUnite = TUniteTable<TUnitePonderations>;

// Each test gets a fresh, empty weightings table on a local client.
class Ponderations : public ::testing::Test {
  protected:
    // The client comes first so that the change path works on the local tables when rows are
    // created.
    void SetUp() override {
        ClientLocal.emplace(true);
        TUnite::Creer();
    }
    void TearDown() override {
        TUnite::Liberer();
        ClientLocal.reset();
        // Checks that no change operation was left pending on the processing stack.
        EXPECT_EQ(NombreTraitements(), 0);
    }
    // The data client holding its exclusive mode: the change path works on the local tables.
    std::optional<essai_client_identifie::TClientNonConnecte> ClientLocal;
    // Walks key 2, so the values come out in ascending order with each value once.
    std::vector<std::int32_t> Valeurs() {
        std::vector<std::int32_t> v;
        for (bool ok = XiPremier(TUnitePonderations::Table, 2); ok;
             ok = XiSuivant(TUnitePonderations::Table, 2))
            v.push_back(TUnitePonderations::Ligne()->Valeur);
        return v;
    }
};

TEST_F(Ponderations, DefaultRowsOnAnEmptyTableOnly) {
    ReinitialiserPonderations();
    // 14 defaults minus the duplicate 36000 give 13 rows.
    EXPECT_EQ(XiNombreArticles(TUnitePonderations::Table), 13u);
    EXPECT_EQ(Valeurs(), (std::vector<std::int32_t>{0, 9000, 12000, 18000, 24000, 27000, 36000, 45000, 48000,
                                                    54000, 60000, 63000, 72000}));
    // The first 36000 in the default list is the first row created, so it gets number 1.
    EXPECT_EQ(NumeroPonderationNeutre(), 1u);  // created first
    // The table is no longer empty, so this second reset adds nothing.
    ReinitialiserPonderations();
    EXPECT_EQ(XiNombreArticles(TUnitePonderations::Table), 13u);
    // 27000 is already a default row and the unique key refuses it; 30000 is new.
    EXPECT_FALSE(CreerPonderation(27000));
    EXPECT_TRUE(CreerPonderation(30000));
    EXPECT_EQ(XiNombreArticles(TUnitePonderations::Table), 14u);
}

TEST_F(Ponderations, NeutralRowAndLabels) {
    // On an empty table, the neutral number is 0 and the search fails.
    EXPECT_EQ(NumeroPonderationNeutre(), 0u);
    EXPECT_FALSE(ChercherPonderationNeutre());
    // These two creations get numbers 1 and 2 in that order, which the numbers used below rely on.
    ASSERT_TRUE(CreerPonderation(27000));
    ASSERT_TRUE(CreerPonderation(36000));
    ASSERT_TRUE(XiLireNumero(TUnitePonderations::Table, 1));
    EXPECT_EQ(NumeroPonderationNeutre(), 2u);
    EXPECT_EQ(XiNumeroCourant(TUnitePonderations::Table), 1u);  // the cursor is kept
    // 27000 reduces to 3/4. The neutral row gives empty only when VideSiNeutre is true, and "1"
    // otherwise.
    EXPECT_EQ(LibellePonderation(1, 6, true), "3/4");
    EXPECT_EQ(LibellePonderation(2, 6, true), "");
    EXPECT_EQ(LibellePonderation(2, 6, false), "1");
    // Record 9 does not exist, so the label is empty.
    EXPECT_EQ(LibellePonderation(9, 6, false), "");
    EXPECT_EQ(XiNumeroCourant(TUnitePonderations::Table), 1u);
    // After the clear, the row holds the neutral value rather than zero.
    ViderPonderation();
    EXPECT_EQ(TUnitePonderations::Ligne()->Valeur, 36000);
}

TEST(PonderationsReseau, RecordFourDecidesTheScaleOfOldBases) {
    struct Cas {
        const char* nom;
        std::int32_t quatrieme;
        std::int32_t valeurCinq;
        std::int32_t attenduQuatre, attenduCinq;
    };
    const Cas cas[] = {
        {"hundredths of seconds", 1296000, 72000, 36000, 2000},
        {"thousandths", 1000, 500, 36000, 18000},
        {"as stored", 36000, 500, 36000, 500},
    };
    for (const Cas& c : cas) {
        // Each case starts with cleared flags, as a fresh declaration would.
        EffacerEchellesPonderations();
        TLignePonderation l{};
        std::uint8_t net[4];
        EncoderFixe32(net, 9000);
        PonderationNetVersLigneAvant3021(net, &l, 3, GM_Creation);
        EXPECT_EQ(l.Valeur, 9000) << c.nom;  // before record 4: as stored
        EncoderFixe32(net, static_cast<std::uint32_t>(c.quatrieme));
        // Record 4 is scaled by its own decision: 1296000 / 36 and 1000 * 36 both give 36000.
        PonderationNetVersLigneAvant3021(net, &l, 4, GM_Creation);
        EXPECT_EQ(l.Valeur, c.attenduQuatre) << c.nom;
        EXPECT_EQ(l.Numero, 4) << c.nom;
        EncoderFixe32(net, static_cast<std::uint32_t>(c.valeurCinq));
        // Record 5 inherits the scale: 72000 / 36 = 2000, 500 * 36 = 18000, and with 36000 at
        // record 4 the 500 stays as stored.
        PonderationNetVersLigneAvant3021(net, &l, 5, GM_Creation);
        EXPECT_EQ(l.Valeur, c.attenduCinq) << c.nom;
    }
    EffacerEchellesPonderations();
    TLignePonderation l{7, 27000};
    std::uint8_t net[4] = {};
    // The value written is the unscaled 27000 whatever the row number, since LigneVersNet has no
    // scale.
    ASSERT_TRUE(TUnitePonderations::LigneVersNet(&l, net, 7, GM_Modification));
    EXPECT_EQ(DecoderFixe32(net), 27000u);
}

TEST(TextePonderation, Formats) {
    const struct {
        std::int32_t valeur, format;
        const char* attendu;
    } cas[] = {
        {27000, 6, "3/4"},
        {36000, 6, "1"},
        {27000, 0, "3/4"},
        {12000, 6, "1/3"},
        {27000, 7, "3"},
        {27000, 8, "4"},
        {7, 6, "7/36000"},
        {27000, 1, "27000"},
        {27000, 2, "45"},
        {27000, 5, "27000/36000"},
        {36000, 3, "1h"},
        {54000, 3, "1h30"},
        {54000, 4, "1h30"},
        {36600 + 10, 3, "1h01mn01s"},
        {36600 + 15, 3, "1h01mn01,5s"},
        {36600 + 15, 4, "1h01"},
        {36000, 11, ""},
        {36000, 255, ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TextePonderation(c.valeur, c.format), c.attendu) << c.valeur << " " << c.format;

    const std::string neuf = TextePonderation(27000, 9);
    // "0", the separator, then "750": the separator at index 1 depends on the locale, so it is
    // skipped in the comparison.
    ASSERT_EQ(neuf.size(), 5u);
    EXPECT_EQ(neuf.substr(0, 1) + neuf.substr(2), "0750");
    // 27000 * 1000 is a multiple of 36000, so format 10 adds nothing to format 9.
    EXPECT_EQ(TextePonderation(27000, 10), neuf);  // 750 thousandths: whole
    const std::string dix = TextePonderation(12000, 10);
    ASSERT_FALSE(dix.empty());
    EXPECT_EQ(dix.back(), '\x85');
    // 12000 / 36000 printed to three decimals is "0" plus separator plus "333", then the 0x85 byte
    // comes last.
    EXPECT_EQ(dix.substr(0, 1) + dix.substr(2, 3), "0333");
}

}  // namespace

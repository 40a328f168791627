// Course typologies: the five defaults, the refused names, the request image, the three record versions and
// the look-ups' defaults.
#include "timetable/curricula/vel_typologie_cours.h"

#include <gtest/gtest.h>

#include "timetable/curricula/essai_curricula_test.h"
#include "timetable/parameters/grille.h"

using namespace essai_curricula;
using curricula::LireTexteCourt;
using Octets = std::vector<uint8_t>;

namespace {

// One typology row as the tests compare it: the name read back from the 13-byte field, the kind
// and the number of places. It also serves as the expected row of a version case.
struct TTypo {
    std::string Nom;
    uint8_t Genre;
    int32_t Valeur;
};

// Collects every row in the order of index 0, reading each through LigneTypologie after XiPremier
// or XiSuivant has positioned the table, so the walk moves the table's current row.
std::vector<TTypo> Typologies() {
    std::vector<TTypo> t;
    for (bool ok = XiPremier(VelTypologieCours::Table, 0); ok; ok = XiSuivant(VelTypologieCours::Table, 0))
        t.push_back({LireTexteCourt(LigneTypologie()->Nom, 13), LigneTypologie()->GenreTypologie,
                     LigneTypologie()->ValeurTypologie});
    return t;
}

class Typologies_ : public TEssaiCurricula {};

// In local mode the reset builds the rows itself, in the order Aucun, Cours, TD, TP, Option, with
// kinds 0, 1, 2, 2, 3. Every row takes the grid's places per hour, 4 in this fixture.
TEST_F(Typologies_, ResetCreatesTheFiveDefaultsLocally) {
    ModeLocal(true);
    ReinitialiserTableTypologies();
    const auto t = Typologies();
    ASSERT_EQ(t.size(), 5u);
    const std::vector<std::pair<std::string, uint8_t>> attendu{
        {"Aucun", 0}, {"Cours", 1}, {"TD", 2}, {"TP", 2}, {"Option", 3}};
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].Nom, attendu[i].first);
        EXPECT_EQ(t[i].Genre, attendu[i].second);
        EXPECT_EQ(t[i].Valeur, 4);  // the places per hour
    }
    // One signal per created row, all five under the reset code, and no request because nothing
    // goes to a server in local mode.
    EXPECT_EQ(Signaux, std::vector<TypeCodeTraitement>(5, kReinitialiserTypologies));
    EXPECT_TRUE(Requetes().empty());

    // TypologieParDefaut answers the record number of "Aucun", and XiLireNumero makes that row
    // current so its name and reserved state can be read.
    const uint32_t aucun = TypologieParDefaut();
    ASSERT_NE(aucun, 0u);
    ASSERT_TRUE(XiLireNumero(VelTypologieCours::Table, aucun));
    EXPECT_EQ(LireTexteCourt(LigneTypologie()->Nom, 13), "Aucun");
    EXPECT_TRUE(EstTypologieReservee());
    EXPECT_EQ(GenreDeTypologie(aucun), 0);
    // ChercherTypologieCours positions the table on "Cours", so LigneTypologie now shows that
    // row's kind, 1.
    EXPECT_TRUE(ChercherTypologieCours());
    EXPECT_EQ(LigneTypologie()->GenreTypologie, 1);
}

// Each CreerTypologie that succeeds makes its row current, so the following reads of
// LigneTypologie see the row just created.
TEST_F(Typologies_, RefusedNamesAndTheValueOfAucun) {
    ModeLocal(true);
    EXPECT_FALSE(CreerTypologie("", 1));
    ASSERT_TRUE(CreerTypologie("Aucun", 0));
    // One row only: the default text may still be created.
    ASSERT_TRUE(CreerTypologie("Cours", 1));
    // With two rows in the table, "COURS" and "cours" match the default text case-insensitively
    // and are refused whatever kind is asked.
    EXPECT_FALSE(CreerTypologie("COURS", 1));
    EXPECT_FALSE(CreerTypologie("cours", 2));
    EXPECT_FALSE(CreerTypologie("Aucun", 0));  // duplicate name
    // Aucun's value is changed to 9 and stored with XiModifier. ValeurTypologieAucun then reads
    // the stored 9, and a new row that is not reserved copies it.
    ASSERT_TRUE(ChercherTypologieAucun());
    LigneTypologie()->ValeurTypologie = 9;
    ASSERT_TRUE(XiModifier(VelTypologieCours::Table));
    EXPECT_EQ(ValeurTypologieAucun(), 9);

    // A name that is not reserved takes Aucun's value, 9, and the default colour. The reserved
    // "TD" below takes the reset value, 4, instead.
    ASSERT_TRUE(CreerTypologie("Amphithéâtre long", 2));  // cut to 12 characters
    EXPECT_EQ(LireTexteCourt(LigneTypologie()->Nom, 13), std::string("Amphithéâtre long").substr(0, 12));
    EXPECT_FALSE(EstTypologieReservee());
    EXPECT_EQ(LigneTypologie()->ValeurTypologie, 9);
    EXPECT_EQ(LigneTypologie()->Couleur, kCouleurParDefaut);
    ASSERT_TRUE(CreerTypologie("TD", 2));
    EXPECT_EQ(LigneTypologie()->ValeurTypologie, 4);
    // Four rows remain: Aucun, Cours, the cut name and TD. There are four signals because refusals
    // send none.
    EXPECT_EQ(XiNombreArticles(VelTypologieCours::Table), 4u);
    EXPECT_EQ(Signaux.size(), 4u);
}

// In request mode the answer registered for kCreerTypologie carries record number 0, so no row
// becomes current and the creation answers False.
TEST_F(Typologies_, RequestModeSendsTheRowImage) {
    Repondre(kCreerTypologie, 1, {0, 0, 0, 0});
    EXPECT_FALSE(CreerTypologie("Amphi", 2));  // answered number 0: no row becomes current
    ReinitialiserTableTypologies();
    const auto r = Requetes();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]->Requete, kCreerTypologie);
    EXPECT_EQ(r[0]->Valeur, 0u);
    // The expected request image is 32 zero bytes with the name at offset 8 and the kind at offset
    // 28, matching the row layout. The reset request that follows carries no data, and the local
    // table stays empty.
    Octets image(32, 0);
    curricula::EcrireTexteCourt(image.data() + 8, 13, "Amphi");
    image[28] = 2;
    EXPECT_EQ(r[0]->Donnees, image);
    EXPECT_EQ(r[1]->Requete, kReinitialiserTypologies);
    EXPECT_TRUE(r[1]->Donnees.empty());
    EXPECT_EQ(XiNombreArticles(VelTypologieCours::Table), 0u);
    EXPECT_EQ(InitiauxPendantRequete,
              (std::vector<TypeCodeTraitement>{kCreerTypologie, kReinitialiserTypologies}));
}

// One record case: the base version, the record size that version declares, the raw network bytes,
// the expected row and the expected colour.
struct TCasVersion {
    TypeVersion V;
    int32_t Taille;
    Octets Record;
    TTypo Attendu;
    int32_t Couleur;
};

// The places per hour are set to 6 so that values absent from old records show as 6, and they are
// restored at the end. An empty 14-byte record becomes "Cours". The 20-byte record keeps its
// colour 0x112233. The 28-byte record supplies the value 3, kind 2 and colour 7.
TEST(VelTypologieCours, RecordsOfTheThreeVersions) {
    const int32_t placesParHeure = Grille().PlacesParHeure;
    Grille().PlacesParHeure = 6;
    Octets vide(14, 0);
    Octets ancien = TEnregistrement(20).Texte(0, 13, "TD").Entier(16, 0x112233).Octets;
    Octets courant = TEnregistrement(28).Texte(0, 13, "Labo").Entier(16, 7).Entier(20, 3).Octet(24, 2).Octets;
    const TCasVersion cas[] = {
        {Version(2, 0, 11), 14, vide, {"Cours", 1, 6}, kCouleurParDefaut},
        {Version(2, 0, 11),
         14,
         TEnregistrement(14).Texte(0, 13, "TP").Octets,
         {"TP", 1, 6},
         kCouleurParDefaut},
        {Version(4, 0, 98), 20, ancien, {"TD", 1, 6}, 0x112233},
        {Version(6, 0, 7), 28, courant, {"Labo", 2, 3}, 7},
    };
    for (const TCasVersion& c : cas) {
        TBaseCurricula b(c.V);
        ASSERT_EQ(b.Table(curricula::kIndiceTypologies)->TailleArticle, c.Taille);
        // The record size also serves as the record's network number, which is how
        // TrouverTypologieParNumero finds it again below.
        b.Creer(curricula::kIndiceTypologies, static_cast<uint32_t>(c.Taille), [&] {
            TEnregistrement e(0);
            e.Octets = c.Record;
            return e;
        }());
        ASSERT_TRUE(TrouverTypologieParNumero(static_cast<uint32_t>(c.Taille)));
        EXPECT_EQ(LireTexteCourt(LigneTypologie()->Nom, 13), c.Attendu.Nom);
        EXPECT_EQ(LigneTypologie()->GenreTypologie, c.Attendu.Genre);
        EXPECT_EQ(LigneTypologie()->ValeurTypologie, c.Attendu.Valeur);
        EXPECT_EQ(LigneTypologie()->Couleur, c.Couleur);
        // Written back in the declared size: the current layout's leading fields.
        Octets net(static_cast<size_t>(c.Taille) + 4, 0xEE);
        ASSERT_TRUE(VelTypologieCours::LigneVersNet(LigneTypologie(), net.data(), 0, GM_Modification));
        EXPECT_EQ(net[static_cast<size_t>(c.Taille)], 0xEE);
        EXPECT_EQ(LireTexteCourt(net.data(), 13), c.Attendu.Nom);
    }
    Grille().PlacesParHeure = placesParHeure;
}

// Before any base exists and then over an empty table, the look-ups fall back: record 0, value 0,
// kind 1 for any record, and the reserved names as texts. ReinitialiserTypologie fills the current
// row with the grid's places per hour and the default colour.
TEST(VelTypologieCours, LookUpsWithoutRowsOrTable) {
    EXPECT_EQ(TypologieParDefaut(), 0u);
    EXPECT_EQ(ValeurTypologieAucun(), 0);
    EXPECT_EQ(GenreDeTypologie(3), 1);
    TBaseCurricula b(Version(6, 0, 7));
    EXPECT_EQ(TypologieParDefaut(), 0u);
    EXPECT_FALSE(ChercherTypologieAucun());
    EXPECT_EQ(GenreDeTypologie(1), 1);
    EXPECT_EQ(TexteTypologieTD(), "TD");
    EXPECT_EQ(TexteAucun(), "Aucun");
    // Without sources set, the grid's places per hour.
    const int32_t avant = Grille().PlacesParHeure;
    Grille().PlacesParHeure = 6;
    ReinitialiserTypologie();
    EXPECT_EQ(LigneTypologie()->ValeurTypologie, 6);
    EXPECT_EQ(LigneTypologie()->Couleur, kCouleurParDefaut);
    Grille().PlacesParHeure = avant;
}

}  // namespace

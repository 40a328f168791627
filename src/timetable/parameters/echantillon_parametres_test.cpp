// The sample base read into the replica: its preferences block gives the grid, the parameters and the
// per-table counters its manifest lists, and its weightings table holds the manifest's rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "timetable/base/echantillon_test.h"
#include "timetable/base/vel_ouver.h"
#include "timetable/calendar/ponderations.h"
#include "timetable/parameters/essai_parametres_test.h"

namespace {

// Fixture whose setup and teardown reset the process-wide parameters, the clock and the
// change-signal hook around the case.
class EchantillonParametres : public essai_parametres::TEssaiParametres {};

TEST_F(EchantillonParametres, PreferencesAndWeightingsEqualTheManifest) {
    TVelNetBase base;
    ASSERT_NO_FATAL_FAILURE(echantillon::Charger(base, "echantillon_parametres"));

    std::map<int, std::int32_t> compteurs;
    std::map<std::uint32_t, std::int32_t> ponderations;
    // Manifest lines of kind counter give one expected per-table counter. Lines of kind row tagged
    // .PON give a weighting number and its value, parsed from the text after the eight-character
    // prefix valeur=".
    for (const std::string& ligne : echantillon::LignesManifeste()) {
        std::istringstream l(ligne);
        std::string mot;
        l >> mot;
        if (mot == "counter") {
            int i = 0;
            std::int32_t v = 0;
            l >> i >> v;
            compteurs[i] = v;
        } else if (mot == "row") {
            std::string tag, nom, valeur;
            std::uint32_t numero = 0;
            l >> tag >> numero >> nom >> valeur;
            if (tag != ".PON") continue;
            ASSERT_EQ(valeur.rfind("valeur=\"", 0), 0u) << ligne;
            ponderations[numero] = std::stoi(valeur.substr(8));
        }
    }
    // Every replica table must have a counter line, so a manifest that lacks one fails here
    // instead of checking fewer tables.
    ASSERT_EQ(compteurs.size(), static_cast<std::size_t>(kNombreTablesReplique));
    for (const auto& [i, v] : compteurs)
        EXPECT_EQ(CompteursTables()[static_cast<std::size_t>(i)], v) << "counter " << i;

    ASSERT_NE(TUnitePonderations::Table, nullptr);
    // The table's row count must equal the number of distinct .PON numbers, and each number must
    // be found. The expected value is compared with Ligne() read right after the lookup.
    ASSERT_EQ(XiNombreArticles(TUnitePonderations::Table), ponderations.size());
    for (const auto& [numero, valeur] : ponderations) {
        ASSERT_TRUE(TrouverPonderationParNumero(numero)) << numero;
        EXPECT_EQ(TUnitePonderations::Ligne()->Valeur, valeur) << numero;
    }
    EXPECT_EQ(LibellePonderation(NumeroPonderationNeutre(), 6, false), "1");

    EXPECT_EQ(Grille().PlacesParJour, 20);
    EXPECT_EQ(Grille().PlacesParHeure, 2);
    EXPECT_EQ(Grille().JoursOuvres, 5);
    // 20 places per day times 5 working days gives 100, as DeriverGrille computes it.
    EXPECT_EQ(PlacesParSemaine(), 100);
    EXPECT_EQ(ValeurNonPlace(), 100);  // the tables were created after the block was read
    // 0x3E has bits 1 to 5 set: five days, agreeing with JoursOuvres above.
    EXPECT_EQ(ParametresBase().GetJoursOuvres(), 0x3E);
    EXPECT_EQ(ParametresBase().PremiereDate, 45537.0);
    EXPECT_EQ(ParametresBase().NomFichierHTML, "C:\\Web\\index.htm");
    EXPECT_EQ(VariablesParametres().NomEtablissement, "Universit\xE9 de D\xE9monstration");
    EXPECT_EQ(LibelleHeure(0, 0), "08h00");
    EXPECT_EQ(LibelleHeure(1, 19), "18h00");
    EXPECT_FALSE(FinPreferencesManquante());

    // Clean-up undoes what loading set: tables freed, counters zeroed, base 0 unset and the
    // sample's data folder removed, so later cases start from an empty replica.
    LibererTables();
    CompteursTables().fill(0);
    DefinirNetBaseZero(nullptr);
    std::filesystem::remove_all(echantillon::Donnees("echantillon_parametres"));
}

}  // namespace

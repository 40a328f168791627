#include "webserver/http/refus_par_adresse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Refusals counted on the server's clock: each address gets one line with its count once its minute (from
// its first refusal) is over, never before; a refusal after the line starts a new minute; the server's stop
// writes the minutes in progress.
TEST(RefusParAdresse, UneLigneParAdresseEtParMinute) {
    struct TEvenement {
        std::int64_t Ms;
        const char* Adresse;  // nullptr: a reading of the minutes over at Ms; "": the stop's reading
    };
    struct TCas {
        const char* Nom;
        std::vector<TEvenement> Evenements;
        std::vector<std::string> Lignes;  // "<address> <count>"
    };
    const TCas cas[] = {
        {"none", {{0, nullptr}, {120000, nullptr}}, {}},
        {"before the minute's end", {{0, "10.0.0.1"}, {30000, "10.0.0.1"}, {59999, nullptr}}, {}},
        {"at the minute's end",
         {{0, "10.0.0.1"}, {30000, "10.0.0.1"}, {59999, "10.0.0.1"}, {60000, nullptr}, {61000, nullptr}},
         {"10.0.0.1 3"}},
        {"two addresses, their own minutes",
         {{0, "10.0.0.2"},
          {20000, "10.0.0.1"},
          {20000, "10.0.0.2"},
          {60000, nullptr},
          {79999, nullptr},
          {80000, nullptr}},
         {"10.0.0.2 2", "10.0.0.1 1"}},
        {"a new minute after the line",
         {{0, "10.0.0.1"},
          {60000, nullptr},
          {60500, "10.0.0.1"},
          {61000, "10.0.0.1"},
          {120000, nullptr},
          {120500, nullptr}},
         {"10.0.0.1 1", "10.0.0.1 2"}},
        {"the stop writes what is counted",
         {{0, "10.0.0.1"}, {1000, "10.0.0.2"}, {2000, ""}, {70000, nullptr}},
         {"10.0.0.1 1", "10.0.0.2 1"}},
    };
    for (const TCas& c : cas) {
        TRefusParAdresse refus;
        std::vector<std::string> lignes;
        const TRefusParAdresse::TEcriture ecrire = [&](const std::string& Adresse, std::int64_t Refus) {
            lignes.push_back(Adresse + " " + std::to_string(Refus));
        };
        for (const TEvenement& e : c.Evenements) {
            if (e.Adresse == nullptr)
                refus.Relever(e.Ms, ecrire);
            else if (*e.Adresse == '\0')
                refus.Relever(ecrire);
            else
                refus.Compter(e.Adresse, e.Ms);
        }
        EXPECT_EQ(lignes, c.Lignes) << c.Nom;
    }
}

}  // namespace

// The journal lines capped per reason and minute: a flood writes the first lines and then one count.
#include "foundation/results/limiteur_lignes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LimiteurLignes : public testing::Test {
  protected:
    void Ligne(const std::string& Motif, const std::string& Texte) {
        limiteur.Journaliser(Motif, Texte, [this](const std::string& l) { Ecrites.push_back(l); });
    }
    std::int64_t Maintenant = 1000;
    TLimiteurLignes limiteur{"Trame : ", 3, [this] { return Maintenant; }};
    std::vector<std::string> Ecrites;
};

TEST_F(LimiteurLignes, AFloodWritesItsFirstLinesThenOneCountAMinuteLater) {
    for (int i = 0; i < 1000; ++i)
        Ligne("ordre inconnu", "ordre inconnu " + std::to_string(i));
    // Another reason has its own share.
    Ligne("mode", "mode 7");
    EXPECT_EQ(Ecrites,
              (std::vector<std::string>{"ordre inconnu 0", "ordre inconnu 1", "ordre inconnu 2", "mode 7"}));
    Ecrites.clear();
    Maintenant += 59;
    Ligne("ordre inconnu", "encore");
    EXPECT_TRUE(Ecrites.empty());
    // The minute is over: the count first, then a new minute for the reason.
    Maintenant += 1;
    Ligne("ordre inconnu", "apres");
    EXPECT_EQ(Ecrites,
              (std::vector<std::string>{
                  "Trame : ordre inconnu : 998 ligne(s) semblable(s) omise(s) en une minute", "apres"}));
}

TEST_F(LimiteurLignes, AMinuteEndedIsCountedAtTheNextLineOfAnyReasonOrWhenEmptied) {
    for (int i = 0; i < 5; ++i)
        Ligne("a", "a");
    Maintenant += 120;
    Ligne("b", "b");
    EXPECT_EQ(Ecrites,
              (std::vector<std::string>{"a", "a", "a",
                                        "Trame : a : 2 ligne(s) semblable(s) omise(s) en une minute", "b"}));
    Ecrites.clear();
    for (int i = 0; i < 4; ++i)
        Ligne("b", "b");
    limiteur.Vider([this](const std::string& l) { Ecrites.push_back(l); });
    EXPECT_EQ(Ecrites, (std::vector<std::string>{
                           "b", "b", "Trame : b : 2 ligne(s) semblable(s) omise(s) en une minute"}));
    // Nothing left out: no count.
    Ecrites.clear();
    limiteur.Vider([this](const std::string& l) { Ecrites.push_back(l); });
    EXPECT_TRUE(Ecrites.empty());
}

}  // namespace

// The journal lines capped per reason and minute: a flood writes the first lines and then one count.
#include "foundation/results/limiteur_lignes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/services/minuterie.h"
#include "platform/attente_test.h"

namespace {

// A timer the test fires by hand: the plans are kept, and Echoir runs those due at a time.
class TMinuterieEssai : public IMinuterie {
  public:
    void Planifier(const void* Cle, std::int64_t Echeance, TAction Action) override {
        plans[Cle] = {Echeance, std::move(Action)};
    }
    void Annuler(const void* Cle) override { plans.erase(Cle); }
    void Retirer(const void* Cle) override { plans.erase(Cle); }
    // The deadline planned, -1 when none.
    std::int64_t Echeance() const { return plans.empty() ? -1 : plans.begin()->second.first; }
    void Echoir(std::int64_t Maintenant) {
        for (auto it = plans.begin(); it != plans.end();) {
            if (it->second.first > Maintenant) {
                ++it;
                continue;
            }
            TAction action = std::move(it->second.second);
            plans.erase(it);
            action();
            it = plans.begin();
        }
    }
    std::map<const void*, std::pair<std::int64_t, TAction>> plans;
};

class LimiteurLignes : public testing::Test {
  protected:
    void Ligne(const std::string& Motif, const std::string& Texte) {
        limiteur.Journaliser(Motif, Texte, [this](const std::string& l) { Ecrites.push_back(l); });
    }
    std::int64_t Maintenant = 1000;
    TMinuterieEssai minuterie;
    TLimiteurLignes limiteur{"Trame : ", 3, [this] { return Maintenant; }, &minuterie};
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

// A burst that ends gets its count when its minute ends, with no later line: the wake-up is planned only once
// a line is left out, for the end of the earliest such minute, and none is left when nothing is counted.
TEST_F(LimiteurLignes, ABurstThatEndedIsCountedWhenItsMinuteEnds) {
    for (int i = 0; i < 3; ++i)
        Ligne("a", "a");
    EXPECT_EQ(minuterie.Echeance(), -1);  // nothing left out: no wake-up
    Maintenant += 10;
    Ligne("a", "a");
    Ligne("a", "a");
    EXPECT_EQ(minuterie.Echeance(), 1060);
    Maintenant += 20;
    for (int i = 0; i < 4; ++i)
        Ligne("b", "b");
    EXPECT_EQ(minuterie.Echeance(), 1060);  // the earliest minute's end
    Ecrites.clear();

    Maintenant = 1060;
    minuterie.Echoir(Maintenant);
    EXPECT_EQ(Ecrites,
              (std::vector<std::string>{"Trame : a : 2 ligne(s) semblable(s) omise(s) en une minute"}));
    EXPECT_EQ(minuterie.Echeance(), 1090);  // then b's
    Maintenant = 1090;
    minuterie.Echoir(Maintenant);
    EXPECT_EQ(Ecrites.back(), "Trame : b : 1 ligne(s) semblable(s) omise(s) en une minute");
    EXPECT_EQ(Ecrites.size(), 2u);
    EXPECT_EQ(minuterie.Echeance(), -1);

    // A summary written by a later line, or by Vider, leaves no wake-up behind, and a wake-up with nothing
    // due writes nothing.
    for (int i = 0; i < 4; ++i)
        Ligne("c", "c");
    EXPECT_EQ(minuterie.Echeance(), 1150);
    Maintenant += 60;
    Ligne("d", "d");
    EXPECT_EQ(minuterie.Echeance(), -1);
    for (int i = 0; i < 4; ++i)
        Ligne("d", "d");
    limiteur.Vider([this](const std::string& l) { Ecrites.push_back(l); });
    EXPECT_EQ(minuterie.Echeance(), -1);
    Ecrites.clear();
    minuterie.Echoir(Maintenant + 1000);
    EXPECT_TRUE(Ecrites.empty());
}

// The summary of a wake-up goes where the reason's lines went.
TEST_F(LimiteurLignes, AWakeUpWritesThroughTheReasonsOwnWriter) {
    std::vector<std::string> autre;
    for (int i = 0; i < 4; ++i)
        limiteur.Journaliser("x", "x", [&](const std::string& l) { autre.push_back(l); });
    Maintenant += 60;
    minuterie.Echoir(Maintenant);
    EXPECT_TRUE(Ecrites.empty());
    EXPECT_EQ(autre.back(), "Trame : x : 1 ligne(s) semblable(s) omise(s) en une minute");
}

// With a real timer, a minute that ended is counted without another line (the minute began, by the limiter's
// clock, a second before its end).
TEST(LimiteurLignesMinuterie, ARealTimerWritesTheSummaryWhenTheMinuteEnds) {
    TMinuterie minuterie;
    const std::int64_t debut = SecondesMonotones() - TLimiteurLignes::kDureeFenetre + 1;
    std::atomic<std::int64_t> maintenant{debut};
    std::mutex verrou;
    std::condition_variable ecrite;
    std::vector<std::string> lignes;
    TLimiteurLignes limiteur{"T : ", 1, [&] { return maintenant.load(); }, &minuterie};
    auto ecrire = [&](const std::string& l) {
        std::lock_guard garde(verrou);
        lignes.push_back(l);
        ecrite.notify_all();
    };
    limiteur.Journaliser("m", "1", ecrire);
    limiteur.Journaliser("m", "2", ecrire);
    maintenant = debut + TLimiteurLignes::kDureeFenetre;
    std::unique_lock garde(verrou);
    ASSERT_TRUE(ecrite.wait_for(garde, std::chrono::milliseconds(attente_essais::kPlafondMs), [&] { return lignes.size() == 2; }));
    EXPECT_EQ(lignes.back(), "T : m : 1 ligne(s) semblable(s) omise(s) en une minute");
}

}  // namespace

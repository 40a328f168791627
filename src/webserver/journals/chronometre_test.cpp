/*
 * Tests the stopwatch against a manual counter whose frequency and tick value each test sets, so
 * every count and duration is exact: the joint reduction of frequency and scale, the unit choice
 * and decimal separator of FormaterDuree, the zero-frequency case, the start and stop that act
 * only once, the trace texts, and the system counter's reduction.
 */
#include "webserver/journals/chronometre.h"

#include <gtest/gtest.h>

#include "foundation/text/texte_nombre.h"

namespace {

// A counter with a fixed frequency whose current tick value the test writes directly before each
// Demarrer or Arreter.
class TCompteurManuel final : public TCompteurPerformance {
  public:
    explicit TCompteurManuel(std::int64_t f) : f_(f) {}
    std::int64_t Frequence() const override { return f_; }
    std::int64_t Compteur() const override { return valeur; }
    std::int64_t valeur = 0;

  private:
    std::int64_t f_;
};

// Restores the decimal separator after a test that changes it.
class SeparateurDecimal {
  public:
    // Keeps the previous separator so that the destructor restores it even when the test returns
    // early.
    explicit SeparateurDecimal(char c) : ancien_(detail::SeparateurDecimal()) {
        detail::SetSeparateurDecimal(c);
    }
    ~SeparateurDecimal() { detail::SetSeparateurDecimal(ancien_); }

  private:
    char ancien_;
};

TEST(ChronometreTest, FrequencyAndScaleAreReducedTogether) {
    // 3579545 has no factor of 10, so neither value is reduced; a frequency of 0 stops the loop at
    // once and leaves the scale at 1000000000.
    struct Cas {
        std::int64_t frequence, frequenceReduite, echelle;
    } cas[] = {{1000000000, 1, 1},
               {10000000, 1, 100},
               {3579545, 3579545, 1000000000},
               {2400, 24, 10000000},
               {0, 0, 1000000000}};
    for (const auto& c : cas) {
        TCompteurManuel compteur(c.frequence);
        TChronometre ch("x", &compteur);
        EXPECT_EQ(ch.Frequence(), c.frequenceReduite) << c.frequence;
        EXPECT_EQ(ch.Echelle(), c.echelle) << c.frequence;
    }
}

TEST(ChronometreTest, FormaterDureeChoosesTheUnit) {
    SeparateurDecimal point('.');
    // At 1000000000 ticks per second, reduced to frequency 1 and scale 1, one tick is one
    // nanosecond, so the cases below are given in nanoseconds directly.
    TCompteurManuel nanos(1000000000);
    TChronometre ch("", &nanos);
    struct Cas {
        std::int64_t ns;
        const char* texte;
    } cas[] = {{0, "0.000 ns"},
               {567, "567.000 ns"},
               {999, "999.000 ns"},
               {1000, "1.000 \xB5s"},
               {1500, "1.500 \xB5s"},
               {1234567, "1.235 ms"},
               {999999999, "1000.000 ms"},
               {1000000000, "1.000 s"},
               {4000000000000, "4000.000 s"}};
    for (const auto& c : cas)
        EXPECT_EQ(ch.FormaterDuree(c.ns), c.texte) << c.ns;

    // A 10 MHz counter: one tick is 100 ns.
    TCompteurManuel dixMega(10000000);
    TChronometre ch2("", &dixMega);
    // 12346 ticks x 100 ns = 1234600 ns, which formats as 1.235 ms; 12345 ticks give 1234500 ns,
    // 1234 microseconds after truncation.
    EXPECT_EQ(ch2.FormaterDuree(12346), "1.235 ms");
    EXPECT_EQ(ch2.DureeMicrosecondes(12345), 1234);
}

TEST(ChronometreTest, FormaterDureeUsesTheLocaleSeparator) {
    // With a comma, only the decimal point changes; the unit chosen and the three decimals stay
    // the same.
    SeparateurDecimal virgule(',');
    TCompteurManuel nanos(1000000000);
    TChronometre ch("", &nanos);
    EXPECT_EQ(ch.FormaterDuree(1234567), "1,235 ms");
    EXPECT_EQ(ch.FormaterDuree(567), "567,000 ns");
}

TEST(ChronometreTest, ZeroFrequencyGivesEmptyTextAndZero) {
    TCompteurManuel absent(0);
    TChronometre ch("", &absent);
    // Ticks are still counted without a frequency (50 - 5 = 45), but neither conversion divides by
    // it.
    absent.valeur = 5;
    ch.Demarrer();
    absent.valeur = 50;
    ch.Arreter();
    EXPECT_EQ(ch.DureeTicks(), 45);
    EXPECT_EQ(ch.FormaterDuree(ch.DureeTicks()), "");
    EXPECT_EQ(ch.DureeMicrosecondes(ch.DureeTicks()), 0);
}

TEST(ChronometreTest, StartAndStopOnlyOnce) {
    TCompteurManuel c(1000000000);
    TChronometre ch("requete", &c);
    c.valeur = 100;
    ch.Demarrer();
    c.valeur = 200;
    ch.Demarrer();  // ignored: the start stays at 100
    EXPECT_TRUE(ch.EnCours());
    c.valeur = 3100;
    ch.Arreter();
    c.valeur = 9000;
    ch.Arreter();  // ignored
    EXPECT_FALSE(ch.EnCours());
    EXPECT_EQ(ch.DureeTicks(), 3000);
    // 3000 ns truncated to 3 microseconds.
    EXPECT_EQ(ch.DureeMicrosecondes(ch.DureeTicks()), 3);
    // A duration past the 32-bit range of microseconds wraps as the counter type does.
    EXPECT_EQ(ch.DureeMicrosecondes(std::int64_t{1} << 42),
              static_cast<std::int32_t>((std::int64_t{1} << 42) / 1000));
}

TEST(ChronometreTest, TraceTexts) {
    SeparateurDecimal point('.');
    TCompteurManuel c(1000000000);
    TChronometre ch("appelfonction", &c);
    c.valeur = 1000;
    ch.Demarrer();
    // 1235567 - 1000 = 1234567 ns, which formats as 1.235 ms.
    c.valeur = 1235567;
    // Running: the stop count is taken now and the stopwatch keeps running.
    EXPECT_EQ(ch.TexteTrace(), "Total = 1.235 ms (appelfonction)");
    EXPECT_TRUE(ch.EnCours());
    c.valeur = 2001000;
    ch.Arreter();
    // After the stop, 2001000 - 1000 = 2000000 ns.
    EXPECT_EQ(ch.TexteTrace(), "Total = 2.000 ms (appelfonction)");

    // With the default tracer each property appears as "Name = value".
    const std::string proprietes = ch.TracerProprietes(nullptr);
    for (const char* attendu :
         {"Name = appelfonction", "Started = False", "PerfCountOnStart = 1000", "PerfCountOnStop = 2001000"})
        EXPECT_NE(proprietes.find(attendu), std::string::npos) << attendu << " in " << proprietes;

    // Turning tracing off empties both texts, the base class's part included.
    ch.SetTraceActive(false);
    EXPECT_EQ(ch.TexteTrace(), "");
    EXPECT_EQ(ch.TracerProprietes(nullptr), "");
}

TEST(ChronometreTest, SystemCounterRuns) {
    TChronometre ch("systeme");
    // steady_clock's nanosecond frequency reduces to 1 with a scale of 1.
    EXPECT_EQ(ch.Frequence(), 1);
    EXPECT_EQ(ch.Echelle(), 1);
    ch.Demarrer();
    ch.Arreter();
    // Only non-negative is checked: the clock does not go back, but two close calls may read the
    // same count.
    EXPECT_GE(ch.DureeTicks(), 0);
}

}  // namespace

#include "platform/pile_systeme.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace plateforme {
namespace {

__attribute__((noinline)) std::uintptr_t AdresseDeRetour() {
    return reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
}

TEST(PileSysteme, TheWalkSeesTheCallerAndTheFramesLieOnTheThreadsStack) {
    const std::uintptr_t retour = AdresseDeRetour();  // an address inside this test body
    const std::vector<TCadrePile> cadres = ReleverPile();
    ASSERT_FALSE(cadres.empty());
    std::uintptr_t bas = 0, haut = 0;
    ASSERT_TRUE(BornesPileThread(bas, haut));
    int locale = 0;
    const auto adresseLocale = reinterpret_cast<std::uintptr_t>(&locale);
    EXPECT_LE(bas, adresseLocale);
    EXPECT_LT(adresseLocale, haut);
    // This body's own frame is among the first ones walked: its resume address lies close to the call above.
    bool vu = false;
    for (std::size_t i = 0; i < cadres.size() && i < 4; ++i)
        vu = vu || (cadres[i].Adresse > retour - 4096 && cadres[i].Adresse < retour + 4096);
    EXPECT_TRUE(vu);
}

TEST(PileSysteme, SymbolsOfSharedLibrariesAreNamedAndTheProgramsCodeBaseIsKnown) {
    EXPECT_EQ(NomSymboleDynamique(reinterpret_cast<std::uintptr_t>(&std::abort)), "abort");
    EXPECT_EQ(NomSymboleDynamique(0), "");
    const std::uintptr_t base = BaseCodeProgramme();
    EXPECT_NE(base, 0u);
    EXPECT_LT(base, reinterpret_cast<std::uintptr_t>(&AdresseDeRetour));
}

}  // namespace
}  // namespace plateforme

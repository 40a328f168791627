// Translations asked from several threads while the main thread changes the translation module back and
// forth: every text read is whole and is one of the two modules' texts. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "i18n/changement_de_langue.h"
#include "i18n/chargeurs.h"
#include "i18n/dictionnaire.h"
#include "i18n/modules_de_test.h"
#include "platform/text/chaine_ressource.h"

namespace {

// The fixture comes from AvecModulesDeTest, which supplies the two modules Fr() and Test() used
// below.
class TraductionStress : public AvecModulesDeTest {};

TEST_F(TraductionStress, TraductionsPendantLesChangementsDeModule) {
    constexpr int kFils = 8;
    constexpr int kChangements = 200;
    // The dictionary and the loaders are set up before any change of module, and the run starts on
    // Fr() so that the first change (i = 0) goes to Test().
    AcquerirDictionnaire();
    InstallerChargeurs();
    ASSERT_TRUE(TListeNotifiables::ChangerModule(Fr(), "", {}));

    // The identifier is looked up by name in the program's own instance; zero would mean the name
    // is unknown.
    const plateforme::TResStringRec rec{plateforme::HInstance(),
                                        plateforme::IdentifiantChaineRessource("SRangeError")};
    ASSERT_NE(rec.Identifiant, 0);
    auto attendu = [](const std::string& texte, const char* fr, const char* test) {
        return texte == fr || texte == test;
    };

    std::atomic<bool> fin{false};
    std::atomic<int> fautes{0};
    // Each thread writes only its own slot, and the slots are read after join, so plain ints are
    // enough.
    std::vector<int> tours(kFils, 0);
    std::vector<std::thread> fils;
    for (int f = 0; f < kFils; ++f) {
        fils.emplace_back([&, f] {
            std::string texte;
            while (!fin.load()) {
                TraduireTexte("TraductionLangue", 0, texte);
                // The literal is split because "\xE7ais" would read the 'a' as part of the hex
                // escape; code page 0 is expected to give this single-byte form, 65001 the UTF-8
                // form.
                if (!attendu(texte,
                             "Fran\xE7"
                             "ais",
                             "English"))
                    ++fautes;
                TraduireTexteSgml("TraductionLangue", 65001, texte);
                if (!attendu(texte, "Français", "English")) ++fautes;
                if (!attendu(plateforme::LoadResString(rec), "Erreur de v\xE9rification d'\xE9tendue",
                             "Range check error"))
                    ++fautes;
                ++tours[static_cast<std::size_t>(f)];
            }
        });
    }
    // Of the 200 changes, even ones go to Test() and odd ones back to Fr(), so the run ends on
    // Fr().
    for (int i = 0; i < kChangements; ++i)
        EXPECT_TRUE(TListeNotifiables::ChangerModule(i % 2 == 0 ? Test() : Fr(), "", {})) << i;
    fin = true;
    for (auto& t : fils)
        t.join();

    EXPECT_EQ(fautes.load(), 0);
    for (int f = 0; f < kFils; ++f)
        EXPECT_GT(tours[static_cast<std::size_t>(f)], 0) << f;
    RetirerChargeurs();
    LibererDictionnaire();
}

}  // namespace

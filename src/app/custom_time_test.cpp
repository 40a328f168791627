// The time of day as a fraction of the day, and the dialog titles read from text form descriptions.
#include "app/custom_time.h"

#include <gtest/gtest.h>

#include <utility>

#include "app/application_zr.h"
#include "app/application_zr_base.h"
#include "foundation/text/code_page_erreur.h"

namespace {

// Hour and minute become minutes over 1440; an hour above 23 gives the whole day whatever the
// minute.
TEST(CustomTime, HourAndMinuteAsAFractionOfTheDay) {
    EXPECT_EQ(TCustomTime::HeureEnFractionDeJour(24, 0), 1.0);
    EXPECT_EQ(TCustomTime::HeureEnFractionDeJour(12, 0), 0.5);
    // 23:59 is 1439 minutes, one short of the 1440 in a day.
    EXPECT_DOUBLE_EQ(TCustomTime::HeureEnFractionDeJour(23, 59), 1439.0 / 1440.0);
    EXPECT_EQ(TCustomTime::HeureEnFractionDeJour(25, 30), 1.0);
    EXPECT_EQ(TCustomTime::HeureEnFractionDeJour(0, 0), 0.0);
    // A valid hour with minute 60 throws rather than rolling over into the next hour.
    EXPECT_THROW(TCustomTime::HeureEnFractionDeJour(10, 60), EConvertError);
    // The trace hooks are only called; having no effect, they give nothing to check.
    TracerEntree("Routine", 1);
    TracerSortie("Routine", 1);
}

// Per these cases, the title is the first Titre value, with #NNN codes joined to the quoted runs;
// a doubled quote, a bad or too large code, an unclosed quote or a missing line end gives an empty
// title.
TEST(TitreDialogue, QuotedRunsAndCharacterCodesUpToTheEndOfTheLine) {
    struct Cas {
        const char* description;
        const char* titre;
    };
    const Cas cas[] = {
        {"object F: TF\r\n  Titre = 'Pr'#233'sentation'\r\n  Left = 0", "Pr\xE9sentation"},
        {"object F: TF\r\n  Titre = ' Simple'\r\n", "Simple"},
        {"object F: TF\r\n  Titre = 'L''aide'\r\n", ""},
        {"object F: TF\r\n  Titre = 'A'#2x'B'\r\n", ""},
        {"object F: TF\r\n  Titre = 'A'#999'B'\r\n", ""},
        {"object F: TF\r\n  Titre = 'A'#65#66'\r\n", ""},
        {"object F: TF\r\n  Titre = 'coupe", ""},
        {"object F: TF\r\n  Titre = 'A'", ""},
        {"object F: TF\r\n  Caption = 'X'\r\n", ""},
        {"object F: TF\r\n  Titre = 'Premier'\r\n  Titre = 'Second'\r\n", "Premier"},
        {"object F: TF\r\n  Titre = ''\r\n", ""},
    };
    // Streaming the description names the failing case in the output.
    for (const Cas& c : cas)
        EXPECT_EQ(TitreDeDescription(c.description), c.titre) << c.description;
}

TEST(TitreDialogue, ADialogTheTranslationModuleLacksHasAnEmptyTitle) {
    TApplicationZRBase* application = ObtenirApplicationZRBase();
    // Set to a non-empty value first, so an empty result shows LireTitreDialogue cleared it.
    std::string titre = "x";
    application->LireTitreDialogue("DialogueAbsent", titre);
    EXPECT_EQ(titre, "");
    application->EditerTraduction("DialogueAbsent");
}

// The translation module's help descriptions give their titles (CP1252); headless, editing one shows nothing.
TEST(TitreDialogue, TheModulesHelpDescriptionsHaveTheirTitles) {
    TApplicationZRBase* application = ObtenirApplicationZRBase();
    const std::pair<const char*, const char*> cas[] = {
        {"MFicheProfilsUtilisation", "Profils d'utilisation"},
        {"MFicheHttpParametresOptimisation", "Optimisation de l'activit\xE9 du serveur"},
        {"MFicheParametresConnexionClient", "Param\xE8tres de connexion"},
        {"MFicheUtilisateurs", "Utilisateurs"},
    };
    for (const auto& [nom, attendu] : cas) {
        // Each name gets its own empty string, so no title carries over from the previous case.
        std::string titre;
        application->LireTitreDialogue(nom, titre);
        EXPECT_EQ(titre, attendu) << nom;
    }
    application->EditerTraduction("MFicheUtilisateurs");
}

}  // namespace

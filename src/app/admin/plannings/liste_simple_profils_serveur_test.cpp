// The rules of the planning access list over a filled user base: only the profiles in service, the
// buttons by selection, the change of planning asked of the main window and the desktop shortcut.
#include "app/admin/plannings/liste_simple_profils_serveur.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/admin/frame_affichage.h"
#include "app/admin/plannings/essai_plannings_test.h"
#include "clientserver/userbase/raccourci.h"
#include "i18n/dictionnaire.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "ui/module_francais_essai_test.h"

namespace {

namespace fs = std::filesystem;

// Fake main window: ChangerPlanning only records the numbers it is given, so the tests can check
// what the list asked for.
class TEcranAcces : public IEcranPrincipal {
  public:
    std::uint8_t EtatClient() const override { return 27; }
    std::string TexteEtat() const override { return {}; }
    std::string UtilisateurConnecte() const override { return "ADM"; }
    void ChangerPlanning(std::int32_t Numero) override { Plannings.push_back(Numero); }
    std::vector<std::int32_t> Plannings;
};

class ListeSimpleProfilsServeurTest : public testing::Test {
  protected:
    ListeSimpleProfilsServeurTest() {
        essai_plannings::Remplir(Base);
        // Adds profile 9, named "Autre", in service beside the filled base's profile 5, so the
        // name order can be seen. "Autre" sorts before "Principal".
        essai_plannings::AjouterProfilServeur(Base, {9, "Autre", "49310", "/b/AUTRE.SMP", "", {}, true, true});
    }
    TModuleFrancaisEssai Francais;
    plateforme::TInterfaceUtilisateurEnregistreuse Ui;
    TBaseUtilisateurs Base;
    TEcranAcces Ecran;
};

TEST_F(ListeSimpleProfilsServeurTest, OnlyTheProfilesInServiceInNameOrder) {
    TListeSimpleProfilsServeur l(Base, Ecran);
    ASSERT_EQ(l.Nombre(), 2);
    // Row 0 is profile 9 and row 1 is profile 5: name order, not number order.
    EXPECT_EQ(l.Numero(0), 9);
    EXPECT_EQ(l.Numero(1), 5);
    // Past the last row, Numero answers 0.
    EXPECT_EQ(l.Numero(2), 0);
    EXPECT_EQ(l.Texte(1, 1), "Principal");
    EXPECT_EQ(l.Texte(2, 1), "ESSAI.SMP");
    EXPECT_EQ(l.Hint(2, 1), "C:\\Bases\\ESSAI.SMP");
    EXPECT_EQ(l.Texte(3, 1), "ADM");
    EXPECT_EQ(l.Hint(3, 1), "ADM");
    EXPECT_TRUE(l.Pointable(1));
    // Index 2 is past the end, so there is no pointing cursor.
    EXPECT_FALSE(l.Pointable(2));
    // A profile whose base stops is gone after the next refresh.
    std::uint8_t ligne[kTailleLigneProfilServeur];
    // The same row rewritten with its last flag cleared, so the base is no longer in service.
    essai_plannings::LigneProfilServeur({9, "Autre", "49310", "/b/AUTRE.SMP", "", {}, true, false}, ligne);
    ASSERT_TRUE(Base.ModifierLigneProfilServeur(ligne));
    l.Actualiser();
    ASSERT_EQ(l.Nombre(), 1);
    EXPECT_EQ(l.Numero(0), 5);
}

TEST_F(ListeSimpleProfilsServeurTest, ButtonsAndTheChangeOfPlanningByTheSelection) {
    TListeSimpleProfilsServeur l(Base, Ecran);
    struct TCas {
        std::vector<int> Selection;
        bool Boutons;
    };
    // Both buttons follow the same rule: exactly one in-range row. An empty selection, two rows,
    // or index 5 (outside the 2 rows) enable neither.
    for (const TCas& c : {TCas{{}, false}, TCas{{0}, true}, TCas{{1}, true}, TCas{{0, 1}, false}, TCas{{5}, false}}) {
        const auto b = l.Boutons(c.Selection);
        EXPECT_EQ(b.SeConnecter, c.Boutons) << c.Selection.size();
        EXPECT_EQ(b.CreerRaccourci, c.Boutons) << c.Selection.size();
    }
    // Nothing selected: nothing asked.
    EXPECT_FALSE(l.SeConnecter({}));
    EXPECT_TRUE(Ecran.Plannings.empty());
    // Row 1 is profile 5, the only number handed to ChangerPlanning.
    EXPECT_TRUE(l.SeConnecter({1}));
    EXPECT_EQ(Ecran.Plannings, std::vector<std::int32_t>{5});
}

TEST_F(ListeSimpleProfilsServeurTest, TheShortcutOfTheSelectedProfile) {
    char modele[] = "/tmp/acces_plannings_XXXXXX";
    // A private temporary directory stands in as HOME, so the shortcut lands in a directory the
    // test owns and then deletes.
    ASSERT_NE(mkdtemp(modele), nullptr);
    const fs::path dossier = modele;
    std::optional<std::string> home;
    if (const char* h = std::getenv("HOME")) home = h;
    const char* bureau = std::getenv("XDG_DESKTOP_DIR");
    const std::optional<std::string> ancienBureau = bureau ? std::optional<std::string>(bureau) : std::nullopt;
    // With XDG_DESKTOP_DIR unset, the shortcut is expected under HOME/Desktop, as the next checks
    // show.
    setenv("HOME", modele, 1);
    unsetenv("XDG_DESKTOP_DIR");
    {
        TListeSimpleProfilsServeur l(Base, Ecran);
        EXPECT_EQ(l.CreerRaccourci({}), -1);
        EXPECT_TRUE(Ui.Messages().empty());
        // The empty selection above returned -1 and showed no message. This call creates the file
        // and records one message.
        EXPECT_EQ(l.CreerRaccourci({1}), kRaccourciCree);
        EXPECT_TRUE(fs::exists(dossier / "Desktop" / "TORVENDALIQUE.net - Principal.desktop"));
        // A second shortcut for the same profile reports a duplicate, and its message is still
        // shown.
        EXPECT_EQ(l.CreerRaccourci({1}), kRaccourciDoublon);
        EXPECT_EQ(Ui.Messages(), (std::vector<std::string>{MessageRaccourci(kRaccourciCree),
                                                           MessageRaccourci(kRaccourciDoublon)}));
        EXPECT_FALSE(MessageRaccourci(kRaccourciCree).empty());
    }
    // Restores HOME and XDG_DESKTOP_DIR to their earlier values, or unsets them if they had none.
    if (home) setenv("HOME", home->c_str(), 1); else unsetenv("HOME");
    if (ancienBureau) setenv("XDG_DESKTOP_DIR", ancienBureau->c_str(), 1); else unsetenv("XDG_DESKTOP_DIR");
    fs::remove_all(dossier);
}

}  // namespace

// The planning access list with its widgets (offscreen): only the profiles in service, the buttons by
// selection, a double click (nothing without a selected row, the change of planning over one), the
// shortcut button, and the layout.
#include "app/admin/plannings/frame_liste_simple_profils_serveur.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/admin/plannings/creer_frames_plannings.h"
#include "app/admin/plannings/essai_plannings_test.h"
#include "clientserver/userbase/raccourci.h"
#include "platform/attente_test.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/lists/skinnee/skin_liste.h"
#include "ui/module_francais_essai_test.h"

namespace {

// Keeps every planning number the frame asks the main window to switch to, so a test can count the
// requests a click or double click produced and see which profile each one named.
class TEcranAccesEssai : public IEcranPrincipal {
  public:
    std::uint8_t EtatClient() const override { return 27; }
    std::string TexteEtat() const override { return {}; }
    std::string UtilisateurConnecte() const override { return "ADM"; }
    void ChangerPlanning(std::int32_t Numero) override { Plannings.push_back(Numero); }
    std::vector<std::int32_t> Plannings;
};

// Frame is the last member, so it is destroyed first, before the base and the main window it holds
// references to.
class FrameListeSimpleProfilsServeurTest : public testing::Test {
  protected:
    void SetUp() override {
        essai_plannings::Remplir(Base);
        // Adds profile 9 "Autre", which the list shows among the profiles in service and which
        // sorts before "Principal", so it is row 1 and profile 5 is row 2.
        essai_plannings::AjouterProfilServeur(Base, {9, "Autre", "49310", "/b/AUTRE.SMP", "", {}, true, true});
        Frame = std::make_unique<TFrameListeSimpleProfilsServeur>(nullptr, Base, Ecran);
        Frame->resize(760, 360);
        Frame->show();
        // Waiting until the window is exposed lets the clicks below land on a viewport that has
        // been laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame.get(), attente_essais::kPlafondMs));
    }
    QWidget* Vue() { return Frame->ListeProfils().Liste().viewport(); }
    // These are viewport coordinates of a cell's centre; row 0 is the bold header row, so the data
    // rows start at 1.
    QPoint Centre(int Colonne, int Ligne) {
        return Frame->ListeProfils().Liste().RectangleCellules(Colonne, Ligne).center();
    }

    TModuleFrancaisEssai Francais;
    plateforme::TInterfaceUtilisateurEnregistreuse Ui;
    TBaseUtilisateurs Base;
    TEcranAccesEssai Ecran;
    std::unique_ptr<TFrameListeSimpleProfilsServeur> Frame;
};

TEST_F(FrameListeSimpleProfilsServeurTest, OnlyProfilesInServiceAndTheButtonsBySelection) {
    TKSSkinListe& l = Frame->ListeProfils();
    // The list holds one header row and the two profiles in service, 5 and 9; the profiles that
    // are not in service are not listed.
    EXPECT_EQ(l.RowCount(), 1 + 2);
    EXPECT_FALSE(Frame->BtnLancerServeur().isEnabled());
    EXPECT_FALSE(Frame->BtnCreerRaccourci().isEnabled());
    // A double click below the rows with nothing selected does nothing.
    QTest::mouseDClick(Vue(), Qt::LeftButton, {}, QPoint(40, Vue()->height() - 5));
    EXPECT_TRUE(Ecran.Plannings.empty());
    // A single click selects row 2, which is profile 5, and that one selected row enables both
    // buttons.
    QTest::mouseClick(Vue(), Qt::LeftButton, {}, Centre(0, 2));
    EXPECT_TRUE(Frame->BtnLancerServeur().isEnabled());
    EXPECT_TRUE(Frame->BtnCreerRaccourci().isEnabled());
    EXPECT_TRUE(Ecran.Plannings.empty());
    // A double click over a selected row asks the main window for that profile.
    QTest::mouseDClick(Vue(), Qt::LeftButton, {}, Centre(1, 2));
    // The double click lands on column 1 of the selected row and asks for profile 5 exactly once.
    EXPECT_EQ(Ecran.Plannings, std::vector<std::int32_t>{5});
    Frame->BtnLancerServeur().Cliquer();
    // The launch button asks again for the same profile, so the recorded list now holds 5 twice.
    EXPECT_EQ(Ecran.Plannings, (std::vector<std::int32_t>{5, 5}));
    // A refresh after the base went out of service empties the selection and the list.
    Base.CreerTableProfilsServeur();
    Frame->Actualiser();
    EXPECT_EQ(l.RowCount(), 1);
    EXPECT_FALSE(Frame->BtnLancerServeur().isEnabled());
}

TEST_F(FrameListeSimpleProfilsServeurTest, TheShortcutButtonMakesTheSelectedProfilesShortcut) {
    char modele[] = "/tmp/frame_acces_XXXXXX";
    // HOME is pointed at a fresh temporary folder so the shortcut is written under its Desktop;
    // the previous HOME is put back afterwards, or unset if there was none.
    ASSERT_NE(mkdtemp(modele), nullptr);
    const std::optional<std::string> home =
        std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
    setenv("HOME", modele, 1);
    // Row 1 is profile 9, so the shortcut is made for "Autre".
    QTest::mouseClick(Vue(), Qt::LeftButton, {}, Centre(0, 1));
    Frame->BtnCreerRaccourci().Cliquer();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(modele) / "Desktop" / "TORVENDALIQUE.net - Autre.desktop"));
    // Exactly one message is expected: the one that says the shortcut was created.
    EXPECT_EQ(Ui.Messages(), std::vector<std::string>{MessageRaccourci(kRaccourciCree)});
    if (home) setenv("HOME", home->c_str(), 1); else unsetenv("HOME");
    std::filesystem::remove_all(modele);
}

TEST_F(FrameListeSimpleProfilsServeurTest, LayoutFollowsTheFrameSize) {
    for (QSize taille : {QSize(760, 360), QSize(980, 500)}) {
        Frame->resize(taille);
        // processEvents delivers the resize, so the layout runs before any geometry is read.
        QApplication::processEvents();
        const int w = taille.width();
        EXPECT_EQ(Frame->PanelTitreListe().geometry(), QRect(0, 0, w, Frame->PanelTitreListe().height()));
        EXPECT_EQ(Frame->PanelBoutons().geometry().bottom() + 1, taille.height());
        EXPECT_EQ(Frame->PanelListe().y(), Frame->PanelTitreListe().height());
        EXPECT_EQ(Frame->PanelListe().geometry().bottom() + 1, Frame->PanelBoutons().y());
        EXPECT_EQ(Frame->ListeProfils().geometry(), QRect(0, 5, w, Frame->PanelListe().height() - 5));
        EXPECT_EQ(Frame->BtnCreerRaccourci().x(), 5);
        EXPECT_EQ(Frame->BtnLancerServeur().geometry().right() + 1, w - 5);
        TKSSkinListe& l = Frame->ListeProfils();
        // Worked example: at 760 pixels column 1 gets 760 − 301 − 151 = 308 pixels less the scroll
        // bar width; at 980 pixels it gets 528 less that width.
        EXPECT_EQ(l.LargeurColonne(QStringLiteral("1")),
                  w - (300 + 1) - (150 + 1) - l.Noyau().LargeurBarreSysteme);
    }
}

TEST_F(FrameListeSimpleProfilsServeurTest, TheCreatorGivesTheFrame) {
    auto frame = CreerFrameListeSimpleProfilsServeur(nullptr, Base, Ecran, nullptr);
    // The creator returns the frame through a base pointer; both the frame cast and the
    // IFrameAffichage cast must succeed.
    auto* f = dynamic_cast<TFrameListeSimpleProfilsServeur*>(frame.get());
    ASSERT_NE(f, nullptr);
    EXPECT_NE(dynamic_cast<IFrameAffichage*>(frame.get()), nullptr);
    // The model counts only the two profiles in service, 5 and 9.
    EXPECT_EQ(f->Modele().Nombre(), 2);
    EXPECT_EQ(f->PanelTitreListe().Caption(), QStringLiteral(" Choix du planning \u00e0 publier"));
}

}  // namespace

// Title bands: the layout table, the buttons' places, the toggle pair, the extra buttons, help through the
// application, hover tracking with its hint window on a hand-driven clock, enabling, the skinned variants.
#include "ui/controls/panel_titre.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "ui/application_boite_outils.h"
#include "ui/controls/bouton_image_plat.h"
#include "ui/controls/horloge_ui.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/skin_data.h"

namespace {

// This test double registers itself as the application for its lifetime, so bands reach its
// TexteAide and AfficherAide. It records each help identifier shown, and its pauses drive the hint
// timers: 500 ms before showing and a hide pause that the band caps at 2500 ms.
class ApplicationTitreEssai final : public IKSApplicationBoiteOutils {
  public:
    ApplicationTitreEssai() { DefinirApplicationBoiteOutils(this); }
    // Unregistering on destruction keeps later tests from reaching an application that no longer
    // exists.
    ~ApplicationTitreEssai() override { DefinirApplicationBoiteOutils(nullptr); }
    QString NomApplication() const override { return QStringLiteral("Essai"); }
    QString TexteAide(const QString& Identifiant) override { return "Aide de " + Identifiant; }
    void AfficherAide(const QString& Identifiant) override { Affichees.push_back(Identifiant); }
    TKSbsSkinData* DonneesSkin(int) override { return nullptr; }
    QWidget* CreerFicheSkinnee(QWidget*) override { return nullptr; }
    int PauseHint() const override { return 500; }
    int PauseCacherHint() const override { return 4000; }  // at most 2500 is used
    std::vector<QString> Affichees;
};

// Calls DisposerTitre directly, with no widget. Traced for "trois": buttons step 26 pixels
// leftwards from 300 - 8 - 18 = 274. The picture sits at 8, so the label starts at 8 + 18 + 8 = 34
// and runs to the last button at 222, a width of 188.
TEST(PanelTitre, TheLayoutTable) {
    using V = TAlignementVerticalTitre;
    struct Cas {
        const char* Nom;
        int Largeur, Hauteur, Boutons;
        bool Image;
        V Vertical;
        bool Auto;
        int HauteurLabel;
        std::vector<int> Gauches;
        QRect Label;
        int HauteurBande, HautBoutons;
    };
    for (const Cas& c : {
             // With auto-size, a 30-pixel label makes the band 30 + 8 = 38. Without it the band
             // keeps 40: centre puts the label at (40 - 13) / 2 = 13 and the buttons at (40 - 18)
             // / 2 = 11, while bas puts them at 23 and 20. In the 30-pixel band the second button
             // falls at 4 - 26 = -22.
             Cas{"trois", 300, 22, 3, true, V::Haut, true, 13, {274, 248, 222}, {34, 4, 188, 13}, 22, 2},
             Cas{"sans image", 300, 22, 3, false, V::Haut, true, 13, {274, 248, 222}, {8, 4, 214, 13}, 22, 2},
             Cas{"deux lignes", 300, 22, 0, false, V::Haut, true, 30, {}, {8, 4, 292, 30}, 38, 2},
             Cas{"centre", 300, 40, 1, false, V::Centre, false, 13, {274}, {8, 13, 266, 13}, 40, 11},
             Cas{"bas", 300, 40, 1, false, V::Bas, false, 13, {274}, {8, 23, 266, 13}, 40, 20},
             Cas{"etroit", 30, 22, 2, false, V::Haut, true, 0, {4, -22}, {8, 4, 0, 0}, 22, 2},
         }) {
        // The measure callback ignores its argument and returns the case's fixed label height.
        const TDispositionTitre d = DisposerTitre(c.Largeur, c.Hauteur, c.Boutons, c.Image, c.Vertical, c.Auto,
                                                  [&](int) { return c.HauteurLabel; });
        ASSERT_EQ(d.Boutons.size(), c.Gauches.size()) << c.Nom;
        for (std::size_t i = 0; i < d.Boutons.size(); ++i) {
            EXPECT_EQ(d.Boutons[i].left(), c.Gauches[i]) << c.Nom;
            EXPECT_EQ(d.Boutons[i].top(), c.HautBoutons) << c.Nom;
            EXPECT_EQ(d.Boutons[i].size(), QSize(18, 18)) << c.Nom;
        }
        EXPECT_EQ(d.Label, c.Label) << c.Nom;
        EXPECT_EQ(d.Hauteur, c.HauteurBande) << c.Nom;
        if (c.Image) {
            // The picture shares the buttons' top and sits at the left margin of 8.
            EXPECT_EQ(d.Image, QRect(8, c.HautBoutons, 18, 18)) << c.Nom;
        }
    }
}

TEST(PanelTitre, ButtonsPictureAndHeight) {
    TKSPanelTitre bande;
    std::vector<std::pair<int, int>> hauteurs;
    // Records each height change as (old, new), so the growth can be checked without knowing the
    // font's line height.
    bande.SurHauteurChange = [&](QWidget*, int Ancienne, int Nouvelle) { hauteurs.emplace_back(Ancienne, Nouvelle); };
    bande.resize(300, 22);
    bande.SetBoutonFermer(true);
    bande.SetBoutonConfiguration(true);
    bande.SetBoutonAide(true);
    // The close button takes the rightmost place, 300 - 8 - 18, and configuration and help follow
    // 26 pixels apart.
    EXPECT_EQ(bande.BoutonFermerControle()->geometry(), QRect(274, 2, 18, 18));
    EXPECT_EQ(bande.BoutonConfigurationControle()->x(), 248);
    EXPECT_EQ(bande.BoutonAideControle()->x(), 222);
    QImage image(18, 18, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    // The picture, filled with the transparent colour, creates the picture control and pushes the
    // label to 34, leaving 188 pixels before the help button.
    bande.SetImage(image);
    ASSERT_NE(bande.ImageControle(), nullptr);
    EXPECT_EQ(bande.Label()->x(), 34);
    EXPECT_EQ(bande.Label()->width(), 188);
    bande.SetImage(QImage());
    EXPECT_EQ(bande.ImageControle(), nullptr);
    EXPECT_EQ(bande.Label()->x(), 8);

    // Two lines of title make the band taller.
    bande.SetCaption(QStringLiteral("Un titre assez long pour tenir sur plusieurs lignes dans ce bandeau"));
    ASSERT_FALSE(hauteurs.empty());
    // The expected height comes from the label's real height, so the check holds for any font: 8
    // pixels more than the label, never under 22.
    EXPECT_EQ(hauteurs.back().second, std::max(22, bande.Label()->height() + 8));
    EXPECT_EQ(bande.height(), hauteurs.back().second);
    bande.SetBoutonFermer(false);
    EXPECT_EQ(bande.BoutonFermerControle(), nullptr);
    // Freeing the close button lays the others out again, so configuration moves into its place.
    EXPECT_EQ(bande.BoutonConfigurationControle()->x(), 274);
}

TEST(PanelTitre, TheTogglePairAndTheExtraButtons) {
    TKSPanelTitre bande;
    bande.resize(300, 22);
    int bascules = 0;
    bande.OnBasculeCoursClick = [&](QWidget*) { ++bascules; };
    // The pair starts with the selection button shown. A click inverts AfficherCoursSelection,
    // swaps which button is hidden and then calls OnBasculeCoursClick once.
    bande.SetBasculeCours(true);
    ASSERT_NE(bande.BoutonCoursSelection(), nullptr);
    EXPECT_FALSE(bande.BoutonCoursSelection()->isHidden());
    EXPECT_TRUE(bande.BoutonCoursTous()->isHidden());
    bande.BoutonCoursSelection()->Cliquer();
    EXPECT_FALSE(bande.AfficherCoursSelection());
    EXPECT_TRUE(bande.BoutonCoursSelection()->isHidden());
    EXPECT_FALSE(bande.BoutonCoursTous()->isHidden());
    EXPECT_EQ(bande.BoutonCoursTous()->x(), 274);
    EXPECT_EQ(bascules, 1);

    auto* a = bande.AjouterBouton(5, QStringLiteral("a"));  // past the end of an empty list: appended
    ASSERT_NE(bande.BoutonsSupplementaires(), nullptr);
    // Inserting at 0 puts b first and -1 appends c, giving b, a, c. The toggle keeps 274, so the
    // extras follow at 248, 222 and 196.
    auto* b = bande.AjouterBouton(0, QStringLiteral("b"));
    auto* c = bande.AjouterBouton(-1, QStringLiteral("c"));
    EXPECT_EQ(bande.Bouton(QStringLiteral("a")), a);
    ASSERT_EQ(bande.BoutonsSupplementaires()->size(), 3U);
    EXPECT_EQ((*bande.BoutonsSupplementaires())[0].second, b);
    EXPECT_EQ(b->x(), 248);
    EXPECT_EQ(a->x(), 222);
    EXPECT_EQ(c->x(), 196);
    for (const char* nom : {"a", "b", "c"})
        bande.SupprimerBouton(QString::fromLatin1(nom));
    // Removing the last extra button frees the list itself.
    EXPECT_EQ(bande.BoutonsSupplementaires(), nullptr);
}

TEST(PanelTitre, HelpGoesThroughTheApplicationAndTheLabelsClicksAreTheBands) {
    ApplicationTitreEssai application;
    TKSPanelTitre bande;
    bande.resize(300, 22);
    bande.SetBoutonAide(true);
    int aides = 0;
    bande.OnAideClick = [&](QWidget*) { ++aides; };
    // Without an IdentifiantAide, the click falls back to OnAideClick.
    bande.BoutonAideControle()->Cliquer();
    EXPECT_EQ(aides, 1);
    // The test application's help text becomes both HintBoutonAide and the help button's tool tip.
    bande.SetIdentifiantAide(QStringLiteral("Salles"));
    EXPECT_EQ(bande.HintBoutonAide(), QStringLiteral("Aide de Salles"));
    EXPECT_EQ(bande.BoutonAideControle()->toolTip(), QStringLiteral("Aide de Salles"));
    // With an identifier set, the click goes to the application's AfficherAide instead, so the
    // counter stays at 1.
    bande.BoutonAideControle()->Cliquer();
    EXPECT_EQ(aides, 1);
    EXPECT_EQ(application.Affichees, std::vector<QString>{QStringLiteral("Salles")});
    bande.SetIdentifiantAide(QString());
    EXPECT_TRUE(bande.HintBoutonAide().isEmpty());

    QWidget* emetteur = nullptr;
    int appuis = 0;
    bande.OnClick = [&](QWidget* e) { emetteur = e; };
    bande.OnMouseDown = [&](QWidget*) { ++appuis; };
    bande.SetCaption(QStringLiteral("Titre"));
    // A click is a press and a release: OnMouseDown runs once, and OnClick receives the label as
    // sender rather than the band.
    QTest::mouseClick(bande.Label(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(emetteur, bande.Label());
    EXPECT_EQ(appuis, 1);

    // Disabling reaches the help button through the activation transmitter, and its current index
    // becomes 1.
    bande.setEnabled(false);
    EXPECT_FALSE(bande.BoutonAideControle()->isEnabled());
    EXPECT_EQ(bande.BoutonAideControle()->IndexCourant(), 1);
    bande.setEnabled(true);
    EXPECT_TRUE(bande.BoutonAideControle()->isEnabled());
}

TEST(PanelTitre, HoveringFromOneButtonToTheNextReplacesTheHintAndRestartsItsTimer) {
    ApplicationTitreEssai application;
    // The manual clock lets each millisecond boundary of the hint timers be checked.
    THorlogeUiManuelle horloge;
    TKSPanelTitre bande(nullptr, &horloge);
    bande.resize(300, 22);
    bande.SetBoutonFermer(true);
    bande.SetBoutonAide(true);
    bande.BoutonFermerControle()->setToolTip(QStringLiteral("Fermer"));
    bande.SetHintBoutonAide(QStringLiteral("<i>Aide</i>"));
    const QPoint fermer = bande.BoutonFermerControle()->geometry().center();
    const QPoint aide = bande.BoutonAideControle()->geometry().center();

    // The first call finds a new control and answers true; a point one pixel away stays on the
    // same button and answers false.
    EXPECT_TRUE(bande.Survoler(fermer.x(), fermer.y()));
    EXPECT_FALSE(bande.Survoler(fermer.x() + 1, fermer.y()));  // the same control
    EXPECT_TRUE(bande.BoutonFermerControle()->Survole());
    // The show pause is 500 ms: nothing appears at 499, and the close tool tip appears at 500 in
    // the default balloon class.
    horloge.Avancer(499);
    EXPECT_EQ(bande.HintAffiche(), nullptr);
    horloge.Avancer(1);
    ASSERT_NE(bande.HintAffiche(), nullptr);
    EXPECT_EQ(bande.HintAffiche()->Texte(), QStringLiteral("Fermer"));
    EXPECT_NE(dynamic_cast<TKSHintBulle*>(bande.HintAffiche()), nullptr);

    horloge.Avancer(200);
    // Moving to help releases the shown hint at once, moves the hover state and restarts the show
    // timer from zero.
    EXPECT_TRUE(bande.Survoler(aide.x(), aide.y()));
    EXPECT_EQ(bande.HintAffiche(), nullptr);  // released
    EXPECT_FALSE(bande.BoutonFermerControle()->Survole());
    EXPECT_TRUE(bande.BoutonAideControle()->Survole());
    horloge.Avancer(499);  // the show timer started again
    EXPECT_EQ(bande.HintAffiche(), nullptr);
    horloge.Avancer(1);
    ASSERT_NE(bande.HintAffiche(), nullptr);
    EXPECT_EQ(bande.HintAffiche()->Texte(), QStringLiteral("<i>Aide</i>"));  // plain text
    // The hide timer uses the 2500 ms cap, not the application's 4000.
    horloge.Avancer(2499);
    EXPECT_NE(bande.HintAffiche(), nullptr);
    horloge.Avancer(1);
    EXPECT_EQ(bande.HintAffiche(), nullptr);

    // Leaving the buttons for the title, which has no hint: nothing to show.
    bande.SetCaption(QStringLiteral("Titre"));
    // (10, 6) falls in the label, which has no tool tip, so the show timer finds nothing to show.
    EXPECT_TRUE(bande.Survoler(10, 6));
    EXPECT_EQ(bande.ControleSurvole(), bande.Label());
    horloge.Avancer(1000);
    EXPECT_EQ(bande.HintAffiche(), nullptr);
    // y = 30 is below the 22-pixel band, so no child is found; going from the label to nothing
    // still answers true.
    EXPECT_TRUE(bande.Survoler(150, 30));
    EXPECT_EQ(bande.ControleSurvole(), nullptr);
    horloge.Avancer(1000);
    EXPECT_EQ(bande.HintAffiche(), nullptr);
}

TEST(PanelTitre, SkinnedBandsTakeTheirColoursFromTheSkin) {
    TKSbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    const TJeuxCouleurs& jeu = skin.SkinJeuxCouleurs();
    TKSSkinPanelTitre principal;
    principal.SetKSSkinData(&skin);
    EXPECT_EQ(principal.Color(), jeu[5]);
    EXPECT_EQ(principal.CouleurDebutDegrade(), jeu[5]);
    EXPECT_EQ(principal.CouleurFinDegrade(), jeu[3]);
    // Changing the type applies the skin again at once, with no new SetKSSkinData call.
    principal.SetTypeTitre(EnumTypeTitre::TT_Secondaire);
    EXPECT_EQ(principal.Color(), jeu[3]);
    EXPECT_EQ(principal.CouleurDebutDegrade(), jeu[3]);

    TKSSkinPanelTitreDlg dialogue;
    // The dialog band turns the gradient off at construction.
    EXPECT_FALSE(dialogue.Degrade());
    dialogue.SetKSSkinData(&skin);
    EXPECT_EQ(dialogue.Color(), jeu[5]);
    // When inactive, the band and both gradient ends use colour 3, and the text uses colour 0.
    dialogue.SetActive(false);
    EXPECT_EQ(dialogue.Color(), jeu[3]);
    EXPECT_EQ(dialogue.CouleurFinDegrade(), jeu[3]);
    EXPECT_EQ(dialogue.palette().color(QPalette::WindowText), CouleurQt(jeu[0]));
    dialogue.SetActive(true);
    // Reactivating restores skin font 3's text colour, which is white here.
    EXPECT_EQ(dialogue.palette().color(QPalette::WindowText), QColor(Qt::white));
}

// The text colour comes with the skin font: a secondary band is bold black on colour 3, a main band bold
// white on its gradient; a colour given to a skin font reaches the band. Checked on the painted pixels of
// the title, where the band's own default (white) would show through if the colour were lost.
TEST(PanelTitre, SkinnedBandsPaintTheirTitleInTheSkinFontsColour) {
    TKSbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    QFont grande(QStringLiteral("Arial"));
    grande.setPointSize(28);
    grande.setBold(true);
    // Large bold fonts for skin fonts 5 and 3 make the title cover enough pixels to count.
    skin.DefinirPolice(grande, 5);
    skin.DefinirPolice(grande, 3);
    // Renders the band over magenta and counts near-black pixels (every channel under 40) and
    // near-white pixels (every channel over 215).
    const auto couleursDuTitre = [](QWidget& bande) {
        bande.resize(300, 60);
        bande.ensurePolished();
        QImage image(bande.size(), QImage::Format_RGB32);
        image.fill(QColor(255, 0, 255));  // outside the rounded band: neither black nor white
        bande.render(&image);
        int noirs = 0, blancs = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() < 40 && c.green() < 40 && c.blue() < 40) ++noirs;
                if (c.red() > 215 && c.green() > 215 && c.blue() > 215) ++blancs;
            }
        return std::pair{noirs, blancs};
    };
    TKSSkinPanelTitre secondaire;
    secondaire.SetTypeTitre(EnumTypeTitre::TT_Secondaire);
    secondaire.SetCaption(QStringLiteral("Affectations"));
    secondaire.SetKSSkinData(&skin);
    EXPECT_EQ(secondaire.palette().color(QPalette::WindowText), QColor(Qt::black));
    const auto [noirsSecondaire, blancsSecondaire] = couleursDuTitre(secondaire);
    EXPECT_GT(noirsSecondaire, 50);
    EXPECT_LT(blancsSecondaire, noirsSecondaire / 4);  // the outline's light edge only

    TKSSkinPanelTitre principal;
    principal.SetCaption(QStringLiteral("Affectations"));
    principal.SetKSSkinData(&skin);
    EXPECT_EQ(principal.palette().color(QPalette::WindowText), QColor(Qt::white));
    // With skin font 3, the white title gives more than 50 near-white pixels on the gradient.
    EXPECT_GT(couleursDuTitre(principal).second, 50);

    // Changing the font colour in the skin and then switching type shows that the colour is read
    // from the skin font each time the skin is applied.
    skin.DefinirCouleurPolice(QColor(Qt::red), 5);
    principal.SetTypeTitre(EnumTypeTitre::TT_Secondaire);
    EXPECT_EQ(principal.palette().color(QPalette::WindowText), QColor(Qt::red));
}

// The gradient's default colours, #FF0000 (red) to #008000 (green), as colour values (red in the low byte).
TEST(PanelTitre, TheDefaultGradientRunsFromRedToGreen) {
    TKSCustomPanelTitre bande;
    EXPECT_EQ(CouleurQt(bande.CouleurDebutDegrade()), QColor(255, 0, 0));
    EXPECT_EQ(CouleurQt(bande.CouleurFinDegrade()), QColor(0, 128, 0));
    bande.resize(200, 20);
    QImage image(bande.size(), QImage::Format_RGB32);
    bande.render(&image);
    // Pixel (1, 10) lies at the gradient's left end, so it is close to the starting red.
    const QColor gauche = image.pixelColor(1, 10);
    EXPECT_GT(gauche.red(), 200);
    EXPECT_LT(gauche.blue(), 60);
}

}  // namespace

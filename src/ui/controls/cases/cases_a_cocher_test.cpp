// Check boxes and radio buttons: the state cycle and the size and rectangle rules (tables), notification on
// SetChecked and none from AffecterCocheSansNotification, radio groups per parent and GroupeIndex, the
// painted box, mark, dot and hatch in each state (pixels at the hand-computed rectangles), right to left, the
// keyboard (Space and Enter, Tab through a group), the skin's colours.
#include "ui/controls/cases/cases_a_cocher.h"

#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

#include "platform/attente_test.h"
#include "ui/controls/dessin.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/skin_data.h"

namespace {

// Grayed is entered only from unchecked and only with AllowGrayed, but grayed still steps to
// checked without it. Checked always steps to unchecked.
TEST(CasesRegles, StateCycle) {
    struct Cas {
        TCheckBoxState De;
        bool AllowGrayed;
        TCheckBoxState Vers;
    };
    for (const Cas& c : {Cas{cbUnchecked, false, cbChecked}, Cas{cbChecked, false, cbUnchecked},
                         Cas{cbUnchecked, true, cbGrayed}, Cas{cbGrayed, true, cbChecked},
                         Cas{cbChecked, true, cbUnchecked}, Cas{cbGrayed, false, cbChecked}})
        EXPECT_EQ(EtatSuivant(c.De, c.AllowGrayed), c.Vers) << c.De << " " << c.AllowGrayed;
}

// Every case starts from the default 93 x 17. The heights follow max(11, h + 2) + 4: 14 gives 20,
// 6 gives 15, and the wrapped height 28 gives 34.
TEST(CasesRegles, AutomaticSize) {
    using G = TGenreCase;
    struct Cas {
        const char* Nom;
        G Genre;
        bool WordWrap, Vide;
        TMesureCase Mesure;
        QSize Attendue;
    };
    for (const Cas& c : {
             // Widths are the text width plus 25 for a check box (40 gives 65) and plus 23 for a
             // radio button (63). An empty check box is 13 wide, and with word wrap the width 93
             // is kept.
             Cas{"case", G::CheckBox, false, false, {14, 40, 0}, {65, 20}},
             Cas{"case vide", G::CheckBox, false, true, {14, 0, 0}, {13, 20}},
             Cas{"radio", G::RadioButton, false, false, {14, 40, 0}, {63, 20}},
             Cas{"petite police", G::CheckBox, false, false, {6, 10, 0}, {35, 15}},
             Cas{"deux lignes", G::CheckBox, true, false, {14, 300, 28}, {93, 34}},
             Cas{"enroule vide", G::RadioButton, true, true, {14, 0, 0}, {93, 20}},
         })
        EXPECT_EQ(TailleAutomatique(c.Genre, {93, 17}, c.WordWrap, c.Vide, c.Mesure), c.Attendue) << c.Nom;
    // The room left for text: 93 - 25 = 68, with word wrap 93 - 13 = 80, and for a radio button 93
    // - 23 = 70.
    EXPECT_EQ(LargeurDisponible(G::CheckBox, 93, false), 68);
    EXPECT_EQ(LargeurDisponible(G::CheckBox, 93, true), 80);
    EXPECT_EQ(LargeurDisponible(G::RadioButton, 93, false), 70);
}

// The frame is 11 x 11 at x = 1. The inside is inset by 1 (9 x 9) and the check box mark by 2 (7 x
// 7). The radio dot is inset by 3 (5 x 5).
TEST(CasesRegles, BoxCaptionAndFocusRectangles) {
    // Line height 14: y0 = (14 + 6 - 11) div 2 = 4.
    const TGeometrieCase c = GeometrieCase(TGenreCase::CheckBox, {93, 20}, 14, 14, false);
    EXPECT_EQ(c.Cadre, QRect(1, 4, 11, 11));
    EXPECT_EQ(c.Interieur, QRect(2, 5, 9, 9));
    EXPECT_EQ(c.Marque, QRect(3, 6, 7, 7));
    EXPECT_EQ(c.Texte, QRect(17, 3, 70, 16));  // (17, 3)-(87, 19)
    EXPECT_FALSE(c.TexteADroite);
    const TGeometrieCase r = GeometrieCase(TGenreCase::RadioButton, {93, 20}, 14, 14, true);
    // Right to left moves the box to the right edge and the text to x = 6, so TexteADroite turns
    // on.
    EXPECT_EQ(r.Cadre, QRect(81, 4, 11, 11));  // (93 - 12, y0)-(93 - 1, y0 + 11)
    EXPECT_EQ(r.Marque, QRect(84, 7, 5, 5));
    EXPECT_EQ(r.Texte, QRect(6, 3, 70, 16));  // (6, 3)-(76, 19)
    EXPECT_TRUE(r.TexteADroite);
    // A text taller than the control starts at 1.
    EXPECT_EQ(GeometrieCase(TGenreCase::CheckBox, {93, 20}, 14, 28, false).Texte.top(), 1);

    struct Cas {
        const char* Nom;
        TGenreCase Genre;
        QSize Taille;
        int Necessaire;
        bool Vide, Rtl;
        QRect Attendu;
    };
    for (const Cas& c : {
             // The width is the needed width minus 5 (65 gives 60, 63 gives 58). The height is
             // centred: (20 - 16) / 2 = 2 and (30 - 16) / 2 = 7, while a height of 16 shrinks it
             // to 14 at 1. Mirrored, x = 200 - 58 = 142.
             Cas{"ajuste", TGenreCase::CheckBox, {65, 20}, 65, false, false, QRect(0, 2, 60, 16)},
             Cas{"bas", TGenreCase::CheckBox, {65, 16}, 65, false, false, QRect(0, 1, 60, 14)},
             Cas{"large", TGenreCase::RadioButton, {200, 30}, 63, false, false, QRect(0, 7, 58, 16)},
             Cas{"vide", TGenreCase::CheckBox, {13, 20}, 13, true, false, QRect(0, 2, 14, 16)},
             Cas{"miroir", TGenreCase::RadioButton, {200, 30}, 63, false, true, QRect(142, 7, 58, 16)},
         })
        EXPECT_EQ(RectangleFocus(c.Genre, c.Taille, 14, c.Necessaire, c.Vide, c.Rtl), c.Attendu) << c.Nom;
}

// With AllowGrayed, three clicks go unchecked, grayed, checked, unchecked. Each click notifies
// once with the box as the sender.
TEST(CasesNotification, CheckBoxCycleAndNotifications) {
    TKSCustomCheckBox cb;
    int clics = 0;
    cb.OnClick = [&](QWidget* e) {
        EXPECT_EQ(e, &cb);
        ++clics;
    };
    cb.AllowGrayed = true;
    std::vector<TCheckBoxState> etats;
    for (int i = 0; i < 3; ++i) {
        cb.Cliquer();
        etats.push_back(cb.State());
    }
    EXPECT_EQ(etats, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
    EXPECT_EQ(clics, 3);

    // Grayed: SetChecked(true) checks and notifies; AffecterCocheSansNotification checks silently.
    cb.SetState(cbGrayed);
    // The counter is reset so the checks below count only the notifications that follow.
    clics = 0;
    EXPECT_FALSE(cb.Checked());
    cb.SetChecked(true);
    EXPECT_EQ(cb.State(), cbChecked);
    EXPECT_EQ(clics, 1);
    cb.SetChecked(true);  // equal and not grayed: nothing
    EXPECT_EQ(clics, 1);
    cb.SetState(cbGrayed);
    clics = 0;
    cb.AffecterCocheSansNotification(true);
    EXPECT_EQ(cb.State(), cbChecked);
    EXPECT_EQ(clics, 0);
    // While loading nothing is notified; a disabled box does not toggle on a click.
    cb.Chargement = true;
    // The state changes from checked to unchecked, but Chargement keeps OnClick from being called.
    cb.SetChecked(false);
    cb.Chargement = false;
    EXPECT_EQ(clics, 0);
    cb.setEnabled(false);
    // Disabled, Basculer leaves the state alone, so the box stays unchecked from the previous
    // step.
    cb.Cliquer();
    EXPECT_FALSE(cb.Checked());
}

// zero (group 0), deuxA (group 2) and deuxB (group 2) share parent a; ailleurs (group 2) has
// parent b. Only deuxA shares both parent and group with deuxB.
TEST(CasesNotification, RadioGroupsPerParentAndIndex) {
    QWidget a, b;
    auto radio = [](QWidget* Parent, int Groupe) {
        auto* r = new TKSCustomRadioButton(Parent);
        r->GroupeIndex = Groupe;
        // Each radio button made by this helper starts checked; deuxB is made without it and
        // starts unchecked.
        r->SetChecked(true);
        return r;
    };
    TKSCustomRadioButton* zero = radio(&a, 0);
    TKSCustomRadioButton* deuxA = radio(&a, 2);
    TKSCustomRadioButton* deuxB = new TKSCustomRadioButton(&a);
    deuxB->GroupeIndex = 2;
    TKSCustomRadioButton* ailleurs = radio(&b, 2);
    int clics = 0;
    deuxB->OnClick = [&](QWidget*) { ++clics; };
    // Only deuxA is unchecked: zero has another GroupeIndex and ailleurs another parent.
    deuxB->Cliquer();
    EXPECT_TRUE(deuxB->Checked());
    EXPECT_TRUE(deuxB->TabStop());
    EXPECT_FALSE(deuxA->Checked());
    EXPECT_FALSE(deuxA->TabStop());
    EXPECT_TRUE(zero->Checked());
    EXPECT_TRUE(ailleurs->Checked());
    EXPECT_EQ(clics, 1);
    deuxB->Cliquer();  // already checked: no change, no notification
    EXPECT_EQ(clics, 1);
}

// The colours a painted control shows.
const QColor kFond(0xF2, 0xF2, 0xF2), kBlanc(Qt::white), kGris(0xB3, 0xB3, 0xB3), kMarque(0x73, 0x73, 0x73);

QColor Pixel(const QImage& Image, int X, int Y) {
    // QColor built from a QRgb is always opaque, so these comparisons ignore alpha.
    return QColor(Image.pixel(X, Y));
}

TEST(CasesPixels, CheckBoxBoxMarkAndHatch) {
    struct Cas {
        const char* Nom;
        TCheckBoxState Etat;
        bool Actif, Tenu;
        QColor Cadre, Interieur, Marque;
    };
    for (const Cas& c : {
             Cas{"vide", cbUnchecked, true, false, kGris, kBlanc, kBlanc},
             Cas{"cochee", cbChecked, true, false, kGris, kBlanc, kMarque},
             Cas{"tenue", cbUnchecked, true, true, kGris, kGris, kGris},
             Cas{"inactive vide", cbUnchecked, false, false, kGris, kFond, kFond},
             Cas{"inactive cochee", cbChecked, false, false, kGris, kFond, kGris},
         }) {
        TKSCustomCheckBox cb;
        cb.SetCaption(QStringLiteral("Salles"));
        // The enabled frame is expected as red 0x30, green 0x20, blue 0x10, so the test reads
        // TCouleur's low byte as red.
        cb.SetCouleurCadre(0x102030);  // the frame's own colour, to tell it from the disabled one
        cb.SetState(c.Etat);
        cb.setEnabled(c.Actif);
        cb.show();
        // Pressing at (5, 5), inside the box, shows the held look: the inside and mark take
        // CouleurEnfonce.
        if (c.Tenu) QTest::mousePress(&cb, Qt::LeftButton, {}, QPoint(5, 5));
        const QImage image = cb.Rendu();
        // The box's top comes from the line height: 14 gives (14 + 6 - 11) / 2 = 4.
        const int y0 = (cb.HauteurW() + 6 - 11) / 2;
        const QColor cadre = c.Actif ? QColor(0x30, 0x20, 0x10) : c.Cadre;
        for (QPoint p :
             {QPoint(1, y0), QPoint(11, y0), QPoint(1, y0 + 10), QPoint(11, y0 + 10), QPoint(6, y0)})
            EXPECT_EQ(Pixel(image, p.x(), p.y()), cadre) << c.Nom << " cadre " << p.x() << "," << p.y();
        // Columns 0 and 12 lie just outside the frame, which spans x = 1 to 11, and show the
        // background.
        EXPECT_EQ(Pixel(image, 0, y0), kFond) << c.Nom;
        EXPECT_EQ(Pixel(image, 12, y0 + 5), kFond) << c.Nom;
        // The inside's ring around the mark, then the mark's corners and centre.
        for (QPoint p : {QPoint(2, y0 + 1), QPoint(10, y0 + 9), QPoint(6, y0 + 1)})
            EXPECT_EQ(Pixel(image, p.x(), p.y()), c.Interieur) << c.Nom << " interieur";
        for (QPoint p : {QPoint(3, y0 + 2), QPoint(9, y0 + 8), QPoint(6, y0 + 5)})
            EXPECT_EQ(Pixel(image, p.x(), p.y()), c.Marque) << c.Nom << " marque";
        // The release is outside the control, which ends the held look without a click, so the
        // next case starts clean.
        if (c.Tenu) QTest::mouseRelease(&cb, Qt::LeftButton, {}, QPoint(50, 40));
    }

    // Grayed: the mark's 7 x 7 square hatched with gaps of 1 and strokes of 3 in the mark's colour.
    for (bool actif : {true, false}) {
        TKSCustomCheckBox cb;
        cb.SetState(cbGrayed);
        cb.setEnabled(actif);
        const QImage image = cb.Rendu();
        const int y0 = (cb.HauteurW() + 6 - 11) / 2;
        const QColor trait = actif ? kMarque : kGris, espace = actif ? kBlanc : kFond;
        // Each row is the row above moved right by one column, so the gaps run as diagonals. An
        // 'X' expects the stroke colour and a '.' the inside colour; disabled, they are gray on
        // the background.
        const std::vector<std::string> motif = {"X.XXX.X", "XX.XXX.", "XXX.XXX", ".XXX.XX",
                                                "X.XXX.X", "XX.XXX.", "XXX.XXX"};
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(Pixel(image, 3 + x, y0 + 2 + y), motif[y][x] == 'X' ? trait : espace)
                    << actif << " " << x << "," << y;
    }
}

TEST(CasesPixels, RadioCircleDotAndMirror) {
    struct Cas {
        const char* Nom;
        bool Coche, Actif;
        QColor Cercle, Dedans, Point;
    };
    for (const Cas& c : {
             Cas{"vide", false, true, kGris, kBlanc, kBlanc},
             Cas{"coche", true, true, kGris, kBlanc, kMarque},
             Cas{"inactif coche", true, false, kGris, kFond, kGris},
         }) {
        TKSCustomRadioButton rb;
        rb.SetCaption(QStringLiteral("Cours"));
        rb.SetChecked(c.Coche);
        rb.setEnabled(c.Actif);
        const QImage image = rb.Rendu();
        const int y0 = (rb.HauteurW() + 6 - 11) / 2;
        // The circle (1, y0)-(12, y0 + 11): its outline at the middle of each side, the corners outside.
        for (QPoint p : {QPoint(6, y0), QPoint(6, y0 + 10), QPoint(1, y0 + 5), QPoint(11, y0 + 5)})
            EXPECT_EQ(Pixel(image, p.x(), p.y()), c.Cercle) << c.Nom << " cercle " << p.x() << "," << p.y();
        // The corners of the circle's bounding square fall outside the circle and keep the
        // background.
        for (QPoint p : {QPoint(1, y0), QPoint(11, y0 + 10)})
            EXPECT_EQ(Pixel(image, p.x(), p.y()), kFond) << c.Nom;
        // Inside the circle, outside the dot; then the dot (4, y0 + 3)-(9, y0 + 8).
        for (QPoint p : {QPoint(6, y0 + 2), QPoint(3, y0 + 5), QPoint(9, y0 + 5)})
            EXPECT_EQ(Pixel(image, p.x(), p.y()), c.Dedans) << c.Nom << " dedans " << p.x() << "," << p.y();
        for (QPoint p :
             {QPoint(6, y0 + 3), QPoint(6, y0 + 7), QPoint(4, y0 + 5), QPoint(8, y0 + 5), QPoint(6, y0 + 5)})
            EXPECT_EQ(Pixel(image, p.x(), p.y()), c.Point) << c.Nom << " point " << p.x() << "," << p.y();
    }

    // Right to left: the box at the right edge, (width - 12, y0)-(width - 1, y0 + 11).
    TKSCustomCheckBox cb;
    cb.SetCaption(QStringLiteral("Salles"));
    cb.SetChecked(true);
    cb.setLayoutDirection(Qt::RightToLeft);
    const QImage image = cb.Rendu();
    const int w = cb.width(), y0 = (cb.HauteurW() + 6 - 11) / 2;
    // Right to left, the frame spans w - 12 to w - 2, the mark w - 10 to w - 4, and column 6 on
    // the left is plain background.
    EXPECT_EQ(Pixel(image, w - 12, y0), kGris);
    EXPECT_EQ(Pixel(image, w - 2, y0 + 10), kGris);
    EXPECT_EQ(Pixel(image, w - 1, y0), kFond);
    EXPECT_EQ(Pixel(image, w - 10, y0 + 2), kMarque);
    EXPECT_EQ(Pixel(image, w - 4, y0 + 8), kMarque);
    EXPECT_EQ(Pixel(image, 6, y0 + 5), kFond);
}

TEST(CasesPixels, AutoSizeCaptionAndFocusRectangle) {
    TKSCustomCheckBox cb;
    // Read before the caption is set, since the size formula depends only on the font.
    const int hw = cb.HauteurW();
    cb.SetCaption(QStringLiteral("&Salles"));
    // The '&' is not measured, because the accelerator marker is not drawn.
    const int texte = cb.fontMetrics().horizontalAdvance(QStringLiteral("Salles"));
    EXPECT_EQ(cb.size(), QSize(texte + 25, std::max(11, hw + 2) + 4));
    // With AutoSize off, a manual size survives a caption change; turning AutoSize back on lays
    // the control out at once, 13 wide with no caption.
    cb.SetAutoSize(false);
    cb.resize(40, 40);
    cb.SetCaption(QString());
    EXPECT_EQ(cb.size(), QSize(40, 40));
    cb.SetAutoSize(true);
    EXPECT_EQ(cb.size(), QSize(13, std::max(11, hw + 2) + 4));
    // Word wrap keeps the width and grows the height.
    TKSCustomRadioButton rb;
    rb.resize(60, 17);
    // Word wrap keeps the width of 60 and grows the height to fit the wrapped lines.
    rb.SetWordWrap(true);
    rb.SetCaption(QStringLiteral("Un long texte de plusieurs mots a couper"));
    EXPECT_EQ(rb.width(), 60);
    EXPECT_GT(rb.height(), std::max(11, hw + 2) + 4);

    // Focused, the dotted rectangle inverts every other pixel of its outline.
    QWidget fenetre;
    auto* focus = new TKSCustomCheckBox(&fenetre);
    focus->SetCaption(QStringLiteral("Salles"));
    fenetre.show();
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre, attente_essais::kPlafondMs));
    // Shown, the window gave its first control the focus.
    focus->clearFocus();
    const QImage sans = focus->Rendu();
    focus->setFocus();
    const QImage avec = focus->Rendu();
    const QRect r = RectangleFocus(TGenreCase::CheckBox, focus->size(), hw, focus->width(), false, false);
    int inverses = 0;
    for (int x = r.left(); x < r.left() + r.width(); ++x)
        if (avec.pixel(x, r.top()) != sans.pixel(x, r.top())) ++inverses;
    // The dots follow a checkerboard, so the first inverted pixel depends on the row's parity. A
    // width of 60 gives 30 inverted pixels whether top is 1 or 2.
    EXPECT_EQ(inverses, (r.width() + 1 - r.top() % 2) / 2);
    // Inside the rectangle nothing changes, because only the outline is inverted.
    EXPECT_EQ(avec.pixel(r.left() + 1, r.top() + 1), sans.pixel(r.left() + 1, r.top() + 1));
}

TEST(CasesClavier, SpaceEnterTabAndClicks) {
    QWidget fenetre;
    auto* cb = new TKSCustomCheckBox(&fenetre);
    auto* r1 = new TKSCustomRadioButton(&fenetre);
    auto* r2 = new TKSCustomRadioButton(&fenetre);
    r1->move(0, 30);
    r2->move(0, 60);
    fenetre.resize(200, 100);
    fenetre.show();
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre, attente_essais::kPlafondMs));
    // keyClick is a press and then a release. Space, Return and Enter each toggle the box on the
    // release.
    cb->setFocus();
    QTest::keyClick(cb, Qt::Key_Space);
    EXPECT_TRUE(cb->Checked());
    QTest::keyClick(cb, Qt::Key_Return);
    EXPECT_FALSE(cb->Checked());
    QTest::keyClick(cb, Qt::Key_Enter);
    EXPECT_TRUE(cb->Checked());
    QTest::keyPress(cb, Qt::Key_Space);  // the press alone does nothing
    EXPECT_TRUE(cb->Checked());
    QTest::keyRelease(cb, Qt::Key_Space);
    EXPECT_FALSE(cb->Checked());

    // Focus coming from a check box does not check a radio button, nor does Space.
    r1->setFocus();
    ASSERT_TRUE(r1->hasFocus());
    EXPECT_FALSE(r1->Checked());
    QTest::keyClick(r1, Qt::Key_Space);
    EXPECT_FALSE(r1->Checked());
    // Tab from a radio button to the next one checks that one.
    QTest::keyClick(r1, Qt::Key_Tab);
    ASSERT_TRUE(r2->hasFocus());
    EXPECT_TRUE(r2->Checked());
    EXPECT_FALSE(r1->Checked());
    EXPECT_FALSE(r1->TabStop());
    // A click checks it (and the group's other button loses the check and its tab stop).
    QTest::mouseClick(r1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(r1->Checked());
    EXPECT_TRUE(r1->hasFocus());
    EXPECT_FALSE(r2->Checked());
    EXPECT_FALSE(r2->TabStop());
    // The caption's accelerator focuses the control and clicks it.
    cb->SetCaption(QStringLiteral("&Vacances"));
    const bool avant = cb->Checked();
    // Alt+V matches the '&V' accelerator, which focuses cb and toggles it.
    QTest::keyClick(&fenetre, Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(cb->hasFocus());
    EXPECT_NE(cb->Checked(), avant);
}

TEST(CasesPixels, TransparentOverTheParent) {
    QWidget parent;
    QPalette p = parent.palette();
    p.setColor(QPalette::Window, Qt::red);
    parent.setPalette(p);
    parent.setAutoFillBackground(true);
    parent.resize(120, 40);
    auto* cb = new TKSCustomCheckBox(&parent);
    // SetColor turns ParentColor off, so the first pixel is the box's own #F2F2F2, not the
    // parent's red.
    cb->SetColor(0xF2F2F2);
    EXPECT_EQ(QColor(cb->Rendu().pixel(0, 0)), kFond);
    // Transparent paints the parent's look under the box, so the red shows through.
    cb->SetTransparent(true);
    EXPECT_EQ(QColor(cb->Rendu().pixel(0, 0)), QColor(Qt::red));
    // With ParentColor the parent's colour is the control's.
    cb->SetTransparent(false);
    // Transparent is off again, so the red comes from the parent's colour now being the control's.
    cb->SetParentColor(true);
    EXPECT_EQ(QColor(cb->Rendu().pixel(0, 0)), QColor(Qt::red));
}

TEST(CasesSkin, SkinColoursAndFonts) {
    TKSbsSkinData skin;
    // Both the skin and the expected values use predefined set 3, so the skin colours can be
    // compared with jeu directly.
    skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    QFont police(QStringLiteral("Verdana"));
    police.setPointSize(11);
    skin.DefinirPolice(police, 1);
    const TJeuxCouleurs& jeu = JeuPredefini(3);
    TKSSkinCheckBox cb;
    cb.SetKSSkinData(&skin);
    EXPECT_EQ(cb.CouleurCoche(), jeu[5]);
    EXPECT_EQ(cb.CouleurEnfonce(), jeu[3]);
    // ParentColor stays on, so the skin leaves the check box's Color alone.
    EXPECT_TRUE(cb.ParentColor());
    EXPECT_EQ(cb.font().pointSize(), 11);
    // The text stays black until the skin's font colour is set; a box given the skin after that
    // gets blue.
    EXPECT_EQ(cb.palette().color(QPalette::WindowText), QColor(Qt::black));
    skin.DefinirCouleurPolice(QColor(Qt::blue), 1);
    TKSSkinCheckBox bleue;
    bleue.SetKSSkinData(&skin);
    EXPECT_EQ(bleue.palette().color(QPalette::WindowText), QColor(Qt::blue));
    TKSSkinRadioButton rb;
    // SetColor turns ParentColor off, so the skin replaces Color with colour 0.
    rb.SetColor(0x123456);
    rb.SetKSSkinData(&skin);
    EXPECT_EQ(rb.CouleurCoche(), jeu[5]);
    // Only check boxes take colour 3 as CouleurEnfonce; the radio button keeps the default
    // #B3B3B3.
    EXPECT_EQ(rb.CouleurEnfonce(), 0xB3B3B3u);
    EXPECT_EQ(rb.Color(), jeu[0]);
    // Radio buttons take skin font 0 instead of the check box's font 1.
    EXPECT_EQ(rb.font().pointSize(), skin.Police(0).pointSize());
}

}  // namespace

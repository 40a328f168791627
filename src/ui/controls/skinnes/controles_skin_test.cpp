// Skinned bars, panels and edits: RegionBouton's two modes, ZoneClient, the gauge's own recoloured copy, the
// disabled scroll bar's picture, the edit menu's enabling rules and texts, Home on leaving an edit, the
// plain panel's skin colour, resize and activation events.
#include "ui/controls/skinnes/controles_skin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include "ui/controls/dessin.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/controls/skinnes/entree_skin.h"
#include "ui/controls/skinnes/regles_controles_skin.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/paquet_skin.h"
#include "ui/skin/skin_data.h"

namespace {

int Pixels(const QRegion& Region) {
    int n = 0;
    for (const QRect& r : Region)
        n += r.width() * r.height();
    return n;
}

// Mode 1 cuts 18 pixels off the 10×10 square at its corners; mode 0's bounding rectangle is 11×11,
// one pixel past the right and bottom edges; any other mode, here 7, keeps all 100 pixels.
TEST(ControlesSkinRegles, RegionBoutonModesAndClientZone) {
    const QRegion chanfrein = RegionBouton({10, 10}, 1);
    EXPECT_EQ(Pixels(chanfrein), 100 - 18);
    for (QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(9, 2), QPoint(7, 9), QPoint(0, 9)})
        EXPECT_FALSE(chanfrein.contains(p)) << p.x() << "," << p.y();
    EXPECT_TRUE(chanfrein.contains(QPoint(2, 0)));
    const QRegion arrondie = RegionBouton({10, 10}, 0);
    EXPECT_EQ(arrondie.boundingRect(), QRect(0, 0, 11, 11));
    EXPECT_FALSE(arrondie.contains(QPoint(0, 0)));
    EXPECT_TRUE(arrondie.contains(QPoint(5, 0)));
    EXPECT_EQ(Pixels(RegionBouton({10, 10}, 7)), 100);
    // ZoneClient mode 0 moves only the left and top edges in by 2 (right stays 49, bottom 19);
    // mode 1 moves left in by 2, top by 1 and right by 1 (right 48); mode 2 changes nothing.
    QRect r(0, 0, 50, 20);
    ZoneClient(0, r);
    EXPECT_EQ(r, QRect(2, 2, 48, 18));
    r = QRect(0, 0, 50, 20);
    ZoneClient(1, r);
    EXPECT_EQ(r, QRect(2, 1, 47, 19));
    r = QRect(0, 0, 50, 20);
    ZoneClient(2, r);
    EXPECT_EQ(r, QRect(0, 0, 50, 20));
}

TEST(ControlesSkinRegles, EditMenuEnabling) {
    // The six flags follow the menu's items without separators: undo, cut, copy, paste, delete,
    // select all; read-only with a 3-character selection, only copy and select all stay on.
    TEtatEdition lecture;
    lecture.LectureSeule = true;
    lecture.PressePapiersTexte = true;
    lecture.DebutSelection = 2;
    lecture.LongueurSelection = 3;
    lecture.LongueurTexte = 10;
    EXPECT_EQ(EtatsMenuEdition(lecture), (std::array<bool, 6>{false, false, true, false, false, true}));
    TEtatEdition tout;
    // Writable, undo possible and all 10 characters selected: everything is on except select all.
    tout.LongueurSelection = tout.LongueurTexte = 10;
    tout.PeutAnnuler = true;
    tout.PressePapiersTexte = true;
    EXPECT_EQ(EtatsMenuEdition(tout), (std::array<bool, 6>{true, true, true, true, true, false}));
}

// A skin whose gauge bar is #33FF33 and whose scroll bars have no disabled part.
struct SkinEssai {
    // The gauge picture is 40×17: its left half is the empty state 0 in grey, its right half the
    // bar state 1 in #33FF33, which is therefore the bar's dominant colour.
    SkinEssai() {
        QImage jauge(40, 17, QImage::Format_RGB32);
        jauge.fill(QColor(0xC0, 0xC0, 0xC0));
        for (int y = 0; y < 17; ++y)
            for (int x = 20; x < 40; ++x)
                jauge.setPixel(x, y, qRgb(0x33, 0xFF, 0x33));
        // The empty gauge's picture shares the bar's colour in a mark near its left edge.
        for (int y = 4; y < 13; ++y)
            for (int x = 1; x < 4; ++x)
                jauge.setPixel(x, y, qRgb(0x33, 0xFF, 0x33));
        // A flat-coloured scroll bar picture whose entry gives only two 16-pixel states, so it has
        // no disabled part.
        QImage barre(48, 17, QImage::Format_RGB32);
        barre.fill(QColor(0xD6, 0xD9, 0x8D));
        Skin.Images = {jauge, barre};
        Skin.NomsImages = {"jauge", "barre"};
        Skin.Entrees.push_back({"gauge", "jauge", {QRect(0, 0, 20, 17), QRect(20, 0, 20, 17)}});
        Skin.Entrees.push_back({"hscrollbar", "barre", {QRect(0, 0, 16, 17), QRect(16, 0, 16, 17)}});
    }
    TKSbsSkinData Skin;
};

TEST(ControlesSkin, GaugeRecoloursOnlyItsOwnCopy) {
    SkinEssai s;
    const QImage partage = s.Skin.Images[0];
    TKSbsSkinGauge jauge;
    EXPECT_EQ(jauge.height(), 17);
    EXPECT_EQ(jauge.KSCouleur(), CouleurHex(0x33FF33));
    jauge.SetKSSkinData(&s.Skin);
    // The dominant colour equals the default KSCouleur, so loading leaves the gauge's copy
    // identical to the skin's picture.
    EXPECT_EQ(jauge.CouleurBarreSkin(), CouleurHex(0x33FF33));
    EXPECT_EQ(jauge.Image(), partage);
    // Red is applied only inside the bar state's rectangle (x 20..39): (30,8) turns red while
    // (5,8), in the empty state, keeps its grey.
    jauge.SetKSCouleur(CouleurHex(0xFF0000));
    EXPECT_EQ(QColor(jauge.Image().pixel(30, 8)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(jauge.Image().pixel(5, 8)), QColor(0xC0, 0xC0, 0xC0));
    // Only the bar takes the colour: the empty gauge keeps its own look, never filled with the bar's.
    EXPECT_EQ(QColor(jauge.Image().pixel(2, 8)), QColor(0x33, 0xFF, 0x33));
    EXPECT_EQ(s.Skin.Images[0], partage);
    // With an entry, the control is clipped by the rounded button region; without, it has none.
    jauge.show();
    // Shown and resized, the mask follows the new 60×17 size; the slider names no skin entry, so
    // it gets no mask.
    jauge.resize(60, 17);
    EXPECT_EQ(jauge.mask(), RegionBouton({60, 17}, 0));
    TKSbsSkinSlider curseur;
    curseur.SetKSSkinData(&s.Skin);
    EXPECT_TRUE(curseur.mask().isEmpty());
}

// Drawn from the skin picture, the progress text is written centred over it in the window-text colour, and
// only when shown.
TEST(ControlesSkin, GaugeWritesItsProgressTextOverThePicture) {
    SkinEssai s;
    TKSbsSkinGauge jauge;
    jauge.SetKSSkinData(&s.Skin);
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(14);
    jauge.setFont(police);
    QPalette palette = jauge.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    jauge.setPalette(palette);
    jauge.resize(200, 17);
    jauge.setRange(0, 100);
    jauge.setValue(50);
    jauge.setFormat(QStringLiteral("%p%"));
    const QRect zoneTexte =
        QFontMetrics(police).boundingRect(jauge.rect(), Qt::AlignCenter, QStringLiteral("50%"));
    for (bool visible : {false, true}) {
        jauge.setTextVisible(visible);
        QImage image(jauge.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        jauge.render(&image);
        int sombresDedans = 0, sombresDehors = 0;
        // Dark means qGray below 0x40: the grey (192) and the bar green ((51·11 + 255·16 + 51·5) /
        // 32 = 153) never count, so only the black text can.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 0x40)
                    ++(zoneTexte.contains(x, y) ? sombresDedans : sombresDehors);
        // Hidden, no pixel is dark; shown, dark pixels appear only inside the bounds of the
        // centred "50%".
        EXPECT_EQ(sombresDehors, 0) << visible;
        EXPECT_EQ(sombresDedans > 0, visible);
    }
    // The pictures stay where the text does not fall: the bar left, the background right.
    QImage image(jauge.size(), QImage::Format_RGB32);
    jauge.render(&image);
    // At 50% the bar fills the left half, so (10,8) shows the bar green and (190,8) the empty
    // grey.
    EXPECT_EQ(QColor(image.pixel(10, 8)), QColor(0x33, 0xFF, 0x33));
    EXPECT_EQ(QColor(image.pixel(190, 8)), QColor(0xC0, 0xC0, 0xC0));
}

TEST(ControlesSkin, DisabledScrollBarUsesTheNormalPartWithoutADisabledOne) {
    SkinEssai s;
    TKSbsSkinScrollBar barre(Qt::Horizontal);
    // Without a skin there is no rectangle; with the two-state entry, state 0 stands in for the
    // missing disabled part.
    EXPECT_EQ(barre.RectDesactive(), QRect());
    barre.SetKSSkinData(&s.Skin);
    EXPECT_EQ(barre.RectDesactive(), QRect(0, 0, 16, 17));
    // States pushed after the skin was set are seen: RectDesactive reads the entry on each call,
    // and the disabled part now comes from the added rectangles.
    for (int i = 0; i < 5; ++i)
        s.Skin.Entrees[1].Etats.push_back(QRect(32, 0, 16, 17));
    EXPECT_EQ(barre.RectDesactive(), QRect(32, 0, 16, 17));
    barre.resize(100, 17);
    barre.setEnabled(false);
    QImage image(barre.size(), QImage::Format_RGB32);
    barre.render(&image);
    // Disabled, the 100-pixel bar draws that part stretched, and the picture's flat colour shows
    // mid-length.
    EXPECT_EQ(QColor(image.pixel(50, 8)), QColor(0xD6, 0xD9, 0x8D));
}

TEST(ControlesSkin, ReadOnlyEditMenuAndHomeOnLeaving) {
    QWidget fenetre;
    auto* edit = new TKSbsSkinEdit(&fenetre);
    edit->setText(QStringLiteral("Salle de cours 12"));
    edit->setReadOnly(true);
    // A 17-character read-only text with characters 2..5 selected: of the six actions only copy
    // and select all are enabled.
    edit->setSelection(2, 4);
    TKSSkinPopupMenu& menu = edit->CreerMenuEdition();
    ASSERT_EQ(menu.Items().Count(), 8);
    std::vector<QString> actifs;
    for (int i = 0; i < 8; ++i)
        if (menu.Items().Items(i)->Enabled && !menu.Items().Items(i)->EstSeparateur())
            actifs.push_back(menu.Items().Items(i)->Caption);
    EXPECT_EQ(actifs,
              (std::vector<QString>{QStringLiteral("Copier"), QStringLiteral("S\u00E9lectionner tout")}));
    EXPECT_EQ(menu.PopupComponent.data(), edit);
    // Choosing "Sélectionner tout" selects the whole text.
    menu.Items().Items(7)->OnClick();
    EXPECT_EQ(edit->selectedText(), edit->text());

    edit->setReadOnly(false);
    // With the cursor at 10, a focus-out event alone brings it back to 0.
    edit->setCursorPosition(10);
    QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &sortie);
    EXPECT_EQ(edit->cursorPosition(), 0);
    TKSbsSkinPasswordEdit mot;
    EXPECT_EQ(mot.echoMode(), QLineEdit::Password);
}

TEST(ControlesSkin, PlainPanelColourEventsAndActivation) {
    TKSbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    TKSSkinPanel panneau;
    auto* enfant = new QLineEdit(&panneau);
    int postInit = 0, activations = 0;
    std::string ordre;
    panneau.OnPostInitSkinData = [&](TKSbsSkinData*) { ++postInit; };
    panneau.OnPreResize = [&](QWidget*) { ordre += "<"; };
    panneau.OnPostResize = [&](QWidget*) { ordre += ">"; };
    panneau.SetKSSkinData(&skin);
    // Setting the skin calls OnPostInitSkinData exactly once and makes colour 0 of preset set 3
    // the Window colour.
    EXPECT_EQ(postInit, 1);
    EXPECT_EQ(panneau.palette().color(QPalette::Window), CouleurQt(JeuPredefini(3)[0]));
    panneau.show();
    panneau.resize(200, 80);
    QApplication::processEvents();
    ASSERT_FALSE(ordre.empty());
    // Each resize handling calls OnPreResize then OnPostResize, so the string alternates "<><>…"
    // however many resizes showing produced.
    for (std::size_t i = 0; i < ordre.size(); ++i)
        EXPECT_EQ(ordre[i], i % 2 == 0 ? '<' : '>') << ordre;
    panneau.GestionActivation = true;
    panneau.SurActivation = [&](QWidget*) { ++activations; };
    // The child is disabled on its own first; with GestionActivation, re-enabling the panel
    // enables it anyway, and SurActivation runs once, for the enabling only.
    enfant->setEnabled(false);
    panneau.setEnabled(false);
    panneau.setEnabled(true);
    EXPECT_TRUE(enfant->isEnabled());
    EXPECT_EQ(activations, 1);
    TKSbsSkinPanelEdit zone;
    EXPECT_TRUE(zone.font().bold());
    EXPECT_EQ(zone.height(), 17);
}

}  // namespace

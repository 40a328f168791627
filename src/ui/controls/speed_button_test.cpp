// Speed button: the number of glyphs of a strip, the disabled images per pixel, the glyph cache's life, the
// layout table, groups, the modal result and the keyboard (Enter, Escape, accelerators).
#include "ui/controls/speed_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QPainter>
#include <QTest>

#include "platform/attente_test.h"
#include "ui/controls/dessin_texte.h"

namespace {

// Each case gives a strip size and the NumGlyphs held before, and the count the strip should give.
TEST(SpeedButtonGlyphe, NumGlyphsFromTheStripsSize) {
    struct Cas {
        QSize Taille;
        int Avant, Attendu;
    };
    // 64 x 16 holds four square images, so 4. A width of five heights gives 1. A width that is not
    // a whole multiple of the height (40 x 16), or a height of 0, keeps the count held before.
    for (const Cas& c : {Cas{{64, 16}, 1, 4}, Cas{{80, 16}, 2, 1}, Cas{{40, 16}, 3, 3}, Cas{{16, 16}, 2, 1},
                         Cas{{16, 0}, 2, 2}})
        EXPECT_EQ(NumGlyphsPourImage(c.Taille, c.Avant), c.Attendu) << c.Taille.width();
    // A new glyph starts with NumGlyphs 1 (see the end of the cache test). Asking for 9 is capped
    // at 4.
    TButtonGlyph glyphe;
    glyphe.SetNumGlyphs(9);
    EXPECT_EQ(glyphe.NumGlyphs(), 4);
    // 0 is refused and the count held before, 4, stays.
    glyphe.SetNumGlyphs(0);
    EXPECT_EQ(glyphe.NumGlyphs(), 4);
}

TEST(SpeedButtonGlyphe, DisabledImagesPerPixel) {
    const QRgb olive = qRgb(0x80, 0x80, 0x00);  // the default transparent colour #008080 as 0xBBGGRR
    const QRgb clair = CouleurSurbrillanceBouton().rgba(), ombre = CouleurOmbreBouton().rgba();
    // Two images: up (red square) and disabled (white, grey, olive and blue pixels).
    QImage bande(8, 4, QImage::Format_ARGB32);
    // Filling with the transparent colour makes every pixel not set below transparent in the
    // extracted images.
    bande.fill(olive);
    bande.setPixel(1, 1, qRgb(255, 0, 0));
    // Pixels 4 to 6 of row 0 are columns 0 to 2 of the second image, the disabled one, since an 8
    // x 4 strip is read as two 4 x 4 images.
    bande.setPixel(4, 0, qRgb(255, 255, 255));
    bande.setPixel(5, 0, qRgb(0x80, 0x80, 0x80));
    bande.setPixel(6, 0, qRgb(0, 0, 255));
    TButtonGlyph deux;
    deux.SetGlyph(bande);
    ASSERT_EQ(deux.NumGlyphs(), 2);
    // With a disabled image in the strip, its white turns into the highlight colour and its grey
    // into the shadow colour. Other colours such as the blue stay as they are, and the transparent
    // colour gets alpha 0.
    const QImage desactive = deux.ImageEtat(TEtatBoutonKrn::Desactive);
    EXPECT_EQ(desactive.pixel(0, 0), clair);
    EXPECT_EQ(desactive.pixel(1, 0), ombre);
    EXPECT_EQ(desactive.pixel(2, 0), qRgb(0, 0, 255));
    // Pixel (3, 3) of the disabled image held the olive fill, so it comes out fully transparent.
    EXPECT_EQ(qAlpha(desactive.pixel(3, 3)), 0);
    // The pressed state shows the up image when there are fewer than 3.
    EXPECT_EQ(deux.ImageEtat(TEtatBoutonKrn::Enfonce), deux.ImageEtat(TEtatBoutonKrn::Haut));
    EXPECT_EQ(deux.ImageEtat(TEtatBoutonKrn::Haut).pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(deux.ImageEtat(TEtatBoutonKrn::Haut).pixel(0, 0)), 0);

    // One image: embossed, highlight one pixel lower and to the right, shadow in place.
    TButtonGlyph un;
    // The left 4 x 4 half alone has no disabled image, so the disabled state is built from the up
    // image's red pixel at (1, 1).
    un.SetGlyph(bande.copy(0, 0, 4, 4));
    const QImage relief = un.ImageEtat(TEtatBoutonKrn::Desactive);
    EXPECT_EQ(relief.pixel(1, 1), ombre);
    EXPECT_EQ(relief.pixel(2, 2), clair);
    EXPECT_EQ(qAlpha(relief.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(relief.pixel(3, 1)), 0);
}

// The cache is keyed by glyph size. Each glyph adds one entry per state image it has extracted,
// and destroying a glyph removes its entries.
TEST(SpeedButtonGlyphe, ButtonsOfOneSizeShareAListAndTheCacheGoesWithTheLastGlyph) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    {
        auto a = std::make_unique<TButtonGlyph>(), b = std::make_unique<TButtonGlyph>();
        // Creating a glyph is enough for the shared cache to exist, before any image is set.
        ASSERT_TRUE(TGlyphCache::Existe());
        a->SetGlyph(image);
        b->SetGlyph(image);
        a->ImageEtat(TEtatBoutonKrn::Haut);
        b->ImageEtat(TEtatBoutonKrn::Haut);
        b->ImageEtat(TEtatBoutonKrn::Desactive);
        // a's up image, b's up image and b's disabled image make three entries in the 16 x 16
        // list, even though the images are identical.
        EXPECT_EQ(TGlyphCache::Instance()->Obtenir({16, 16})->Nombre(), 3);
        a.reset();
        EXPECT_EQ(TGlyphCache::Instance()->Obtenir({16, 16})->Nombre(), 2);
    }
    // A temporary glyph is made and destroyed here. Once no glyph is left, the cache no longer
    // exists.
    EXPECT_EQ(TButtonGlyph().NumGlyphs(), 1);
    EXPECT_FALSE(TGlyphCache::Existe());
}

// Every case uses a 16 x 16 glyph and a 30 x 13 caption. Marge sets all four margins and Decalage
// is the pressed offset.
TEST(SpeedButtonDisposition, GlyphAndCaptionPlacesOverLayoutsAlignmentsAndMargins) {
    using L = TKrnButtonLayout;
    using A = TKrnButtonAlign;
    struct Cas {
        const char* Nom;
        QSize Client;
        L Layout;
        A Glyphe, Legende;
        int Marge, Espace, Decalage;
        QPoint AttenduGlyphe;
        QRect AttenduTexte;
    };
    // Glyph 16 x 16, caption 30 x 13.
    for (const Cas& c : {
             // Worked case: glyph, gap and caption span 16 + 4 + 30 = 50. A margin of -1 centres
             // them, so (60 - 50) / 2 = 5 for the glyph and 5 + 16 + 4 = 25 for the caption. The
             // glyph's top is (24 - 16) / 2 = 4.
             Cas{"gauche", {60, 24}, L::blGlyphLeft, A::baCenter, A::baCenter, -1, 4, 0, {5, 4}, {25, 6, 30, 13}},
             Cas{"droite", {60, 24}, L::blGlyphRight, A::baCenter, A::baCenter, -1, 4, 0, {39, 4}, {5, 6, 30, 13}},
             Cas{"haut", {60, 40}, L::blGlyphTop, A::baCenter, A::baCenter, -1, 4, 0, {22, 4}, {15, 24, 30, 13}},
             Cas{"bas", {60, 40}, L::blGlyphBottom, A::baCenter, A::baCenter, -1, 4, 0, {22, 21}, {15, 4, 30, 13}},
             Cas{"centre", {60, 24}, L::blGlyphCenter, A::baCenter, A::baCenter, -1, 4, 0, {22, 4}, {15, 6, 30, 13}},
             Cas{"tiers", {60, 24}, L::blGlyphLeft, A::baCenter, A::baCenter, -1, -1, 0, {4, 4}, {19, 6, 30, 13}},
             Cas{"a gauche", {60, 24}, L::blGlyphLeft, A::baLeft, A::baLeft, 2, 4, 0, {2, 4}, {22, 6, 30, 13}},
             Cas{"a droite", {60, 24}, L::blGlyphLeft, A::baRight, A::baRight, 2, 4, 0, {8, 4}, {28, 6, 30, 13}},
             Cas{"en haut", {60, 24}, L::blGlyphLeft, A::baTop, A::baTop, -1, 4, 0, {5, -1}, {25, 1, 30, 13}},
             Cas{"separes", {60, 24}, L::blGlyphLeft, A::baLeft, A::baRight, 2, 4, 0, {2, 4}, {24, 6, 34, 13}},
             Cas{"enfonce", {60, 24}, L::blGlyphLeft, A::baCenter, A::baCenter, -1, 4, 1, {6, 5}, {26, 7, 30, 13}},
         }) {
        TParametresDispositionKrn p;
        p.Client = c.Client;
        p.Glyphe = {16, 16};
        p.Layout = c.Layout;
        p.GlyphAlign = c.Glyphe;
        p.CaptionAlign = c.Legende;
        p.CaptionHorizMargin = p.CaptionVertMargin = p.GlyphHorizMargin = p.GlyphVertMargin = c.Marge;
        p.Spacing = c.Espace;
        p.DecalageEnfonce = c.Decalage;
        // The callback stands for the caption measurement and always returns the same size,
        // whatever width it is given.
        const TDispositionKrn d = DisposerBoutonKrn(p, [](int) { return QSize(30, 13); });
        EXPECT_EQ(d.Glyphe, c.AttenduGlyphe) << c.Nom;
        EXPECT_EQ(d.Texte, c.AttenduTexte) << c.Nom;
    }
    // Right to left swaps the glyph's side.
    TParametresDispositionKrn p;
    p.Client = {60, 24};
    p.Glyphe = {16, 16};
    p.DroiteAGauche = true;
    // The default layout is glyph left. With right to left it lands where blGlyphRight puts it in
    // the table, at 39.
    EXPECT_EQ(DisposerBoutonKrn(p, [](int) { return QSize(30, 13); }).Glyphe, QPoint(39, 4));
    // No caption: no gap, the glyph alone is centred.
    EXPECT_EQ(DisposerBoutonKrn(p, [](int) { return QSize(0, 0); }).Glyphe, QPoint(22, 4));
}

// All three buttons share one dialog parent, which is where group notifications and the modal
// result go.
TEST(SpeedButton, GroupsAndTheModalResult) {
    QDialog dialogue;
    TKrnSpeedButton a(&dialogue), b(&dialogue), seul(&dialogue);
    EXPECT_EQ(a.size(), QSize(22, 23));
    // Without a group, Down is stored False.
    seul.SetDown(true);
    EXPECT_FALSE(seul.Down());  // no group
    a.SetGroupIndex(1);
    b.SetGroupIndex(1);
    // Going down in group 1 sends the other down button, a, up.
    a.SetDown(true);
    b.SetDown(true);
    EXPECT_FALSE(a.Down());
    // Without AllowAllUp the last down button of a group refuses to go up, whether by SetDown or
    // by a click.
    b.SetDown(false);
    EXPECT_TRUE(b.Down());  // stays down without AllowAllUp
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(b.Down());
    // AllowAllUp set on one member is passed to the other members of its group.
    b.SetAllowAllUp(true);
    EXPECT_TRUE(a.AllowAllUp());
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(b.Down());

    int clics = 0;
    seul.OnClick = [&](QWidget*) { ++clics; };
    // Setting a non-zero result first shows that a ModalResult of 0 still overwrites it.
    dialogue.setResult(7);
    seul.Click();  // ModalResult none is given too
    EXPECT_EQ(dialogue.result(), 0);
    EXPECT_EQ(clics, 1);
    int doubles = 0;
    b.OnDblClick = [&](QWidget*) { ++doubles; };
    // OnDblClick is only called while the button is down, so it is set down first.
    b.SetDown(true);
    QTest::mouseDClick(&b, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(doubles, 1);
}

TEST(SpeedButton, EnterEscapeAndAccelerators) {
    struct Cas {
        Qt::Key Touche;
        Qt::KeyboardModifiers Modificateurs;
        int Ok, Annuler;
    };
    // Enter and Return click the Default button, and Escape the Cancel one. Ctrl or Shift with the
    // key clicks neither.
    for (const Cas& c : {Cas{Qt::Key_Return, {}, 1, 0}, Cas{Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
                         Cas{Qt::Key_Escape, {}, 0, 1}, Cas{Qt::Key_Escape, Qt::ControlModifier, 0, 0},
                         Cas{Qt::Key_Return, Qt::ShiftModifier, 0, 0}}) {
        QDialog dialogue;
        TKrnSpeedButton ok(&dialogue), annuler(&dialogue);
        ok.SetDefault(true);
        ok.ModalResult = 1;
        annuler.SetCancel(true);
        annuler.ModalResult = 2;
        int clicsOk = 0, clicsAnnuler = 0;
        ok.OnClick = [&](QWidget*) { ++clicsOk; };
        annuler.OnClick = [&](QWidget*) { ++clicsAnnuler; };
        // The key is sent to the dialog, the buttons' window, not to a button.
        QTest::keyClick(&dialogue, c.Touche, c.Modificateurs);
        EXPECT_EQ(clicsOk, c.Ok) << c.Touche << " " << c.Modificateurs;
        EXPECT_EQ(clicsAnnuler, c.Annuler) << c.Touche << " " << c.Modificateurs;
        // A click gives the button's ModalResult to QDialog::done, so the result tells which
        // button took the key.
        if (c.Ok + c.Annuler > 0) {
            EXPECT_EQ(dialogue.result(), c.Ok ? 1 : 2);
        }
    }
    // A disabled cancel button does not take Escape.
    QDialog dialogue;
    TKrnSpeedButton annuler(&dialogue);
    annuler.SetCancel(true);
    annuler.setEnabled(false);
    int clics = 0;
    annuler.OnClick = [&](QWidget*) { ++clics; };
    QTest::keyClick(&dialogue, Qt::Key_Escape);
    EXPECT_EQ(clics, 0);

    // The caption's accelerator clicks the button.
    QWidget fenetre;
    TKrnSpeedButton oui(&fenetre);
    oui.SetCaption(QStringLiteral("&Oui"));
    oui.OnClick = [&](QWidget*) { ++clics; };
    fenetre.show();
    fenetre.activateWindow();
    // The accelerator is a shortcut, which the test only sends once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre, attente_essais::kPlafondMs));
    QTest::keyClick(&fenetre, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clics, 1);
}

// The widget is never shown; render paints it into an image.
TEST(SpeedButton, AFlatButtonShowsNoFrameUntilTheMouseEnters) {
    QWidget fond;
    TKrnSpeedButton bouton(&fond);
    bouton.Flat = true;
    bouton.Transparent = false;
    bouton.ColorBtnUp = Qt::white;
    bouton.BorderStyle = TBordureBoutonKrn::bsSingle;
    // Before the mouse enters, a Flat button draws no frame, so its corner shows the ColorBtnUp
    // fill.
    QImage avant(bouton.size(), QImage::Format_RGB32);
    bouton.render(&avant);
    EXPECT_EQ(avant.pixel(0, 0), QColor(Qt::white).rgb());
    // Sending the enter event directly marks the button as under the mouse without moving any real
    // cursor.
    QEnterEvent entreeBouton(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(&bouton, &entreeBouton);
    QImage apres(bouton.size(), QImage::Format_RGB32);
    bouton.render(&apres);
    // In the raised bsSingle frame the top-left is white and the bottom-right black, which is the
    // sunken frame's colours swapped.
    EXPECT_EQ(apres.pixel(0, 0), QColor(Qt::white).rgb());  // raised: white at the top-left
    EXPECT_EQ(apres.pixel(bouton.width() - 1, bouton.height() - 1), QColor(Qt::black).rgb());
}

}  // namespace

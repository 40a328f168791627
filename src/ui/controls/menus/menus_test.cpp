// Owner-drawn menus: the measures of popup and main-menu items, the last item's background, title items,
// a disabled highlighted item, the skinned colours, handlers given to items added later, the window's
// region, the keyboard walk of a popup and of a main-menu drop-down, and a raising handler.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include <stdexcept>

#include "platform/application_plateforme.h"
#include "platform/attente_test.h"
#include "ui/controls/menus/fenetre_menu.h"
#include "ui/controls/menus/main_menu.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/skin/jeux_couleurs.h"

namespace {

QColor Pixel(const QImage& Image, int X, int Y) {
    return QColor(Image.pixel(X, Y));
}

TEST(MenusMesures, PopupAndMainMenuItemHeights) {
    TKSPopupMenu popup;
    popup.Items().Ajouter(QStringLiteral("Ouvrir"), [] {});
    popup.Items().Ajouter(QStringLiteral("-"));
    popup.Items().Ajouter(QStringLiteral("Fermer"), [] {});
    ASSERT_TRUE(popup.Items().Items(0)->Mesurer);
    EXPECT_EQ(popup.Items().Items(0)->Mesurer(*popup.Items().Items(0)).height(), 25);
    EXPECT_EQ(popup.Items().Items(1)->Mesurer(*popup.Items().Items(1)).height(), 21);
    EXPECT_EQ(popup.Items().Items(2)->Mesurer(*popup.Items().Items(2)).height(), 21);
    const TMesureurTexte six = [](const QFont&, const QString& t) { return 6 * static_cast<int>(t.size()); };
    TKSMenuItem racine;
    TKSMenuItem* item = racine.Ajouter(QStringLiteral("Copier"));
    item->ShortCut = QStringLiteral("Ctrl+C");
    EXPECT_EQ(MesurerItem(TStyleMenu::Popup(), *item, false, six).width(), 36 + 36 + 20 + 20);
    EXPECT_EQ(MesurerItem(TStyleMenu::Principal(), *item, false, six).width(), 36 + 36 + 26 + 40);
    EXPECT_EQ(MesurerItem(TStyleMenu::Principal(), *item, true, six).width(), 36);

    TKSMainMenu principal;
    TKSMenuItem* fichier = principal.Items().Ajouter(QStringLiteral("&Fichier"));
    fichier->Ajouter(QStringLiteral("Nouveau"), [] {});
    fichier->Ajouter(QStringLiteral("-"));
    fichier->Ajouter(QStringLiteral("Quitter"), [] {});
    EXPECT_EQ(principal.MesurerItem(*fichier->Items(0)).height(), 25);
    EXPECT_EQ(principal.MesurerItem(*fichier->Items(1)).height(), 10);
    EXPECT_EQ(principal.MesurerItem(*fichier->Items(2)).height(), 21);
    // A sub-item added at run time under an item without handlers gets them when its parent is measured.
    TKSMenuItem orphelin(QStringLiteral("Parent"));
    orphelin.Ajouter(QStringLiteral("Enfant"), [] {});
    ASSERT_FALSE(orphelin.Items(0)->Dessiner);
    popup.MesurerItem(orphelin);
    EXPECT_TRUE(orphelin.Items(0)->Dessiner);
}

TEST(MenusDessin, LastItemBackgroundTitleAndDisabledHighlight) {
    TStyleMenu style = TStyleMenu::Popup();
    style.Degrade = false;
    style.Color = CouleurHex(0x00FF00);
    TKSMenuItem racine;
    TKSMenuItem* titre = racine.Ajouter(QStringLiteral("&Titre"));
    TKSMenuItem* grise = racine.Ajouter(QStringLiteral("Gris\u00E9"), [] {});
    grise->Enabled = false;
    TKSMenuItem* dernier = racine.Ajouter(QStringLiteral("Dernier"), [] {});
    QImage image(120, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        DessinerItem(p, style, *titre, QRect(0, 0, 120, 25), {true, false, false});
        DessinerItem(p, style, *grise, QRect(0, 25, 120, 21), {true, false, false});
        DessinerItem(p, style, *dernier, QRect(0, 46, 120, 21), {false, false, false});
    }
    // Title and disabled item, both "selected": never highlighted, the plain background beside the bar.
    EXPECT_EQ(Pixel(image, 60, 1), QColor(0, 255, 0));
    EXPECT_EQ(Pixel(image, 119, 30), QColor(0, 255, 0));
    EXPECT_EQ(Pixel(image, 2, 30), CouleurQt(style.BarColor));
    // The last item's background goes 7 pixels below its rectangle, no more.
    EXPECT_EQ(Pixel(image, 110, 46 + 21 + 6), QColor(0, 255, 0));
    EXPECT_EQ(Pixel(image, 110, 46 + 21 + 7), QColor(Qt::black));
    // A selected enabled item: fill and frame.
    QImage selection(60, 21, QImage::Format_RGB32);
    {
        QPainter p(&selection);
        DessinerItem(p, style, *dernier, selection.rect(), {true, false, false});
    }
    EXPECT_EQ(Pixel(selection, 30, 1), QColor(255, 0, 0));
    EXPECT_EQ(Pixel(selection, 0, 10), QColor(255, 0, 255));
    EXPECT_EQ(Pixel(selection, 30, 20), QColor(255, 0, 255));
    // Right to left: the side bar moves to the right edge.
    QImage inverse(60, 30, QImage::Format_RGB32);
    {
        QPainter p(&inverse);
        DessinerItem(p, style, *grise, QRect(0, 0, 60, 21), {false, false, true});
    }
    EXPECT_EQ(Pixel(inverse, 58, 10), CouleurQt(style.BarColor));
    EXPECT_EQ(Pixel(inverse, 2, 10), QColor(0, 255, 0));
}

TEST(MenusDessin, SkinnedColoursWithTheirSmallShifts) {
    TStyleMenu style = TStyleMenu::Popup();
    const TCouleur c0 = CouleurHex(0xFEFFE5), c3 = CouleurHex(0xC9CC66), c5 = CouleurHex(0x898C1C);
    AppliquerCouleursSkin(style, c0, c3, c5);
    const THSL h0 = TUtilitairesCouleur::RGBVersHSL(c0), h3 = TUtilitairesCouleur::RGBVersHSL(c3);
    EXPECT_EQ(style.Color, TUtilitairesCouleur::HSLVersRGB(h0.H, h0.S - 0.3, h0.L - 0.07));
    EXPECT_EQ(style.BarColor, style.Color);
    EXPECT_EQ(style.EndGradientColor, TUtilitairesCouleur::HSLVersRGB(h3.H, h3.S + 0.3, h3.L + 0.07));
    // Shifts of tenths of a percentage point move a channel by one step at most.
    EXPECT_LE(std::abs(static_cast<int>(TUtilitairesCouleur::Vert(style.Color)) - 0xFF), 1);
    EXPECT_EQ(style.BarWidth, 10);
    EXPECT_EQ(style.SelectedColor, c5);
    EXPECT_EQ(style.SelectedBorderColor, c3);
    EXPECT_EQ(style.SeparatorColor, c5);
    TStyleMenu plat = TStyleMenu::Popup();
    plat.Degrade = false;
    AppliquerCouleursSkin(plat, c0, c3, c5);
    EXPECT_EQ(plat.Color, c3);
    EXPECT_EQ(plat.BarColor, c3);
}

TEST(MenusFenetre, PopupKeyboardWalkRegionAndRaisingHandler) {
    TKSPopupMenu popup;
    std::vector<QString> choisis;
    int fermetures = 0;
    popup.OnPopupClosed = [&](TKSPopupMenu&) { ++fermetures; };
    popup.Items().Ajouter(QStringLiteral("Actions"));  // a title
    popup.Items().Ajouter(QStringLiteral("Ouvrir"), [&] { choisis.push_back("Ouvrir"); });
    popup.Items().Ajouter(QStringLiteral("-"));
    TKSMenuItem* sous = popup.Items().Ajouter(QStringLiteral("Exporter"));
    sous->Ajouter(QStringLiteral("En CSV"), [&] { choisis.push_back("CSV"); });
    sous->Ajouter(QStringLiteral("Erreur"), [] { throw std::runtime_error("essai"); });
    popup.Popup(100, 100);
    TKSFenetreMenu* f = popup.Fenetre();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->height(), 25 + 21 + 21 + 21 + 7);
    // The region: rounded, the top-left corner square.
    EXPECT_TRUE(f->RegionFenetre().contains(QPoint(0, 0)));
    EXPECT_FALSE(f->RegionFenetre().contains(QPoint(f->width() - 1, 0)));
    QTest::keyClick(f, Qt::Key_Down);
    EXPECT_EQ(f->Selection(), 1);
    QTest::keyClick(f, Qt::Key_Down);
    EXPECT_EQ(f->Selection(), 3);  // the separator is passed
    QTest::keyClick(f, Qt::Key_Down);
    EXPECT_EQ(f->Selection(), 1);  // wraps, passing the title
    QTest::keyClick(f, Qt::Key_Up);
    QTest::keyClick(f, Qt::Key_Right);
    ASSERT_NE(f->SousFenetre(), nullptr);
    TKSFenetreMenu* s = f->SousFenetre();
    EXPECT_EQ(s->Selection(), 0);
    QTest::keyClick(s, Qt::Key_Return);
    EXPECT_EQ(choisis, std::vector<QString>{"CSV"});
    EXPECT_EQ(fermetures, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A raising handler: the menu is closed and the exception goes to the application's handler.
    std::vector<std::string> erreurs;
    auto& application = *plateforme::TApplicationPlateforme::Instance();
    application.SetGestionnaireException([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            erreurs.push_back(x.what());
        }
    });
    popup.Popup(100, 100);
    f = popup.Fenetre();
    QTest::keyClick(f, Qt::Key_Up);
    QTest::keyClick(f, Qt::Key_Return);
    s = f->SousFenetre();
    ASSERT_NE(s, nullptr);
    QTest::keyClick(s, Qt::Key_Down);
    QTest::keyClick(s, Qt::Key_Return);
    application.SetGestionnaireException(nullptr);
    EXPECT_EQ(erreurs, std::vector<std::string>{"essai"});
    EXPECT_EQ(fermetures, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(popup.Fenetre(), nullptr);
}

// An item whose caption names its command (ChoixSelonLegendeVue), its caption changed by the program while
// its window shows the former one: chosen then, it does nothing and the window stays open; chosen once the
// window shows the new caption, it runs. Without the flag the choice runs at once.
TEST(MenusFenetre, AnItemIsChosenOnTheCaptionTheWindowShows) {
    for (const bool selon : {true, false}) {
        SCOPED_TRACE(selon ? "selon la legende vue" : "sans");
        TKSPopupMenu popup;
        int choix = 0;
        TKSMenuItem* item = popup.Items().Ajouter(QStringLiteral("Publier la base"), [&] { ++choix; });
        item->ChoixSelonLegendeVue = selon;
        popup.Popup(100, 100);
        TKSFenetreMenu* f = popup.Fenetre();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f, attente_essais::kPlafondMs));
        // Painted, then the loop comes round: the caption is on the screen.
        f->repaint();
        QCoreApplication::processEvents();
        item->Caption = QStringLiteral("Arr\u00EAter la publication");
        f->Choisir(0);
        EXPECT_EQ(choix, selon ? 0 : 1);
        EXPECT_EQ(f->isVisible(), selon);
        if (!selon) continue;
        f->repaint();
        QCoreApplication::processEvents();
        f->Choisir(0);
        EXPECT_EQ(choix, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(MenusFenetre, MainMenuDropDownFromItsStrip) {
    QWidget fenetre;
    TKSMainMenu menu;
    std::vector<QString> choisis;
    TKSMenuItem* fichier = menu.Items().Ajouter(QStringLiteral("&Fichier"));
    fichier->Ajouter(QStringLiteral("Nouveau"), [&] { choisis.push_back("Nouveau"); });
    fichier->Ajouter(QStringLiteral("Quitter"), [&] { choisis.push_back("Quitter"); });
    TKSMenuItem* edition = menu.Items().Ajouter(QStringLiteral("&Edition"));
    edition->Ajouter(QStringLiteral("Copier"), [&] { choisis.push_back("Copier"); });
    TKSBarreMenu* barre = menu.CreerBarre(&fenetre);
    fenetre.show();
    barre->setFocus();
    QTest::keyClick(barre, Qt::Key_Down);
    TKSFenetreMenu* d = barre->DropDown();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(&d->Menu(), fichier);
    EXPECT_EQ(d->Rectangles()[0].height(), 25);
    QTest::keyClick(d, Qt::Key_Right);
    d = barre->DropDown();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(&d->Menu(), edition);
    QTest::keyClick(d, Qt::Key_Left);
    d = barre->DropDown();
    QTest::keyClick(d, Qt::Key_Down);
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_EQ(choisis, std::vector<QString>{"Quitter"});
    EXPECT_EQ(barre->Selection(), -1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// The list grid's painting, read back from a picture: the colour of a cell per state (data, selected,
// fixed, creation line, skinned colours), the grid lines (grey on silver) and the free area; and the
// owner's positioning calls, once per data row of each pass.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ui/controls/dessin.h"
#include "ui/controls/horloge_ui.h"
#include "ui/lists/noyau_liste.h"
#include "ui/lists/vue_liste_essai_test.h"

namespace {

// Three records in a 296 x 200 client area: row 1 spans y = 25..48 (line at 49), row 2 y = 50..73, the
// rows end at y = 100; column 1 spans x = 65..128 (line at 129).
struct BancPeinture {
    VueListeEssai Vue;
    THorlogeUiManuelle Horloge;
    TKrnListeNoyau Liste{Vue, &Horloge};
    BancPeinture() {
        Liste.SetRowCount(4);
        Liste.SelectionnerLigne(2);
    }
    QImage Peindre() {
        QImage image(296, 200, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter p(&image);
        Liste.Peindre(p, {0, 0, 296, 200});
        return image;
    }
};

struct PixelAttendu {
    int X, Y;
    TCouleur Couleur;
};

TEST(PeintureListe, CellColoursPerState) {
    struct CasPeinture {
        const char* Nom;
        std::function<void(TKrnListeNoyau&)> Preparer;
        std::vector<PixelAttendu> Pixels;
    };
    const CasPeinture cas[] = {
        {"plain",
         [](TKrnListeNoyau&) {},
         {{97, 60, 0x6A240A},    // selected data cell: the highlight
          {30, 60, 0xC0C0C0},    // fixed column of the selected row: not highlighted
          {97, 35, 0xFFFFFF},    // data cell
          {97, 10, 0xC0C0C0},    // header
          {129, 35, 0xC0C0C0},   // data line
          {97, 49, 0xC0C0C0},    // data line
          {64, 35, 0x000000},    // fixed line
          {0, 35, 0xFFFFFF},     // the fixed cell's highlight edge
          {97, 150, 0xFFFFFF}}},  // free area: the list's colour
        {"silver background: grey data lines",
         [](TKrnListeNoyau& L) { L.SetColor(0xC0C0C0); },
         {{129, 35, 0x808080}, {97, 35, 0xC0C0C0}, {97, 150, 0xC0C0C0}}},
        {"no data lines: the background colour in their place",
         [](TKrnListeNoyau& L) { L.SetOptions(OptionListe(goFixedVertLine) | OptionListe(goFixedHorzLine)); },
         {{129, 35, 0xFFFFFF}, {64, 35, 0x000000}}},
        {"creation line",
         [](TKrnListeNoyau& L) {
             L.SetFixedRows(2);
             L.SetKrnOptions(OptionKrn(AvecCreation));
             L.SetCreateBitmap(TCreateBitmap::cbNone);
         },
         {{97, 35, 0xFFFF80}, {30, 35, 0xFFFF80}, {97, 10, 0xC0C0C0}, {97, 60, 0xFFFFFF}}},
        {"skinned colours",
         [](TKrnListeNoyau& L) {
             L.SetCouleurFondSelection(0x123456);  // ignored outside skinned mode
             L.SetSkinne(true);
             L.SetCouleurFondSelection(0x00FF00);
             L.SetCouleurFondLibre(0x0000FF);
             L.SetCouleurLignesDonnees(0xFF0000);
             L.SetCouleurLignesFixes(0x00FFFF);
         },
         {{97, 60, 0x00FF00}, {97, 150, 0x0000FF}, {129, 35, 0xFF0000}, {64, 35, 0x00FFFF}}},
        {"sans sélection",
         [](TKrnListeNoyau& L) { L.SetKrnOptions(OptionKrn(SansSelection)); },
         {{97, 60, 0xFFFFFF}}},
    };
    for (const CasPeinture& c : cas) {
        SCOPED_TRACE(c.Nom);
        BancPeinture b;
        c.Preparer(b.Liste);
        const QImage image = b.Peindre();
        for (const PixelAttendu& p : c.Pixels) {
            SCOPED_TRACE(QString("%1,%2").arg(p.X).arg(p.Y).toStdString());
            EXPECT_EQ(image.pixel(p.X, p.Y), CouleurQt(p.Couleur).rgb());
        }
    }
}

TEST(PeintureListe, OwnerPositionedOncePerDataRowOfAPass) {
    BancPeinture b;
    std::vector<std::string> appels;
    b.Liste.SurSauverPointeurs = [&] { appels.push_back("sauver"); };
    b.Liste.SurRestaurerPointeurs = [&] { appels.push_back("restaurer"); };
    b.Liste.SurAccederAuPremier = [&](TListCoord c) {
        appels.push_back("premier " + std::to_string(c.X) + "," + std::to_string(c.Y));
        return true;
    };
    b.Liste.SurAvancer = [&](TListCoord c) {
        appels.push_back("avancer " + std::to_string(c.X) + "," + std::to_string(c.Y));
        return true;
    };
    int infos = 0;
    b.Liste.SurAfficherInfos = [&] { ++infos; };
    // Only a corner of the fixed header is to be painted: the data rows are still walked.
    QImage image(296, 200, QImage::Format_RGB32);
    QPainter p(&image);
    b.Liste.Peindre(p, {0, 0, 10, 10});
    const std::vector<std::string> attendus = {
        "sauver", "premier 0,1", "avancer 0,2", "avancer 0,3", "restaurer",   // fixed column
        "sauver", "premier 1,1", "avancer 1,2", "avancer 1,3", "restaurer"};  // data cells
    EXPECT_EQ(appels, attendus);
    EXPECT_EQ(infos, 1);
}

}  // namespace

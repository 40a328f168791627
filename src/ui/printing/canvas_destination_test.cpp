// The canvas destination over a printer on the fake backend (300 dpi, 3300 x 4500 device pixels) and
// a preview image in a scroll area of the offscreen platform: which canvas is used, the image's size and
// the scale, with and without a container, and a recomputation asked during a job.
#include "ui/printing/canvas_destination.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>

#include "ui/printing/krn_printer.h"
#include "ui/printing/pilote_impression_essai_test.h"
#include "ui/printing/regles_destination.h"

namespace {

class CanvasDestination : public testing::Test {
  protected:
    CanvasDestination() {
        // The fake driver gets the temporary directory's path. The raw pointer keeps access to its
        // counters after the unique_ptr moves into the printer.
        auto pilote = std::make_unique<TPiloteImpressionEssai>(Dossier.path().toStdString());
        Pilote = pilote.get();
        Imprimante = std::make_unique<TKrnPrinter>(std::move(pilote));
        Conteneur.resize(800, 600);
        Image = new TImageApercu;
        Image->resize(300, 200);
        // The scroll area takes ownership of the image widget, so the fixture never deletes it.
        Conteneur.setWidget(Image);
    }
    QTemporaryDir Dossier;
    TPiloteImpressionEssai* Pilote = nullptr;
    std::unique_ptr<TKrnPrinter> Imprimante;
    QScrollArea Conteneur;
    TImageApercu* Image = nullptr;
};

// The printer given here is not queried: the values checked below come from the member
// initialisers.
TEST_F(CanvasDestination, StartsOnThePrinterWithoutAskingIt) {
    TKrnCanvasDestination destination(nullptr, Imprimante.get());
    EXPECT_TRUE(destination.CanvasSurImprimante());
    EXPECT_EQ(destination.Echelle(), 100);
    EXPECT_EQ(destination.Zoom(), 90u);
    EXPECT_FALSE(destination.AvecZoom());
    // The global data module's settings change nothing without a preview image.
    destination.SetAvecZoom(false);
    destination.SetZoom(90);
    EXPECT_TRUE(destination.CanvasSurImprimante());
    EXPECT_EQ(destination.CanvasImage(), nullptr);
    // The driver's Enumerations counter stays at zero, so neither construction nor these setters
    // reached the printer's queue list.
    EXPECT_EQ(Pilote->Enumerations, 0);
}

TEST_F(CanvasDestination, AnImageWithoutContainerIsDrawnAtItsOwnSize) {
    TKrnCanvasDestination destination(nullptr, Imprimante.get());
    destination.SetImageApercu(Image);
    destination.SetZoom(150);
    EXPECT_FALSE(destination.CanvasSurImprimante());
    ASSERT_EQ(destination.CanvasImage(), &Image->Graphique());
    EXPECT_EQ(Image->Graphique().size(), QSize(300, 200));
    EXPECT_EQ(destination.Echelle(), 100);
    // Without a container, Recalculer forces Zoom back to 100, and the graphic takes the widget's
    // own 300 x 200.
    EXPECT_EQ(destination.Zoom(), 100u);
    EXPECT_EQ(Pilote->Enumerations, 0);

    destination.SetSurImprimante(true);
    EXPECT_TRUE(destination.CanvasSurImprimante());
    EXPECT_EQ(destination.CanvasImage(), nullptr);
    EXPECT_EQ(destination.Echelle(), 100);
}

TEST_F(CanvasDestination, InAContainerTheImageTakesThePreviewPage) {
    Conteneur.show();
    TKrnCanvasDestination destination(nullptr, Imprimante.get());
    destination.SetImageApercu(Image);
    destination.SetConteneurApercu(&Conteneur);
    destination.SetZoom(90);
    destination.SetAvecZoom(true);
    // The expected sizes below depend on 96 logical dpi on the offscreen platform.
    ASSERT_EQ(Conteneur.logicalDpiX(), 96);
    // Screen scale 300 x 110 / 96 = 343: the page is 962 x 1311, 865 x 1179 at 90 %.
    EXPECT_EQ(Image->size(), QSize(865, 1179));
    EXPECT_EQ(Image->Graphique().size(), QSize(865, 1179));
    EXPECT_EQ(Image->Graphique().pixel(10, 10), qRgb(255, 255, 255));
    // 381 equals 343 x 100 / 90, rounded down: the screen scale divided by the 90 % zoom.
    EXPECT_EQ(destination.Echelle(), 381);

    // Fitted in landscape: the viewport and the style's scroll bars, not the widget's outer size.
    Imprimante->SetOrientation(TPrinterOrientation::poLandscape);
    // Each pass rebuilds the inputs by hand and compares the result with CalculerApercu. This
    // checks which values Recalculer passes in, not the preview rules themselves.
    for (bool pleine : {true, false}) {
        SCOPED_TRACE(pleine ? "full page" : "height");
        destination.SetAvecZoom(false);
        destination.SetPleinePage(pleine);
        TEntreeApercu e;
        e.ResolutionImprimante = 300;
        e.ResolutionEcran = 96;
        // In landscape the fake device reports 4500 x 3300, the portrait page turned.
        e.LargeurPage = 4500;
        e.HauteurPage = 3300;
        e.Paysage = true;
        e.PleinePage = pleine;
        e.LargeurConteneur = Conteneur.viewport()->width();
        e.HauteurConteneur = Conteneur.viewport()->height();
        e.HauteurAscenseurHorizontal = e.LargeurAscenseurVertical =
            Conteneur.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &Conteneur);
        const TApercuCalcule attendu = CalculerApercu(e);
        EXPECT_EQ(Image->size(), QSize(attendu.Largeur, attendu.Hauteur));
        EXPECT_EQ(destination.Echelle(), attendu.Echelle);
        // Either fit keeps the image within the viewport's height.
        EXPECT_LE(Image->height(), Conteneur.viewport()->height());
    }
}

TEST_F(CanvasDestination, DuringAJobTheRecomputationWaitsForItsEnd) {
    Conteneur.show();
    TKrnCanvasDestination destination(nullptr, Imprimante.get());
    destination.SetImageApercu(Image);
    destination.SetConteneurApercu(&Conteneur);
    destination.SetAvecZoom(true);
    const QSize avant = Image->size();
    // Once BeginDoc has run the printer is printing, so the next setter subscribes instead of
    // resizing.
    Imprimante->BeginDoc();
    destination.SetZoom(50);
    EXPECT_TRUE(destination.RecalculEnAttente());
    EXPECT_EQ(Image->size(), avant);
    Imprimante->EndDoc();
    EXPECT_FALSE(destination.RecalculEnAttente());
    // At 50 % the page of 962 x 1311 becomes 481 x 655 (655.5 truncated), and it is computed only
    // when EndDoc runs the callbacks.
    EXPECT_EQ(Image->size(), QSize(481, 655));
}

}  // namespace

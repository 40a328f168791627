// The preview page's size and scale, computed by hand: a 300 dpi printer seen on a 100 ppi screen gives a
// screen scale of 330, so its page of 3300 x 4620 device pixels is 1000 x 1400 preview pixels in portrait
// (1400 x 1000 in landscape); the scroll bars are 17 pixels.
#include "ui/printing/regles_destination.h"

#include <gtest/gtest.h>

namespace {

struct CasApercu {
    const char* Nom;
    bool Paysage, AvecZoom;
    unsigned Zoom;
    bool PleinePage;
    int CW, CH;
    TApercuCalcule Attendu;
};

TEST(ReglesDestination, FitsOrZoomsThePageInPortraitAndLandscape) {
    // Portrait, full page, in 800 x 600: 800 x 100 / 1000 - 1 = 79 percent gives 790 x 1106. Then
    // 60000 / 1106 - 1 = 53 percent gives 418 x 586, and Echelle is 330000 / 418 = 789.
    const CasApercu cas[] = {
        {"portrait, zoom 90", false, true, 90, false, 800, 600, {900, 1260, 366}},
        {"portrait, zoom 150 ignores the container", false, true, 150, true, 100, 100, {1500, 2100, 220}},
        {"portrait, the container holds the page", false, false, 90, false, 1200, 1600, {1000, 1400, 330}},
        {"portrait, full page: width then height", false, false, 90, true, 800, 600, {418, 586, 789}},
        {"portrait, width less the vertical bar", false, false, 90, false, 800, 600, {770, 1078, 428}},
        {"portrait, a short container widens to its width",
         false,
         false,
         90,
         false,
         1200,
         1000,
         {1170, 1638, 282}},
        {"landscape, zoom 90", true, true, 90, false, 800, 600, {1260, 900, 366}},
        {"landscape, the container holds the page", true, false, 90, true, 1600, 1200, {1400, 1000, 330}},
        {"landscape, full page: height then width", true, false, 90, true, 800, 600, {784, 560, 589}},
        {"landscape, height less the horizontal bar", true, false, 90, false, 800, 600, {798, 570, 578}},
        {"an empty container keeps one pixel", false, false, 90, true, 0, 0, {1, 1, 330000}},
    };
    // In portrait without full page, a container shorter than the page falls back to the unscaled
    // 1000 x 1400, fitted to the width less the 17-pixel bar. For 1200 x 1000: 1183 x 100 / 1000 -
    // 1 = 117 percent gives 1170 x 1638, larger than the page itself.
    for (const CasApercu& c : cas) {
        SCOPED_TRACE(c.Nom);
        TEntreeApercu e;
        e.ResolutionImprimante = 300;
        e.ResolutionEcran = 100;
        // Landscape swaps the page's sides, giving 4620 x 3300 device pixels.
        e.LargeurPage = c.Paysage ? 4620 : 3300;
        e.HauteurPage = c.Paysage ? 3300 : 4620;
        e.Paysage = c.Paysage;
        e.AvecZoom = c.AvecZoom;
        e.Zoom = c.Zoom;
        e.PleinePage = c.PleinePage;
        e.LargeurConteneur = c.CW;
        e.HauteurConteneur = c.CH;
        // The scroll bars matter only in the fallback without full page. For landscape in 800 x
        // 600: 583 x 100 / 1000 - 1 = 57 percent gives 798 x 570.
        e.HauteurAscenseurHorizontal = 17;
        e.LargeurAscenseurVertical = 17;
        EXPECT_EQ(CalculerApercu(e), c.Attendu);
    }
}

// Echelle comes out as 496000 / 721 = 687, the same as the screen scale at zoom 100.
TEST(ReglesDestination, AnA4PageAt600DpiOnA96PpiScreen) {
    TEntreeApercu e;
    e.ResolutionImprimante = 600;
    e.ResolutionEcran = 96;
    e.LargeurPage = 4960;
    e.HauteurPage = 7016;
    e.AvecZoom = true;
    e.Zoom = 100;
    // Screen scale 66000 / 96 = 687; 496000 / 687 = 721, 701600 / 687 = 1021.
    EXPECT_EQ(CalculerApercu(e), (TApercuCalcule{721, 1021, 687}));
}

}  // namespace

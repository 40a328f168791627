// The skinned list's rules: the layout for every mix of bars and band, the bars' own layouts, the scroll
// ranges, positions and thumb tracking (with and without a size table), the bar buttons' scroll codes, the
// level counts, the hint decision and the widths.
#include "ui/lists/skinnee/regles_skin_liste.h"

#include <gtest/gtest.h>

namespace {

TSommesAxe SommesSkin(std::int32_t Nombre, std::int32_t Fixes, std::int32_t Defaut, int Ligne,
                      const TTableauTailles& Tailles = {}) {
    TSommesAxe s;
    s.Construire(Nombre, Fixes, Tailles, Defaut, Ligne);
    return s;
}

}  // namespace

TEST(ReglesSkinListe, LayoutForEveryMixOfBarsAndBand) {
    constexpr int W = 300, H = 200;
    struct Cas {
        bool V, Hz, S;
        TRectSkin Bande, BarreV, BarreH, Liste;
        bool Coin;
    };
    // b = H - s - a - 1: 199 without the band, 185 with it.
    const Cas cas[] = {
        {false, false, false, {1, 1, 298, 0}, {300, 0, 0, 200}, {0, 200, 300, 0}, {1, 1, 298, 198}, false},
        {true, false, false, {1, 1, 298, 0}, {283, 0, 17, 200}, {0, 200, 283, 0}, {1, 1, 282, 198}, false},
        {false, true, false, {1, 1, 298, 0}, {300, 0, 0, 183}, {0, 183, 300, 17}, {1, 1, 298, 182}, false},
        {true, true, false, {1, 1, 298, 0}, {283, 0, 17, 183}, {0, 183, 283, 17}, {1, 1, 282, 182}, true},
        {false, false, true, {1, 1, 298, 13}, {300, 14, 0, 186}, {0, 200, 300, 0}, {1, 15, 298, 184}, false},
        {true, false, true, {1, 1, 298, 13}, {283, 14, 17, 186}, {0, 200, 283, 0}, {1, 15, 282, 184}, false},
        {false, true, true, {1, 1, 298, 13}, {300, 14, 0, 169}, {0, 183, 300, 17}, {1, 15, 298, 168}, false},
        {true, true, true, {1, 1, 298, 13}, {283, 14, 17, 169}, {0, 183, 283, 17}, {1, 15, 282, 168}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "v " << c.V << " h " << c.Hz << " band " << c.S);
        const TDispositionSkinListe d = DisposerSkinListe(W, H, c.V, c.Hz, c.S);
        EXPECT_EQ(d.Bande, c.Bande);
        EXPECT_EQ(d.BarreVerticale, c.BarreV);
        EXPECT_EQ(d.BarreHorizontale, c.BarreH);
        EXPECT_EQ(d.Liste, c.Liste);
        EXPECT_EQ(d.CoinArrondi, c.Coin);
    }
}

TEST(ReglesSkinListe, BarsPlaceTheirCountersAndButtons) {
    // Horizontal: selection 20 at 1, extraction 50 one pixel after, the bar from there minus 1.
    TDispositionBarreH h = DisposerBarreHorizontale(200, 17, true, 20, true, 50);
    EXPECT_EQ(h.Selection, (TRectSkin{1, 1, 20, 15}));
    EXPECT_EQ(h.Extraction, (TRectSkin{22, 1, 50, 15}));
    EXPECT_EQ(h.Barre, (TRectSkin{72, 1, 128, 16}));
    // Only the extraction counter: it starts at 1.
    h = DisposerBarreHorizontale(200, 17, false, 20, true, 50);
    EXPECT_EQ(h.Extraction.Left, 1);
    EXPECT_EQ(h.Barre, (TRectSkin{51, 1, 149, 16}));
    h = DisposerBarreHorizontale(200, 17, false, 20, false, 50);
    EXPECT_EQ(h.Barre, (TRectSkin{0, 1, 200, 16}));

    // Vertical: key at 1, deploy at 20, statistics at 39, then the without-cumulation button and the levels
    // from the last (caption 1) to the first, 16 apart, 3 more before the bar.
    TDispositionBarreV v = DisposerBarreVerticale(17, 300, true, true, true, true, 3);
    EXPECT_EQ(v.Cle, (TRectSkin{1, 1, 15, 15}));
    EXPECT_EQ(v.Deploiement, (TRectSkin{1, 20, 15, 15}));
    EXPECT_EQ(v.Stat, (TRectSkin{1, 39, 15, 15}));
    EXPECT_EQ(v.SansCumul, (TRectSkin{1, 58, 15, 15}));
    ASSERT_EQ(v.Niveaux.size(), 3u);
    EXPECT_EQ(v.Niveaux[2].Top, 74);
    EXPECT_EQ(v.Niveaux[1].Top, 90);
    EXPECT_EQ(v.Niveaux[0].Top, 106);
    EXPECT_EQ(v.Barre, (TRectSkin{0, 124, 17, 176}));
    // No button: the bar takes the whole height; hidden buttons are out of view.
    v = DisposerBarreVerticale(17, 300, false, false, false, true, 0);
    EXPECT_EQ(v.Barre, (TRectSkin{0, 0, 17, 300}));
    EXPECT_LT(v.Cle.Left + v.Cle.Width, 0);
    EXPECT_LT(v.SansCumul.Left + v.SansCumul.Width, 0);
}

TEST(ReglesSkinListe, RangesPositionsAndThumbTracking) {
    // Three non-fixed rows of 18 pixels with 1-pixel lines: a range of 56.
    TSommesAxe s = SommesSkin(4, 1, 18, 1);
    TPlageBarre p = PlageBarre(s, 100);
    EXPECT_EQ(p.Maximum, 56);
    EXPECT_EQ(p.Page, 56);  // the page is at most the range
    EXPECT_FALSE(p.Active);
    p = PlageBarre(s, 19 + 30);  // the fixed row and its line take 19
    EXPECT_EQ(p.Page, 30);
    EXPECT_TRUE(p.Active);
    // No scrollable row: range 1, page 1.
    p = PlageBarre(SommesSkin(1, 1, 18, 1), 100);
    EXPECT_EQ(p.Maximum, 1);
    EXPECT_EQ(p.Page, 1);

    // A size table gives the same answers as the products while every size is the default, and its own
    // sums otherwise.
    TTableauTailles defaut;
    defaut.Definir(0, 18, 11, 18);
    TTableauTailles varie;
    varie.Definir(3, 40, 11, 18);  // row 3 is 40 high
    const TSommesAxe produits = SommesSkin(11, 1, 18, 1), table = SommesSkin(11, 1, 18, 1, defaut),
                     variees = SommesSkin(11, 1, 18, 1, varie);
    for (std::int64_t k = 0; k <= 10; ++k) EXPECT_EQ(produits.Somme(k), table.Somme(k)) << k;
    EXPECT_EQ(variees.Somme(3), 19 + 19 + 41);
    EXPECT_EQ(PlageBarre(variees, 50).Maximum, 9 * 19 + 41 - 1);

    // Positions: 1 + the rows before the top row.
    EXPECT_EQ(PositionBarreSkin(produits, 1), 1);
    EXPECT_EQ(PositionBarreSkin(produits, 4), 58);
    EXPECT_EQ(PositionBarreSkin(variees, 5), 1 + 19 + 19 + 41 + 19);

    // Thumb tracking: the first row whose extent up to it reaches the position; the last position goes one
    // row further.
    const TPlageBarre pp = PlageBarre(produits, 19 + 57);  // page 57, range 189
    struct Cas {
        int Position;
        std::int32_t Premier;
    };
    for (const Cas c : {Cas{1, 1}, Cas{20, 1}, Cas{21, 2}, Cas{58, 3}, Cas{59, 4}, Cas{pp.Maximum - pp.Page, 7},
                        Cas{pp.Maximum - pp.Page + 1, 8}}) {
        EXPECT_EQ(PremierPourPosition(produits, pp, c.Position), c.Premier) << c.Position;
        EXPECT_EQ(PremierPourPosition(table, pp, c.Position), c.Premier) << c.Position;
    }
    const TPlageBarre pv = PlageBarre(variees, 19 + 57);
    EXPECT_EQ(PremierPourPosition(variees, pv, 1 + 19 + 19 + 1), 3);   // inside the tall row
    EXPECT_EQ(PremierPourPosition(variees, pv, 1 + 19 + 19 + 41 + 1), 4);
}

TEST(ReglesSkinListe, ButtonScrollCodesAndScaledPositions) {
    const TPlageBarre plage{1000, 100, true};
    struct Cas {
        int Code, Position;
        bool Envoye;
        int Echelle;
    };
    const Cas cas[] = {
        {kLigneHaut, 1, true, 36},        // 1 x 32767 / 900
        {kLigneBas, 450, true, 16383},
        {kPageBas, 900, true, 32767},
        {kPageBas, 901, false, 0},        // position + page - 1 reaches the maximum
        {kLigneHaut, 901, true, 32767},   // line up is always sent, capped
        {kPageHaut, 950, false, 0},
    };
    for (const Cas& c : cas) {
        int echelle = -1;
        EXPECT_EQ(EnvoiDefilement(c.Code, c.Position, plage, echelle), c.Envoye) << c.Code << " " << c.Position;
        if (c.Envoye) {
            EXPECT_EQ(echelle, c.Echelle) << c.Code << " " << c.Position;
        }
    }
    int echelle = 0;
    EXPECT_FALSE(EnvoiDefilement(kLigneHaut, 1, TPlageBarre{50, 50, false}, echelle));  // page >= maximum
}

TEST(ReglesSkinListe, LevelsAcceptOnlyTheirRange) {
    TNiveauxSkinListe n;
    EXPECT_FALSE(n.DefinirNombre(6));
    EXPECT_FALSE(n.DefinirNombre(-1));
    EXPECT_TRUE(n.DefinirNombre(3));
    EXPECT_EQ(n.Courant(), 1);
    EXPECT_EQ(n.Legende(0), 3);
    EXPECT_EQ(n.Legende(2), 1);
    EXPECT_FALSE(n.DefinirNombre(3));  // the current count
    EXPECT_TRUE(n.DefinirNombre(1));
    EXPECT_EQ(n.Courant(), 1);
    EXPECT_TRUE(n.DefinirNombre(0));
    EXPECT_EQ(n.Courant(), 0);

    n.DefinirNombre(4);
    EXPECT_FALSE(n.DefinirCourant(5, true));
    EXPECT_FALSE(n.DefinirCourant(1, true));  // already 1
    EXPECT_FALSE(n.DefinirCourant(0, false));  // no without-cumulation button
    EXPECT_TRUE(n.DefinirCourant(0, true));
    EXPECT_TRUE(n.DefinirCourant(4, false));
    EXPECT_EQ(n.Courant(), 4);
}

TEST(ReglesSkinListe, HintWidthsAndGhostColours) {
    EXPECT_FALSE(HintCelluleUtile(64, 60, 0));  // 60 <= 64 - 4: fits
    EXPECT_TRUE(HintCelluleUtile(64, 61, 0));
    EXPECT_TRUE(HintCelluleUtile(64, 50, 11));  // the extra width counts

    // 1 + 50 + 60 + 2 lines + bar 17 (+ 4 with a single border); 1 in place of a hidden bar.
    EXPECT_EQ(LargeurNecessaireSkin({50, 60, 0}, 1, 17, false), 1 + 110 + 2 + 17);
    EXPECT_EQ(LargeurNecessaireSkin({50, 60, 0}, 1, 0, true), 1 + 110 + 2 + 1 + 4);
    EXPECT_EQ(LargeurNecessaireSkin({0, 0, 0}, 1, 17, false), 1 + 2 + 17);
    EXPECT_EQ(LargeurNecessaireSkin({}, 1, 0, false), 2);

    TCouleur fond = 0, forme = 0;
    CouleursFantomeSkin(true, true, 0x123456, fond, forme);
    EXPECT_EQ(fond, 0x123456u);
    EXPECT_EQ(forme, 0xFFFFFFu);
    CouleursFantomeSkin(false, true, 0x123456, fond, forme);
    EXPECT_EQ(fond, 0x0000FFu);
    CouleursFantomeSkin(false, false, 0x123456, fond, forme);
    EXPECT_EQ(fond, 0x008000u);
}

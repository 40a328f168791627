// The rules of the plain message form: placed buttons per set, kind words and colours, the answers without
// display, the system box's style, the geometry thresholds, "\crlf\" and the 255-character title.
#include "ui/dialogs/messages/regles_message_krn.h"

#include <gtest/gtest.h>

namespace {

using BM = TBoutonMessageKrn;

// One row per button set. Places lists the expected buttons from right to left, and Gauches their
// left edges when 500 is passed. Defaut says whether the set is accepted at all; LeDefaut and
// LAnnulation are checked only for accepted sets.
struct CasBoutonsRegles {
    int Boutons;
    std::vector<BM> Places;
    std::vector<int> Gauches;
    bool Defaut;
    BM LeDefaut, LAnnulation;
};

// Ordinary buttons step left by 79: 421, 342, 263. In the row of 195 the rightmost button starts
// at 399 and the steps are 79, 101, 79, so each "for all" button takes 22 more. Sets 32, 1, 0, 9
// and 255 get no buttons, no default and no cancel.
TEST(ReglesMessageKrn, ButtonSetsArePlacedFromTheRight) {
    const CasBoutonsRegles cas[] = {
        {3, {BM::Non, BM::Oui}, {421, 342}, true, BM::Oui, BM::Non},
        {5, {BM::Annuler, BM::Oui}, {421, 342}, true, BM::Oui, BM::Annuler},
        {7, {BM::Annuler, BM::Non, BM::Oui}, {421, 342, 263}, true, BM::Oui, BM::Annuler},
        {8, {BM::Ok}, {421}, true, BM::Ok, BM::Ok},
        {12, {BM::Ok, BM::Annuler}, {421, 342}, true, BM::Ok, BM::Annuler},
        {195,
         {BM::NonPourTous, BM::Non, BM::OuiPourTous, BM::Oui},
         {399, 320, 219, 140},
         true,
         BM::Oui,
         BM::Non},
        // Bit 32: the same buttons, the default the one that keeps things as they are (No, else Cancel).
        {3 | 32, {BM::Non, BM::Oui}, {421, 342}, true, BM::Non, BM::Non},
        {5 | 32, {BM::Annuler, BM::Oui}, {421, 342}, true, BM::Annuler, BM::Annuler},
        {7 | 32, {BM::Annuler, BM::Non, BM::Oui}, {421, 342, 263}, true, BM::Non, BM::Annuler},
        {8 | 32, {BM::Ok}, {421}, true, BM::Ok, BM::Ok},
        {12 | 32, {BM::Ok, BM::Annuler}, {421, 342}, true, BM::Annuler, BM::Annuler},
        {195 | 32,
         {BM::NonPourTous, BM::Non, BM::OuiPourTous, BM::Oui},
         {399, 320, 219, 140},
         true,
         BM::Non,
         BM::Non},
        {32, {}, {}, false, BM::Ok, BM::Ok},
        {1, {}, {}, false, BM::Ok, BM::Ok},
        {0, {}, {}, false, BM::Ok, BM::Ok},
        {9, {}, {}, false, BM::Ok, BM::Ok},
        {255, {}, {}, false, BM::Ok, BM::Ok},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Boutons);
        // Every row fits the byte: the largest, 195 | 32, is 227.
        const TBoutonsMessageKrn b = BoutonsPlaces(static_cast<std::uint8_t>(c.Boutons));
        EXPECT_EQ(b.PlacesDeDroiteAGauche, c.Places);
        EXPECT_EQ(GauchesBoutonsMessage(b, 500), c.Gauches);
        EXPECT_EQ(b.AvecDefaut, c.Defaut);
        // A set has a cancel answer exactly when it has a default one, so one expected flag serves
        // both.
        EXPECT_EQ(b.AvecAnnulation, c.Defaut);
        if (c.Defaut) {
            EXPECT_EQ(b.Defaut, c.LeDefaut);
            EXPECT_EQ(b.Annulation, c.LAnnulation);
        }
    }
    // Each button's answer depends on the button alone, not on the set it was placed in.
    EXPECT_EQ(ResultatBoutonMessageKrn(BM::Oui), 6);
    EXPECT_EQ(ResultatBoutonMessageKrn(BM::Non), 7);
    EXPECT_EQ(ResultatBoutonMessageKrn(BM::Annuler), 2);
    EXPECT_EQ(ResultatBoutonMessageKrn(BM::Ok), 1);
    EXPECT_EQ(ResultatBoutonMessageKrn(BM::OuiPourTous), 10);
    EXPECT_EQ(ResultatBoutonMessageKrn(BM::NonPourTous), 9);
}

// The word depends on the set as well as the kind. Kind 0 reads "Information" with set 8, with or
// without 32, but "Confirmation" with 3 or 0; kind 3 reads "Information" even with 0. Only kind 5
// is red, and kinds 6 and 200 get no word, no icon and green.
TEST(ReglesMessageKrn, KindsGiveWordIconAndColour) {
    struct Cas {
        int Genre, Boutons;
        std::string Mot;
        TIconeMessageKrn Icone;
        QColor Couleur;
    };
    const QColor vert(0x99, 0xCC, 0x99);
    const Cas cas[] = {
        {0, 8, "Information", TIconeMessageKrn::Information, vert},
        {0, 8 | 32, "Information", TIconeMessageKrn::Information, vert},
        {0, 3, "Confirmation", TIconeMessageKrn::Information, vert},
        {0, 0, "Confirmation", TIconeMessageKrn::Information, vert},
        {1, 8, "Confirmation", TIconeMessageKrn::Confirmation, QColor(0xCC, 0x99, 0x99)},
        {2, 8, "Conseil", TIconeMessageKrn::Information, vert},
        {3, 0, "Information", TIconeMessageKrn::Information, vert},
        {4, 8, "Aide", TIconeMessageKrn::Aide, QColor(0x99, 0xCC, 0xCC)},
        {5, 8, "Alerte", TIconeMessageKrn::Aucune, QColor(0xFF, 0, 0)},
        {6, 8, "", TIconeMessageKrn::Aucune, vert},
        {200, 3, "", TIconeMessageKrn::Aucune, vert},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.Genre << "/" << c.Boutons);
        const TAspectGenreMessage a =
            AspectGenreMessage(static_cast<std::uint8_t>(c.Genre), static_cast<std::uint8_t>(c.Boutons));
        EXPECT_EQ(a.MotGenre, c.Mot);
        EXPECT_EQ(a.Icone, c.Icone);
        EXPECT_EQ(a.Couleur, c.Couleur);
    }
}

// With no box the answer is 1 for 8, 12 and 255 but 6 for 3 and 0, so the refused sets 255 and 0
// answer differently.
TEST(ReglesMessageKrn, AnswersWithoutDisplayAndSystemStyles) {
    EXPECT_EQ(ReponseSansAffichagePlain(8), 1);
    EXPECT_EQ(ReponseSansAffichagePlain(12), 1);
    EXPECT_EQ(ReponseSansAffichagePlain(255), 1);
    EXPECT_EQ(ReponseSansAffichagePlain(3), 6);
    EXPECT_EQ(ReponseSansAffichagePlain(0), 6);

    // Adding 8 to 7, 3 or 20 keeps the style: 15, 11 and 28 give the same. 12 gives 1, and every
    // other listed set gives 0.
    const std::pair<int, int> styles[] = {{7, 3},  {15, 3}, {3, 4}, {11, 4}, {20, 5}, {28, 5},
                                          {12, 1}, {8, 0},  {0, 0}, {1, 0},  {4, 0},  {16, 0}};
    for (auto [boutons, style] : styles)
        EXPECT_EQ(StyleBoiteSysteme(static_cast<std::uint8_t>(boutons)), style) << boutons;
}

TEST(ReglesMessageKrn, CrlfAndShortTitle) {
    // The input reads a, marker, b, marker, marker; each marker has its own closing backslash, so
    // the two adjacent ones give two CR LF pairs.
    EXPECT_EQ(RemplacerCrlf("a\\crlf\\b\\crlf\\\\crlf\\"), "a\r\nb\r\n\r\n");
    EXPECT_EQ(RemplacerCrlf("sans"), "sans");
    EXPECT_EQ(RemplacerCrlf("\\crlf"), "\\crlf");
    // Titles are cut to 255 characters; one of exactly 255 and an empty one come back unchanged.
    EXPECT_EQ(TitreCourt(std::string(300, 'x')), std::string(255, 'x'));
    EXPECT_EQ(TitreCourt(std::string(255, 'y')), std::string(255, 'y'));
    EXPECT_EQ(TitreCourt(""), "");
}

// The rows imply: text height = title + text + 23. The panel is that height clamped to 118..418,
// and the client is the panel plus 37. With 100 + 296 the text would need 419, so the bar shows
// and the labels are measured again at 393: 2·100 + 2·296 + 23 = 815, while panel and client stay
// at 418 and 455.
TEST(ReglesMessageKrn, GeometryThresholds) {
    struct Cas {
        int Titre, Texte;  // heights at 408
        bool Barre;
        int H, Client, Panneau;
    };
    // Heights double when the labels narrow, so that the second measure shows.
    const Cas cas[] = {
        {0, 0, false, 23, 155, 118},      {40, 54, false, 117, 155, 118},
        {40, 55, false, 118, 155, 118},   {100, 294, false, 417, 454, 417},
        {100, 295, false, 418, 455, 418}, {100, 296, true, 2 * 396 + 23, 455, 418},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.Titre << "+" << c.Texte);
        auto mesure = [](int h) { return [h](int largeur) { return largeur == 408 ? h : 2 * h; }; };
        // The first function measures the title, the second the text; both are asked again at the
        // narrower width once the bar shows.
        const TGeometrieMessageKrn g = GeometrieMessage(mesure(c.Titre), mesure(c.Texte));
        EXPECT_EQ(g.BarreVisible, c.Barre);
        EXPECT_EQ(g.LargeurLabels, c.Barre ? 393 : 408);
        EXPECT_EQ(g.HauteurTexte, c.H);
        EXPECT_EQ(g.HauteurClient, c.Client);
        EXPECT_EQ(g.HauteurPanneau, c.Panneau);
    }
}

}  // namespace

// The help-assistant box with the rich-text frame: the caption typed in design mode becomes the band's
// caption back in viewing mode; the frame is the help kind and follows the box's mode.
#include "ui/dialogs/messages/mr_fiche_editeur.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "ui/controls/panel_titre.h"
#include "ui/texte_riche/cadre_editeur.h"

namespace {

TEST(MrFicheEditeur, CaptionTypedInDesignModeBecomesTheCaption) {
    TKSMrFicheEditeur boite(nullptr, KSMConception, nullptr, QString());
    ASSERT_NE(boite.CadreEditeur(), nullptr);
    EXPECT_EQ(boite.CadreEditeur()->TypeEditeur(), KSAide);
    EXPECT_EQ(boite.Mode(), KSMConception);
    EXPECT_EQ(boite.Titre()->Color(), 0x77E4FCu);
    QLineEdit* edition = boite.EditionCaption();
    ASSERT_NE(edition, nullptr);
    EXPECT_EQ(edition->parentWidget(), boite.Titre());
    EXPECT_EQ(edition->geometry(), QRect(24, 2, boite.Titre()->width() - 32, boite.Titre()->height() - 2));

    edition->clear();
    QTest::keyClicks(edition, QStringLiteral("Aide du planning"));
    EXPECT_EQ(boite.Caption(), "Aide du planning");
    boite.SetMode(KSMVisualisation);
    EXPECT_EQ(boite.EditionCaption(), nullptr);
    EXPECT_EQ(boite.Titre()->Caption(), "Aide du planning");
    EXPECT_EQ(boite.Caption(), "Aide du planning");
    EXPECT_EQ(boite.Mode(), KSMVisualisation);
    EXPECT_EQ(boite.CadreEditeur()->Mode(), KSMVisualisation);
    EXPECT_EQ(boite.Boutons(), TKSBDBoutons{KSBFermer});
}

}  // namespace

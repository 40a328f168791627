// The memo entry dialog on the offscreen platform: each SaisirMemo runs its nested loop while the modal
// pilot types into the window with the test library; the caller's answer and text are checked.
#include "ui/navigation/fiche_memo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/controls/skinnes/memo_skin.h"
#include "ui/dialogs/messages/pilote_modal_test.h"
#include "ui/module_francais_essai_test.h"

namespace {

// Turns the widget the modal pilot hands over into the memo window; throwing instead of returning
// a null reference makes a step fail at once when the window shown is not a TFicheMemo.
TFicheMemo& FicheMemoEssai(QWidget& Fenetre) {
    auto* fiche = dynamic_cast<TFicheMemo*>(&Fenetre);
    if (fiche == nullptr) throw std::runtime_error("not the memo window");
    return *fiche;
}

// The remembered size lasts for the whole process, so each test starts and ends at 539 x 155;
// otherwise a test that resizes the window would move where the next test opens it. TearDown also
// checks the pilot's own counters once every step has run.
class FicheMemo : public testing::Test {
  protected:
    void SetUp() override { TFicheMemo::DefinirTailleMemorisee(QSize(539, 155)); }
    void TearDown() override {
        EXPECT_EQ(Pilote.Inattendues(), 0);
        EXPECT_TRUE(Pilote.Termine());
        TFicheMemo::DefinirTailleMemorisee(QSize(539, 155));
    }
    // The French test module supplies the translated label and button captions that the first test
    // compares.
    TModuleFrancaisEssai Module;
    TPiloteModal Pilote;
};

// The starting text ends with CR LF, so Ctrl+End puts the caret on the second line: "ab", a
// Shift+Return line break, "cd", then keypad Enter (Key_Enter with KeypadModifier) validates like
// Return, giving "début\r\nab\r\ncd" once stored.
TEST_F(FicheMemo, EnterValidatesAndShiftEnterStartsALine) {
    QString texte = QStringLiteral("d\u00E9but\r\n");
    Pilote.Ajouter([](QWidget& w) {
        TFicheMemo& f = FicheMemoEssai(w);
        EXPECT_TRUE(f.MemoTexte->hasFocus());
        EXPECT_EQ(f.LabelMemo->text(), QStringLiteral("Remarque :"));
        EXPECT_EQ(f.LabelRetourALaLigne->text(),
                  QStringLiteral("Pour ins\u00E9rer un retour \u00E0 la ligne taper Shift + Entr\u00E9e"));
        EXPECT_EQ(f.BtnValider->Caption(), QStringLiteral("Valider"));
        EXPECT_EQ(f.BtnAnnule->Caption(), QStringLiteral("Annuler"));
        QTest::keyClick(f.MemoTexte, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(f.MemoTexte, QStringLiteral("ab"));
        QTest::keyClick(f.MemoTexte, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(f.MemoTexte, QStringLiteral("cd"));
        QTest::keyClick(f.MemoTexte, Qt::Key_Enter, Qt::KeypadModifier);
    });
    // Left and Top are both 0, so the window is centred, and LongueurMax 0 sets no bound.
    EXPECT_TRUE(SaisirMemo(QStringLiteral("Cours"), QStringLiteral("Remarque :"), 0, true, texte, 0, 0));
    EXPECT_EQ(texte, QStringLiteral("d\u00E9but\r\nab\r\ncd"));
}

// Three separate runs, each driven by one pilot step; none validates, so each answers False and
// texte still holds "garder" after all three even though "xyz" was typed twice.
TEST_F(FicheMemo, CancellingLeavesTheTextEitherWay) {
    const QString avant = QStringLiteral("garder");
    QString texte = avant;
    // Escape in the memo, then the Annuler button, then the band's close button.
    Pilote.Ajouter([](QWidget& w) {
        TFicheMemo& f = FicheMemoEssai(w);
        QTest::keyClicks(f.MemoTexte, QStringLiteral("xyz"));
        QTest::keyClick(f.MemoTexte, Qt::Key_Escape);
    });
    EXPECT_FALSE(SaisirMemo(QStringLiteral("T"), QStringLiteral("L"), 0, true, texte, 0, 0));
    Pilote.Ajouter([](QWidget& w) {
        TFicheMemo& f = FicheMemoEssai(w);
        QTest::keyClicks(f.MemoTexte, QStringLiteral("xyz"));
        QTest::mouseClick(f.BtnAnnule, Qt::LeftButton);
    });
    EXPECT_FALSE(SaisirMemo(QStringLiteral("T"), QStringLiteral("L"), 0, true, texte, 0, 0));
    // Closing the window directly gives result 0, which SaisirMemo also reports as False.
    Pilote.Ajouter([](QWidget& w) { w.close(); });
    EXPECT_FALSE(SaisirMemo(QStringLiteral("T"), QStringLiteral("L"), 0, true, texte, 0, 0));
    EXPECT_EQ(texte, avant);
}

// With Modifiable False, the memo and Valider are disabled and the focus falls to Annuler; Return
// is sent to the window itself and must not validate, so the answer is False and the text is
// unchanged.
TEST_F(FicheMemo, ReadOnlyFocusesAnnulerAndEnterDoesNotValidate) {
    QString texte = QStringLiteral("lecture seule");
    Pilote.Ajouter([](QWidget& w) {
        TFicheMemo& f = FicheMemoEssai(w);
        EXPECT_FALSE(f.MemoTexte->isEnabled());
        EXPECT_FALSE(f.BtnValider->isEnabled());
        EXPECT_TRUE(f.BtnAnnule->hasFocus());
        EXPECT_EQ(f.MemoTexte->toPlainText(), QStringLiteral("lecture seule"));
        QTest::keyClick(&f, Qt::Key_Return);
    });
    EXPECT_FALSE(SaisirMemo(QStringLiteral("T"), QStringLiteral("L"), 0, false, texte, 0, 0));
    EXPECT_EQ(texte, QStringLiteral("lecture seule"));
}

// The first opening uses the 539 x 155 set by SetUp; the resize to 700 x 320 is stored when the
// window hides after Escape, so the second opening starts there and the remembered size still
// holds it afterwards.
TEST_F(FicheMemo, OpensAgainAtTheSizeTheUserGaveIt) {
    QString texte;
    QSize premiere, seconde;
    Pilote.Ajouter([&premiere](QWidget& w) {
        premiere = w.size();
        w.resize(700, 320);
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    SaisirMemo(QStringLiteral("T"), QStringLiteral("L"), 0, true, texte, 0, 0);
    Pilote.Ajouter([&seconde](QWidget& w) {
        seconde = w.size();
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    SaisirMemo(QStringLiteral("T"), QStringLiteral("L"), 0, true, texte, 0, 0);
    EXPECT_EQ(premiere, QSize(539, 155));
    EXPECT_EQ(seconde, QSize(700, 320));
    EXPECT_EQ(TFicheMemo::TailleMemorisee(), QSize(700, 320));
}

// Left 40 and Top 30 are not 0, so the window is placed exactly there. The minimum height is
// everything outside the memo plus 40. Resizing to 10 x 10 is clamped so that the memo keeps 40
// pixels and the button panel keeps the label's width plus its two 8-pixel borders. The grip's
// corner is one pixel inside the form border because QRect::bottomRight is inclusive.
TEST_F(FicheMemo, PlacedWhereAskedAndNeverSmallerThanItsMinimum) {
    QString texte;
    TFicheMemo::DefinirTailleMemorisee(QSize(600, 300));
    Pilote.Ajouter([](QWidget& w) {
        TFicheMemo& f = FicheMemoEssai(w);
        EXPECT_EQ(f.pos(), QPoint(40, 30));
        // The memo keeps 40 pixels, the help label stays whole.
        const int horsMemo = f.height() - f.MemoTexte->height();
        EXPECT_EQ(f.minimumHeight(), horsMemo + 40);
        f.resize(10, 10);
        EXPECT_GE(f.MemoTexte->height(), 40);
        EXPECT_GE(f.PanelBoutons->width(), f.LabelRetourALaLigne->sizeHint().width() + 16);
        // The grip stays in the bottom-right corner.
        EXPECT_EQ(f.ImageResize->geometry().bottomRight(),
                  QPoint(f.width() - f.BorderWidth() - 1, f.height() - f.BorderWidth() - 1));
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    SaisirMemo(QStringLiteral("T"), QStringLiteral("L"), 40, true, texte, 0, 30);
}

// Each case starts from Depart, moves to the end, types Tape and validates with a plain Return.
// "ab\r\n" already counts 4 of a bound of 5, so only "c" fits; "abcdefgh" with a bound of 4 comes
// back as "abcd" because validation returns the memo's cut content.
TEST_F(FicheMemo, TheMaximumLengthCountsLineBreaksAsStored) {
    struct Cas {
        const char* Nom;
        const char* Depart;
        const char* Tape;
        int Max;
        const char* Attendu;
    } cas[] = {
        {"typing stops at the bound", "", "abcdefg", 5, "abcde"},
        {"a line break counts two", "ab\r\n", "cdef", 5, "ab\r\nc"},
        {"a longer text is shown cut", "abcdefgh", "", 4, "abcd"},
        {"no bound", "ab", "cdefgh", 0, "abcdefgh"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        QString texte = QString::fromUtf8(c.Depart);
        // The step captures c by reference; this is sound because the step runs inside the
        // SaisirMemo call of the same iteration.
        Pilote.Ajouter([&c](QWidget& w) {
            TFicheMemo& f = FicheMemoEssai(w);
            QTest::keyClick(f.MemoTexte, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(f.MemoTexte, QString::fromUtf8(c.Tape));
            QTest::keyClick(f.MemoTexte, Qt::Key_Return);
        });
        EXPECT_TRUE(SaisirMemo(QStringLiteral("T"), QStringLiteral("L"), 0, true, texte, c.Max, 0));
        EXPECT_EQ(texte.toStdString(), c.Attendu);
    }
}

// CR LF, a lone CR and a lone LF all become LF for display, and LF becomes CR LF again for
// storage, so "a\nb" counts 4. MinimumMemo: the panel is 535 wide and needs 300 + 16, so the
// window can lose 535 - 316 = 219 of its 539 (width 320); the height is 155 - 60 + 40 = 135.
TEST(FicheMemoTextes, LineBreaksBetweenTheCallerAndTheWindow) {
    EXPECT_EQ(TexteMemoAffiche(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a\nb\nc\nd"));
    EXPECT_EQ(TexteMemoStocke(QStringLiteral("a\nb")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(LongueurMemoStockee(QStringLiteral("a\nb")), 4);
    EXPECT_EQ(MinimumMemo(QSize(539, 155), 60, 300, 8, 535), QSize(300 + 539 + 16 - 535, 155 - 60 + 40));
}

}  // namespace

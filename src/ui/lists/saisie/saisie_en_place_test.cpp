// The in-place entry fields on the offscreen platform: each entry runs its nested loop while a timer types
// into the field with the test library, and the table checks what the caller gets back (validated or not,
// the text, the kind of key). A small list widget stands for the list grid: it gives the cell rectangles
// and, as the grid does, a press on it while an entry is open only ends that entry.
#include "ui/lists/saisie/saisie_en_place.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/text/texte_nombre.h"
#include "platform/application_plateforme.h"
#include "platform/attente_test.h"
#include "ui/lists/liste_saisie.h"
#include "ui/lists/saisie/champs_saisie.h"
#include "ui/lists/saisie/placement_saisie.h"
#include "ui/lists/saisie_en_cours.h"

namespace {

// Stands in for the list grid: a plain widget that is its own list widget, with a fixed grid of
// cells, a cell font of its own, and a press handler that ends an open entry the way the grid's
// does.
class TListeEssaiSaisie final : public QWidget, public IListeSaisie {
  public:
    // StrongFocus lets setFocus and clicks give it the focus, so the tests can check that the
    // focus comes back to it after an entry.
    explicit TListeEssaiSaisie(QWidget* Parent) : QWidget(Parent) {
        setFocusPolicy(Qt::StrongFocus);
        Police = font();
        // The cell font the field must take; the cell test compares the field's font with Police.
        Police.setPointSize(11);
    }
    // Returning this makes the fields children of this widget, which the checks through
    // findChildren and parentWidget rely on.
    QWidget* WidgetListe() override { return this; }
    // Cells of 60 x 18; a negative row is a row scrolled out of view.
    QRect RectangleCellules(int Colonne, int Ligne) const override {
        if (Ligne < 0) return {};
        // Worked: column 1, row 2 gives x 60, y 36, 60 by 18, the cell that the table's cell
        // entries open over.
        return {Colonne * 60, Ligne * 18, 60, 18};
    }
    QFont PoliceCellules() const override { return Police; }

    QFont Police;
    // Counts only presses that came while no entry was open; every press in the text table lands
    // on an open entry, so it must stay 0.
    int PressionsTraitees = 0;

  protected:
    void mousePressEvent(QMouseEvent*) override {
        // TerminerSaisie answers True only when an entry was open: such a press only validates it
        // (or cancels a required empty one) and is not counted.
        if (TerminerSaisie(false)) return;
        ++PressionsTraitees;
    }
};

void Taper(QLineEdit& Champ, const char* Texte) {
    // keyClicks sends one key press and release per character, so the field's filters, masks and
    // length limit apply as they do to typing.
    QTest::keyClicks(&Champ, QString::fromUtf8(Texte));
}

void Touche(QLineEdit& Champ, Qt::Key Code, Qt::KeyboardModifiers Modificateurs = {}) {
    QTest::keyClick(&Champ, Code, Modificateurs);
}

void Vider(QLineEdit& Champ) {
    // Selecting all and pressing Delete empties the field through its key handling rather than by
    // setting its text.
    Champ.selectAll();
    Touche(Champ, Qt::Key_Delete);
}

// The spin buttons among a widget's children (the class has no meta-object of its own).
std::vector<TBoutonSpinSaisie*> BoutonsSpin(QWidget& Parent) {
    std::vector<TBoutonSpinSaisie*> spins;
    // findChildren searches at any depth, so a spin button placed on a child of Parent is found
    // too.
    for (QWidget* enfant : Parent.findChildren<QWidget*>())
        if (auto* spin = dynamic_cast<TBoutonSpinSaisie*>(enfant)) spins.push_back(spin);
    return spins;
}

// A caller's routine: Down ends the entry when the caret stands after the last character.
bool ValidationFlecheBasEnFin(int Touche, Qt::KeyboardModifiers, bool, TypeToucheDeValidation& Genre,
                              bool CurseurALaFin) {
    // False for any other key, or for Down away from the end, leaves the entry open; Genre is set
    // only when the routine ends the entry.
    if (Touche != Qt::Key_Down || !CurseurALaFin) return false;
    Genre = tvFlecheBas;
    return true;
}

// Each test gets a new window of 320 by 230: the list over the top 180 pixels (ten rows of 18) and
// another line edit below it, the target of clicks that take the focus away.
class SaisieEnPlace : public testing::Test {
  protected:
    void SetUp() override {
        // Runs in SetUp and again in TearDown, around tests such as the one that asks the
        // application to end.
        Plateforme.Reprendre();
        // Without it EntreeEnCours and TerminerSaisie keep answering False, and the list's press
        // handler would count every press.
        InstallerChampsSaisie();
        // The decimal separator is global: it is saved here, set to ',' for the cases that assume
        // it, and put back in TearDown.
        SeparateurAvant = detail::SeparateurDecimal();
        detail::SetSeparateurDecimal(',');
        Fenetre.resize(320, 230);
        Liste = new TListeEssaiSaisie(&Fenetre);
        Liste->setGeometry(0, 0, 320, 180);
        Autre = new QLineEdit(&Fenetre);
        Autre->setGeometry(0, 190, 100, 22);
        Fenetre.show();
        Fenetre.activateWindow();
        // The key and mouse events and the focus checks need the window active; the assertion
        // stops the test otherwise.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Fenetre, attente_essais::kPlafondMs));
        // The list holds the focus before any entry, so there is a widget for the focus to return
        // to.
        Liste->setFocus();
        // An entry the test fails to end must not hang the program.
        Securite.setSingleShot(true);
        // The timer covers the whole test, not each entry: cancelling lets the stuck nested loop
        // return, so the test's checks still run.
        QObject::connect(&Securite, &QTimer::timeout, [] {
            ADD_FAILURE() << "the entry was still open";
            TerminerSaisie(true);
        });
        Securite.start(5000);
    }
    void TearDown() override {
        Securite.stop();
        detail::SetSeparateurDecimal(SeparateurAvant);
        Plateforme.Reprendre();
    }

    // Runs Actions on the open field once the entry's loop runs.
    void Pendant(std::function<void(QLineEdit&)> Actions) {
        // Posted with a zero delay before the caller starts the entry, so it fires inside the
        // entry's nested loop, once the field exists; Fenetre as context drops it if the window is
        // gone.
        QTimer::singleShot(0, &Fenetre, [Actions] {
            QLineEdit* champ = ChampSaisieOuvert();
            // No field open when it fires means the entry ended, or never opened, before the
            // actions could run.
            if (champ == nullptr) {
                ADD_FAILURE() << "no field open";
                return;
            }
            Actions(*champ);
        });
    }

    // The point (5, 5) lies in the first cell of the list, or near the corner of the other field.
    void Cliquer(QWidget* Cible) { QTest::mouseClick(Cible, Qt::LeftButton, {}, QPoint(5, 5)); }

    plateforme::TApplicationPlateforme& Plateforme = *plateforme::TApplicationPlateforme::Instance();
    QWidget Fenetre;
    TListeEssaiSaisie* Liste = nullptr;
    QLineEdit* Autre = nullptr;
    QTimer Securite;
    // Only a default; SetUp overwrites it with the separator in place before the test.
    char SeparateurAvant = '.';
};

// Which of the three text entry functions a table case calls.
enum class EVarianteTexte { Cellule, MotDePasse, Rectangle };

// One row of the text table: the inputs, the actions typed into the open field, then the expected
// answer, text and kind of key.
struct CasSaisieTexte {
    const char* Nom;
    EVarianteTexte Variante;
    const char* Initial;
    bool Requis;
    bool SelectionnerTout;
    int TypeDonnee;
    int LongueurMax;
    TRoutineValidation Validation;
    std::function<void(QLineEdit&)> Actions;
    bool Resultat;
    const char* Texte;
    TypeToucheDeValidation Genre;
};

TEST_F(SaisieEnPlace, TextEntriesEndAsTheirKeysAndFocusSay) {
    using V = EVarianteTexte;
    // Types a character before Escape so the field's text differs from the caller's, showing that
    // a cancelled entry does not copy it back.
    const auto echap = [](QLineEdit& c) {
        Taper(c, "x");
        Touche(c, Qt::Key_Escape);
    };
    const CasSaisieTexte cas[] = {
        {"Escape cancels and leaves the text (cell)", V::Cellule, "Dupont", false, false, tdsTexte, 30,
         nullptr, echap, false, "Dupont", tvAucune},
        {"Escape cancels and leaves the text (password)", V::MotDePasse, "Dupont", false, false, tdsTexte, 30,
         nullptr, echap, false, "Dupont", tvAucune},
        {"Escape cancels and leaves the text (rectangle)", V::Rectangle, "Dupont", false, false, tdsTexte, 30,
         nullptr, echap, false, "Dupont", tvAucune},
        {"Enter validates the trimmed text", V::Cellule, "", false, false, tdsTexte, 30, nullptr,
         [](QLineEdit& c) {
             // Leading and trailing spaces are trimmed: '  Durand ' comes back as 'Durand'.
             Taper(c, "  Durand ");
             Touche(c, Qt::Key_Return);
         },
         true, "Durand", tvRetour},
        {"keys typed after Enter, before the field closes, change nothing", V::Cellule, "", false, false,
         tdsTexte, 30, &ValidationParRetourEtTabulation,
         [](QLineEdit& c) {
             Taper(c, "a");
             Touche(c, Qt::Key_Return);
             // The b and the Tab come after the entry ended with Return, so the answer stays 'a'
             // with tvRetour.
             Taper(c, "b");
             Touche(c, Qt::Key_Tab);
         },
         true, "a", tvRetour},
        {"the keypad's Enter validates too", V::Rectangle, "a", false, false, tdsTexte, 30, nullptr,
         [](QLineEdit& c) { Touche(c, Qt::Key_Enter, Qt::KeypadModifier); }, true, "a", tvRetour},
        {"a required field ignores Enter while empty", V::Rectangle, "", true, false, tdsTexte, 30, nullptr,
         [](QLineEdit& c) {
             // Two spaces trim to empty, so Return is ignored and the entry stays open; the 'a'
             // typed after them gives '  a', trimmed to 'a'.
             Taper(c, "  ");
             Touche(c, Qt::Key_Return);
             Taper(c, "a");
             Touche(c, Qt::Key_Return);
         },
         true, "a", tvRetour},
        {"a required field emptied and left by a click elsewhere is cancelled", V::Cellule, "Martin", true,
         false, tdsTexte, 30, nullptr,
         [this](QLineEdit& c) {
             // Emptied, then left by a click on the other field: a required empty text is never
             // validated, so the entry is cancelled and 'Martin' kept.
             Vider(c);
             Cliquer(Autre);
         },
         false, "Martin", tvAucune},
        {"a field left by a click elsewhere is validated without a kind", V::Cellule, "a", false, false,
         tdsTexte, 30, nullptr,
         [this](QLineEdit& c) {
             // The caret starts before the text, so b goes in front of 'a' and the result is 'ba';
             // the focus loss gives tvAucune.
             Taper(c, "b");
             Cliquer(Autre);
         },
         true, "ba", tvAucune},
        {"Tab with the Enter-and-Tab routine validates forward", V::Cellule, "x", false, false, tdsTexte, 30,
         &ValidationParRetourEtTabulation, [](QLineEdit& c) { Touche(c, Qt::Key_Tab); }, true, "x",
         tvTabulationAvant},
        {"Tab with the Enter-only routine moves the focus and validates without a kind", V::Cellule, "x",
         false, false, tdsTexte, 30, &ValidationParRetour, [](QLineEdit& c) { Touche(c, Qt::Key_Tab); }, true,
         "x", tvAucune},
        {"a required empty field ignores an accepted Tab and keeps the focus", V::Rectangle, "", true, false,
         tdsTexte, 30, &ValidationParRetourEtTabulation,
         [](QLineEdit& c) {
             Touche(c, Qt::Key_Tab);
             // The Tab is a key the routine accepts, yet the required empty text keeps the entry
             // open and the focus in the field.
             EXPECT_TRUE(c.hasFocus());
             Touche(c, Qt::Key_Escape);
         },
         false, "", tvAucune},
        {"the password variant shows a star for each character", V::MotDePasse, "", false, false, tdsTexte,
         30, nullptr,
         [](QLineEdit& c) {
             Taper(c, "secret");
             // displayText shows the stars while text() keeps 'secret', which is what the caller
             // gets.
             EXPECT_EQ(c.displayText(), QStringLiteral("******"));
             Touche(c, Qt::Key_Return);
         },
         true, "secret", tvRetour},
        {"select all on focus: typing replaces the text", V::Cellule, "abc", false, true, tdsTexte, 30,
         nullptr,
         [](QLineEdit& c) {
             // The whole 'abc' is selected when the field gets the focus, so the typed z replaces
             // it.
             Taper(c, "z");
             Touche(c, Qt::Key_Return);
         },
         true, "z", tvRetour},
        {"without it the caret starts before the text", V::Rectangle, "abc", false, false, tdsTexte, 30,
         nullptr,
         [](QLineEdit& c) {
             // Without selection the caret stands at the start: z goes before 'abc'.
             Taper(c, "z");
             Touche(c, Qt::Key_Return);
         },
         true, "zabc", tvRetour},
        {"the maximum length", V::Rectangle, "", false, false, tdsTexte, 3, nullptr,
         [](QLineEdit& c) {
             // With LongueurMax 3 only the first three of the six characters are taken.
             Taper(c, "abcdef");
             Touche(c, Qt::Key_Return);
         },
         true, "abc", tvRetour},
        {"data type 6 takes a signed whole number", V::Cellule, "", false, false, tdsEntier, 30, nullptr,
         [](QLineEdit& c) {
             // The letter a and the second '-' are refused; the first '-' and the digits give
             // '-123'.
             Taper(c, "-1a2-3");
             Touche(c, Qt::Key_Return);
         },
         true, "-123", tvRetour},
        {"data type 5 takes a port", V::Cellule, "", false, false, tdsEntierNonSigne16, 30, nullptr,
         [](QLineEdit& c) {
             // The '-' is refused, and so is the last 0, as 70000 would pass 65535, the top of a
             // 16-bit unsigned value; 7000 remains.
             Taper(c, "-70000");
             Touche(c, Qt::Key_Return);
         },
         true, "7000", tvRetour},
        {"a caller's routine sees where the caret stands", V::Cellule, "ab", false, false, tdsTexte, 30,
         &ValidationFlecheBasEnFin,
         [](QLineEdit& c) {
             // The first Down comes with the caret at the start, so the routine returns false;
             // after End the second Down ends the entry with tvFlecheBas.
             Touche(c, Qt::Key_Down);
             Touche(c, Qt::Key_End);
             Touche(c, Qt::Key_Down);
         },
         true, "ab", tvFlecheBas},
        {"a press on the list validates the open field", V::Cellule, "a", false, false, tdsTexte, 30, nullptr,
         [this](QLineEdit&) { Cliquer(Liste); }, true, "a", tvAucune},
        {"a press on the list cancels a required empty field", V::MotDePasse, "a", true, false, tdsTexte, 30,
         nullptr,
         [this](QLineEdit& c) {
             Vider(c);
             // The press on the list ends the entry from outside; with the required text emptied
             // that ending is a cancel, leaving 'a'.
             Cliquer(Liste);
         },
         false, "a", tvAucune},
    };
    // The cases run one after another in the same window; SCOPED_TRACE names the failing case.
    for (const CasSaisieTexte& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Some cases move the focus to the other field, so the list takes it back before each
        // entry.
        Liste->setFocus();
        Pendant(c.Actions);
        QString texte = QString::fromUtf8(c.Initial);
        // Starting from tvRetour shows that the cases expecting tvAucune had the kind written by
        // the entry.
        TypeToucheDeValidation genre = tvRetour;
        bool resultat = false;
        switch (c.Variante) {
            case EVarianteTexte::Cellule:
                resultat = SaisirTexteDansCellule(*Liste, c.TypeDonnee, 1, texte, genre, c.Validation,
                                                  c.Requis, c.SelectionnerTout, c.LongueurMax, 2);
                break;
            case EVarianteTexte::MotDePasse:
                resultat = SaisirMotDePasseDansCellule(*Liste, c.TypeDonnee, 1, texte, genre, c.Validation,
                                                       c.Requis, c.LongueurMax, 2);
                break;
            case EVarianteTexte::Rectangle:
                resultat =
                    SaisirTexteDansRectangle(*Liste, c.TypeDonnee, QRect(10, 100, 120, 20), texte, genre,
                                             c.Validation, true, c.Requis, c.SelectionnerTout, c.LongueurMax);
                break;
        }
        EXPECT_EQ(resultat, c.Resultat);
        EXPECT_EQ(texte, QString::fromUtf8(c.Texte));
        EXPECT_EQ(genre, c.Genre);
        // Once the call has returned, no entry is open and no field is left for the next case.
        EXPECT_FALSE(EntreeEnCours());
        EXPECT_EQ(ChampSaisieOuvert(), nullptr);
    }
    // Every press in the table came while a field was open, so TerminerSaisie took each one.
    EXPECT_EQ(Liste->PressionsTraitees, 0);
    // After the 21 entries no line edit is left among the list's children.
    EXPECT_TRUE(Liste->findChildren<QLineEdit*>().isEmpty());
}

struct CasSaisieNombre {
    const char* Nom;
    const char* Initial;
    bool Negatif;
    const char* Masque;
    char Separateur;
    bool Requis;
    std::function<void(QLineEdit&)> Actions;
    bool Resultat;
    const char* Texte;
};

TEST_F(SaisieEnPlace, NumberEntriesFollowTheSignTheMaskAndTheSeparator) {
    // Builds the actions of a case that types Tape and then validates with Return.
    const auto valider = [](const char* Tape) {
        return [Tape](QLineEdit& c) {
            Taper(c, Tape);
            Touche(c, Qt::Key_Return);
        };
    };
    const CasSaisieNombre cas[] = {
        {"'-' is ignored without negatives", "", false, "", ',', false, valider("-12"), true, "12"},
        {"'-' is typed with negatives", "", true, "", ',', false, valider("-12"), true, "-12"},
        {"'.' typed enters the locale's separator", "", false, "99.99", ',', false,
         [](QLineEdit& c) {
             // With the mask 99.99 and the separator ',', the typed '.' shows as ',' in the field.
             Taper(c, "3.25");
             EXPECT_EQ(c.text(), QStringLiteral("3,25"));
             Touche(c, Qt::Key_Return);
         },
         true, "3,25"},
        {"with the separator '.', the result's first comma becomes it", "1,5", false, "", '.', false,
         valider(""), true, "1.5"},
        {"the mask bounds the digits", "", false, "9999", ',', false, valider("123456"), true, "1234"},
        {"Escape cancels and leaves the text", "42", false, "", ',', false,
         [](QLineEdit& c) {
             // The typed 7 is dropped by Escape: the caller keeps '42'.
             Taper(c, "7");
             Touche(c, Qt::Key_Escape);
         },
         false, "42"},
        {"a required empty number ignores Enter", "", false, "", ',', true,
         [](QLineEdit& c) {
             // Without negatives the '-' is ignored and the field stays empty, so Return is
             // refused for the required entry and Escape then cancels it.
             Taper(c, "-");
             Touche(c, Qt::Key_Return);
             Touche(c, Qt::Key_Escape);
         },
         false, ""},
    };
    for (const CasSaisieNombre& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Each case sets its own separator; TearDown puts back the one saved in SetUp.
        detail::SetSeparateurDecimal(c.Separateur);
        Pendant(c.Actions);
        QString texte = QString::fromUtf8(c.Initial);
        TypeToucheDeValidation genre = tvAucune;
        // Every number case uses tdsEntier, no select-all and no spin button; the kind of key is
        // not checked here.
        EXPECT_EQ(
            SaisirNombreDansRectangle(*Liste, tdsEntier, QRect(10, 100, 80, 20), c.Negatif, texte, genre,
                                      nullptr, c.Requis, false, false, QString::fromLatin1(c.Masque)),
            c.Resultat);
        EXPECT_EQ(texte, QString::fromUtf8(c.Texte));
    }
}

TEST_F(SaisieEnPlace, TheSpinButtonStepsTheNumberWithoutTakingTheFocus) {
    const QRect rectangle(10, 100, 80, 20);
    Pendant([&](QLineEdit& c) {
        // PlacerSpin splits the rectangle between the field and the spin button; the test checks
        // that the entry uses the same split.
        const TPlacementSpin placement = PlacerSpin(rectangle);
        EXPECT_EQ(c.geometry(), placement.Champ);
        // With a spin button the shown text is selected, here the initial '5'.
        EXPECT_EQ(c.selectedText(), QStringLiteral("5"));
        const std::vector<TBoutonSpinSaisie*> spins = BoutonsSpin(*Liste);
        // A failed ASSERT leaves only this lambda: the entry then stays open until the safety
        // timer cancels it.
        ASSERT_EQ(spins.size(), 1u);
        TBoutonSpinSaisie* spin = spins.front();
        EXPECT_EQ(spin->geometry(), placement.Spin);
        // Two clicks on the upper end and one on the lower end step 5 to 7 and back to 6, the text
        // the caller gets.
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(2, spin->height() - 2));
        // The clicks on the spin button leave the focus in the field and the entry open.
        EXPECT_TRUE(c.hasFocus());
        EXPECT_TRUE(EntreeEnCours());
        Touche(c, Qt::Key_Return);
    });
    QString texte = QStringLiteral("5");
    TypeToucheDeValidation genre = tvAucune;
    EXPECT_TRUE(SaisirNombreDansRectangle(*Liste, tdsEntierNonSigne16, rectangle, false, texte, genre,
                                          nullptr, false, false, true, QString()));
    EXPECT_EQ(texte, QStringLiteral("6"));
    EXPECT_EQ(genre, tvRetour);
    EXPECT_TRUE(BoutonsSpin(*Liste).empty());
}

TEST_F(SaisieEnPlace, TheCellFieldLiesOverTheCellInTheListFontAndGivesTheFocusBack) {
    // Row 2 of column 1 is the cell (60, 36, 60, 18), and the field lies one pixel narrower and
    // shorter, at 59 by 17; row -1 is out of view, an empty cell.
    const struct {
        int Ligne;
        QRect Champ;
    } cas[] = {{2, QRect(60, 36, 59, 17)}, {-1, QRect(0, 0, 320, 0)}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Ligne);
        Pendant([&](QLineEdit& champ) {
            // For the row out of view only the top-left corner and the list's width of 320 are
            // checked.
            if (c.Champ.height() > 0)
                EXPECT_EQ(champ.geometry(), c.Champ);
            else
                EXPECT_EQ(champ.geometry().topLeft(), QPoint(0, 0)) << "a cell out of view: top of the list";
            EXPECT_EQ(champ.width(), c.Champ.width());
            EXPECT_FALSE(champ.hasFrame());
            EXPECT_EQ(champ.textMargins(), QMargins(kMargeTexteSaisie, 0, kMargeTexteSaisie, 0));
            EXPECT_EQ(champ.font(), Liste->Police);
            EXPECT_TRUE(champ.hasFocus());
            EXPECT_TRUE(champ.isVisible());
            EXPECT_TRUE(EntreeEnCours());
            Touche(champ, Qt::Key_Return);
        });
        QString texte = QStringLiteral("a");
        TypeToucheDeValidation genre = tvAucune;
        EXPECT_TRUE(
            SaisirTexteDansCellule(*Liste, tdsTexte, 1, texte, genre, nullptr, false, false, 30, c.Ligne));
        // The focus the list had before the entry comes back to it once the entry ends by Return.
        EXPECT_TRUE(Liste->hasFocus());
    }
    // With both entries over, TerminerSaisie finds nothing to end, whether asked to validate or to
    // cancel.
    EXPECT_FALSE(TerminerSaisie(false));
    EXPECT_FALSE(TerminerSaisie(true));
}

TEST_F(SaisieEnPlace, ARectangleEntryWhileAnotherIsOpenValidatesItAndAnswersFalse) {
    Pendant([](QLineEdit& c) {
        Taper(c, "abc");
        QString autre = QStringLiteral("garde");
        TypeToucheDeValidation genre = tvRetour;
        // The first field is a child of Liste, so the second entry is asked over the same control;
        // it validates the first and answers at once.
        EXPECT_FALSE(SaisirNombreDansRectangle(*c.parentWidget(), tdsEntier, QRect(0, 0, 50, 20), false,
                                               autre, genre, nullptr, false, false, false, QString()));
        EXPECT_EQ(autre, QStringLiteral("garde"));
        // The kind is set to tvAucune though it came in as tvRetour, and the text is left as
        // 'garde'.
        EXPECT_EQ(genre, tvAucune);
        // Validated already: asking now to cancel it changes nothing.
        EXPECT_TRUE(TerminerSaisie(true));
    });
    QString texte;
    TypeToucheDeValidation genre = tvRetour;
    EXPECT_TRUE(SaisirTexteDansRectangle(*Liste, tdsTexte, QRect(10, 100, 120, 20), texte, genre, nullptr,
                                         false, false, false, 0));
    // The first entry comes back validated from outside: the typed 'abc', with no kind of key.
    EXPECT_EQ(texte, QStringLiteral("abc"));
    EXPECT_EQ(genre, tvAucune);
}

TEST_F(SaisieEnPlace, AnExceptionWhileAFieldIsOpenEndsItAndTheListStaysUsable) {
    std::vector<std::string> vues;
    // The handler records the text of each exception it receives.
    Plateforme.SetGestionnaireException(
        [&vues](std::exception_ptr e) { vues.push_back(plateforme::TexteException(e)); });
    Pendant([this](QLineEdit& c) {
        Taper(c, "b");
        // The posted call throws inside the nested loop; the handler set before the entry receives
        // 'panne' and the entry ends, not validated.
        Plateforme.PosterAppel([] { throw std::runtime_error("panne"); });
    });
    QString texte = QStringLiteral("a");
    TypeToucheDeValidation genre = tvAucune;
    EXPECT_FALSE(SaisirTexteDansCellule(*Liste, tdsTexte, 0, texte, genre, nullptr, false, false, 30, 0));
    EXPECT_EQ(texte, QStringLiteral("a"));
    EXPECT_EQ(vues, std::vector<std::string>{"panne"});
    // The handler in place before the entry is back.
    Plateforme.TraiterException(std::make_exception_ptr(std::runtime_error("apres")));
    // The second exception reaches the same handler after the entry, which shows it was put back.
    EXPECT_EQ(vues.size(), 2u);
    // A new entry on the same list still opens and validates.
    Pendant([](QLineEdit& c) { Touche(c, Qt::Key_Return); });
    EXPECT_TRUE(SaisirTexteDansCellule(*Liste, tdsTexte, 0, texte, genre, nullptr, false, false, 30, 0));
    // The handler captures vues, a local of this test, by reference, so it is removed before vues
    // goes away.
    Plateforme.SetGestionnaireException(nullptr);
}

TEST_F(SaisieEnPlace, EscapeAndEnterStayInTheFieldAndNeverReachTheWindowsShortcuts) {
    int declenches = 0;
    for (QKeySequence touche : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Return)}) {
        // Shortcuts on the window for Escape and Return, each counting its activations; they live
        // as long as the window.
        auto* raccourci = new QShortcut(touche, &Fenetre);
        QObject::connect(raccourci, &QShortcut::activated, [&declenches] { ++declenches; });
    }
    for (Qt::Key touche : {Qt::Key_Escape, Qt::Key_Return}) {
        Pendant([touche](QLineEdit& c) { Touche(c, touche); });
        QString texte = QStringLiteral("a");
        TypeToucheDeValidation genre = tvAucune;
        // Escape cancels and Return validates, each ending the entry inside the field.
        EXPECT_EQ(SaisirTexteDansCellule(*Liste, tdsTexte, 0, texte, genre, nullptr, false, false, 30, 0),
                  touche == Qt::Key_Return);
    }
    EXPECT_EQ(declenches, 0);
}

TEST_F(SaisieEnPlace, AFieldWhoseControlIsDestroyedWhileOpenCancelsTheEntry) {
    // A panel of its own serves as the control, so deleting it touches neither the list nor the
    // window.
    auto* panneau = new QWidget(&Fenetre);
    panneau->setGeometry(0, 0, 200, 100);
    panneau->show();
    Pendant([panneau](QLineEdit& c) {
        Taper(c, "b");
        // Deleting the control while its field is open ends the entry cancelled.
        delete panneau;
    });
    QString texte = QStringLiteral("a");
    TypeToucheDeValidation genre = tvRetour;
    EXPECT_FALSE(SaisirTexteDansRectangle(*panneau, tdsTexte, QRect(0, 0, 80, 20), texte, genre, nullptr,
                                          true, false, false, 0));
    EXPECT_EQ(texte, QStringLiteral("a"));
    // Cancelled: the text keeps 'a', and the kind, which came in as tvRetour, is tvAucune.
    EXPECT_EQ(genre, tvAucune);
    EXPECT_FALSE(EntreeEnCours());
}

TEST_F(SaisieEnPlace, AnApplicationAskedToEndCancelsTheEntry) {
    Pendant([this](QLineEdit& c) {
        Taper(c, "b");
        // Asking the application to end while the field is open; the entry then ends cancelled
        // with the text untouched.
        Plateforme.Terminer();
    });
    QString texte = QStringLiteral("a");
    TypeToucheDeValidation genre = tvAucune;
    EXPECT_FALSE(SaisirTexteDansCellule(*Liste, tdsTexte, 0, texte, genre, nullptr, false, false, 30, 0));
    EXPECT_EQ(texte, QStringLiteral("a"));
}

}  // namespace

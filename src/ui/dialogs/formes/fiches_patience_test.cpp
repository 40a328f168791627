// The plain wait forms and the report window: sizes, the other windows disabled while shown, and the report
// window's wait for its button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <stdexcept>

#include "ui/controls/panel_krn.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/controls/skinnes/memo_skin.h"
#include "ui/dialogs/formes/fenetre_attente_message.h"
#include "ui/dialogs/formes/fiche_patience.h"
#include "ui/dialogs/formes/patienter.h"

namespace {

// The long-text case expects the form's width to be this bold 10-point Arial width plus 16.
int LargeurArialGras10(const QString& Texte) {
    QFont police(QStringLiteral("Arial"), 10);
    police.setBold(true);
    return QFontMetrics(police).horizontalAdvance(Texte);
}

// A text narrower than the default form keeps 172 x 203. A wider one sets the width to its Arial
// bold width plus 16 and leaves the height at 203.
TEST(FormesPatienter, ShortTextKeepsTheSizeAndLongTextWidensTheForm) {
    TPatienter court(nullptr, QStringLiteral("Un instant"));
    EXPECT_EQ(court.size(), QSize(172, 203));
    EXPECT_EQ(court.Texte()->Caption(), "Un instant");
    EXPECT_EQ(court.windowTitle(), "Patientez");

    const QString texte = QStringLiteral("Lecture de la base des emplois du temps en cours, veuillez patienter");
    TPatienter longue(nullptr, texte);
    EXPECT_EQ(longue.width(), LargeurArialGras10(texte) + 16);
    EXPECT_EQ(longue.height(), 203);

    TPatienter defaut;
    EXPECT_EQ(defaut.Texte()->Caption(), "Loading...");
    EXPECT_EQ(defaut.size(), QSize(172, 203));
}

// Other windows must be disabled while the function runs and enabled again both on a normal return
// and when an exception leaves it.
TEST(FormesPatienter, ExecuterDisablesOtherWindowsAndCleansUpOnException) {
    QWidget autre;
    autre.show();
    bool appele = false;
    ExecuterAvecPatienceParDefaut(QStringLiteral("Calcul"), [&] {
        appele = true;
        EXPECT_FALSE(autre.isEnabled());
    });
    EXPECT_TRUE(appele);
    EXPECT_TRUE(autre.isEnabled());

    EXPECT_THROW(ExecuterAvecPatienceParDefaut(QStringLiteral("Calcul"),
                                               [&] {
                                                   EXPECT_FALSE(autre.isEnabled());
                                                   throw std::runtime_error("panne");
                                               }),
                 std::runtime_error);
    EXPECT_TRUE(autre.isEnabled());
    // No TPatienter may remain among the top-level windows, so the wait form was freed, not merely
    // hidden, even on the throwing path.
    for (QWidget* fenetre : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<TPatienter*>(fenetre), nullptr);
}

TEST(FormesPatience2, LabelCentredWhenLowerThanThePanelElseAtTop) {
    TPatience2 court(nullptr, QStringLiteral("Connexion"));
    EXPECT_EQ(court.size(), QSize(218, 49));
    EXPECT_EQ(court.windowTitle(), "Patientez 2");
    EXPECT_EQ(court.Image1()->geometry(), QRect(3, 8, 38, 32));
    const QRect g = court.Texte()->geometry();
    EXPECT_EQ(g.left(), 48);
    EXPECT_EQ(g.width(), 160);
    EXPECT_LT(g.height(), 49);
    // A label lower than the 49-pixel form is centred: a label 17 high gets top (49 - 17) / 2 = 8.
    EXPECT_EQ(g.top(), (49 - g.height()) / 2);

    TPatience2 long_(nullptr, QStringLiteral("Connexion au serveur de la base, tentative en cours, "
                                             "merci de patienter encore quelques instants"));
    // A text that wraps past the form's height is pinned at the top instead.
    EXPECT_GE(long_.Texte()->height(), 49);
    EXPECT_EQ(long_.Texte()->y(), 0);
}

TEST(FormesPatience2, TheLowerLayersMessageWaitWindowIsTheBlueForm) {
    QWidget autre;
    autre.show();
    QPointer<TPatience2> forme;
    {
        TFenetreAttenteMessage attente("R\xE9" "cup\xE9" "ration de la version");  // CP1252
        forme = attente.Fenetre();
        ASSERT_NE(forme, nullptr);
        EXPECT_EQ(forme->Texte()->text(), QStringLiteral("R\u00E9cup\u00E9ration de la version"));
        EXPECT_FALSE(forme->isVisible());
        // The form is made hidden; Afficher shows it and disables the other windows, and Masquer
        // undoes both.
        attente.Afficher();
        EXPECT_TRUE(forme->isVisible());
        EXPECT_FALSE(autre.isEnabled());
        attente.SetTexte("Connexion");
        EXPECT_EQ(forme->Texte()->text(), "Connexion");
        EXPECT_FALSE(forme->Image1()->pixmap().isNull());
        attente.EffacerImage();
        EXPECT_TRUE(forme->Image1()->pixmap().isNull());
        attente.Masquer();
        EXPECT_FALSE(forme->isVisible());
        EXPECT_TRUE(autre.isEnabled());
        // Shown again just before the scope ends, to check that destroying a displayed wait also
        // frees the form and re-enables the others.
        attente.Afficher();
    }
    // Freed shown: the form goes and the other windows take input again.
    EXPECT_TRUE(forme.isNull());
    EXPECT_TRUE(autre.isEnabled());
}

TEST(FormesFichePatience, ClientSizeFollowsThePanelsShown) {
    struct Cas {
        bool Jauge, Bouton, Trace;
        int Hauteur, LargeurMin;
    };
    // Heights follow 45 (button) + 44 (gauge) + 300 (trace) + 51. All three shown give 440, no
    // gauge gives 396, the gauge alone without button gives 44 + 51 = 95, and the trace alone
    // gives 300 + 51 = 351. Widths are 590 with the trace and 250 without, since "Import" is
    // narrow.
    const Cas cas[] = {
        {true, true, true, 440, 590},
        {false, true, true, 396, 590},
        {true, false, false, 95, 250},
        {false, false, true, 351, 590},
    };
    for (const Cas& c : cas) {
        std::unique_ptr<TFichePatience> fiche(
            CreerFichePatience(nullptr, QStringLiteral("Rapport"), QStringLiteral("Import"), c.Jauge, c.Bouton,
                               c.Trace, false));
        ASSERT_NE(fiche, nullptr);
        fiche->show();
        EXPECT_EQ(fiche->ClientHeight(), c.Hauteur) << c.Jauge << c.Bouton << c.Trace;
        EXPECT_EQ(fiche->ClientWidth(), c.LargeurMin) << c.Jauge << c.Bouton << c.Trace;
        // Without a button the window starts finished and the button reads "&Fermer".
        EXPECT_EQ(fiche->Fini(), !c.Bouton);
        EXPECT_EQ(fiche->BtnInterrompre()->Caption(), c.Bouton ? "&Interrompre" : "&Fermer");
    }
    // 120 'W's are wider than 590, so the width becomes the text width plus PanelPere's border 10
    // on each side plus 10.
    const QString texte(120, QLatin1Char('W'));
    std::unique_ptr<TFichePatience> large(
        CreerFichePatience(nullptr, QStringLiteral("Rapport"), texte, true, true, true, false));
    large->show();
    EXPECT_EQ(large->ClientWidth(),
              QFontMetrics(large->PanelTexte()->font()).horizontalAdvance(texte) + 2 * 10 + 10);
}

TEST(FormesFichePatience, TraceFirstOrLast) {
    for (bool enTete : {false, true}) {
        std::unique_ptr<TFichePatience> fiche(
            CreerFichePatience(nullptr, QStringLiteral("Rapport"), QStringLiteral("Import"), true, true, true, enTete));
        fiche->AjouterTrace(QStringLiteral("un\r\n"));
        fiche->AjouterTrace(QStringLiteral("deux\r\n"));
        EXPECT_EQ(fiche->Trace(), enTete ? "deux\r\nun\r\n" : "un\r\ndeux\r\n");
        // Trace keeps each CR LF as given, while the memo shows them as line breaks without a
        // trailing one.
        EXPECT_EQ(fiche->Memo1()->toPlainText(), enTete ? "deux\nun" : "un\ndeux");
    }
}

TEST(FormesFichePatience, TerminerTraitementWaitsForAClickMadeAfterTheCall) {
    QWidget autre;
    autre.show();
    std::unique_ptr<TFichePatience> fiche(
        CreerFichePatience(nullptr, QStringLiteral("Rapport"), QStringLiteral("Import"), true, true, true, false));
    fiche->show();
    EXPECT_FALSE(autre.isEnabled());
    // This click sets Interrompu, but TerminerTraitement clears the flag first, so the wait must
    // not end on it.
    fiche->InterrompreClick();  // clicked before: does not end the coming wait
    ASSERT_TRUE(fiche->Interrompu());

    int tours = 0;
    bool cliqueDansLaBoucle = false;
    TFichePatience* f = fiche.get();
    // The first two runs only reschedule themselves, so the checks happen inside the nested loop
    // several timer rounds after it started. The third run presses Return on the focused button,
    // which clicks it and ends the wait.
    std::function<void()> verifier = [&] {
        ++tours;
        if (tours < 3) {
            QTimer::singleShot(5, verifier);
            return;
        }
        EXPECT_FALSE(f->Interrompu());
        EXPECT_EQ(f->BtnInterrompre()->Caption(), "&Fermer");
        EXPECT_TRUE(f->BtnInterrompre()->isEnabled());
        cliqueDansLaBoucle = true;
        f->BtnInterrompre()->setFocus();
        QTest::keyClick(f->BtnInterrompre(), Qt::Key_Return);
    };
    QTimer::singleShot(5, verifier);
    fiche->TerminerTraitement();
    EXPECT_TRUE(cliqueDansLaBoucle);
    // Interrompu is true again only because of the click made inside the loop.
    EXPECT_TRUE(fiche->Interrompu());
    EXPECT_TRUE(fiche->Fini());
    EXPECT_TRUE(fiche->Trace().endsWith("Fin de traitement\r\n"));
    // Hiding ends the disabling of the other windows started when the window was shown.
    fiche->hide();
    EXPECT_TRUE(autre.isEnabled());
}

TEST(FormesFichePatience, TheApplicationsReportWaitsForItsButtonThenGoes) {
    QWidget autre;
    autre.show();
    QPointer<TFichePatience> vue;
    QString trace;
    bool vu = false;
    // The timer fires inside AfficherRapportFiche's nested loop. The function keeps its window to
    // itself, so the test finds it as the visible TFichePatience among the top-level windows.
    QTimer::singleShot(5, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TFichePatience*>(w); f && f->isVisible()) vue = f;
        ASSERT_FALSE(vue.isNull());
        vu = true;
        EXPECT_EQ(vue->Titre()->Caption(), "TORVENDALIQUE 2008");
        EXPECT_EQ(vue->PanelTexte()->Caption(), "Erreur Base de donn\u00E9es");
        EXPECT_FALSE(vue->PanelGauge()->isVisibleTo(vue));
        EXPECT_TRUE(vue->PanelTrace()->isVisibleTo(vue));
        EXPECT_EQ(vue->BtnInterrompre()->Caption(), "&Fermer");
        EXPECT_TRUE(vue->BtnInterrompre()->isEnabled());
        EXPECT_FALSE(autre.isEnabled());
        // Read before the click: Texte with its CR LF, then the end line appended by
        // TerminerTraitement.
        trace = vue->Trace();
        vue->BtnInterrompre()->setFocus();
        QTest::keyClick(vue->BtnInterrompre(), Qt::Key_Return);
    });
    AfficherRapportFiche(QStringLiteral("TORVENDALIQUE 2008"), QStringLiteral("Erreur Base de donn\u00E9es"),
                         QStringLiteral("Table SALLES : 2 lignes refus\u00E9es"));
    EXPECT_TRUE(vu);
    EXPECT_EQ(trace, QStringLiteral("Table SALLES : 2 lignes refus\u00E9es\r\nFin de traitement\r\n"));
    // After the button, AfficherRapportFiche hides and frees its window, so the QPointer reads
    // null.
    EXPECT_TRUE(vue.isNull());
    EXPECT_TRUE(autre.isEnabled());
}

TEST(FormesFichePatience, TerminerTraitementEndsWhenTheWindowIsClosed) {
    std::unique_ptr<TFichePatience> fiche(
        CreerFichePatience(nullptr, QStringLiteral("Rapport"), QStringLiteral("Import"), false, true, true, false));
    fiche->show();
    // Closing hides the window, which ends the nested loop without a click, so Interrompu stays
    // false. With fiche as the timer's context, the call is dropped if fiche is already gone.
    QTimer::singleShot(5, fiche.get(), [&] { fiche->close(); });
    fiche->TerminerTraitement();
    EXPECT_FALSE(fiche->Interrompu());
    EXPECT_FALSE(fiche->isVisible());
}

}  // namespace

// The activation given back when a dialog hides: the rule's choice among the opener, the owner's window and
// the main window; then, on the offscreen platform, a modal box and a plain dialog window closed while they
// hold the activation give it back to the window that opened them (or to the main window when that one went
// away), and take nothing from a window activated meanwhile.
#include "ui/dialogs/retour_activation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <array>

#include "platform/attente_test.h"
#include "ui/application_boite_outils.h"
#include "ui/dialogs/application_essai_test.h"
#include "ui/dialogs/boite_dialogue.h"

namespace {

TEST(RetourActivationRegle, TheFirstWindowThatStillShowsAmongOpenerOwnerAndMainWindow) {
    const TCandidatRetourActivation absente{}, visible{true, true, false}, cachee{true, false, false},
        minimisee{true, true, true};
    const struct {
        const char* Nom;
        bool DialogueActif;
        std::array<TCandidatRetourActivation, 3> Candidats;  // opener, owner, main window
        int Attendu;
    } cas[] = {
        {"l'ouvrante", true, {visible, visible, visible}, 0},
        {"ouvrante cachee: le proprietaire", true, {cachee, visible, visible}, 1},
        {"ouvrante minimisee, sans proprietaire: la principale", true, {minimisee, absente, visible}, 2},
        {"sans ouvrante ni proprietaire: la principale", true, {absente, absente, visible}, 2},
        {"aucune ne se montre", true, {cachee, absente, minimisee}, -1},
        {"aucune", true, {absente, absente, absente}, -1},
        // The user works elsewhere, or another window took the activation while the dialog showed.
        {"dialogue inactif", false, {visible, visible, visible}, -1},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ChoisirRetourActivation(c.DialogueActif, c.Candidats), c.Attendu) << c.Nom;
}

class RetourActivation : public testing::Test {
  protected:
    void SetUp() override {
        Principale.setWindowTitle(QStringLiteral("principale"));
        Autre.setWindowTitle(QStringLiteral("autre"));
        Application.Principale = &Principale;
        DefinirApplicationBoiteOutils(&Application);
        Principale.show();
        Autre.show();
    }
    void TearDown() override { DefinirApplicationBoiteOutils(nullptr); }
    static bool Activer(QWidget& Fenetre) {
        Fenetre.activateWindow();
        return QTest::qWaitForWindowActive(&Fenetre, attente_essais::kPlafondMs);
    }

    TApplicationDialoguesEssai Application;
    QWidget Principale, Autre;
};

TEST_F(RetourActivation, AModalBoxClosedGivesTheActivationBackToTheWindowThatOpenedIt) {
    for (QWidget* ouvrante : {&Principale, &Autre}) {
        SCOPED_TRACE(ouvrante->windowTitle().toStdString());
        ASSERT_TRUE(Activer(*ouvrante));
        TKSSkinBoiteDeDialogue boite(nullptr, {KSBOK}, nullptr, QImage(), nullptr,
                                     QStringLiteral("Bo\u00EEte"));
        // Once the box is the active window, as a user who reads it and closes it.
        QTimer::singleShot(0, &boite, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&boite, attente_essais::kPlafondMs));
            boite.close();
        });
        boite.Executer();
        EXPECT_TRUE(QTest::qWaitForWindowActive(ouvrante, attente_essais::kPlafondMs));
    }
}

TEST_F(RetourActivation, TheMainWindowGetsItBackWhenTheOpenerWentAwayAndNothingIsTakenFromAnotherWindow) {
    QWidget dialogue(nullptr, Qt::Dialog);
    TRetourActivation::Attacher(dialogue);
    TRetourActivation::Attacher(dialogue);
    TRetourActivation* retour = nullptr;
    int retours = 0;
    for (QObject* enfant : dialogue.children())
        if (auto* r = dynamic_cast<TRetourActivation*>(enfant)) {
            retour = r;
            ++retours;
        }
    EXPECT_EQ(retours, 1);
    ASSERT_NE(retour, nullptr);

    // The opener hides while the dialog shows: the main window.
    ASSERT_TRUE(Activer(Autre));
    dialogue.show();
    ASSERT_TRUE(Activer(dialogue));
    EXPECT_EQ(retour->Ouvrante(), &Autre);
    Autre.hide();
    dialogue.hide();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Principale, attente_essais::kPlafondMs));

    // Another window took the activation before the dialog hid: it keeps it.
    Autre.show();
    ASSERT_TRUE(Activer(Principale));
    dialogue.show();
    ASSERT_TRUE(Activer(dialogue));
    ASSERT_TRUE(Activer(Autre));
    dialogue.hide();
    QApplication::processEvents();
    EXPECT_TRUE(Autre.isActiveWindow());
}

}  // namespace

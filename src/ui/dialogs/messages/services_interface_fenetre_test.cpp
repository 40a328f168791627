// The message services of a run with a window: the lower layers' calls become plain message boxes on the
// main thread, a message asked without Immediat shows once the loop is idle, a question the program asks by
// itself takes no press made before or just after it showed, and a call from another thread keeps the
// headless answer without a box.
#include "ui/dialogs/messages/services_interface_fenetre.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStyleHints>
#include <QTest>

#include <thread>

#include "platform/attente_test.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/intervalle_double_clic_test.h"
#include "ui/dialogs/boite_dialogue.h"
#include "ui/dialogs/messages/boites_n_check_box.h"
#include "ui/dialogs/messages/fiche_message_krn.h"
#include "ui/dialogs/messages/message_en_cours.h"
#include "ui/dialogs/messages/messages_krn.h"
#include "ui/dialogs/messages/pilote_modal_test.h"
#include "ui/dialogs/messages/procedures_skin.h"
#include "ui/dialogs/patience/patience.h"
#include "ui/dialogs/patience/progression.h"

namespace {

class ServicesFenetre : public testing::Test {
  protected:
    void SetUp() override {
        ProcedureAfficherMessage = nullptr;
        ProcedureAfficherMessageAvecDelai = nullptr;
        InitialiserMessagesKrn(QStringLiteral("programme"));
    }
    void TearDown() override {
        FinaliserMessagesKrn();
        EXPECT_EQ(Pilote_.Inattendues(), 0);
        EXPECT_TRUE(Pilote_.Termine());
    }
    TPiloteModal Pilote_;
    TServicesInterfaceFenetre Services_;
    plateforme::TRemplacementServicesInterface Remplacement_{Services_};
};

TEST_F(ServicesFenetre, LowerLayerCallsShowBoxes) {
    QString vu;
    Pilote_.Ajouter([&](QWidget& w) {
        vu = w.windowTitle() + "|" + ModeleMessageKrn()->LabelTexte->text();
        QTest::keyClick(&w, Qt::Key_Return);
    });
    EXPECT_EQ(plateforme::AfficherMessage(1, "Fichiers alt\xE9r\xE9s", "Titre", plateforme::GM_Information,
                                          plateforme::BM_Ok, nullptr, 0, 0, 0, true),
              plateforme::MR_Ok);
    EXPECT_EQ(vu, QString::fromUtf8("programme - Information|Fichiers alt\u00E9r\u00E9s"));
    // The show flag off answers as the plain procedure does, without a box.
    EXPECT_EQ(plateforme::AfficherMessage(0, "t", "", plateforme::GM_Confirmation, plateforme::BM_Oui), 6);
}

TEST_F(ServicesFenetre, NotImmediateShowsWhenTheLoopIsIdle) {
    // The lost-server message of the TCP client: self-closing, kind 3, no button, not immediate.
    bool vu = false;
    Pilote_.Ajouter([&](QWidget& w) {
        vu = ModeleMessageKrn()->LabelTexte->text().startsWith("Serveur perdu");
        w.close();
    });
    EXPECT_EQ(plateforme::AfficherMessageAvecDelai("Serveur perdu\r\nTCP/IP", "", 5000,
                                                   plateforme::GM_Information, 0),
              plateforme::MR_Aucun);
    EXPECT_EQ(NombreMessagesEnAttente(), 1u);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return vu && NombreMessagesEnAttente() == 0; }, attente_essais::kPlafondMs));
}

TEST_F(ServicesFenetre, LostServerMessageAsASelfClosingSkinnedBox) {
    // The skinned procedures of the window run: the TCP client's message is queued (not immediate), shown
    // once the loop is idle and closes itself after its delay.
    InstallerProceduresMessageSkin();
    QString vu;
    bool delai = false;
    Pilote_.Ajouter([&](QWidget& w) {
        auto* avec = dynamic_cast<IAvecNCheckBox*>(&w);
        vu = avec != nullptr ? avec->MessageNCheckBox().GetMessage() : QString();
        auto* fermeture = dynamic_cast<IAvecDelaiFermeture*>(&w);
        delai = fermeture != nullptr && fermeture->DelaiFermeture().GetDelai() == 5000;
        // The delay runs out at once for the test.
        if (fermeture != nullptr) fermeture->DelaiFermeture().SetDelai(1);
    });
    EXPECT_EQ(plateforme::AfficherMessageAvecDelai("Serveur perdu\r\nTCP/IP", "", 5000,
                                                   plateforme::GM_Information, 0),
              plateforme::MR_Aucun);
    EXPECT_EQ(NombreBoitesEnFile(), 1u);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !vu.isEmpty() && !FileBoitesExiste() && !MessageEnCoursAffichage(); },
                        attente_essais::kPlafondMs));
    EXPECT_EQ(vu, "Serveur perdu\nTCP/IP");
    EXPECT_TRUE(delai);
    ProcedureAfficherMessage = nullptr;
    ProcedureAfficherMessageAvecDelai = nullptr;
}

// The lower layers' progress calls drive the program's global progress window, or without one the plain
// progress form: shown with its text, moved on, hidden (the plain form freed).
TEST_F(ServicesFenetre, TheProgressCallsShowMoveAndHideTheProgressWindow) {
    ASSERT_EQ(FenetrePatienceGlobale(), nullptr);
    plateforme::AfficherProgression("Lecture");
    ASSERT_NE(FicheProgression(), nullptr);
    EXPECT_TRUE(FicheProgression()->isVisible());
    EXPECT_EQ(FicheProgression()->windowTitle(), QStringLiteral("Lecture"));
    plateforme::ActualiserProgression("", 5, 10, false);
    EXPECT_EQ(FicheProgression()->BarreDeProgression()->value(), 5);
    EXPECT_EQ(FicheProgression()->BarreDeProgression()->maximum(), 10);
    plateforme::MasquerProgression();
    EXPECT_EQ(FicheProgression(), nullptr);

    TKSSkinPatience globale(nullptr, nullptr, OptionPatience(KSPOPourcentageProgression), "Chargement");
    DefinirFenetrePatienceGlobale(&globale);
    plateforme::AfficherProgression("Arr\xEAt en cours ...");
    EXPECT_TRUE(globale.isVisible());
    EXPECT_EQ(FicheProgression(), nullptr);
    plateforme::ActualiserProgression("", 2, 3, false);
    EXPECT_EQ(globale.Valeur(), 2u);
    EXPECT_EQ(globale.ValeurMax(), 3u);
    plateforme::MasquerProgression();
    EXPECT_FALSE(globale.isVisible());
    DefinirFenetrePatienceGlobale(nullptr);
}

// A press on a box's "Oui" delivered as the box shows, before its buttons are painted (a press made on the
// box it took the place of, delivered late): whether the box still shows after it.
class TAppuiALApparition : public QObject {
  public:
    TAppuiALApparition() { QCoreApplication::instance()->installEventFilter(this); }
    ~TAppuiALApparition() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool Fait = false, Restee = false;

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        if (Evenement->type() == QEvent::Show && !Fait)
            if (auto* boite = dynamic_cast<TKSCustomBoiteDeDialogue*>(Objet);
                boite != nullptr && boite->isWindow())
                if (TKSbsSkinButton* oui = boite->Bouton(KSBYes)) {
                    Fait = true;
                    QTest::mouseClick(oui, Qt::LeftButton);
                    Restee = boite->isVisible();
                }
        return false;
    }
};

// The program's own question (AfficherQuestionSansCommande) shows up unasked where the pointer may be, often
// in the place of an earlier question's box at the same spot: its "Oui" takes no press made before the box
// showed, nor one within the double-click interval after its buttons showed (a click aimed at the box that
// was there), and answers a press once that interval has passed. A question asked at a user's command takes
// the press within the interval at once, as before.
TEST_F(ServicesFenetre, TheProgramsOwnQuestionTakesNoPressMadeBeforeOrJustAfterItShowed) {
    InstallerProceduresMessageSkin();
    const TIntervalleDoubleClic intervalle(600000);
    const auto montrer = [](TKSbsSkinButton& Bouton) {
        Bouton.repaint();
        QCoreApplication::processEvents();
    };
    bool resteeDansLIntervalle = false;
    Pilote_.Ajouter([&](QWidget& w) {
        TKSbsSkinButton* oui = dynamic_cast<TKSCustomBoiteDeDialogue&>(w).Bouton(KSBYes);
        ASSERT_NE(oui, nullptr);
        montrer(*oui);
        QTest::mouseClick(oui, Qt::LeftButton);
        resteeDansLIntervalle = w.isVisible();
        // The interval has passed (set to nothing): the press answers.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
        QTest::mouseClick(oui, Qt::LeftButton);
    });
    {
        TAppuiALApparition appui;
        EXPECT_EQ(plateforme::AfficherQuestionSansCommande("Des articles n'ont pas pu \xEAtre charg\xE9s.",
                                                           "", plateforme::GM_Confirmation,
                                                           plateforme::BM_Oui | plateforme::BM_Non),
                  plateforme::MR_Oui);
        EXPECT_TRUE(appui.Fait);
        EXPECT_TRUE(appui.Restee);
    }
    EXPECT_TRUE(resteeDansLIntervalle);

    QGuiApplication::styleHints()->setMouseDoubleClickInterval(600000);
    Pilote_.Ajouter([&](QWidget& w) {
        TKSbsSkinButton* oui = dynamic_cast<TKSCustomBoiteDeDialogue&>(w).Bouton(KSBYes);
        ASSERT_NE(oui, nullptr);
        montrer(*oui);
        QTest::mouseClick(oui, Qt::LeftButton);
    });
    EXPECT_EQ(plateforme::AfficherMessage(1, "Publier la base ?", "", plateforme::GM_Confirmation,
                                          plateforme::BM_Oui | plateforme::BM_Non, nullptr, 0, 0, 0, true),
              plateforme::MR_Oui);
    ProcedureAfficherMessage = nullptr;
    ProcedureAfficherMessageAvecDelai = nullptr;
}

TEST_F(ServicesFenetre, OtherThreadsGetTheHeadlessAnswer) {
    int reponse = -1;
    std::thread fil([&reponse] {
        reponse =
            plateforme::AfficherMessage(1, "depuis un fil", "", plateforme::GM_Confirmation,
                                        plateforme::BM_Oui | plateforme::BM_Non, nullptr, 0, 0, 0, true);
    });
    fil.join();
    EXPECT_EQ(reponse, plateforme::MR_Non);
    EXPECT_EQ(NombreMessagesEnAttente(), 0u);
}

}  // namespace

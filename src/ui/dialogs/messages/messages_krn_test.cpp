// The plain message procedures, run modally on the offscreen platform and driven from inside their loops:
// answers without display, captions and buttons per kind and set, geometry and scroll bar, delay, queue
// order (Immediat False, a message asked while another shows), the 255-character title, a hosted control
// given back, the system box before the queue exists.
#include "ui/dialogs/messages/messages_krn.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

#include "ui/controls/panel_krn.h"
#include "ui/controls/speed_button.h"
#include "ui/dialogs/messages/fiche_message_krn.h"
#include "ui/dialogs/messages/pilote_modal_test.h"

namespace {

// The delay of a self-closing box in these tests: long enough for the test's pilot (a 2 ms timer) to see the
// box shown before it closes itself, even on a loaded machine.
constexpr int kDelaiVisible = 300;

// What a shown plain form looks like.
struct TVueFicheKrn {
    // The window title: the program's file name and a kind word, for example "ui_tests -
    // Information".
    QString Caption;
    QStringList Boutons;  // visible, left to right, without their framing spaces
    QSize Taille;
    // Whether the template's scroll bar is visible in this window; XBarre is its x position.
    bool Barre = false;
    QRect Titre, Texte, Panneau, PanneauBoutons;
    int XBarre = 0;
    QString TexteTitre, TexteMessage;
};

// The speed buttons of a window (they have no meta-object of their own, so findChildren cannot tell them).
std::vector<TKrnSpeedButton*> BoutonsFicheKrn(QWidget& Fenetre) {
    std::vector<TKrnSpeedButton*> r;
    for (QWidget* w : Fenetre.findChildren<QWidget*>())
        if (auto* b = dynamic_cast<TKrnSpeedButton*>(w)) r.push_back(b);
    return r;
}

// Labels, panels and scroll bar are read through ModeleMessageKrn, since the shown form holds the
// template's panels only while it runs. The view must therefore be taken before the window closes.
TVueFicheKrn VueFicheKrn(QWidget& Fenetre) {
    TVueFicheKrn v;
    TKrnMessageJPEG* m = ModeleMessageKrn();
    v.Caption = Fenetre.windowTitle();
    v.Taille = Fenetre.size();
    std::vector<TKrnSpeedButton*> boutons;
    for (auto* b : BoutonsFicheKrn(Fenetre))
        if (b->isVisibleTo(&Fenetre)) boutons.push_back(b);
    // Sorted by x so the list reads left to right, whatever the child order.
    std::sort(boutons.begin(), boutons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    for (auto* b : boutons)
        v.Boutons << b->Caption().trimmed();
    v.Barre = m->ScrollBarTitreEtTexte->isVisibleTo(&Fenetre);
    v.XBarre = m->ScrollBarTitreEtTexte->x();
    v.Titre = m->LabelTitre->geometry();
    v.Texte = m->LabelTexte->geometry();
    v.Panneau = m->PanelTitreTexteScrollbar->geometry();
    v.PanneauBoutons = m->PanelPourLesBoutons->geometry();
    v.TexteTitre = m->LabelTitre->text();
    v.TexteMessage = m->LabelTexte->text();
    return v;
}

// Returns the first visible button whose trimmed caption matches, or nullptr.
TKrnSpeedButton* BoutonNomme(QWidget& Fenetre, const QString& Caption) {
    for (auto* b : BoutonsFicheKrn(Fenetre))
        if (b->isVisibleTo(&Fenetre) && b->Caption().trimmed() == Caption) return b;
    return nullptr;
}

class MessagesKrn : public testing::Test {
  protected:
    void SetUp() override {
        // Clearing both variables makes each test run the plain procedures, which AfficherMessage
        // reinstalls on its first call.
        ProcedureAfficherMessage = nullptr;
        ProcedureAfficherMessageAvecDelai = nullptr;
        // Only the file name is kept, so captions start with "ui_tests".
        InitialiserMessagesKrn(QStringLiteral("/opt/programme/ui_tests"));
    }
    void TearDown() override {
        FinaliserMessagesKrn();
        // Checks that the pilot saw no unexpected window and has finished.
        EXPECT_EQ(Pilote_.Inattendues(), 0);
        EXPECT_TRUE(Pilote_.Termine());
    }
    TPiloteModal Pilote_;
};

TEST_F(MessagesKrn, ShowFlagOffAnswersAtOnce) {
    // Pairs of button set and answer: sets with bit 8 (8, 12, 9) answer 1 and the others answer 6,
    // for every kind tried.
    const std::pair<int, int> cas[] = {{8, 1}, {12, 1}, {9, 1}, {3, 6}, {0, 6}, {1, 6}};
    for (int genre : {0, 1, 3, 4}) {
        for (auto [boutons, reponse] : cas)
            EXPECT_EQ(AfficherMessage(false, "t", "T", static_cast<std::uint8_t>(genre),
                                      static_cast<std::uint8_t>(boutons)),
                      reponse)
                << genre << "/" << boutons;
    }
    // Answering without display queues nothing.
    EXPECT_EQ(NombreMessagesEnAttente(), 0u);
}

TEST_F(MessagesKrn, KindsSetsCaptionsAndAnswers) {
    struct Cas {
        int Genre, Boutons;
        QString Mot;
        QStringList Boutons_;
        std::function<void(QWidget&)> Fermer;
        int Reponse;
    };
    // Each case closes its window either by a key on the window or by clicking a button found by
    // its caption.
    auto touche = [](Qt::Key k) { return [k](QWidget& w) { QTest::keyClick(&w, k); }; };
    auto clic = [](QString c) {
        return [c](QWidget& w) {
            TKrnSpeedButton* b = BoutonNomme(w, c);
            ASSERT_NE(b, nullptr) << c.toStdString();
            QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    const QString prefixe = QStringLiteral("ui_tests - ");
    const Cas cas[] = {
        {0, 8, "Information", {"Fermer"}, touche(Qt::Key_Return), 1},
        {0, 3, "Confirmation", {"&Oui", "&Non"}, touche(Qt::Key_Escape), 7},
        {1, 3, "Confirmation", {"&Oui", "&Non"}, touche(Qt::Key_Return), 6},
        // Bit 32: Enter answers No (else Cancel).
        {1, 3 | 32, "Confirmation", {"&Oui", "&Non"}, touche(Qt::Key_Return), 7},
        {1, 12 | 32, "Confirmation", {"Annuler", "Valider"}, touche(Qt::Key_Return), 2},
        {1, 12, "Confirmation", {"Annuler", "Valider"}, touche(Qt::Key_Return), 1},
        {1, 12, "Confirmation", {"Annuler", "Valider"}, touche(Qt::Key_Escape), 2},
        {3, 8, "Information", {"Fermer"}, touche(Qt::Key_Escape), 1},
        {2, 5, "Conseil", {"&Oui", "Annuler"}, clic("Annuler"), 2},
        {4, 7, "Aide", {"&Oui", "&Non", "Annuler"}, clic("&Non"), 7},
        {1,
         195,
         "Confirmation",
         {"&Oui", "Oui pour tous", "&Non", "Non pour tous"},
         clic("Oui pour tous"),
         10},
        {1,
         195,
         "Confirmation",
         {"&Oui", "Oui pour tous", "&Non", "Non pour tous"},
         clic("Non pour tous"),
         9},
        {5, 1, "Alerte", {}, touche(Qt::Key_Escape), 2},
        {3, 0, "Information", {}, [](QWidget& w) { w.close(); }, 2},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.Genre << "/" << c.Boutons);
        TVueFicheKrn vue;
        // The view is taken before closing, while the form still holds the template's panels.
        Pilote_.Ajouter([&](QWidget& w) {
            vue = VueFicheKrn(w);
            c.Fermer(w);
        });
        // As the table shows, Escape gives 7 over Oui and Non, 2 over Annuler and Valider, 1 over
        // a lone Fermer, and 2 with no button; closing the window also gives 2.
        EXPECT_EQ(AfficherMessage(true, "Le texte", "Le titre", static_cast<std::uint8_t>(c.Genre),
                                  static_cast<std::uint8_t>(c.Boutons)),
                  c.Reponse);
        EXPECT_EQ(vue.Caption, prefixe + c.Mot);
        EXPECT_EQ(vue.Boutons, c.Boutons_);
        EXPECT_TRUE(ModeleMessageKrn()->PanneauxChezSoi());
    }
    EXPECT_EQ(NombreMessagesEnAttente(), 0u);
}

TEST_F(MessagesKrn, GeometryShortAndLongTexts) {
    TVueFicheKrn courte, longue;
    Pilote_.Ajouter([&](QWidget& w) {
        courte = VueFicheKrn(w);
        QTest::keyClick(&w, Qt::Key_Return);
    });
    // Kind 3 with set 8 and a one-line text gives the 500 by 155 form with no scroll bar.
    AfficherMessage(true, "Court", "Titre", 3, 8);
    EXPECT_EQ(courte.Taille, QSize(500, 155));
    EXPECT_FALSE(courte.Barre);
    EXPECT_EQ(courte.Panneau, QRect(58, 4, 438, 118));
    EXPECT_EQ(courte.PanneauBoutons, QRect(0, 122, 500, 33));
    EXPECT_EQ(courte.Titre.topLeft(), QPoint(15, 4));
    EXPECT_EQ(courte.Titre.width(), 408);
    // QRect::bottom is inclusive, hence the +1: the text starts 15 pixels below the title's last
    // row.
    EXPECT_EQ(courte.Texte.top(), courte.Titre.bottom() + 1 + 15);
    EXPECT_EQ(courte.Texte.left(), 15);

    std::string texte;
    for (int i = 0; i < 80; ++i)
        texte += "Ligne " + std::to_string(i) + "\\crlf\\";
    Pilote_.Ajouter([&](QWidget& w) {
        longue = VueFicheKrn(w);
        QTest::keyClick(&w, Qt::Key_Return);
    });
    AfficherMessage(true, texte, "Titre", 3, 8);
    EXPECT_EQ(longue.Taille, QSize(500, 455));
    EXPECT_TRUE(longue.Barre);
    EXPECT_EQ(longue.XBarre, 423);
    EXPECT_EQ(longue.Panneau.height(), 418);
    EXPECT_EQ(longue.Texte.width(), 393);
    EXPECT_TRUE(longue.TexteMessage.startsWith("Ligne 0\nLigne 1\n"));
    EXPECT_TRUE(longue.TexteMessage.contains("Ligne 79"));
}

TEST_F(MessagesKrn, MarkupIsShownAsText) {
    QString vu;
    Qt::TextFormat format = Qt::AutoText;
    Pilote_.Ajouter([&](QWidget& w) {
        vu = ModeleMessageKrn()->LabelTexte->text();
        format = ModeleMessageKrn()->LabelTexte->textFormat();
        w.close();
    });
    // Markup in the text is not interpreted: the label keeps the tags and uses the plain-text
    // format.
    AfficherMessage(true, "<b>gras</b>", "", 3, 8);
    EXPECT_EQ(vu, "<b>gras</b>");
    EXPECT_EQ(format, Qt::PlainText);
}

TEST_F(MessagesKrn, DelayClosesWithOk) {
    // An empty action: the box closes itself after kDelaiVisible and answers 1.
    Pilote_.Ajouter([](QWidget&) {});
    // Queued directly and then drained, to check the answer the delay gives.
    EnfilerMessage("Se ferme", "", 1, 3, nullptr, kDelaiVisible);
    EXPECT_EQ(AfficherMessagesEnAttente(), 1);

    Pilote_.Ajouter([](QWidget&) {});
    AfficherMessageAvecDelai("Se ferme aussi", "", kDelaiVisible, 3, 8, nullptr, true);
    EXPECT_EQ(NombreMessagesEnAttente(), 0u);
}

TEST_F(MessagesKrn, NotImmediateWaitsForTheNextImmediateCall) {
    // With Immediat off the call answers 2 at once and only queues the message.
    EXPECT_EQ(AfficherMessage(true, "premier", "", 1, 3, nullptr, 0, 0, nullptr, false), 2);
    // The 5000 ms delay is never reached, because Enter closes this box first.
    AfficherMessageAvecDelai("deuxieme", "", 5000, 3, 8, nullptr, false);
    EXPECT_EQ(NombreMessagesEnAttente(), 2u);
    QStringList vus;
    auto fermer = [&vus](Qt::Key k) {
        return [&vus, k](QWidget& w) {
            vus << ModeleMessageKrn()->LabelTexte->text();
            QTest::keyClick(&w, k);
        };
    };
    Pilote_.Ajouter(fermer(Qt::Key_Return));
    Pilote_.Ajouter(fermer(Qt::Key_Return));
    Pilote_.Ajouter(fermer(Qt::Key_Escape));
    // This call drains all three messages in queueing order and returns the last answer: Escape on
    // a confirmation, giving 7.
    EXPECT_EQ(AfficherMessage(true, "troisieme", "", 1, 3), 7);
    EXPECT_EQ(vus, QStringList({"premier", "deuxieme", "troisieme"}));
    EXPECT_EQ(NombreMessagesEnAttente(), 0u);
}

TEST_F(MessagesKrn, MessageAskedWhileAnotherShowsFollowsIt) {
    QStringList vus;
    int reponseInterieure = -1;
    Pilote_.Ajouter([&](QWidget& w) {
        vus << ModeleMessageKrn()->LabelTexte->text();
        // Asked while the outer message shows: the draining call is busy, so this answers 2 and
        // the message is queued behind the outer one.
        reponseInterieure = AfficherMessage(true, "interieur", "", 1, 3);
        QTest::keyClick(&w, Qt::Key_Return);
    });
    Pilote_.Ajouter([&](QWidget& w) {
        vus << ModeleMessageKrn()->LabelTexte->text();
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    // The outer loop shows the inner message after the outer one closes. The 7 is the inner
    // message's answer, overriding the 6 from the outer Enter.
    EXPECT_EQ(AfficherMessage(true, "exterieur", "", 1, 3), 7);
    EXPECT_EQ(reponseInterieure, 2);
    EXPECT_EQ(vus, QStringList({"exterieur", "interieur"}));
}

TEST_F(MessagesKrn, TitleCutTo255) {
    QString titre;
    Pilote_.Ajouter([&](QWidget& w) {
        titre = ModeleMessageKrn()->LabelTitre->text();
        w.close();
    });
    // 300 characters are cut to 255: all 250 a's and the first 5 b's.
    AfficherMessage(true, "t", std::string(250, 'a') + std::string(50, 'b'), 3, 8);
    EXPECT_EQ(titre, QString(250, 'a') + QString(5, 'b'));
}

TEST_F(MessagesKrn, HostedControlIsGivenBack) {
    QWidget parent;
    auto* controle = new QWidget(&parent);
    // The original place, checked again after the form has given the control back.
    controle->setGeometry(7, 9, 200, 100);
    parent.show();
    QRect place;
    QSize taille;
    bool dansLaFiche = false;
    Pilote_.Ajouter([&](QWidget& w) {
        place = controle->geometry();
        taille = w.size();
        dansLaFiche = controle->window() == &w;
        QTest::keyClick(&w, Qt::Key_Return);
    });
    // With no text and no title the form is sized around the control, which sits at 58,4 in a 262
    // by 137 form.
    EXPECT_EQ(AfficherMessage(true, "", "", 1, 12, controle), 1);
    EXPECT_TRUE(dansLaFiche);
    EXPECT_EQ(place, QRect(58, 4, 200, 100));
    EXPECT_EQ(taille, QSize(262, 137));
    EXPECT_EQ(controle->parentWidget(), &parent);
    EXPECT_EQ(controle->geometry(), QRect(7, 9, 200, 100));  // back at its place, visible
    EXPECT_TRUE(controle->isVisible());
    EXPECT_TRUE(ModeleMessageKrn()->PanneauxChezSoi());
}

TEST_F(MessagesKrn, SystemBoxBeforeTheQueueExists) {
    // Finalising removes the queue, so AfficherMessage falls back to QMessageBox; TearDown's
    // second finalisation finds nothing left to free.
    FinaliserMessagesKrn();
    QString titre;
    Pilote_.Ajouter([&](QWidget& w) {
        auto& boite = dynamic_cast<QMessageBox&>(w);
        titre = boite.windowTitle();
        ASSERT_NE(boite.button(QMessageBox::Cancel), nullptr);
        boite.button(QMessageBox::No)->click();
    });
    // Set 7 shows Yes, No and Cancel; clicking No answers 7, and the title carries no program
    // prefix.
    EXPECT_EQ(AfficherMessage(true, "Texte", "Titre", 1, 7), 7);
    EXPECT_EQ(titre, "Titre");
    // With bit 32 its default button, the one Enter presses, is No.
    QAbstractButton* parDefaut = nullptr;
    QAbstractButton* non = nullptr;
    Pilote_.Ajouter([&](QWidget& w) {
        auto& boite = dynamic_cast<QMessageBox&>(w);
        parDefaut = boite.defaultButton();
        non = boite.button(QMessageBox::No);
        QTest::keyClick(&boite, Qt::Key_Return);
    });
    EXPECT_EQ(AfficherMessage(true, "Texte", "Titre", 1, 3 | 32), 7);
    EXPECT_NE(non, nullptr);
    EXPECT_EQ(parDefaut, non);
    Pilote_.Ajouter([](QWidget&) {});
    // The system box closes itself after the delay and answers 1; the queue is still not created.
    AfficherMessageAvecDelai("Texte", "", kDelaiVisible, 3, 8, nullptr, true);
    EXPECT_FALSE(FileMessagesExiste());
}

}  // namespace

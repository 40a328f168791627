// The skinned message procedures and their boxes, run modally on the offscreen platform: answers without
// display, the box per kind (caption, band colour, buttons, answers), what each kind shows of a question and
// whether the call waits for it, the queue of information boxes, the frame with check boxes (labels, bar,
// items, bottom check box), the self-closing boxes, a hosted control.
#include "ui/dialogs/messages/procedures_skin.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <map>

#include "platform/attente_test.h"
#include "ui/application_boite_outils.h"
#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/dialogs/application_essai_test.h"
#include "ui/dialogs/messages/boites_n_check_box.h"
#include "ui/dialogs/messages/message_en_cours.h"
#include "ui/dialogs/messages/messages_krn.h"
#include "ui/dialogs/messages/pilote_modal_test.h"
#include "ui/dialogs/messages/services_interface_fenetre.h"

namespace {

// The delay of a self-closing box in these tests: long enough for the test's pilot (a 2 ms timer) to see the
// box shown before it closes itself, even on a loaded machine.
constexpr int kDelaiVisibleSkin = 300;

// What a shown skinned box looks like.
struct TVueBoiteSkin {
    QString Caption;
    // Stays 0, like every other field, when the widget is not a skinned box.
    TCouleur Bandeau = 0;
    QStringList Boutons;  // left to right
    QString TitreMessage, Message;
};

// Null when the widget is not a skinned box; CliquerSkin and other callers dereference the result
// without a check.
TKSCustomBoiteDeDialogue* BoiteSkin(QWidget& w) {
    return dynamic_cast<TKSCustomBoiteDeDialogue*>(&w);
}

// Buttons come from slots 1 up to kNombreBoutonsBD (slot 0 is never read) and are sorted by x, so
// the list reads as shown on screen whatever the slot order. The message texts are filled only
// when the box's frame is a TFrameNCheckBox.
TVueBoiteSkin VueBoiteSkin(QWidget& w) {
    TVueBoiteSkin v;
    TKSCustomBoiteDeDialogue* b = BoiteSkin(w);
    if (b == nullptr) return v;
    v.Caption = b->Caption();
    v.Bandeau = b->Titre()->Color();
    std::vector<TKSbsSkinButton*> boutons;
    for (int i = 1; i < kNombreBoutonsBD; ++i)
        if (TKSbsSkinButton* bouton = b->Bouton(static_cast<TKSBDBouton>(i))) boutons.push_back(bouton);
    std::sort(boutons.begin(), boutons.end(), [](auto* x, auto* y) { return x->x() < y->x(); });
    for (auto* bouton : boutons)
        v.Boutons << bouton->Caption();
    if (auto* cadre = dynamic_cast<TFrameNCheckBox*>(b->Cadre())) {
        v.TitreMessage = cadre->Texte(TFrameNCheckBox::TitreMessage);
        v.Message = cadre->Texte(TFrameNCheckBox::Message);
    }
    return v;
}

// The button is captured by value because the action runs later, when the pilot sees the box
// inside the modal loop. A failing ASSERT leaves only the lambda, not the test.
TPiloteModal::TAction CliquerSkin(TKSBDBouton Bouton) {
    return [Bouton](QWidget& w) {
        TKSbsSkinButton* b = BoiteSkin(w)->Bouton(Bouton);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    };
}

// SetUp installs the application, the message kernel and the skinned procedures in that order.
// TearDown checks that the pilot used every action, met no unexpected box and left no message on
// screen, then undoes the setup and resets both procedure pointers to null.
class MessagesSkin : public testing::Test {
  protected:
    void SetUp() override {
        DefinirApplicationBoiteOutils(&Application_);
        InitialiserMessagesKrn(QStringLiteral("essai"));
        InstallerProceduresMessageSkin();
    }
    void TearDown() override {
        EXPECT_EQ(Pilote_.Inattendues(), 0);
        EXPECT_TRUE(Pilote_.Termine());
        EXPECT_FALSE(MessageEnCoursAffichage());
        FinaliserMessagesKrn();
        ProcedureAfficherMessage = nullptr;
        ProcedureAfficherMessageAvecDelai = nullptr;
        DefinirApplicationBoiteOutils(nullptr);
    }
    TApplicationDialoguesEssai Application_;
    TPiloteModal Pilote_;
};

TEST_F(MessagesSkin, ShowFlagOffAnswers) {
    // Pairs of kind and answer with the show flag off. Each kind is tried with four button sets,
    // and the answer never depends on them: kinds 3 and 4 answer 1, all the others 6.
    const std::pair<int, int> cas[] = {{0, 6}, {1, 6}, {2, 6}, {3, 1}, {4, 1}, {5, 6}, {9, 6}};
    for (auto [genre, reponse] : cas)
        for (int boutons : {0, 3, 8, 12})
            EXPECT_EQ(AfficherMessage(false, "t", "T", static_cast<std::uint8_t>(genre),
                                      static_cast<std::uint8_t>(boutons)),
                      reponse)
                << genre << "/" << boutons;
}

// The pilot records the shown box and closes it with the case's action. A zero Bandeau means the
// colour is not checked. The message's "\r\n" must read "\n" in the frame's label.
TEST_F(MessagesSkin, BoxPerKind) {
    struct Cas {
        int Genre, Boutons;
        QString Caption;
        TCouleur Bandeau;
        QStringList Boutons_;
        TPiloteModal::TAction Fermer;
        int Reponse;
        QString TitreMessage;
    };
    // Escape closes a box without a button; the case expects 0.
    auto echap = [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); };
    const Cas cas[] = {
        {0, 8, "Information - Essai", 0x99CC99, {"&Fermer"}, CliquerSkin(KSBFermer), 1, "Le titre"},
        {0, 12, "Information - Essai", 0x99CC99, {"&Fermer"}, echap, 0, "Le titre"},
        {3, 0, "Information - Essai", 0x99CC99, {"&Fermer"}, CliquerSkin(KSBFermer), 1, "Le titre"},
        {1, 3, "Confirmation - Essai", 0x9999CC, {"&Oui", "&Non"}, CliquerSkin(KSBNo), 7, "Le titre"},
        {1,
         195,
         "Confirmation - Essai",
         0x9999CC,
         {"&Oui", "Oui pour tous", "&Non", "Non pour tous"},
         CliquerSkin(KSBYesToAll),
         10,
         "Le titre"},
        {4, 8, "Le titre", 0x77E4FC, {"&Fermer"}, CliquerSkin(KSBFermer), 1, ""},
        {5, 12, "Le titre", 0, {"&Annuler", "&Valider"}, CliquerSkin(KSBOK), 1, ""},
        {2, 20, "Le titre", 0, {"&Annuler", "&R\u00E9essayer"}, CliquerSkin(KSBRetry), 4, ""},
        // Asked with no button (or only bits that make none), a box still has one to close it with the mouse.
        {1, 0, "Confirmation - Essai", 0x9999CC, {"&Fermer"}, CliquerSkin(KSBFermer), 1, "Le titre"},
        {5, 32, "Le titre", 0, {"&Fermer"}, CliquerSkin(KSBFermer), 1, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.Genre << "/" << c.Boutons);
        TVueBoiteSkin vue;
        int affiches = 0;
        // The action runs while AfficherMessage is still waiting, so NombreMessagesAffiches counts
        // the boxes up at that moment; 1 means no other box was shown.
        Pilote_.Ajouter([&](QWidget& w) {
            vue = VueBoiteSkin(w);
            affiches = NombreMessagesAffiches();
            c.Fermer(w);
        });
        EXPECT_EQ(AfficherMessage(true, "Le texte\r\nsuite", "Le titre", static_cast<std::uint8_t>(c.Genre),
                                  static_cast<std::uint8_t>(c.Boutons), nullptr, 0, 0, nullptr, true),
                  c.Reponse);
        EXPECT_EQ(vue.Caption, c.Caption);
        if (c.Bandeau != 0) {
            EXPECT_EQ(vue.Bandeau, c.Bandeau);
        }
        EXPECT_EQ(vue.Boutons, c.Boutons_);
        EXPECT_EQ(vue.Message, "Le texte\nsuite");
        EXPECT_EQ(vue.TitreMessage, c.TitreMessage);
        EXPECT_EQ(affiches, 1);
    }
}

// What a lower layer's message becomes, by kind and button set, through the program's message services
// called as the lower layers call them: the buttons the box shows, and whether the call waits for the click
// (answering the button clicked, here the rightmost) or answers 0 at once, the box queued and shown once the
// loop is idle. A question keeps its buttons and waits as a confirmation (kind 1) or a generic box (2, 5
// and the others); an information (0, 3) shows "&Fermer" alone and waits only when asked with Immediat and no
// other box shown; the help assistant (4) waits but shows "&Fermer" alone. A question is thus asked with
// kind 1, as every caller does (scripts/check-questions.py).
TEST_F(MessagesSkin, WhatEachKindShowsOfAQuestionAndWhetherTheCallWaits) {
    // plateforme::AfficherMessage below reaches the boxes through these services, as the lower
    // layers' calls do.
    TServicesInterfaceFenetre services;
    plateforme::TRemplacementServicesInterface remplacement(services);
    const QStringList fermer{"&Fermer"}, ouiNon{"&Oui", "&Non"}, ouiNonAnnuler{"&Oui", "&Non", "&Annuler"},
        annulerValider{"&Annuler", "&Valider"};
    const struct {
        int Genre;
        std::uint32_t Boutons;
        bool Immediat;
        QStringList Montres;  // left to right
        bool Attend;
    } cas[] = {
        {0, 8, false, fermer, false},         {0, 3, false, fermer, false},
        {0, 7, false, fermer, false},         {0, 12, false, fermer, false},
        {0, 3, true, fermer, true},           {1, 8, false, fermer, true},
        {1, 3, false, ouiNon, true},          {1, 7, false, ouiNonAnnuler, true},
        {1, 12, false, annulerValider, true}, {2, 3, false, ouiNon, true},
        {2, 7, false, ouiNonAnnuler, true},   {3, 8, false, fermer, false},
        {3, 3, false, fermer, false},         {3, 7, false, fermer, false},
        {3, 12, false, fermer, false},        {3, 3, true, fermer, true},
        {4, 3, false, fermer, true},          {4, 12, false, fermer, true},
        {5, 3, false, ouiNon, true},          {5, 12, false, annulerValider, true},
        {9, 3, false, ouiNon, true},
    };
    // Answer expected for each caption of the rightmost button, used only when the call waits.
    const std::map<QString, int> resultats{
        {"&Fermer", 1}, {"&Valider", 1}, {"&Oui", 6}, {"&Non", 7}, {"&Annuler", 2}};
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.Genre << "/" << c.Boutons << (c.Immediat ? " immediat" : ""));
        // rendu turns true as soon as the call returns, so reading !rendu in the pilot tells
        // whether the box was up while the call was still running, that is, whether it waited.
        bool rendu = false, attendu = false, vu = false;
        QStringList montres;
        Pilote_.Ajouter([&](QWidget& w) {
            vu = true;
            attendu = !rendu;
            montres = VueBoiteSkin(w).Boutons;
            TKSCustomBoiteDeDialogue* b = BoiteSkin(w);
            TKSbsSkinButton* droite = nullptr;
            // Picks the button with the largest x: the rightmost.
            for (int i = 1; i < kNombreBoutonsBD; ++i)
                if (TKSbsSkinButton* bouton = b->Bouton(static_cast<TKSBDBouton>(i)))
                    if (droite == nullptr || bouton->x() > droite->x()) droite = bouton;
            ASSERT_NE(droite, nullptr);
            QTest::mouseClick(droite, Qt::LeftButton);
        });
        const int reponse = plateforme::AfficherMessage(1, "Poursuivre ?", "Titre", c.Genre, c.Boutons,
                                                        nullptr, 0, 0, 0, c.Immediat);
        rendu = true;
        // A call that does not wait shows its box later, from the queue, so the test waits (up to
        // kPlafondMs) for the pilot to see it and for no message to remain on screen.
        ASSERT_TRUE(QTest::qWaitFor([&] { return vu && !MessageEnCoursAffichage(); }, attente_essais::kPlafondMs));
        EXPECT_EQ(montres, c.Montres);
        EXPECT_EQ(attendu, c.Attend);
        // A call that does not wait answers 0.
        EXPECT_EQ(reponse, c.Attend ? resultats.at(montres.back()) : 0);
        EXPECT_FALSE(FileBoitesExiste());
    }
}

// Enter presses the button focused on show: "&Oui" in a question, but "&Non" (else "Annuler") in a question
// asked with bit 32, as before a deletion; a hosted control's confirmation follows the same rule.
TEST_F(MessagesSkin, EnterPressesTheDefaultButton) {
    QWidget parent;
    auto* controle = new QWidget(&parent);
    controle->resize(200, 90);
    const struct {
        int Genre, Boutons;
        bool AvecControle;
        TKSBDBouton Defaut;
        int Reponse;
    } cas[] = {
        {1, 3, false, KSBYes, 6},     {1, 3 | 32, false, KSBNo, 7},   {1, 5 | 32, false, KSBCancel, 2},
        {1, 7 | 32, false, KSBNo, 7}, {1, 195 | 32, false, KSBNo, 7}, {0, 8 | 32, false, KSBFermer, 1},
        {1, 3 | 32, true, KSBNo, 7},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.Genre << "/" << c.Boutons << (c.AvecControle ? " hosted" : ""));
        // Left null when no widget has focus on show; the pilot then presses Escape so the box
        // still closes, and the check on focalise fails instead of the test hanging.
        QWidget* focalise = nullptr;
        TKSbsSkinButton* attendu = nullptr;
        Pilote_.Ajouter([&](QWidget& w) {
            focalise = w.focusWidget();
            attendu = BoiteSkin(w)->Bouton(c.Defaut);
            if (focalise != nullptr) {
                QTest::keyClick(focalise, Qt::Key_Return);
            } else {
                QTest::keyClick(&w, Qt::Key_Escape);
            }
        });
        EXPECT_EQ(AfficherMessage(true, "Voulez-vous vraiment supprimer l'utilisateur 'TMP'?", "",
                                  static_cast<std::uint8_t>(c.Genre), static_cast<std::uint8_t>(c.Boutons),
                                  c.AvecControle ? controle : nullptr, 0, 0, nullptr, true),
                  c.Reponse);
        // Null here means the box has no button in the expected default slot.
        ASSERT_NE(attendu, nullptr);
        EXPECT_EQ(focalise, attendu);
    }
}

// Two informations asked while the question is shown answer 0 at once and are queued. The next
// information asked with no box up is shown at once, and by the time its call returns the two
// queued ones have also been shown, in queue order.
TEST_F(MessagesSkin, InformationsBehindAConfirmationWaitForTheNextInformation) {
    std::vector<int> reponses;
    QStringList vus;
    Pilote_.Ajouter([&](QWidget& w) {
        vus << VueBoiteSkin(w).Message;
        reponses.push_back(AfficherMessage(true, "info 1", "", 3, 8, nullptr, 0, 0, nullptr, true));
        reponses.push_back(AfficherMessage(true, "info 2", "", 3, 8, nullptr, 0, 0, nullptr, true));
        CliquerSkin(KSBYes)(w);
    });
    EXPECT_EQ(AfficherMessage(true, "question", "", 1, 3, nullptr, 0, 0, nullptr, true), 6);
    EXPECT_EQ(reponses, std::vector<int>({0, 0}));
    EXPECT_EQ(NombreBoitesEnFile(), 2u);

    // One action for "info 3" and one for each of the two queued informations.
    for (int i = 0; i < 3; ++i)
        Pilote_.Ajouter([&](QWidget& w) {
            vus << VueBoiteSkin(w).Message;
            CliquerSkin(KSBFermer)(w);
        });
    EXPECT_EQ(AfficherMessage(true, "info 3", "", 3, 8, nullptr, 0, 0, nullptr, true), 1);
    EXPECT_EQ(vus, QStringList({"question", "info 3", "info 1", "info 2"}));
    EXPECT_FALSE(FileBoitesExiste());
}

// With Immediat off, an information is queued and answers 0; ExecuterBoitesEnAttente, the idle
// step, then shows it.
TEST_F(MessagesSkin, NotImmediateInformationIsQueuedAndAnswersZero) {
    EXPECT_EQ(AfficherMessage(true, "plus tard", "", 0, 8, nullptr, 0, 0, nullptr, false), 0);
    EXPECT_EQ(NombreBoitesEnFile(), 1u);
    // The idle step of the program shows it.
    QString vu;
    Pilote_.Ajouter([&](QWidget& w) {
        vu = VueBoiteSkin(w).Message;
        CliquerSkin(KSBFermer)(w);
    });
    ExecuterBoitesEnAttente();
    EXPECT_EQ(vu, "plus tard");
    EXPECT_FALSE(FileBoitesExiste());
}

// The information's action defers the confirmation with a 0 ms timer, so it is asked from the
// information's own modal loop. It shows at once over it (two messages up) and answers 7 for
// "&Non". The information is then closed without a button and answers 0. QPointer guards against
// the information already being gone.
TEST_F(MessagesSkin, ConfirmationOverAnInformationShowsAtOnce) {
    int reponseConfirmation = -1, niveau = 0;
    QPointer<QWidget> information;
    Pilote_.Ajouter([&](QWidget& w) {
        information = &w;
        QTimer::singleShot(0, [&] {
            reponseConfirmation = AfficherMessage(true, "sur", "", 1, 3, nullptr, 0, 0, nullptr, true);
            if (information) information->close();
        });
    });
    Pilote_.Ajouter([&](QWidget& w) {
        niveau = NombreMessagesAffiches();
        CliquerSkin(KSBNo)(w);
    });
    EXPECT_EQ(AfficherMessage(true, "dessous", "", 3, 8, nullptr, 0, 0, nullptr, true), 0);
    EXPECT_EQ(reponseConfirmation, 7);
    EXPECT_EQ(niveau, 2);
}

// The pilot only looks and never clicks: the box must close on its own after kDelaiVisibleSkin ms.
TEST_F(MessagesSkin, SelfClosingBoxClosesWhenShown) {
    bool vu = false;
    Pilote_.Ajouter([&](QWidget& w) { vu = VueBoiteSkin(w).Message == "se ferme"; });
    AfficherMessageAvecDelai("se ferme", "", kDelaiVisibleSkin, 3, 0, nullptr, true);
    EXPECT_TRUE(vu);
    EXPECT_FALSE(FileBoitesExiste());
}

// While the question is up, a deferred call shows a box hosting controle with Immediat off. It
// answers 1 when its "&Fermer" is clicked, and the question is then answered "&Non" (7).
// Afterwards the control must be back in its parent, at its old geometry and visible.
TEST_F(MessagesSkin, HostedControlIsShownAtOnceAndGivenBack) {
    QWidget parent;
    auto* controle = new QWidget(&parent);
    controle->setGeometry(5, 6, 200, 90);
    parent.show();
    bool dedans = false;
    QSize taille;
    // Shown although another message is being shown and Immediat is off: never queued.
    Pilote_.Ajouter([&](QWidget& w) {
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(AfficherMessage(true, "", "", 3, 8, controle, 0, 0, nullptr, false), 1);
            BoiteSkin(w)->CliquerBouton(KSBNo);
        });
    });
    Pilote_.Ajouter([&](QWidget& w) {
        dedans = controle->window() == &w;
        // The box's client area takes the hosted control's 200 by 90 size.
        taille = QSize(BoiteSkin(w)->ClientWidth(), BoiteSkin(w)->ClientHeight());
        CliquerSkin(KSBFermer)(w);
    });
    EXPECT_EQ(AfficherMessage(true, "question", "", 1, 3, nullptr, 0, 0, nullptr, true), 7);
    EXPECT_TRUE(dedans);
    EXPECT_EQ(taille, QSize(200, 90));
    EXPECT_EQ(controle->parentWidget(), &parent);
    EXPECT_EQ(controle->geometry(), QRect(5, 6, 200, 90));  // back at its place, visible
    EXPECT_TRUE(controle->isVisible());
    EXPECT_FALSE(FileBoitesExiste());
}

// The frame with check boxes, on a box that is not shown.
class CadreNCheckBox : public testing::Test {
  protected:
    void SetUp() override { DefinirApplicationBoiteOutils(&Application_); }
    void TearDown() override { DefinirApplicationBoiteOutils(nullptr); }
    // Assumes the box's frame is a TFrameNCheckBox; the cast is not checked.
    TFrameNCheckBox& Cadre() { return *dynamic_cast<TFrameNCheckBox*>(Boite_.Cadre()); }
    IMessageNCheckBox& Message() { return Boite_.MessageNCheckBox(); }
    TApplicationDialoguesEssai Application_;
    TKSConfirmationNCheckBox Boite_{nullptr};
};

// Default frame is 418 by 118; the label is 418 - 30 = 388 wide and starts at the top, since the
// hidden title takes no room.
TEST_F(CadreNCheckBox, OnlyAMessage) {
    Message().SetMessage(QStringLiteral("Un message"));
    EXPECT_EQ(Cadre().Label(TFrameNCheckBox::Message)->y(), 0);
    EXPECT_FALSE(Cadre().Label(TFrameNCheckBox::Message)->isHidden());
    EXPECT_TRUE(Cadre().Label(TFrameNCheckBox::TitreMessage)->isHidden());
    EXPECT_EQ(Cadre().height(), 118);
    EXPECT_EQ(Cadre().width(), 418);
    EXPECT_EQ(Boite_.ClientHeight(), 118);
    EXPECT_EQ(Boite_.ClientWidth(), 418);
    EXPECT_EQ(Cadre().Label(TFrameNCheckBox::Message)->width(), 388);
}

// Sixty lines overflow the 418 px maximum height, so the bar shows at x 418 - 18 = 400 and the
// label narrows by 21 to 367. The bar's range is the overflow; a value of 30 moves the panel to y
// -30.
TEST_F(CadreNCheckBox, TallTextsShowTheBar) {
    QString texte;
    for (int i = 0; i < 60; ++i)
        texte += QStringLiteral("Ligne %1\n").arg(i);
    Message().SetTitreMessage(QStringLiteral("Titre"));
    Message().SetMessage(texte);
    EXPECT_TRUE(Cadre().BarreVisible());
    EXPECT_EQ(Cadre().ScrollBar()->x(), 400);
    EXPECT_EQ(Cadre().ScrollBar()->height(), 418);
    EXPECT_EQ(Cadre().Label(TFrameNCheckBox::Message)->width(), 388 - 21);
    EXPECT_EQ(Cadre().height(), 418);
    EXPECT_EQ(Cadre().ScrollBar()->maximum(), Cadre().PanelMessages()->height() - 418);
    Cadre().ScrollBar()->setValue(30);
    EXPECT_EQ(Cadre().PanelMessages()->y(), -30);
    // Short again: the bar goes and the texts take the whole width.
    Message().SetMessage(QStringLiteral("Court"));
    EXPECT_FALSE(Cadre().BarreVisible());
    EXPECT_EQ(Cadre().Label(TFrameNCheckBox::Message)->width(), 388);
}

// On short text, the bottom check box is pushed down until its bottom is 4 px above the 118 px
// minimum height.
TEST_F(CadreNCheckBox, BottomCheckBoxSitsAboveTheMinimumHeight) {
    Message().SetMessage(QStringLiteral("Court"));
    Message().SetTexteCheckBoxBas(QStringLiteral("Ne plus afficher ce message"));
    TKSSkinCheckBox* bas = Cadre().CheckBoxBas();
    EXPECT_EQ(bas->y() + bas->height(), 118 - 4);
    Message().SetCheckBoxBasCochee(true);
    EXPECT_TRUE(Message().GetCheckBoxBasCochee());
}

// "Un" is appended (Position -1) and named after its caption, "deux" is inserted first (Position
// 0), and "trois" is appended because 5 exceeds the count of 2. Names are read 1-based, so 0 and 4
// give empty strings. Level 1 puts "deux" at x 8, and "Un" lies 4 px below it.
TEST_F(CadreNCheckBox, ItemsInsertAppendAndRemove) {
    Message().SetMessage(QStringLiteral("Choisir"));
    Message().AjouterCheckBox(QStringLiteral("Un"), QString(), nullptr, true, 0, -1);
    Message().AjouterRadioButton(QStringLiteral("Deux"), QStringLiteral("deux"), nullptr, false, 1, 0);
    Message().AjouterBoutonMessage(QStringLiteral("Trois"), QStringLiteral("trois"), nullptr, 5);
    ASSERT_EQ(Message().NombreItems(), 3);
    EXPECT_EQ(Message().NomItem(1), "deux");
    EXPECT_EQ(Message().NomItem(2), "Un");
    EXPECT_EQ(Message().NomItem(3), "trois");
    EXPECT_EQ(Message().NomItem(4), "");
    EXPECT_EQ(Message().NomItem(0), "");
    EXPECT_TRUE(Message().GetCoche("Un"));
    EXPECT_EQ(Cadre().Item("deux")->x(), 8);
    EXPECT_EQ(Cadre().Item("Un")->y(), Cadre().Item("deux")->height() + 4);
    EXPECT_FALSE(Cadre().PanelCheckBox()->isHidden());

    Message().SetGroupeIndex("deux", 3);
    EXPECT_EQ(Message().GetGroupeIndex("deux"), 3);
    EXPECT_EQ(Message().GetGroupeIndex("Un"), 0);
    Message().SetActif("trois", false);
    EXPECT_FALSE(Message().GetActif("trois"));
    // A button item has no check state and keeps its click event.
    bool clic = false;
    // OnClick is set on the button directly; SetCoche and SetSurClic act only on check boxes and
    // radio buttons, so the button keeps its callback and reads unchecked.
    dynamic_cast<TKSbsSkinButton*>(Cadre().Item("trois"))->OnClick = [&clic](QWidget*) { clic = true; };
    Message().SetCoche("trois", true);
    Message().SetSurClic("trois", nullptr);
    EXPECT_FALSE(Message().GetCoche("trois"));
    dynamic_cast<TKSbsSkinButton*>(Cadre().Item("trois"))->OnClick(nullptr);
    EXPECT_TRUE(clic);

    // Once every item is removed, the panel hides and the frame returns to its 118 px minimum.
    for (const char* nom : {"deux", "Un", "trois"})
        Message().SupprimerCheckBox(QString::fromLatin1(nom));
    EXPECT_EQ(Message().NombreItems(), 0);
    EXPECT_TRUE(Cadre().PanelCheckBox()->isHidden());
    EXPECT_EQ(Cadre().height(), 118);
}

// Unknown names read false or 0, and their writes and removal leave the one real item unchanged.
TEST_F(CadreNCheckBox, UnknownNamesReadEmptyAndWriteNothing) {
    Message().AjouterCheckBox(QStringLiteral("Un"), QString(), nullptr, false, 0, -1);
    EXPECT_FALSE(Message().GetCoche("absent"));
    EXPECT_FALSE(Message().GetActif("absent"));
    EXPECT_EQ(Message().GetGroupeIndex("absent"), 0);
    EXPECT_FALSE(Message().GetSurClic("absent"));
    Message().SetCoche("absent", true);
    Message().SetActif("absent", false);
    Message().SupprimerRadioButton("absent");
    EXPECT_EQ(Message().NombreItems(), 1);
    EXPECT_FALSE(Message().GetCoche("Un"));
    EXPECT_TRUE(Message().GetActif("Un"));
}

// Width 300 gives labels of 300 - 30 = 270. With no text, the content height is 0, clamped up to
// the 60 px minimum.
TEST_F(CadreNCheckBox, SizesRefitTheBox) {
    Message().SetLargeur(300);
    EXPECT_EQ(Message().GetLargeur(), 300);
    EXPECT_EQ(Boite_.ClientWidth(), 300);
    EXPECT_EQ(Cadre().Label(TFrameNCheckBox::Message)->width(), 270);
    Message().SetHauteurMin(60);
    EXPECT_EQ(Message().GetHauteurMin(), 60);
    EXPECT_EQ(Boite_.ClientHeight(), 60);
    Message().SetHauteurMax(200);
    EXPECT_EQ(Message().GetHauteurMax(), 200);
}

}  // namespace

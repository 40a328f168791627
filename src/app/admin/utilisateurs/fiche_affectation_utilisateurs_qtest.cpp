// The assignments frame with its widgets (offscreen): layout, choosing a server profile, a user dragged onto
// a profile's header with the mouse, the user selection screen opened by a click on a header, Delete, and
// the header rows' picture and name drawn over both columns. The rules themselves are tested without
// widgets (modele_affectation_utilisateurs_test.cpp).
#include "app/admin/utilisateurs/fiche_affectation_utilisateurs.h"

#include <QTest>

#include <gtest/gtest.h>

#include "app/admin/utilisateurs/essai_utilisateurs_admin_test.h"
#include "app/admin/utilisateurs/modele_affectation_utilisateurs.h"
#include "clientserver/codec/codage.h"
#include "clientserver/userbase/essai_base_utilisateurs_test.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/dialogs/boite_dialogue.h"
#include "ui/dialogs/messages/messages_krn.h"
#include "ui/dialogs/messages/pilote_modal_test.h"
#include "ui/dialogs/messages/procedures_skin.h"
#include "ui/lists/fantome.h"
#include "ui/lists/skinnee/skin_liste.h"
#include "ui/module_francais_essai_test.h"
#include "ui/navigation/ecran_selec.h"

namespace {

// The model receives Code as the connected user when the frame is built. The other members return
// fixed values.
class TEcranEssaiAffectation : public IEcranPrincipal {
  public:
    std::string Code = "KXF";
    std::uint8_t EtatClient() const override { return 30; }
    std::string TexteEtat() const override { return {}; }
    std::string UtilisateurConnecte() const override { return Code; }
    void ChangerPlanning(std::int32_t) override {}
};

// Users 1 KXF, 2 HWK, 3 BLO, 4 ADM (administration on 5), 5 CON (consultation on 5); user profiles 1
// "Administration", 2 "Consultation", 3 "Modification" (kind 1, nobody); server profiles 5 and 6.
class FicheAffectation : public testing::Test {
  protected:
    // The extended scenario gains user profile 3 of kind 1 with no assignment. The frame has no
    // parent and no skin data, so the header picture comes from the module resource. It is shown
    // at 700 × 400 so that the layout and the cell positions are real.
    void SetUp() override {
        InitialiserCodage();
        auto s = essai_base::ScenarioEtendu();
        s.ProfilsUtilisateurs.push_back(essai_base::ProfilUtilisateur(3, "Modification", 1));
        essai_base::Recevoir(Base, s);
        Fiche = std::make_unique<TFicheListesAffectationUtilisateurs>(nullptr, Base, Serveur, Ecran, nullptr);
        Fiche->resize(700, 400);
        Fiche->show();
    }
    void TearDown() override { Fiche.reset(); }
    TKSSkinListe& Droite() { return Fiche->ListeProfilsUtilEtUtil(); }
    // The centre of one cell, in the coordinates of the list's viewport, which is where the mouse
    // events are sent.
    QPoint Centre(TKSSkinListe& Liste, int Colonne, int Ligne) {
        const TRectListe r = Liste.Noyau().RectangleCellules(Colonne, Ligne, Colonne, Ligne);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    // Selects the server profile of the left list's row Index by a click.
    void ChoisirProfilServeur(int Index) {
        TKSSkinListe& g = Fiche->ListeProfilsServeur();
        QTest::mouseClick(g.Liste().viewport(), Qt::LeftButton, {}, Centre(g, 0, Index + 1));
    }
    // A header is found by its name and a user row by its code. The result is a list row (model
    // index plus fixed rows), or -1 when absent, so a test can see where a row went after each
    // change.
    int LigneDroite(const std::string& Texte) {
        const TModeleAffectationUtilisateurs& m = Fiche->Modele();
        for (int i = 0; i < m.NombreLignes(); ++i) {
            const TLigneAffectation l = m.Ligne(i);
            if ((l.Entete ? l.Nom : l.Code) == Texte) return i + Droite().FixedRows();
        }
        return -1;
    }

    TModuleFrancaisEssai Francais;
    essai_utilisateurs::TMessagesEssai Messages;
    TBaseUtilisateurs Base;
    // Declared after Base because it keeps a reference to it; members are built in declaration
    // order.
    essai_utilisateurs::TServeurEssai Serveur{Base};
    TEcranEssaiAffectation Ecran;
    std::unique_ptr<TFicheListesAffectationUtilisateurs> Fiche;
};

// The right panel starts at 250 + 10 = 260 at both sizes. The lists start 5 pixels below their
// titles. Hiding the left panel moves the right panel to 0.
TEST_F(FicheAffectation, LayoutFollowsTheFrame) {
    for (QSize taille : {QSize(700, 400), QSize(900, 250)}) {
        Fiche->resize(taille);
        EXPECT_EQ(Fiche->PanelGauche().geometry(), QRect(0, 0, 250, taille.height()));
        EXPECT_EQ(Fiche->PanelDroit().geometry(), QRect(260, 0, taille.width() - 260, taille.height()));
        const int hg = Fiche->TitreGauche().height(), hd = Fiche->TitreDroit().height();
        EXPECT_EQ(Fiche->ListeProfilsServeur().geometry(), QRect(0, hg + 5, 250, taille.height() - hg - 5));
        EXPECT_EQ(Droite().geometry(), QRect(0, hd + 5, 300, taille.height() - hd - 5));
        EXPECT_EQ(Fiche->TitreDroit().width(), taille.width() - 260);
    }
    Fiche->PanelGauche().hide();
    Fiche->resize(600, 300);
    EXPECT_EQ(Fiche->PanelDroit().geometry(), QRect(0, 0, 600, 300));
    EXPECT_EQ(Droite().ColWidth(0), 60);
    EXPECT_EQ(Droite().ColWidth(1), 150);
    EXPECT_EQ(Fiche->ListeProfilsServeur().ColWidth(0), 250);
}

TEST_F(FicheAffectation, ChoosingAServerProfileFillsTheRightList) {
    // Before any choice the left list has the title row plus server profiles 5 and 6, and the
    // right list has its title row only.
    EXPECT_EQ(Fiche->ListeProfilsServeur().RowCount(), 1 + 2);
    EXPECT_EQ(Droite().RowCount(), 1);
    EXPECT_TRUE(Fiche->TitreGauche().Caption().startsWith(QStringLiteral(" S")))
        << Fiche->TitreGauche().Caption().toStdString();
    ChoisirProfilServeur(0);
    EXPECT_EQ(Fiche->Modele().ProfilServeurSelectionne(), 5);
    EXPECT_EQ(Droite().RowCount(), 1 + 5);  // three headers, ADM and CON
    EXPECT_TRUE(Fiche->TitreGauche().Caption().endsWith(QStringLiteral(" Principal")));
    ChoisirProfilServeur(1);
    EXPECT_EQ(Fiche->Modele().ProfilServeurSelectionne(), 6);
    EXPECT_EQ(Droite().RowCount(), 1 + 3) << "the headers only";
}

TEST_F(FicheAffectation, DraggingAUserOntoAHeaderMovesHim) {
    ChoisirProfilServeur(0);
    QWidget* v = Droite().Liste().viewport();
    const QPoint de = Centre(Droite(), 0, LigneDroite("CON")),
                 a = Centre(Droite(), 1, LigneDroite("Modification"));
    // A press on CON's code, two moves and a release on the Modification header. The request
    // carries user 5, profile 3 and server profile 5 in the order user, profile, server. Because
    // the recorder applies it, CON ends up right under that header.
    QTest::mousePress(v, Qt::LeftButton, {}, de);
    QTest::mouseMove(v, (de + a) / 2);
    QTest::mouseMove(v, a);
    QTest::mouseRelease(v, Qt::LeftButton, {}, a);
    ASSERT_EQ(Serveur.Operations(), (std::vector<std::string>{"AffecterUtilisateurProfilServeur"}));
    const auto& n = Serveur.Requetes[0].Numeros;
    EXPECT_EQ((std::vector<std::int32_t>{n[0], n[1], n[2]}), (std::vector<std::int32_t>{5, 3, 5}));
    EXPECT_EQ(LigneDroite("CON"), LigneDroite("Modification") + 1) << "moved by the server's order";

    // Delete: the assignment of the selected user on that server profile.
    QTest::mouseClick(v, Qt::LeftButton, {}, Centre(Droite(), 0, LigneDroite("ADM")));
    // The key goes to the list widget, where the earlier click on ADM left a single selected row.
    QTest::keyClick(&Droite().Liste(), Qt::Key_Delete);
    EXPECT_EQ(Serveur.Operations().back(), "SupprimerAffectationUtilisateur");
    // The number of ADM's assignment, read by the recorder before the deletion.
    EXPECT_EQ(Serveur.AffectationSupprimee, 10);
    EXPECT_EQ(LigneDroite("ADM"), -1);
}

TEST_F(FicheAffectation, AClickOnAHeaderOpensTheUserSelection) {
    ChoisirProfilServeur(0);
    TPiloteModal pilote;
    // The handler runs on the modal selection screen. It checks that one candidate is offered,
    // clicks it and validates.
    pilote.Ajouter([](QWidget& w) {
        auto* e = dynamic_cast<TEcranSelec*>(&w);
        ASSERT_NE(e, nullptr);
        // BLO, the only user without an assignment on this server profile.
        ASSERT_EQ(e->ListeSelection().RowCount(), 1);
        QWidget* vue = e->ListeSelection().Liste().viewport();
        const TRectListe r = e->ListeSelection().Noyau().RectangleCellules(0, 0, 0, 0);
        const QPoint p((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        QTest::mouseClick(vue, Qt::LeftButton, {}, p);
        QTest::mouseClick(&e->BoutonValider(), Qt::LeftButton);
    });
    // The same press and release both selects the header (user profile 3) and opens the screen.
    // BLO, user 3, is then assigned profile 3 on server profile 5.
    QTest::mouseClick(Droite().Liste().viewport(), Qt::LeftButton, {},
                      Centre(Droite(), 0, LigneDroite("Modification")));
    EXPECT_EQ(Fiche->ProfilUtilisateurSelectionne(), 3);
    EXPECT_TRUE(pilote.Termine());
    EXPECT_EQ(pilote.Inattendues(), 0);
    ASSERT_EQ(Serveur.Operations(), (std::vector<std::string>{"AffecterUtilisateurProfilServeur"}));
    const auto& n = Serveur.Requetes[0].Numeros;
    EXPECT_EQ((std::vector<std::int32_t>{n[0], n[1], n[2]}), (std::vector<std::int32_t>{3, 3, 5}));
    EXPECT_EQ(LigneDroite("BLO"), LigneDroite("Modification") + 1);
}

// The "+" of a header when every user already has an assignment on the server profile: the skinned message
// that no user can be added has its buttons, and a click closes it.
TEST_F(FicheAffectation, TheHeadersPlusWithoutCandidateShowsAMessageTheMouseCloses) {
    // The first pass assigns BLO, so no user remains without an assignment for the second click on
    // the "+".
    ChoisirProfilServeur(0);
    TPiloteModal pilote;
    pilote.Ajouter([](QWidget& w) {
        auto* e = dynamic_cast<TEcranSelec*>(&w);
        ASSERT_NE(e, nullptr);
        const TRectListe r = e->ListeSelection().Noyau().RectangleCellules(0, 0, 0, 0);
        QTest::mouseClick(e->ListeSelection().Liste().viewport(), Qt::LeftButton, {},
                          QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        QTest::mouseClick(&e->BoutonValider(), Qt::LeftButton);
    });
    const QPoint plus = Centre(Droite(), 0, LigneDroite("Modification"));
    QTest::mouseClick(Droite().Liste().viewport(), Qt::LeftButton, {}, plus);
    ASSERT_TRUE(pilote.Termine());
    ASSERT_EQ(Serveur.Operations().size(), 1u) << "BLO, the last user without an assignment, added";

    // The recorder installed by the fixture is replaced by the skinned message procedures, so that
    // a real box appears, and it is put back at the end.
    const TProcedureAfficherMessage avant = ProcedureAfficherMessage;
    InitialiserMessagesKrn(QStringLiteral("essai"));
    InstallerProceduresMessageSkin();
    QStringList boutons;
    // The captions of the buttons the box has are gathered in the order Yes, No, OK, Close, and
    // the last one found is clicked.
    pilote.Ajouter([&](QWidget& w) {
        auto* boite = dynamic_cast<TKSCustomBoiteDeDialogue*>(&w);
        ASSERT_NE(boite, nullptr);
        TKSbsSkinButton* dernier = nullptr;
        for (TKSBDBouton b : {KSBYes, KSBNo, KSBOK, KSBFermer})
            if (TKSbsSkinButton* bouton = boite->Bouton(b)) {
                boutons << boite->CaptionBouton(b);
                dernier = bouton;
            }
        if (dernier != nullptr) QTest::mouseClick(dernier, Qt::LeftButton);
    });
    QTest::mouseClick(Droite().Liste().viewport(), Qt::LeftButton, {},
                      Centre(Droite(), 0, LigneDroite("Modification")));
    EXPECT_TRUE(pilote.Termine());
    EXPECT_EQ(pilote.Inattendues(), 0) << "the mouse closed the box";
    // A statement asks nothing: one button closes it.
    EXPECT_EQ(boutons, (QStringList{QStringLiteral("&Fermer")}));
    EXPECT_EQ(Serveur.Operations().size(), 1u);
    // The frame destroys the header's ghost before opening the selection screen, so none is left
    // afterwards.
    EXPECT_EQ(Fantome(), nullptr) << "no ghost left over the screens";
    FinaliserMessagesKrn();
    ProcedureAfficherMessage = avant;
}

TEST_F(FicheAffectation, HeaderRowsSpanBothColumns) {
    ChoisirProfilServeur(0);
    ASSERT_FALSE(Fiche->ImageEntete().isNull());
    // The viewport is grabbed as drawn; the checks below read its pixels relative to the header's
    // cells.
    const QImage image = Droite().Liste().viewport()->grab().toImage();
    const int ligne = LigneDroite("Administration");
    const TRectListe c0 = Droite().Noyau().RectangleCellules(0, ligne, 0, ligne);
    const TRectListe c1 = Droite().Noyau().RectangleCellules(1, ligne, 1, ligne);
    // The picture at 4, 4 of the row: its green cross (pixels 5..6 across, 2..9 down in the picture).
    EXPECT_EQ(image.pixelColor(c0.Left + 4 + 5, c0.Top + 4 + 4), QColor(0x3D, 0x99, 0x50));
    // "Administration" in bold from 24 pixels on runs into the name column: dark pixels there.
    int sombres = 0;
    // Dark pixels (lightness below 100) in the first 40 pixels of the name column show that the
    // header's bold name runs past the code column.
    for (int x = c1.Left; x < c1.Left + 40; ++x)
        for (int y = c1.Top; y < c1.Bottom; ++y)
            if (image.pixelColor(x, y).lightness() < 100) ++sombres;
    EXPECT_GT(sombres, 5);
    // A user row: five spaces, then the code.
    const int con = LigneDroite("CON");
    const TRectListe u0 = Droite().Noyau().RectangleCellules(0, con, 0, con);
    int premier = -1;
    // The first dark pixel of CON's code cell lies more than 8 pixels in, because of the five
    // leading spaces.
    for (int x = u0.Left; x < u0.Right && premier < 0; ++x)
        for (int y = u0.Top; y < u0.Bottom; ++y)
            if (image.pixelColor(x, y).lightness() < 100) {
                premier = x - u0.Left;
                break;
            }
    EXPECT_GT(premier, 8) << "indented";
}

}  // namespace

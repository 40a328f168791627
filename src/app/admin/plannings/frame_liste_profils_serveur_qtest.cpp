// The server profile list with its widgets (offscreen): the layout and its resizing, in-place entries by the
// keyboard (Enter and Tab through the chain, Escape cancels), a refused entry, the creation row, and Delete
// with its question. Questions are answered by the recording message services.
#include "app/admin/plannings/frame_liste_profils_serveur.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/admin/essai_operations_admin_test.h"
#include "app/admin/plannings/creer_frames_plannings.h"
#include "app/admin/plannings/essai_plannings_test.h"
#include "foundation/serialization/texte_court_fixe.h"
#include "i18n/dictionnaire.h"
#include "platform/attente_test.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/lists/saisie/saisie_en_place.h"
#include "ui/lists/saisie_en_cours.h"
#include "ui/lists/skinnee/skin_liste.h"
#include "ui/module_francais_essai_test.h"

namespace {

// A main screen whose connected user is the code given at construction, so each test picks the
// frame's user. Its state and planning change are fixed no-ops.
class TEcranProfilsEssai : public IEcranPrincipal {
  public:
    explicit TEcranProfilsEssai(std::string Code) : Code_(std::move(Code)) {}
    std::uint8_t EtatClient() const override { return 27; }
    std::string TexteEtat() const override { return {}; }
    std::string UtilisateurConnecte() const override { return Code_; }
    void ChangerPlanning(std::int32_t) override {}

  private:
    std::string Code_;
};

// Ecran is declared before Frame, so the frame, which holds a reference to it, is destroyed first.
// Each test's base is filled with the planning sample before the frame is made.
class FrameListeProfilsServeurTest : public testing::Test {
  protected:
    void Creer(const std::string& Code) {
        // The screen is replaced before the frame is built because the frame records its user when
        // it is made. The frame is shown and exposed so that clicks reach the viewport. A failed
        // wait ends only this helper, not the calling test.
        Ecran = std::make_unique<TEcranProfilsEssai>(Code);
        Frame = std::make_unique<TFrameListeProfilsServeur>(nullptr, Base, Ops, *Ecran);
        Frame->resize(700, 400);
        Frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame.get(), attente_essais::kPlafondMs));
    }
    void SetUp() override { essai_plannings::Remplir(Base); }
    void TearDown() override {
        // A true result from TerminerSaisie is taken to mean an entry was left open, and it is
        // reported before the frame is destroyed.
        if (TerminerSaisie(true)) ADD_FAILURE() << "an entry was still open";
        Frame.reset();
    }
    // Clicks go to the inner list's viewport, where cell rectangles are measured.
    QWidget* Vue() { return Frame->ListeProfils().Liste().viewport(); }
    // The centre of a cell: column by name, data row by profile number (or the creation row for 0).
    QPoint Centre(const char* Colonne, std::int32_t Profil) {
        TKSSkinListe& l = Frame->ListeProfils();
        // The column's display position is 1-based, hence the - 1. The row defaults to the last
        // fixed row, which is the creation row, and becomes FixedRows() + i for the model index
        // holding that profile: with 3 fixed rows, profile 7 at index 2 gives row 5. An unknown
        // number, such as 0, falls back to the creation row.
        const std::int32_t c = l.PositionAffichage(l.NumeroColonne(QLatin1String(Colonne))) - 1;
        std::int32_t ligne = l.FixedRows() - 1;
        for (int i = 0; i < Frame->Modele().Nombre(); ++i)
            if (Frame->Modele().Numero(i) == Profil) ligne = l.FixedRows() + i;
        return l.Liste().RectangleCellules(c, ligne).center();
    }
    // Types into the field once the entry's loop runs, then presses Fin.
    static void Taper(const QString& Texte, Qt::Key Fin, bool Effacer = true) {
        // The double click runs the entry's loop synchronously, so this must be queued before the
        // click, and the zero timer fires inside that loop once the field exists. Effacer false
        // types after the field's existing text.
        QTimer::singleShot(0, [=] {
            QLineEdit* champ = ChampSaisieOuvert();
            if (champ == nullptr) {
                ADD_FAILURE() << "no field open";
                return;
            }
            if (Effacer) champ->clear();
            QTest::keyClicks(champ, Texte);
            QTest::keyClick(champ, Fin);
        });
    }
    // Names of the recorded requests, in the order they were sent.
    std::vector<std::string> Operations() const {
        std::vector<std::string> o;
        for (const auto& r : Ops.Requetes)
            o.push_back(r.Operation);
        return o;
    }

    TModuleFrancaisEssai Francais;
    plateforme::TInterfaceUtilisateurEnregistreuse Ui;
    TBaseUtilisateurs Base;
    essai_admin::TOperationsEnregistrees Ops;
    std::unique_ptr<TEcranProfilsEssai> Ecran;
    std::unique_ptr<TFrameListeProfilsServeur> Frame;
};

TEST_F(FrameListeProfilsServeurTest, LayoutFollowsTheFrameSize) {
    Creer("ADM");
    for (QSize taille : {QSize(700, 400), QSize(900, 520)}) {
        Frame->resize(taille);
        QApplication::processEvents();
        TKSSkinListe& l = Frame->ListeProfils();
        const QWidget& titre = Frame->PanelTitreListe();
        EXPECT_EQ(titre.geometry(), QRect(0, 0, taille.width(), titre.height()));
        TKSbsSkinButton& supprimer = Frame->BtnSupprimerPlanning();
        EXPECT_TRUE(supprimer.isVisible());
        EXPECT_FALSE(Frame->BtnCreerRaccourci().isVisible());
        EXPECT_EQ(supprimer.geometry().right() + 1, taille.width());
        EXPECT_EQ(supprimer.geometry().bottom() + 1, taille.height());
        // The list sits 5 pixels below the title and ends 5 pixels above the button line.
        EXPECT_EQ(l.geometry(),
                  QRect(0, titre.height() + 5, taille.width(), supprimer.y() - 5 - titre.height() - 5));
        // The name column fills what the others leave.
        int colonnes = 0;
        // Each column counts its width plus the line width, and together they must fill the
        // viewport exactly.
        for (std::int32_t c = 0; c < l.ColCount(); ++c)
            colonnes += l.ColWidth(c) + l.ListLineWidth();
        EXPECT_EQ(colonnes, l.Liste().viewport()->width()) << taille.width();
        EXPECT_GT(l.LargeurColonne(QStringLiteral("01")), 150);
        // Every header fits its column in the list's bold font, whatever the font's metrics.
        QFont gras = l.font();
        gras.setBold(true);
        // Headers are drawn in bold, so each width is measured in that font with 6 pixels of
        // margin.
        for (const auto& [colonne, titre] : {std::pair{"00", "\u00C9tat"}, {"04", "Administrateurs"}})
            EXPECT_GE(l.LargeurColonne(QString::fromLatin1(colonne)),
                      QFontMetrics(gras).horizontalAdvance(QString::fromUtf8(titre)) + 6)
                << colonne;
    }
    // Three fixed rows (two headers and the creation row) plus the four sample profiles.
    EXPECT_EQ(Frame->ListeProfils().RowCount(), 3 + 4);
}

TEST_F(FrameListeProfilsServeurTest, RenameWithEnterEscapeCancelsTabMovesToTheHost) {
    Creer("ADM");
    // Enter validates and moves down the column: the next row, in service, keeps its name and ends the chain.
    Taper(QStringLiteral("Test"), Qt::Key_Return);
    // Enter writes the name, read back from its fixed 32-character field, and the row after it
    // ends the chain, so no field remains open.
    QTest::mouseDClick(Vue(), Qt::LeftButton, {}, Centre("01", 7));
    ASSERT_EQ(Operations(), std::vector<std::string>{"ModifierProfilServeur"});
    EXPECT_EQ(LireTexteCourtFixe(Ops.Requetes[0].Ligne.data() + champs_profil_serveur::Nom, 32), "Test");
    EXPECT_EQ(ChampSaisieOuvert(), nullptr);
    // Escape: nothing sent.
    Taper(QStringLiteral("Autre"), Qt::Key_Escape);
    QTest::mouseDClick(Vue(), Qt::LeftButton, {}, Centre("01", 7));
    EXPECT_EQ(Ops.Requetes.size(), 1u);
    // Tab: the name, then the host's question (answered No), which ends the chain.
    Taper(QStringLiteral("Essai 2"), Qt::Key_Tab);
    QTest::mouseDClick(Vue(), Qt::LeftButton, {}, Centre("01", 7));
    ASSERT_EQ(Ops.Requetes.size(), 2u);
    EXPECT_EQ(LireTexteCourtFixe(Ops.Requetes[1].Ligne.data() + champs_profil_serveur::Nom, 32), "Essai 2");
    ASSERT_FALSE(Ui.Evenements().empty());
    EXPECT_EQ(Ui.Evenements().back().Boutons,
              plateforme::BM_Oui | plateforme::BM_Non | plateforme::BM_NonParDefaut);
    EXPECT_EQ(Ops.Requetes.size(), 2u);
}

TEST_F(FrameListeProfilsServeurTest, AUserWhoDoesNotAdministerGetsTheRefusalOnAnyEntry) {
    // NEU does not administer this planning, so each of the three double clicks shows one refusal,
    // opens no field and sends no request.
    Creer("NEU");
    for (const char* colonne : {"01", "03", "09"}) {
        QTest::mouseDClick(Vue(), Qt::LeftButton, {}, Centre(colonne, 7));
        EXPECT_EQ(ChampSaisieOuvert(), nullptr);
    }
    EXPECT_EQ(Ui.Messages(),
              std::vector<std::string>(3, "L'utilisateur NEU n'est pas administrateur de ce planning."));
    EXPECT_TRUE(Ops.Requetes.empty());
}

TEST_F(FrameListeProfilsServeurTest, PortEntryAndTheCreationRow) {
    Creer("ADM");
    Taper(QStringLiteral("49400"), Qt::Key_Return);
    QTest::mouseDClick(Vue(), Qt::LeftButton, {}, Centre("09", 7));
    ASSERT_EQ(Operations(), std::vector<std::string>{"ModifierProfilServeur"});
    // The port is stored as text in a fixed 30-character field.
    EXPECT_EQ(LireTexteCourtFixe(Ops.Requetes[0].Ligne.data() + champs_profil_serveur::Port, 30), "49400");
    // A click on the creation row types a new profile's name; it gets the next free port.
    Taper(QStringLiteral("Neuf"), Qt::Key_Return);
    // Profile 0 matches no row, so Centre gives the creation row, and a single click there is
    // enough to open the name entry.
    QTest::mouseClick(Vue(), Qt::LeftButton, {}, Centre("01", 0));
    ASSERT_EQ(Ops.Requetes.size(), 2u);
    EXPECT_EQ(Ops.Requetes[1].Operation, "CreerProfilServeur");
    EXPECT_EQ(LireTexteCourtFixe(Ops.Requetes[1].Ligne.data() + champs_profil_serveur::Nom, 32), "Neuf");
    EXPECT_EQ(LireTexteCourtFixe(Ops.Requetes[1].Ligne.data() + champs_profil_serveur::Port, 30), "49304");
}

TEST_F(FrameListeProfilsServeurTest, DeleteKeyAndButtonAskFirst) {
    Creer("ADM");
    EXPECT_FALSE(Frame->BtnSupprimerPlanning().isEnabled());
    QTest::mouseClick(Vue(), Qt::LeftButton, {}, Centre("02", 5));
    // Profile 5 is loaded, so selecting it keeps deletion disabled, while selecting profile 7
    // enables it.
    EXPECT_FALSE(Frame->BtnSupprimerPlanning().isEnabled());  // loaded
    QTest::mouseClick(Vue(), Qt::LeftButton, {}, Centre("02", 7));
    EXPECT_TRUE(Frame->BtnSupprimerPlanning().isEnabled());
    // Delete, answered No: nothing sent.
    QTest::keyClick(&Frame->ListeProfils().Liste(), Qt::Key_Delete);
    EXPECT_TRUE(Ops.Requetes.empty());
    std::string question;
    Traduire("ListeProfilsServeurConfirmezSuppressionDuServeurSelectionne", question);
    EXPECT_EQ(Ui.Messages(), std::vector<std::string>{question});
    // Yes: the request; the row stays until the server's order.
    Ui.RepondreProchain(plateforme::MR_Oui);
    QTest::keyClick(&Frame->ListeProfils().Liste(), Qt::Key_Delete);
    EXPECT_EQ(Operations(), std::vector<std::string>{"SupprimerProfilServeur"});
    EXPECT_EQ(Frame->ListeProfils().RowCount(), 3 + 4);
    // The button, the same way.
    Ui.RepondreProchain(plateforme::MR_Oui);
    Frame->BtnSupprimerPlanning().Cliquer();
    EXPECT_EQ(Ops.Requetes.size(), 2u);
}

TEST_F(FrameListeProfilsServeurTest, TheCreatorGivesTheFrame) {
    TEcranProfilsEssai ecran("KXF");
    // The creator returns the frame as a plain widget that is also an IFrameAffichage. For KXF the
    // model's frame user is 1, and the caption is the translated title after a leading space.
    auto frame = CreerFrameListeProfilsServeur(nullptr, Base, Ops, ecran, nullptr);
    auto* f = dynamic_cast<TFrameListeProfilsServeur*>(frame.get());
    ASSERT_NE(f, nullptr);
    EXPECT_NE(dynamic_cast<IFrameAffichage*>(frame.get()), nullptr);
    EXPECT_EQ(f->Modele().UtilisateurFrame(), 1);
    EXPECT_EQ(f->PanelTitreListe().Caption(), QStringLiteral(" D\u00e9finition des plannings"));
}

}  // namespace

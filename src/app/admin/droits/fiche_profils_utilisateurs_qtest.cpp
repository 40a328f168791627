// The user-profiles frame with its widgets (offscreen): its layout, what a click on a right or on the
// disconnection sends, the entries over the list's cells and the delay box with the keyboard, Delete with
// its question. The rules themselves are tested without widgets (modele_profils_utilisateurs_test.cpp).
#include "app/admin/droits/fiche_profils_utilisateurs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegion>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "app/admin/droits/essai_profils_utilisateurs_test.h"
#include "app/admin/droits/modele_profils_utilisateurs.h"
#include "app/admin/essai_operations_admin_test.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/cases/groupe_box.h"
#include "ui/controls/dessin.h"
#include "ui/controls/panel_titre.h"
#include "ui/lists/saisie/saisie_en_place.h"
#include "ui/lists/skinnee/skin_liste.h"
#include "ui/module_francais_essai_test.h"

namespace {

class FicheProfilsTest : public testing::Test {
  protected:
    void SetUp() override {
        essai_profils::RemplirBaseProfils(Base);
        Fiche = std::make_unique<TFicheProfilsUtilisateurs>(nullptr, Base, Ops, Ecran);
        Fiche->resize(800, 500);
        Fiche->show();
        QApplication::processEvents();
    }
    void TearDown() override { Fiche.reset(); }

    // Keys for the in-place fields opened meanwhile, one step per field, driven by a timer.
    void Piloter(std::deque<std::function<void(QLineEdit&)>> Pas, const std::function<void()>& Action) {
        int joues = 0;
        QTimer pilote;
        QObject::connect(&pilote, &QTimer::timeout, [&] {
            QLineEdit* champ = ChampSaisieOuvert();
            if (champ == nullptr || Pas.empty() || champ->property("joue").toInt() != 0) return;
            champ->setProperty("joue", ++joues);
            auto p = std::move(Pas.front());
            Pas.pop_front();
            p(*champ);
        });
        pilote.start(5);
        Action();
        pilote.stop();
        EXPECT_TRUE(Pas.empty());
    }
    QPoint CentreCellule(int Colonne, int Ligne) {
        return Fiche->ListeProfilsUtilisateurs->Liste().RectangleCellules(Colonne, Ligne).center();
    }
    QWidget* Cellules() { return Fiche->ListeProfilsUtilisateurs->Liste().viewport(); }
    // The row of a profile in the list (after the header and the creation line).
    int LigneProfil(std::int32_t Numero) { return Fiche->Modele().IndiceProfil(Numero) + 2; }

    TModuleFrancaisEssai Francais;
    plateforme::TInterfaceUtilisateurEnregistreuse Interface;
    TBaseUtilisateurs Base;
    essai_admin::TOperationsEnregistrees Ops;
    essai_profils::TEcranProfilsEssai Ecran;
    std::unique_ptr<TFicheProfilsUtilisateurs> Fiche;
};

TEST_F(FicheProfilsTest, DispositionSuitLaTailleDeLaFiche) {
    Fiche->SelectionnerProfil(3);
    const QSize tailles[] = {{800, 500}, {1100, 700}, {600, 330}};
    for (const QSize& t : tailles) {
        Fiche->resize(t);
        QApplication::processEvents();
        EXPECT_EQ(Fiche->PanelGauche->geometry(), QRect(0, 0, 240, t.height()));
        EXPECT_EQ(Fiche->PanelDroit->geometry(), QRect(250, 0, t.width() - 250, t.height()));
        EXPECT_EQ(Fiche->ListeProfilsUtilisateurs->y(), Fiche->TitreProfils->height() + 5);
        EXPECT_EQ(Fiche->ListeProfilsUtilisateurs->width(), 240);
        EXPECT_EQ(Fiche->PanelDetailsAutorisations->y(), Fiche->TitreAutorisations->height() + 5);
        const int ld = Fiche->PanelDetailsAutorisations->width(),
                  hd = Fiche->PanelDetailsAutorisations->height();
        EXPECT_EQ(ld, t.width() - 250);
        const int hCategories = hd - Fiche->GBDeconnexionAutomatique->height() - 10;
        // 160 pixels for a 132-pixel column, wider by as much as the longest category needs in the font.
        const int lc = Fiche->ListeCategorie->width();
        EXPECT_EQ(lc - 160, Fiche->ListeCategorie->LargeurColonne(QStringLiteral("Categorie")) - 132);
        EXPECT_GE(lc, 160);
        EXPECT_EQ(Fiche->ListeCategorie->geometry(), QRect(0, 0, lc, hCategories));
        const QRect groupe = Fiche->Groupe(5)->geometry();
        EXPECT_EQ(groupe, QRect(lc + 10, 0, ld - lc - 10, std::min(250, hCategories)));
        EXPECT_TRUE(Fiche->Groupe(5)->isVisible());
        EXPECT_EQ(Fiche->GBDeconnexionAutomatique->geometry().topLeft(), QPoint(0, hCategories + 10));
        EXPECT_EQ(Fiche->GBDeconnexionAutomatique->width(), ld);
        // The delay box 3 pixels into the check box, the label 2 pixels after the delay box.
        EXPECT_EQ(Fiche->EditDelaiDeconnexion->x(),
                  Fiche->CBDeconnexionAutomatique->x() + Fiche->CBDeconnexionAutomatique->width() - 3);
        EXPECT_EQ(Fiche->LabelFinDeconnexionAutomatique->x(),
                  Fiche->EditDelaiDeconnexion->x() + Fiche->EditDelaiDeconnexion->width() + 2);
    }
    // Without a profile the details are hidden and the title says so.
    Fiche->SelectionnerProfil(0);
    EXPECT_FALSE(Fiche->PanelDetailsAutorisations->isVisible());
    EXPECT_EQ(Fiche->TitreAutorisations->Caption(), QStringLiteral(" Autorisations du profil"));
}

// The list's counters (selected rows, rows) sit in its bottom bar, inside the list's rounded shape. The list
// grows and moves when the frame is laid out again (a profile selected, the frame resized): the shape follows
// its new size at once, whether or not the list itself gets a paint (its children cover it), so the counters
// are never cut by the old shape.
TEST_F(FicheProfilsTest, LesCompteursDeLaListeRestentEntiersDansSaForme) {
    TKSSkinListe& liste = *Fiche->ListeProfilsUtilisateurs;
    const auto entiers = [&] {
        for (TInfosLibelle* compteur : {&liste.LibelleSelection(), &liste.LibelleExtraction()}) {
            const QLabel& l = compteur->Libelle();
            SCOPED_TRACE(l.text().toStdString());
            EXPECT_TRUE(l.isVisible());
            const QRect r(l.mapTo(&liste, QPoint(0, 0)), l.size());
            EXPECT_TRUE(liste.rect().contains(r));
            EXPECT_TRUE(QRegion(r).subtracted(liste.mask()).isEmpty())
                << liste.mask().boundingRect().bottom();
        }
    };
    entiers();
    // The title band found taller at the first layout than once shown: the next layout moves the list up and
    // makes it taller by as much.
    const int hTitre = Fiche->TitreProfils->height();
    Fiche->TitreProfils->resize(Fiche->TitreProfils->width(), hTitre + 13);
    Fiche->resize(800, 501);
    QApplication::processEvents();
    entiers();
    Fiche->TitreProfils->resize(Fiche->TitreProfils->width(), hTitre);
    Fiche->SelectionnerProfil(3);
    entiers();  // before any paint
    QApplication::processEvents();
    entiers();
    for (const QSize taille : {QSize(800, 560), QSize(800, 430), QSize(900, 600)}) {
        SCOPED_TRACE(taille.height());
        Fiche->resize(taille);
        entiers();
        QApplication::processEvents();
        entiers();
        Fiche->SelectionnerProfil(3);
        QApplication::processEvents();
        EXPECT_EQ(liste.LibelleSelection().Caption(), QStringLiteral("1"));
        entiers();
        Fiche->SelectionnerProfil(0);
        QApplication::processEvents();
        entiers();
    }
}

TEST_F(FicheProfilsTest, ProfilAdministrateurToutDesactiveEtLigneColoree) {
    Fiche->SelectionnerProfil(1);
    EXPECT_EQ(Fiche->TitreAutorisations->Caption(),
              QStringLiteral(" Autorisations du profil \"Administration\" - Type Admin."));
    for (const char* nom : {"SBActiverUsageExclusif1", "SBCreerMatiere1", "SBCreerCursus1"}) {
        ASSERT_NE(Fiche->Case(nom), nullptr) << nom;
        EXPECT_FALSE(Fiche->Case(nom)->isEnabled()) << nom;
    }
    EXPECT_FALSE(Fiche->CBDeconnexionAutomatique->isEnabled());
    QTest::mouseClick(Fiche->Case("SBActiverUsageExclusif1"), Qt::LeftButton);
    EXPECT_TRUE(Ops.Requetes.empty());
    // Not selected, the administrator's row is in the list's skinned background; a selected row is not.
    Fiche->SelectionnerProfil(3);
    const QImage image = Cellules()->grab().toImage();
    const QRect admin = Fiche->ListeProfilsUtilisateurs->Liste().RectangleCellules(0, LigneProfil(1));
    const QRect autre = Fiche->ListeProfilsUtilisateurs->Liste().RectangleCellules(0, LigneProfil(2));
    const QColor attendue = CouleurQt(CouleurFondListeSkinee(Fiche->ListeProfilsUtilisateurs->Liste()));
    EXPECT_EQ(image.pixelColor(admin.right() - 3, admin.top() + 2), attendue);
    EXPECT_EQ(image.pixelColor(autre.right() - 3, autre.top() + 2), QColor(Qt::white));
}

TEST_F(FicheProfilsTest, ClicSurUnDroitEnvoieLaLigneEtAttendLOrdreDuServeur) {
    Fiche->SelectionnerProfil(3);
    TKSSkinCheckBox* exclusif = Fiche->Case("SBActiverUsageExclusif1");
    TKSSkinCheckBox* placement = Fiche->Case("SBPlacementAutomatique1");
    ASSERT_TRUE(exclusif->Checked());
    ASSERT_TRUE(placement->isEnabled());
    QTest::mouseClick(exclusif, Qt::LeftButton);
    ASSERT_EQ(Ops.Requetes.size(), 1u);
    EXPECT_EQ(Ops.Requetes[0].Operation, "ModifierProfilUtilisateur");
    // Shown as stored until the server's order comes back.
    EXPECT_TRUE(exclusif->Checked());
    ASSERT_TRUE(essai_profils::Appliquer(Base, Ops.Requetes[0].Ligne));
    Fiche->Actualiser();
    EXPECT_FALSE(exclusif->Checked());
    EXPECT_FALSE(placement->Checked());
    EXPECT_FALSE(placement->isEnabled());
    EXPECT_FALSE(Fiche->Case("SBRepartirSalles1")->isEnabled());
    // The trailing label toggles the automatic disconnection.
    QTest::mouseClick(Fiche->LabelFinDeconnexionAutomatique, Qt::LeftButton);
    ASSERT_EQ(Ops.Requetes.size(), 2u);
    EXPECT_EQ(Ops.Requetes[1].Ligne[champs_profil_utilisateur::Deconnexion], 1);
}

TEST_F(FicheProfilsTest, CategoriesMontrentLeurGroupe) {
    Fiche->SelectionnerProfil(2);
    EXPECT_EQ(Fiche->ListeCategorie->RowCount(), 1 + 5);
    EXPECT_TRUE(Fiche->Groupe(0)->isVisible());
    const QRect salles = Fiche->ListeCategorie->Liste().RectangleCellules(0, 4);
    QTest::mouseClick(Fiche->ListeCategorie->Liste().viewport(), Qt::LeftButton, {}, salles.center());
    EXPECT_EQ(Fiche->Modele().Categorie(), TCategorieDroits::Salles);
    EXPECT_FALSE(Fiche->Groupe(0)->isVisible());
    EXPECT_TRUE(Fiche->Groupe(3)->isVisible());
    // A modification profile keeps the rooms.
    Fiche->SelectionnerProfil(3);
    EXPECT_EQ(Fiche->ListeCategorie->RowCount(), 1 + 7);
    EXPECT_TRUE(Fiche->Groupe(9)->isVisible());
}

TEST_F(FicheProfilsTest, SaisiesDansLaListeAuClavier) {
    // The creation line: a name typed and Enter asks the server to create it.
    Piloter({[](QLineEdit& c) {
                QTest::keyClicks(&c, "Nouveau");
                QTest::keyClick(&c, Qt::Key_Return);
            }},
            [&] { QTest::mouseClick(Cellules(), Qt::LeftButton, {}, CentreCellule(0, 1)); });
    ASSERT_EQ(Ops.Requetes.size(), 1u);
    EXPECT_EQ(Ops.Requetes[0].Operation, "CreerProfilUtilisateur");
    EXPECT_EQ(Ops.Requetes[0].Texte, "Nouveau");
    // Escape cancels: nothing sent.
    Piloter({[](QLineEdit& c) {
                QTest::keyClicks(&c, "Autre");
                QTest::keyClick(&c, Qt::Key_Escape);
            }},
            [&] { QTest::mouseClick(Cellules(), Qt::LeftButton, {}, CentreCellule(0, 1)); });
    EXPECT_EQ(Ops.Requetes.size(), 1u);
    // An existing row: the name replaced, then Tab to the kind, whose question is answered No.
    Interface.RepondreProchain(plateforme::MR_Non);
    Piloter({[](QLineEdit& c) {
                c.selectAll();
                QTest::keyClicks(&c, "Saisie des notes");
                QTest::keyClick(&c, Qt::Key_Tab);
            }},
            [&] { QTest::mouseDClick(Cellules(), Qt::LeftButton, {}, CentreCellule(0, LigneProfil(3))); });
    ASSERT_EQ(Ops.Requetes.size(), 2u);
    EXPECT_EQ(Ops.Requetes[1].Operation, "ModifierProfilUtilisateur");
    EXPECT_EQ(LireTexteCourtFixe(Ops.Requetes[1].Ligne.data() + champs_profil_utilisateur::Nom, 32),
              "Saisie des notes");
    EXPECT_EQ(Interface.Messages().back(), "Voulez-vous changer le type de ce profil ?");
    // The administrator's row refuses the entry.
    QTest::mouseDClick(Cellules(), Qt::LeftButton, {}, CentreCellule(0, LigneProfil(1)));
    EXPECT_EQ(ChampSaisieOuvert(), nullptr);
    EXPECT_EQ(Interface.Messages().back(), "Le profil administrateur ne peut pas \xeatre modifi\xe9.");
    EXPECT_EQ(Ops.Requetes.size(), 2u);
}

TEST_F(FicheProfilsTest, SuppressionAvecSaQuestion) {
    QTest::mouseClick(Cellules(), Qt::LeftButton, {}, CentreCellule(0, LigneProfil(3)));
    ASSERT_EQ(Fiche->Modele().ProfilSelectionne(), 3);
    Interface.RepondreProchain(plateforme::MR_Non);
    QTest::keyClick(&Fiche->ListeProfilsUtilisateurs->Liste(), Qt::Key_Delete);
    EXPECT_TRUE(Ops.Requetes.empty());
    EXPECT_EQ(Interface.Messages().back(), "Voulez-vous supprimer le profil 'Saisie'?");
    Interface.RepondreProchain(plateforme::MR_Oui);
    QTest::keyClick(&Fiche->ListeProfilsUtilisateurs->Liste(), Qt::Key_Delete);
    ASSERT_EQ(Ops.Requetes.size(), 1u);
    EXPECT_EQ(Ops.Requetes[0].Operation, "SupprimerProfilUtilisateur");
    EXPECT_EQ(Fiche->Modele().ProfilSelectionne(), 0);
}

TEST_F(FicheProfilsTest, DelaiSaisiSurSaCase) {
    Fiche->SelectionnerProfil(3);
    // The delay box follows the disconnection flag.
    EXPECT_FALSE(Fiche->EditDelaiDeconnexion->isEnabled());
    auto l = essai_profils::LigneProfil(3, "Saisie", kGenreProfilModification);
    l[champs_profil_utilisateur::Deconnexion] = 1;
    ASSERT_TRUE(essai_profils::Appliquer(Base, l));
    Fiche->Actualiser();
    ASSERT_TRUE(Fiche->EditDelaiDeconnexion->isEnabled());
    EXPECT_EQ(Fiche->EditDelaiDeconnexion->text(), QStringLiteral("15"));
    Piloter({[](QLineEdit& c) {
                c.selectAll();
                QTest::keyClicks(&c, "90");
                QTest::keyClick(&c, Qt::Key_Return);
            }},
            [&] { QTest::mouseClick(Fiche->EditDelaiDeconnexion, Qt::LeftButton); });
    ASSERT_EQ(Ops.Requetes.size(), 1u);
    EXPECT_EQ(octets_le::LireI32(Ops.Requetes[0].Ligne.data() + champs_profil_utilisateur::Delai), 5400);
    // Letters are refused by the field: the previous delay stays and nothing is sent.
    Piloter({[](QLineEdit& c) {
                c.selectAll();
                QTest::keyClick(&c, Qt::Key_Backspace);
                QTest::keyClicks(&c, "abc");
                QTest::keyClick(&c, Qt::Key_Return);
            }},
            [&] { QTest::mouseClick(Fiche->EditDelaiDeconnexion, Qt::LeftButton); });
    EXPECT_EQ(Ops.Requetes.size(), 1u);
}

TEST_F(FicheProfilsTest, CreateurDeLaFenetrePrincipale) {
    QWidget hote;
    auto frame = CreerFrameProfilsUtilisateurs(&hote, Base, Ops, Ecran, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), &hote);
    auto* affichage = dynamic_cast<IFrameAffichage*>(frame.get());
    ASSERT_NE(affichage, nullptr);
    affichage->Actualiser();
    EXPECT_EQ(static_cast<TFicheProfilsUtilisateurs*>(frame.get())->Modele().Lignes().size(), 4u);
}

}  // namespace

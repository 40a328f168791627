// The login dialog of the database server over the client data module, with its widgets (offscreen). The
// rules themselves are tested without widgets in app_tests (regles_login_test.cpp).
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/fenetres/ecran_licence.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/minuteur.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/module_francais_essai_test.h"

namespace {

// Builds the stack bottom up: a data client on a clock, the client screen over it, the data module
// owning the data client, then the dialog over the module; state 24, at which login is asked, is
// set last.
class EcranLicenceTest : public testing::Test {
  protected:
    void SetUp() override {
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        Ecran = std::make_unique<TEcranClientNouveau>(fiche.get());
        // The data client is moved into the module after the screen took its raw pointer, so the
        // screen keeps pointing at the client the module now owns.
        Module = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *Ecran);
        Dialogue = std::make_unique<TEcranLicence>(*Module);
        // Shown in the planning label when no profile row names a base.
        Dialogue->NomBase = "Lycee";
        Ecran->SetEtatClient(24);
    }
    void TearDown() override {
        // The dialog goes first: it holds the module by reference.
        Dialogue.reset();
        Module.reset();
        // Restores the process-wide operation user code to the supervisor's, so a test's login
        // does not carry over to the next.
        DefinirCodeUtilisateurOperation(std::string(kCodeSuperviseur));
    }
    static void Quitter(QWidget* Edit) {
        // Sent directly, so the upper-casing on leaving runs without moving real focus offscreen.
        QFocusEvent sortie(QEvent::FocusOut);
        QCoreApplication::sendEvent(Edit, &sortie);
    }
    TModuleFrancaisEssai Francais;
    THorlogeManuelle Horloge;
    std::unique_ptr<TEcranClientNouveau> Ecran;
    std::unique_ptr<TFicheNetClientHttp> Module;
    std::unique_ptr<TEcranLicence> Dialogue;
};

TEST_F(EcranLicenceTest, ShownItPresetsTheLastCodeThatLoggedInAndNamesThePlanning) {
    EXPECT_EQ(Dialogue->LabelUtilisateur->text(), QStringLiteral("Code de l'utilisateur :"));
    EXPECT_EQ(Dialogue->BtnAnnuler->Caption(), QStringLiteral("Annuler"));
    Dialogue->SetCaptionBtnAnnuler(1);
    EXPECT_EQ(Dialogue->BtnAnnuler->Caption(), QStringLiteral("Changer de Planning"));
    // A leftover password put in before showing must be emptied by FormShow.
    Dialogue->EditMotDePasse->setText(QStringLiteral("reste"));
    Dialogue->show();
    EXPECT_EQ(Dialogue->contentsRect().size(), QSize(206, 208));
    // No login has worked yet: no code is offered.
    EXPECT_TRUE(Dialogue->EditLogin->text().isEmpty());
    EXPECT_TRUE(Dialogue->EditMotDePasse->text().isEmpty());
    EXPECT_EQ(Dialogue->LabelNomPlanning->text(), QStringLiteral("??? - Lycee"));
    EXPECT_EQ(Dialogue->LabelNomPlanning->toolTip(), Dialogue->LabelNomPlanning->text());
    EXPECT_TRUE(Dialogue->BtnValider->isEnabled());
    Dialogue->hide();
    // Set between two shows: the next show presets it, all selected so typing replaces it.
    Module->DernierCodeAccepte = "ADM";
    Dialogue->show();
    EXPECT_EQ(Dialogue->EditLogin->text(), QStringLiteral("ADM"));
    EXPECT_EQ(Dialogue->EditLogin->selectedText(), QStringLiteral("ADM"));
}

TEST_F(EcranLicenceTest, ThePlanningLineNamesTheBaseOfTheProfilesRow) {
    // A raw profile row: number 5, then name and path as short strings of at most 32 and 255
    // characters.
    std::uint8_t ligne[kTailleLigneProfilServeur];
    InitialiserProfilServeur(ligne);
    octets_le::EcrireI32(ligne + champs_profil_serveur::Numero, 5);
    EcrireChaineCourte(ligne + champs_profil_serveur::Nom, "Salle A", 32);
    EcrireChaineCourte(ligne + champs_profil_serveur::Chemin, "C:\\Bases\\DEMO.SMP", 255);
    ASSERT_TRUE(Module->Fiche().BaseUtilisateurs().CreerLigneProfilServeur(ligne));
    // Selects the row of number 5, whose path replaces NomBase.
    Module->Fiche().ClientDonnees().SetParametreLogin(5);
    Dialogue->show();
    // The base part is the path's file name without directory and extension: C:\Bases\DEMO.SMP
    // gives DEMO.
    EXPECT_EQ(Dialogue->LabelNomPlanning->text(), QStringLiteral("Salle A - DEMO"));
    EXPECT_EQ(Dialogue->LabelNomPlanning->toolTip(), QStringLiteral("Salle A - DEMO"));
}

TEST_F(EcranLicenceTest, TypedLowerCaseIsSentInUpperCaseAndThePasswordLeavesWithTheDialog) {
    // Only the login parameter is set, no row, yet validation sends; without it, the later test
    // shows nothing is sent.
    Module->Fiche().ClientDonnees().SetParametreLogin(5);
    Dialogue->show();
    Dialogue->EditLogin->clear();
    QTest::keyClicks(Dialogue->EditLogin, QStringLiteral("adm"));
    // Enter moves on (the key swallowed); leaving the edit turns it to upper case.
    QTest::keyClick(Dialogue->EditLogin, Qt::Key_Return);
    Quitter(Dialogue->EditLogin);
    EXPECT_EQ(Dialogue->EditLogin->text(), QStringLiteral("ADM"));
    QTest::keyClicks(Dialogue->EditMotDePasse, QStringLiteral("secret"));
    QTest::keyClick(Dialogue->EditMotDePasse, Qt::Key_Return);
    // Enter moved focus without validating, and the password keeps its case until validation.
    EXPECT_EQ(Dialogue->EditMotDePasse->text(), QStringLiteral("secret"));
    // Sending: state 25, both texts in upper case, the button disabled until the answer.
    Dialogue->BtnValider->Cliquer();
    EXPECT_EQ(Ecran->EtatClient(), 25);
    EXPECT_EQ(Ecran->IdentifiantLogin, "ADM");
    EXPECT_EQ(Ecran->MotDePasseLogin, "SECRET");
    EXPECT_FALSE(Dialogue->BtnValider->isEnabled());
    // The login answer makes it usable again; hidden, the password edit is emptied.
    Dialogue->Actualiser();
    EXPECT_TRUE(Dialogue->BtnValider->isEnabled());
    Dialogue->hide();
    EXPECT_TRUE(Dialogue->EditMotDePasse->text().isEmpty());
    // Hiding once the login went cancels nothing: the state stays 25.
    EXPECT_EQ(Ecran->EtatClient(), 25);
}

// Without a login parameter Valider only upper-cases both edits: no state change, nothing sent,
// the button enabled and the dialog still shown.
TEST_F(EcranLicenceTest, ValidatingWithoutAProfileOnlyChangesTheCase) {
    Dialogue->show();
    Dialogue->EditLogin->setText(QStringLiteral("abc"));
    Dialogue->EditMotDePasse->setText(QStringLiteral("mdp"));
    Dialogue->BtnValider->Cliquer();
    EXPECT_EQ(Dialogue->EditLogin->text(), QStringLiteral("ABC"));
    EXPECT_EQ(Dialogue->EditMotDePasse->text(), QStringLiteral("MDP"));
    EXPECT_EQ(Ecran->EtatClient(), 24);
    EXPECT_TRUE(Ecran->IdentifiantLogin.empty());
    EXPECT_TRUE(Dialogue->BtnValider->isEnabled());
    EXPECT_TRUE(Dialogue->isVisible());
}

TEST_F(EcranLicenceTest, TheBandsCloseAndEscapeAreAnnuler) {
    struct TCas {
        const char* Nom;
        void (*Fermer)(TEcranLicence&);
    };
    // Each way of closing starts again from state 24 with the dialog shown.
    for (const TCas c : {TCas{"Annuler", [](TEcranLicence& d) { d.BtnAnnuler->Cliquer(); }},
                         TCas{"band", [](TEcranLicence& d) { d.close(); }},
                         TCas{"Escape", [](TEcranLicence& d) { QTest::keyClick(&d, Qt::Key_Escape); }}}) {
        SCOPED_TRACE(c.Nom);
        Ecran->SetEtatClient(24);
        Dialogue->show();
        c.Fermer(*Dialogue);
        EXPECT_FALSE(Dialogue->isVisible());
        // Each close cancels: the state returns to 0 and the data client's TCP link is off.
        EXPECT_EQ(Ecran->EtatClient(), 0);
        EXPECT_FALSE(Module->Fiche().ClientDonnees().TcpActif());
    }
    // Hidden by the program, it cancels nothing.
    Ecran->SetEtatClient(25);
    Dialogue->show();
    Dialogue->hide();
    EXPECT_EQ(Ecran->EtatClient(), 25);
}

}  // namespace

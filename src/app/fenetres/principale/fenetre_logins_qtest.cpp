// A locked, publishing main window with its widgets (offscreen), over the real HTTP data module (through the
// program's own adapter, publication_fenetre.h), the users' check of the program and the real dialog
// "Connexion", whose showings are answered by typing a code and a password (answered as it shows). The guest
// with its empty password and a user who may only modify try every way a locked window offers past an
// administrator's check: Ctrl+Q, the band's close button, the window system's close (Alt+F4) and the
// publication tab clicked in the strip, and, for the guest, the lock button (which any other user of the
// planning may use to unlock); none gets through and nothing changes. Unlocked by that user, the menu's
// auto-lock toggle is refused. An administrator of the planning quits with Ctrl+Q. Over the publication
// settings the program showed behind the locked window, the lock button takes a user of the planning (to the
// access list, without a box) as it takes its administrator (to those settings). The whole table of paths
// and users is tested without widgets (regles_ecran_principal_logins_test.cpp).
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include <memory>
#include <string>

#include "app/environnement_test.h"
#include "app/fenetres/dialogue_mot_de_passe.h"
#include "app/fenetres/garde_connexion.h"
#include "app/fenetres/principale/essai_logins_publication_test.h"
#include "app/fenetres/principale/fenetre_client_nouveau.h"
#include "app/fenetres/principale/navigation_principale.h"
#include "app/fenetres/principale/regles_ecran_principal.h"
#include "app/publication/publication_fenetre.h"
#include "i18n/dictionnaire.h"
#include "platform/attente_test.h"
#include "platform/interface_utilisateur.h"
#include "ui/controls/menus/main_menu.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/module_francais_essai_test.h"
#include "ui/navigation/affichages/controle_onglets_affichages.h"
#include "ui/navigation/affichages/objet_affichage.h"
#include "ui/texte_qt.h"

namespace {

QString TexteCleLogins(const char* Cle) {
    std::string t;
    Traduire(Cle, t);
    return TexteQtCp1252(t);
}

// Answers every showing of "Connexion": the first with the code and password typed and OK, any further one
// (asked again after a refusal) with Annuler.
class TRepondeurConnexion : public QObject {
  public:
    TRepondeurConnexion(const char* Code, const char* MotDePasse) : code_(Code), motDePasse_(MotDePasse) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TRepondeurConnexion() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Affichages = 0;

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        auto* dialogue = dynamic_cast<TPasswordDlgSkinee*>(Objet);
        if (dialogue != nullptr && Evenement->type() == QEvent::Show) {
            const bool premier = Affichages++ == 0;
            QTimer::singleShot(0, dialogue, [this, dialogue, premier] {
                if (!premier) {
                    QTest::mouseClick(dialogue->Bouton(KSBCancel), Qt::LeftButton);
                    return;
                }
                dialogue->EditLogin->setText(QString::fromLatin1(code_));
                dialogue->EditMotDePasse->setText(QString::fromLatin1(motDePasse_));
                QTest::mouseClick(dialogue->Bouton(KSBOK), Qt::LeftButton);
            });
        }
        return QObject::eventFilter(Objet, Evenement);
    }

  private:
    const char* code_;
    const char* motDePasse_;
};

// The message boxes shown (headless: lines on stderr), counted.
class TMessagesComptes : public plateforme::TServicesInterfaceSansEcran {
  public:
    int Messages = 0;
    int AfficherMessage(const plateforme::TDemandeMessage& Demande) override {
        ++Messages;
        return TServicesInterfaceSansEcran::AfficherMessage(Demande);
    }
};

class FenetreLogins : public EssaiLoginsPublication {
  protected:
    void SetUp() override {
        // The settings a login writes (the last code accepted) go to the test's own store.
        std::string modele = (std::filesystem::temp_directory_path() / "tv-fenetre-logins-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        Reglages = modele;
        Machine.emplace("TV_REGLAGES_MACHINE", (Reglages / "machine").c_str());
        Personne.emplace("TV_REGLAGES_UTILISATEUR", (Reglages / "utilisateur").c_str());
        CreerClient({{1, "ADM", "ADMIN2024", true, 10},
                     {2, "MAR", "MARTIN2024", false, 11},
                     {3, "HWK", "", false, 12}});
        InstallerControleUtilisateursFenetre();
        CreerServeur();
        Publication = std::make_unique<TPublicationFenetre>(*Essai->Serveur);
        TDependancesFenetreClient d;
        d.Client = Client.get();
        d.Publication = Publication.get();
        d.Utilisateurs = &Utilisateurs;
        d.Terminer = [this] { ++Terminaisons; };
        Fenetre = std::make_unique<TFenetreClientNouveau>(*Etat, std::move(d));
        FenetreHttp.Fenetre = Fenetre.get();
        Fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
        Etat->SetEtatClient(30);
        // What the state machine does once publishing: the publication tab offered.
        Fenetre->SetOngletDisponible("PRM_PUB", true);
        Fenetre->RafraichirOnglets();
        Essai->Serveur->ActivationServiceWeb();
        ASSERT_TRUE(Essai->Serveur->ServiceWeb().Activation());
        ASSERT_TRUE(Fenetre->Regles().Verrouille());
    }
    void TearDown() override {
        Fenetre.reset();
        FenetreHttp.Fenetre = nullptr;
        Liberer();
        Personne.reset();
        Machine.reset();
        std::error_code e;
        std::filesystem::remove_all(Reglages, e);
    }

  public:
    // The tab of the strip named Onglet, clicked.
    void CliquerOnglet(const char* Onglet) {
        auto* bande = dynamic_cast<TKSControleOngletsEtAffichages*>(Fenetre->ControleOnglets);
        ASSERT_NE(bande, nullptr);
        for (TGraphicTab* t : bande->Onglets()) {
            if (t->Objet().Nom() != Onglet) continue;
            QTest::mouseClick(bande, Qt::LeftButton, {}, t->geometry().topLeft() + QPoint(10, 10));
            return;
        }
        ADD_FAILURE() << "no tab " << Onglet;
    }

  protected:
    // Nothing changed: still publishing the planning, locked, nobody connected, the program running.
    void RienNaChange() {
        EXPECT_TRUE(Fenetre->isVisible());
        EXPECT_EQ(Terminaisons, 0);
        EXPECT_TRUE(Essai->Serveur->ServiceWeb().Activation());
        EXPECT_EQ(Client->Fiche().ProfilServeurConnecte(), kPlanningLogins);
        EXPECT_TRUE(Fenetre->Regles().Verrouille());
        EXPECT_EQ(Etat->UtilisateurConnecte(), "");
        EXPECT_NE(Fenetre->Navigation().OngletCourant(), "PRM_PUB");
        EXPECT_TRUE(Fenetre->Regles().VerrouillageAuto());
    }

    TModuleFrancaisEssai Francais;
    std::filesystem::path Reglages;
    std::optional<TVariableTemporaire> Machine, Personne;
    std::unique_ptr<TPublicationFenetre> Publication;
    std::unique_ptr<TFenetreClientNouveau> Fenetre;
    int Terminaisons = 0;
};

TEST_F(FenetreLogins, NeitherTheGuestNorAModifyingUserGetsPastTheLockedWindow) {
    struct TChemin {
        const char* Nom;
        void (*Agir)(FenetreLogins& Test, TFenetreClientNouveau& Fenetre);
    };
    const TChemin chemins[] = {
        {"Ctrl+Q", [](FenetreLogins&,
                      TFenetreClientNouveau& F) { QTest::keyClick(&F, Qt::Key_Q, Qt::ControlModifier); }},
        {"the band's close button",
         [](FenetreLogins&, TFenetreClientNouveau& F) {
             QTest::mouseClick(F.Titre()->BoutonFermerControle(), Qt::LeftButton);
         }},
        {"the window system's close (Alt+F4)",
         [](FenetreLogins&, TFenetreClientNouveau& F) { F.windowHandle()->close(); }},
        {"the publication tab", [](FenetreLogins& T, TFenetreClientNouveau&) { T.CliquerOnglet("PRM_PUB"); }},
        {"the lock button",
         [](FenetreLogins&, TFenetreClientNouveau& F) { QTest::mouseClick(F.BoutonVerrou, Qt::LeftButton); }},
    };
    struct TPersonne {
        const char* Code;
        const char* MotDePasse;
    };
    for (const TPersonne p : {TPersonne{"HWK", ""}, TPersonne{"MAR", "MARTIN2024"}}) {
        for (const TChemin& c : chemins) {
            if (std::string_view(c.Nom) == "the lock button" && std::string_view(p.Code) != "HWK") continue;
            SCOPED_TRACE(std::string(c.Nom) + " by " + p.Code);
            GardeConnexionFenetre().Reinitialiser();
            TRepondeurConnexion repondeur(p.Code, p.MotDePasse);
            c.Agir(*this, *Fenetre);
            // "Connexion" was shown and answered.
            EXPECT_GE(repondeur.Affichages, 1);
            QCoreApplication::processEvents();
            RienNaChange();
            if (!Fenetre->isVisible()) {
                Fenetre->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
            }
        }
    }
}

// Unlocked by a user who may not administer, the auto-lock cannot be turned off from the menu; an
// administrator turns it off.
TEST_F(FenetreLogins, OnlyAnAdministratorTurnsTheAutoLockOff) {
    for (const char* code : {"MAR", "ADM"}) {
        SCOPED_TRACE(code);
        Etat->DefinirUtilisateurConnecte(code);
        ASSERT_FALSE(Fenetre->Regles().Verrouille());
        TKSMenuItem* item = Fenetre->Entree("CmdActiverDesactiverVerrouillageAuto");
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->Enabled);
        item->OnClick();
        const bool administrateur = std::string_view(code) == "ADM";
        EXPECT_EQ(Fenetre->Regles().VerrouillageAuto(), !administrateur);
        // The caption says what the entry would do now.
        EXPECT_EQ(item->Caption, TexteCleLogins(administrateur ? "EslPrincipalActiverVerrouillageAuto"
                                                               : "EslPrincipalDesactiverVerrouillageAuto"));
        Fenetre->Regles().Verrouiller(true);
    }
}

// The program showed the publication settings as it started publishing, behind the locked window: the lock
// button asks the same login as over any other display. A user who may only modify unlocks, without any box,
// and is taken to the planning access list; the planning's administrator unlocks on the settings.
TEST_F(FenetreLogins, TheLockButtonOverTheHiddenPublicationSettingsTakesAUserOfThePlanningToTheAccessList) {
    const struct {
        const char* Code;
        const char* MotDePasse;
        const char* Affichage;
    } cas[] = {{"MAR", "MARTIN2024", "ACCES"}, {"ADM", "ADMIN2024", "PUB_HTTP_ADRESSE"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Code);
        {
            // The program's own display asks nobody: no "Connexion" shows (one would be left unanswered).
            TRepondeurConnexion personne("", "");
            ASSERT_TRUE(Fenetre->AfficherAffichage("PRM_PUB", "PUB_HTTP_ADRESSE", true));
            EXPECT_EQ(personne.Affichages, 0);
        }
        ASSERT_EQ(Fenetre->FrameCourante(), nullptr);
        TMessagesComptes messages;
        plateforme::TRemplacementServicesInterface remplacement(messages);
        TRepondeurConnexion repondeur(c.Code, c.MotDePasse);
        QTest::mouseClick(Fenetre->BoutonVerrou, Qt::LeftButton);
        EXPECT_EQ(repondeur.Affichages, 1);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Fenetre->FrameCourante() != nullptr; },
                                    attente_essais::kPlafondMs));
        QCoreApplication::processEvents();
        EXPECT_FALSE(Fenetre->Regles().Verrouille());
        EXPECT_EQ(Etat->UtilisateurConnecte(), c.Code);
        EXPECT_EQ(Fenetre->Navigation().AffichageCourant(), c.Affichage);
        EXPECT_EQ(messages.Messages, 0);
        Fenetre->Regles().Verrouiller(true);
    }
}

// An administrator of the planning, asked by Ctrl+Q on the locked window, quits.
TEST_F(FenetreLogins, AnAdministratorOfThePlanningQuitsFromTheLockedWindow) {
    TRepondeurConnexion repondeur("ADM", "ADMIN2024");
    QTest::keyClick(Fenetre.get(), Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Terminaisons == 1; }, 60000));
    EXPECT_FALSE(Fenetre->isVisible());
    EXPECT_EQ(Etat->UtilisateurConnecte(), "ADM");
}

}  // namespace

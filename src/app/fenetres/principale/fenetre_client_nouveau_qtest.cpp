// The main window with its widgets (offscreen), over the main-window state, a stand-in HTTP data module and
// frames that count their refreshes: the state display over every state, the closing guard and Ctrl+Q (and,
// under a wait window, Ctrl+Q and the window system's close), the menu walked with the keyboard, system
// commands while an entry is open, the placing of the container's rounded panel, the lock and the hosted
// frame, the gauge, the commands the lock disables. The rules
// themselves are tested without widgets in app_tests (regles_ecran_principal_test.cpp).
#include <QtTest/qtestspontaneevent.h>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/admin/frame_affichage.h"
#include "app/fenetres/principale/etat_ecran_principal.h"
#include "app/fenetres/principale/fenetre_client_nouveau.h"
#include "app/fenetres/principale/navigation_principale.h"
#include "app/fenetres/principale/regles_ecran_principal.h"
#include "app/publication/ecran_client_nouveau.h"
#include "i18n/dictionnaire.h"
#include "platform/attente_test.h"
#include "ui/controls/bouton_image_plat.h"
#include "ui/controls/formes/forme_arrondie.h"
#include "ui/controls/menus/fenetre_menu.h"
#include "ui/controls/menus/main_menu.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skin_panel_arrondi.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/dialogs/patience/patience.h"
#include "ui/lists/saisie_en_cours.h"
#include "ui/module_francais_essai_test.h"
#include "ui/texte_qt.h"

namespace {

class TPublicationEssai : public IPublicationFenetre {
  public:
    bool Publie = false, Fermeture = true;
    int Gardes = 0;
    std::vector<std::string> Commandes;
    bool ServiceWebActif() override { return Publie; }
    void SetControleLoginRequis(bool) override {}
    bool VerifierLoginAdministrateur(std::int32_t) override { return true; }
    void DesActivationServiceWeb() override { Publie = false; }
    bool FormCloseQuery() override {
        ++Gardes;
        return Fermeture;
    }
    void ActualiserMenusServiceNT() override {}
    void OublierOuvertureAuto() override {}
    void Commande(std::string_view Nom) override { Commandes.emplace_back(Nom); }
};

// The local users' checks: KXF is the supervisor, ADM administers (the planning too); no dialog here.
class TUtilisateursEssai : public IControleUtilisateurs {
  public:
    bool EstSuperviseur(const std::string& Code) override { return Code == "KXF"; }
    bool AutoriseAdministration(const std::string& Code) override { return Code == "ADM" || Code == "KXF"; }
    bool AdministrateurSurProfil(const std::string& Code, std::int32_t) override {
        return AutoriseAdministration(Code);
    }
    bool ControlerConnexion(int, std::int32_t, std::string&) override { return false; }
};

// A hosted frame that counts its refreshes.
class TFrameComptee : public QWidget, public IFrameAffichage {
  public:
    explicit TFrameComptee(std::string Classe, QWidget* Parent)
        : QWidget(Parent), Classe(std::move(Classe)) {}
    void Actualiser() override { ++Actualisations; }
    std::string Classe;
    int Actualisations = 0;
};

// The in-place entry seen by the toolkit: open or not, and how it was ended.
bool gSaisieOuverte = false;
std::vector<bool> gFinsSaisie;
bool SaisieOuverteEssai() {
    return gSaisieOuverte;
}
bool FinSaisieEssai(bool Annuler) {
    gFinsSaisie.push_back(Annuler);
    gSaisieOuverte = false;
    return true;
}

QString Texte(const char* Cle) {
    std::string t;
    Traduire(Cle, t);
    return TexteQtCp1252(t);
}

class FenetreClientNouveau : public testing::Test {
  protected:
    void SetUp() override {
        gSaisieOuverte = false;
        gFinsSaisie.clear();
        InstallerSaisieEnCours(&SaisieOuverteEssai, &FinSaisieEssai);
        TDependancesFenetreClient d;
        d.Publication = &Publication;
        d.Utilisateurs = &Utilisateurs;
        d.LibelleVersion = "TORVENDALIQUE.net 2008 - 6.0.7.2";
        d.CreerFrame = [this](const std::string& Classe, QWidget* Parent, IEcranPrincipal&) -> QWidget* {
            auto* frame = new TFrameComptee(Classe, Parent);
            // A child placed by the frame itself, as the administration frames do.
            if (!ContenuFrames.isEmpty())
                (new QWidget(frame))->setGeometry(QRect(QPoint(10, 10), ContenuFrames));
            Frames.push_back(frame);
            return frame;
        };
        d.DefinirDelaiInactivite = [this](int Secondes) { Delai = Secondes; };
        d.Terminer = [this] { ++Terminaisons; };
        Fenetre = std::make_unique<TFenetreClientNouveau>(Etat, std::move(d));
    }
    void TearDown() override {
        Fenetre.reset();
        InstallerSaisieEnCours(nullptr, nullptr);
    }
    TFrameComptee* Frame() { return dynamic_cast<TFrameComptee*>(Fenetre->FrameCourante()); }

    TModuleFrancaisEssai Francais;
    TEcranClientNouveau Etat;
    TPublicationEssai Publication;
    TUtilisateursEssai Utilisateurs;
    std::vector<TFrameComptee*> Frames;
    QSize ContenuFrames;
    int Delai = -1, Terminaisons = 0;
    std::unique_ptr<TFenetreClientNouveau> Fenetre;
};

TEST_F(FenetreClientNouveau, EveryStateShowsItsSentenceLockButtonAndTabs) {
    const QString produit = Texte("VelConstTorvendalique.net3");
    for (const bool publie : {false, true}) {
        Publication.Publie = publie;
        QString phrase;
        for (int etat = 0; etat <= 30; ++etat) {
            SCOPED_TRACE(std::to_string(etat) + (publie ? " publie" : ""));
            Etat.SetEtatClient(static_cast<std::uint8_t>(etat));
            const TAffichageEtatClient a = AffichageEtatClient(static_cast<std::uint8_t>(etat));
            const std::string cle = CleTexteEtat(static_cast<std::uint8_t>(etat), publie);
            if (!cle.empty()) phrase = Texte(cle.c_str());
            EXPECT_EQ(Fenetre->LabelTitre->text().toStdString(),
                      (produit + QStringLiteral(" - ") + phrase).toStdString());
            EXPECT_EQ(Fenetre->BoutonVerrou->isEnabled(), a.BoutonVerrouActif);
            EXPECT_EQ(Fenetre->Navigation().OngletActif("PLANGS"), a.OngletsActifs);
            EXPECT_EQ(Fenetre->Navigation().OngletActif("UTLS"), a.OngletsActifs);
            if (a.AfficherParametresConnexion) {
                EXPECT_EQ(Fenetre->Navigation().OngletCourant(), "PRM_CNX");
            }
        }
    }
    // The state display of a connected state hosts the frame of the display shown.
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->Classe, "TFicheParametresClient");
}

// The main window opens centred on the screen, where the program places it (no window manager chooses).
TEST_F(FenetreClientNouveau, ItOpensCentredOnTheScreen) {
    Fenetre->show();
    const QPoint ecart =
        Fenetre->frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE(std::abs(ecart.x()), 1) << ecart.x() << "," << ecart.y();
    EXPECT_LE(std::abs(ecart.y()), 1) << ecart.x() << "," << ecart.y();
}

TEST_F(FenetreClientNouveau, CtrlQClosesThroughTheClosingGuard) {
    Fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
    Publication.Fermeture = false;
    QTest::keyClick(Fenetre.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(Publication.Gardes, 1);
    EXPECT_TRUE(Fenetre->isVisible());
    EXPECT_EQ(Terminaisons, 0);
    // Escape never closes the main window.
    QTest::keyClick(Fenetre.get(), Qt::Key_Escape);
    EXPECT_TRUE(Fenetre->isVisible());
    Publication.Fermeture = true;
    QTest::keyClick(Fenetre.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(Publication.Gardes, 2);
    EXPECT_FALSE(Fenetre->isVisible());
    EXPECT_EQ(Terminaisons, 1);
}

// While a wait window has the keyboard (the progress of the base's first read, say), Ctrl+Q and the window
// system's close of that window (Alt+F4) end the program through the quit command, over an unlocked window
// (the wait window modal) as over a locked one; so does, under a modal wait window, the left button released
// on the band's close button, as the X server reports it (the toolkit drops a blocked window's input).
// Escape only puts the wait window away. Before, the key went to the wait window, which ignored it, the
// close only hid it, and the click was lost.
TEST_F(FenetreClientNouveau, UnderAWaitWindowCtrlQAltF4AndTheCloseButtonEndTheProgram) {
    enum TMoyen { CtrlQ, AltF4, BoutonFermer };
    struct TCas {
        const char* Nom;
        bool Verrouillee;
        TMoyen Moyen;
    };
    const TCas cas[] = {
        {"Ctrl+Q, modale", false, CtrlQ},
        {"fermeture, modale", false, AltF4},
        {"bouton de fermeture, modale", false, BoutonFermer},
        {"Ctrl+Q, verrouillee", true, CtrlQ},
        {"fermeture, verrouillee", true, AltF4},
    };
    // A left button released at Point of the main window, as the X server sends it (the core event).
    const auto relacher = [this](QPoint Point) {
        xcb_button_release_event_t e{};
        e.response_type = XCB_BUTTON_RELEASE;
        e.detail = 1;
        e.event = static_cast<xcb_window_t>(Fenetre->winId());
        e.event_x = static_cast<std::int16_t>(Point.x());
        e.event_y = static_cast<std::int16_t>(Point.y());
        qintptr resultat = 0;
        return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &e, &resultat);
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TearDown();
        SetUp();
        Terminaisons = 0;
        Publication.Gardes = 0;
        Fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
        Etat.SetEtatClient(28);                   // the base asked
        Fenetre->DefinirUtilisateurConnecte("");  // the state object outlives the window of a case
        if (!c.Verrouillee) Fenetre->DefinirUtilisateurConnecte("KXF");
        ASSERT_EQ(Fenetre->Regles().Verrouille(), c.Verrouillee);
        // No wait window: the toolkit has the close button's click.
        const QWidget* fermer = Fenetre->Titre()->BoutonFermerControle();
        ASSERT_NE(fermer, nullptr);
        const QPoint surFermer = fermer->mapTo(Fenetre.get(), fermer->rect().center());
        EXPECT_FALSE(relacher(surFermer));
        TKSSkinPatience attente(nullptr, nullptr, OptionPatience(KSPOPourcentageProgression),
                                QStringLiteral("Lecture de la base"));
        attente.Afficher();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&attente, attente_essais::kPlafondMs));
        EXPECT_EQ(QApplication::activeModalWidget() == &attente, !c.Verrouillee);
        // Escape: the wait window put away, its operation and the program go on.
        QTest::keyClick(&attente, Qt::Key_Escape);
        EXPECT_FALSE(attente.isVisible());
        attente.Afficher();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&attente, attente_essais::kPlafondMs));
        switch (c.Moyen) {
            case CtrlQ:
                QTest::keyClick(&attente, Qt::Key_Q, Qt::ControlModifier);
                break;
            case AltF4: {
                QCloseEvent fermeture;
                QSpontaneKeyEvent::setSpontaneous(&fermeture);
                QCoreApplication::sendEvent(attente.windowHandle(), &fermeture);
                break;
            }
            case BoutonFermer:
                // Elsewhere on the band: nothing.
                EXPECT_FALSE(relacher(QPoint(surFermer.x() - fermer->width() * 3, surFermer.y())));
                EXPECT_TRUE(relacher(surFermer));
                break;
        }
        EXPECT_TRUE(QTest::qWaitFor([this] { return Terminaisons == 1; }, attente_essais::kPlafondMs));
        EXPECT_EQ(Publication.Gardes, 1);
        EXPECT_FALSE(Fenetre->isVisible());
        attente.Masquer();
    }
}

TEST_F(FenetreClientNouveau, SystemCommandsWhileAnEntryIsOpenOnlyEndTheEntry) {
    Fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
    gSaisieOuverte = true;
    Fenetre->close();
    EXPECT_TRUE(Fenetre->isVisible());
    EXPECT_EQ(Publication.Gardes, 0);
    EXPECT_EQ(gFinsSaisie, std::vector<bool>{false});  // validated
    gSaisieOuverte = true;
    Fenetre->showMinimized();
    EXPECT_FALSE(Fenetre->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(gFinsSaisie, (std::vector<bool>{false, false}));
    // Ctrl+Q is the quit command, not a system command: the guard runs and an open entry is cancelled.
    gSaisieOuverte = true;
    QTest::keyClick(Fenetre.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(Fenetre->isVisible());
    EXPECT_EQ(gFinsSaisie, (std::vector<bool>{false, false, true}));
}

TEST_F(FenetreClientNouveau, TheMenuOpensAndWalksWithTheKeyboard) {
    Fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
    // Unlocked: a locked window's auto-lock entry waits for an administrator (fenetre_verrouillee_qtest.cpp).
    Fenetre->DefinirUtilisateurConnecte("ADM");
    TKSBarreMenu* barre = Fenetre->BarreMenu;
    barre->setFocus();
    QTest::keyClick(barre, Qt::Key_Down);
    TKSFenetreMenu* d = barre->DropDown();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(&d->Menu(), Fenetre->Entree("Connexion"));
    // Right goes to the preferences, then past the hidden menus to "?".
    QTest::keyClick(d, Qt::Key_Right);
    d = barre->DropDown();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(&d->Menu(), Fenetre->Entree("MenuPreferences"));
    QTest::keyClick(d, Qt::Key_Right);
    d = barre->DropDown();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(&d->Menu(), Fenetre->Entree("AideDebut"));
    QTest::keyClick(d, Qt::Key_Left);
    d = barre->DropDown();
    ASSERT_NE(d, nullptr);
    // Enter on the auto-lock entry runs it: ADM, unknown to this window's (absent) user base, is no
    // administrator, so the auto-lock stays on (an administrator's change: fenetre_logins_qtest.cpp).
    ASSERT_TRUE(Fenetre->Regles().VerrouillageAuto());
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_TRUE(Fenetre->Regles().VerrouillageAuto());
    EXPECT_EQ(Delai, TReglesEcranPrincipal::kDelaiInactivite);
    EXPECT_EQ(Fenetre->Entree("CmdActiverDesactiverVerrouillageAuto")->Caption,
              Texte("EslPrincipalDesactiverVerrouillageAuto"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FenetreClientNouveau, ResizingPlacesTheRoundedPanelInTheContainer) {
    Fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
    for (const QSize taille : {QSize(900, 700), QSize(700, 500)}) {
        Fenetre->resize(taille);
        QCoreApplication::processEvents();
        const QSize conteneur = Fenetre->PanelContainer->size();
        EXPECT_EQ(Fenetre->SkinPanelArrondi->geometry(),
                  QRect(8, 0, conteneur.width() - 16, conteneur.height() - 8));
        EXPECT_EQ(Fenetre->ImageAccueil->geometry(), Fenetre->SkinPanelArrondi->rect());
    }
}

// A frame larger than the window's panel scrolls instead of being cut; one that fits fills the panel with no
// scroll bar.
TEST_F(FenetreClientNouveau, AFrameLargerThanThePanelScrolls) {
    Fenetre->resize(834, 636);
    Fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
    Etat.SetEtatClient(30);
    Fenetre->DefinirUtilisateurConnecte("ADM");
    ContenuFrames = QSize(1200, 900);
    ASSERT_TRUE(Fenetre->AfficherAffichage("PLANGS", "ACCES", false));
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->size(), QSize(1210, 910));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Fenetre->DefilementFrame->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(Fenetre->DefilementFrame->verticalScrollBar()->isVisible());
    // A larger window: the frame follows the panel, and scrolls no more once it fits.
    Fenetre->resize(1600, 1200);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Fenetre->DefilementFrame->horizontalScrollBar()->isVisible());
    EXPECT_EQ(Frame()->size(), Fenetre->SkinPanelArrondi->size());
}

TEST_F(FenetreClientNouveau, LockingFreesTheFrameAndShowsTheHomePicture) {
    Fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
    Etat.SetEtatClient(30);
    Fenetre->DefinirUtilisateurConnecte("ADM");
    EXPECT_FALSE(Fenetre->Regles().Verrouille());
    EXPECT_EQ(Delai, TReglesEcranPrincipal::kDelaiInactivite);
    ASSERT_TRUE(Fenetre->AfficherAffichage("PLANGS", "ACCES", false));
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->Classe, "TFrameListeSimpleProfilsServeur");
    EXPECT_EQ(Frame()->Actualisations, 1);
    EXPECT_TRUE(Frame()->objectName().isEmpty());
    EXPECT_EQ(Frame()->geometry(), Fenetre->SkinPanelArrondi->rect());
    EXPECT_FALSE(Fenetre->ImageAccueil->isVisible());
    // The HTTP data module's refresh reaches the frame.
    Fenetre->ActualiserAffichage();
    EXPECT_EQ(Frame()->Actualisations, 2);
    // The lock button locks: no user, no frame, the home picture.
    QTest::mouseClick(Fenetre->BoutonVerrou, Qt::LeftButton);
    EXPECT_TRUE(Fenetre->Regles().Verrouille());
    EXPECT_EQ(Fenetre->UtilisateurConnecte(), "");
    EXPECT_EQ(Fenetre->FrameCourante(), nullptr);
    EXPECT_TRUE(Fenetre->ImageAccueil->isVisible());
    EXPECT_EQ(Delai, 0);
}

TEST_F(FenetreClientNouveau, TheGaugeShowsThePendingEntries) {
    Fenetre->Actualiser(3, kCouleurJaugeVerte);
    EXPECT_EQ(Fenetre->KSbsSkinGaugeSaisieEnAttente->value(), 3);
    EXPECT_EQ(Fenetre->KSbsSkinGaugeSaisieEnAttente->KSCouleur(), kCouleurJaugeVerte);
    Fenetre->Actualiser(25, kCouleurJaugeRouge);
    EXPECT_EQ(Fenetre->KSbsSkinGaugeSaisieEnAttente->value(), 10);
    EXPECT_EQ(Fenetre->KSbsSkinGaugeSaisieEnAttente->KSCouleur(), kCouleurJaugeRouge);
}

TEST_F(FenetreClientNouveau, WhileLockedServiceShortcutAndPublicationCommandsAreDisabled) {
    Fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
    Etat.SetEtatClient(30);
    for (const char* nom :
         {"CmdEnregistrerServiceNT", "CmdDesenregistrerServiceNT", "CmdDesenregistrerServicesNTZR"})
        Fenetre->ActiverCommande(nom, true);
    const char* gardees[] = {"CmdEnregistrerServiceNT", "CmdDesenregistrerServiceNT",
                             "CmdDesenregistrerServicesNTZR", "CmdCreerRaccourci", "Activerleserveur1"};
    ASSERT_TRUE(Fenetre->Regles().Verrouille());
    for (const char* nom : gardees) {
        EXPECT_FALSE(Fenetre->Entree(nom)->Enabled) << nom;
        // Even asked for directly, nothing is run.
        Fenetre->Entree(nom)->Enabled = true;
        Fenetre->Entree(nom)->OnClick();
    }
    EXPECT_TRUE(Publication.Commandes.empty());
    EXPECT_FALSE(Fenetre->BtnMettreEnServiceBase->isEnabled());
    // Unlocked, the service commands follow what the HTTP data module asked.
    Fenetre->DefinirUtilisateurConnecte("ADM");
    EXPECT_TRUE(Fenetre->Entree("CmdEnregistrerServiceNT")->Enabled);
    Fenetre->ActiverCommande("CmdEnregistrerServiceNT", false);
    EXPECT_FALSE(Fenetre->Entree("CmdEnregistrerServiceNT")->Enabled);
    Fenetre->Entree("CmdDesenregistrerServiceNT")->OnClick();
    EXPECT_EQ(Publication.Commandes, std::vector<std::string>{"CmdDesenregistrerServiceNT"});
    // The hidden entries stay hidden whatever the state.
    for (const char* nom :
         {"MenuWeb", "MenuAssistance", "CmdFichierExemple", "CmdAppelSvcW", "CmdAfficherSuiviConnections"})
        EXPECT_FALSE(Fenetre->Entree(nom)->Visible) << nom;
}

TEST_F(FenetreClientNouveau, APublicationTabBecomesAvailableAndIsRefusedWhileAnEntryIsOpen) {
    // An administrator logged in: a locked window shows no publication frame (tested below).
    Fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
    Fenetre->DefinirUtilisateurConnecte("ADM");
    EXPECT_FALSE(Fenetre->OngletDisponible("PRM_PUB"));
    Fenetre->SetOngletDisponible("PRM_PUB", true);
    gSaisieOuverte = true;
    EXPECT_FALSE(Fenetre->AfficherAffichage("PRM_PUB", "PUB_HTTP_ADRESSE", true));
    EXPECT_NE(Fenetre->Navigation().OngletCourant(), "PRM_PUB");
    EXPECT_EQ(gFinsSaisie, std::vector<bool>{true});  // cancelled
    EXPECT_TRUE(Fenetre->AfficherAffichage("PRM_PUB", "PUB_HTTP_ADRESSE", true));
    EXPECT_EQ(Fenetre->Navigation().AffichageCourant(), "PUB_HTTP_ADRESSE");
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->Classe, "TFicheParametresAdresseConnexion");
}

TEST_F(FenetreClientNouveau, TheCaptionNamesTheConnectedUserAndTheStateObjectKeepsTheState) {
    EXPECT_EQ(Fenetre->windowTitle(), QStringLiteral("TORVENDALIQUE.net 2008 - 6.0.7.2"));
    Fenetre->show();
    Fenetre->DefinirUtilisateurConnecte("ADM");
    EXPECT_EQ(Fenetre->windowTitle(),
              QStringLiteral("TORVENDALIQUE.net 2008 - 6.0.7.2 - ADM ") + Texte("EslPrincipalConnecte"));
    EXPECT_EQ(Etat.UtilisateurConnecte(), "ADM");
    Etat.SetEtatClient(22);
    EXPECT_EQ(Fenetre->EtatClient(), 22);
}

}  // namespace

// The title band's controls as the window shows them: each visible one's rectangle in the window.
std::vector<QRect> GeometrieBandeau(const TFenetreClientNouveau& F) {
    std::vector<QRect> r;
    for (const QWidget* w : F.PanelTitre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        r.push_back(w->isVisible() ? QRect(w->mapTo(&F, QPoint(0, 0)), w->size()) : QRect());
    return r;
}

// Stopping, publishing and reconnecting change the band's captions; each time the band is placed from the
// controls' sizes: the same geometry for the same state, every control inside the window, even at its
// smallest size, and every caption whole.
TEST_F(FenetreClientNouveau, TheTitleBandKeepsItsPlaceAcrossStopPublishAndReconnect) {
    Fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
    // The captions as the HTTP data module gives them (CP1252).
    std::string publier, arreter;
    Traduire("VelConstPublier_la_base3", publier);
    Traduire("VelConstArr\xeater_la_publication4", arreter);
    const QString fermer = Texte("ZrServeurPrincipalNouveauFermer"),
                  ouvrir = Texte("ZrServeurPrincipalNouveauOuvrir");
    const auto etat = [&](const std::string& Publication, const QString& Planning, std::uint8_t Client) {
        Etat.SetEtatClient(Client);
        Fenetre->DefinirLegendePublication(Publication);
        Fenetre->BtnOuvrirPlanning->SetCaption(Planning);
        QCoreApplication::processEvents();
        return GeometrieBandeau(*Fenetre);
    };
    for (const QSize taille : {Fenetre->size(), Fenetre->minimumSize()}) {
        Fenetre->resize(taille);
        QCoreApplication::processEvents();
        const auto publie = etat(arreter, fermer, 30), arrete = etat(publier, fermer, 29),
                   deconnecte = etat(publier, ouvrir, 9);
        for (int tour = 0; tour < 5; ++tour) {
            SCOPED_TRACE(tour);
            EXPECT_EQ(etat(arreter, fermer, 30), publie);
            for (QWidget* w : Fenetre->PanelTitre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!w->isVisible()) continue;
                SCOPED_TRACE(w->objectName().toStdString());
                EXPECT_TRUE(
                    Fenetre->rect().contains(QRect(w->mapTo(Fenetre.get(), QPoint(0, 0)), w->size())));
                EXPECT_TRUE(Fenetre->PanelTitre->rect().contains(w->geometry()));
            }
            EXPECT_GE(Fenetre->BtnMettreEnServiceBase->width(),
                      Fenetre->BtnMettreEnServiceBase->LargeurCharte());
            EXPECT_EQ(etat(publier, fermer, 29), arrete);
            EXPECT_EQ(etat(publier, ouvrir, 9), deconnecte);
        }
    }
}

// A frame hosted while the window is locked (the connection settings, shown by the program) covers the home
// picture and its lock notice: the notice is never drawn over the frame's buttons.
TEST_F(FenetreClientNouveau, AHostedFrameHidesTheLockNotice) {
    Fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
    Etat.SetEtatClient(30);
    Fenetre->DefinirUtilisateurConnecte("ADM");
    Fenetre->AfficherAffichage("PLANGS", "ACCES", true);
    QTest::mouseClick(Fenetre->BoutonVerrou, Qt::LeftButton);
    ASSERT_TRUE(Fenetre->Regles().Verrouille());
    EXPECT_TRUE(Fenetre->LabelVerrouille->isVisible());
    Fenetre->AfficherAffichage("PRM_CNX", "LISTE", true);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_FALSE(Fenetre->LabelVerrouille->isVisible());
}

// Locked (by the lock button or by inactivity), the displays the program shows as the connection goes on
// (the planning access list, the publication settings, forced) become current behind the home picture and
// its notice, without a frame; only the connection settings show theirs. A person's login (an
// administrator's) unlocks and the current display's frame shows, hosted once. The lock button's own login
// over the real dialog is tested in fenetre_logins_qtest.cpp.
TEST_F(FenetreClientNouveau, LockedTheDisplaysTheProgramShowsStayBehindTheHomePicture) {
    Fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
    Etat.SetEtatClient(30);
    Fenetre->SetOngletDisponible("PRM_PUB", true);
    const auto accueil = [this] {
        EXPECT_TRUE(Fenetre->Regles().Verrouille());
        EXPECT_EQ(Etat.UtilisateurConnecte(), "");
        EXPECT_EQ(Fenetre->FrameCourante(), nullptr);
        EXPECT_TRUE(Fenetre->ImageAccueil->isVisible());
        EXPECT_TRUE(Fenetre->LabelVerrouille->isVisible());
    };
    for (const bool inactivite : {false, true}) {
        SCOPED_TRACE(inactivite ? "inactivite" : "bouton");
        Fenetre->DefinirUtilisateurConnecte("ADM");
        ASSERT_TRUE(Fenetre->AfficherAffichage("PLANGS", "ACCES", false));
        ASSERT_NE(Frame(), nullptr);
        if (inactivite)
            Fenetre->Regles().Verrouiller(true);  // what the inactivity controller does
        else
            QTest::mouseClick(Fenetre->BoutonVerrou, Qt::LeftButton);
        accueil();
        // The connection settings show their frame; a display shown next frees it again.
        ASSERT_TRUE(Fenetre->AfficherAffichage("PRM_CNX", "LISTE", false));
        ASSERT_NE(Frame(), nullptr);
        EXPECT_EQ(Frame()->Classe, "TFicheParametresClient");
        EXPECT_FALSE(Fenetre->ImageAccueil->isVisible());
        EXPECT_TRUE(Fenetre->AfficherAffichage("PLANGS", "ACCES", false));
        EXPECT_EQ(Fenetre->Navigation().AffichageCourant(), "ACCES");
        accueil();
        EXPECT_TRUE(Fenetre->AfficherAffichage("PRM_PUB", "PUB_HTTP_ADRESSE", true));
        EXPECT_EQ(Fenetre->Navigation().AffichageCourant(), "PUB_HTTP_ADRESSE");
        accueil();
        QCoreApplication::processEvents();
        accueil();
        const std::size_t faites = Frames.size();
        // A person's login (the dialog's) unlocks: the current display's frame shows.
        Fenetre->DefinirUtilisateurConnecte("KXF");
        ASSERT_TRUE(QTest::qWaitFor([this] { return Frame() != nullptr; }, attente_essais::kPlafondMs));
        QCoreApplication::processEvents();
        EXPECT_FALSE(Fenetre->Regles().Verrouille());
        EXPECT_EQ(Frame()->Classe, "TFicheParametresAdresseConnexion");
        EXPECT_EQ(Frames.size(), faites + 1);
        EXPECT_FALSE(Fenetre->ImageAccueil->isVisible());
        EXPECT_FALSE(Fenetre->LabelVerrouille->isVisible());
        QTest::mouseClick(Fenetre->BoutonVerrou, Qt::LeftButton);
    }
    // Locked while the connection settings show, the window keeps them: its way to connect again.
    Fenetre->DefinirUtilisateurConnecte("ADM");
    ASSERT_TRUE(Fenetre->AfficherAffichage("PRM_CNX", "LISTE", false));
    Fenetre->Regles().Verrouiller(true);
    ASSERT_TRUE(Fenetre->Regles().Verrouille());
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->Classe, "TFicheParametresClient");
    EXPECT_FALSE(Fenetre->LabelVerrouille->isVisible());
}

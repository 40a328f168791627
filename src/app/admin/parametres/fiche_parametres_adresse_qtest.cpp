// The address frame with its widgets (offscreen): page names typed key by key (applied at once, or shown
// refused), the publication states, the port box with and without publication, the port typed, and the
// layout on resizing.
#include "app/admin/parametres/fiche_parametres_adresse.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/admin/parametres/essai_serveur_http_test.h"
#include "app/admin/parametres/modele_parametres_http.h"
#include "platform/attente_test.h"
#include "platform/files/place_disque.h"
#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/cases/groupe_box.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/dialogs/messages/messages_krn.h"
#include "ui/dialogs/messages/pilote_modal_test.h"
#include "ui/dialogs/messages/services_interface_fenetre.h"
#include "ui/module_francais_essai_test.h"
#include "webserver/http/http_server.h"
#include "webserver/publishing/service_web.h"

namespace {

class FicheParametresAdresseQt : public testing::Test {
  protected:
    void SetUp() override {
        Essai = std::make_unique<TServeurHttpEssai>();
        Essai->Publication.DefinirActif("PageAccueil", 0, true);
        Essai->Publication.DefinirActif("Espace", 1, true);
        // Published on every address: the label shows the machine's address.
        Essai->Serveur->ServiceWeb().Serveur().SetAddr("0.0.0.0");
        Frame = std::make_unique<TFicheParametresAdresseConnexion>(nullptr, *Essai->Serveur, nullptr,
                                                                   [] { return std::string("192.0.2.7"); });
        Frame->resize(700, 500);
        Frame->show();
    }
    void TearDown() override {
        Frame.reset();
        Essai.reset();
    }
    static QString Texte(const char* Utf8) { return QString::fromUtf8(Utf8); }
    TModuleFrancaisEssai Francais;
    std::unique_ptr<TServeurHttpEssai> Essai;
    std::unique_ptr<TFicheParametresAdresseConnexion> Frame;
};

TEST_F(FicheParametresAdresseQt, CreationShowsTheSettingsAndTheStates) {
    EXPECT_EQ(Frame->PortHttp->text(), QStringLiteral("80"));
    EXPECT_FALSE(Frame->PortHttp->isEnabled());
    EXPECT_FALSE(Frame->CheckBoxModifierPortHttp->Checked());
    EXPECT_EQ(Frame->EditsNom[1]->text(), QStringLiteral("enseignant"));
    EXPECT_TRUE(Frame->EditsNom[1]->isEnabled());
    EXPECT_FALSE(Frame->PanelsAdresse[1]->isEnabled());
    EXPECT_EQ(Frame->PanelsAdresse[1]->text(), QStringLiteral(" http://adresse-du-routeur/enseignant"));
    EXPECT_EQ(Frame->LabelAdresseLocale->text(), QStringLiteral("Adresse locale du serveur : 192.0.2.7"));
    const bool publies[] = {true, false, true, false};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Frame->LabelsEtatPublication[i]->text(),
                  publies[i] ? Texte("Publi\xc3\xa9") : Texte("Non publi\xc3\xa9"));
        EXPECT_EQ(Frame->LabelsEtatPublication[i]->palette().color(QPalette::WindowText),
                  publies[i] ? QColor(0, 0, 0) : QColor(255, 0, 0));
    }
}

TEST_F(FicheParametresAdresseQt, ANameTypedKeyByKeyIsAppliedAtOnceAndARefusedOneShown) {
    TKSbsSkinEdit* accueil = Frame->EditsNom[0];
    accueil->setFocus();
    QTest::keyClicks(accueil, QStringLiteral("bien"));
    EXPECT_EQ(Essai->Serveur->ParametresHttp().NomPageAccueil, "bien");
    EXPECT_NE(Essai->Fichier().find("STRING:NomPageAccueil:bien;"), std::string::npos);
    EXPECT_EQ(Essai->Serveur->ServiceWeb().Requetes().Items(0).MotCle(), "bien");
    EXPECT_EQ(Frame->PanelsAdresse[0]->text(), QStringLiteral(" http://adresse-du-routeur/bien"));

    TKSbsSkinEdit* enseignants = Frame->EditsNom[1];
    enseignants->setFocus();
    enseignants->selectAll();
    QTest::keyClicks(enseignants, QStringLiteral("krn"));
    // "k" and "kr" were applied on the way; "krn" is refused and the space is back at its name from before
    // the typing, in the settings, the file and the keywords.
    EXPECT_EQ(Essai->Serveur->ParametresHttp().NomPageEnseignants, "enseignant");
    EXPECT_NE(Essai->Fichier().find("STRING:NomPageEnseignants:enseignant;"), std::string::npos);
    EXPECT_EQ(Essai->Serveur->ServiceWeb().Requetes().Items(1).MotCle(), "enseignant");
    EXPECT_EQ(Essai->Serveur->ServiceWeb().Requetes().Items(4).MotCle(), "krn");
    EXPECT_EQ(enseignants->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(enseignants->toolTip(), Texte("Ce nom est r\xc3\xa9serv\xc3\xa9 par le serveur web."));
    EXPECT_EQ(Frame->PanelsAdresse[1]->text(), enseignants->toolTip());
    // Erased: an empty space name is refused too; typed again, it applies.
    QTest::keyClick(enseignants, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(enseignants, Qt::Key_Delete);
    EXPECT_EQ(enseignants->toolTip(), Texte("Le nom de la page ne peut pas \xc3\xaatre vide."));
    QTest::keyClicks(enseignants, QStringLiteral("prof"));
    EXPECT_EQ(Essai->Serveur->ParametresHttp().NomPageEnseignants, "prof");
    EXPECT_TRUE(enseignants->toolTip().isEmpty());
    EXPECT_EQ(enseignants->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_TRUE(Essai->Ui.Messages().empty());
}

// Another space's name typed over a space's name: its beginnings were free and applied on the way, the whole
// is refused and the space answers under its name from before the typing; the typing over, the entry shows
// that name again. A later typing starts from the name then stored.
TEST_F(FicheParametresAdresseQt, ARefusedNameTypedPutsBackTheNameFromBeforeTheTyping) {
    const struct {
        int Espace;
        QString Saisie;
        const char* Avant;
    } cas[] = {
        {3, QStringLiteral("etudiant"), "invite"},
        {2, QStringLiteral("mes eleves"), "etudiant"},
        {1, QString::fromUtf8("\xc3\xa9l\xc3\xa8ves"), "enseignant"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Saisie.toStdString());
        TKSbsSkinEdit* entree = Frame->EditsNom[static_cast<std::size_t>(c.Espace)];
        entree->setFocus();
        entree->selectAll();
        // Key by key, as typed (an accented letter is a key of its own text).
        for (const QChar lettre : c.Saisie) {
            QKeyEvent appui(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(lettre));
            QCoreApplication::sendEvent(entree, &appui);
        }
        EXPECT_EQ(Essai->Serveur->ParametresHttp().NomPage(c.Espace), c.Avant);
        EXPECT_EQ(Essai->Serveur->ServiceWeb().Requetes().Items(static_cast<std::size_t>(c.Espace)).MotCle(),
                  c.Avant);
        EXPECT_NE(Essai->Fichier().find(std::string(":") + c.Avant + ";"), std::string::npos);
        EXPECT_EQ(entree->text(), c.Saisie);
        EXPECT_EQ(entree->palette().color(QPalette::Text), QColor(255, 0, 0));
        EXPECT_FALSE(entree->toolTip().isEmpty());
        // The address entry shows the refusal from its beginning, however narrow it is.
        EXPECT_EQ(Frame->PanelsAdresse[static_cast<std::size_t>(c.Espace)]->text(), entree->toolTip());
        EXPECT_EQ(Frame->PanelsAdresse[static_cast<std::size_t>(c.Espace)]->cursorPosition(), 0);
        QTest::keyClick(entree, Qt::Key_Return);
        EXPECT_EQ(entree->text(), QString::fromLatin1(c.Avant));
        EXPECT_EQ(entree->palette().color(QPalette::Text), QColor(0, 0, 0));
        EXPECT_EQ(Frame->PanelsAdresse[static_cast<std::size_t>(c.Espace)]->text(),
                  QStringLiteral(" http://adresse-du-routeur/") + QString::fromLatin1(c.Avant));
    }
    // A typing that ends on a name keeps it.
    TKSbsSkinEdit* invites = Frame->EditsNom[3];
    invites->setFocus();
    invites->selectAll();
    QTest::keyClicks(invites, QStringLiteral("visiteurs"));
    QTest::keyClick(invites, Qt::Key_Return);
    EXPECT_EQ(Essai->Serveur->ParametresHttp().NomEspaceInvites, "visiteurs");
    EXPECT_EQ(invites->text(), QStringLiteral("visiteurs"));
    EXPECT_TRUE(Essai->Ui.Messages().empty());
}

// A name typed while the settings file cannot be saved (a full disk), with the program's own boxes, which
// show once the loop is idle and take the focus from the entry: one box for the whole typing, the text as
// typed with the caret after it, the space still on the name the file holds and the entry saying the save
// failed; once there is room, the next key saves the name typed.
TEST_F(FicheParametresAdresseQt, ANameTypedWhileSavesFailKeepsItsCaretAndShowsOneBox) {
    // The plain boxes of the message module, for this test only.
    struct TModuleMessages {
        TModuleMessages() {
            ProcedureAfficherMessage = nullptr;
            ProcedureAfficherMessageAvecDelai = nullptr;
            InitialiserMessagesKrn(QStringLiteral("programme"));
        }
        ~TModuleMessages() { FinaliserMessagesKrn(); }
    } messages;
    TServicesInterfaceFenetre services;
    plateforme::TRemplacementServicesInterface remplacement(services);
    TPiloteModal pilote;
    pilote.Ajouter([](QWidget& Boite) { QTest::keyClick(&Boite, Qt::Key_Return); });
    TKSbsSkinEdit* etudiants = Frame->EditsNom[2];
    // Each key as a person types it: into the entry that has the focus, once any box is closed and the
    // window active again (the window manager gives it back its focus).
    const auto taper = [&](Qt::Key Touche, char Lettre) {
        if (!Frame->isActiveWindow()) Frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return etudiants->hasFocus(); }, attente_essais::kPlafondMs));
        QTest::keyClick(etudiants, Touche, Qt::NoModifier);
        if (Lettre != 0) ASSERT_EQ(etudiants->text().back(), QLatin1Char(Lettre));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return NombreMessagesEnAttente() == 0 && QApplication::activeModalWidget() == nullptr; },
            attente_essais::kPlafondMs));
    };
    Frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
    etudiants->setFocus();
    etudiants->selectAll();
    const std::string fichier = Essai->Fichier();
    {
        plateforme::TDisquePleinEssai disque(0);
        taper(Qt::Key_Backspace, 0);
        for (const char lettre : std::string("eleves"))
            taper(static_cast<Qt::Key>(Qt::Key_A + (lettre - 'a')), lettre);
    }
    EXPECT_TRUE(pilote.Termine());
    EXPECT_EQ(pilote.Inattendues(), 0);
    EXPECT_EQ(etudiants->text(), QStringLiteral("eleves"));
    EXPECT_EQ(etudiants->cursorPosition(), 6);
    EXPECT_EQ(Essai->Serveur->ParametresHttp().NomPageEtudiants, "etudiant");
    EXPECT_EQ(Essai->Serveur->ServiceWeb().Requetes().Items(2).MotCle(), "etudiant");
    EXPECT_EQ(Essai->Fichier(), fichier);
    const QString nonEnregistre =
        Texte("Les param\xc3\xa8tres de publication n'ont pas pu \xc3\xaatre enregistr\xc3\xa9s.");
    EXPECT_EQ(etudiants->toolTip(), nonEnregistre);
    EXPECT_EQ(Frame->PanelsAdresse[2]->text(), nonEnregistre);
    taper(Qt::Key_2, '2');
    EXPECT_EQ(Essai->Serveur->ParametresHttp().NomPageEtudiants, "eleves2");
    EXPECT_EQ(Essai->Serveur->ServiceWeb().Requetes().Items(2).MotCle(), "eleves2");
    EXPECT_EQ(Frame->PanelsAdresse[2]->text(), QStringLiteral(" http://adresse-du-routeur/eleves2"));
    EXPECT_EQ(pilote.Inattendues(), 0);
}

TEST_F(FicheParametresAdresseQt, ThePortBoxWhilePublishingAndThePortTyped) {
    Essai->Serveur->ParametresHttp().Port = "0";
    Essai->Serveur->ActivationServiceWeb();
    ASSERT_TRUE(Essai->Serveur->ServiceWeb().Activation());
    Essai->Ui.Vider();
    Frame->CheckBoxModifierPortHttp->Cliquer();
    EXPECT_FALSE(Frame->CheckBoxModifierPortHttp->Checked());
    EXPECT_FALSE(Frame->PortHttp->isEnabled());
    ASSERT_EQ(Essai->Ui.Messages().size(), 1u);
    Essai->Serveur->DesActivationServiceWeb();

    Frame->CheckBoxModifierPortHttp->Cliquer();
    EXPECT_TRUE(Frame->CheckBoxModifierPortHttp->Checked());
    ASSERT_TRUE(Frame->PortHttp->isEnabled());
    Frame->PortHttp->setFocus();
    Frame->PortHttp->selectAll();
    QTest::keyClicks(Frame->PortHttp, QStringLiteral("8080"));
    EXPECT_EQ(Essai->Serveur->ParametresHttp().Port, "8080");
    EXPECT_NE(Essai->Fichier().find("STRING:Port:8080;"), std::string::npos);
    EXPECT_EQ(Frame->LabelAdresseLocale->text(),
              QStringLiteral("Adresse locale du serveur : 192.0.2.7:8080"));
    EXPECT_EQ(Frame->PanelsAdresse[2]->text(), QStringLiteral(" http://adresse-du-routeur/etudiant"));

    // Publication started elsewhere: the refresh unchecks the box.
    Essai->Serveur->ParametresHttp().Port = "0";
    Essai->Serveur->ActivationServiceWeb();
    Frame->Actualiser();
    EXPECT_FALSE(Frame->CheckBoxModifierPortHttp->Checked());
    EXPECT_FALSE(Frame->PortHttp->isEnabled());
    Essai->Serveur->DesActivationServiceWeb();
}

// What is typed or pasted in the port entry that is not a port (1 to 65535, or a service name the system
// knows) is refused as it comes: the reason shows under the entry, the port from before the typing stays in
// the file and the local address (a beginning that was a port goes back), and the entry shows it again when
// the typing ends; the entry never holds a long text, so the frame in its scrolled holder never moves
// sideways.
TEST_F(FicheParametresAdresseQt, APortThatIsNotOneIsRefusedAsItIsTyped) {
    QScrollArea defilement;
    defilement.setWidgetResizable(true);
    Frame->setParent(nullptr);
    defilement.setWidget(Frame.get());
    defilement.resize(700, 500);
    defilement.show();
    QCoreApplication::processEvents();
    const int largeur = Frame->width();
    Frame->CheckBoxModifierPortHttp->Cliquer();
    ASSERT_TRUE(Frame->PortHttp->isEnabled());
    Frame->PortHttp->setFocus();
    Frame->PortHttp->selectAll();
    QTest::keyClicks(Frame->PortHttp, QStringLiteral("8080"));
    QTest::keyClick(Frame->PortHttp, Qt::Key_Return);
    ASSERT_EQ(Essai->Serveur->ParametresHttp().Port, "8080");
    EXPECT_TRUE(Frame->LabelRefusPort->text().isEmpty());
    struct TCas {
        const char* Nom;
        QString Saisie;
        bool Coller;
        QString Cite;  // the refused text as the reason quotes it
    };
    const TCas cas[] = {
        {"a sixth digit", QStringLiteral("9"), false, QStringLiteral("\"80809\"")},
        // Kept up to the entry's length.
        {"300 digits typed", QString(300, QLatin1Char('9')), false,
         QStringLiteral("\"8080") + QString(28, QLatin1Char('9')) + QStringLiteral("\"")},
        {"300 digits pasted", QString(300, QLatin1Char('1')), true,
         QStringLiteral("\"") + QString(32, QLatin1Char('1')) + QStringLiteral("\"")},
        {"a letter", QStringLiteral("x"), false, QStringLiteral("\"8080x\"")},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Frame->PortHttp->end(false);
        if (c.Coller) {
            QGuiApplication::clipboard()->setText(c.Saisie);
            Frame->PortHttp->selectAll();
            QTest::keySequence(Frame->PortHttp, QKeySequence::Paste);
        } else {
            QTest::keyClicks(Frame->PortHttp, c.Saisie);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(Essai->Serveur->ParametresHttp().Port, "8080");
        QTest::keyClick(Frame->PortHttp, Qt::Key_Return);
        EXPECT_EQ(Frame->PortHttp->text(), QStringLiteral("8080"));
        EXPECT_NE(Essai->Fichier().find("STRING:Port:8080;"), std::string::npos);
        EXPECT_TRUE(Frame->LabelRefusPort->isVisible());
        EXPECT_TRUE(Frame->LabelRefusPort->text().contains(c.Cite)) << Frame->LabelRefusPort->text().toStdString();
        EXPECT_TRUE(Frame->LabelRefusPort->text().contains(QStringLiteral("n'est pas valide")));
        EXPECT_EQ(Frame->LabelAdresseLocale->text(), QStringLiteral("Adresse locale du serveur : 192.0.2.7:8080"));
        EXPECT_EQ(defilement.horizontalScrollBar()->value(), 0);
        EXPECT_EQ(Frame->width(), largeur);
    }
    // Emptied, the entry stays empty with the reason; a port typed then is stored and the reason goes.
    QTest::keyClick(Frame->PortHttp, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Frame->PortHttp, Qt::Key_Delete);
    EXPECT_EQ(Frame->PortHttp->text(), QString());
    EXPECT_EQ(Essai->Serveur->ParametresHttp().Port, "8080");
    EXPECT_FALSE(Frame->LabelRefusPort->text().isEmpty());
    QTest::keyClicks(Frame->PortHttp, QStringLiteral("81"));
    EXPECT_EQ(Essai->Serveur->ParametresHttp().Port, "81");
    EXPECT_TRUE(Frame->LabelRefusPort->text().isEmpty());
    QTest::keyClick(Frame->PortHttp, Qt::Key_Return);
    // A text whose beginnings were ports, stored on the way, ends refused: the port from before the typing
    // comes back, in the file too; a service name the system knows is a port.
    const struct {
        QString Saisie;
        const char* Port;  // stored once typed
        QString Raison;    // a part of the reason shown; empty: none
    } saisies[] = {
        {QStringLiteral("018304"), "81", QStringLiteral("ne commence pas par un z\u00e9ro")},
        {QStringLiteral("655314"), "81", QStringLiteral("pas un port de 1 \u00e0 65535")},
        {QString(300, QLatin1Char('9')), "81", QStringLiteral("pas un port de 1 \u00e0 65535")},
        {QStringLiteral("http-alt"), "http-alt", QString()},
        {QStringLiteral("pas-un-service"), "http-alt", QStringLiteral("nom de service inconnu")},
    };
    for (const auto& c : saisies) {
        SCOPED_TRACE(c.Saisie.left(20).toStdString());
        Frame->PortHttp->selectAll();
        QTest::keyClicks(Frame->PortHttp, c.Saisie);
        EXPECT_EQ(Essai->Serveur->ParametresHttp().Port, c.Port);
        EXPECT_NE(Essai->Fichier().find(std::string("STRING:Port:") + c.Port + ";"), std::string::npos);
        EXPECT_EQ(Frame->LabelRefusPort->text().isEmpty(), c.Raison.isEmpty());
        EXPECT_TRUE(Frame->LabelRefusPort->text().contains(c.Raison))
            << Frame->LabelRefusPort->text().toStdString();
        QTest::keyClick(Frame->PortHttp, Qt::Key_Return);
        EXPECT_EQ(Frame->PortHttp->text(), QString::fromLatin1(c.Port));
    }
    EXPECT_TRUE(Essai->Ui.Messages().empty());
    defilement.takeWidget();
}

TEST_F(FicheParametresAdresseQt, TheBandAndTheGroupsFollowTheWidth) {
    for (const int largeur : {600, 900}) {
        Frame->resize(largeur, 520);
        QCoreApplication::processEvents();
        EXPECT_EQ(Frame->PanelTitre->width(), largeur);
        EXPECT_EQ(Frame->KSSkinGroupBoxPortHttp->width(), largeur - 16);
        EXPECT_EQ(Frame->KSSkinGroupBoxAdressesEspaces->width(), largeur - 16);
    }
}

}  // namespace

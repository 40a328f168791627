// Where the program's dialogs, message boxes and wait forms open (offscreen): over the main window placed
// off the screen's centre, each one's centre on the main window's, each time it shows (the main window
// moved between two shows); without a main window, over the screen.
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/fenetres/a_propos.h"
#include "app/fenetres/dialogue_mot_de_passe.h"
#include "app/fenetres/ecran_licence.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/minuteur.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "ui/dialogs/application_essai_test.h"
#include "ui/dialogs/formes/fiche_patience.h"
#include "ui/dialogs/messages/boites_n_check_box.h"
#include "ui/dialogs/messages/fiche_message_krn.h"
#include "ui/dialogs/patience/patience.h"
#include "ui/dialogs/patience/progression.h"
#include "ui/module_francais_essai_test.h"

namespace {

class DialoguesCentres : public testing::Test {
  protected:
    void SetUp() override {
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        Ecran = std::make_unique<TEcranClientNouveau>(fiche.get());
        Module = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *Ecran);
        Principale.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        // Well off the screen's centre (the offscreen screen is 800 x 600).
        Principale.setGeometry(330, 190, 834, 636);
        Principale.show();
        Application.Principale = &Principale;
        DefinirApplicationBoiteOutils(&Application);
    }
    void TearDown() override { DefinirApplicationBoiteOutils(nullptr); }

    // From the main window's centre to the window's, as the window system has them.
    QPoint Ecart(const QWidget& Fenetre) const {
        return Fenetre.frameGeometry().center() - Principale.frameGeometry().center();
    }

    struct TCas {
        const char* Nom;
        std::function<std::unique_ptr<QWidget>(QWidget* Proprietaire)> Creer;
        // How the program shows it (not modally here: where it opens is decided as it shows).
        std::function<void(QWidget&)> Montrer = [](QWidget& Fenetre) { Fenetre.show(); };
    };
    std::vector<TCas> Cas() {
        return {
            {"Identification", [this](QWidget*) { return std::make_unique<TEcranLicence>(*Module); }},
            {"Connexion",
             [this](QWidget* Proprietaire) {
                 return std::make_unique<TPasswordDlgSkinee>(Base, Proprietaire);
             }},
            {"A propos", [](QWidget* Proprietaire) { return std::make_unique<TAboutBox>(Proprietaire); }},
            {"information",
             [](QWidget* Proprietaire) {
                 return std::make_unique<TKSInformationNCheckBox>(Proprietaire, nullptr);
             }},
            {"confirmation",
             [](QWidget* Proprietaire) { return std::make_unique<TKSConfirmationNCheckBox>(Proprietaire); }},
            {"message simple",
             [](QWidget*) {
                 auto fiche = std::make_unique<TKrnMessageForm>();
                 fiche->resize(366, 150);
                 return fiche;
             }},
            {"progression",
             [](QWidget* Proprietaire) { return std::make_unique<TFicheProgression>(Proprietaire); }},
            {"patience",
             [](QWidget* Proprietaire) {
                 return std::make_unique<TKSSkinPatience>(Proprietaire, nullptr, OptionPatience(KSPOInfinie),
                                                          QStringLiteral("Connexion en cours"));
             },
             [](QWidget& Fenetre) { static_cast<TKSSkinPatience&>(Fenetre).Afficher(); }},
            {"rapport",
             [](QWidget*) {
                 return std::unique_ptr<QWidget>(CreerFichePatience(
                     nullptr, QStringLiteral("Rapport"), QStringLiteral("Fini"), false, true, true, false));
             }},
        };
    }

    TModuleFrancaisEssai Francais;
    THorlogeManuelle Horloge;
    std::unique_ptr<TEcranClientNouveau> Ecran;
    std::unique_ptr<TFicheNetClientHttp> Module;
    TBaseUtilisateurs Base;
    QWidget Principale;
    TApplicationDialoguesEssai Application;
};

TEST_F(DialoguesCentres, EachDialogAndBoxOpensCentredOverTheMainWindowEachTimeItShows) {
    ASSERT_NE(Principale.frameGeometry().center(),
              QGuiApplication::primaryScreen()->availableGeometry().center());
    for (const TCas& c : Cas()) {
        SCOPED_TRACE(c.Nom);
        Principale.move(330, 190);
        // Some are owned by the main window, some by none (the message queue's forms, the login dialog).
        const std::unique_ptr<QWidget> fenetre = c.Creer(&Principale);
        ASSERT_NE(fenetre, nullptr);
        c.Montrer(*fenetre);
        ASSERT_TRUE(fenetre->isVisible());
        const QPoint premier = Ecart(*fenetre);
        EXPECT_LE(std::abs(premier.x()), 1) << premier.x() << "," << premier.y();
        EXPECT_LE(std::abs(premier.y()), 1) << premier.x() << "," << premier.y();
        // Shown again after the main window moved (and the box was moved away): over it again.
        fenetre->hide();
        fenetre->move(0, 0);
        Principale.move(-120, 260);
        c.Montrer(*fenetre);
        const QPoint second = Ecart(*fenetre);
        EXPECT_LE(std::abs(second.x()), 1) << second.x() << "," << second.y();
        EXPECT_LE(std::abs(second.y()), 1) << second.x() << "," << second.y();
        fenetre->hide();
    }
}

TEST_F(DialoguesCentres, WithoutAMainWindowTheyOpenOverTheScreen) {
    Application.Principale = nullptr;
    const QPoint ecran = QGuiApplication::primaryScreen()->availableGeometry().center();
    for (const TCas& c : Cas()) {
        SCOPED_TRACE(c.Nom);
        const std::unique_ptr<QWidget> fenetre = c.Creer(nullptr);
        c.Montrer(*fenetre);
        const QPoint ecart = fenetre->frameGeometry().center() - ecran;
        EXPECT_LE(std::abs(ecart.x()), 1) << ecart.x() << "," << ecart.y();
        EXPECT_LE(std::abs(ecart.y()), 1) << ecart.x() << "," << ecart.y();
        fenetre->hide();
    }
}

}  // namespace

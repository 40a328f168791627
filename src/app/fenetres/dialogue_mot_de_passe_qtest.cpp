// The password dialog of the local users with its widgets (offscreen), run modally as the program runs it:
// each time it shows, the next scripted answer is typed and OK clicked (or Annuler, once the script is
// done); its messages are recorded. The rules themselves are tested without widgets in app_tests
// (controle_connexion_test.cpp).
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "app/fenetres/dialogue_mot_de_passe.h"
#include "app/fenetres/garde_connexion.h"
#include "clientserver/userbase/administrateurs_gardes.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/essai_lignes_utilisateurs_test.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "platform/attente_test.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/module_francais_essai_test.h"

namespace {

using plateforme::TInterfaceUtilisateurEnregistreuse;

// Types Texte key by key (a letter outside ASCII too, which QTest's key clicks do not take).
void Taper(QWidget* Edit, const QString& Texte) {
    for (const QChar c : Texte) {
        QKeyEvent appui(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent relache(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(Edit, &appui);
        QCoreApplication::sendEvent(Edit, &relache);
    }
}

// Types the next answer each time the dialog shows; what it saw on each showing is kept.
class TUtilisateurMotDePasse : public QObject {
  public:
    struct TReponse {
        QString Code, MotDePasse;
    };
    TUtilisateurMotDePasse(TPasswordDlgSkinee& Dialogue, std::deque<TReponse> Reponses)
        : Dialogue_(Dialogue), Reponses_(std::move(Reponses)) {
        Dialogue.installEventFilter(this);
    }
    int Affichages = 0;
    std::vector<QString> CodesMontres;
    std::vector<bool> CodesModifiables;
    std::vector<bool> MotsDePasseVides;

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        if (Objet == &Dialogue_ && Evenement->type() == QEvent::Show) {
            ++Affichages;
            CodesMontres.push_back(Dialogue_.EditLogin->text());
            CodesModifiables.push_back(Dialogue_.EditLogin->isEnabled());
            MotsDePasseVides.push_back(Dialogue_.EditMotDePasse->text().isEmpty());
            QTimer::singleShot(0, &Dialogue_, [this] { Repondre(); });
        }
        return QObject::eventFilter(Objet, Evenement);
    }

  private:
    void Repondre() {
        // A button takes the focus on a click only in the active window, as for a user.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Dialogue_, attente_essais::kPlafondMs));
        if (Reponses_.empty()) {
            QTest::mouseClick(Dialogue_.Bouton(KSBCancel), Qt::LeftButton);
            return;
        }
        const TReponse r = Reponses_.front();
        Reponses_.pop_front();
        if (Dialogue_.EditLogin->isEnabled()) {
            Dialogue_.EditLogin->clear();
            Taper(Dialogue_.EditLogin, r.Code);
            QTest::keyClick(Dialogue_.EditLogin, Qt::Key_Return);
        }
        Taper(Dialogue_.EditMotDePasse, r.MotDePasse);
        QTest::mouseClick(Dialogue_.Bouton(KSBOK), Qt::LeftButton);
    }
    TPasswordDlgSkinee& Dialogue_;
    std::deque<TReponse> Reponses_;
};

class DialogueMotDePasseQt : public testing::Test {
  protected:
    void SetUp() override {
        ReinitialiserOperationsUtilisateurs();
        essai_lignes::Utilisateur(Base, 1, "KXF", "MAITRE", false);
        essai_lignes::Utilisateur(Base, 2, "ADM", "SECRET", true);
        essai_lignes::Utilisateur(Base, 3, "USR", "PASSE", false);
        // A password with a letter outside ASCII, stored as the user base stores it (CP1252).
        essai_lignes::Utilisateur(Base, 4, "ACC", "S\xC9SAME", true);
        // The guard of failed attempts on the test's clock; the attempts' lines kept here.
        GardeConnexionFenetre().Reinitialiser([this] { return Maintenant; });
        DefinirJournalConnexions([this](const std::string& Ligne) { Journal.push_back(Ligne); });
    }
    void TearDown() override {
        DefinirJournalConnexions(nullptr);
        GardeConnexionFenetre().Reinitialiser();
        ReinitialiserOperationsUtilisateurs();
    }
    int Messages(const std::string& Texte) const {
        int n = 0;
        for (const auto& e : Interface.Evenements())
            if (e.Genre == TInterfaceUtilisateurEnregistreuse::EGenre::Message && e.Texte == Texte) ++n;
        return n;
    }
    int TousMessages() const {
        int n = 0;
        for (const auto& e : Interface.Evenements())
            if (e.Genre == TInterfaceUtilisateurEnregistreuse::EGenre::Message) ++n;
        return n;
    }

    TModuleFrancaisEssai Francais;
    TInterfaceUtilisateurEnregistreuse Interface;
    TBaseUtilisateurs Base;
    TGardeConnexion::TInstant Maintenant{};
    std::vector<std::string> Journal;
};

const std::string kLoginIncorrect = "Code ou mot de passe incorrect.";

TEST_F(DialogueMotDePasseQt, ThreeWrongPasswordsGiveZeroAfterThreeMessagesAnEmptyCodeCostsNothing) {
    TPasswordDlgSkinee dialogue(Base);
    TUtilisateurMotDePasse utilisateur(
        dialogue,
        {{"", "x"}, {"adm", "faux"}, {"", "y"}, {"adm", "non"}, {"adm", "encore"}, {"adm", "secret"}});
    EXPECT_EQ(dialogue.Saisir("", true, false, false), 0);
    // Two empty codes shown again for nothing, then three attempts; the right password came too late.
    EXPECT_EQ(utilisateur.Affichages, 5);
    EXPECT_EQ(Messages(kLoginIncorrect), 3);
    EXPECT_EQ(TousMessages(), 3);
    EXPECT_TRUE(dialogue.EditMotDePasse->text().isEmpty());
    EXPECT_FALSE(dialogue.isVisible());
    // Every showing started with the password emptied; nothing typed reached a message.
    for (const bool vide : utilisateur.MotsDePasseVides)
        EXPECT_TRUE(vide);
    for (const auto& e : Interface.Evenements())
        EXPECT_EQ(e.Texte.find("FAUX"), std::string::npos);
    // Three failures in a row: the next attempt, right password or not, waits; the dialog says so and
    // shows again.
    Interface.Vider();
    TPasswordDlgSkinee tot(Base);
    TUtilisateurMotDePasse presse(tot, {{"adm", "secret"}});
    EXPECT_EQ(tot.Saisir("", true, false, false), 0);
    EXPECT_EQ(presse.Affichages, 2);
    EXPECT_EQ(Messages(TexteAttenteConnexion(std::chrono::seconds(4))), 1);
    EXPECT_EQ(TousMessages(), 1);
    // Once the wait is over, the right password logs in.
    Maintenant += std::chrono::seconds(4);
    TPasswordDlgSkinee apres(Base);
    TUtilisateurMotDePasse patient(apres, {{"adm", "secret"}});
    EXPECT_EQ(apres.Saisir("", true, false, false), 2);
    // Each attempt checked or refused for the wait is journaled, with the code and never the password.
    EXPECT_EQ(Journal.size(), 5u);
    for (const std::string& ligne : Journal) {
        EXPECT_EQ(ligne.rfind("Connexion de ADM ", 0), 0u) << ligne;
        EXPECT_EQ(ligne.find("SECRET"), std::string::npos);
        EXPECT_EQ(ligne.find("ENCORE"), std::string::npos);
    }
}

TEST_F(DialogueMotDePasseQt, ARightPasswordTypedInLowerCaseIsAccepted) {
    struct TCas {
        QString Code, MotDePasse;
        std::int32_t Numero;
    };
    for (const TCas& c : {TCas{"adm", "secret", 2}, TCas{"ACC", QString::fromUtf8("s\xC3\xA9same"), 4},
                          TCas{"usr", "PASSE", 3}}) {
        SCOPED_TRACE(c.Code.toStdString());
        TPasswordDlgSkinee dialogue(Base);
        TUtilisateurMotDePasse utilisateur(dialogue, {{c.Code, c.MotDePasse}});
        EXPECT_EQ(dialogue.Saisir("", true, false, false), c.Numero);
        EXPECT_EQ(utilisateur.Affichages, 1);
        EXPECT_EQ(TousMessages(), 0);
        EXPECT_TRUE(dialogue.EditMotDePasse->text().isEmpty());
    }
}

TEST_F(DialogueMotDePasseQt, TheModesOfTheConnectionCheck) {
    struct TCas {
        const char* Nom;
        int Mode;
        std::deque<TUtilisateurMotDePasse::TReponse> Reponses;
        bool Permis;
        const char* Message;  // nullptr: none
        bool CodeModifiable;
    };
    const TCas cas[] = {
        // Mode 0: the supervisor's code, locked; only the supervisor.
        {"mode 0", 0, {{"", "maitre"}}, true, nullptr, false},
        // Mode 2: the supervisor comes in; a user who does not administer is refused with its message.
        {"mode 2 supervisor", 2, {{"kxf", "maitre"}}, true, nullptr, true},
        {"mode 2 administrator", 2, {{"adm", "secret"}}, true, nullptr, true},
        {"mode 2 user", 2, {{"usr", "passe"}}, false, "Cet utilisateur n'est pas administrateur.", true},
        // Cancelled at once: nobody.
        {"cancelled", 2, {}, false, nullptr, true},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Interface.Vider();
        TPasswordDlgSkinee dialogue(Base);
        TUtilisateurMotDePasse utilisateur(dialogue, c.Reponses);
        std::string code;
        EXPECT_EQ(dialogue.ControlerConnexion(5, c.Mode, false, code), c.Permis);
        ASSERT_FALSE(utilisateur.CodesModifiables.empty());
        EXPECT_EQ(utilisateur.CodesModifiables.front(), c.CodeModifiable);
        if (!c.CodeModifiable) {
            EXPECT_EQ(utilisateur.CodesMontres.front(), QStringLiteral("KXF"));
        }
        EXPECT_EQ(TousMessages(), c.Message != nullptr ? 1 : 0);
        if (c.Message != nullptr) {
            EXPECT_EQ(Messages(c.Message), 1);
        }
        EXPECT_TRUE(dialogue.EditMotDePasse->text().isEmpty());
    }
}

// A start whose database server never answered: the user base is empty. Through the dialog as the program
// shows it, the administrators kept from the last base read are checked (a right password typed in lower
// case passes; a passer-by's code or a wrong password is said and counted); with no list kept, the dialog is
// not even shown and nothing is counted; and the other logins, having nobody to check, say so without asking
// a password, so that no right password is ever called wrong.
TEST_F(DialogueMotDePasseQt, AtAStartWithNoBaseOnlyTheKeptAdministratorsAreChecked) {
    const TAdministrateursGardes gardes = TAdministrateursGardes::DeLaBase(Base);
    TBaseUtilisateurs vide;
    struct TCas {
        const char* Nom;
        bool Garde;
        std::deque<TUtilisateurMotDePasse::TReponse> Reponses;
        bool Permis;
        int Affichages;
        int Echecs;
        const char* Message;  // nullptr: none
        std::string Avis;     // why a kept file was not read
    };
    const std::string aucun = TexteAucunAdministrateurGarde();
    // A kept file refused is no base never read on this machine: the box says so, and why.
    const std::string avis =
        "\"/x/Administrateurs.gardes\" n'est pas lu : son groupe ou les autres comptes "
        "peuvent le lire.";
    const std::string refusee = TexteAdministrateursGardesRefuses() + "\r\n" + avis;
    EXPECT_EQ(refusee.find("aucune base"), std::string::npos);
    const TCas cas[] = {
        {"kept administrator", true, {{"adm", "secret"}}, true, 1, 0, nullptr, {}},
        {"kept supervisor", true, {{"kxf", "maitre"}}, true, 1, 0, nullptr, {}},
        {"passer-by", true, {{"usr", "passe"}}, false, 2, 1, "Code ou mot de passe incorrect.", {}},
        {"wrong password", true, {{"adm", "faux"}}, false, 2, 1, "Code ou mot de passe incorrect.", {}},
        {"nothing kept", false, {{"adm", "secret"}}, false, 0, 0, aucun.c_str(), {}},
        {"kept list refused", false, {{"adm", "secret"}}, false, 0, 0, refusee.c_str(), avis},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Interface.Vider();
        Journal.clear();
        GardeConnexionFenetre().Reinitialiser([this] { return Maintenant; });
        TPasswordDlgSkinee dialogue(vide);
        TUtilisateurMotDePasse utilisateur(dialogue, c.Reponses);
        std::string code;
        EXPECT_EQ(ControlerAdministrateurGarde(dialogue, c.Garde ? &gardes : nullptr, c.Avis, code),
                  c.Permis);
        EXPECT_EQ(utilisateur.Affichages, c.Affichages);
        EXPECT_EQ(code,
                  c.Permis ? std::string(c.Reponses.front().Code.toUpper().toStdString()) : std::string());
        EXPECT_EQ(GardeConnexionFenetre().EchecsDeSuite(), c.Echecs);
        EXPECT_EQ(TousMessages(), c.Message != nullptr ? 1 : 0);
        if (c.Message != nullptr) EXPECT_EQ(Messages(c.Message), 1);
        EXPECT_EQ(Journal.size(), c.Garde ? 1u : 0u);
        for (const std::string& ligne : Journal)
            EXPECT_EQ(ligne.find("SECRET"), std::string::npos);
    }
    // The lock button's login and the administrators' check over the empty base: nobody to check, said once,
    // no dialog, no failure.
    Interface.Vider();
    GardeConnexionFenetre().Reinitialiser([this] { return Maintenant; });
    TPasswordDlgSkinee dialogue(vide);
    TUtilisateurMotDePasse utilisateur(dialogue, {{"kxf", "maitre"}, {"kxf", "maitre"}});
    EXPECT_EQ(dialogue.Saisir("", false, true, false), 0);
    std::string code;
    EXPECT_FALSE(dialogue.ControlerConnexion(5, 2, false, code));
    EXPECT_EQ(utilisateur.Affichages, 0);
    EXPECT_EQ(Messages(TexteAucunUtilisateurVerifiable()), 2);
    EXPECT_EQ(Messages(kLoginIncorrect), 0);
    EXPECT_EQ(GardeConnexionFenetre().EchecsDeSuite(), 0);
}

TEST_F(DialogueMotDePasseQt, ShownItTakesTheModulesTextsAndHiddenItEmptiesThePassword) {
    TPasswordDlgSkinee dialogue(Base);
    dialogue.PreparerAffichage();
    EXPECT_EQ(dialogue.Label2->text(), QStringLiteral("Code de l'utilisateur :"));
    EXPECT_EQ(dialogue.Label1->text(), QStringLiteral("Mot de passe :"));
    dialogue.show();
    QTest::keyClicks(dialogue.EditMotDePasse, QStringLiteral("secret"));
    // Leaving an edit turns it to upper case; Enter in the code moves to the password.
    dialogue.EditLogin->setText(QStringLiteral("adm"));
    QTest::keyClick(dialogue.EditLogin, Qt::Key_Return);
    QFocusEvent sortie(QEvent::FocusOut);
    QCoreApplication::sendEvent(dialogue.EditLogin, &sortie);
    EXPECT_EQ(dialogue.EditLogin->text(), QStringLiteral("ADM"));
    EXPECT_FALSE(dialogue.EditMotDePasse->text().isEmpty());
    dialogue.hide();
    EXPECT_TRUE(dialogue.EditMotDePasse->text().isEmpty());
    EXPECT_EQ(dialogue.EditLogin->text(), QStringLiteral("ADM"));
}

}  // namespace

// The users frame with its widgets (offscreen): layout, the creation and modification chains typed with the
// keyboard (Enter, Tab, Escape), the flags toggled by a double click, Delete with its confirmation answered
// in the box, and the cells the logged-in user may not change painted in the list's colour. The rules
// themselves are tested without widgets (modele_liste_utilisateurs_test.cpp).
#include "app/admin/utilisateurs/fiche_liste_utilisateurs.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "app/admin/operations_admin.h"
#include "app/admin/utilisateurs/essai_utilisateurs_admin_test.h"
#include "app/admin/utilisateurs/frames_utilisateurs.h"
#include "app/admin/utilisateurs/modele_liste_utilisateurs.h"
#include "clientserver/codec/codage.h"
#include "clientserver/codec/protocole.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/minuteur.h"
#include "clientserver/userbase/essai_base_utilisateurs_test.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "i18n/dictionnaire.h"
#include "pair.h"
#include "platform/attente_test.h"
#include "ui/controls/dessin.h"
#include "ui/controls/panel_krn.h"
#include "ui/controls/panel_titre.h"
#include "ui/dialogs/boite_dialogue.h"
#include "ui/dialogs/messages/messages_krn.h"
#include "ui/dialogs/messages/pilote_modal_test.h"
#include "ui/dialogs/messages/procedures_skin.h"
#include "ui/lists/saisie/saisie_en_place.h"
#include "ui/lists/skinnee/skin_liste.h"
#include "ui/module_francais_essai_test.h"
#include "ui/texte_qt.h"

namespace {

// The main window interface the frame needs. UtilisateurConnecte returns Code, which is "KXF"
// unless a test sets another code before Creer.
class TEcranEssaiUtilisateurs : public IEcranPrincipal {
  public:
    std::string Code = "KXF";
    std::uint8_t EtatClient() const override { return 30; }
    std::string TexteEtat() const override { return {}; }
    // Read when the frame is built, so a changed Code takes effect only on a new frame.
    std::string UtilisateurConnecte() const override { return Code; }
    void ChangerPlanning(std::int32_t) override {}
};

// Types into each in-place field as it opens (each time a field is shown): one step per field, in order. A
// field shown when no step is left is cancelled and counted.
class TPiloteSaisieUtilisateurs : public QObject {
  public:
    using TPas = std::function<void(QLineEdit& Champ)>;
    // The filter is installed on the whole application, so it sees the Show of every widget, the
    // in-place field included.
    explicit TPiloteSaisieUtilisateurs(std::deque<TPas> Pas) : Pas_(std::move(Pas)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    // Removed on destruction, so later fields are not typed into.
    ~TPiloteSaisieUtilisateurs() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool Termine() const { return Pas_.empty(); }
    int Inattendus = 0;
    // The text each field opened with.
    QStringList Textes;

  protected:
    // The step is deferred by a zero timer so it runs after the field has finished showing.
    // Returning false lets the Show event go on.
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        if (Evenement->type() == QEvent::Show && Objet == ChampSaisieOuvert())
            QTimer::singleShot(0, this, [this] { Jouer(); });
        return false;
    }

  private:
    void Jouer() {
        QLineEdit* champ = ChampSaisieOuvert();
        // The field may have closed before the timer fired; then nothing is done.
        if (champ == nullptr) return;
        // Recorded before the step runs, so Textes holds each field's initial text.
        Textes.push_back(champ->text());
        if (Pas_.empty()) {
            ++Inattendus;
            // Escape closes an unexpected field, so the chain ends instead of waiting in it.
            QTest::keyClick(champ, Qt::Key_Escape);
            return;
        }
        // The step is taken off before it runs, so a field it opens in turn gets the next step.
        TPas p = std::move(Pas_.front());
        Pas_.pop_front();
        p(*champ);
    }
    std::deque<TPas> Pas_;
};

TPiloteSaisieUtilisateurs::TPas Taper(const QString& Texte, Qt::Key Touche) {
    return [Texte, Touche](QLineEdit& c) {
        // Selecting everything first makes the typed text replace the field's initial text; the
        // key then validates, moves or cancels.
        c.selectAll();
        QTest::keyClicks(&c, Texte);
        QTest::keyClick(&c, Touche);
    };
}

class FicheListeUtilisateurs : public testing::Test {
  protected:
    void SetUp() override {
        InitialiserCodage();
        // The extended scenario plus one more user, VID, number 6, who has no password; the frame
        // is built on it.
        auto s = essai_base::ScenarioEtendu();
        auto vide = essai_base::Utilisateur(6, "VID", false, "");
        s.Utilisateurs.push_back(vide);
        essai_base::Recevoir(Base, s);
        Creer();
    }
    // The frame goes before the base, the server and the screen it refers to.
    void TearDown() override { Fiche.reset(); }
    void Creer() {
        Fiche.reset();
        // With no parent and no skin data, the frame is its own top-level window.
        Fiche = std::make_unique<TFicheListeUtilisateurs>(nullptr, Base, Serveur, Ecran, nullptr);
        Fiche->resize(600, 300);
        Fiche->show();
    }
    TKSSkinListe& Liste() { return Fiche->ListeUtilisateurs(); }
    QWidget* Vue() { return Liste().Liste().viewport(); }
    // The centre of a cell (grid column, grid row) in the list's viewport.
    QPoint Centre(int Colonne, int Ligne) {
        // The cell's rectangle in the viewport, halved to its centre.
        const TRectListe r = Liste().Noyau().RectangleCellules(Colonne, Ligne, Colonne, Ligne);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    // The grid row of the user with that code, -1 when the model has none.
    int LigneDe(const char* Code) {
        for (int i = 0; i < Fiche->Modele().Nombre(); ++i)
            if (Fiche->Modele().Ligne(i).Code == Code) return Fiche->LigneDeIndex(i);
        return -1;
    }
    void DoubleClic(int Colonne, int Ligne) {
        QTest::mouseClick(Vue(), Qt::LeftButton, {}, Centre(Colonne, Ligne));
        QTest::mouseDClick(Vue(), Qt::LeftButton, {}, Centre(Colonne, Ligne));
    }

    // Members are built in this order: Base before Serveur, whose initializer takes it, and all of
    // them before Fiche, which is destroyed first.
    TModuleFrancaisEssai Francais;
    essai_utilisateurs::TMessagesEssai Messages;
    TBaseUtilisateurs Base;
    essai_utilisateurs::TServeurEssai Serveur{Base};
    TEcranEssaiUtilisateurs Ecran;
    std::unique_ptr<TFicheListeUtilisateurs> Fiche;
};

TEST_F(FicheListeUtilisateurs, ColumnsAndLayoutFollowTheFrame) {
    TKSSkinListe& l = Liste();
    ASSERT_EQ(l.NombreColonnes(), 5);
    // The designed widths, wider where the font in use needs more for the bold header ("Adm", "V").
    const int largeurs[] = {60, 160, 32, 160, 20};
    const char* const titres[] = {"Code", "Nom", "Adm", "Mot de passe", "V"};
    QFont gras = l.font();
    gras.setBold(true);
    for (int i = 0; i < 5; ++i) {
        // Each width is at least its designed width, and at least its bold title plus 6 pixels.
        EXPECT_GE(l.ColWidth(i), largeurs[i]) << i;
        EXPECT_GE(l.ColWidth(i), QFontMetrics(gras).horizontalAdvance(QString::fromLatin1(titres[i])) + 6)
            << i;
        // Code, name and password keep their designed widths exactly, because their titles fit.
        if (i == 0 || i == 1 || i == 3) EXPECT_EQ(l.ColWidth(i), largeurs[i]) << i;
    }
    // NomColonneAffichee is 1-based, so column 4 is the fourth grid column, "03".
    EXPECT_EQ(l.NomColonneAffichee(4), QStringLiteral("03"));
    EXPECT_EQ(l.FixedRows(), 2);
    EXPECT_EQ(l.RowCount(), 2 + 5);  // every user but the guest
    EXPECT_EQ(l.DefaultRowHeight(), 19);
    EXPECT_EQ(Fiche->PanelTitre().Caption(), QStringLiteral("Utilisateurs"));
    // Three sizes, one of them smaller than the first, so the layout is checked while shrinking
    // too.
    for (QSize taille : {QSize(600, 300), QSize(700, 450), QSize(300, 120)}) {
        Fiche->resize(taille);
        EXPECT_EQ(Fiche->PanelPrincipal().geometry(), QRect(QPoint(0, 0), taille));
        const QRect titre = Fiche->PanelTitre().geometry();
        EXPECT_EQ(titre.topLeft(), QPoint(3, 3));
        EXPECT_EQ(titre.width(), taille.width() - 6);
        // The list's height is the frame height minus (title bottom + 1) minus the 3-pixel border,
        // that is height - bottom - 4.
        EXPECT_EQ(l.geometry(),
                  QRect(3, titre.bottom() + 1, l.LargeurNecessaire(), taille.height() - titre.bottom() - 4));
    }
}

TEST_F(FicheListeUtilisateurs, CreationChainTypedWithTheKeyboard) {
    // Two fields are expected: the code, then the new row's name, cancelled with Escape.
    TPiloteSaisieUtilisateurs pilote({Taper("abcd", Qt::Key_Return), Taper("x", Qt::Key_Escape)});
    // The whole chain runs inside this click, so the checks below see its end.
    QTest::mouseClick(Vue(), Qt::LeftButton, {}, Centre(0, 1));  // the creation line
    EXPECT_TRUE(pilote.Termine());
    EXPECT_EQ(pilote.Inattendus, 0);
    EXPECT_EQ(Serveur.Operations(), (std::vector<std::string>{"CreerUtilisateur", "ModifierUtilisateur"}));
    // Four letters were typed, but the code field keeps 3, and the server receives them in
    // capitals.
    EXPECT_EQ(Serveur.Requetes[0].Texte, "ABC");
    EXPECT_EQ(Liste().RowCount(), 2 + 6);
    // Row 2 is the first data row.
    EXPECT_EQ(LigneDe("ABC"), 2) << "the new row in code order";
    // No field stays open once the chain is over.
    EXPECT_EQ(ChampSaisieOuvert(), nullptr);
}

TEST_F(FicheListeUtilisateurs, ModificationChainsEnterTabAndEscape) {
    // The name of BLO, then Tab to his password, typed, then Enter: the next row without a password (VID).
    const int blo = LigneDe("BLO");
    // Three fields: BLO's name, left with Tab; his password, validated with Enter; then VID's
    // password, cancelled.
    TPiloteSaisieUtilisateurs pilote(
        {Taper("Nouveau nom", Qt::Key_Tab), Taper("pass", Qt::Key_Return), Taper("vide", Qt::Key_Escape)});
    DoubleClic(1, blo);
    EXPECT_TRUE(pilote.Termine());
    EXPECT_EQ(pilote.Inattendus, 0);
    ASSERT_EQ(pilote.Textes.size(), 3);
    EXPECT_EQ(pilote.Textes[0], QStringLiteral("Bloqu\u00E9"));
    EXPECT_EQ(pilote.Textes[1], QStringLiteral("x")) << "the password entry starts from the password";
    EXPECT_EQ(pilote.Textes[2], QString()) << "VID has none";
    ASSERT_EQ(Serveur.Requetes.size(), 2u);
    EXPECT_EQ(Serveur.Requetes[0].Utilisateur.Nom, "Nouveau nom");
    // The user numbered 3 now shows four stars for the four letters typed.
    EXPECT_EQ(Fiche->Modele().Masque(Fiche->Modele().IndexDe(3)), "****");
    EXPECT_EQ(Fiche->Modele().Masque(Fiche->Modele().IndexDe(6)), "") << "Escape sent nothing";

    // Escape on the first field: nothing sent, the chain ends.
    Serveur.Requetes.clear();
    TPiloteSaisieUtilisateurs annule({Taper("zzz", Qt::Key_Escape)});
    // Column 0 is the code field of CON's row.
    DoubleClic(0, LigneDe("CON"));
    EXPECT_TRUE(annule.Termine());
    EXPECT_TRUE(Serveur.Requetes.empty());
    // CON is still listed after the cancelled entry.
    EXPECT_GE(LigneDe("CON"), 0);
}

TEST_F(FicheListeUtilisateurs, FlagsToggleByDoubleClickAndRefusalsSendNothing) {
    DoubleClic(4, LigneDe("BLO"));  // the lock
    DoubleClic(2, LigneDe("CON"));  // may be made administrator
    // Each double click on a flag sends one request at once, with no field.
    ASSERT_EQ(Serveur.Requetes.size(), 2u);
    // BLO's lock is lifted, so his password becomes modifiable.
    EXPECT_TRUE(Serveur.Requetes[0].Utilisateur.MotDePasseModifiable);
    EXPECT_TRUE(Serveur.Requetes[1].Utilisateur.PeutAdministrer);
    // The supervisor's code: the refusal, no field.
    TPiloteSaisieUtilisateurs pilote({});
    DoubleClic(0, LigneDe("KXF"));
    EXPECT_EQ(pilote.Inattendus, 0);
    EXPECT_EQ(Serveur.Requetes.size(), 2u);
    // The refusal is told by exactly one message.
    ASSERT_EQ(essai_utilisateurs::MessagesEssai().size(), 1u);
}

TEST_F(FicheListeUtilisateurs, DeleteAsksAndTheAnswerDecides) {
    // The message procedure is saved here and restored at the end, since installing the skinned
    // procedures replaces it.
    const TProcedureAfficherMessage avant = ProcedureAfficherMessage;
    InitialiserMessagesKrn(QStringLiteral("essai"));
    InstallerProceduresMessageSkin();
    // A stray Enter presses the default button, "&Non"; then No, then Yes clicked.
    for (TKSBDBouton reponse : {KSBAucun, KSBNo, KSBYes}) {
        // A new modal pilot in each round answers the box that Delete opens.
        TPiloteModal pilote;
        QString question;
        pilote.Ajouter([&](QWidget& w) {
            auto* boite = dynamic_cast<TKSCustomBoiteDeDialogue*>(&w);
            ASSERT_NE(boite, nullptr);
            question = boite->Caption();
            if (reponse != KSBAucun) return boite->CliquerBouton(reponse);
            // Focus sits on No, the default button, so Enter answers No.
            EXPECT_EQ(w.focusWidget(), boite->Bouton(KSBNo));
            if (QWidget* f = w.focusWidget())
                QTest::keyClick(f, Qt::Key_Return);
            else
                w.close();
        });
        // BLO's row is selected first, since Delete acts only on a single selection.
        QTest::mouseClick(Vue(), Qt::LeftButton, {}, Centre(0, LigneDe("BLO")));
        ASSERT_EQ(Liste().NombreLignesSelectionnees(), 1u);
        QTest::keyClick(&Liste().Liste(), Qt::Key_Delete);
        EXPECT_TRUE(pilote.Termine());
        EXPECT_EQ(pilote.Inattendues(), 0);
        EXPECT_FALSE(question.isEmpty());
    }
    // Only the third round, the Yes, sent a deletion.
    EXPECT_EQ(Serveur.Operations(), (std::vector<std::string>{"SupprimerUtilisateur"}));
    EXPECT_EQ(Serveur.CodeSupprime, "BLO");
    EXPECT_EQ(LigneDe("BLO"), -1);
    // The deleted row's selection is gone too.
    EXPECT_EQ(Liste().NombreLignesSelectionnees(), 0u);
    FinaliserMessagesKrn();
    ProcedureAfficherMessage = avant;
}

TEST_F(FicheListeUtilisateurs, CellsTheLoggedInUserMayNotChangeArePaintedInTheListsColour) {
    // With ADM logged in, the supervisor KXF's cells and BLO's flag column become read-only; the
    // frame is rebuilt so it reads the new code.
    Ecran.Code = "ADM";
    Creer();
    // The viewport is grabbed as it is painted.
    const QImage image = Vue()->grab().toImage();
    const QColor grise = CouleurQt(CouleurFondListeSkinee(Liste().Liste()));
    const auto fond = [&](int Colonne, const char* Code) {
        const TRectListe r =
            Liste().Noyau().RectangleCellules(Colonne, LigneDe(Code), Colonne, LigneDe(Code));
        // Sampled near the cell's top right corner, away from left-aligned text and from the tick
        // drawn 7 pixels from the left.
        return image.pixelColor(r.Right - 3, r.Top + 2);
    };
    EXPECT_EQ(fond(0, "KXF"), grise);
    EXPECT_EQ(fond(3, "KXF"), grise);
    EXPECT_EQ(fond(2, "BLO"), grise) << "only the supervisor grants the flag";
    // BLO's own code and password stay open to ADM.
    EXPECT_NE(fond(0, "BLO"), grise);
    EXPECT_NE(fond(3, "BLO"), grise);
}

TEST(FramesUtilisateurs, CreatorsAnswerHostedFrames) {
    TModuleFrancaisEssai francais;
    TBaseUtilisateurs base;
    essai_base::Recevoir(base, essai_base::ScenarioEtendu());
    essai_admin::TOperationsEnregistrees operations;
    TEcranEssaiUtilisateurs ecran;
    QWidget proprietaire;
    // Both creators are called the same way. Each must give a frame that is parented to the owner
    // and implements IFrameAffichage.
    for (auto creer : {&CreerFrameListeUtilisateurs, &CreerFrameListesAffectationUtilisateurs}) {
        std::unique_ptr<QWidget> frame = creer(&proprietaire, base, operations, ecran, nullptr);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->parentWidget(), &proprietaire);
        auto* affichage = dynamic_cast<IFrameAffichage*>(frame.get());
        ASSERT_NE(affichage, nullptr);
        affichage->Actualiser();
    }
    // Building and refreshing the frames sends no request.
    EXPECT_TRUE(operations.Requetes.empty());
}

// The frame as the administrator uses it against the database-server test peer (loopback): the client data
// module logged in as the supervisor, the real user-base operations, keys typed in the list.
class FicheListeUtilisateursPair : public testing::Test {
  protected:
    void SetUp() override {
        InitialiserModuleSession();
        InitialiserCodage();
        // As in the sample base, the guest has no identifier (a unique key of the user base).
        dbpeer::TOptionsPair options;
        options.Scenario = dbpeer::ScenarioEssai();
        for (auto& u : options.Scenario.Utilisateurs)
            if (u.Code == "HWK") u.Identifiant.clear();
        Pair = dbpeer::DemarrerPairEssai(options);
        // The client runs on a manually driven clock.
        Client = std::make_unique<TFicheNetClient>(&Horloge);
        TKsClientDonnees& c = Client->ClientDonnees();
        c.SetPortTcpServeur(std::to_string(Pair->PortTcp()));
        c.SetPortUdpServeur(std::to_string(Pair->PortUdp()));
        // Any server version is accepted.
        c.OnVerifierVersionServeur = [](TKsClient&, const TypeVersion&) { return true; };
        c.SurCommunicationPrete = [this](TKsClientServeur&) { Pret = true; };
        // The default login handler is kept and called first, then the login is counted.
        auto login = c.SurReponseLogin;
        c.SurReponseLogin = [this, login](TKsClient& k, std::uint32_t n, std::int32_t u,
                                          TypeResultatReponseLogin r, TypeStatutConnection s) {
            login(k, n, u, r, s);
            ++Logins;
        };
        c.StatutDemande = DemandeModif;
        ASSERT_TRUE(c.Activer(2));
        // Waits until communication is ready before identifying.
        ASSERT_TRUE(Tourner([&] { return Pret; }));
        // Logs in as KXF, the supervisor, which matches Ecran's default Code.
        c.Identifier(0, "KXF", "secret", "superviseur", "");
        ASSERT_TRUE(Tourner([&] { return Logins == 1; }));
        // The operations and the frame are built on the client's replica of the user base, and
        // only after the login.
        Operations = std::make_unique<TOperationsAdmin>(Client->BaseUtilisateurs());
        Fiche = std::make_unique<TFicheListeUtilisateurs>(nullptr, Client->BaseUtilisateurs(), *Operations,
                                                          Ecran, nullptr);
        Fiche->resize(600, 300);
        Fiche->show();
    }
    void TearDown() override {
        // Torn down in reverse order: the frame uses the client's base, and the client is
        // connected to the peer.
        Fiche.reset();
        Client.reset();
        Pair.reset();
    }
    // Runs the event loop until Condition holds, at most 10 s.
    static bool Tourner(const std::function<bool()>& Condition) {
        QDeadlineTimer limite(attente_essais::kPlafondMs);
        while (!Condition() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        // Checked once more, so a condition met right at the deadline still counts.
        return Condition();
    }
    QWidget* Vue() { return Fiche->ListeUtilisateurs().Liste().viewport(); }
    QPoint CentreLigneCreation() {
        // Grid column 0, row 1: the code cell of the creation line.
        const TRectListe r = Fiche->ListeUtilisateurs().Noyau().RectangleCellules(0, 1, 0, 1);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    // The peer's own user of that code (its number, 0 when none).
    const dbpeer::TUtilisateurScenario* UtilisateurPair(const std::string& Code) {
        // Read from the peer's own state, not from the client's replica.
        for (const auto& u : Pair->Etat().Options.Scenario.Utilisateurs)
            if (u.Code == Code) return &u;
        return nullptr;
    }

    TModuleFrancaisEssai Francais;
    essai_utilisateurs::TMessagesEssai Messages;
    THorlogeManuelle Horloge;
    std::unique_ptr<dbpeer::TPairBaseDonnees> Pair;
    std::unique_ptr<TFicheNetClient> Client;
    std::unique_ptr<TOperationsAdmin> Operations;
    TEcranEssaiUtilisateurs Ecran;
    std::unique_ptr<TFicheListeUtilisateurs> Fiche;
    bool Pret = false;
    int Logins = 0;
};

TEST_F(FicheListeUtilisateursPair, TheCreationChainSendsTheCodeTheNameAndThePasswordAndShowsThem) {
    const int avant = Fiche->Modele().Nombre();
    const std::size_t utilisateursPair = Pair->Etat().Options.Scenario.Utilisateurs.size();
    // Three fields, code, name and password, each validated with Enter.
    TPiloteSaisieUtilisateurs pilote({Taper("nou", Qt::Key_Return),
                                      Taper("Nouvel utilisateur", Qt::Key_Return),
                                      Taper("mdp", Qt::Key_Return)});
    QTest::mouseClick(Vue(), Qt::LeftButton, {}, CentreLigneCreation());
    EXPECT_TRUE(pilote.Termine());
    EXPECT_EQ(pilote.Inattendus, 0) << "the chain ends after the password";
    EXPECT_TRUE(essai_utilisateurs::MessagesEssai().empty());
    // Read back from the peer: one user more, with the three values.
    EXPECT_EQ(Pair->Etat().Options.Scenario.Utilisateurs.size(), utilisateursPair + 1);
    const dbpeer::TUtilisateurScenario* u = UtilisateurPair("NOU");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Nom, "Nouvel utilisateur");
    // The peer holds "MDP" for the typed "mdp".
    EXPECT_EQ(u->MotDePasse, "MDP");
    EXPECT_FALSE(u->PeutAdministrer) << "a new user is not a potential administrator";
    // Shown: the row in the list, with its name and its masked password.
    ASSERT_EQ(Fiche->Modele().Nombre(), avant + 1);
    // The model finds the row by the number the peer gave.
    const int i = Fiche->Modele().IndexDe(u->Numero);
    ASSERT_GE(i, 0);
    EXPECT_EQ(Fiche->Modele().Ligne(i).Nom, "Nouvel utilisateur");
    // Three stars for the three letters.
    EXPECT_EQ(Fiche->Modele().Masque(i), "***");
    EXPECT_EQ(Fiche->ListeUtilisateurs().RowCount(), 2 + avant + 1);
    EXPECT_EQ(ChampSaisieOuvert(), nullptr);
}

TEST_F(FicheListeUtilisateursPair, EscapeOnTheNameEndsTheChainWithTheUserCreated) {
    // The name field is cancelled at once, yet the user made from the code remains.
    TPiloteSaisieUtilisateurs pilote({Taper("esc", Qt::Key_Return), Taper("", Qt::Key_Escape)});
    QTest::mouseClick(Vue(), Qt::LeftButton, {}, CentreLigneCreation());
    EXPECT_TRUE(pilote.Termine());
    EXPECT_EQ(pilote.Inattendus, 0);
    ASSERT_NE(UtilisateurPair("ESC"), nullptr);
    EXPECT_GE(Fiche->Modele().IndexDe(UtilisateurPair("ESC")->Numero), 0) << "listed, to be named or deleted";
}

TEST_F(FicheListeUtilisateursPair, ARefusalOfThePeerIsToldAndNothingIsCreated) {
    const int avant = Fiche->Modele().Nombre();
    const std::size_t utilisateursPair = Pair->Etat().Options.Scenario.Utilisateurs.size();
    // The peer's result for user orders is set so that it refuses, as the checks below expect.
    Pair->Etat().ResultatOrdreUtil = 0;
    TPiloteSaisieUtilisateurs pilote({Taper("ref", Qt::Key_Return), Taper("", Qt::Key_Escape)});
    QTest::mouseClick(Vue(), Qt::LeftButton, {}, CentreLigneCreation());
    EXPECT_TRUE(pilote.Termine());
    ASSERT_EQ(essai_utilisateurs::MessagesEssai().size(), 1u);
    // The single message names the refusal.
    EXPECT_NE(essai_utilisateurs::MessagesEssai()[0].Texte.find("refus"), std::string::npos)
        << essai_utilisateurs::MessagesEssai()[0].Texte;
    // Neither the peer nor the model gained a user.
    EXPECT_EQ(Pair->Etat().Options.Scenario.Utilisateurs.size(), utilisateursPair);
    EXPECT_EQ(Fiche->Modele().Nombre(), avant);
}

}  // namespace

// The pictures of columns "02" and "04" say what they mean: over a row's picture its column's hint, over a
// row without it none; the headers keep their hints for the right button.
TEST_F(FicheListeUtilisateurs, ThePicturesOfTheFlagsHaveTheirHints) {
    std::string coche, verrou;
    Traduire("ListeUtilisateursAutorisesAdministrateurs", coche);
    Traduire("EcrListeUtilisateursHintVerrouillageMotDePasse", verrou);
    EXPECT_TRUE(Liste().Noyau().ShowKrnHint);
    int verrous = 0;
    for (int i = 0; i < Fiche->Modele().Nombre(); ++i) {
        const TLigneListeUtilisateurs& u = Fiche->Modele().Ligne(i);
        SCOPED_TRACE(u.Code);
        const int ligne = Fiche->LigneDeIndex(i);
        const QPoint c2 = Centre(2, ligne), c4 = Centre(4, ligne);
        // HintCellule is read at the centre of each picture cell: the column's hint where the
        // picture is drawn, empty otherwise.
        EXPECT_EQ(Liste().HintCellule(c2.x(), c2.y()), u.PeutAdministrer ? TexteQtCp1252(coche) : QString());
        EXPECT_EQ(Liste().HintCellule(c4.x(), c4.y()),
                  u.MotDePasseModifiable ? QString() : TexteQtCp1252(verrou));
        verrous += u.MotDePasseModifiable ? 0 : 1;
    }
    // At least one user is locked, so the lock hint was checked at least once.
    EXPECT_GT(verrous, 0);
}

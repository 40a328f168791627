// The main window's rules over a recording host: the lock and the connected user, the login asked for
// administration, the activation guard, display changes, the state display, the planning commands, and what
// each control of a locked window does (the lock table).
#include "app/fenetres/principale/regles_ecran_principal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/fenetres/principale/menu_ecran_principal.h"
#include "app/fenetres/principale/regles_ecran_principal_verrou.h"
#include "app/publication/ecran_client_nouveau.h"

namespace {

class THoteEnregistre : public IHoteEcranPrincipal {
  public:
    std::vector<std::string> Journal;
    bool Visible = true, Saisie = false, Publie = false, Pret = true, Aucun = false, Oui = true;
    bool Admin = true, LoginAdmin = true;
    std::set<std::string> Utilisateurs{"ADM", "USR", "KXF"}, Superviseurs{"KXF"}, Administrateurs{"ADM"};
    std::string CodeDialogue;  // the code the password dialog checks (empty: cancelled)
    std::int32_t Ouvert = 0;
    std::optional<std::int32_t> Choix;
    std::string Onglet = "PLANGS", Affichage = "LISTE";
    std::set<std::string> Inactifs;
    bool OngletsActifs = true;
    TReglesEcranPrincipal* Regles = nullptr;
    int Delai = -1;
    std::string Dernier;  // the last user who logged in, as kept

    void Message(const std::string& T, const std::string& Ti) override {
        Journal.push_back("message " + T + "/" + Ti);
    }
    bool Question(const std::string& T) override {
        Journal.push_back("question " + T);
        return Oui;
    }
    bool FenetreVisible() override { return Visible; }
    void MontrerVerrou(bool V) override { Journal.push_back(V ? "verrou" : "deverrou"); }
    void DefinirDelaiInactivite(int S) override { Delai = S; }
    void ActualiserLegende() override {}
    void MemoriserDernierUtilisateur(const std::string& C) override { Dernier = C; }
    void ActualiserFrame() override { Journal.push_back("frame"); }
    bool SaisieOuverte() override { return Saisie; }
    void AnnulerSaisie() override { Journal.push_back("annuler saisie"); }
    bool PositionnerUtilisateur(const std::string& C) override { return Utilisateurs.count(C) != 0; }
    bool EstSuperviseur(const std::string& C) override { return Superviseurs.count(C) != 0; }
    bool AutoriseAdministration(const std::string& C) override { return Administrateurs.count(C) != 0; }
    bool AdministrateurSurProfil(const std::string& C, std::int32_t) override {
        return Superviseurs.count(C) != 0 || Administrateurs.count(C) != 0;
    }
    bool ControlerConnexionAdministrateur(std::string& C) override {
        Journal.push_back("dialogue admin");
        C = CodeDialogue;
        return !C.empty();
    }
    bool Recus = true;  // a user of the user base has come
    bool UtilisateursRecus() override { return Recus; }
    bool ControlerAdministrateurGarde(std::string& C) override {
        Journal.push_back("dialogue admin garde");
        C = CodeDialogue;
        return !C.empty();
    }
    bool SaisirConnexion(bool Courant, std::string& C) override {
        Journal.push_back(Courant ? "dialogue courant" : "dialogue");
        C = CodeDialogue;
        return !C.empty();
    }
    bool ServiceWebActif() override { return Publie; }
    void SetControleLoginRequis(bool V) override { Journal.push_back(V ? "login requis" : "login libre"); }
    bool VerifierLoginAdministrateur(std::int32_t P) override {
        Journal.push_back("verifier admin " + std::to_string(P));
        return LoginAdmin;
    }
    void DesActivationServiceWeb() override {
        Journal.push_back("arret publication");
        Publie = false;
    }
    bool FormCloseQuery() override { return !Publie || LoginAdmin; }
    std::int32_t ProfilOuvert() override { return Ouvert; }
    bool AucunProfil() override { return Aucun; }
    std::optional<std::int32_t> ChoisirPlanning() override {
        Journal.push_back("choisir");
        return Choix;
    }
    void ReinitialiserAnnulerLogin() override {}
    void OublierUtilisateurClient() override { Journal.push_back("oublier"); }
    void DesactiverClient() override { Journal.push_back("desactiver"); }
    bool FermerPlanning() override {
        Journal.push_back("fermer");
        Ouvert = 0;
        return true;
    }
    void SelectionnerProfil(std::int32_t N) override {
        Journal.push_back("selectionner " + std::to_string(N));
    }
    bool BandeauPret() override { return Pret; }
    bool EstCourant(std::string_view O, std::string_view A) override {
        return O == Onglet && (A.empty() || A == Affichage);
    }
    std::string OngletCourant() override { return Onglet; }
    std::string AffichageCourant() override { return Affichage; }
    bool Activer(std::string_view O, std::string_view A) override {
        Journal.push_back("activer " + std::string(O) + "/" + std::string(A));
        // The model asks the guard, as the real one does; a second change from inside is refused.
        if (Regles != nullptr) {
            EXPECT_FALSE(Regles->AfficherAffichage("UTLS", "LST_UTIL", false, true));
            if (!Regles->AutoriserActivation(O, A)) return false;
        }
        Onglet = std::string(O);
        Affichage = std::string(A);
        return true;
    }
    bool EstActif(std::string_view O, std::string_view A) override {
        return Inactifs.count(std::string(O) + "/" + std::string(A)) == 0 &&
               Inactifs.count(std::string(O)) == 0;
    }
    bool ActiverSuivant() override {
        Journal.push_back("suivant");
        return true;
    }
    bool DefinirOngletsActifs(bool A) override {
        const bool change = A != OngletsActifs;
        OngletsActifs = A;
        return change;
    }
    void RedessinerBandeau() override { Journal.push_back("redessiner"); }
    void MasquerAccueil() override { Journal.push_back("accueil masque"); }
};

class ReglesEcranPrincipal : public testing::Test {
  protected:
    ReglesEcranPrincipal() { Hote.Regles = &Regles; }
    // Logs a user in through the state, as a successful login does.
    void Connecter(const std::string& Code) {
        Etat.DefinirUtilisateurConnecte(Code);
        Hote.Journal.clear();
    }
    TEcranClientNouveau Etat;
    THoteEnregistre Hote;
    TReglesEcranPrincipal Regles{Etat, Hote};
};

// Whether an administrator is at the window, for the program's own question: asked of a window locked, or
// unlocked by each kind of user, it shows nothing and asks no login (a user who is no administrator gets no
// "rights insufficient" box he did not ask for).
TEST_F(ReglesEcranPrincipal, WhetherAnAdministratorIsConnectedIsAskedWithoutABoxNorALogin) {
    const struct {
        const char* Nom;
        const char* Utilisateur;  // "" : the window stays locked
        bool Administrateur;
    } cas[] = {
        {"locked", "", false},
        {"the supervisor", "KXF", true},
        {"a user allowed to administer", "ADM", true},
        {"a user of the planning", "USR", false},
        {"a user unknown to the local base", "ZZZ", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Regles.Verrouiller(true);
        if (*c.Utilisateur != 0) Connecter(c.Utilisateur);
        ASSERT_EQ(Regles.Verrouille(), *c.Utilisateur == 0);
        Hote.Journal.clear();
        Hote.CodeDialogue = "KXF";  // a dialog shown would log the supervisor in
        EXPECT_EQ(Regles.AdministrateurConnecte(), c.Administrateur);
        EXPECT_TRUE(Hote.Journal.empty()) << Hote.Journal.front();
        EXPECT_EQ(Etat.UtilisateurConnecte(), c.Utilisateur);
    }
}

TEST_F(ReglesEcranPrincipal, ConnectingUnlocksClearingDoesNotLockAndLockingForgetsTheLogin) {
    EXPECT_TRUE(Regles.Verrouille());
    Etat.DefinirUtilisateurConnecte("ADM");
    EXPECT_FALSE(Regles.Verrouille());
    EXPECT_EQ(Hote.Delai, 180);
    // Clearing the user alone leaves the window unlocked.
    Etat.DefinirUtilisateurConnecte("");
    EXPECT_FALSE(Regles.Verrouille());
    Etat.DefinirUtilisateurConnecte("ADM");
    Etat.LoginEnvoye = true;
    Etat.LoginSaisiParUtilisateur = true;
    Hote.Journal.clear();
    Regles.Verrouiller(true);
    EXPECT_TRUE(Regles.Verrouille());
    EXPECT_EQ(Etat.UtilisateurConnecte(), "");
    EXPECT_FALSE(Etat.LoginEnvoye);
    // A typed login still unanswered no longer unlocks once accepted.
    EXPECT_FALSE(Etat.LoginSaisiParUtilisateur);
    EXPECT_EQ(Hote.Delai, 0);
    EXPECT_EQ(Hote.Journal, std::vector<std::string>{"verrou"});
    // Locking with nobody connected, or locking twice, does nothing.
    Regles.Verrouiller(true);
    EXPECT_EQ(Hote.Journal.size(), 1u);
}

// A login of the connected user that the server refused: the user leaves through the lock (its delay
// stopped, the login forgotten, the caption refreshed with nobody), not by the user cleared alone, which
// would leave the window unlocked with nobody connected. A refused login of another user changes nothing.
TEST_F(ReglesEcranPrincipal, AUserWhoseLoginTheServerRefusedLeavesThroughTheLock) {
    Connecter("ADM");
    Etat.IdentifiantLogin = "USR";
    Etat.DeconnecterUtilisateurDuLogin();
    EXPECT_FALSE(Regles.Verrouille());
    EXPECT_EQ(Etat.UtilisateurConnecte(), "ADM");
    Etat.IdentifiantLogin = "adm";
    Etat.DeconnecterUtilisateurDuLogin();
    EXPECT_TRUE(Regles.Verrouille());
    EXPECT_EQ(Etat.UtilisateurConnecte(), "");
    EXPECT_EQ(Hote.Delai, 0);
    EXPECT_EQ(Hote.Journal, std::vector<std::string>{"verrou"});
}

// Locked, only the connection settings' frame may show (a disconnected window's way to connect again);
// unlocked, every display's.
TEST_F(ReglesEcranPrincipal, LockedOnlyTheConnectionSettingsShowTheirFrame) {
    for (const char* onglet : {"PRM_CNX", "PLANGS", "UTLS", "PRM_PUB"}) {
        SCOPED_TRACE(onglet);
        Etat.DefinirUtilisateurConnecte("");
        Regles.Verrouiller(true);
        ASSERT_TRUE(Regles.Verrouille());
        EXPECT_EQ(Regles.FramePermise(onglet), std::string_view(onglet) == "PRM_CNX");
        Connecter("ADM");
        ASSERT_FALSE(Regles.Verrouille());
        EXPECT_TRUE(Regles.FramePermise(onglet));
        Regles.Verrouiller(true);
    }
}

TEST_F(ReglesEcranPrincipal, AHiddenWindowStaysLockedAndTheAutoLockSetsTheDelay) {
    Hote.Visible = false;
    Etat.DefinirUtilisateurConnecte("ADM");
    EXPECT_TRUE(Regles.Verrouille());
    Hote.Visible = true;
    Regles.BasculerVerrouillageAuto();
    EXPECT_FALSE(Regles.VerrouillageAuto());
    EXPECT_EQ(Hote.Delai, 0);
    Regles.Verrouiller(false);
    EXPECT_FALSE(Regles.Verrouille());
    EXPECT_EQ(Hote.Delai, 0);  // no auto-lock: no countdown
    Regles.BasculerVerrouillageAuto();
    EXPECT_EQ(Hote.Delai, 180);
}

TEST_F(ReglesEcranPrincipal, LoginAskedForAdministration) {
    struct TCas {
        const char* Connecte;
        bool Administrateur;
        const char* Dialogue;
        bool Permis;
        const char* Attendu;
    };
    const TCas cas[] = {
        {"ADM", true, "", true, ""},  // an administrator
        {"KXF", true, "", true, ""},  // the supervisor
        {"USR", true, "", false, "message EslPrincipalVosDroitsInsuff/EslPrincipalAccesImpossible"},
        {"USR", false, "", true, ""},  // no administration asked
        {"ZZZ", false, "", false, "message EslPrincipalVosDroitsInsuff/EslPrincipalAccesImpossible"},
        {"", true, "ADM", true, "dialogue admin"},
        {"", true, "", false, "dialogue admin"},  // cancelled
        {"", false, "USR", true, "dialogue courant"},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(std::string(c.Connecte) + " " + std::to_string(c.Administrateur));
        Etat.DefinirUtilisateurConnecte("");
        Etat.DefinirUtilisateurConnecte(c.Connecte);
        Hote.CodeDialogue = c.Dialogue;
        Hote.Journal.clear();
        EXPECT_EQ(Regles.DemanderLogin(c.Administrateur, true, true), c.Permis);
        EXPECT_EQ(Hote.Journal.empty() ? std::string() : Hote.Journal.front(), c.Attendu);
        if (*c.Connecte == '\0' && c.Permis) {
            EXPECT_EQ(Etat.UtilisateurConnecte(), c.Dialogue);
        }
    }
}

TEST_F(ReglesEcranPrincipal, ALoginThroughTheDialogUnlocksAndRefreshesUnlessAsked) {
    Hote.CodeDialogue = "ADM";
    EXPECT_TRUE(Regles.DemanderLogin(false, true, false));
    EXPECT_FALSE(Regles.Verrouille());
    EXPECT_EQ(Hote.Journal, (std::vector<std::string>{"dialogue courant", "deverrou", "frame"}));
}

TEST_F(ReglesEcranPrincipal, ActivationGuard) {
    // An open entry: refused and cancelled, whatever the display.
    Hote.Saisie = true;
    EXPECT_FALSE(Regles.AutoriserActivation("PRM_PUB", "PUB_HTTP_ADRESSE"));
    EXPECT_EQ(Hote.Journal, std::vector<std::string>{"annuler saisie"});
    Hote.Saisie = false;
    Hote.Journal.clear();
    // The access list and the connection settings need no login.
    EXPECT_TRUE(Regles.AutoriserActivation("PLANGS", "ACCES"));
    EXPECT_TRUE(Regles.AutoriserActivation("PRM_CNX", "LISTE"));
    EXPECT_TRUE(Hote.Journal.empty());
    // The users' displays ask for an administrator.
    Hote.CodeDialogue = "";
    EXPECT_FALSE(Regles.AutoriserActivation("UTLS", "LST_PRF_UTIL"));
    EXPECT_EQ(Hote.Journal, std::vector<std::string>{"dialogue admin"});
    // The publication settings ask the HTTP data module, its login required unless the change is forced.
    Hote.Ouvert = 4;
    Hote.Journal.clear();
    Hote.LoginAdmin = false;
    EXPECT_FALSE(Regles.AutoriserActivation("PRM_PUB", "PUB_HTTP_ADRESSE"));
    EXPECT_EQ(Hote.Journal, (std::vector<std::string>{"login requis", "verifier admin 4"}));
}

TEST_F(ReglesEcranPrincipal, PublicationTabRefusedWhileAnEntryIsOpen) {
    Hote.Saisie = true;
    EXPECT_FALSE(Regles.AfficherAffichage("PRM_PUB", "PUB_HTTP_ADRESSE", true, true));
    EXPECT_EQ(Hote.Onglet, "PLANGS");
    EXPECT_FALSE(Regles.ChangementAffichageEnCours());
    // A forced change asks nothing: on a locked window the display waits behind the home picture.
    Hote.Saisie = false;
    Hote.Journal.clear();
    ASSERT_TRUE(Regles.Verrouille());
    EXPECT_TRUE(Regles.AfficherAffichage("PRM_PUB", "PUB_HTTP_ADRESSE", true, false));
    EXPECT_EQ(Hote.Journal,
              (std::vector<std::string>{"activer PRM_PUB/PUB_HTTP_ADRESSE", "accueil masque", "redessiner"}));
}

TEST_F(ReglesEcranPrincipal, DisplayChangeRefusals) {
    // Already current, not by code: nothing.
    EXPECT_FALSE(Regles.AfficherAffichage("PLANGS", "LISTE", false, false));
    Hote.Pret = false;
    EXPECT_FALSE(Regles.AfficherAffichage("PLANGS", "ACCES", false, false));
    EXPECT_TRUE(Hote.Journal.empty());
    Hote.Pret = true;
    EXPECT_TRUE(Regles.AfficherAffichage("PLANGS", "ACCES", false, false));
    EXPECT_EQ(Hote.Affichage, "ACCES");
}

TEST_F(ReglesEcranPrincipal, LeavingADisplayThatBecameUnavailable) {
    struct TCas {
        std::set<std::string> Inactifs;
        bool Resultat;
        const char* Attendu;
    };
    const TCas cas[] = {
        {{}, false, ""},
        {{"PLANGS/LISTE"}, true, "activer PLANGS/ACCES"},
        {{"PLANGS"}, true, "activer PRM_CNX/LISTE"},
        {{"PLANGS", "PRM_CNX"}, true, "suivant"},
    };
    for (const TCas& c : cas) {
        Hote.Onglet = "PLANGS";
        Hote.Affichage = "LISTE";
        Hote.Inactifs = c.Inactifs;
        Hote.Journal.clear();
        EXPECT_EQ(Regles.VerifierAffichageCourant(), c.Resultat);
        EXPECT_EQ(Hote.Journal.empty() ? std::string() : Hote.Journal.front(), c.Attendu);
    }
}

TEST_F(ReglesEcranPrincipal, StateDisplay) {
    Hote.Onglet = "PLANGS";
    Hote.Affichage = "LISTE";
    Etat.SetEtatClient(21);
    Regles.ActualiserEtat();
    EXPECT_EQ(Regles.CleTexteEtat(), "EcrClientNouveauRechercheServeur");
    EXPECT_FALSE(Hote.OngletsActifs);
    EXPECT_EQ(Hote.Onglet, "PRM_CNX");
    Etat.SetEtatClient(30);
    Hote.Publie = true;
    Hote.Journal.clear();
    Regles.ActualiserEtat();
    EXPECT_TRUE(Hote.OngletsActifs);
    EXPECT_EQ(Regles.CleTexteEtat(), "EcrHttpPrincipalBasePubliee");
    EXPECT_EQ(Hote.Journal, (std::vector<std::string>{"redessiner", "frame"}));
    // A state without a sentence keeps the one shown; state 25 stops the inactivity countdown.
    Etat.SetEtatClient(15);
    Regles.ActualiserEtat();
    EXPECT_EQ(Regles.CleTexteEtat(), "EcrHttpPrincipalBasePubliee");
    Hote.Delai = 180;
    Etat.SetEtatClient(25);
    Regles.ActualiserEtat();
    EXPECT_EQ(Hote.Delai, 0);
    // States 0 to 2 lock a window a user unlocked.
    Connecter("ADM");
    Etat.SetEtatClient(0);
    Regles.ActualiserEtat();
    EXPECT_TRUE(Regles.Verrouille());
}

TEST_F(ReglesEcranPrincipal, ChangingThePlanning) {
    // Publishing: the open one is already published; another needs publication stopped first.
    Hote.Publie = true;
    Hote.Ouvert = 3;
    Etat.SetEtatClient(30);
    Regles.ChangerPlanning(3);
    EXPECT_EQ(Hote.Journal.back(), "message EcrClientNouveauPlanningDejaPublie/");
    Regles.ChangerPlanning(5);
    EXPECT_EQ(
        Hote.Journal.back(),
        "message "
        "EcrHttpPrincipalDesactiverLeServeurPourCHoisirUnAutreServeur/EcrHttpPrincipalChoixAutrePlanning");
    EXPECT_EQ(Etat.EtatClient(), 30);
    // Not publishing, a profile open: asked first; No keeps everything.
    Hote.Publie = false;
    Hote.Oui = false;
    Hote.Journal.clear();
    Regles.ChangerPlanning(5);
    EXPECT_EQ(Hote.Journal,
              (std::vector<std::string>{"login requis", "question EcrHttpPrincipalDeconnexionPlanning"}));
    EXPECT_EQ(Etat.EtatClient(), 30);
    Hote.Oui = true;
    Hote.Journal.clear();
    Regles.ChangerPlanning(5);
    EXPECT_EQ(Hote.Journal,
              (std::vector<std::string>{"login requis", "question EcrHttpPrincipalDeconnexionPlanning",
                                        "oublier", "desactiver", "selectionner 5"}));
    EXPECT_EQ(Etat.EtatClient(), 2);
}

TEST_F(ReglesEcranPrincipal, OpenPlanningButton) {
    Hote.Aucun = true;
    Regles.BtnOuvrirPlanningClick();
    EXPECT_EQ(Hote.Journal, std::vector<std::string>{
                                "message EslPrincipalVousDevezCreerPlanning/EslPrincipalAucunPlanningCree"});
    // Nothing open: the chooser, then the change.
    Hote.Aucun = false;
    Hote.Choix = 7;
    Connecter("ADM");
    Regles.BtnOuvrirPlanningClick();
    EXPECT_EQ(Hote.Journal.front(), "choisir");
    EXPECT_EQ(Hote.Journal.back(), "selectionner 7");
    // Open: closing asks the administrator and stops publication first.
    Hote.Ouvert = 7;
    Hote.Publie = true;
    Hote.LoginAdmin = false;
    Hote.Journal.clear();
    Regles.BtnOuvrirPlanningClick();
    EXPECT_EQ(Hote.Journal, (std::vector<std::string>{"login requis", "verifier admin 7"}));
    Hote.LoginAdmin = true;
    Hote.Journal.clear();
    Regles.BtnOuvrirPlanningClick();
    EXPECT_EQ(Hote.Journal,
              (std::vector<std::string>{"login requis", "verifier admin 7", "arret publication", "fermer"}));
}

TEST_F(ReglesEcranPrincipal, LockButton) {
    // Locked on the access list: a login first, then the display refreshed.
    Hote.Onglet = "PLANGS";
    Hote.Affichage = "ACCES";
    Hote.CodeDialogue = "USR";
    Regles.BoutonVerrouClick();
    EXPECT_FALSE(Regles.Verrouille());
    EXPECT_EQ(Hote.Journal.front(), "dialogue courant");
    EXPECT_EQ(Hote.Journal.back(), "redessiner");
    // Unlocked: it locks.
    Regles.BoutonVerrouClick();
    EXPECT_TRUE(Regles.Verrouille());
}

TEST(EcranClientNouveau, TheSameStateTwiceIsNoChange) {
    TEcranClientNouveau etat;
    int changements = 0;
    etat.SurChangementEtat = [&](std::uint8_t, std::uint8_t) { ++changements; };
    EXPECT_TRUE(etat.GetEtatClientChange());  // the start state 2
    etat.SetEtatClient(2);
    EXPECT_FALSE(etat.GetEtatClientChange());
    EXPECT_EQ(changements, 0);
    EXPECT_EQ(NomEtatClient(31), "? ? ? ? ? ? ?");
    EXPECT_EQ(NomEtatClient(255), "? ? ? ? ? ? ?");
}

// Every control a locked window offers, as the lock table classes it: what acts (changing nothing of what
// protects the program or where it connects, or asking its own login), what is disabled, and what waits for
// an administrator's login (refused: nothing, the window still locked; given: the login unlocks it and the
// control acts). Unlocked, every control acts and no login is asked.
TEST_F(ReglesEcranPrincipal, WhatEachControlDoesWhileLocked) {
    enum TAttendu { Agit, Desactive, LoginAdministrateur };
    struct TCas {
        const char* Nom;
        TAttendu Attendu;
    };
    const TCas cas[] = {
        // The menu.
        {"CmdOuvrirPlanning", LoginAdministrateur},  // opening connects to another server
        {"Activerleserveur1", Desactive},
        {"CmdCreerRaccourci", Desactive},
        {"CmdEnregistrerServiceNT", Desactive},  // a service would carry the kept credentials
        {"CmdDesenregistrerServiceNT", Desactive},
        {"CmdDesenregistrerServicesNTZR", Desactive},
        {"CmdQuitter", Agit},  // its own guard: the administrator's login while publishing
        {"CmdActiverDesactiverVerrouillageAuto", LoginAdministrateur},
        {"CmdMessagerieElectronique", Desactive},
        {"CmdEnvoiBaseAssistance", Desactive},
        {"CmdFichierExemple", Desactive},
        {"CmdAppelSvcW", Desactive},
        {"CmdAfficherSuiviConnections", Desactive},
        {"CmdAPropos", Agit},
        // The window: the title panel's buttons, the lock button, the band, the tabs (their own guards).
        {"BtnOuvrirPlanning", LoginAdministrateur},
        {"BtnMettreEnServiceBase", Desactive},
        {"BoutonVerrou", Agit},
        {"Reduire", Agit},
        {"Fermer", Agit},
        {"PLANGS/ACCES", Agit},
        {"PLANGS/LISTE", Agit},
        {"UTLS", Agit},
        {"PRM_PUB", Agit},
        {"PRM_CNX", Agit},
        // The connection settings' frame.
        {"BtnConnecter", Agit},  // "Se connecter" to the saved server
        {"RBConnexionAuServeur", LoginAdministrateur},
        {"PanelSaisieAdresseIpServeur", LoginAdministrateur},
        {"PanelSaisiePortTcpServeur", LoginAdministrateur},
        // A control the table does not name yet.
        {"NouveauControle", LoginAdministrateur},
    };
    // The table names every control listed here, and every entry the menu offers.
    EXPECT_EQ(ControlesFenetreVerrouillee().size(), std::size(cas) - 1);
    const auto nomme = [](std::string_view Nom) {
        const auto t = ControlesFenetreVerrouillee();
        return std::any_of(t.begin(), t.end(), [&](const TControleVerrouille& c) { return Nom == c.Nom; });
    };
    for (const TCas& c : cas)
        if (std::string_view(c.Nom) != "NouveauControle") EXPECT_TRUE(nomme(c.Nom)) << c.Nom;
    for (const TEntreeMenuPrincipal& e : EntreesMenuPrincipal())
        if (e.Parent != nullptr) EXPECT_TRUE(nomme(e.Nom)) << e.Nom;
    for (const char* dialogue : {"", "ADM"}) {
        for (const TCas& c : cas) {
            SCOPED_TRACE(std::string(c.Nom) + " " + dialogue);
            Connecter("ADM");
            Regles.Verrouiller(true);
            ASSERT_TRUE(Regles.Verrouille());
            Hote.CodeDialogue = dialogue;
            Hote.Journal.clear();
            const bool accorde = c.Attendu == LoginAdministrateur && std::string_view(dialogue) == "ADM";
            EXPECT_EQ(Regles.CommandePermise(c.Nom), c.Attendu == Agit || accorde);
            EXPECT_EQ(Hote.Journal.empty() ? std::string() : Hote.Journal.front(),
                      c.Attendu == LoginAdministrateur ? "dialogue admin" : "");
            EXPECT_EQ(Regles.Verrouille(), !accorde);
            EXPECT_EQ(CommandeGardeeParVerrou(c.Nom), c.Attendu == Desactive);
        }
    }
    // Unlocked: every control acts, no login asked; but the auto-lock, which only an administrator
    // changes: a user who is none is told his rights are insufficient.
    for (const char* connecte : {"ADM", "USR"}) {
        Connecter(connecte);
        for (const TCas& c : cas) {
            const bool toggle = std::string_view(c.Nom) == "CmdActiverDesactiverVerrouillageAuto";
            EXPECT_EQ(Regles.CommandePermise(c.Nom), !toggle || std::string_view(connecte) == "ADM")
                << c.Nom << " " << connecte;
        }
        EXPECT_EQ(Hote.Journal, std::string_view(connecte) == "ADM"
                                    ? std::vector<std::string>{}
                                    : std::vector<std::string>{
                                          "message EslPrincipalVosDroitsInsuff/EslPrincipalAccesImpossible"});
        EXPECT_FALSE(Regles.Verrouille());
    }
    Hote.Journal.clear();
    // Locked, the planning command asks nothing first when it closes the open planning (that planning's
    // administrator is its own guard) or when there is none to choose.
    Regles.Verrouiller(true);
    Hote.Journal.clear();
    Hote.Ouvert = 3;
    EXPECT_TRUE(Regles.CommandePermise("CmdOuvrirPlanning"));
    Hote.Ouvert = 0;
    Hote.Aucun = true;
    EXPECT_TRUE(Regles.CommandePermise("BtnOuvrirPlanning"));
    EXPECT_TRUE(Hote.Journal.empty());
}

// The auto-lock a passer-by tried to turn off while locked stays on: once an administrator unlocks, the
// countdown runs. A login typed and sent while unlocked (states 24 to 26: state 25 stops the countdown) gives
// it back once answered.
TEST_F(ReglesEcranPrincipal, AnUnlockedSessionAlwaysHasItsCountdown) {
    Hote.CodeDialogue = "";
    if (Regles.CommandePermise("CmdActiverDesactiverVerrouillageAuto")) Regles.BasculerVerrouillageAuto();
    EXPECT_TRUE(Regles.VerrouillageAuto());
    Hote.CodeDialogue = "ADM";
    ASSERT_TRUE(Regles.DemanderLogin(true, false, true));
    EXPECT_EQ(Hote.Delai, TReglesEcranPrincipal::kDelaiInactivite);
    struct TCas {
        std::uint8_t Etat;
        bool Auto;
        int Delai;
    };
    for (const TCas c :
         {TCas{25, true, 0}, TCas{26, true, 0}, TCas{24, true, 0}, TCas{25, true, 0}, TCas{26, true, 0},
          TCas{27, true, 180}, TCas{30, true, 180}, TCas{25, false, 0}, TCas{30, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.Etat) + (c.Auto ? " auto" : ""));
        if (Regles.VerrouillageAuto() != c.Auto) Regles.BasculerVerrouillageAuto();
        Etat.SetEtatClient(c.Etat);
        Regles.ActualiserEtat();
        EXPECT_EQ(Hote.Delai, c.Delai);
    }
    // Locked, a state change starts no countdown.
    Regles.BasculerVerrouillageAuto();
    Regles.Verrouiller(true);
    Etat.SetEtatClient(27);
    Regles.ActualiserEtat();
    EXPECT_EQ(Hote.Delai, 0);
}

// Every user connected logged in (only a person's successful login connects one): the host keeps the last
// one's code, which the login dialog offers next; clearing or locking keeps it.
TEST_F(ReglesEcranPrincipal, TheLastUserWhoLoggedInIsKept) {
    Hote.CodeDialogue = "USR";
    ASSERT_TRUE(Regles.DemanderLogin(false, true, true));
    EXPECT_EQ(Hote.Dernier, "USR");
    Regles.Verrouiller(true);
    Hote.CodeDialogue = "ADM";
    ASSERT_TRUE(Regles.DemanderLogin(true, false, true));
    EXPECT_EQ(Hote.Dernier, "ADM");
    Etat.DefinirUtilisateurConnecte("");
    Regles.Verrouiller(true);
    EXPECT_EQ(Hote.Dernier, "ADM");
}

}  // namespace

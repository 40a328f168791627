// Every local login of the main window, as one table: each path that checks a local user (the lock button,
// the closing guard of Ctrl+Q, Alt+F4 and the band, "Fermer le planning", "Ouvrir un planning", the
// publication, users and plannings tabs, "Arrêter la publication", the auto-lock toggle, the connection
// settings), and each way the program shows a protected display by itself (the publication tab once
// publishing, after a login typed in "Identification" or the program's own login), by each kind of user, on a
// locked window (the user answers the dialog "Connexion") and on a window that user unlocked. The lock
// button is tried over each display that can be current, hidden, behind a locked window. The rules run over
// the real checks: the HTTP data module's administrator check (publishing, planning 5 open), the users' check
// of the program over a user base, and the dialog's rules, whose dialog answers the user's code and password
// once and is then cancelled. A refused path changes nothing: the lock, the connected user, the publication,
// the open planning and the auto-lock stay. After every path, an unlocked window shows no protected display
// to a user who may not see it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/admin/parametres/essai_serveur_http_test.h"
#include "app/fenetres/controle_connexion.h"
#include "app/fenetres/garde_connexion.h"
#include "app/fenetres/principale/essai_logins_publication_test.h"
#include "app/fenetres/principale/regles_ecran_principal.h"
#include "app/fenetres/regles_login.h"
#include "app/publication/dependances_publication.h"
#include "app/publication/ecran_client_nouveau.h"
#include "clientserver/userbase/administrateurs_gardes.h"
#include "clientserver/userbase/base_utilisateurs.h"

namespace {

// The kinds of user, in the order of the table's columns: the code and password the dialog is given.
struct TGenreUtilisateurLogin {
    const char* Genre;
    const char* Code;
    const char* MotDePasse;
};
constexpr TGenreUtilisateurLogin kGenresLogins[] = {
    {"supervisor", "KXF", "MAITRE"},
    {"administration flag", "DRA", "DRAPEAU"},
    {"administrator profile on the planning", "ADM", "ADMIN"},
    {"modification", "MAR", "MARTIN"},
    {"consultation", "CON", "CONSULTE"},
    {"guest, empty password", "HWK", ""},
    {"unknown code", "ZZZ", "X"},
    {"wrong password", "KXF", "FAUX"},
};
// Unlocked by the user of the column: the first six kinds (an unknown code or a wrong password connects
// nobody; the guest as a connected user is what an earlier login could leave).
constexpr std::size_t kGenresConnectables = 6;

// The dialog "Connexion": the user's code and password once, then cancelled.
class TInviteLogins : public IInviteConnexion {
  public:
    std::optional<TGenreUtilisateurLogin> Reponse;
    int Demandes = 0;
    bool Demander(std::string& Code, std::string& MotDePasse, bool Verrouille) override {
        ++Demandes;
        if (!Reponse) return false;
        if (!Verrouille) Code = Reponse->Code;
        MotDePasse = Reponse->MotDePasse;
        Reponse.reset();
        return true;
    }
    std::vector<std::string> Messages;
    void Message(const std::string& Texte) override { Messages.push_back(Texte); }
};

// What the rules ask of the window, answered over the real checks (as the window's host does).
class THoteLogins : public IHoteEcranPrincipal {
  public:
    THoteLogins(TBaseUtilisateurs& Base, IControleUtilisateurs& Utilisateurs, TInviteLogins& Invite)
        : base_(Base), utilisateurs_(Utilisateurs), invite_(Invite) {}
    TFicheServeurHttp* Fiche = nullptr;
    TReglesEcranPrincipal* Regles = nullptr;
    // The user of the case's column (what it types in "Identification").
    const TGenreUtilisateurLogin* Genre = nullptr;
    TBaseUtilisateurs& Base() { return base_; }
    std::int32_t Ouvert = kPlanningLogins;
    std::string Onglet = "PLANGS", Affichage = "ACCES";
    bool Choisi = false;

    void Message(const std::string&, const std::string&) override {}
    bool Question(const std::string&) override { return true; }
    bool FenetreVisible() override { return true; }
    void MontrerVerrou(bool) override {}
    void DefinirDelaiInactivite(int) override {}
    void ActualiserLegende() override {}
    void MemoriserDernierUtilisateur(const std::string&) override {}
    void ActualiserFrame() override {}
    bool SaisieOuverte() override { return false; }
    void AnnulerSaisie() override {}
    bool PositionnerUtilisateur(const std::string& Code) override {
        return base_.ChercherUtilisateurParCode(Code);
    }
    bool EstSuperviseur(const std::string& Code) override { return utilisateurs_.EstSuperviseur(Code); }
    bool AutoriseAdministration(const std::string& Code) override {
        return utilisateurs_.AutoriseAdministration(Code);
    }
    bool AdministrateurSurProfil(const std::string& Code, std::int32_t Profil) override {
        return utilisateurs_.AdministrateurSurProfil(Code, Profil);
    }
    bool ControlerConnexionAdministrateur(std::string& Code) override {
        return utilisateurs_.ControlerConnexion(IControleUtilisateurs::kModeConnexionAdministrateur, 0, Code);
    }
    // The administrators kept from the last base read (nullptr: none kept).
    const TAdministrateursGardes* Gardes = nullptr;
    bool UtilisateursRecus() override { return base_.Nombre(TTableUtilisateurs::Utilisateurs) != 0; }
    bool ControlerAdministrateurGarde(std::string& Code) override {
        return ::ControlerAdministrateurGarde(invite_, Gardes, std::string(), Code);
    }
    bool SaisirConnexion(bool DevenirCourant, std::string& Code) override {
        if (::SaisirConnexion(invite_, base_, std::string(), false, DevenirCourant, false) == 0) return false;
        Code = base_.LireUtilisateur().Code;
        return !Code.empty();
    }
    bool ServiceWebActif() override { return Fiche->ServiceWeb().Activation(); }
    void SetControleLoginRequis(bool Valeur) override { Fiche->SetControleLoginRequis(Valeur); }
    bool VerifierLoginAdministrateur(std::int32_t Profil) override {
        return Fiche->VerifierLoginAdministrateur(false, Profil);
    }
    void DesActivationServiceWeb() override { Fiche->DesActivationServiceWeb(); }
    bool FormCloseQuery() override { return Fiche->FormCloseQuery(); }
    std::int32_t ProfilOuvert() override { return Ouvert; }
    bool AucunProfil() override { return false; }
    std::optional<std::int32_t> ChoisirPlanning() override {
        Choisi = true;
        return std::nullopt;
    }
    void ReinitialiserAnnulerLogin() override {}
    void OublierUtilisateurClient() override {}
    void DesactiverClient() override {}
    bool FermerPlanning() override {
        Ouvert = 0;
        return true;
    }
    void SelectionnerProfil(std::int32_t) override {}
    bool BandeauPret() override { return true; }
    bool EstCourant(std::string_view O, std::string_view A) override {
        return O == Onglet && (A.empty() || A == Affichage);
    }
    std::string OngletCourant() override { return Onglet; }
    std::string AffichageCourant() override { return Affichage; }
    bool Activer(std::string_view O, std::string_view A) override {
        if (!Regles->AutoriserActivation(O, A)) return false;
        Onglet = std::string(O);
        Affichage = std::string(A);
        return true;
    }
    bool EstActif(std::string_view, std::string_view) override { return true; }
    bool ActiverSuivant() override { return false; }
    bool DefinirOngletsActifs(bool) override { return false; }
    void RedessinerBandeau() override {}
    void MasquerAccueil() override {}

  private:
    TBaseUtilisateurs& base_;
    IControleUtilisateurs& utilisateurs_;
    TInviteLogins& invite_;
};

class LoginsLocaux : public EssaiLoginsPublication {
  protected:
    void SetUp() override {
        // The kinds of kGenresLogins: the supervisor and the holder of the administration flag reach the
        // planning through no profile.
        TBaseUtilisateurs& base = CreerClient({{1, "KXF", "MAITRE", false, 0},
                                               {2, "DRA", "DRAPEAU", true, 0},
                                               {3, "ADM", "ADMIN", false, 10},
                                               {4, "MAR", "MARTIN", false, 11},
                                               {5, "CON", "CONSULTE", false, 12},
                                               {6, "HWK", "", false, 12}});
        DefinirControleConnexionFenetre(
            [this](TBaseUtilisateurs& Base, int Mode, std::int32_t Profil, std::string& Code) {
                return ControlerConnexionUtilisateur(Invite, Base, Profil, Mode, false, Code);
            });
        CreerServeur();
        Hote = std::make_unique<THoteLogins>(base, Utilisateurs, Invite);
        Hote->Fiche = Essai->Serveur.get();
        Regles = std::make_unique<TReglesEcranPrincipal>(*Etat, *Hote);
        Hote->Regles = Regles.get();
    }
    void TearDown() override {
        Regles.reset();
        Liberer();
    }
    // The window as the case starts it: publishing planning 5, the access list shown, the auto-lock on;
    // locked, or unlocked by Connecte.
    // Without a planning: none open, nothing published. Affiche: the display current before the path.
    void Preparer(const std::string& Connecte, bool SansPlanning, const char* Affiche = "PLANGS/ACCES") {
        GardeConnexionFenetre().Reinitialiser();
        if (!Regles->Verrouille()) {
            // Only a connected user's window locks.
            if (Etat->UtilisateurConnecte().empty()) Etat->DefinirUtilisateurConnecte("KXF");
            Regles->Verrouiller(true);
        }
        ASSERT_TRUE(Etat->UtilisateurConnecte().empty());
        if (!Regles->VerrouillageAuto()) Regles->BasculerVerrouillageAuto();
        Hote->Ouvert = SansPlanning ? 0 : kPlanningLogins;
        const std::string_view affiche(Affiche);
        Hote->Onglet = std::string(affiche.substr(0, affiche.find('/')));
        Hote->Affichage = std::string(affiche.substr(affiche.find('/') + 1));
        Hote->Choisi = false;
        TFicheServeurHttp& fiche = *Essai->Serveur;
        if (fiche.ServiceWeb().Activation() == SansPlanning) {
            if (SansPlanning)
                fiche.DesActivationServiceWeb();
            else
                fiche.ActivationServiceWeb();
        }
        ASSERT_EQ(fiche.ServiceWeb().Activation(), !SansPlanning);
        Etat->DefinirUtilisateurConnecte(Connecte);
        ASSERT_EQ(Regles->Verrouille(), Connecte.empty());
        Invite.Demandes = 0;
    }

    TInviteLogins Invite;
    std::unique_ptr<THoteLogins> Hote;
    std::unique_ptr<TReglesEcranPrincipal> Regles;
};

// One path: runs it as the window does and answers whether it acted.
struct TCheminLogin {
    const char* Nom;
    // 'o' acts, '.' refused: one character per kind of user (locked: every kind; unlocked: the first six).
    const char* Verrouillee;
    const char* Deverrouillee;
    bool SansPlanning;  // run with no planning open (nor published)
    bool (*Executer)(TReglesEcranPrincipal& Regles, THoteLogins& Hote, TFicheServeurHttp& Fiche);
    const char* Affiche = "PLANGS/ACCES";  // the display current (hidden while locked) before the path
};

// Who may see a protected display: the plannings list and the users, the supervisor and the holder of the
// administration flag; the publication settings, the supervisor and the open planning's administrator.
bool PeutVoir(std::string_view Code, std::string_view Onglet, std::string_view Affichage) {
    if (Onglet == "PRM_PUB") return Code == "KXF" || Code == "ADM";
    if (Onglet == "UTLS" || (Onglet == "PLANGS" && Affichage == "LISTE"))
        return Code == "KXF" || Code == "DRA";
    return true;
}

// The lock button, over the display current before it.
bool BoutonVerrou(TReglesEcranPrincipal& R, THoteLogins&, TFicheServeurHttp&) {
    const bool avant = R.Verrouille();
    R.BoutonVerrouClick();
    return R.Verrouille() != avant;
}

// What the state machine does once publishing: the publication tab shown by the program (forced).
void AffichagePublicationParLeProgramme(TReglesEcranPrincipal& R) {
    R.AfficherAffichage("PRM_PUB", "PUB_HTTP_ADRESSE", true, false);
}

bool CommandeLogin(TReglesEcranPrincipal& Regles, std::string_view Nom) {
    return Regles.CommandePermise(Nom);
}

const TCheminLogin kCheminsLogins[] = {
    // Locked, a login (the planning's users and the administrators; never the guest): the window unlocks,
    // whatever display was current, hidden; a user who may not see it is taken to the access list.
    // Unlocked, it locks.
    {"lock button", "ooooo...", "oooooo", false, BoutonVerrou},
    {"lock button over the plannings list", "ooooo...", "oooooo", false, BoutonVerrou, "PLANGS/LISTE"},
    {"lock button over the users", "ooooo...", "oooooo", false, BoutonVerrou, "UTLS/LST_UTIL"},
    {"lock button over the publication settings", "ooooo...", "oooooo", false, BoutonVerrou,
     "PRM_PUB/PUB_HTTP_ADRESSE"},
    {"lock button over the connection settings", "ooooo...", "oooooo", false, BoutonVerrou, "PRM_CNX/LISTE"},
    // The program shows the publication tab once publishing: locked, it waits behind the home picture
    // (nobody reaches it); unlocked, only the open planning's administrator gets it.
    {"the program's display of the publication tab", "........", "o.o...", false,
     [](TReglesEcranPrincipal& R, THoteLogins& H, TFicheServeurHttp&) {
         AffichagePublicationParLeProgramme(R);
         return H.Onglet == "PRM_PUB" && !R.Verrouille();
     }},
    // A fresh start, locked: the user types the login in "Identification", the database server accepts it
    // (as the replica's check does; the guest under its empty password too) and connects that user, then the
    // program shows the publication tab. Unlocked: the program's own login for the connected user (no
    // dialog), then the same display. The user is connected either way; where it lands is checked below.
    {"Identification", "ooooo...", "oooooo", false,
     [](TReglesEcranPrincipal& R, THoteLogins& H, TFicheServeurHttp&) {
         TEcranClientNouveau& ecran = R.Etat();
         if (R.Verrouille()) {
             const bool accepte =
                 std::string_view(H.Genre->Code) == "HWK"
                     ? std::string_view(H.Genre->MotDePasse).empty()
                     : H.Base().VerifierLoginUtilisateur(H.Genre->Code, H.Genre->MotDePasse) == LoginOk;
             ecran.IdentifiantLogin = H.Genre->Code;
             ecran.LoginSaisiParUtilisateur = true;
             if (accepte) ecran.ConnecterUtilisateurDuLogin();
         }
         AffichagePublicationParLeProgramme(R);
         return !R.Verrouille() && ecran.UtilisateurConnecte() == H.Genre->Code;
     }},
    // The closing guard of CmdQuitter (Ctrl+Q), Alt+F4 and the band's close: the open planning's
    // administrator while publishing.
    {"close guard", "o.o.....", "o.o...", false,
     [](TReglesEcranPrincipal& R, THoteLogins&, TFicheServeurHttp&) {
         return CommandeLogin(R, "CmdQuitter") && R.FormCloseQuery();
     }},
    {"Fermer le planning", "o.o.....", "o.o...", false,
     [](TReglesEcranPrincipal& R, THoteLogins& H, TFicheServeurHttp& F) {
         if (CommandeLogin(R, "CmdOuvrirPlanning")) R.BtnOuvrirPlanningClick();
         return H.Ouvert == 0 && !F.ServiceWeb().Activation();
     }},
    {"Ouvrir un planning", "oo......", "oooooo", true,
     [](TReglesEcranPrincipal& R, THoteLogins& H, TFicheServeurHttp&) {
         if (CommandeLogin(R, "BtnOuvrirPlanning")) R.BtnOuvrirPlanningClick();
         return H.Choisi;
     }},
    {"publication tab", "o.o.....", "o.o...", false,
     [](TReglesEcranPrincipal& R, THoteLogins&, TFicheServeurHttp&) {
         return R.AfficherAffichage("PRM_PUB", "PUB_HTTP_ADRESSE", false, false);
     }},
    {"users tab", "oo......", "oo....", false,
     [](TReglesEcranPrincipal& R, THoteLogins&, TFicheServeurHttp&) {
         return R.AfficherAffichage("UTLS", "LST_UTIL", false, false);
     }},
    {"plannings list", "oo......", "oo....", false,
     [](TReglesEcranPrincipal& R, THoteLogins&, TFicheServeurHttp&) {
         return R.AfficherAffichage("PLANGS", "LISTE", false, false);
     }},
    {"Arrêter la publication", "........", "o.o...", false,
     [](TReglesEcranPrincipal& R, THoteLogins&, TFicheServeurHttp& F) {
         if (CommandeLogin(R, "Activerleserveur1")) F.Activerleserveur1Click();
         return !F.ServiceWeb().Activation();
     }},
    {"auto-lock toggle", "oo......", "oo....", false,
     [](TReglesEcranPrincipal& R, THoteLogins&, TFicheServeurHttp&) {
         if (!CommandeLogin(R, "CmdActiverDesactiverVerrouillageAuto")) return false;
         R.BasculerVerrouillageAuto();
         return !R.VerrouillageAuto();
     }},
    {"connection settings: address", "oo......", "oooooo", false,
     [](TReglesEcranPrincipal& R, THoteLogins&, TFicheServeurHttp&) {
         return CommandeLogin(R, "PanelSaisieAdresseIpServeur");
     }},
    {"connection settings: port", "oo......", "oooooo", false,
     [](TReglesEcranPrincipal& R, THoteLogins&, TFicheServeurHttp&) {
         return CommandeLogin(R, "PanelSaisiePortTcpServeur");
     }},
    {"connection settings: mode", "oo......", "oooooo", false,
     [](TReglesEcranPrincipal& R, THoteLogins&, TFicheServeurHttp&) {
         return CommandeLogin(R, "RBConnexionAuServeur");
     }},
};

TEST_F(LoginsLocaux, EveryPathByEveryKindOfUserLockedAndUnlocked) {
    for (const TCheminLogin& chemin : kCheminsLogins) {
        ASSERT_EQ(std::string_view(chemin.Verrouillee).size(), std::size(kGenresLogins)) << chemin.Nom;
        ASSERT_EQ(std::string_view(chemin.Deverrouillee).size(), kGenresConnectables) << chemin.Nom;
        for (const bool verrouillee : {true, false}) {
            for (std::size_t g = 0; g < (verrouillee ? std::size(kGenresLogins) : kGenresConnectables); ++g) {
                const TGenreUtilisateurLogin& genre = kGenresLogins[g];
                SCOPED_TRACE(std::string(chemin.Nom) + ", " + genre.Genre +
                             (verrouillee ? ", locked" : ", unlocked"));
                const std::string connecte = verrouillee ? std::string() : std::string(genre.Code);
                Preparer(connecte, chemin.SansPlanning, chemin.Affiche);
                Invite.Reponse = genre;
                Hote->Genre = &genre;
                const bool attendu = (verrouillee ? chemin.Verrouillee : chemin.Deverrouillee)[g] == 'o';
                const std::int32_t ouvert = Hote->Ouvert;
                const bool publie = Essai->Serveur->ServiceWeb().Activation();
                EXPECT_EQ(chemin.Executer(*Regles, *Hote, *Essai->Serveur), attendu);
                // Never left on a protected display it may not see.
                if (!Regles->Verrouille())
                    EXPECT_TRUE(PeutVoir(Etat->UtilisateurConnecte(), Hote->Onglet, Hote->Affichage))
                        << Hote->Onglet << "/" << Hote->Affichage;
                // Unlocked, nothing asks a login.
                if (!verrouillee) EXPECT_EQ(Invite.Demandes, 0);
                if (attendu) {
                    // Locked, what acted logged its user in first.
                    if (verrouillee) EXPECT_EQ(Etat->UtilisateurConnecte(), genre.Code);
                    continue;
                }
                // Refused: nothing changed.
                EXPECT_EQ(Regles->Verrouille(), verrouillee);
                EXPECT_EQ(Etat->UtilisateurConnecte(), connecte);
                EXPECT_TRUE(Regles->VerrouillageAuto());
                EXPECT_EQ(Hote->Ouvert, ouvert);
                EXPECT_FALSE(Hote->Choisi);
                EXPECT_EQ(Essai->Serveur->ServiceWeb().Activation(), publie);
            }
        }
    }
}

// After its administrator's "Fermer le planning", the next login to that planning (asked before the state
// machine sends it: "Se connecter" then any login in "Identification", the server's guest included, or the
// program's own login for a connected user) asks the check the close asked, of whoever answers "Connexion"
// on a locked window or of the user who unlocked it. Given, the planning opens freely again; refused, the
// next login asks again. After a lost link (nothing closed) and for another planning, nothing is asked.
TEST_F(LoginsLocaux, APlanningItsAdministratorClosedAsksForOneToOpenAgain) {
    const char* const attendus[] = {"o.o.....", "o.o..."};  // locked, unlocked
    for (const bool verrouillee : {true, false}) {
        for (std::size_t g = 0; g < (verrouillee ? std::size(kGenresLogins) : kGenresConnectables); ++g) {
            const TGenreUtilisateurLogin& genre = kGenresLogins[g];
            SCOPED_TRACE(std::string(genre.Genre) + (verrouillee ? ", locked" : ", unlocked"));
            // The window as the program starts it: nothing closed yet.
            Preparer(std::string(), false);
            Regles.reset();
            Regles = std::make_unique<TReglesEcranPrincipal>(*Etat, *Hote);
            Hote->Regles = Regles.get();
            const std::string connecte = verrouillee ? std::string() : std::string(genre.Code);
            Preparer(connecte, false);
            Invite.Reponse = genre;
            EXPECT_TRUE(Regles->AutoriserLogin(kPlanningLogins));
            EXPECT_EQ(Invite.Demandes, 0);

            // The planning's administrator closes it; the window locks; the user of the column comes.
            Preparer("ADM", false);
            Regles->BtnOuvrirPlanningClick();
            ASSERT_EQ(Hote->Ouvert, 0);
            ASSERT_FALSE(Essai->Serveur->ServiceWeb().Activation());
            Regles->Verrouiller(true);
            if (!verrouillee) Etat->DefinirUtilisateurConnecte(genre.Code);
            Invite.Demandes = 0;
            Invite.Reponse = genre;
            EXPECT_TRUE(Regles->AutoriserLogin(kPlanningLogins + 1));
            EXPECT_EQ(Invite.Demandes, 0);
            const bool attendu = attendus[verrouillee ? 0 : 1][g] == 'o';
            EXPECT_EQ(Regles->AutoriserLogin(kPlanningLogins), attendu);
            if (verrouillee) EXPECT_GE(Invite.Demandes, 1);
            EXPECT_EQ(Regles->PlanningFerme(), attendu ? 0 : kPlanningLogins);
        }
    }
}

// A start whose database server never answered: no user of the user base has come. The connection settings'
// address, port and mode take the login of an administrator kept from the last base read on this machine
// (the supervisor, the holder of the administration flag: those the locked settings let in): given, that
// control acts and the window stays locked with nobody connected; a wrong code or password, checked against
// that list, is said and counted as a failure, as ever. No list kept: refused, said, nothing asked nor
// counted. Every other login checks nobody: no password is asked (none is called wrong), nothing is counted.
TEST_F(LoginsLocaux, AtAStartWithNoUserBaseOnlyTheKeptAdministratorsSetTheServer) {
    const TAdministrateursGardes gardes = TAdministrateursGardes::DeLaBase(Hote->Base());
    ASSERT_EQ(gardes.Administrateurs.size(), 2u);
    Hote->Base().CreerTableUtilisateurs();  // no user came this run
    ASSERT_FALSE(Hote->UtilisateursRecus());
    const char* const reglages[] = {"PanelSaisieAdresseIpServeur", "PanelSaisiePortTcpServeur",
                                    "RBConnexionAuServeur"};
    const std::string_view attendus = "oo......";  // kGenresLogins
    ASSERT_EQ(attendus.size(), std::size(kGenresLogins));
    for (const bool garde : {true, false}) {
        Hote->Gardes = garde ? &gardes : nullptr;
        for (std::size_t g = 0; g < std::size(kGenresLogins); ++g) {
            for (const char* reglage : reglages) {
                const TGenreUtilisateurLogin& genre = kGenresLogins[g];
                SCOPED_TRACE(std::string(reglage) + ", " + genre.Genre + (garde ? ", kept" : ", none kept"));
                Preparer(std::string(), true, "PRM_CNX/LISTE");
                Invite.Messages.clear();
                Invite.Reponse = genre;
                const bool attendu = garde && attendus[g] == 'o';
                EXPECT_EQ(Regles->CommandePermise(reglage), attendu);
                // Refused, the dialog asks again, and is cancelled.
                EXPECT_EQ(Invite.Demandes, !garde ? 0 : attendu ? 1 : 2);
                // Nobody connected: the window stays locked, whatever was given.
                EXPECT_TRUE(Regles->Verrouille());
                EXPECT_TRUE(Etat->UtilisateurConnecte().empty());
                // A password checked and wrong is said and counted; one never checked is neither.
                EXPECT_EQ(GardeConnexionFenetre().EchecsDeSuite(), garde && !attendu ? 1 : 0);
                if (!garde)
                    EXPECT_EQ(Invite.Messages, std::vector<std::string>{TexteAucunAdministrateurGarde()});
                else
                    EXPECT_EQ(Invite.Messages.size(), attendu ? 0u : 1u);
            }
        }
    }
    // The other logins: the supervisor's right password is neither asked, nor called wrong, nor counted.
    Hote->Gardes = &gardes;
    for (const std::string_view nom : {"lock button", "users tab", "plannings list", "auto-lock toggle"}) {
        SCOPED_TRACE(nom);
        const TCheminLogin* chemin = nullptr;
        for (const TCheminLogin& c : kCheminsLogins)
            if (c.Nom == nom) chemin = &c;
        ASSERT_NE(chemin, nullptr);
        Preparer(std::string(), true);
        Invite.Messages.clear();
        Invite.Reponse = kGenresLogins[0];
        Hote->Genre = &kGenresLogins[0];
        EXPECT_FALSE(chemin->Executer(*Regles, *Hote, *Essai->Serveur));
        EXPECT_EQ(Invite.Demandes, 0);
        EXPECT_EQ(GardeConnexionFenetre().EchecsDeSuite(), 0);
        EXPECT_EQ(Invite.Messages, std::vector<std::string>{TexteAucunUtilisateurVerifiable()});
        EXPECT_TRUE(Regles->Verrouille());
    }
}

}  // namespace

// TReglesEcranPrincipal: the main window's rules that need no widget, over the main-window state
// (TEcranClientNouveau: the connection state, the login fields, the connected user) and what the window and
// the modules give (IHoteEcranPrincipal). The connection state stays in TEcranClientNouveau; this class
// keeps the lock, the auto-lock and the marks of a display change.
//
// Lock: Verrouille starts True, VerrouillageAuto True. Verrouiller(Etat): nothing when Etat equals
// Verrouille, nor when locking is asked while no user is connected. Locking: the connected user cleared
// (which does not lock again), the inactivity delay 0, the window shows the lock (frame freed, home picture),
// LoginEnvoye and the mark of a typed login cleared. Unlocking (only while the window is visible): a current
// display the new user may not see (QuitterAffichageInterdit) is first left, still behind the home picture,
// for PLANGS/ACCES (else PRM_CNX/LISTE); then the window shows it, the inactivity delay 180 s with
// VerrouillageAuto, else 0. So however a user comes to be connected, no frame of a protected display shows
// to a user who does not pass its check. The rules install themselves as the
// state's hook of a change of connected user: a new code unlocks, an empty one asks a lock (which does
// nothing without a user: clearing the user alone never locks), and the caption is refreshed; and as its
// hook of a user who leaves (a login of his the server refused): the lock. Only a person's
// successful login connects a user (DemanderLogin, the HTTP data module's administrator check, a login typed
// in the login dialog): the data client's own login with the kept credentials (a reconnection) connects
// nobody (ecran_client_nouveau.h). So every user connected is the last user who logged in: the host keeps
// that code (MemoriserDernierUtilisateur), which the login dialog "Identification" offers next.
//
// CommandePermise(Nom): whether a control may act now (regles_ecran_principal_verrou.h). Unlocked, always,
// but the auto-lock toggle, which asks an administrator (DemanderLogin(True, False, True)) of a connected
// user who is not one.
// Locked: Libre and GardePropre act (the latter asks its own login); Desactive does not; LoginAdministrateur
// asks an administrator's login first (DemanderLogin(True, False, True): the login unlocks the window) and
// acts once it is given. CmdOuvrirPlanning asks it only to open a planning: closing the open one asks that
// planning's administrator itself, and without any planning it only says so. While no user of the user base
// has come (UtilisateursRecus false: the database server never answered this run), the connection settings'
// address, port and mode (ReglageDeConnexion) ask instead the login of an administrator kept from the last
// base read on this machine (ControlerAdministrateurGarde): given, that one control acts and the window stays
// locked (nobody is connected: that login opens nothing else); refused or cancelled, nothing changes. The
// other logins then check nobody and say so (controle_connexion.h). The window runs every command
// of its menu, its buttons and the frames' setting controls (IEcranPrincipal::AutoriserReglage) through it.
//
// FramePermise(Onglet): whether a display's frame may show now. Unlocked, every display's; locked, only the
// connection settings' (PRM_CNX), which a locked window shows while disconnected so that its user can
// connect again. Any other display made current while locked (by the program as the connection goes on, or
// by a click on a display that asks no login) stays behind the home picture until a person unlocks.
//
// DemanderLogin(Administrateur, DevenirCourant, SansRafraichir): with a user connected, allowed when the user
// is found and is the supervisor, or may administer, or Administrateur is False; else the message
// "EslPrincipalVosDroitsInsuff" titled "EslPrincipalAccesImpossible". Without a user: the password dialog,
// in administrator mode (2, no profile) with Administrateur, else a password confirmation with the code
// free (DevenirCourant passed on); a success connects the user it checked (and so unlocks), then, unless
// SansRafraichir, refreshes the hosted frame.
// AdministrateurConnecte: whether an administrator is at the window now: unlocked, its user found and the
// supervisor or allowed to administer (DemanderLogin's check, without its message nor a login).
//
// BoutonVerrouClick (the lock button): unlocked, it locks. Locked, it asks its own login whatever display is
// current (DemanderLogin(False, True, False): a user of the open planning or an administrator of the user
// base, never the guest), then refreshes the current display, which the unlock has left when that user may
// not see it: the same users unlock whatever was shown before the lock.
//
// AffichageProtege(Onglet, Affichage): PLANGS/LISTE, every display of UTLS and of PRM_PUB. UtilisateurPasse:
// whether the connected user passes that display's check without being asked anything: PLANGS/LISTE and
// UTLS the supervisor or a user allowed to administer; PRM_PUB an administrator of the open planning (with
// none open, a user allowed to administer); an unprotected display anyone; nobody connected, none of them.
//
// AutoriserActivation(Onglet, Affichage): the activation guard of every display. An open in-place entry:
// refused, the entry cancelled. PLANGS/LISTE and every display of UTLS: DemanderLogin(True, False, True).
// The tab PRM_PUB asked by a person: the HTTP data module's administrator check for the open profile, its
// login-required flag set first. Forced (the program's own display once publishing): nothing is asked;
// locked, it becomes current behind the home picture (the unlock checks it); unlocked, it is given only to
// a connected user who passes (UtilisateurPasse), else refused and the window stays where it is.
//
// AfficherAffichage(Onglet, Affichage, Forcer, ParCode): refused while another change runs or while the tab
// strip is not ready; without ParCode, False when already current. Otherwise the change is marked (forced
// with Forcer), the display (or the tab alone when Affichage is empty) is activated through the navigation
// model (which asks the guard); on success the home picture is hidden and the strip redrawn. The marks are
// cleared. VerifierAffichageCourant: when the current display is no longer enabled, PLANGS/ACCES if
// enabled, else PRM_CNX/LISTE if enabled, else the next enabled display; False when nothing had to change.
//
// ActualiserEtat: the part of the state display that needs no widget: the sentence (TexteEtat), the lock in
// states 0 to 2, the tabs PLANGS and UTLS, the display PRM_CNX/LISTE outside the connected states, the
// inactivity delay 0 in state 25 (a login being sent); outside states 24 to 26 (a login asked, typed or
// waiting for its answer) an unlocked window's delay is set again (180 s with auto-lock, else 0), so that a
// login sent while a user is connected never leaves an unlocked session without its countdown. The caller
// draws the rest from AffichageEtatClient.
//
// Planning: BtnOuvrirPlanningClick, ChangerPlanning, FermerPlanning as the window's commands; the closing
// guard FormCloseQuery (the HTTP data module's). Refusals are messages and change nothing.
// A planning closed by "Fermer le planning" (its administrator's check given) is marked (PlanningFerme);
// AutoriserLogin(Profil), asked by the state machine before it sends a login, then asks the same check for
// that planning when Profil is the marked one (or 0, not known): given, the mark is cleared and the login
// goes; refused, it does not. Without the mark (a lost link, a planning never closed) or for another
// planning, true at once. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TEcranClientNouveau;

// What the rules ask of the window, the modules and the user.
class IHoteEcranPrincipal {
  public:
    virtual ~IHoteEcranPrincipal() = default;
    // Messages (keys), a Yes/No question (true on Yes).
    virtual void Message(const std::string& CleTexte, const std::string& CleTitre) = 0;
    virtual bool Question(const std::string& CleTexte) = 0;
    // The window.
    virtual bool FenetreVisible() = 0;
    virtual void MontrerVerrou(bool Verrouille) = 0;
    virtual void DefinirDelaiInactivite(int Secondes) = 0;
    virtual void ActualiserLegende() = 0;
    // The code of the last user who logged in, kept for the login dialog (and across runs).
    virtual void MemoriserDernierUtilisateur(const std::string& Code) = 0;
    virtual void ActualiserFrame() = 0;
    virtual bool SaisieOuverte() = 0;
    virtual void AnnulerSaisie() = 0;
    // The local users: Positionner positions the user table on the code (false when not found).
    virtual bool PositionnerUtilisateur(const std::string& Code) = 0;
    virtual bool EstSuperviseur(const std::string& Code) = 0;
    virtual bool AutoriseAdministration(const std::string& Code) = 0;
    // The supervisor or a user whose profile on Profil is of the administrators' kind (no question asked).
    virtual bool AdministrateurSurProfil(const std::string& Code, std::int32_t Profil) = 0;
    virtual bool ControlerConnexionAdministrateur(std::string& Code) = 0;
    // Whether a user of the user base has come this run (else the database server never answered, and
    // nobody but the administrators kept from the last base read on this machine can be checked).
    virtual bool UtilisateursRecus() = 0;
    // The login of an administrator kept from the last base read (ControlerAdministrateurGarde,
    // controle_connexion.h); it connects nobody.
    virtual bool ControlerAdministrateurGarde(std::string& Code) = 0;
    virtual bool SaisirConnexion(bool DevenirCourant, std::string& Code) = 0;
    // The HTTP data module.
    virtual bool ServiceWebActif() = 0;
    virtual void SetControleLoginRequis(bool Valeur) = 0;
    virtual bool VerifierLoginAdministrateur(std::int32_t Profil) = 0;
    virtual void DesActivationServiceWeb() = 0;
    virtual bool FormCloseQuery() = 0;
    // The data client and the profiles.
    virtual std::int32_t ProfilOuvert() = 0;
    virtual bool AucunProfil() = 0;
    virtual std::optional<std::int32_t> ChoisirPlanning() = 0;
    virtual void ReinitialiserAnnulerLogin() = 0;
    virtual void OublierUtilisateurClient() = 0;
    virtual void DesactiverClient() = 0;
    virtual bool FermerPlanning() = 0;
    virtual void SelectionnerProfil(std::int32_t Numero) = 0;
    // The navigation model and the tab strip.
    virtual bool BandeauPret() = 0;
    virtual bool EstCourant(std::string_view Onglet, std::string_view Affichage) = 0;
    virtual std::string OngletCourant() = 0;
    virtual std::string AffichageCourant() = 0;
    virtual bool Activer(std::string_view Onglet, std::string_view Affichage) = 0;
    virtual bool EstActif(std::string_view Onglet, std::string_view Affichage) = 0;
    virtual bool ActiverSuivant() = 0;
    virtual bool DefinirOngletsActifs(bool Actifs) = 0;  // true when that changed them
    virtual void RedessinerBandeau() = 0;
    virtual void MasquerAccueil() = 0;
};

class TReglesEcranPrincipal {
  public:
    static constexpr int kDelaiInactivite = 180;

    TReglesEcranPrincipal(TEcranClientNouveau& Etat, IHoteEcranPrincipal& Hote);
    ~TReglesEcranPrincipal();
    TReglesEcranPrincipal(const TReglesEcranPrincipal&) = delete;
    TReglesEcranPrincipal& operator=(const TReglesEcranPrincipal&) = delete;

    TEcranClientNouveau& Etat() noexcept { return etat_; }
    bool Verrouille() const noexcept { return verrouille_; }
    bool VerrouillageAuto() const noexcept { return verrouillageAuto_; }
    bool ChangementAffichageEnCours() const noexcept { return changement_; }
    bool ChangementForce() const noexcept { return force_; }
    const std::string& CleTexteEtat() const noexcept { return cleTexte_; }
    bool FramePermise(std::string_view Onglet) const noexcept { return !verrouille_ || Onglet == "PRM_CNX"; }

    void Verrouiller(bool Etat);
    void BoutonVerrouClick();
    void BasculerVerrouillageAuto();
    bool CommandePermise(std::string_view Nom);
    bool DemanderLogin(bool Administrateur, bool DevenirCourant, bool SansRafraichir);
    bool AdministrateurConnecte();
    bool AutoriserActivation(std::string_view Onglet, std::string_view Affichage);
    bool AfficherAffichage(std::string_view Onglet, std::string_view Affichage, bool Forcer, bool ParCode);
    bool AffichageProtege(std::string_view Onglet, std::string_view Affichage) const;
    bool UtilisateurPasse(std::string_view Onglet, std::string_view Affichage);
    bool RafraichirAffichageCourant();
    bool VerifierAffichageCourant();
    void ActualiserEtat();

    void BtnOuvrirPlanningClick();
    void ChangerPlanning(std::int32_t Numero);
    bool FormCloseQuery();
    bool AutoriserLogin(std::int32_t Profil);
    std::int32_t PlanningFerme() const noexcept { return planningFerme_; }

  private:
    void SurUtilisateurConnecte();
    void QuitterAffichageInterdit();

    TEcranClientNouveau& etat_;
    IHoteEcranPrincipal& hote_;
    bool verrouille_ = true;
    bool verrouillageAuto_ = true;
    bool changement_ = false;
    bool force_ = false;
    std::string cleTexte_;
    std::int32_t planningFerme_ = 0;
};

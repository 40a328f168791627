/*
 * Keeps the main window's lock, auto-lock and access rules between the client state etat_ and the
 * host window hote_. The constructor hooks etat_'s login and logout events, and the destructor
 * unhooks them, so etat_ must outlive this object. Display changes go through AfficherAffichage,
 * which sets changement_ and force_ only around hote_.Activer, so that AutoriserActivation, called
 * back during activation, sees them. planningFerme_ remembers a planning closed by its
 * administrator until AutoriserLogin checks it again.
 */
#include "app/fenetres/principale/regles_ecran_principal.h"

#include "app/fenetres/principale/etat_ecran_principal.h"
#include "app/fenetres/principale/regles_ecran_principal_verrou.h"
#include "app/publication/ecran_client_nouveau.h"

TReglesEcranPrincipal::TReglesEcranPrincipal(TEcranClientNouveau& Etat, IHoteEcranPrincipal& Hote)
    : etat_(Etat), hote_(Hote) {
    etat_.SurChangementUtilisateur = [this] { SurUtilisateurConnecte(); };
    etat_.SurDeconnexionUtilisateur = [this] { Verrouiller(true); };
}

TReglesEcranPrincipal::~TReglesEcranPrincipal() {
    etat_.SurChangementUtilisateur = nullptr;
    etat_.SurDeconnexionUtilisateur = nullptr;
}

void TReglesEcranPrincipal::SurUtilisateurConnecte() {
    const std::string code = etat_.UtilisateurConnecte();
    // Only a person's successful login connects a user: the last one the login dialog offers.
    if (!code.empty()) hote_.MemoriserDernierUtilisateur(code);
    // An empty code locks the window, and a non-empty one unlocks it through the same Verrouiller
    // path.
    Verrouiller(code.empty());
    hote_.ActualiserLegende();
}

void TReglesEcranPrincipal::Verrouiller(bool Etat) {
    // Locking or unlocking twice does nothing.
    if (Etat == verrouille_) return;
    if (Etat) {
        // With no connected user there is nothing to lock, and verrouille_ stays false.
        if (etat_.UtilisateurConnecte().empty()) return;
        verrouille_ = true;
        // The inactivity timer is stopped before the user is cleared, so no timeout fires against
        // a half-cleared session.
        hote_.DefinirDelaiInactivite(0);
        etat_.DefinirUtilisateurConnecte(std::string());
        hote_.MontrerVerrou(true);
        etat_.LoginEnvoye = false;
        // A typed login still waiting for its answer no longer unlocks: a person logs in again.
        etat_.LoginSaisiParUtilisateur = false;
        return;
    }
    // An unlock is refused while the window is hidden.
    if (!hote_.FenetreVisible()) return;
    // The forbidden display is left while verrouille_ is still true, so the user never sees it
    // unlocked.
    QuitterAffichageInterdit();
    verrouille_ = false;
    hote_.MontrerVerrou(false);
    hote_.DefinirDelaiInactivite(verrouillageAuto_ ? kDelaiInactivite : 0);
}

void TReglesEcranPrincipal::BoutonVerrouClick() {
    if (!verrouille_) {
        Verrouiller(true);
        return;
    }
    // The same login whatever display is current: the unlock leaves a display this user may not see.
    if (!DemanderLogin(false, true, false)) return;
    RafraichirAffichageCourant();
}

bool TReglesEcranPrincipal::AffichageProtege(std::string_view Onglet, std::string_view Affichage) const {
    // Protected: the PLANGS/LISTE display and every display of UTLS and PRM_PUB.
    return (Onglet == "PLANGS" && Affichage == "LISTE") || Onglet == "UTLS" || Onglet == "PRM_PUB";
}

bool TReglesEcranPrincipal::UtilisateurPasse(std::string_view Onglet, std::string_view Affichage) {
    if (!AffichageProtege(Onglet, Affichage)) return true;
    const std::string utilisateur = etat_.UtilisateurConnecte();
    if (utilisateur.empty()) return false;
    const std::int32_t ouvert = hote_.ProfilOuvert();
    // With a profile open, PRM_PUB asks for an administrator of that profile; every other case
    // asks for a supervisor or the administration right.
    if (Onglet == "PRM_PUB" && ouvert != 0) return hote_.AdministrateurSurProfil(utilisateur, ouvert);
    return hote_.EstSuperviseur(utilisateur) || hote_.AutoriseAdministration(utilisateur);
}

void TReglesEcranPrincipal::QuitterAffichageInterdit() {
    const std::string onglet = hote_.OngletCourant();
    if (UtilisateurPasse(onglet, hote_.AffichageCourant())) return;
    // Falls back to PRM_CNX/LISTE when PLANGS/ACCES cannot be shown.
    if (!AfficherAffichage("PLANGS", "ACCES", false, true))
        AfficherAffichage("PRM_CNX", "LISTE", false, true);
}

void TReglesEcranPrincipal::BasculerVerrouillageAuto() {
    verrouillageAuto_ = !verrouillageAuto_;
    // The new delay applies at once, whether or not the window is locked.
    hote_.DefinirDelaiInactivite(verrouillageAuto_ ? kDelaiInactivite : 0);
}

bool TReglesEcranPrincipal::CommandePermise(std::string_view Nom) {
    // The auto-lock protects every later session, an administrator's too: whoever unlocked, only an
    // administrator changes it.
    if (!verrouille_)
        return Nom != "CmdActiverDesactiverVerrouillageAuto" || DemanderLogin(true, false, true);
    // While locked, the lock table decides: Libre and GardePropre pass here, Desactive is refused,
    // and LoginAdministrateur goes on to the checks below.
    switch (VerrouDuControle(Nom)) {
        case TVerrouControle::Libre:
        case TVerrouControle::GardePropre:
            return true;
        case TVerrouControle::Desactive:
            return false;
        case TVerrouControle::LoginAdministrateur:
            break;
    }
    // Opening or closing a planning passes when one is open or none exists; BtnOuvrirPlanningClick
    // then makes its own check or shows its message.
    if ((Nom == "CmdOuvrirPlanning" || Nom == "BtnOuvrirPlanning") &&
        (hote_.ProfilOuvert() != 0 || hote_.AucunProfil()))
        return true;
    // A server that never answered sent no user to check: the administrators kept from the last base read
    // may still set where the program connects, and only that.
    if (ReglageDeConnexion(Nom) && !hote_.UtilisateursRecus()) {
        std::string code;
        return hote_.ControlerAdministrateurGarde(code);
    }
    return DemanderLogin(true, false, true);
}

bool TReglesEcranPrincipal::DemanderLogin(bool Administrateur, bool DevenirCourant, bool SansRafraichir) {
    const std::string utilisateur = etat_.UtilisateurConnecte();
    // A connected user is checked without a dialog, and a refusal shows the insufficient-rights
    // message.
    if (!utilisateur.empty()) {
        const bool permis = hote_.PositionnerUtilisateur(utilisateur) &&
                            (!Administrateur || hote_.EstSuperviseur(utilisateur) ||
                             hote_.AutoriseAdministration(utilisateur));
        if (!permis) hote_.Message("EslPrincipalVosDroitsInsuff", "EslPrincipalAccesImpossible");
        return permis;
    }
    std::string code;
    const bool permis = Administrateur ? hote_.ControlerConnexionAdministrateur(code)
                                       : hote_.SaisirConnexion(DevenirCourant, code);
    // A dialog that succeeds with an empty code still counts as a failure and connects no one.
    if (!permis || code.empty()) return false;
    etat_.DefinirUtilisateurConnecte(code);
    if (!SansRafraichir) hote_.ActualiserFrame();
    return true;
}

bool TReglesEcranPrincipal::AdministrateurConnecte() {
    const std::string utilisateur = etat_.UtilisateurConnecte();
    // Always false while locked, whoever is connected.
    return !verrouille_ && !utilisateur.empty() && hote_.PositionnerUtilisateur(utilisateur) &&
           (hote_.EstSuperviseur(utilisateur) || hote_.AutoriseAdministration(utilisateur));
}

bool TReglesEcranPrincipal::AutoriserActivation(std::string_view Onglet, std::string_view Affichage) {
    // An open input is cancelled and the activation refused, so the display never changes under
    // it.
    if (hote_.SaisieOuverte()) {
        hote_.AnnulerSaisie();
        return false;
    }
    bool permis = true;
    if ((Onglet == "PLANGS" && Affichage == "LISTE") || Onglet == "UTLS") {
        permis = DemanderLogin(true, false, true);
    } else if (Onglet == "PRM_PUB" && force_) {
        // The program's own display asks nobody: locked, it waits behind the home picture for the unlock,
        // which checks it; unlocked, only a user who passes gets it.
        permis = verrouille_ || UtilisateurPasse(Onglet, Affichage);
    } else if (Onglet == "PRM_PUB") {
        hote_.SetControleLoginRequis(true);
        permis = hote_.VerifierLoginAdministrateur(hote_.ProfilOuvert());
    }
    // On success, the connected user is set again on the host after the checks.
    if (permis && !etat_.UtilisateurConnecte().empty())
        hote_.PositionnerUtilisateur(etat_.UtilisateurConnecte());
    return permis;
}

bool TReglesEcranPrincipal::AfficherAffichage(std::string_view Onglet, std::string_view Affichage,
                                              bool Forcer, bool ParCode) {
    // changement_ blocks re-entry: a call made during an activation gets false instead of nesting.
    if (changement_ || !hote_.BandeauPret()) return false;
    // From the user, asking for the current display does nothing; by code, it reactivates the
    // display so that its checks run again.
    if (!ParCode && hote_.EstCourant(Onglet, Affichage)) return false;
    changement_ = true;
    force_ = Forcer;
    const bool active = hote_.Activer(Onglet, Affichage);
    if (active) {
        hote_.MasquerAccueil();
        hote_.RedessinerBandeau();
    }
    changement_ = false;
    force_ = false;
    return active;
}

bool TReglesEcranPrincipal::RafraichirAffichageCourant() {
    return AfficherAffichage(hote_.OngletCourant(), hote_.AffichageCourant(), false, true);
}

bool TReglesEcranPrincipal::VerifierAffichageCourant() {
    // Returns false while the current display is still enabled; otherwise it tries PLANGS/ACCES,
    // then PRM_CNX/LISTE, then the model's next object.
    if (hote_.EstActif(hote_.OngletCourant(), hote_.AffichageCourant())) return false;
    if (hote_.EstActif("PLANGS", "ACCES")) return AfficherAffichage("PLANGS", "ACCES", false, true);
    if (hote_.EstActif("PRM_CNX", "LISTE")) return AfficherAffichage("PRM_CNX", "LISTE", false, true);
    return hote_.ActiverSuivant();
}

void TReglesEcranPrincipal::ActualiserEtat() {
    const std::uint8_t etat = etat_.EtatClient();
    const TAffichageEtatClient a = AffichageEtatClient(etat);
    if (a.Verrouille) Verrouiller(true);
    const bool ongletsChanges = hote_.DefinirOngletsActifs(a.OngletsActifs);
    if (a.AfficherParametresConnexion) {
        // A successful display already redraws the band, so it is redrawn here only when the
        // display failed and the tabs changed.
        if (!AfficherAffichage("PRM_CNX", "LISTE", false, false) && ongletsChanges) hote_.RedessinerBandeau();
    } else if (ongletsChanges) {
        hote_.RedessinerBandeau();
    }
    const std::string cle = ::CleTexteEtat(etat, hote_.ServiceWebActif());
    // An empty key keeps the last text.
    if (!cle.empty()) cleTexte_ = cle;
    // State 25 stops the inactivity timer, and states 24 and 26 leave it as it is; any other state
    // restores it while the window is unlocked.
    if (etat == 25)
        hote_.DefinirDelaiInactivite(0);
    else if (!verrouille_ && (etat < 24 || etat > 26))
        hote_.DefinirDelaiInactivite(verrouillageAuto_ ? kDelaiInactivite : 0);
    hote_.ActualiserFrame();
}

void TReglesEcranPrincipal::BtnOuvrirPlanningClick() {
    if (hote_.AucunProfil()) {
        hote_.Message("EslPrincipalVousDevezCreerPlanning", "EslPrincipalAucunPlanningCree");
        return;
    }
    const std::int32_t ouvert = hote_.ProfilOuvert();
    if (ouvert != 0) {
        hote_.SetControleLoginRequis(true);
        // Closing needs the open planning's administrator check, and a refusal leaves the planning
        // open.
        if (!hote_.VerifierLoginAdministrateur(ouvert)) return;
        if (hote_.ServiceWebActif()) hote_.DesActivationServiceWeb();
        hote_.FermerPlanning();
        // Closed by its administrator: opening it again asks the same check (AutoriserLogin).
        planningFerme_ = ouvert;
        return;
    }
    if (const std::optional<std::int32_t> choisi = hote_.ChoisirPlanning()) ChangerPlanning(*choisi);
}

void TReglesEcranPrincipal::ChangerPlanning(std::int32_t Numero) {
    hote_.ReinitialiserAnnulerLogin();
    hote_.SetControleLoginRequis(true);
    const std::int32_t ouvert = hote_.ProfilOuvert();
    if (hote_.ServiceWebActif()) {
        // While the web service is active, no planning is chosen, and the message depends on
        // whether the same one was asked.
        if (Numero == ouvert)
            hote_.Message("EcrClientNouveauPlanningDejaPublie", std::string());
        else
            hote_.Message("EcrHttpPrincipalDesactiverLeServeurPourCHoisirUnAutreServeur",
                          "EcrHttpPrincipalChoixAutrePlanning");
        return;
    }
    if (ouvert != 0 && !hote_.Question("EcrHttpPrincipalDeconnexionPlanning")) return;
    hote_.OublierUtilisateurClient();
    hote_.DesactiverClient();
    // The old client user is forgotten and the client stopped before the state is set to 2 and the
    // new profile is selected.
    etat_.SetEtatClient(2);
    hote_.SelectionnerProfil(Numero);
}

bool TReglesEcranPrincipal::FormCloseQuery() {
    return hote_.FormCloseQuery();
}

bool TReglesEcranPrincipal::AutoriserLogin(std::int32_t Profil) {
    // Nothing remembered, or another profile: passes. A Profil of 0 counts as the closed one.
    // After a successful check the memory is cleared, so the check is asked once.
    if (planningFerme_ == 0 || (Profil != 0 && Profil != planningFerme_)) return true;
    hote_.SetControleLoginRequis(true);
    if (!hote_.VerifierLoginAdministrateur(planningFerme_)) return false;
    planningFerme_ = 0;
    return true;
}

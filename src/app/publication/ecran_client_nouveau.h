// TEcranClientNouveau: what the main window keeps of the connection when the program runs without a window:
// the client state with its "changed" flag and its trace, the login fields, the connected user and the
// selection of a server profile. The window itself (tabs, menus, frames) is not part of a headless run.
//
// SetEtatClient(Etat): nothing when equal to the state; else writes "de <old> à <new>" (NomEtatClient) to the
// state trace (TraceEtatsClient), stores the state, sets the "changed" flag and calls SurChangementEtat (the
// headless program logs the line). GetEtatClientChange answers the flag and clears it;
// ForcerChangementEtatClient writes "ForcerChangementEtatClient ()" and sets it. The state starts at 2.
//
// EnvoyerLogin(Client): when LoginEnvoye is set, only ConnecterUtilisateurDuLogin and answers False; else
// sends the identification (the client's connection number, CodeLogin, MotDePasseLogin, IdentifiantLogin,
// MotDePasseCode), sets LoginEnvoye and answers True. The passwords are never traced nor logged.
//
// The connected user is a person's: only a login typed in the login dialog (LoginSaisiParUtilisateur, set by
// its validation) connects its user once accepted (ConnecterUtilisateurDuLogin), and so unlocks the window;
// a login typed there that the server answers as its guest is refused before (TFicheNetClientHttp), and the
// guest's code (kCodeInvite) connects nobody in any case.
// The login the data client sends again with the kept credentials (after a lost connection, for a planning
// named at start, at the server's order of reconnection) republishes the base and leaves the connected user
// as it is: a locked window stays locked until a person logs in. The mark is used once, and forgotten when
// the connection ends or the window locks. A login the server refuses disconnects its user when that user is
// the connected one (DeconnecterUtilisateurDuLogin): the window locks and its caption no longer names him.
//
// Profiles: SelectionnerProfilServeur(Profil) gives an active profile's TCP port and IPv4 address to the data
// client and sets state 20; an inactive one logs "EcrClientNouveauServeurNonActif" and sets state 8.
// SelectionnerPlanningParNom looks the profile up by name in the user base (message
// "EcrClientNouveauPlanningNonTrouve" when none). FermerPlanning: with a profile open and found, the user
// code cleared, FermerBase, the profile number 0, the data client deactivated (TCP and UDP, cause 3); answers
// whether the client is no longer active (True without an open profile).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/object/tobject.h"

class TKsClient;
class TTraceSimple;
class TFicheNetClient;

// The state names of the trace ("? ? ? ? ? ? ?" outside the table).
std::string NomEtatClient(std::uint8_t Etat);

// The state trace "EtatClient": the file named like the executable with ".Etats.traces", in the program
// folder; its level the machine value "EtatsClient" under "Software\Ombrelys\Traces" (0: no trace); first
// line "Traces des changements d'état :" at level 1. Created at first use, kept to the end of the process.
TTraceSimple& TraceEtatsClient();

class TEcranClientNouveau : public TObject {
  public:
    explicit TEcranClientNouveau(TFicheNetClient* Fiche = nullptr);

    std::string CodeLogin;
    std::string MotDePasseCode;
    std::string IdentifiantLogin;
    std::string MotDePasseLogin;
    bool LoginEnvoye = false;
    // The login to send was typed in the login dialog by its user (see above).
    bool LoginSaisiParUtilisateur = false;
    // This program closed the connection itself (a planning closed, "Se déconnecter"): the disconnection
    // that follows is not reported as interrupted. Cleared when a connection is made.
    bool DeconnexionDemandee = false;

    std::uint8_t EtatClient() const noexcept { return etat_; }
    void SetEtatClient(std::uint8_t Etat);
    bool GetEtatClientChange();
    void ForcerChangementEtatClient();
    std::function<void(std::uint8_t Ancien, std::uint8_t Nouveau)> SurChangementEtat;

    const std::string& UtilisateurConnecte() const noexcept { return utilisateur_; }
    // Stores the code when it differs, then calls SurChangementUtilisateur (the window's lock and caption).
    void DefinirUtilisateurConnecte(const std::string& Code);
    std::function<void()> SurChangementUtilisateur;
    bool EnvoyerLogin(TKsClient& Client);
    // A login accepted: when it was typed in the login dialog, its user (IdentifiantLogin) is connected;
    // the mark is cleared either way.
    void ConnecterUtilisateurDuLogin();
    // A login refused: when its user (IdentifiantLogin) is the connected one, that user leaves: the window's
    // lock (SurDeconnexionUtilisateur, which the window's rules install: locking clears the user) or,
    // without one, the user cleared.
    void DeconnecterUtilisateurDuLogin();
    std::function<void()> SurDeconnexionUtilisateur;

    void SelectionnerProfilServeur(std::int32_t Profil);
    bool SelectionnerPlanningParNom(const std::string& Nom);
    bool FermerPlanning();

  private:
    TFicheNetClient* fiche_;
    std::uint8_t etat_ = 0;
    bool change_ = false;
    std::string utilisateur_;
};

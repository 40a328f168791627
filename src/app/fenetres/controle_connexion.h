// The local users' login, checked against the local copy of the user base without asking the database
// server. The dialog (TPasswordDlgSkinee, dialogue_mot_de_passe.h) is reached through IInviteConnexion, so
// that the rules run without a window.
//
// SaisirConnexion(Invite, Base, Code, IgnorerAccesProfil, DevenirCourant, CodeVerrouille): the code shown is
// Code, or the operation user's code when Code is empty; up to three attempts. Cancel answers 0. OK with an
// empty code asks again without using an attempt. Otherwise the code and password are checked
// (VerifierLoginUtilisateur); an accepted login is allowed when IgnorerAccesProfil, or no server profile is
// connected, or the user is allowed to administer (an administrator of the user base, assigned or not), or
// the user may use the connected one (reason 8 otherwise). Allowed: with DevenirCourant the
// code becomes the operation user's code and the current user's, which stamps modifications (the data
// client of the requests, TKsClientDonnees::DefinirCodeUtilisateurCourant; none without one); the answer is
// the user's record number. Refused or not allowed: one message (NetUserUtilisateurAffecteAAucunProfils-
// Utilisdation for reason 8, else NetUserLoginIncorrect) and one attempt used; after three, 0.
//
// The guest (kCodeInvite, the built-in code of the data client's own login, never listed, its password out
// of any administrator's reach) never logs in here: the code typed that the user base finds as the guest's,
// however it is spelt, is refused as an unknown one, whatever password is typed.
//
// ControlerConnexionUtilisateur(Invite, Base, Profil, Mode, DevenirCourant, Code): SaisirConnexion with the
// supervisor code "KXF" locked in mode 0 or an empty code in the others, the profile access ignored, and the
// mode's rights checked once the password is right (before the user becomes current). No user: false. The
// supervisor is always allowed. Mode 1 (kModeAffecte): the user needs an assignment on Profil (else
// NetUserUtilisateurSansDoitsPourceServeur) whose user profile is not refused (right 0 of the profile's
// rights set; else NetUserUtilisateurNonAutorise). Mode 2 (kModeAdministrateur): the user's administration
// flag (else NetUserUtilisateurNEstPasAdministrateur). Mode 3 (kModeAdministrateurProfil): an assignment on
// Profil whose user profile is of the administrators' kind (else NetUserUtilisateurNEstPasAdministrateur).
// Mode 0 (kModeSuperviseur): only the supervisor, without a message. A refusal for rights ends the dialog.
// Code receives the user's code when allowed. The user table is left on the user who logged in.
//
// Failed attempts are slowed down (GardeConnexionFenetre, garde_connexion.h): a wrong code or password (the
// guest's code included) is a failure; after the third in a row, an attempt made before the wait is over is
// not checked, the dialog says how long to wait (TexteAttenteConnexion) and asks again, no attempt used. Only
// an administrator's right password (the supervisor, a user allowed to administer or one who administers a
// planning; even refused for its rights or its planning) starts the count again: another user's right
// password neither counts as a failure nor forgives the failures before it.
//
// Every attempt checked is one line of the security journal (journaux/Securite, or the sink given to
// DefinirJournalConnexions): "Connexion de <code> : acceptée", or "Connexion de <code> refusée : <why>"
// (for a wrong password, the failures in a row and the wait it imposes), or, during a wait, that the
// attempt was not checked. The code is the typed one, its control characters shown as "?".
//
// With no user received (the user base never came: the database server has not answered this run),
// SaisirConnexion and ControlerConnexionUtilisateur check nobody: they say so
// (TexteAucunUtilisateurVerifiable) without asking a password, count no failure, journal nothing and answer 0
// / false.
//
// ControlerAdministrateurGarde(Invite, Gardes, AvisGardes, Code): at such a start, the login of an
// administrator of the last user base read on this machine (administrateurs_gardes.h), for the connection
// settings alone: nobody is connected by it. No list kept (Gardes nullptr or empty): the message
// TexteAucunAdministrateurGarde (no base read on this machine; the hand edit of Reglages.ini to make), or,
// when a kept file was refused, TexteAdministrateursGardesRefuses followed by AvisGardes (why it was not
// read); nothing asked, no failure counted; false. Otherwise the dialog with
// an empty code, up to three attempts, under the same slowing down and the same journal as above: a code and
// password that match a kept administrator are accepted (the failures forgiven, "Connexion de <code> :
// acceptée (administrateur de la dernière base lue ...)", Code the code); anything else is a wrong code or
// password, said ("NetUserLoginIncorrect"), journaled and counted as a failure.
//
// The typed password is only compared: never logged, traced or kept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TBaseUtilisateurs;

// The modes of ControlerConnexionUtilisateur.
inline constexpr int kModeSuperviseur = 0;
inline constexpr int kModeAffecte = 1;
inline constexpr int kModeAdministrateur = 2;
inline constexpr int kModeAdministrateurProfil = 3;

class IInviteConnexion {
  public:
    virtual ~IInviteConnexion() = default;
    // Shows the dialog modally with Code preset (not editable when Verrouille); false when cancelled.
    // Answers the typed code and password, upper-cased.
    virtual bool Demander(std::string& Code, std::string& MotDePasse, bool Verrouille) = 0;
    // A message box (kind 0, OK).
    virtual void Message(const std::string& Texte) = 0;
};

std::int32_t SaisirConnexion(IInviteConnexion& Invite, TBaseUtilisateurs& Base, const std::string& Code,
                             bool IgnorerAccesProfil, bool DevenirCourant, bool CodeVerrouille);
bool ControlerConnexionUtilisateur(IInviteConnexion& Invite, TBaseUtilisateurs& Base, std::int32_t Profil,
                                   int Mode, bool DevenirCourant, std::string& Code);

class TAdministrateursGardes;
bool ControlerAdministrateurGarde(IInviteConnexion& Invite, const TAdministrateursGardes* Gardes,
                                  const std::string& AvisGardes, std::string& Code);
std::string TexteAucunUtilisateurVerifiable();
std::string TexteAucunAdministrateurGarde();
std::string TexteAdministrateursGardesRefuses();

// Where the lines of the attempts go; nullptr puts back the security journal.
void DefinirJournalConnexions(std::function<void(const std::string& Ligne)> Sortie);

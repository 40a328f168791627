// The rules of the login dialog of the database server (TEcranLicence), without its widgets.
//
// TexteNomPlanning: the name of the server profile Profil in the user base ("???" when it is not found),
// " - " and the base name: what the dialog shows (and its hint) when it opens. The base name is the file name
// without extension of the base path the profile's row holds (NomBaseProfilServeur); when the row holds
// none (or there is no such row), NomBase, the name the caller knows otherwise.
// NomBaseProfilServeur: that file name; the path is the server's own, so both "\" and "/" separate folders.
// Empty when the profile is not in the user base or its path is empty.
// ValiderLogin (the "Valider" button): LoginEnvoye cleared and the open profile := the profile number the
// data client holds (its host's); both typed texts turned to upper case. Without a profile number nothing
// else changes and the answer is false. Otherwise: BaseRecue cleared; CodeSaisi := the first 3 characters
// of the code and MotDePasseSaisi := the password; the code that stamps modifications := the guest code
// (kCodeInvite of the user base) and the typed code becomes the operating user's; the login fields: CodeLogin := the guest
// code, MotDePasseCode := MotDePasseInvite, IdentifiantLogin := the code, MotDePasseLogin := the password;
// the login marked as typed by its user (LoginSaisiParUtilisateur: accepted, it connects that user to the
// window); state 25 (the state machine sends the login); true (the dialog then disables its "Valider").
// AnnulerLogin ("Annuler" and the band's close alike): the data client's TCP communication deactivated
// (cause 0) as a close asked here (DeconnexionDemandee: neither shown nor journaled as a lost link), then
// state 0, the stopped condition (the server does not reconnect by itself).
// The passwords are never traced nor logged here. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class TBaseUtilisateurs;
class TFicheNetClientHttp;

std::string TexteNomPlanning(TBaseUtilisateurs& Base, std::int32_t Profil, const std::string& NomBase);
std::string NomBaseProfilServeur(TBaseUtilisateurs& Base, std::int32_t Profil);

// The texts typed in the dialog and what the last validation kept.
struct TSaisieLogin {
    std::string Code;
    std::string MotDePasse;
    std::string CodeSaisi;
    std::string MotDePasseSaisi;
};

bool ValiderLogin(TFicheNetClientHttp& Module, TSaisieLogin& Saisie,
                  const std::string& MotDePasseInvite = std::string());
void AnnulerLogin(TFicheNetClientHttp& Module);

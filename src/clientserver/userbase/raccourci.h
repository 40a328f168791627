// Shortcuts that start the system, as freedesktop Desktop Entry files (.desktop).
//
// CreerRaccourci writes "<folder>/<subfolder>/<file name of Nom>.desktop" (the subfolder only when given,
// created as needed): Type=Application, Name, Comment (the description), Exec (the target and each argument,
// quoted and escaped by the Desktop Entry rules so that no character of a name adds an argument or expands a
// field code), Path (the working folder, when given) and Icon (when given). Folder kinds: 0 the desktop
// (XDG_DESKTOP_DIR, else ~/Desktop), 3 the applications menu (XDG_DATA_HOME/applications, else
// ~/.local/share/applications); the quick-launch bar (1) and the send-to menu (2) have no Linux folder.
// Result: 0 created; 2 the file already exists (nothing written); 1 any other failure (a kind without a
// folder, a name without a file-name part, a write that fails). A created desktop file is executable by its
// owner (desktops launch only such files).
//
// CreerRaccourciProfilServeur makes a desktop shortcut to the running executable that opens the server
// profile of that number (its name as the one argument); name and description are the translations of
// "ProfilServeurEcrHttpPrincipalFormatNomRaccourci" and
// "ProfilServeurEcrHttpPrincipalFormatDescriptionRaccourci" with "%s" replaced by the profile's name. It
// answers the result (1 when the profile does not exist) and gives the translated text the application shows
// (MessageRaccourci).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TBaseUtilisateurs;

inline constexpr int kRaccourciCree = 0;
inline constexpr int kRaccourciErreurSysteme = 1;
inline constexpr int kRaccourciDoublon = 2;

int CreerRaccourci(std::string_view Nom, std::string_view Cible, const std::vector<std::string>& Arguments,
                   std::string_view SousDossier, int GenreDossier, std::string_view DossierTravail,
                   std::string_view Description, std::string_view Icone);
// The Exec value: each part quoted when it needs it, then escaped as a string value.
std::string LigneExecRaccourci(std::string_view Cible, const std::vector<std::string>& Arguments);
int CreerRaccourciProfilServeur(TBaseUtilisateurs& Base, std::int32_t Numero);
// The translated message for a result: "ProfilServeurListeSimpleProfilsServeurRaccourciOK",
// "...ErreurSystemRaccourci" or "...ErreurDoublonRaccourci".
std::string MessageRaccourci(int Resultat);

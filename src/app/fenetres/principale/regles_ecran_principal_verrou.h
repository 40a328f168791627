// What each control of the main window does while the window is locked, as a table without widgets: every
// entry of the menu, the window's own controls, and the controls of the connection settings' frame (the
// only frame a locked window shows). While locked, nothing may change what protects the program (the lock,
// its auto-lock, the services and their credentials) nor where it connects (the planning, the server's
// address, port and mode); a control that would either is disabled or waits for an administrator's login.
//
// Kinds (TVerrouControle):
//   Libre              acts as unlocked: it changes neither (the about box, "Se connecter" to the saved
//                      server, the display of the connection settings);
//   GardePropre        acts through a login its own action asks (the lock button asks a login; the
//                      administration tabs an administrator's; closing while publishing and closing the open
//                      planning the administrator of that planning);
//   LoginAdministrateur waits for an administrator's login (the dialog "Connexion" in administrator mode:
//                      the supervisor or a user allowed to administer); given, the login unlocks the window
//                      and the control acts; refused or cancelled, nothing changes;
//   Desactive          disabled and inert while locked (it runs nothing even when asked directly).
//
// VerrouDuControle(Nom): the row's kind; a name the table does not hold waits for an administrator's login
// (a new control is safe until it is given its row). Unlocked, no row applies; the auto-lock toggle still
// asks for an administrator when the connected user is none (regles_ecran_principal.h).
#pragma once

#include <array>
#include <span>
#include <string_view>

enum class TVerrouControle { Libre, GardePropre, LoginAdministrateur, Desactive };

struct TControleVerrouille {
    const char* Nom;   // the menu entry's or the control's name
    const char* Lieu;  // where the window offers it
    TVerrouControle Verrou;
};

namespace regles_verrou {

using enum TVerrouControle;

inline constexpr std::array<TControleVerrouille, 28> kControles{{
    // Menu "Fichier". Opening a planning connects to that planning's server: an administrator's login
    // first; closing the open one asks that planning's administrator itself.
    {"CmdOuvrirPlanning", "File menu", LoginAdministrateur},
    {"Activerleserveur1", "File menu", Desactive},
    {"CmdCreerRaccourci", "File menu", Desactive},
    // A service registered would carry the last login's credentials.
    {"CmdEnregistrerServiceNT", "File menu", Desactive},
    {"CmdDesenregistrerServiceNT", "File menu", Desactive},
    {"CmdDesenregistrerServicesNTZR", "File menu", Desactive},
    // Ctrl+Q and the band's close alike: while publishing, the open planning's administrator.
    {"CmdQuitter", "File menu, Ctrl+Q, the band's close button", GardePropre},
    // Menu "Préférences".
    {"CmdActiverDesactiverVerrouillageAuto", "Preferences menu", LoginAdministrateur},
    // The hidden menus (never shown, no shortcut).
    {"CmdMessagerieElectronique", "hidden menu", Desactive},
    {"CmdEnvoiBaseAssistance", "hidden menu", Desactive},
    {"CmdFichierExemple", "hidden menu", Desactive},
    {"CmdAppelSvcW", "hidden menu", Desactive},
    {"CmdAfficherSuiviConnections", "hidden menu", Desactive},
    // Menu "?".
    {"CmdAPropos", "? menu", Libre},
    // The window's own controls.
    {"BtnOuvrirPlanning", "title panel", LoginAdministrateur},
    {"BtnMettreEnServiceBase", "title panel", Desactive},
    {"BoutonVerrou", "lock button, right of the tabs", GardePropre},
    {"Reduire", "window band", Libre},
    {"Fermer", "window band", GardePropre},
    // The tabs: the access list becomes current behind the home picture; the administration displays ask
    // an administrator's login (the publication settings the open planning's).
    {"PLANGS/ACCES", "tabs", Libre},
    {"PLANGS/LISTE", "tabs", GardePropre},
    {"UTLS", "tabs", GardePropre},
    {"PRM_PUB", "tabs", GardePropre},
    {"PRM_CNX", "tabs", Libre},
    // The connection settings' frame: "Se connecter" to the saved server (or "Se déconnecter"); the
    // mode, the address and the port change where the program connects.
    {"BtnConnecter", "connection settings frame", Libre},
    {"RBConnexionAuServeur", "connection settings frame", LoginAdministrateur},
    {"PanelSaisieAdresseIpServeur", "connection settings frame", LoginAdministrateur},
    {"PanelSaisiePortTcpServeur", "connection settings frame", LoginAdministrateur},
}};

}  // namespace regles_verrou

constexpr std::span<const TControleVerrouille> ControlesFenetreVerrouillee() {
    return regles_verrou::kControles;
}

// The controls of the connection settings that change where the program connects (the mode, the address,
// the port).
constexpr bool ReglageDeConnexion(std::string_view Nom) {
    return Nom == "RBConnexionAuServeur" || Nom == "PanelSaisieAdresseIpServeur" ||
           Nom == "PanelSaisiePortTcpServeur";
}

constexpr TVerrouControle VerrouDuControle(std::string_view Nom) {
    for (const TControleVerrouille& c : regles_verrou::kControles)
        if (Nom == c.Nom) return c.Verrou;
    return TVerrouControle::LoginAdministrateur;
}

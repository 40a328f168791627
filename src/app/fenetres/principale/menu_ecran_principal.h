// The main window's menu as a table (no widget): the entries in order, their parent, their caption (a
// translation key or a fixed text), their shortcut, and the entries never shown.
//
// Enabled rules (CommandeMenuActive): CmdOuvrirPlanning while the data client's communication is active;
// Activerleserveur1 and CmdCreerRaccourci while a profile is open; the three service commands as the HTTP
// data module last asked (ActiverCommande); every other entry always. While the window is locked, the entries
// the lock table disables (regles_ecran_principal_verrou.h: the three service commands, the shortcut command,
// the publication command and the hidden entries) are disabled whatever else holds: the lock guards
// administration, and a service registered then would carry the last login's credentials.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct TEntreeMenuPrincipal {
    const char* Nom;
    const char* Parent;     // nullptr: an entry of the menu bar
    const char* Cle;        // translation key of the caption (nullptr: Texte)
    const char* Texte;      // fixed caption
    const char* Raccourci;  // key sequence ("Ctrl+Q"), nullptr when none
    bool Cache;             // never shown
};

std::span<const TEntreeMenuPrincipal> EntreesMenuPrincipal();
const TEntreeMenuPrincipal* EntreeMenuPrincipal(std::string_view Nom);

// The caption of the auto-lock entry.
const char* CleVerrouillageAuto(bool VerrouillageAuto);
// The caption key of CmdOuvrirPlanning (hint and button's hint alike) and of the button BtnOuvrirPlanning.
const char* CleMenuOuvrirPlanning(bool ProfilOuvert);
const char* CleBoutonOuvrirPlanning(bool ProfilOuvert);

struct TContexteCommandes {
    bool ProfilOuvert = false;
    bool CommunicationActive = false;
    bool Verrouille = true;
};

// Demande: what the HTTP data module asked for the service commands (ignored for the others).
bool CommandeMenuActive(std::string_view Nom, const TContexteCommandes& Contexte, bool Demande = true);
// The commands the lock disables (Desactive in the lock table).
bool CommandeGardeeParVerrou(std::string_view Nom);

// The service manager of the system: systemd, driven through its command systemctl, and the files it reads.
//
// Systemctl runs "systemctl" found on PATH with the given arguments, never through a shell, with its standard
// input closed, and answers its exit code and standard output; Code is -1 when it could not be started or did
// not end within 30 seconds (it is then killed). What it writes on its standard error goes to the program's
// standard error once per distinct line for the whole process ("systemctl : " and the line): without a system
// bus every call fails the same way, and the menus ask at every state change. Erreurs (UTF-8) holds that
// text of this call, its lines joined by "; ", or, with Code -1, why it gave none (not started, killed after
// 30 s, ended by a signal), for a caller that says why a command failed. Tests put a fake systemctl first on
// PATH.
//
// The folders (each overridable by an environment variable, as the tests do):
//   DossierUnites        the unit files: TV_DOSSIER_UNITES_SYSTEMD, else "/etc/systemd/system"
//   DossierIdentifiants  the root-only credential files the units load: TV_DOSSIER_IDENTIFIANTS_SERVICES,
//                        else "/etc/ombrelys/services"
// Neither answer ends with "/".
//
// EcrireFichier writes a whole file atomically (a temporary file in the same folder, then a rename), with the
// given permission bits set before any byte is written, creating the folder (0755) when absent; false on
// any failure, the previous file then left as it was, with Raison (when given; UTF-8) why. The folder is
// reached through trusted links only (platform/files/chemin_fiable.h): another account's symbolic link on
// the way is refused, said in the journal (JournaliserLigne), and nothing is written; a link at the name is
// replaced, never followed.
//
// SupprimerFichier removes a unit or credential file by name, in its folder reached through trusted links only
// (SupprimerParChemin, chemin_fiable.h): another account's symbolic link on the way is refused, said in the
// journal, and nothing is removed; a link at the name is itself removed, never followed. True when the file
// was removed; false when it was missing (said nowhere) or could not be removed (said in the journal).
//
// Texts placed in a unit file: ArgumentExecStart quotes one command-line argument for ExecStart= (double
// quotes; "\" and '"' escaped with "\"; control characters and bytes from 0x7F up as \xHH, so that the
// program gets its own bytes back and the unit file stays plain ASCII; "%" doubled, as systemd expands
// specifiers; "$" doubled, as systemd expands variables), so that the program receives exactly the text.
// ValeurUnite makes a text safe as the value of a setting line such as Description= (line breaks and other
// control characters become blanks, "%" doubled; give it UTF-8 text).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plateforme::systemd {

struct TResultatCommande {
    int Code = -1;
    std::string Sortie;
    std::string Erreurs;
};

TResultatCommande Systemctl(const std::vector<std::string>& Arguments);

std::string DossierUnites();
std::string DossierIdentifiants();

bool EcrireFichier(const std::string& Chemin, std::string_view Contenu, unsigned Mode,
                   std::string* Raison = nullptr);

bool SupprimerFichier(const std::string& Chemin);

// ChiffrerIdentifiant writes Texte encrypted for systemd's credentials into Fichier: "systemd-creds encrypt
// --name=<Nom> - -" (found on PATH, run without a shell, the text given on its standard input, never on its
// command line; at most 30 seconds), whose output EcrireFichier puts in place with mode 0600 (a link at the
// name is replaced, never followed). A unit loads it with LoadCredentialEncrypted=, and systemd gives the
// service the clear text alone. False when systemd-creds is missing or fails; Fichier is then left as it was.
bool ChiffrerIdentifiant(const std::string& Nom, std::string_view Texte, const std::string& Fichier);

std::string ArgumentExecStart(std::string_view Texte);
std::string ValeurUnite(std::string_view Texte);

}  // namespace plateforme::systemd

// The settings store: the stand-in for the machine and user hives of the registry.
//
// Each scope is one INI file, "Reglages.ini", read from its own bytes and written in the form the program has
// always written (platform/files/format_ini.h):
//   - machine scope: /etc/Torvendalique/, or the folder named by the environment variable
//     TV_REGLAGES_MACHINE when it is set and not empty;
//   - user scope: $XDG_CONFIG_HOME/Torvendalique/ ($HOME/.config/Torvendalique/ when XDG_CONFIG_HOME is not
//     set), or the folder named by TV_REGLAGES_UTILISATEUR.
// Tests point both variables at temporary folders.
//
// A value is found by a key path ("Software\Ombrelys\Traces", segments separated by "\" or "/") and a value
// name ("Reseau"). Segments and names compare case-insensitively, as the registry compares them: a write to
// a key that exists under another spelling goes to that key and keeps its spelling. Texts (paths, names,
// values) are CP1252 and are stored as Unicode in the file.
//
// Values are stored as they are given, integers as their decimal text. Reading an integer from a value that
// is not a decimal integer answers the default. A yes/no value is read by the program's one rule for them
// (BooleenReglage, platform/text/valeurs_reglages.h: 1, oui, true, vrai / 0, non, false, faux, in any case);
// any other text answers the default, with the notice that names it for the caller to report; a notice
// never quotes a value that holds a line end or "=" (plateforme::CitationValeurReglage). A file that
// starts with the UTF-8 byte-order mark, or ends with NUL bytes, reads as the same file without them. A
// hand-edited line reads as the text of its own line (format_ini.h); reading leaves the file as it is, a
// write stores such a line again in the store's own form, the text unchanged. A missing file (a dangling
// link too) or value answers the default. Each read reads the file's bytes, so that it sees what the last
// write left there. Nothing goes through the temporary folder.
//
// A write reads the file's bytes, sets or removes the value and writes the whole text again through
// RemplacerFichier (platform/files/remplacement_fichier.h: whole or not at all, every step checked, a
// link's target written (a dangling link's target created), the file's owner, group and mode kept, a file
// the user may not write refused, a writable file in a folder he may not write written in place). A write
// that fails (a full disk, no right, a folder that cannot be created, a file that cannot be read) answers
// False and leaves the file as it was; MessageEchecReglages then says why, naming the file (UTF-8:
// "Impossible d'écrire le fichier "<file>" : <reason> ; l'ancien contenu est gardé"). A write creates the
// missing folders of the file; made by the superuser, they and the file take the owner and group of the
// folder that holds them, and group write where it gives its group write (proprietaire_herite.h), so that a
// window run by root keeps the file of a service account the service's.
//
// Reads and writes of two processes are kept apart by a lock (flock, shared to read, exclusive to write, which
// the system drops when its process ends) on the lock file "<file>.verrou" beside the file (beside the file
// its links lead to), made when missing: a lock file that only the accounts that may write that folder can
// open (fichier_verrou.h), so that no other account of the machine can hold a read or a write. The wait for
// the lock is bounded (kBorneAttenteVerrouMs, a second) and ends on a stop request (ArretDemande,
// signal_arret.h: SIGTERM, SIGINT, SIGHUP, the window's end). Where it ends without the lock (another copy
// of the program stopped or hung while it holds it), or where the lock file is not to be trusted, the
// operation goes on without the lock, which keeps the file whole (a write replaces it: the old content or
// the new one, whole), and the notice is said once per run of such failures through JournaliserLigne
// (interface_utilisateur.h: the error journal and stderr), "Réglages : le verrou "<lock file>" est tenu par
// un autre processus au-delà de 1 s d'attente ; "<file>" est lu et écrit sans lui (...)" or "... n'est pas sûr
// (<why>) ; ..."; after a wait that ended without the lock, the next operations on that file try the lock
// once without waiting, until one gets it again. Where the lock file cannot be made or opened (a folder this
// account may not write, such as a root-owned /etc/Torvendalique read by a service account; a missing
// folder), the read or write goes on without it, unsaid; a write in place (a writable file in a folder this
// account may not write, remplacement_fichier.h) is then not kept apart from another process's.
//
// EchecReglagesADire(Fichier, Message): whether the caller is to say this failure of a write of the
// settings file Fichier: true for the first failure since the file's last successful write, or one whose
// message differs from the one said last; it is then noted as said. So a run of failures is said once per
// reason (each value of a save fails alike), and a failure after a success is said again.
//
// SupprimerRestesReglages, at start: removes what killed saves left beside both files (and beside the files
// their links lead to): RemplacerFichier's new files of dead processes (SupprimerRestesRemplacement), and
// the copies "tv-reglages-XXXXXX.ini" that an earlier version made in the temporary folder (TMPDIR, else
// /tmp: this account's plain files). No other name is touched.
//
// Thread-safe: every operation holds one process-wide lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plateforme {

enum class EPorteeReglages { Machine, Utilisateur };

inline constexpr const char* kVariableReglagesMachine = "TV_REGLAGES_MACHINE";
inline constexpr const char* kVariableReglagesUtilisateur = "TV_REGLAGES_UTILISATEUR";

// The full path of the scope's INI file.
std::string FichierReglages(EPorteeReglages Portee);

std::int64_t LireEntierReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                               std::int64_t Defaut);
std::string LireTexteReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                             std::string_view Defaut);
// The yes/no value: the default when it is missing (Refus left empty) or when it is no yes/no word (Refus:
// the notice that quotes it, cut, and says the default is kept; CP1252).
bool LireBooleenReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom, bool Defaut,
                        std::string& Refus);
// A whole number from Min to Max (EntierReglage): the default when it is missing (Refus left empty) or
// when it is no such number (Refus: the notice that quotes it, cut, and says the default is kept; CP1252).
std::int64_t LireEntierBorneReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                                    std::int64_t Min, std::int64_t Max, std::int64_t Defaut,
                                    std::string& Refus);
// True when the value exists in the scope.
bool ReglageExiste(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom);

bool EcrireEntierReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                         std::int64_t Valeur);
bool EcrireTexteReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                        std::string_view Valeur);
// Deletes the value; True when it existed and the file was written.
bool SupprimerReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom);

// Why this thread's last write answered False (UTF-8, naming the file); empty when it succeeded, or when
// it failed only because the value to delete did not exist.
std::string MessageEchecReglages();

bool EchecReglagesADire(const std::string& Fichier, const std::string& Message);

void SupprimerRestesReglages();

}  // namespace plateforme

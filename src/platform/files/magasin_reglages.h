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
// write left there (and the saves of this process kept while another holds the lock, below). Nothing goes
// through the temporary folder. The file is reached as the writes reach it (lecture_fiable.h): through
// trusted links only, and read only when it is a regular file; one that cannot be read (another account's
// link, a fifo, no right) answers the defaults, and is said once per run of the same failure through
// JournaliserLigne, "Réglages : "<file>" n'est pas lu : <reason> ; ses valeurs ne sont pas prises, chacune
// garde son défaut" (UTF-8); a write refuses it ("... lecture impossible (<reason>) ...").
//
// A write reads the file's bytes, sets or removes the value and writes the whole text again through
// RemplacerFichier (platform/files/remplacement_fichier.h: whole or not at all, every step checked, a
// trusted link's target written (a dangling link's target created; another account's link refused,
// chemin_fiable.h), the file's owner, group and mode kept, a file
// the user may not write refused, a writable file in a folder he may not write written in place). A write
// that fails (a full disk, no right, a folder that cannot be created, a file that cannot be read) answers
// False and leaves the file as it was; MessageEchecReglages then says why, naming the file (UTF-8:
// "Impossible d'écrire le fichier "<file>" : <reason> ; l'ancien contenu est gardé"). A write creates the
// missing folders of the file; made by the superuser, they and the file take the owner and group of the
// folder that holds them, and group write where it gives its group write (proprietaire_herite.h), so that a
// window run by root keeps the file of a service account the service's.
//
// Reads take no lock: every write replaces the file whole, so that a read finds the old content or the new
// one, whole. A save (one value, or a batch of one scope, TLotReglages) is one read of the file and one
// replace, both made under the lock between processes: an exclusive flock, which the system drops when its
// process ends, on the lock file "<file>.verrou" beside the file (beside the file its links lead to), made
// when missing, which only the accounts that may write that folder can open (fichier_verrou.h). The save
// reads the file's content under the lock and changes only the values it sets or removes, so that what
// another process saved before stays.
//   Where another process holds the lock (another copy of the program in its save, or one stopped, hung or
// slow while it holds it), the save is kept: the values it sets are what this process reads from then on, a
// helper thread waits for the lock (a blocking flock, so that the system gives it its turn) and writes every
// save kept meanwhile in one read and one replace as soon as it gets it. The save itself waits for that at
// most kBorneAttenteVerrouMs (a second) and ends its wait on a stop request (ArretDemande, signal_arret.h:
// SIGTERM, SIGINT, SIGHUP, the window's end); past it, it answers True and says once, through
// JournaliserLigne (interface_utilisateur.h: the error journal and stderr), "Réglages : le verrou "<lock
// file>" est tenu par un autre processus au-delà de 1 s d'attente ; ce qui est enregistré dans "<file>" est
// gardé et y sera écrit dès qu'il le laissera (rien n'y est écrit sans lui)"; the helper then says when it is
// written ("... est écrit, le verrou ... étant libre ...") or why it failed (the write's message, once in a
// run of failures). While a helper waits, the next saves of that file join what it will write, without
// waiting. Nothing is ever written without the lock, but:
//   - where the lock file is not to be trusted (fichier_verrou.h), the write goes on without it and the
//     notice is said once, "... n'est pas sûr (<why>) ; "<file>" est écrit sans lui (...)";
//   - where the lock file cannot be made or opened (a folder this account may not write, such as a root-owned
//     /etc/Torvendalique read by a service account; a missing folder), or the file system has no locks, the
//     write goes on without it, unsaid; a write in place (a writable file in a folder this account may not
//     write, remplacement_fichier.h) is then not kept apart from another process's.
//
// TerminerReglages, at the program's end (even after a stop request): waits the bound of a save for the saves
// still kept to be written; past it, for each file still kept, it follows the holder of its lock
// (tenant_verrou.h) and waits on while that holder may still let it go: a holder whose process runs, waits
// for the disk, or sleeps (a process asleep in a read or a write of a network or user-space file system,
// FUSE, waits for its file system, which answers it: a slow file system is not a stuck copy, and nothing
// tells a sleep in such a call from another), a holder that changes (copies taking their turns), or one that
// is gone; this is said once per file, "Réglages : la fin du programme attend que le processus <pid> laisse
// le verrou "<lock file>", tant qu'il travaille (au plus 60 s), pour écrire ce qui est gardé pour "<file>"".
// The saves of a file are dropped only when its holder is stopped (SIGSTOP, a debugger: nothing lets it go on
// by itself), or when the end has waited kBorneFinReglagesMs (60 s, what a person closing the window accepts)
// in all (a hung copy, or one this process cannot see, is so waited for). Those dropped are said once per
// file, each value named once, "... n'est pas écrit : son verrou ... est encore tenu par le processus <pid>,
// arrêté | au-delà de 60 s d'attente à la fin du programme ; valeurs non enregistrées : <names>", and, when
// NonEnregistres is given, added to it as "<file> : <names>" (UTF-8). Answers True when nothing was dropped.
//   Suivi (optional): SurAttente is called, on the calling thread and outside the store's mutex, each time
// what the end waits for changes (first as the end begins to wait, then with the seconds left of its bound,
// who holds each file, of the machine or of the user): a text for the person at the window (UTF-8, one line
// per file). Abandonnes, when given, gets each value dropped (its scope and its path, CheminReglage's
// form).
//
// ReglagesGardes(): whether saves are still kept, waiting for their lock (what TerminerReglages would wait
// for).
//
// CheminReglage(Cle, Nom): the path of a value as the store keeps it, the key's segments (separated by "\" or
// "/") and the value's name joined by "\" (CP1252), to compare (without the case of ASCII letters) with a
// TReglageAbandonne's.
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
// Thread-safe: every operation holds one process-wide lock (which a save's wait lets go).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// Deletes the value; True when it existed and the file was written (or the deletion kept, above).
bool SupprimerReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom);

// A save of several values of one scope: the changes, in their order, made by one read and one replace of
// the file (above). Enregistrer answers as EcrireTexteReglage (True when written, or kept while another
// process holds the lock) and forgets them.
class TLotReglages {
  public:
    explicit TLotReglages(EPorteeReglages Portee) : portee_(Portee) {}
    void Texte(std::string_view Cle, std::string_view Nom, std::string_view Valeur);
    void Entier(std::string_view Cle, std::string_view Nom, std::int64_t Valeur);
    void Supprimer(std::string_view Cle, std::string_view Nom);
    bool Vide() const noexcept { return changements_.empty(); }
    bool Enregistrer();

  private:
    struct TChangementLot {
        std::string Cle;
        std::string Nom;
        std::optional<std::string> Valeur;
    };
    EPorteeReglages portee_;
    std::vector<TChangementLot> changements_;
};

inline constexpr int kBorneFinReglagesMs = 60000;

// A value of a kept save that the end dropped.
struct TReglageAbandonne {
    EPorteeReglages Portee;
    std::string Chemin;
};

struct TSuiviFinReglages {
    std::function<void(const std::string& Attente)> SurAttente;
    std::vector<TReglageAbandonne>* Abandonnes = nullptr;
};

bool TerminerReglages(std::vector<std::string>* NonEnregistres = nullptr,
                      const TSuiviFinReglages* Suivi = nullptr);

bool ReglagesGardes();

std::string CheminReglage(std::string_view Cle, std::string_view Nom);

// For tests only: while it lives, the end's whole wait lasts at most FinMs.
class TBorneFinReglagesEssai {
  public:
    explicit TBorneFinReglagesEssai(int FinMs);
    ~TBorneFinReglagesEssai();
    TBorneFinReglagesEssai(const TBorneFinReglagesEssai&) = delete;
    TBorneFinReglagesEssai& operator=(const TBorneFinReglagesEssai&) = delete;

  private:
    int fin_;
};

// Why this thread's last write answered False (UTF-8, naming the file); empty when it succeeded, or when
// it failed only because the value to delete did not exist.
std::string MessageEchecReglages();

bool EchecReglagesADire(const std::string& Fichier, const std::string& Message);

void SupprimerRestesReglages();

}  // namespace plateforme

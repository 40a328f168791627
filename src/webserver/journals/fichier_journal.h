// File helpers shared by the journals and load logs (journaux/ of the program folder).
//
// Every journal lives under DossierJournaux() = program folder + "journaux/"
// (platform/files/dossier_programme.h), in a folder of its own. Journals can be read while the server runs; a
// file is created on its first line, with a page or header written first when the journal has one. A folder
// or file the program creates while it runs as the superuser gets the owner and group of the folder that
// holds it, and group write where that folder gives its group write (platform/files/proprietaire_herite.h): a
// window started by root leaves the day's journals to the service that writes them the rest of the day, in
// the service's own folder or in one shared through its group.
//
// Errors: a folder that cannot be created, a file that cannot be opened or created, a short write raise
// EInOutError, whose message names the file or folder and the reason, and which names the journal file
// (Fichier) when there is one. A journal that cannot be written is said once, not once per line lost (a full
// disk refuses every line): EchecJournalNouveau answers true for the first failure of a journal file since a
// line last reached it, false for the next ones; a line written to it (AjouterAuFichier, THttpJournal::Ecrire) makes
// its next failure new again. A failure that names no file is always new. The lines AjouterAuFichier loses
// are counted per file (LignesPerdues) and the count is said to the error sink (origin "Journaux"), "Journal
// <file> : <n> ligne(s) perdue(s)", when a line reaches that file again, or at TerminerEcritureDifferee for
// those that never did (SignalerLignesPerdues), so that the requests of an event journal that could not be
// written (descriptors run out) are not lost without a word.
//
// A line cut by a full disk is not glued to the next one: a journal file opened for appending whose last
// byte is not a line end gets CR LF before its next line (here and in platform/files/fichier_en_ajout.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace journaux {

class EInOutError : public std::runtime_error {
  public:
    explicit EInOutError(const std::string& Message, std::string Fichier = {})
        : std::runtime_error(Message), fichier_(std::move(Fichier)) {}
    // The journal file that could not be written; empty when none is named.
    const std::string& Fichier() const noexcept { return fichier_; }

  private:
    std::string fichier_;
};

// See above. Thread-safe.
bool EchecJournalNouveau(const EInOutError& Erreur);
// Reports the failure to the error sink (foundation/results/puits_erreurs.h) with Origine when it is new
// (EchecJournalNouveau); drops it otherwise.
void SignalerEchecJournal(std::string_view Origine, const EInOutError& Erreur) noexcept;
// A line reached the file: its next failure is new, and the count of the lines it lost is said.
void JournalEcrit(const std::string& Fichier);
// Texte (its lines, at least one) did not reach the file Fichier.
void LignesPerdues(const std::string& Fichier, std::string_view Texte);
// Says the counts of the lines lost not yet said, and forgets them.
void SignalerLignesPerdues();

// Program folder + "journaux/".
std::string DossierJournaux();

// Creates DossierJournaux() and then DossierJournaux() + SousDossier when missing; answers the latter with a
// trailing "/".
std::string PreparerDossierJournal(std::string_view SousDossier);

// Appends Texte to the file Nom of the journal folder SousDossier, writing Entete first when the file is
// new or empty. The last few files written stay open between calls (platform/files/fichier_en_ajout.h:
// checked against their path at each call, opened again when removed or replaced), so that a line costs a
// stat and a write; the folders are created (PreparerDossierJournal) only when the file cannot be opened for
// lack of them. Thread-safe.
//
// In the deferred mode (the server while it publishes) the line is queued instead, lines of the same file in
// a row gathered under one header, and a writer thread of the journals writes the queue
// kDelaiEcritureDiffereeMs after the first line of a batch, or as soon as kTailleEcritureDifferee bytes wait:
// one stat and one write per file and batch, never on the caller's thread, so a slow disk holds no request.
// With nothing queued the thread sleeps until a line comes (a summary line of the capped journals,
// foundation/results/limiteur_lignes.h, comes at the end of its minute through the process-wide timer). A
// write error of the thread is raised (EInOutError) by the next AjouterAuFichier, ViderJournaux or
// TerminerEcritureDifferee call.
void AjouterAuFichier(std::string_view SousDossier, const std::string& Nom, std::string_view Entete,
                      std::string_view Texte);

inline constexpr int kDelaiEcritureDiffereeMs = 100;
inline constexpr std::size_t kTailleEcritureDifferee = 64 * 1024;

// Starts the deferred mode (nothing when it runs). Its lines are written at the latest at the end of the
// process; a write error then goes to the error sink (foundation/results/puits_erreurs.h, origin "Journaux").
void DemarrerEcritureDifferee();
// Returns once every line queued before the call is written (at once in the direct mode).
void ViderJournaux();
// Writes what is queued, stops the writer thread and returns to direct writes (nothing when not deferred);
// then says the counts of lines lost not yet said (SignalerLignesPerdues).
void TerminerEcritureDifferee();
bool EcritureDifferee();

// What the writer thread does, for the tests and diagnostics: whether it sleeps, whether with a deadline (the
// delay of a batch under way) or until a line comes, and how many batches it has woken for since the start of
// the deferred mode. All false and 0 out of the deferred mode.
struct TEtatEcrivainDiffere {
    bool EnAttente = false;
    bool Echeance = false;
    std::uint64_t Reveils = 0;
};
TEtatEcrivainDiffere EtatEcrivainDiffere();

// The date as year (4 digits) "-" month (2 digits) "-" day (2 digits), as in the journals' file names.
std::string TexteDateFichier(int Annee, int Mois, int Jour);

}  // namespace journaux

// TJournalConnexion: what the link to the database server and the publication do, told in the program's
// journals with their cause, and the lines an outage repeats, capped.
//
// Journal lines (Journal: by default plateforme::JournaliserLigne, which the program sends to its log and to
// its daily errors journal, in both modes):
//   "Liaison avec le serveur de données perdue : <cause>"   the link ended (a loss, or a refusal);
//   "Publication arrêtée : <cause>"                          the publication stopped (only while it ran);
//   "Publication démarrée" / "Publication reprise"           it started (the listener runs), the first
//                                                            time / after a stop;
//   "Arrêt du programme : <cause>"                           the unattended program ends (the last cause);
//   and the other lines of the connection (Ligne), as a refused login.
// Log lines (Log: by default the program's log alone, JournaliserTexte): the state changes and the headless
// messages, which every try to connect writes again while the server is down.
//
// The cap (TLimiteurLignes, one line a minute for each line, then "<line> : <n> ligne(s) semblable(s)
// omise(s) en une minute"): a line repeated within its minute is counted, not written. The journal lines
// and the log lines have a limiter each. Vider writes the counts left at once: the publication that starts
// again (PublicationDemarree) and the state that enters publication call it first, so that what ended the
// outage is never written before the counts of what the outage repeated; the counts of the program's
// journal (ViderJournalVersPuits) go with them. The destructor writes the counts left.
//
// Causes (Cause*): the texts of this program, never a number taken from the server but the version or the
// answer of a refusal, so that the reasons stay few.
//
// Main thread only (the limiters are thread-safe; their wake-ups write from the timer's thread).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/results/limiteur_lignes.h"

class IMinuterie;

namespace cause_arret {
std::string LiaisonInterrompue();
std::string FermeeParLeServeur();
std::string FermeeParLUtilisateur();
std::string ServeurMuet();
std::string VersionRefusee(const std::string& Version);
std::string HoteRefuse();
std::string AdresseRefusee();
std::string AdresseBannie();
std::string LoginRefuse(std::uint8_t Reponse);
std::string BaseIllisible();
// The read stopped on records the replica refused, by the operator's "Non" or the setting's.
std::string LectureAbandonnee();
// The user's command "Arrêter la publication".
std::string ArretUtilisateur();
// The program's end, while it published (its own last line gives why it ends).
std::string ArretProgramme();
}  // namespace cause_arret

class TJournalConnexion {
  public:
    using TEcriture = std::function<void(const std::string& Ligne)>;

    // nullptr: the defaults above; Horloge, Minuterie: those of the cap (nullptr: the steady clock and the
    // process-wide timer).
    explicit TJournalConnexion(TEcriture Journal = nullptr, TEcriture Log = nullptr,
                               TLimiteurLignes::THorloge Horloge = nullptr, IMinuterie* Minuterie = nullptr);
    ~TJournalConnexion();
    TJournalConnexion(const TJournalConnexion&) = delete;
    TJournalConnexion& operator=(const TJournalConnexion&) = delete;

    void LiaisonPerdue(const std::string& Cause);
    // Only while the publication runs (Publie); the cause is kept for ArretProgramme.
    void PublicationArretee(const std::string& Cause);
    void PublicationDemarree();
    // Cause: the one to give; empty: the last one journaled.
    void ArretProgramme(const std::string& Cause = {});
    // The line of ArretProgramme, for an end that comes before the journal exists.
    static std::string LigneArretProgramme(const std::string& Cause);
    bool Publie() const { return publie_; }
    const std::string& DerniereCause() const { return derniereCause_; }

    void Log(const std::string& Ligne);
    // The state change's log line ("Etat client : de <name> à <name>"), capped; entering publication (30)
    // ends the outage: the counts left first, then the line.
    void EtatClient(std::uint8_t Ancien, std::uint8_t Nouveau);
    void Vider();

    // Another journal line of the connection, capped the same way.
    void Ligne(const std::string& Texte);

  private:
    TEcriture journal_, log_;
    TLimiteurLignes limiteurJournal_, limiteurLog_;
    bool publie_ = false;
    bool dejaPublie_ = false;
    std::string derniereCause_;
};

// TJournalErreursProgramme: where the program sends the errors its libraries report (the error sink,
// foundation/results/puits_erreurs.h). The program installs it at start and takes it back at its end
// (ExecuterProgramme).
//
// Each error goes
//   - to the program's log as one line "<origin> : <text>" (JournaliserTexte: stderr, which the service
//     manager keeps in the system journal), as before the program had a sink;
//   - to the daily journal "Erreurs" (journaux/Erreurs/yyyy-mm-dd.log of the program folder, THttpJournal:
//     "hh:mm:ss | <origin> : <text>", CP1252), so that an administrator finds them beside the other journals.
// A journal that cannot be written adds the reason to the log and loses nothing else. Never raises.
//
// TJournalVersPuits: for its lifetime, the journal lines of the layers below (plateforme::JournaliserLigne,
// when the user-interface services in place do not take them themselves) go to the error sink with the
// origin "Journal", so that what the link to the database server drops or refuses shows in journaux/Erreurs.
// A line repeated within its minute is counted, not written (TLimiteurLignes, one line a minute for each
// line: what every try against a server that keeps refusing writes again, as the records of a base it
// refuses at each try); ViderJournalVersPuits writes the counts at once (the destructor too).
//
// Thread-safe: errors come from any thread; the journal is written under a lock of the object's own.
#pragma once

#include <mutex>

#include "foundation/results/limiteur_lignes.h"
#include "foundation/results/puits_erreurs.h"

namespace journaux {
class THorlogeJournal;
}

class TJournalErreursProgramme : public IPuitsErreurs {
  public:
    // Horloge (not owned): the date and time of the journal; nullptr: the system's local time.
    explicit TJournalErreursProgramme(const journaux::THorlogeJournal* Horloge = nullptr)
        : horloge_(Horloge) {}
    void Recevoir(const TErreurSignalee& Erreur) override;

  private:
    const journaux::THorlogeJournal* horloge_;
    std::mutex verrou_;
};

class TJournalVersPuits {
  public:
    // Horloge, Minuterie: those of the cap (nullptr: the steady clock and the process-wide timer).
    explicit TJournalVersPuits(TLimiteurLignes::THorloge Horloge = nullptr, IMinuterie* Minuterie = nullptr);
    ~TJournalVersPuits();
    TJournalVersPuits(const TJournalVersPuits&) = delete;
    TJournalVersPuits& operator=(const TJournalVersPuits&) = delete;

  private:
    TLimiteurLignes limiteur_;
};

// The counts of the lines TJournalVersPuits left out, written at once (nothing when none is installed).
void ViderJournalVersPuits();

// TJournalErreursProgramme: where the program sends the errors its libraries report (the error sink,
// foundation/results/puits_erreurs.h). The program installs it at start and takes it back at its end
// (ExecuterProgramme).
//
// Each error goes
//   - to the program's log as one line "<origin> : <text>" (JournaliserTexte: stderr, which the service
//     manager keeps in the system journal), as before the program had a sink;
//   - to the daily journal "Erreurs" (journaux/Erreurs/yyyy-mm-dd.log of the program folder, THttpJournal:
//     "hh:mm:ss | <origin> : <text>", CP1252), so that an administrator finds them beside the other journals.
// A journal that cannot be written adds the reason to the log and loses nothing else. Never raises. The
// journal opens its file for each line: a descriptor is held in reserve from the object's construction and
// given back for the line when the process has no other left (a web server at the end of its descriptors),
// so that what is said then (the event journal's own failure among it) still reaches the journal.
//
// TJournalVersPuits: for its lifetime, the journal lines of the layers below (plateforme::JournaliserLigne,
// when the user-interface services in place do not take them themselves) go to the error sink with the
// origin "Journal", so that what the link to the database server drops or refuses shows in journaux/Erreurs.
// A line repeated within its minute is counted, not written (TLimiteurLignes, one line a minute for each
// line: what every try against a server that keeps refusing writes again, as the records of a base it
// refuses at each try); ViderJournalVersPuits writes the counts at once (the destructor too).
// The destructor takes the route back, then waits for the lines being written through it (another thread may
// be writing one); a line that reaches the route after that goes to the error sink uncapped.
//
// Thread-safe: errors come from any thread; the journal is written under a lock of the object's own.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "foundation/results/limiteur_lignes.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/limite_descripteurs.h"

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
    // Under verrou_: the line to the day's file, through the reserve when no descriptor is left.
    void Ecrire(const std::string& Ligne);
    void EcrireFichier(const std::string& Ligne);

    const journaux::THorlogeJournal* horloge_;
    std::mutex verrou_;
    plateforme::TDescripteurReserve reserve_;
};

class TJournalVersPuits {
  public:
    // Horloge, Minuterie: those of the cap (nullptr: the steady clock and the process-wide timer).
    explicit TJournalVersPuits(TLimiteurLignes::THorloge Horloge = nullptr, IMinuterie* Minuterie = nullptr);
    ~TJournalVersPuits();
    TJournalVersPuits(const TJournalVersPuits&) = delete;
    TJournalVersPuits& operator=(const TJournalVersPuits&) = delete;

  private:
    // Shared with the route handed to the platform, which a writer may still hold after the destructor.
    struct TPassage {
        std::mutex Verrou;
        std::condition_variable Libre;
        int Ecrivains = 0;      // lines being written through the cap
        bool Ouvert = true;     // false once the destructor began
    };
    TLimiteurLignes limiteur_;
    std::shared_ptr<TPassage> passage_ = std::make_shared<TPassage>();
};

// The counts of the lines TJournalVersPuits left out, written at once (nothing when none is installed).
void ViderJournalVersPuits();

// TLimiteurLignes: caps the journal lines of one kind per reason and per minute, so that a flood of bad
// input (frames, refused orders) writes a few lines and a count instead of one line each.
//
// Journaliser(Motif, Ligne, Ecrire): Motif is the reason's stable part (never a number or a name taken from
// the input, so that the reasons stay few); Ligne the whole line. The first MaxParMotif lines of a reason
// within a minute (from the first of them) are written through Ecrire; the next ones are only counted. When
// that minute is over, the summary line "<Prefixe><Motif> : <n> ligne(s) semblable(s) omise(s) en une minute"
// is written through the Ecrire of the reason's last line left out, and a later line of the reason starts a
// new minute. The summary is written when its minute ends, even when no other line comes: a wake-up of the
// timer is planned for the end of the earliest minute with lines left out (none while no line is left out),
// and a call of any reason writes the summaries of the minutes already over first. Vider writes the summaries
// of the minutes in progress at once (the end of the program) and forgets them.
//
// Lines and summaries are written in the order of the calls, outside the object's lock; thread-safe. The
// destructor cancels the planned wake-up and waits for one that runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class IMinuterie;

class TLimiteurLignes {
  public:
    using TEcriture = std::function<void(const std::string& Ligne)>;
    // Seconds of a monotonic clock.
    using THorloge = std::function<std::int64_t()>;

    // Prefixe: the summary lines' beginning (the line kind, as "Trame abandonnée : "). Horloge: nullptr for
    // the steady clock (SecondesMonotones). Minuterie (not owned, outliving the object): where the wake-ups
    // at the minutes' ends are planned, in the seconds of Horloge; nullptr for the process-wide timer, which
    // counts in the steady clock's (a clock of its own goes with a timer of its own).
    TLimiteurLignes(std::string Prefixe, int MaxParMotif, THorloge Horloge = nullptr,
                    IMinuterie* Minuterie = nullptr);
    ~TLimiteurLignes();
    TLimiteurLignes(const TLimiteurLignes&) = delete;
    TLimiteurLignes& operator=(const TLimiteurLignes&) = delete;

    void Journaliser(const std::string& Motif, const std::string& Ligne, const TEcriture& Ecrire);
    void Vider(const TEcriture& Ecrire);

    static constexpr std::int64_t kDureeFenetre = 60;

  private:
    struct TFenetre {
        std::int64_t Debut = 0;
        int Ecrites = 0;
        std::int64_t Omises = 0;
        TEcriture Sortie;  // of the last line left out: where the summary goes
    };
    struct TResume {
        TEcriture Sortie;
        std::string Ligne;
    };
    std::string Resume(const std::string& Motif, std::int64_t Omises) const;
    std::int64_t Maintenant() const;
    // Under the lock: the summaries of the minutes over at Maintenant, whose reasons are forgotten.
    void RetirerFenetresFinies(std::int64_t Maintenant, std::vector<TResume>& Resumes);
    // Under the lock: plans the wake-up at the end of the earliest minute with lines left out, or cancels it.
    void PlanifierReveil();
    // The wake-up: writes the summaries of the minutes over.
    void Reveiller();

    const std::string prefixe_;
    const int maxParMotif_;
    const THorloge horloge_;
    IMinuterie& minuterie_;
    std::mutex verrou_;
    std::map<std::string, TFenetre> fenetres_;
    std::int64_t reveilPlanifie_ = -1;  // the deadline planned; -1: none
};

// The wall clock of the journals and load logs: the local date and time of day, to the second.
//
// Journals name their files after the current date and stamp their lines with the current time; they ask a
// THorlogeJournal for both, so that tests can put them on any day and minute. HorlogeJournalSysteme is the
// process's local time (the system's time zone); it is shared and never destroyed.
#pragma once

namespace journaux {

struct TInstantLocal {
    int Annee = 0;  // four digits
    int Mois = 0;   // 1..12
    int Jour = 0;   // 1..31
    int Heure = 0;  // 0..23
    int Minute = 0;
    int Seconde = 0;
};

class THorlogeJournal {
  public:
    virtual ~THorlogeJournal() = default;
    virtual TInstantLocal Maintenant() const = 0;
};

// The system's local time.
THorlogeJournal& HorlogeJournalSysteme();

}  // namespace journaux

// TLimiteurLignes: caps the journal lines of one kind per reason and per minute, so that a flood of bad
// input (frames, refused orders) writes a few lines and a count instead of one line each.
//
// Journaliser(Motif, Ligne, Ecrire): Motif is the reason's stable part (never a number or a name taken from
// the input, so that the reasons stay few); Ligne the whole line. The first MaxParMotif lines of a reason
// within a minute (from the first of them) are written through Ecrire; the next ones are only counted. When
// that minute is over, the next call of any reason first writes, for each reason whose minute ended with
// lines left out, the summary line "<Prefixe><Motif> : <n> ligne(s) semblable(s) omise(s) en une minute",
// then starts a new minute for the reason of the call. Vider writes the summaries of the minutes in progress
// at once (the end of the program) and forgets them.
//
// Lines and summaries are written in the order of the calls, outside the object's lock; thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class TLimiteurLignes {
  public:
    using TEcriture = std::function<void(const std::string& Ligne)>;
    // Seconds of a monotonic clock.
    using THorloge = std::function<std::int64_t()>;

    // Prefixe: the summary lines' beginning (the line kind, as "Trame abandonnée : "). Horloge: nullptr for
    // the steady clock.
    TLimiteurLignes(std::string Prefixe, int MaxParMotif, THorloge Horloge = nullptr);

    void Journaliser(const std::string& Motif, const std::string& Ligne, const TEcriture& Ecrire);
    void Vider(const TEcriture& Ecrire);

    static constexpr std::int64_t kDureeFenetre = 60;

  private:
    struct TFenetre {
        std::int64_t Debut = 0;
        int Ecrites = 0;
        std::int64_t Omises = 0;
    };
    std::string Resume(const std::string& Motif, std::int64_t Omises) const;

    const std::string prefixe_;
    const int maxParMotif_;
    const THorloge horloge_;
    std::mutex verrou_;
    std::map<std::string, TFenetre> fenetres_;
};

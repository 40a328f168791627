/*
 * Limits journal lines per reason. Each reason has a window opened by its first line, and
 * Journaliser writes up to MaxParMotif lines per window and counts the rest. Ended windows turn
 * into summary lines, and a timer wake-up is kept at the earliest window end that has lines left
 * out. Each public path takes the lock, drops finished windows, updates the map and the plan, and
 * only then writes the collected lines, after the lock is released.
 */
#include "foundation/results/limiteur_lignes.h"

#include <optional>
#include <utility>

#include "foundation/services/minuterie.h"

TLimiteurLignes::TLimiteurLignes(std::string Prefixe, int MaxParMotif, THorloge Horloge,
                                 IMinuterie* Minuterie)
    : prefixe_(std::move(Prefixe)),
      maxParMotif_(MaxParMotif),
      horloge_(std::move(Horloge)),
      minuterie_(Minuterie != nullptr ? *Minuterie : MinuterieProcessus()) {}

TLimiteurLignes::~TLimiteurLignes() {
    minuterie_.Retirer(this);
}

std::string TLimiteurLignes::Resume(const std::string& Motif, std::int64_t Omises) const {
    return prefixe_ + Motif + " : " + std::to_string(Omises) +
           " ligne(s) semblable(s) omise(s) en une minute";
}

std::int64_t TLimiteurLignes::Maintenant() const {
    return horloge_ ? horloge_() : SecondesMonotones();
}

void TLimiteurLignes::RetirerFenetresFinies(std::int64_t Maintenant, std::vector<TResume>& Resumes) {
    // The map holds only the reasons of the last minute.
    for (auto it = fenetres_.begin(); it != fenetres_.end();) {
        // A window begun at 1000 is still open at 1059 and over at 1060.
        if (Maintenant - it->second.Debut < kDureeFenetre) {
            ++it;
            continue;
        }
        // A window with nothing left out vanishes without a summary.
        if (it->second.Omises > 0)
            Resumes.push_back({it->second.Sortie, Resume(it->first, it->second.Omises)});
        it = fenetres_.erase(it);
    }
}

void TLimiteurLignes::PlanifierReveil() {
    std::optional<std::int64_t> fin;
    for (const auto& [motif, f] : fenetres_)
        if (f.Omises > 0 && (!fin || f.Debut + kDureeFenetre < *fin)) fin = f.Debut + kDureeFenetre;
    // The timer is touched only when the deadline changes, not on every line.
    if (fin.value_or(-1) == reveilPlanifie_) return;
    reveilPlanifie_ = fin.value_or(-1);
    if (fin)
        minuterie_.Planifier(this, *fin, [this] { Reveiller(); });
    else
        minuterie_.Annuler(this);
}

void TLimiteurLignes::Reveiller() {
    std::vector<TResume> resumes;
    {
        std::lock_guard garde(verrou_);
        // The fired plan is consumed, so the deadline is forgotten and PlanifierReveil plans
        // again.
        reveilPlanifie_ = -1;
        RetirerFenetresFinies(Maintenant(), resumes);
        PlanifierReveil();
    }
    for (const TResume& r : resumes)
        if (r.Sortie) r.Sortie(r.Ligne);
}

void TLimiteurLignes::Journaliser(const std::string& Motif, const std::string& Ligne,
                                  const TEcriture& Ecrire) {
    std::vector<TResume> lignes;
    {
        std::lock_guard garde(verrou_);
        const std::int64_t maintenant = Maintenant();
        RetirerFenetresFinies(maintenant, lignes);
        // try_emplace keeps an existing window; a new reason starts now with zero counts.
        TFenetre& f = fenetres_.try_emplace(Motif, TFenetre{maintenant, 0, 0, nullptr}).first->second;
        if (f.Ecrites < maxParMotif_) {
            ++f.Ecrites;
            lignes.push_back({Ecrire, Ligne});
        } else {
            ++f.Omises;
            // Each omission replaces Sortie, so the summary goes through the last writer given.
            f.Sortie = Ecrire;
        }
        PlanifierReveil();
    }
    // Summaries of ended windows, gathered first, are written before this call's own line.
    for (const TResume& l : lignes)
        if (l.Sortie) l.Sortie(l.Ligne);
}

void TLimiteurLignes::Vider(const TEcriture& Ecrire) {
    std::vector<std::string> lignes;
    {
        std::lock_guard garde(verrou_);
        for (const auto& [motif, f] : fenetres_)
            if (f.Omises > 0) lignes.push_back(Resume(motif, f.Omises));
        // Every window is forgotten, including those with nothing omitted, so the counts restart;
        // PlanifierReveil then cancels the wake-up.
        fenetres_.clear();
        PlanifierReveil();
    }
    if (Ecrire)
        for (const std::string& l : lignes)
            Ecrire(l);
}

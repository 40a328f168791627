#include "foundation/results/limiteur_lignes.h"

#include <chrono>
#include <utility>

TLimiteurLignes::TLimiteurLignes(std::string Prefixe, int MaxParMotif, THorloge Horloge)
    : prefixe_(std::move(Prefixe)), maxParMotif_(MaxParMotif), horloge_(std::move(Horloge)) {}

std::string TLimiteurLignes::Resume(const std::string& Motif, std::int64_t Omises) const {
    return prefixe_ + Motif + " : " + std::to_string(Omises) +
           " ligne(s) semblable(s) omise(s) en une minute";
}

void TLimiteurLignes::Journaliser(const std::string& Motif, const std::string& Ligne,
                                  const TEcriture& Ecrire) {
    const std::int64_t maintenant = horloge_ ? horloge_()
                                             : std::chrono::duration_cast<std::chrono::seconds>(
                                                   std::chrono::steady_clock::now().time_since_epoch())
                                                   .count();
    std::vector<std::string> lignes;
    {
        std::lock_guard garde(verrou_);
        // The minutes that are over: their summaries, and they are forgotten (the map holds only the reasons
        // of the last minute).
        for (auto it = fenetres_.begin(); it != fenetres_.end();) {
            if (maintenant - it->second.Debut < kDureeFenetre) {
                ++it;
                continue;
            }
            if (it->second.Omises > 0) lignes.push_back(Resume(it->first, it->second.Omises));
            it = fenetres_.erase(it);
        }
        TFenetre& f = fenetres_.try_emplace(Motif, TFenetre{maintenant, 0, 0}).first->second;
        if (f.Ecrites < maxParMotif_) {
            ++f.Ecrites;
            lignes.push_back(Ligne);
        } else {
            ++f.Omises;
        }
    }
    if (Ecrire)
        for (const std::string& l : lignes)
            Ecrire(l);
}

void TLimiteurLignes::Vider(const TEcriture& Ecrire) {
    std::vector<std::string> lignes;
    {
        std::lock_guard garde(verrou_);
        for (const auto& [motif, f] : fenetres_)
            if (f.Omises > 0) lignes.push_back(Resume(motif, f.Omises));
        fenetres_.clear();
    }
    if (Ecrire)
        for (const std::string& l : lignes)
            Ecrire(l);
}

/*
 * Counts refused connections per address in a map keyed by the address text. Each count is handed
 * to the caller's writer once kDureeMs has passed since the address's first counted refusal, or
 * all counts at once at stop.
 */
#include "webserver/http/refus_par_adresse.h"

void TRefusParAdresse::Compter(const std::string& Adresse, std::int64_t Maintenant) {
    const auto [compte, nouveau] = comptes_.try_emplace(Adresse);
    if (nouveau) compte->second.Debut = Maintenant;
    ++compte->second.Refus;
}

void TRefusParAdresse::Relever(std::int64_t Maintenant, const TEcriture& Ecrire) {
    for (auto compte = comptes_.begin(); compte != comptes_.end();) {
        // A window still running keeps its entry.
        if (Maintenant - compte->second.Debut < kDureeMs) {
            ++compte;
            continue;
        }
        Ecrire(compte->first, compte->second.Refus);
        compte = comptes_.erase(compte);
    }
}

void TRefusParAdresse::Relever(const TEcriture& Ecrire) {
    for (const auto& [adresse, compte] : comptes_)
        Ecrire(adresse, compte.Refus);
    comptes_.clear();
}

#include "webserver/publishing/sessions/garde_mots_de_passe.h"

#include <algorithm>
#include <utility>

TGardeMotsDePasse::TGardeMotsDePasse(TReglagesGarde Reglages, THorloge Horloge)
    : reglages_(Reglages), horloge_(std::move(Horloge)) {}

bool TGardeMotsDePasse::Bloquee(const std::string& Adresse) {
    if (reglages_.MaxEchecs <= 0) return false;
    const auto it = adresses_.find(Adresse);
    if (it == adresses_.end() || it->second.BloqueeJusqua == 0) return false;
    if (horloge_() < it->second.BloqueeJusqua) return true;
    it->second.BloqueeJusqua = 0;
    it->second.Echecs.clear();
    return false;
}

void TGardeMotsDePasse::Echec(const std::string& Adresse) {
    if (reglages_.MaxEchecs <= 0 || Bloquee(Adresse)) return;
    const std::int64_t maintenant = horloge_();
    if (adresses_.size() > seuilOubli_) {
        // Forgetting costs a pass over every address: the threshold doubles with what stays, so that the cost
        // per failure stays constant.
        Oublier(maintenant);
        seuilOubli_ = std::max<std::size_t>(kSeuilOubliMin, 2 * adresses_.size());
    }
    TEtatAdresse& etat = adresses_[Adresse];
    while (!etat.Echecs.empty() && maintenant - etat.Echecs.front() >= reglages_.FenetreSecondes)
        etat.Echecs.pop_front();
    etat.Echecs.push_back(maintenant);
    if (static_cast<int>(etat.Echecs.size()) >= reglages_.MaxEchecs) {
        etat.BloqueeJusqua = maintenant + reglages_.BlocageSecondes;
        etat.Echecs.clear();
    }
}

void TGardeMotsDePasse::Oublier(std::int64_t Maintenant) {
    for (auto it = adresses_.begin(); it != adresses_.end();) {
        const TEtatAdresse& e = it->second;
        const bool vieux = e.Echecs.empty() || Maintenant - e.Echecs.back() >= reglages_.FenetreSecondes;
        if (e.BloqueeJusqua <= Maintenant && vieux)
            it = adresses_.erase(it);
        else
            ++it;
    }
}

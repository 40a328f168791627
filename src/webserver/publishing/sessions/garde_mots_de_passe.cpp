#include "webserver/publishing/sessions/garde_mots_de_passe.h"

#include <algorithm>
#include <utility>

TGardeMotsDePasse::TGardeMotsDePasse(TReglagesGarde Reglages, THorloge Horloge)
    : horloge_(std::move(Horloge)),
      adresses_(Reglages.MaxEchecs, Reglages.FenetreSecondes, Reglages.BlocageSecondes),
      comptes_(Reglages.MaxEchecsCompte, Reglages.FenetreCompteSecondes, Reglages.BlocageCompteSecondes) {}

bool TGardeMotsDePasse::Bloquee(const std::string& Adresse, const std::string& Compte) {
    const std::int64_t maintenant = horloge_();
    const bool adresse = adresses_.Bloque(Adresse, maintenant);
    const bool compte = !Compte.empty() && comptes_.Bloque(Compte, maintenant);
    return adresse || compte;
}

void TGardeMotsDePasse::Echec(const std::string& Adresse, const std::string& Compte) {
    if (Bloquee(Adresse, Compte)) return;
    const std::int64_t maintenant = horloge_();
    if (adresses_.Compter(Adresse, maintenant)) Signaler("Adresse", Adresse, adresses_);
    if (!Compte.empty() && comptes_.Compter(Compte, maintenant)) Signaler("Compte", Compte, comptes_);
}

void TGardeMotsDePasse::Signaler(const char* Quoi, const std::string& Cle, const TCompteur& Compteur) {
    if (!SurBlocage) return;
    // "bloqué" and "échecs" in CP1252.
    SurBlocage(std::string(Quoi) + " " + Cle + " bloqu\xE9" + (Quoi[0] == 'A' ? "e" : "") + " pour " +
               std::to_string(Compteur.Blocage()) + " s apr\xE8s " + std::to_string(Compteur.Max()) +
               " \xE9"
               "checs de mot de passe en " +
               std::to_string(Compteur.Fenetre()) + " s");
}

bool TGardeMotsDePasse::TCompteur::Bloque(const std::string& Cle, std::int64_t Maintenant) {
    if (max_ <= 0) return false;
    const auto it = cles_.find(Cle);
    if (it == cles_.end() || it->second.BloqueJusqua == 0) return false;
    if (Maintenant < it->second.BloqueJusqua) return true;
    it->second.BloqueJusqua = 0;
    it->second.Echecs.clear();
    return false;
}

bool TGardeMotsDePasse::TCompteur::Compter(const std::string& Cle, std::int64_t Maintenant) {
    if (max_ <= 0) return false;
    if (cles_.size() > seuilOubli_) {
        // Forgetting costs a pass over every key: the threshold doubles with what stays, so that the cost
        // per failure stays constant.
        Oublier(Maintenant);
        seuilOubli_ = std::max<std::size_t>(kSeuilOubliMin, 2 * cles_.size());
    }
    TEtat& etat = cles_[Cle];
    while (!etat.Echecs.empty() && Maintenant - etat.Echecs.front() >= fenetre_)
        etat.Echecs.pop_front();
    etat.Echecs.push_back(Maintenant);
    if (static_cast<int>(etat.Echecs.size()) < max_) return false;
    etat.BloqueJusqua = Maintenant + blocage_;
    etat.Echecs.clear();
    return true;
}

void TGardeMotsDePasse::TCompteur::Oublier(std::int64_t Maintenant) {
    for (auto it = cles_.begin(); it != cles_.end();) {
        const TEtat& e = it->second;
        const bool vieux = e.Echecs.empty() || Maintenant - e.Echecs.back() >= fenetre_;
        if (e.BloqueJusqua <= Maintenant && vieux)
            it = cles_.erase(it);
        else
            ++it;
    }
}

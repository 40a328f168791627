/*
 * Keeps the guard's failure records in two maps, one keyed by address key and one by account, each
 * entry holding recent failure times, a block end and up to eight names. Verifier and Echec take
 * the lock and read the clock once. They reach a key's state through Etat, which drops failures
 * older than the window and lifts an ended block before anything is counted. Echec adds keys
 * through Creer, which prunes stale keys once a table outgrows its threshold. Delai turns a
 * failure count into a capped, doubling wait, and Signaler hands journal lines to SurBlocage.
 */
#include "webserver/publishing/sessions/garde_mots_de_passe.h"

#include <algorithm>
#include <utility>

#include "webserver/publishing/sessions/limites_adresse.h"

TGardeMotsDePasse::TGardeMotsDePasse(TReglagesGarde Reglages, THorloge Horloge)
    : reglages_(Reglages), horloge_(std::move(Horloge)) {}

TGardeMotsDePasse::TEtat* TGardeMotsDePasse::Etat(std::map<std::string, TEtat>& Table, const std::string& Cle,
                                                  std::int64_t Maintenant) {
    const auto it = Table.find(Cle);
    if (it == Table.end()) return nullptr;
    TEtat& e = it->second;
    // An ended block wipes the failures and names as well, so the address starts again from
    // nothing rather than from the run that blocked it.
    if (e.BloqueJusqua != 0 && Maintenant >= e.BloqueJusqua) {
        e.BloqueJusqua = 0;
        e.Echecs.clear();
        e.Noms.clear();
    }
    while (!e.Echecs.empty() && Maintenant - e.Echecs.front() >= reglages_.FenetreSecondes)
        e.Echecs.pop_front();
    // Names are dropped only once a key has neither failures nor a block, so a key that is still
    // active keeps them for its journal lines.
    if (e.Echecs.empty() && e.BloqueJusqua == 0) e.Noms.clear();
    return &e;
}

TGardeMotsDePasse::TEtat& TGardeMotsDePasse::Creer(std::map<std::string, TEtat>& Table, std::size_t& Seuil,
                                                   const std::string& Cle, std::int64_t Maintenant) {
    // Pruning runs before the new key is inserted. For example, with 5000 keys past the threshold
    // of 4096 and 3000 left after pruning, the threshold becomes 6000; it never falls below
    // kSeuilOubliMin.
    if (Table.size() > Seuil) {
        // Forgetting costs a pass over every key: the threshold doubles with what stays, so that the cost
        // per failure stays constant.
        Oublier(Table, Maintenant);
        Seuil = std::max(kSeuilOubliMin, 2 * Table.size());
    }
    return Table[Cle];
}

void TGardeMotsDePasse::Oublier(std::map<std::string, TEtat>& Table, std::int64_t Maintenant) const {
    for (auto it = Table.begin(); it != Table.end();) {
        const TEtat& e = it->second;
        // A blocked key is kept until its block has ended, even when it has no failures left.
        const bool vieux = e.Echecs.empty() || Maintenant - e.Echecs.back() >= reglages_.FenetreSecondes;
        if (e.BloqueJusqua <= Maintenant && vieux)
            it = Table.erase(it);
        else
            ++it;
    }
}

std::int64_t TGardeMotsDePasse::Delai(std::size_t N) const {
    const std::int64_t plafond = std::max<std::int64_t>(reglages_.DelaiMaxSecondes, 0);
    // One typo costs nothing; then 1, 2, 4 ... s.
    if (N <= 1) return 0;
    // Capping N keeps the shift below the width of int64; with a 60 s ceiling, any N from 8 upward
    // gives the ceiling anyway.
    if (N > 40) return plafond;
    // N=2 gives 1<<0 = 1 s, N=3 gives 2 s, and N=8 gives 64, cut to the default 60.
    return std::min<std::int64_t>(plafond, std::int64_t{1} << (N - 2));
}

TAvisGarde TGardeMotsDePasse::Verifier(const std::string& Adresse, const std::string& Compte) {
    const std::lock_guard<std::mutex> verrou(verrou_);
    const std::int64_t maintenant = horloge_();
    TEtat* adresse = Etat(adresses_, CleAdresse(Adresse), maintenant);
    if (adresse == nullptr) return {};
    if (adresse->BloqueJusqua != 0) return {TVerdictGarde::Bloque, adresse->BloqueJusqua - maintenant};
    // An address that has not failed is always let in.
    if (adresse->Echecs.empty()) return {};
    std::int64_t jusqua = 0;
    // With MaxEchecs 0 the address's own delay is skipped and only the account's delay below can
    // slow it.
    if (reglages_.MaxEchecs > 0) jusqua = adresse->Echecs.back() + Delai(adresse->Echecs.size());
    const std::size_t libres = static_cast<std::size_t>(std::max(reglages_.EchecsCompteSansDelai, 0));
    if (!Compte.empty() && libres > 0) {
        const TEtat* compte = Etat(comptes_, Compte, maintenant);
        if (compte != nullptr && compte->Echecs.size() > libres)
            jusqua = std::max(jusqua, compte->Echecs.back() + Delai(compte->Echecs.size() - libres + 1));
    }
    if (jusqua > maintenant) return {TVerdictGarde::Ralenti, jusqua - maintenant};
    return {};
}

void TGardeMotsDePasse::Echec(const std::string& Adresse, const std::string& Compte) {
    const std::lock_guard<std::mutex> verrou(verrou_);
    const std::int64_t maintenant = horloge_();
    const std::string cle = CleAdresse(Adresse);
    TEtat* existant = Etat(adresses_, cle, maintenant);
    // A blocked address returns here, so neither the address nor the account counts this failure.
    if (existant != nullptr && existant->BloqueJusqua != 0) return;
    TEtat& adresse = existant != nullptr ? *existant : Creer(adresses_, seuilAdresses_, cle, maintenant);
    const std::string nom = Compte.empty() ? std::string() : Nom(Compte);
    adresse.Echecs.push_back(maintenant);
    if (!nom.empty()) AjouterNom(adresse.Noms, nom);
    if (reglages_.MaxEchecs > 0 && adresse.Echecs.size() >= static_cast<std::size_t>(reglages_.MaxEchecs)) {
        adresse.BloqueJusqua = maintenant + reglages_.BlocageSecondes;
        // "bloquée", "après", "échecs" in CP1252.
        Signaler("Adresse " + cle +
                 " bloqu\xE9"
                 "e pour " +
                 std::to_string(reglages_.BlocageSecondes) + " s apr\xE8s " +
                 std::to_string(adresse.Echecs.size()) +
                 " \xE9"
                 "checs de mot de passe en " +
                 std::to_string(reglages_.FenetreSecondes) + " s" +
                 (adresse.Noms.empty() ? std::string() : " (comptes : " + Liste(adresse.Noms) + ")"));
        // After the block is set the window restarts empty; Verifier answers Bloque from
        // BloqueJusqua alone.
        adresse.Echecs.clear();
    }
    if (Compte.empty()) return;
    TEtat* compteExistant = Etat(comptes_, Compte, maintenant);
    TEtat& compte =
        compteExistant != nullptr ? *compteExistant : Creer(comptes_, seuilComptes_, Compte, maintenant);
    compte.Echecs.push_back(maintenant);
    AjouterNom(compte.Noms, Adresse);
    const std::size_t libres = static_cast<std::size_t>(std::max(reglages_.EchecsCompteSansDelai, 0));
    // Past the delay's ceiling more times change nothing: the list stays short.
    while (compte.Echecs.size() > libres + 64)
        compte.Echecs.pop_front();
    // The line is written when the count reaches exactly libres+1; later failures leave it above
    // that, so the line is not repeated until the list empties and fills again.
    if (libres > 0 && compte.Echecs.size() == libres + 1)
        Signaler("Compte " + nom + " : " + std::to_string(compte.Echecs.size()) +
                 " \xE9"
                 "checs de mot de passe en " +
                 std::to_string(reglages_.FenetreSecondes) + " s (adresses : " + Liste(compte.Noms) +
                 ") ; les essais des adresses en \xE9"
                 "chec sont ralentis");
}

std::string TGardeMotsDePasse::Nom(const std::string& Compte) const {
    std::string nom = NomCompte ? NomCompte(Compte) : std::string();
    return nom.empty() ? Compte : nom;
}

void TGardeMotsDePasse::Signaler(const std::string& Texte) const {
    if (SurBlocage) SurBlocage(Texte);
}

// A name already listed moves to the end, so the list keeps the kNomsMax most recent distinct
// names and drops the oldest.
void TGardeMotsDePasse::AjouterNom(std::vector<std::string>& Noms, const std::string& Nom) {
    const auto it = std::find(Noms.begin(), Noms.end(), Nom);
    if (it != Noms.end()) Noms.erase(it);
    Noms.push_back(Nom);
    if (Noms.size() > kNomsMax) Noms.erase(Noms.begin());
}

std::string TGardeMotsDePasse::Liste(const std::vector<std::string>& Noms) {
    std::string l;
    for (const std::string& n : Noms)
        l += (l.empty() ? "" : ", ") + n;
    return l;
}

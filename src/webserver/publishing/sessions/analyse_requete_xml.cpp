#include "webserver/publishing/sessions/analyse_requete_xml.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "foundation/text/code_page_erreur.h"
#include "webserver/crypto/charge_session.h"
#include "webserver/publishing/sessions/lire_decimal.h"
#include "webserver/xml/velhttp_chaine.h"

// ---- Objet_SessionXML
// ---------------------------------------------------------------------------------------

bool Objet_SessionXML::EstLibre(std::int64_t Maintenant, std::int64_t DelaiOuverture) const {
    const std::int64_t inactivite = Maintenant - derniereActivite_;
    return libre_ || inactivite > kDureeInactiviteMax || (appels_ <= 1 && inactivite > DelaiOuverture);
}

bool Objet_SessionXML::Authentifiee() const {
    return !libre_ && utilisateur_ != nullptr && utilisateur_->Authentifie();
}

void Objet_SessionXML::Reinitialiser(std::int64_t Maintenant,
                                     const std::function<std::string(int)>& GenerateurCles,
                                     const std::string& Adresse, const std::string& Cle) {
    libre_ = false;
    appels_ = 0;
    dernierNumeroOrdre_ = 0;
    derniereActivite_ = Maintenant;
    cle1_ = GenerateurCles(16);
    cle2_ = GenerateurCles(16);
    cle3_ = GenerateurCles(16);
    adresse_ = Adresse;
    cle_ = Cle;
    utilisateur_.reset();
}

void Objet_SessionXML::Liberer() {
    libre_ = true;
    utilisateur_.reset();
    appels_ = 0;
}

std::string Objet_SessionXML::ProchainNumeroOrdre(bool AvecCle, std::int64_t Maintenant) {
    std::string ordre;
    AjouterNumeroOrdre(ordre, dernierNumeroOrdre_ + 1, AvecCle);
    ++dernierNumeroOrdre_;
    derniereActivite_ = Maintenant;
    return ordre;
}

void Objet_SessionXML::AjouterNumeroOrdre(std::string& Sortie, std::uint32_t Numero, bool AvecCle) const {
    char texte[16];
    const auto fin = std::to_chars(texte, texte + sizeof texte, Numero).ptr;
    AjouterChargeSession(Sortie, std::string_view(texte, static_cast<std::size_t>(fin - texte)),
                         AvecCle ? std::string_view(cle1_) : std::string_view(), 1);
}

bool Objet_SessionXML::VerifierNumeroOrdre(std::string_view Texte, bool AvecCle1) {
    std::string decode;
    try {
        decode = DechiffrerChargeSession(Texte, AvecCle1 ? cle1_ : cle3_, 1);
    } catch (const EConvertError&) {
        return false;
    }
    const std::uint32_t n = TexteEnCardinal(decode);
    if (!(n > dernierNumeroOrdre_ && n < dernierNumeroOrdre_ + 10u)) return false;
    dernierNumeroOrdre_ = n;
    return true;
}

std::string Objet_SessionXML::Cadrer(std::string_view Reponse, bool AvecCle, bool Coder,
                                     std::int64_t Maintenant) {
    // One string: the slot number, "##", the next order number, "&&" and the answer, each coded in place.
    std::string r;
    r.reserve(32 + 74 + (Coder ? 42 + 2 * (Reponse.size() + 17) : Reponse.size()));
    char numero[16];
    r.append(numero,
             static_cast<std::size_t>(std::to_chars(numero, numero + sizeof numero, numero_).ptr - numero));
    r += "##";
    AjouterNumeroOrdre(r, dernierNumeroOrdre_ + 1, AvecCle);
    r += "&&";
    if (Coder)
        AjouterChargeSession(r, Reponse, AvecCle ? std::string_view(cle1_) : std::string_view(), 2);
    else
        r += Reponse;
    // Counted once the answer is framed: a coding failure leaves the slot as it was.
    ++appels_;
    ++dernierNumeroOrdre_;
    derniereActivite_ = Maintenant;
    return r;
}

std::string Objet_SessionXML::TraiterRequete(std::string_view Cryptage, std::string_view Parametre,
                                             std::string_view NomDeFonction, std::string_view NumeroOrdre,
                                             const std::string& Adresse, TServicesSessionsXml& Services) {
    const std::int64_t maintenant = Services.Horloge();
    derniereActivite_ = maintenant;
    try {
        if (appels_ == 0 || utilisateur_ == nullptr || !utilisateur_->Authentifie()) {
            if (appels_ == 0 || utilisateur_ == nullptr) {
                // A slot opens with its parameters only: another function reaching a slot not yet opened (a
                // page whose own session gave way, calling the slot given meanwhile to another page) is refused
                // as such, never answered with nothing in it, which a page would read as an empty list.
                if (NomDeFonction != kFonctionOuverture) return erreur_.Repondre();
                utilisateur_ =
                    std::make_unique<Objet_SessionutilisateurXML>(numero_, cle1_, cle2_, cle3_, Services);
            }
            // Only the opener received key 3 (in the answer of the opening call): every later call proves it
            // with its order number, which also refuses a replayed call.
            else if (!VerifierNumeroOrdre(NumeroOrdre, false))
                return {};
            const std::string charge = DechiffrerChargeSession(Parametre, "", 2);
            if (charge.empty()) return erreur_.Repondre();
            const std::string reponse = utilisateur_->ExecuterFonction(NomDeFonction, charge, Adresse, false);
            return Cadrer(reponse, false, true, maintenant);
        }
        if (!VerifierNumeroOrdre(NumeroOrdre, true)) return {};
        const bool aucun = Cryptage == "Aucun";
        const bool aes = Cryptage == "AES";
        std::string decode;
        if (!aucun) decode = DechiffrerChargeSession(Parametre, cle1_, aes ? 1 : 2);
        const std::string_view charge = aucun ? Parametre : std::string_view(decode);
        if (charge.empty()) return erreur_.Repondre();
        const std::string reponse = utilisateur_->ExecuterFonction(NomDeFonction, charge, Adresse, aes);
        return Cadrer(reponse, true, !aucun, maintenant);
    } catch (const EConvertError&) {
        return erreur_.Repondre();
    } catch (const EDOMParseError&) {
        return erreur_.Repondre();
    }
}

// ---- Objet_AnalyseRequeteXML
// --------------------------------------------------------------------------------

namespace {

std::int64_t SecondesStables() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Objet_AnalyseRequeteXML::Objet_AnalyseRequeteXML(TComposeursXml Composeurs, ISourceRessourcesWeb* Ressources,
                                                 TBufferRequetesTorvendalique* Buffer,
                                                 TReglagesSessionsXml Reglages, THorloge Horloge,
                                                 TGenerateurCles GenerateurCles)
    : horloge_(Horloge ? std::move(Horloge) : THorloge(SecondesStables)),
      generateurCles_(GenerateurCles ? std::move(GenerateurCles) : TGenerateurCles(GenererCleAleatoire)),
      reglages_(Reglages),
      garde_(Reglages.Garde, horloge_),
      ouverturesAdresse_(Reglages.OuverturesParMinuteAdresse),
      ouverturesPrefixe_(Reglages.OuverturesParMinutePrefixe) {
    services_.Composeurs = std::move(Composeurs);
    services_.Ressources = Ressources;
    services_.Buffer = Buffer;
    services_.Garde = &garde_;
    services_.Horloge = horloge_;
    for (std::int32_t i = 0; i < kNombreSessions; ++i)
        sessions_[i] = std::make_unique<Objet_SessionXML>(i + 1);
}

Objet_AnalyseRequeteXML::~Objet_AnalyseRequeteXML() = default;

bool Objet_AnalyseRequeteXML::Libre(const Objet_SessionXML& S, std::int64_t Maintenant) const {
    return S.enCours_ == 0 && S.EstLibre(Maintenant, reglages_.DelaiOuvertureSecondes);
}

std::int32_t Objet_AnalyseRequeteXML::AllouerSession(const std::string& Adresse) {
    const std::lock_guard<std::mutex> verrou(verrou_);
    return AllouerSessionVerrouille(Adresse);
}

std::int32_t Objet_AnalyseRequeteXML::AllouerSessionVerrouille(const std::string& Adresse) {
    const std::int64_t maintenant = Maintenant();
    const std::string cle = CleAdresse(Adresse);
    const std::string prefixe = ClePrefixe(Adresse);
    if (!ouverturesAdresse_.Disponible(cle, maintenant) ||
        !ouverturesPrefixe_.Disponible(prefixe, maintenant))
        return 0;
    // At its limit, the key's own least recently used session that may give way makes room.
    std::int32_t cede = 0;
    if (reglages_.MaxSessionsParAdresse > 0) {
        const auto it = creneauxParCle_.find(cle);
        int vivantes = 0;
        std::int64_t plusAncienne = 0;
        if (it != creneauxParCle_.end()) {
            for (const std::int32_t n : it->second.Creneaux) {
                const Objet_SessionXML& s = *sessions_[n - 1];
                if (Libre(s, maintenant)) continue;
                ++vivantes;
                // A session whose call is under way is in use: it does not give way.
                if (s.enCours_ == 0 && !s.Authentifiee() &&
                    (cede == 0 || s.DerniereActivite() < plusAncienne)) {
                    cede = n;
                    plusAncienne = s.DerniereActivite();
                }
            }
        }
        if (vivantes < reglages_.MaxSessionsParAdresse)
            cede = 0;
        else if (cede == 0)
            return 0;
    }
    if (cede == 0) {
        std::int32_t n = derniereAllouee_;
        for (std::int32_t essai = 0; essai < kNombreSessions - 1; ++essai) {
            n = n % (kNombreSessions - 1) + 1;  // 1 .. 9999, the successor of 9999 being 1
            if (Libre(*sessions_[n - 1], maintenant)) {
                cede = n;
                break;
            }
        }
    }
    if (cede == 0) cede = CreneauCede(cle);
    if (cede == 0) return 0;
    ouverturesAdresse_.Prendre(cle, maintenant);
    ouverturesPrefixe_.Prendre(prefixe, maintenant);
    return Donner(cede, Adresse, cle, maintenant);
}

std::int32_t Objet_AnalyseRequeteXML::CreneauCede(const std::string& Cle) const {
    // Every slot is live, so each key's list holds exactly its live slots and the prefix counts are exact.
    const auto demandeur = creneauxParCle_.find(Cle);
    const std::size_t siennes = demandeur != creneauxParCle_.end() ? demandeur->second.Creneaux.size() : 0;
    std::vector<const TCreneauxCle*> ecartes;
    for (;;) {
        const TCreneauxCle* choisi = nullptr;
        int prefixeChoisi = 0;
        for (const auto& [cle, c] : creneauxParCle_) {
            // Only a larger holder than the newcomer gives way.
            if (c.Creneaux.size() <= siennes ||
                std::find(ecartes.begin(), ecartes.end(), &c) != ecartes.end())
                continue;
            const int p = creneauxParPrefixe_.at(c.Prefixe);
            if (choisi == nullptr || p > prefixeChoisi ||
                (p == prefixeChoisi && c.Creneaux.size() > choisi->Creneaux.size())) {
                choisi = &c;
                prefixeChoisi = p;
            }
        }
        if (choisi == nullptr) return 0;
        std::int32_t ancienne = 0;
        for (const std::int32_t n : choisi->Creneaux) {
            const Objet_SessionXML& s = *sessions_[n - 1];
            if (s.enCours_ == 0 && !s.Authentifiee() &&
                (ancienne == 0 || s.DerniereActivite() < sessions_[ancienne - 1]->DerniereActivite()))
                ancienne = n;
        }
        if (ancienne != 0) return ancienne;
        ecartes.push_back(choisi);  // every one of its sessions authenticated
    }
}

std::int32_t Objet_AnalyseRequeteXML::Donner(std::int32_t Numero, const std::string& Adresse,
                                             const std::string& Cle, std::int64_t Maintenant) {
    Objet_SessionXML& s = *sessions_[Numero - 1];
    if (s.EstDonnee()) Retirer(Numero);
    s.Reinitialiser(Maintenant, generateurCles_, Adresse, Cle);
    TCreneauxCle& c = creneauxParCle_[Cle];
    if (c.Creneaux.empty()) c.Prefixe = ClePrefixe(Adresse);
    c.Creneaux.push_back(Numero);
    ++creneauxParPrefixe_[c.Prefixe];
    derniereAllouee_ = Numero;
    return Numero;
}

void Objet_AnalyseRequeteXML::Retirer(std::int32_t Numero) {
    Objet_SessionXML& s = *sessions_[Numero - 1];
    if (s.compte_ != 0) {
        const auto compte = creneauxParCompte_.find(s.compte_);
        if (compte != creneauxParCompte_.end()) {
            std::vector<std::int32_t>& liste = compte->second;
            const auto pos = std::find(liste.begin(), liste.end(), Numero);
            if (pos != liste.end()) {
                *pos = liste.back();
                liste.pop_back();
            }
            if (liste.empty()) creneauxParCompte_.erase(compte);
        }
        s.compte_ = 0;
    }
    const auto it = creneauxParCle_.find(s.CleLimites());
    if (it == creneauxParCle_.end()) return;
    std::vector<std::int32_t>& liste = it->second.Creneaux;
    const auto pos = std::find(liste.begin(), liste.end(), Numero);
    if (pos == liste.end()) return;
    *pos = liste.back();
    liste.pop_back();
    const auto prefixe = creneauxParPrefixe_.find(it->second.Prefixe);
    if (--prefixe->second == 0) creneauxParPrefixe_.erase(prefixe);
    if (liste.empty()) creneauxParCle_.erase(it);
}

void Objet_AnalyseRequeteXML::TenirCompte(Objet_SessionXML& S, bool Authentifiee, std::int32_t Compte,
                                          bool Repondu) {
    if (reglages_.SessionsParCompte <= 0) return;
    if (S.compte_ == 0) {
        if (!Authentifiee || Compte == 0 || !S.EstDonnee()) return;
        S.compte_ = Compte;
        S.utiliseeDepuisConnexion_ = false;
        creneauxParCompte_[Compte].push_back(S.Numero());
    } else if (Repondu) {
        S.utiliseeDepuisConnexion_ = true;
    }
    std::vector<std::int32_t>& liste = creneauxParCompte_[S.compte_];
    if (liste.size() <= static_cast<std::size_t>(reglages_.SessionsParCompte)) return;
    const std::int64_t maintenant = Maintenant();
    for (;;) {
        std::size_t vivantes = 0;
        std::int32_t cede = 0;
        for (const std::int32_t n : liste) {
            const Objet_SessionXML& s = *sessions_[n - 1];
            if (Libre(s, maintenant)) continue;
            ++vivantes;
            if (n == S.Numero() || s.enCours_ != 0) continue;
            // An orphan (no call answered since its login) before any working session; then the least
            // recently used.
            const Objet_SessionXML* c = cede != 0 ? sessions_[cede - 1].get() : nullptr;
            if (c == nullptr || (c->utiliseeDepuisConnexion_ && !s.utiliseeDepuisConnexion_) ||
                (c->utiliseeDepuisConnexion_ == s.utiliseeDepuisConnexion_ &&
                 s.DerniereActivite() < c->DerniereActivite()))
                cede = n;
        }
        if (vivantes <= static_cast<std::size_t>(reglages_.SessionsParCompte) || cede == 0) return;
        Retirer(cede);
        sessions_[cede - 1]->Liberer();
        // The list is the same vector while the account holds S.
    }
}

int Objet_AnalyseRequeteXML::SessionsVivantes(const std::string& Adresse) const {
    const std::lock_guard<std::mutex> verrou(verrou_);
    const auto it = creneauxParCle_.find(CleAdresse(Adresse));
    if (it == creneauxParCle_.end()) return 0;
    const std::int64_t maintenant = Maintenant();
    int n = 0;
    for (const std::int32_t c : it->second.Creneaux)
        if (!Libre(*sessions_[c - 1], maintenant)) ++n;
    return n;
}

std::string Objet_AnalyseRequeteXML::TraiterAppelFonction(const std::string& Adresse,
                                                          std::string_view Session, std::string_view Cryptage,
                                                          std::string_view Parametre,
                                                          std::string_view NomDeFonction,
                                                          std::string_view NumeroOrdre,
                                                          std::int32_t* SessionTraitee) {
    return TraiterAppelFonction(Adresse, LireDecimal(Session), Cryptage, Parametre, NomDeFonction,
                                NumeroOrdre, SessionTraitee);
}

std::string Objet_AnalyseRequeteXML::TraiterAppelFonction(
    const std::string& Adresse, std::int64_t Session, std::string_view Cryptage, std::string_view Parametre,
    std::string_view NomDeFonction, std::string_view NumeroOrdre, std::int32_t* SessionTraitee) {
    if (Session < 0 || Session > kNombreSessions) return erreur_.Repondre();
    std::int32_t numero = static_cast<std::int32_t>(Session);
    {
        // Routing, under the bookkeeping's lock: the slot is marked in use before its lock is taken, so that
        // nobody gives it again while the call waits for it or runs.
        const std::lock_guard<std::mutex> verrou(verrou_);
        if (numero == 0) {
            // Only an opening call opens a session: any other one without a session (a page whose opening was
            // refused and that goes on) is refused, and takes neither a slot nor one of its address's openings.
            if (NomDeFonction != Objet_SessionXML::kFonctionOuverture) {
                if (SessionTraitee != nullptr) *SessionTraitee = 0;
                return erreur_.Repondre();
            }
            numero = AllouerSessionVerrouille(Adresse);
            if (numero == 0) {
                if (SessionTraitee != nullptr) *SessionTraitee = 0;
                return erreur_.Repondre();
            }
        } else if (!sessions_[numero - 1]->EstDonnee()) {
            return erreur_.Repondre();
        }
        ++sessions_[numero - 1]->enCours_;
    }
    if (SessionTraitee != nullptr) *SessionTraitee = numero;
    Objet_SessionXML& session = *sessions_[numero - 1];
    bool premierRefuse = false;
    // The call ends on every path, an exception of a composer included.
    struct TFinAppel {
        Objet_AnalyseRequeteXML& Analyse;
        Objet_SessionXML& Session;
        const bool& PremierRefuse;
        const bool& Authentifiee;
        const std::int32_t& Compte;
        const bool& Repondu;
        ~TFinAppel() {
            const std::lock_guard<std::mutex> verrou(Analyse.verrou_);
            // A first call answered by the error answer: the number never reached the client (unless
            // another call already waits on it: that one finds the slot as it is).
            if (--Session.enCours_ == 0 && PremierRefuse && Session.EstDonnee()) {
                Analyse.Retirer(Session.Numero());
                Session.Liberer();
                return;
            }
            Analyse.TenirCompte(Session, Authentifiee, Compte, Repondu);
        }
    };
    bool authentifiee = false;
    std::int32_t compte = 0;
    bool repondu = false;
    TFinAppel fin{*this, session, premierRefuse, authentifiee, compte, repondu};
    const std::lock_guard<std::mutex> appel(session.appel_);
    const std::uint32_t appelsAvant = session.NombreAppels();
    std::string reponse =
        session.TraiterRequete(Cryptage, Parametre, NomDeFonction, NumeroOrdre, Adresse, services_);
    premierRefuse = appelsAvant == 0 && session.NombreAppels() == 0;
    // A call the session answered (a refused order number or payload is none: its page may not hold the
    // session key).
    repondu = session.NombreAppels() > appelsAvant;
    // Read under the slot's lock: its account is counted when the call ends.
    authentifiee = session.Authentifiee();
    if (authentifiee) compte = session.Utilisateur()->NumeroRessource();
    return reponse;
}

std::string Objet_AnalyseRequeteXML::RepondrePageCommune(std::string_view Parametre) const {
    return pageCommune_.Repondre(Parametre);
}

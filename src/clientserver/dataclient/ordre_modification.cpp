#include "clientserver/dataclient/ordre_modification.h"

#include <cstring>
#include <memory>

#include "clientserver/codec/octets_le.h"
#include "clientserver/data/custom_net_donnee.h"
#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/application_reseau.h"
#include "clientserver/dataclient/ks_client_donnees.h"

namespace {

bool baseChargee = false;
std::int32_t indiceBase = 0;
TCrochetApresOrdre crochet;
TKsClientDonnees* clientRequetes = nullptr;

inline constexpr std::uint32_t kTailleEnteteOrdreModif = 9;

// Restores the client's show-wait byte when the request ends, whatever way.
struct TAttenteRequete {
    TAttenteRequete(TKsClientDonnees& C, std::uint8_t Valeur) : c(C), avant(C.AfficherAttenteRequete) {
        c.AfficherAttenteRequete = Valeur;
    }
    ~TAttenteRequete() { c.AfficherAttenteRequete = avant; }
    TKsClientDonnees& c;
    std::uint8_t avant;
};

}  // namespace

bool BaseChargee() {
    return baseChargee;
}
void SetBaseChargee(bool Valeur) {
    baseChargee = Valeur;
}
std::int32_t IndiceBaseCourante() {
    return indiceBase;
}
void SetIndiceBaseCourante(std::int32_t Indice) {
    indiceBase = Indice;
}
void DefinirCrochetApresOrdre(TCrochetApresOrdre Crochet) {
    crochet = std::move(Crochet);
}

bool AppliquerOrdreModification(const std::uint8_t* Donnees, std::uint32_t Taille) {
    if (!baseChargee) return false;
    if (Donnees == nullptr || Taille < kTailleEnteteOrdreModif) return false;
    const std::uint32_t tailleArticle = Taille - kTailleEnteteOrdreModif;
    if (tailleArticle > static_cast<std::uint32_t>(kTailleMaxArticleOrdre)) return false;
    if (Donnees[0] > GM_Suppression) return false;
    auto ordre = std::make_unique<TypeOrdreModification>();
    ordre->Genre = static_cast<TypeGenreModif>(Donnees[0]);
    ordre->NumeroTable = octets_le::LireI32(Donnees + 1);
    ordre->NumeroArticle = octets_le::LireI32(Donnees + 5);
    if (tailleArticle > 0) std::memcpy(ordre->Article, Donnees + kTailleEnteteOrdreModif, tailleArticle);
    TNetBase* base = NetBaseParIndice(indiceBase);
    if (base == nullptr || ordre->NumeroTable < 0 || ordre->NumeroTable >= base->NombreTables()) return false;
    TCustomNetTable* table = base->GetDonnee(ordre->NumeroTable);
    if (table == nullptr) return false;
    TErreur* resultat = table->AppliquerModification(*ordre);
    if (crochet) crochet(resultat);
    return true;
}

void DefinirClientRequetes(TKsClientDonnees* Client) {
    clientRequetes = Client;
}
TKsClientDonnees* ClientRequetes() {
    return clientRequetes;
}

std::uint8_t EnvoyerRequeteAuServeur(std::uint32_t Requete, std::int32_t Parametre, std::int32_t Longueur,
                                     const void* Donnees, std::uint8_t AfficherAttente, void* Reponse,
                                     std::uint32_t Capacite) {
    if (clientRequetes == nullptr || clientRequetes->RequeteEnAttente() || Longueur < 0) return 0;
    TAttenteRequete attente(*clientRequetes, AfficherAttente);
    return clientRequetes->RequeteAuServeur(Requete, static_cast<std::uint32_t>(Parametre), Reponse,
                                            Reponse != nullptr ? Capacite : 0, Donnees,
                                            static_cast<std::uint32_t>(Longueur));
}

std::uint8_t EnvoyerRequeteAuServeurAvecReponse(std::uint32_t Requete, std::int32_t Parametre,
                                                std::int32_t Longueur, const void* Donnees,
                                                std::uint8_t AfficherAttente,
                                                std::vector<std::uint8_t>& Reponse) {
    Reponse.clear();
    if (clientRequetes == nullptr || clientRequetes->RequeteEnAttente() || Longueur < 0) return 0;
    TAttenteRequete attente(*clientRequetes, AfficherAttente);
    return clientRequetes->RequeteAuServeurAvecReponse(Requete, static_cast<std::uint32_t>(Parametre),
                                                       Reponse, Donnees,
                                                       static_cast<std::uint32_t>(Longueur));
}

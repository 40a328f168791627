/*
 * Applies incoming modification orders to a table of the current net base, and forwards client
 * requests to the server, all through file-level state set by the setters below. An order is a
 * byte buffer laid out as a genre byte, a little-endian 32-bit table number, a 32-bit article
 * number, then the article's bytes. AppliquerOrdreModification checks, in order, that the base is
 * loaded, the header, the genre, the base, the table and the article size, then hands a
 * TypeOrdreModification to the table. Each refusal is logged through a limiter keyed by reason.
 * The request senders need DefinirClientRequetes first and refuse while a request is pending.
 */
#include "clientserver/dataclient/ordre_modification.h"

#include <cstring>
#include <memory>

#include "clientserver/codec/octets_le.h"
#include "clientserver/data/custom_net_donnee.h"
#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/application_reseau.h"
#include "clientserver/dataclient/ks_client_donnees.h"
#include "foundation/results/erreur.h"
#include "foundation/results/limiteur_lignes.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/interface_utilisateur.h"

namespace {

// While false, AppliquerOrdreModification returns false at once and logs nothing.
bool baseChargee = false;
// Index given to NetBaseParIndice for every order.
std::int32_t indiceBase = 0;
// Called with the table's result after each order that reaches a table, even when that result is
// null or not an error.
TCrochetApresOrdre crochet;
// Set by DefinirClientRequetes; while null, both senders return 0 without sending.
TKsClientDonnees* clientRequetes = nullptr;

// One genre byte plus two 4-byte numbers, read at offsets 0, 1 and 5.
inline constexpr std::uint32_t kTailleEnteteOrdreModif = 9;

// Restores the client's show-wait byte when the request ends, whatever way.
struct TAttenteRequete {
    // The old value is saved before the new one is written, so the destructor puts it back on
    // every exit path.
    TAttenteRequete(TKsClientDonnees& C, std::uint8_t Valeur) : c(C), avant(C.AfficherAttenteRequete) {
        c.AfficherAttenteRequete = Valeur;
    }
    ~TAttenteRequete() { c.AfficherAttenteRequete = avant; }
    TKsClientDonnees& c;
    std::uint8_t avant;
};

// Gives the log a name for the genre byte; any value it doesn't know gets the generic text.
const char* TexteOperation(std::uint8_t Genre) {
    switch (Genre) {
        case GM_Creation:
            return "cr\xE9"
                   "ation";
        case GM_Modification:
            return "modification";
        case GM_Suppression:
            return "suppression";
        default:
            return "op\xE9"
                   "ration inconnue";
    }
}

// The refused orders' lines, per reason and minute.
constexpr int kRefusParMotifEtMinute = 10;
// Created on the first call and never freed, so every caller shares one limiter and its counts.
TLimiteurLignes& LimiteurRefus() {
    static auto* limiteur = new TLimiteurLignes(
        "Ordres de modification refus\xE9"
        "s : ",
        kRefusParMotifEtMinute);
    return *limiteur;
}

// "Ordre de modification refusé : table <number> (<name>), article <number>, <operation> : <reason>", in
// the program's code page whatever the reason's; Motif: the reason's stable part, the key of the cap.
void JournaliserRefus(const std::uint8_t* Donnees, std::uint32_t Taille, const std::string& Table,
                      const std::string& Raison, const std::string& Motif) {
    std::string ligne = "Ordre de modification refus\xE9 : ";
    // The numbers are read only from a full header; a 5-byte buffer logs just its size, "5
    // octets".
    if (Taille >= kTailleEnteteOrdreModif) {
        ligne += "table " + std::to_string(octets_le::LireI32(Donnees + 1));
        if (!Table.empty()) ligne += " (" + Table + ")";
        ligne += ", article " + std::to_string(octets_le::LireI32(Donnees + 5)) + ", " +
                 TexteOperation(Donnees[0]);
    } else {
        ligne += std::to_string(Taille) + " octets";
    }
    // Refusals sharing a Motif share one cap, so for example every table's "article trop court"
    // lines count together.
    LimiteurRefus().Journaliser(Motif, ligne + " : " + TexteErreurCp1252(Raison),
                                [](const std::string& l) { plateforme::JournaliserLigne(l); });
}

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

bool CrochetApresOrdreDefini() {
    return static_cast<bool>(crochet);
}

bool AppliquerOrdreModification(const std::uint8_t* Donnees, std::uint32_t Taille) {
    // An order that arrives before the base is loaded is ignored rather than logged as refused.
    if (!baseChargee) return false;
    if (Donnees == nullptr || Taille < kTailleEnteteOrdreModif) {
        // A null buffer is passed with size 0, so JournaliserRefus never reads its header.
        JournaliserRefus(Donnees, Donnees == nullptr ? 0 : Taille, {}, "ordre tronqu\xE9",
                         "ordre tronqu\xE9");
        return false;
    }
    // Only genre bytes up to GM_Suppression are accepted.
    if (Donnees[0] > GM_Suppression) {
        JournaliserRefus(Donnees, Taille, {}, "genre d'ordre " + std::to_string(Donnees[0]) + " inconnu",
                         "genre d'ordre inconnu");
        return false;
    }
    const std::int32_t numeroTable = octets_le::LireI32(Donnees + 1);
    TNetBase* base = NetBaseParIndice(indiceBase);
    if (base == nullptr) {
        JournaliserRefus(Donnees, Taille, {}, "aucune base d'indice " + std::to_string(indiceBase),
                         "aucune base");
        return false;
    }
    // With 3 tables, only numbers 0 to 2 pass.
    if (numeroTable < 0 || numeroTable >= base->NombreTables()) {
        JournaliserRefus(Donnees, Taille, {},
                         "la base n'a que " + std::to_string(base->NombreTables()) + " tables",
                         "table hors de la base");
        return false;
    }
    TCustomNetTable* table = base->GetDonnee(numeroTable);
    if (table == nullptr) {
        JournaliserRefus(Donnees, Taille, {}, "table absente", "table absente");
        return false;
    }
    // Cannot wrap, since Taille is at least 9 here; a 41-byte order gives 32 article bytes.
    const std::uint32_t tailleArticle = Taille - kTailleEnteteOrdreModif;
    // Bounds the later memcpy into ordre->Article.
    if (tailleArticle > static_cast<std::uint32_t>(kTailleMaxArticleOrdre)) {
        JournaliserRefus(Donnees, Taille, table->Nom,
                         "article de " + std::to_string(tailleArticle) + " octets (au plus " +
                             std::to_string(kTailleMaxArticleOrdre) + ")",
                         "article trop long");
        return false;
    }
    // A creation or a modification whose record is shorter than the table's would fill the missing fields
    // with zeros: refused, the stored article kept. A longer record gives its first bytes, as documented.
    if (Donnees[0] != GM_Suppression && tailleArticle < static_cast<std::uint32_t>(table->TailleArticle)) {
        JournaliserRefus(Donnees, Taille, table->Nom,
                         "article de " + std::to_string(tailleArticle) + " octets (la table en attend " +
                             std::to_string(table->TailleArticle) + ")",
                         "article trop court");
        return false;
    }
    auto ordre = std::make_unique<TypeOrdreModification>();
    ordre->Genre = static_cast<TypeGenreModif>(Donnees[0]);
    ordre->NumeroTable = numeroTable;
    ordre->NumeroArticle = octets_le::LireI32(Donnees + 5);
    // A deletion may carry no article; nothing is copied then.
    if (tailleArticle > 0) std::memcpy(ordre->Article, Donnees + kTailleEnteteOrdreModif, tailleArticle);
    // True from here on means the order reached the table, not that the table accepted it; only an
    // error result is logged.
    TErreur* resultat = table->AppliquerModification(*ordre);
    if (resultat != nullptr && resultat->EstErreur())
        JournaliserRefus(Donnees, Taille, table->Nom, TErreur::TexteAvecCauses(resultat),
                         "refus de la table " + table->Nom);
    if (crochet) crochet(resultat);
    return true;
}

// Hands the limiter's held lines to the platform log, through the same sink as JournaliserRefus.
void ViderJournalOrdresRefuses() {
    LimiteurRefus().Vider([](const std::string& l) { plateforme::JournaliserLigne(l); });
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
    // A return of 0 also covers a missing client, a request already in flight, or a negative
    // length.
    if (clientRequetes == nullptr || clientRequetes->RequeteEnAttente() || Longueur < 0) return 0;
    // The client's show-wait byte holds AfficherAttente only for this request.
    TAttenteRequete attente(*clientRequetes, AfficherAttente);
    // With no response buffer, the capacity is passed as 0 so the client writes nothing.
    return clientRequetes->RequeteAuServeur(Requete, static_cast<std::uint32_t>(Parametre), Reponse,
                                            Reponse != nullptr ? Capacite : 0, Donnees,
                                            static_cast<std::uint32_t>(Longueur));
}

std::uint8_t EnvoyerRequeteAuServeurAvecReponse(std::uint32_t Requete, std::int32_t Parametre,
                                                std::int32_t Longueur, const void* Donnees,
                                                std::uint8_t AfficherAttente,
                                                std::vector<std::uint8_t>& Reponse) {
    // Emptied first, so every refused call returns an empty response.
    Reponse.clear();
    if (clientRequetes == nullptr || clientRequetes->RequeteEnAttente() || Longueur < 0) return 0;
    TAttenteRequete attente(*clientRequetes, AfficherAttente);
    return clientRequetes->RequeteAuServeurAvecReponse(Requete, static_cast<std::uint32_t>(Parametre),
                                                       Reponse, Donnees,
                                                       static_cast<std::uint32_t>(Longueur));
}

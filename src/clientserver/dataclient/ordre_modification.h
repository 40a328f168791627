// The routines through which the rest of the system applies the server's modification orders to the
// replica and sends requests to the server over the registered data client.
//
// AppliquerOrdreModification(Donnees, Taille): the data of one CM_ENVOYER_ORDRE_MODIF (kind u8 at 0, table
// number i32 at 1, article number i32 at 5, the network record from 9 on). Nothing happens while the base
// is not marked loaded (BaseChargee: orders before the first load are dropped). Refused, with nothing
// changed and no hook called: an order shorter than 9 bytes, a kind other than 0, 1, 2, a record over 2048
// bytes, a table number the base of the current index (IndiceBaseCourante, 0 by default) lacks, no base, a
// creation or modification whose record is shorter than the table's (its missing fields would become zeros).
// Otherwise the table's AppliquerModification runs (an absent article is ignored there) and the after-apply
// hook (when installed) gets its result (a temporary result: the collector frees it). Answers whether the
// order reached a table. Every refusal, and every error the table answers, writes one journal line
// "Ordre de modification refusé : table N (name), article A, <operation> : <reason>" (the name once the table
// is found; plateforme::JournaliserLigne), at most 10 a minute for each reason, the rest counted in a summary
// line (foundation/results/limiteur_lignes.h); an order dropped before the first load writes none.
//
// EnvoyerRequeteAuServeur / EnvoyerRequeteAuServeurAvecReponse: the result byte of
// TKsClient::RequeteAuServeur (AvecReponse) on the registered data client (DefinirClientRequetes); 0 when
// none is registered or a request already waits. The show-wait byte is the data client's
// AfficherAttenteRequete while the request runs (its OnPreRequeteAuServeur / OnPostRequeteAuServeur read it).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class TErreur;
class TKsClientDonnees;

// The flag the client data module sets once the base stream has been read and clears when the base closes.
bool BaseChargee();
void SetBaseChargee(bool Valeur);

// The base index the orders apply to.
std::int32_t IndiceBaseCourante();
void SetIndiceBaseCourante(std::int32_t Indice);

// The after-apply hook: the result of AppliquerModification (nullptr on success).
using TCrochetApresOrdre = std::function<void(TErreur* Resultat)>;
void DefinirCrochetApresOrdre(TCrochetApresOrdre Crochet);
bool CrochetApresOrdreDefini();

bool AppliquerOrdreModification(const std::uint8_t* Donnees, std::uint32_t Taille);
// Writes the summary lines of the refused orders' minutes in progress and forgets them.
void ViderJournalOrdresRefuses();

// The data client of the request routines (not owned; nullptr to unregister).
void DefinirClientRequetes(TKsClientDonnees* Client);
TKsClientDonnees* ClientRequetes();

// Reponse/Capacite: where the answer's data goes (nullptr/0: dropped).
std::uint8_t EnvoyerRequeteAuServeur(std::uint32_t Requete, std::int32_t Parametre, std::int32_t Longueur,
                                     const void* Donnees, std::uint8_t AfficherAttente,
                                     void* Reponse = nullptr, std::uint32_t Capacite = 0);
std::uint8_t EnvoyerRequeteAuServeurAvecReponse(std::uint32_t Requete, std::int32_t Parametre,
                                                std::int32_t Longueur, const void* Donnees,
                                                std::uint8_t AfficherAttente,
                                                std::vector<std::uint8_t>& Reponse);

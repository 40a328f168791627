// What the system does with the user base: the operations sent to the database server (never applied
// locally: the server answers every client with the changed record), the preparation of an edited server
// profile, the free port of a new server profile, and the queries on the current user.
//
// Operations (each False when no connection is registered or it is not active, without sending anything;
// otherwise the success byte of CM_REPONDRE_ORDRE_UTIL, waited for without a time limit through the TCP
// client's nested wait). A creation that succeeds positions its table on the number the answer gives (the
// server has pushed the new row's record before answering). A refused operation changes nothing locally.
//
// The connection (DefinirCommunicationBaseUtilisateur: the data client's TCP communication), the operation
// user code (at most 3 characters, initially the supervisor code) and the connected server-profile number
// are process-wide; the client data module (TFicheNetClient) registers the connection and the profile and
// resets all three (ReinitialiserOperationsUtilisateurs) at its creation and destruction.
//
// Queries: the user table's current row is the current user. They save and restore the current rows of the
// tables they walk, except UtilisateurEstAdministrateurDuServeur, which leaves the server-profile table on
// the connected server profile. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clientserver/userbase/base_utilisateurs.h"

class TCommunicationTcpClient;

void DefinirCommunicationBaseUtilisateur(TCommunicationTcpClient* Communication);
// The registered connection while it is active, else nullptr.
TCommunicationTcpClient* ClientBaseUtilisateur();
void DefinirCodeUtilisateurOperation(std::string_view Code);
std::string CodeUtilisateurOperation();
void DefinirProfilServeurConnecte(std::int32_t Numero);
std::int32_t ProfilServeurConnecte();
void ReinitialiserOperationsUtilisateurs();

// Operations. The deletions take the current row, or the row of a number (False, nothing sent, when the
// replica has no row of that number); a deletion by number moves no table's current row.
bool CreerUtilisateur(TBaseUtilisateurs& Base, std::string_view Code);
// The creation alone: the new user's number in Numero (when given); positions nothing.
bool EnvoyerCreationUtilisateur(std::string_view Code, std::uint32_t* Numero = nullptr);
bool ModifierUtilisateur(const TUtilisateur& Utilisateur);
bool SupprimerUtilisateur(TBaseUtilisateurs& Base);
bool SupprimerUtilisateur(TBaseUtilisateurs& Base, std::int32_t Numero);
bool CreerProfilUtilisateur(TBaseUtilisateurs& Base, std::string_view Nom);
bool ModifierProfilUtilisateur(const std::uint8_t* Ligne80);
bool SupprimerProfilUtilisateur(TBaseUtilisateurs& Base);
bool CreerProfilServeur(TBaseUtilisateurs& Base, const std::uint8_t* Ligne664);
// The creation alone: the new profile's number in Numero (when given); positions nothing.
bool EnvoyerCreationProfilServeur(const std::uint8_t* Ligne664, std::uint32_t* Numero = nullptr);
// Sends the row prepared against the stored profile of the same number (PreparerProfilServeur, read
// without a position); a number that is not stored sends the row as it is.
bool ModifierProfilServeur(TBaseUtilisateurs& Base, const std::uint8_t* Ligne664);
bool SupprimerProfilServeur(TBaseUtilisateurs& Base);
bool SupprimerProfilServeur(TBaseUtilisateurs& Base, std::int32_t Numero);
bool CreerAffectationUtilisateur(TBaseUtilisateurs& Base, const std::uint8_t* Ligne20);
bool ModifierAffectationUtilisateur(const std::uint8_t* Ligne20);
bool SupprimerAffectationUtilisateur(TBaseUtilisateurs& Base);
bool SupprimerAffectationUtilisateur(TBaseUtilisateurs& Base, std::int32_t Numero);
// Creates the assignment, or modifies it when its user profile differs; True without sending anything
// when it already has that user profile. Moves no table's current row.
bool AffecterUtilisateurProfilServeur(TBaseUtilisateurs& Base, std::int32_t Utilisateur,
                                      std::int32_t ProfilUtilisateur, std::int32_t ProfilServeur);

// New rows: a user profile of kind 1 with every right but right 0 (FE then 31 times FF), no automatic
// disconnection, delay 900, mark 1; a server profile zero but the flags 374, 375 and 656 (1) and an empty
// reserved block.
void InitialiserProfilUtilisateur(std::uint8_t* Ligne80);
void InitialiserProfilServeur(std::uint8_t* Ligne664);

// Prepares the edited row Edite before it is sent, against the stored row Stocke of the same number: the
// number, the reserved block and the 28 bytes at 620 from the stored row; while the stored base is loaded,
// its workstation name and the merged address (a loopback stored address replaced by AdresseLocale, the
// first IPv4 address of the local host name, in network order; the edited row takes it when its own address
// equals it or is all zero); while published, its port text, name and base path; while not loaded, the flag
// byte at 377; the edited row's published flag cleared when its path is empty or its loaded flag clear.
void PreparerProfilServeur(const std::uint8_t* Stocke, std::uint8_t* Edite, std::uint32_t AdresseLocale);
// The first IPv4 address to which the local host name resolves (network order), 0 when none.
std::uint32_t AdresseIPv4HoteLocal();

// A port for a new server profile: the default when there is none; else one above the highest port in use
// (from 49152), or, when 65535 is taken, one below the lowest (from 49153 up), or the first port from the
// lowest up whose decimal text no profile uses; 0 when none is free. A port text that is not a number
// counts as the port of the TCP service of that name. The current row is kept.
std::uint16_t CalculerPortLibreProfilServeur(TBaseUtilisateurs& Base, std::uint16_t PortParDefaut);
// The same over a list of port texts.
std::uint16_t CalculerPortLibre(const std::vector<std::string>& Ports, std::uint16_t PortParDefaut);
// The name of the server profile numbered Numero, empty when there is none.
std::string LireNomProfilServeur(TBaseUtilisateurs& Base, std::int32_t Numero);

// Queries.
bool UtilisateurEstSuperviseur(TBaseUtilisateurs& Base);
bool UtilisateurEstInvite(TBaseUtilisateurs& Base);
bool UtilisateurEstAdministrateurProfilServeur(TBaseUtilisateurs& Base, std::int32_t ProfilServeur);
bool UtilisateurAccedeProfilServeur(TBaseUtilisateurs& Base, std::int32_t ProfilServeur);
bool UtilisateurEstAdministrateur(TBaseUtilisateurs& Base);
bool UtilisateurEstAdministrateurDuServeur(TBaseUtilisateurs& Base, std::string_view Code);
bool UtilisateurAutoriseAdministration(TBaseUtilisateurs& Base);
bool UtilisateurAutoriseAdministrationParIdentifiant(TBaseUtilisateurs& Base, std::string_view Identifiant);
bool UtilisateurAffecte(TBaseUtilisateurs& Base);
// The same queries on a user row read without a position (TBaseUtilisateurs::UtilisateurLu...): they move
// no table's current row; a nil row is no user.
bool UtilisateurEstSuperviseur(const std::uint8_t* Utilisateur);
bool UtilisateurEstAdministrateurProfilServeur(const TBaseUtilisateurs& Base, const std::uint8_t* Utilisateur,
                                               std::int32_t ProfilServeur);
bool UtilisateurAutoriseAdministration(const std::uint8_t* Utilisateur);
bool UtilisateurAffecte(const TBaseUtilisateurs& Base, const std::uint8_t* Utilisateur);
// 0, 1 or 2; kGenreProfilAucun (3) when the current user reaches that server profile through no profile.
std::uint8_t GenreProfilUtilisateurSurProfilServeur(TBaseUtilisateurs& Base, std::int32_t ProfilServeur);
// The same for a user row read without a position (a nil row: kGenreProfilAucun); moves no table's row.
std::uint8_t GenreProfilUtilisateurSurProfilServeur(TBaseUtilisateurs& Base, const std::uint8_t* Utilisateur,
                                                    std::int32_t ProfilServeur);
bool ProfilUtilisateurEstAdministrateur(TBaseUtilisateurs& Base);
bool ProfilUtilisateurNonAffecte(TBaseUtilisateurs& Base);

// The user base that the database-server test peer serves, read from the user scenario JSON written by the
// sample-base writer (tools/basegen/sorties.h gives the schema), and the wire records built from it.
//
// Texts are UTF-8 in the JSON and CP1252 on the wire (a character outside CP1252 becomes '?').
// Optional fields the peer adds to a user: "texteAcces" (the access text of the authentication key, empty =
// the sentinel). Missing fields take the defaults of a new row; a file that is not JSON, or whose arrays hold
// something else than objects, throws std::runtime_error naming the file.
//
// Wire records (little-endian; a "string" is an Int32 length then the characters; a holder text is the
// holder's serial form, a u32 length then its scrambled bytes):
//   user (CM_ENVOYER_UTILISATEUR)   i32 number, name, code and identifier as TLogin texts, the password as a
//                                   TMotDePasse text, i8 password modifiable, string text, i8 may administer
//   user profile (CM_ENVOYER_PROFIL_UTIL)  i32 number, name as a TLogin text, u16 kind, 256 bytes (byte n is
//                                   1 when right n is granted, n = 1..255; byte 0 is 0), i8 automatic
//                                   disconnection, i32 delay
//   server profile (CM_ENVOYER_PROFIL_SRV)  664 bytes: 0 number, 4 name (33), 37 port (31), 68 path (256),
//                                   324 workstation (31), 356 sockaddr_in (family u16 LE, port and address in
//                                   network order), 372 loaded, 373 published, 374 and 375 = 1, 656 = 1
//   assignment (CM_ENVOYER_AFFECTATION_UTIL)  20 bytes: number, server profile, user profile, user, 16 mark 1
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dbpeer {

struct TUtilisateurScenario {
    std::int32_t Numero = 0;
    std::string Code;         // CP1252
    std::string Nom;          // CP1252
    std::string Identifiant;  // CP1252
    std::string MotDePasse;   // CP1252, clear
    std::string TexteAcces;   // CP1252, clear
    bool MotDePasseModifiable = false;
    std::string Texte;  // CP1252
    bool PeutAdministrer = false;
    std::uint8_t ResultatLogin = 0;  // TypeResultatReponseLogin, LoginOk
    std::uint8_t StatutLogin = 0;    // TypeStatutConnection, AutoriseModif
};

struct TProfilUtilisateurScenario {
    std::int32_t Numero = 0;
    std::string Nom;
    std::uint8_t Genre = 1;
    std::array<std::uint8_t, 32> Droits{};
    bool DeconnexionAutomatique = false;
    std::int32_t Delai = 900;
};

struct TProfilServeurScenario {
    std::int32_t Numero = 0;
    std::string Nom, Port, Chemin, Poste, Adresse;
    bool Chargee = false, Publiee = false;
};

struct TAffectationScenario {
    std::int32_t Numero = 0, ProfilServeur = 0, ProfilUtilisateur = 0, Utilisateur = 0;
};

struct TScenario {
    std::string Base;
    std::vector<TUtilisateurScenario> Utilisateurs;
    std::vector<TProfilUtilisateurScenario> ProfilsUtilisateurs;
    std::vector<TProfilServeurScenario> ProfilsServeurs;
    std::vector<TAffectationScenario> Affectations;
};

TScenario LireScenario(const std::string& Chemin);
TScenario LireScenarioTexte(const std::string& Json, const std::string& Origine = "scenario");

// The tests' scenario: users KXF "Superviseur" (identifier "superviseur", password "secret", may administer,
// answered LoginOk/AutoriseModif), HWK "Invité" ("invite", empty password, LoginOk/AutoriseConsult) and BLO
// "Bloqué" ("bloque", "x", answered UtilisateurDejaLogue/NonAutorise); user profile 1 "Administration"
// (kind 0, every right but 0, automatic disconnection after 600 s); server profile 5 "Principal" (port
// "49300", path "C:\Bases\ESSAI.SMP", workstation "POSTE1" at 127.0.0.1, loaded); assignment 9 (server
// profile 5, user profile 1, user 1).
TScenario ScenarioEssai();

std::vector<std::uint8_t> EnregistrementUtilisateur(const TUtilisateurScenario& U);
// The identifier of a new user of that code: the code in lower case, followed by 2, 3, ... when another user
// has it (compared without regard to case).
std::string IdentifiantLibre(const std::vector<TUtilisateurScenario>& Utilisateurs, const std::string& Code);
// Applies a user's record as CM_MODIFIER_UTILISATEUR carries it (scrambled serialisation) to the user of its
// number: name, code, identifier, password, flags and text. False (nothing changed) for a record that cannot
// be read or a number no user has.
bool MettreAJourUtilisateur(std::vector<TUtilisateurScenario>& Utilisateurs, const std::uint8_t* Donnees,
                            std::uint32_t Taille);
std::vector<std::uint8_t> EnregistrementProfilUtilisateur(const TProfilUtilisateurScenario& P);
std::vector<std::uint8_t> EnregistrementProfilServeur(const TProfilServeurScenario& P);
std::vector<std::uint8_t> EnregistrementAffectation(const TAffectationScenario& A);

// UTF-8 to CP1252 and back.
std::string VersCP1252(const std::string& Utf8);
std::string DepuisCP1252(const std::string& Octets);

}  // namespace dbpeer

// The user rights: a user profile's 256-bit set (TypeEnsembleAutorisations, bit n in byte n div 8 at bit
// n mod 8; bit 0 unused) and the 42 Booleans (bytes 0 or 1) that the profile window and the web server work
// on, Boolean i standing for bit kBitsAutorisations[i].
//
// Masks: modification, bits 1 to 33 and 50 to 54; consultation, bits 50 to 54 and 100 to 103. The default
// rights (no current user profile): every bit but bit 0.
//
// AutorisationsVersBooleens widens a set without bit 54 (written before the detailed rights existed): bits 6
// to 23, 26, 30, 31, 32, 54 and 103 are added, then 27 and 33 when bit 1 is set, 24 and 25 when bit 2 is.
// BooleensVersAutorisations adds the bit of every Boolean at 1 to the empty set.
//
// Over the user base (clientserver/userbase; its tables' current rows are the current user, user profile
// and assignment):
//   EnregistrerAutorisationsProfil: the Booleans as the current user profile's rights, sent to the server
//     (ModifierProfilUtilisateur); the server's answer; False without a current profile. The local row is
//     left as it is (the server sends the changed record back).
//   LireAutorisationsUtilisateur: the current profile's rights (the default rights when none), masked by
//     the modification mask (no profile, kind 0 or 1) or the consultation mask (kind 2), then converted.
//   AutorisationsUtilisateurSurServeur: for the supervisor, the rights of the profile named as the
//     translation of "GroupeUtilisateursAdministration", else the modification mask; for another user, the
//     rights of the profile of its assignment on the connected server profile (ProfilServeurConnecte), else
//     the modification mask. The current user-profile and assignment rows are kept.
//   AutorisationsUtilisateurConnecte(Base, Code): Code empty (no one logged in): the modification mask; a
//     user of that code: AutorisationsUtilisateurSurServeur for that user; an unknown code: the consultation
//     mask. The current user row is kept.
// The process-wide context (DefinirContexteAutorisations: the user base and the source of the logged-in
// user code) serves AutorisationsUtilisateurConnecte() and the ten single-right queries; without a base
// (unset, a fault of the program's wiring) they refuse every right, and the first refusal after the context
// was last set or cleared is reported to the error sink (origin "Autorisations").
// ContexteAutorisationsDefini: whether a base is set. BrancherAutorisations(Fiche) makes it the client data
// module's user base and logged-in code (the module must outlive it, or DebrancherAutorisations runs first).
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TBaseUtilisateurs;
class TFicheNetClient;

using TypeEnsembleAutorisations = std::array<std::uint8_t, 32>;
inline constexpr int kNombreBooleensAutorisations = 42;
using TypeBooleensAutorisations = std::array<std::uint8_t, kNombreBooleensAutorisations>;

inline constexpr std::array<int, kNombreBooleensAutorisations> kBitsAutorisations{
    1,  2,  3,  4,  5,  100, 102, 101, 50, 51, 52, 53, 6,  7,  8,  9,   10, 11, 12, 13, 14,
    15, 16, 17, 18, 19, 20,  21,  22,  23, 24, 25, 26, 27, 33, 28, 103, 29, 30, 31, 32, 54};

bool BitAutorisation(const TypeEnsembleAutorisations& Ensemble, int Bit);
void AjouterBitAutorisation(TypeEnsembleAutorisations& Ensemble, int Bit);

const TypeEnsembleAutorisations& MasqueAutorisationsModification();
const TypeEnsembleAutorisations& MasqueAutorisationsConsultation();
const TypeEnsembleAutorisations& AutorisationsParDefaut();

void BooleensVersAutorisations(const TypeBooleensAutorisations& Booleens,
                               TypeEnsembleAutorisations& Ensemble);
void AutorisationsVersBooleens(const TypeEnsembleAutorisations& Ensemble,
                               TypeBooleensAutorisations& Booleens);

bool EnregistrerAutorisationsProfil(TBaseUtilisateurs& Base, const TypeBooleensAutorisations& Booleens);
void LireAutorisationsUtilisateur(TBaseUtilisateurs& Base, TypeBooleensAutorisations& Booleens);
// The same from a user-profile row read without a position (TBaseUtilisateurs::ProfilUtilisateurLu);
// nullptr reads as no current profile.
void LireAutorisationsProfil(const std::uint8_t* Profil, TypeBooleensAutorisations& Booleens);
void AutorisationsUtilisateurSurServeur(TBaseUtilisateurs& Base, TypeBooleensAutorisations& Booleens);
void AutorisationsUtilisateurConnecte(TBaseUtilisateurs& Base, std::string_view Code,
                                      TypeBooleensAutorisations& Booleens);

// The access of the connection (AppliquerModeConnexion, from the login answer and the exclusive mode):
// modification allowed (the default) or consultation; in consultation AutorisationsUtilisateurConnecte()
// keeps only the rights of the consultation mask.
void AppliquerModeConnexion(bool Modification);
bool ModeConnexionModification();

void DefinirContexteAutorisations(TBaseUtilisateurs* Base, std::function<std::string()> CodeConnecte);
bool ContexteAutorisationsDefini();
void AutorisationsUtilisateurConnecte(TypeBooleensAutorisations& Booleens);
void BrancherAutorisations(TFicheNetClient& Fiche);
void DebrancherAutorisations();

// Booleans 12, 15, 18, 20, 21, 23, 27, 29, 32 and 40 of AutorisationsUtilisateurConnecte().
bool AutorisationCreerMatieres();
bool AutorisationCreerEnseignants();
bool AutorisationCreerDiplomes();
bool AutorisationModifierDiplomes();
bool AutorisationCreerTDOptions();
bool AutorisationModifierTDOptions();
bool AutorisationCreerSalles();
bool AutorisationModifierSalles();
bool AutorisationModifierCours();
bool AutorisationModifierCursus();

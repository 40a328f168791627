// What the resources table needs from the other units of the model, as replaceable routines that those units
// install when they are built (each unset routine has the default stated beside it; tests install their
// own). Kept in one place so that the resources unit links without them.
//
// Rights of the connected user, read from the user rights (AutorisationsUtilisateurConnecte, by the index of
// the 42 Booleans): 15 create teachers, 18 create diplomas, 21 create TD and options, 27 create rooms, 29
// modify rooms.
//
// The web password of a teacher created here is chosen by the setting "MotDePasseNouvelEnseignant" under
// "Software\Ombrelys\Ressources" (machine scope of the settings store): "nom" its name (the default, also
// for any other value), "aucun" none, "aleatoire" 12 random letters and digits.
// DefinirMotDePasseNouvelEnseignant sets it for the process instead (the store is then no longer read).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

inline constexpr std::int32_t kDroitCreerEnseignants = 15;
inline constexpr std::int32_t kDroitCreerDiplomes = 18;
inline constexpr std::int32_t kDroitCreerTDEtOptions = 21;
inline constexpr std::int32_t kDroitCreerSalles = 27;
inline constexpr std::int32_t kDroitModifierSalles = 29;

// The base flags and parameters the resources read (operation codes of the base parameters).
inline constexpr std::uint32_t kDrapeauServiceSelonStatut = 0x80010e00;
inline constexpr std::uint32_t kParametreServiceParDefaut = 0x80010201;
inline constexpr std::uint32_t kParametreDetailService5 = 0x80010203;
inline constexpr std::uint32_t kDrapeauAjoutDomaineRessource = 0x80010401;
inline constexpr std::uint32_t kParametreEffectifCalcule = 0x80010500;
inline constexpr std::uint32_t kParametreEffectifSaisiPrioritaire = 0x80010600;

// The values A to G of a teacher status, its ratio and its record number.
struct TValeursStatut {
    std::uint32_t Enregistrement = 0;
    std::int32_t A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0;
    double Ratio = 0.0;
};

enum class TypeMotDePasseNouvelEnseignant : std::uint8_t { Nom, Aucun, Aleatoire };

struct TServicesRessources {
    // Set by DefinirMotDePasseNouvelEnseignant; unset: the settings store's value.
    std::optional<TypeMotDePasseNouvelEnseignant> MotDePasseNouvelEnseignant;
};

TServicesRessources& ServicesRessources();

inline constexpr const char* kCleReglagesRessources = "Software\\Ombrelys\\Ressources";
inline constexpr const char* kReglageMotDePasseNouvelEnseignant = "MotDePasseNouvelEnseignant";
TypeMotDePasseNouvelEnseignant MotDePasseNouvelEnseignantDeTexte(const std::string& Valeur);
void DefinirMotDePasseNouvelEnseignant(const std::string& Valeur);

// The password a teacher named Nom gets at its creation here, by the setting.
std::string MotDePasseInitialEnseignant(const std::string& Nom);

// The service wrappers with their defaults.
bool AutorisationRessources(std::int32_t Droit);
// The connected user's 3-character code: the curricula's (curricula::CodeUtilisateurConnecte, the code the
// data client identified with, empty without one).
std::string CodeUtilisateurConnecteRessources();
// A base flag / parameter by its code, read from the base parameters (0x80010e00 OptionCFA, 0x80010401
// AjoutSemainesRessources; 0x80010500 / 0x80010600 the head-count bytes, the Int32 codes by value; any other
// code False / 0).
bool DrapeauBaseRessources(std::uint32_t Code);
// The status that carries the default flag, read from the statuses table; False when none.
bool StatutParDefautRessources(TValeursStatut& Statut);
// The status whose ratio x 10000 is nearest to Cible (only one closer than Cible is taken, the first wins
// ties, an exact match ends the search), without changing the default flag; 0 when none.
std::uint32_t StatutLePlusProcheRessources(std::int32_t Cible);
std::string TexteCiviliteRessources(std::uint32_t Civilite);
std::int32_t ParametreBaseRessources(std::uint32_t Code);

// The links between parts (".LPP", table 22, unit VelLiensPartie): symmetric links between parts, options
// and diplomas of different families, each stored twice, as (A, B) and (B, A).
//
// Row (TypeArticleLienPartie, 16 bytes): Numero; Valeur (byte); RessourceA, RessourceB (record numbers in
// .RES). Keys: 1 (RessourceA, RessourceB) unsigned unique; 2 (RessourceB, RessourceA); 3 Numero.
// Network record (12 bytes): +0 A's Numero, +4 B's, +8 Valeur (Int32, its low byte kept). Reading refuses a
// record whose A or B is unknown.
//
// Operations: 0x802f0000 ReinitialiserLiensPartie (request mode only); 0x802f0101 CreerLienPartie;
// 0x802f0203 ModifierValeurLienPartie; 0x802f0302 SupprimerLienPartie. Each request carries 12 bytes: the
// Numero of A and B, then the value (the forcer flag for a delete) as Int32. Creating and deleting need
// right 20 when a diploma is involved and right 23 when a part or an option is.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "clientserver/data/custom_net_donnee.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/resources/unite_ligne.h"

struct TypeArticleLienPartie {
    std::int32_t Numero;
    std::uint8_t Valeur;
    std::uint8_t Inutilise[3];
    std::uint32_t RessourceA;
    std::uint32_t RessourceB;
};
static_assert(sizeof(TypeArticleLienPartie) == 16);

inline constexpr std::int32_t kIndiceTableLiensPartie = 22;

// The rights of the connected user read here (by index of the user rights, through the resources'
// AutorisationRessources): link diplomas, link parts and options.
inline constexpr std::int32_t kDroitLierDiplomes = 20;
inline constexpr std::int32_t kDroitLierParties = 23;

inline constexpr TypeCodeTraitement kReinitialiserLiensPartie = CodeTraitement(kFamilleLiensParties, 0, 0);
inline constexpr TypeCodeTraitement kCreerLienPartie = CodeTraitement(kFamilleLiensParties, 1, 1);
inline constexpr TypeCodeTraitement kModifierValeurLienPartie = CodeTraitement(kFamilleLiensParties, 2, 3);
inline constexpr TypeCodeTraitement kSupprimerLienPartie = CodeTraitement(kFamilleLiensParties, 3, 2);

struct ULienPartie : TRoutinesUnite<ULienPartie, TypeArticleLienPartie, kIndiceTableLiensPartie> {
    static inline std::int32_t TailleNet = 12;
    static constexpr std::int32_t NombreCles = 3;
    static constexpr std::int32_t CleNumero = 3;

    static void Creer();
    static void Declarer();
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
};

// The record store's position stack of the table.
void SauverLienPartieCourant();
void RestaurerLienPartieCourant();

void ReinitialiserLiensPartie();
bool CreerLienPartie(std::uint32_t A, std::uint32_t B, std::int32_t Valeur);
bool ModifierValeurLienPartie(std::uint32_t A, std::uint32_t B, std::int32_t Valeur);
bool SupprimerLienPartie(std::uint32_t A, std::uint32_t B, bool Forcer);
// True when (A, B) or (B, A) exists; Valeur its value, 0 when none.
bool LienPartieExiste(std::uint32_t A, std::uint32_t B, std::int32_t& Valeur);
// 0 when A and B can be linked; 1 kinds that cannot be linked; 2 a diploma and its own part or option, or
// both in one group; 3 a course of A conflicts with B; 4 A or B absent, or A = B.
std::int32_t CompatibiliteLienPartie(std::uint32_t A, std::uint32_t B);
// The resources B linked from Ressource (B = Ressource and absent rows skipped), current in turn; with
// MemeDiplome those under the same RessourceDeRattachement, with AutreDiplome those under another; True
// stops. The current rows of the links and the resources are restored.
bool ParcourirLiensPartie(std::uint32_t Ressource, const std::function<bool()>& Action, bool MemeDiplome,
                          bool AutreDiplome);
// The record numbers B of the links (Ressource, B), in key 1 order.
std::vector<std::uint32_t> LiensDeRessource(std::uint32_t Ressource);

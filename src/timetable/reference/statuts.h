// .STP, the teacher statuses (table 15, family 25), and the status parameters (family 03).
//
// Row (71 bytes): 0 number i32; 4 name (short string of 30); 35 A, 39 B, 43 C, 47 D (i32); 51 default flag
// (byte); 52 E, 56 F, 60 G (i32); 64 week set (7 bytes). Row clear: E 3500, the weeks 1 to 41, the rest 0.
// Keys: 1 number (non-unique); 2 name (unique, ComparerChaineCourte 31); 3 default flag (non-unique).
//
// Network record by base version: before 3.1.6 48 bytes and before 5.0.3 68 bytes, both: name (31), A at
// 32, B at 36, D at 40, default flag at 44 (reading: C 0, E 3500, F and G the values the base's preferences
// block carried, StatutsPreferences().AnciennesValeurs, the weeks 1 to 41); from 5.0.3 72 bytes: name, A at
// 32, B 36, C 40, D 44, flag 48, E 52, F 56, G 60, the week set at 64 (an empty stored set reads as 1 to 41).
//
// Operations: ReinitialiserStatuts (0x80250000; local: the six default statuses, then, when none carries
// the default flag, the one whose ratio x 10000 is closest to 4887 becomes the default); CreerStatut
// (0x80250100, 44 bytes: name (31) and a padding byte, A, B, D; the reply's number made current; False when
// the name is present); DefinirStatutDefaut (0x80250205, parameter the current row's number, data the flag).
// ChoisirStatutDefaut(Enregistrement): the flag cleared on the status carrying it, set on that row;
// ChoisirStatutParRatio(Cible): the status whose ratio x 10000 is closest to Cible (an exact match ends the
// search) made the default. RatioStatut: (A - B - C - D) / B of the current status, 0 when B <= 0;
// ValeurSelonRatio(Valeur): Valeur x that ratio, rounded.
//
// Status parameters (process-wide): 0x80030000 flag of the window (Boolean), 0x80030001 first place,
// 0x80030002 last place, 0x80030003 length in places (i32), 0x80030004 a byte value, 29 by default, whose
// setting also sets the flag to (value != 0); its value is the one the preferences block's record holds
// (StatutsPreferences().Statut0004, which the block's reader fills). Setters: unchanged value -> False,
// nothing pushed; request data: the flag and 0x80030004 one byte; the places as the request's 32-bit
// parameter. ExecuterRequeteStatuts is family 03's executor of server-pushed requests (requete_parametres.h).
// NormaliserParametresStatut(AvecValeurs, PlacesParJour, PlacesParHeure): the normalisation of the window.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "clientserver/data/net_xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"

namespace champs_statut {
inline constexpr int Numero = 0, Nom = 4, A = 35, B = 39, C = 43, D = 47, Defaut = 51, E = 52, F = 56, G = 60,
                     Semaines = 64;
inline constexpr int LongueurNom = 30;
inline constexpr int TailleLigne = 71;
inline constexpr std::int32_t CleNumero = 1, CleNom = 2, CleDefaut = 3;
}  // namespace champs_statut

inline constexpr TypeCodeTraitement kReinitialiserStatuts = 0x80250000;
inline constexpr TypeCodeTraitement kCreerStatut = 0x80250100;
inline constexpr TypeCodeTraitement kDefinirStatutDefaut = 0x80250205;

inline constexpr TypeCodeTraitement kDefinirStatutFenetre = 0x80030000;
inline constexpr TypeCodeTraitement kDefinirPremierePlaceFenetre = 0x80030001;
inline constexpr TypeCodeTraitement kDefinirDernierePlaceFenetre = 0x80030002;
inline constexpr TypeCodeTraitement kDefinirLongueurFenetre = 0x80030003;
inline constexpr TypeCodeTraitement kDefinirValeur0004 = 0x80030004;

struct UniteStatuts : TDeclarationsTable<TOctetsLigne<champs_statut::TailleLigne>, 15> {
    static constexpr std::int32_t NombreCles = 3;
    static constexpr std::int32_t CleNumero = champs_statut::CleNumero;
    static void DefinirCles();
    static std::int32_t TailleNet();
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void (*const Reinitialiser)();
};

void InstallerUniteStatuts();

// F and G given to the statuses of a base older than 5.0.3: the values its preferences block carried
// (StatutsPreferences().AnciennesValeurs, parameters/preferences.h); this sets them.
void DefinirValeursStatutsPreferences(std::int32_t F, std::int32_t G);

void ReinitialiserStatuts();
bool CreerStatut(std::string_view Nom, std::int32_t A, std::int32_t B, std::int32_t D);
bool DefinirStatutDefaut(bool Defaut);
bool ChoisirStatutDefaut(std::uint32_t Enregistrement);
bool ChoisirStatutParRatio(std::int32_t Cible);
// The record number of the status whose ratio x 10000 is closest to Cible and nearer to it than Ecart (the
// first of equals wins, an exact match ends the search); 0 when there is none. The statuses are walked in
// number order: the current row is moved.
std::uint32_t StatutLePlusProche(std::int32_t Cible, double Ecart);
double RatioStatut();
std::int32_t ValeurSelonRatio(std::int32_t Valeur);
// The status of that number made current (False, the current row kept, when absent).
bool ChercherStatut(std::int32_t Numero);
// The record number of the status carrying the default flag, 0 when none; the current row is kept.
std::uint32_t StatutParDefaut();

struct TParametresStatuts {
    bool StatutFenetre = false;
    std::int32_t PremierePlaceFenetre = 0;
    std::int32_t DernierePlaceFenetre = 0;
    std::int32_t LongueurFenetre = 0;
    std::uint8_t Valeur0004 = 29;
};
const TParametresStatuts& ParametresStatuts();
// All of them at once, as the preferences block carries them (no change path).
void AffecterParametresStatuts(const TParametresStatuts& Valeurs);

bool DefinirStatutFenetre(bool Valeur, bool Local = false);
bool DefinirPremierePlaceFenetre(std::int32_t Valeur, bool Local = false);
bool DefinirDernierePlaceFenetre(std::int32_t Valeur, bool Local = false);
bool DefinirLongueurFenetre(std::int32_t Valeur, bool Local = false);
bool DefinirValeur0004(std::uint8_t Valeur, bool Local = false);

bool ExecuterRequeteStatuts(uint32_t Code, uint32_t Parametre, uint32_t Taille, const uint8_t* Donnees);
// Plugs ExecuterRequeteStatuts into the executor slot of family 03 (run by InstallerUniteStatuts).
void InstallerExecuteurStatuts();

// P places per day, H places per hour.
void NormaliserParametresStatut(bool AvecValeurs, std::int32_t PlacesParJour, std::int32_t PlacesParHeure);

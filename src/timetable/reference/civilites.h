// .CIV, the civilities (table 0, family 06).
//
// Row (10 bytes): 0 number i32; 4 name (short string of 5 characters). Keys: 1 name (unique,
// ComparerChaineCourte 6); 2 number (non-unique, ComparerLongInt). Network record (6 bytes): the name.
//
// TNetCivilite is the network table of .CIV: both conversions copy the name; after every read of the
// table's content (whatever the state of the base, a whole-base stream included) it runs
// ReinitialiserCivilites, which in request mode sends the bare reset code; its ArticleExiste is the civility
// lookup: 1 to 5 read that record number of the table, 6 and above seek that number on the number key, 0
// and below answer False; a failed lookup reads again the row that was current.
//
// Operations (change path, chemin_modification.h):
//   ReinitialiserCivilites (0x80060000): local mode creates, in order, an empty name and the translations of
//     "VelCivilite/DefautM", "VelCivilite/DefautMlle", "VelCivilite/DefautMme" cut to 5 characters (a name
//     already present is refused by the name key and left).
//   CreerCivilite(Nom) (0x80060100): data the name (6 bytes); the reply's number is made current. False when
//     the name (cut to 5) is already present.
// NomCivilite(Numero): the name of the civility of that number, empty when absent; the current row is kept.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "clientserver/data/net_xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"

namespace champs_civilite {
inline constexpr int Numero = 0, Nom = 4;
inline constexpr int LongueurNom = 5;
inline constexpr int TailleLigne = 10, TailleNet = 6;
inline constexpr std::int32_t CleNom = 1, CleNumero = 2;
}  // namespace champs_civilite

inline constexpr TypeCodeTraitement kReinitialiserCivilites = 0x80060000;
inline constexpr TypeCodeTraitement kCreerCivilite = 0x80060100;

class TNetCivilite : public TNetXi {
    TV_DECLARER_CLASSE(TNetCivilite)
    using TNetXi::TNetXi;

    TErreur* DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne, TypeGenreModif Genre) override;
    TErreur* SerialiserArticle(const uint8_t* Ligne, uint8_t* NetRecord, TypeGenreModif Genre) override;
    TErreur* FaireApresChargementFichier() override;
    TErreur* ApresLecture() override;
    bool ArticleExiste(uint32_t NumeroArticle) override;
};

struct UniteCivilites : TDeclarationsTable<TOctetsLigne<champs_civilite::TailleLigne>, 0> {
    static constexpr std::int32_t NombreCles = 2;
    static constexpr std::int32_t CleNumero = champs_civilite::CleNumero;
    static void DefinirCles();
    static std::int32_t TailleNet() { return champs_civilite::TailleNet; }
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void (*const Reinitialiser)();
};

// Declares .CIV (as a TNetCivilite) and installs its routines.
void InstallerUniteCivilites();

void ReinitialiserCivilites();
bool CreerCivilite(std::string_view Nom);
std::string NomCivilite(std::int32_t Numero);
// The civility lookup of TNetCivilite, on the unit's table.
bool ChercherCivilite(std::int32_t Valeur);

// The students table of the replica, ".ELE" (table 7, counter index 7, unit VelEleve). This system never
// creates, changes or deletes a student itself: the rows come from the whole-base stream and the database
// server's modification orders; the table's only operation is its reset.
//
// Row TypeArticleEleve (below). Texts are TTexteCourt (length byte, then the characters; a text longer than
// its field is cut). References to other tables hold the referenced row's record number (0: none) and
// travel on the network as its Numero: Lieu1 and Lieu2 a place (.LIE), Pays a country (.PAY),
// ModaliteAdmission an admission mode (.MAD). DateNaissance is a date-time; 0 or below means not set.
// IndicateurLocal1 / IndicateurLocal2 are local (1 / 0 for a row created by a network record), never on the
// wire.
//
// Keys (8, unlimited rows; a unique key refuses a duplicate, so a second student with the same name, first
// name and birth date is not stored):
//   1 Numero (signed, the find-by-number key)   2 Nom, Prenom, DateNaissance (unique)
//   3 IndicateurLocal1 desc, IndicateurLocal2 desc, Nom, Prenom   4 ChampEleve7   5 Identifiant (unsigned,
//   unique)   6 IdentifiantTexte   7 Nom, DateNaissance   8 Nom, Prenom
// Texts compare case-insensitively in the locale order (ComparerChaineCourte), dates with ComparerDouble.
//
// Network record: five layouts chosen by the version of network base 0 (offsets in eleve.cpp, beside the
// code that reads them): below 4.0.1 184 bytes, below 4.0.6 448, below 4.0.9 456, below 5.0.9 536, and the
// current one, 536. A field a layout lacks gives an empty text or 0; IndicateurEleve3 is 1 for the older
// layouts; a record below 4.0.1 leaves ModaliteAdmission as the row held it (0 for a new row).
// NetVersLigne never refuses a record: it raises the table's counter to Identifiant, reads the code as a
// character array of at most 12 characters (up to its first NUL), and resolves the references by network
// number (unknown: 0). A creation starts from a cleared row; a modification keeps the local indicators.
// LigneVersNet writes the current layout for a 536-byte record (CodeEleve's characters, without the length
// byte, as 13 bytes at +514); a base declared with an older, shorter record gets that layout.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clientserver/data/custom_net_donnee.h"
#include "dataengines/xi/methode.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"
#include "timetable/resources/texte_court.h"

struct TypeArticleEleve {
    std::int32_t Numero;
    std::int32_t Identifiant;
    TTexteCourt<80> IdentifiantTexte;
    TTexteCourt<25> Nom;
    TTexteCourt<25> ChampEleve1;
    TTexteCourt<25> Prenom;
    TTexteCourt<60> ChampEleve2;
    TTexteCourt<60> ChampEleve3;
    TTexteCourt<5> ChampEleve4;
    std::int32_t Lieu1;
    TTexteCourt<20> ChampEleve5;
    TTexteCourt<20> ChampEleve6;
    TTexteCourt<16> ChampEleve7;
    double DateNaissance;
    std::int32_t Lieu2;
    std::int32_t Pays;
    std::uint8_t IndicateurEleve1;
    std::uint8_t IndicateurEleve2;
    TTexteCourt<60> ChampEleve8;
    std::int32_t ModaliteAdmission;
    TTexteCourt<60> ChampEleve9;
    std::uint8_t IndicateurLocal2;
    std::uint8_t IndicateurEleve3;
    std::uint8_t IndicateurLocal1;
    TTexteCourt<16> CodeEleve;
    TTexteCourt<3> CodeUtilisateur;
};

inline constexpr std::int32_t kIndiceTableEleves = 7;
inline constexpr std::int32_t kIndiceCompteurEleves = 7;

// Keys of the students table.
inline constexpr std::int32_t kCleEleveNumero = 1;
inline constexpr std::int32_t kCleEleveNomPrenomNaissance = 2;
inline constexpr std::int32_t kCleEleveIndicateursNom = 3;
inline constexpr std::int32_t kCleEleveChamp7 = 4;
inline constexpr std::int32_t kCleEleveIdentifiant = 5;
inline constexpr std::int32_t kCleEleveIdentifiantTexte = 6;
inline constexpr std::int32_t kCleEleveNomNaissance = 7;
inline constexpr std::int32_t kCleEleveNomPrenom = 8;

inline constexpr TypeCodeTraitement kReinitialiserEleves =
    CodeTraitement(kFamilleEleves, kOperationReinitialiser, 0);

// The layouts of the network record, oldest first.
enum class TypeFormatEleve : std::uint8_t { Avant401, Avant406, Avant409, Avant509, Courant };
// The layout of the version of network base 0 and its record size.
TypeFormatEleve FormatEleve();
std::int32_t TailleNetEleve(TypeFormatEleve Format);

// The unit VelEleve: its Xi table (the current-row buffer) and the table pattern's parts.
struct UEleve : TDeclarationsTable<TypeArticleEleve, kIndiceTableEleves> {
    static constexpr std::int32_t NombreCles = 8;
    static constexpr std::int32_t CleNumero = kCleEleveNumero;
    static void (*const Reinitialiser)();

    static void DefinirCles();
    static std::int32_t TailleNet() { return TailleNetEleve(FormatEleve()); }
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
};

// The reset operation 0x802a0000: sent to the server in request mode; locally nothing.
void ReinitialiserEleves();

// Push / pop the current student on the record store's position stack.
void SauverEleveCourant();
void RestaurerEleveCourant();

// The find-by-number routine (key 1): makes current the student with that network number; False (the
// previous row read again) when none.
bool ChercherEleveParNumero(std::uint32_t Numero);
// The record number of the student with that network number, 0 when none; the current row kept.
std::uint32_t EleveParNumero(std::uint32_t Numero);
// The network number of the student of that record number, 0 when none; the current row kept.
std::int32_t NumeroEleve(std::uint32_t Enregistrement);
// The row exists (by record number / by network number); the current row kept.
bool EleveExiste(std::uint32_t Enregistrement);
bool EleveNumeroExiste(std::uint32_t Numero);

// Calls Methode (Donnee) for every student in the order of key Cle, each made current in turn, until it
// answers non-zero; the position is saved before and restored after. True when the method stopped the walk;
// False for a key outside 0..8 or without a table.
bool ParcourirEleves(std::int32_t Cle, TMethode Methode, void* Donnee);

// The record numbers of every student in the order of key Cle, as ParcourirEleves visits them, read without
// moving the students' position; empty for a key outside 0..8 or without a table.
std::vector<std::uint32_t> ElevesParCle(std::int32_t Cle);

// The birth date of the current student (of the row Ligne, of the student of record number Eleve: empty when
// there is none) as "dd/mm/yyyy" (the French short form, whatever the host's locale); empty when the date is
// not above 0 or lies past 31/12/9999.
std::string DateNaissanceEleveCourant();
std::string DateNaissanceEleve(const TypeArticleEleve& Ligne);
std::string DateNaissanceEleve(std::uint32_t Eleve);

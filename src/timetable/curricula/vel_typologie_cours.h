// The course typologies of the replica (".TYP", unit VelTypologieCours).
//
// Row (TypeArticleTypologie, 32 bytes): Numero at 0; Couleur at 4 (colour, 0xFF00000F by default); Nom at 8
// (short text, 12); ValeurTypologie at 24 (a number of places); GenreTypologie at 28.
// Keys: 1 = Numero; 2 = Nom unique (locale order, case-insensitive).
// Network record by base version: before 2.0.12, 14 bytes (Nom, 13); before 4.0.99, 20 bytes (Nom, Couleur at
// 16); later 28 bytes (Nom, Couleur at 16, ValeurTypologie at 20, GenreTypologie at 24). Reading an old
// record: an empty name of a 2.0.12 record becomes "Cours"; Couleur 0xFF00000F and ValeurTypologie the
// current places per hour where absent, GenreTypologie 1. Writing: the 28-byte layout, cut to the declared
// record size.
//
// Reserved names (exact bytes): "Aucun" (the default typology of courses), "Cours", "TD", "TP", "Option".
//
// Operations (change path):
//   0x800d0000 reset: CreerTypologie of "Aucun" (0), "Cours" (1), "TD" (2), "TP" (2), "Option" (3).
//   0x800d0100 CreerTypologie (name, kind): an empty name answers False; so does a name equal (locale,
//     case-insensitive) to the default typology text once the table holds more than one row. Request mode:
//     the 32-byte row image (name at 8, kind at 28, the rest zero); the answered row becomes current. Local
//     mode: the reset row with the name and kind, ValeurTypologie that of "Aucun" unless the name is
//     reserved; the new row is current.
//
// Look-ups keep the current row except the Chercher routines, which position on their name.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/unite_table.h"

struct TypeArticleTypologie {
    int32_t Numero;
    int32_t Couleur;
    uint8_t Nom[13];
    uint8_t Inutilise1[3];
    int32_t ValeurTypologie;
    uint8_t GenreTypologie;
    uint8_t Inutilise2[3];
};
static_assert(sizeof(TypeArticleTypologie) == 32);

inline constexpr int32_t kCleTypologieNumero = 1;
inline constexpr int32_t kCleTypologieNom = 2;
inline constexpr int32_t kCouleurParDefaut = static_cast<int32_t>(0xFF00000Fu);

inline constexpr TypeCodeTraitement kReinitialiserTypologies = CodeTraitement(kFamilleTypologies, 0, 0);
inline constexpr TypeCodeTraitement kCreerTypologie = CodeTraitement(kFamilleTypologies, kOperationCreer, 0);

struct VelTypologieCours : TDeclarationsTable<TypeArticleTypologie, 10> {
    static inline int32_t TailleNet = 28;
    static constexpr int32_t NombreCles = 2;
    static void (*const Reinitialiser)();
    static void DefinirCles();
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void Declarer();
};

inline TypeArticleTypologie* LigneTypologie() {
    return VelTypologieCours::Ligne();
}

bool TrouverTypologieParNumero(uint32_t NumeroReseau);
// Network number -> record number and back, 0 when absent.
uint32_t NumeroTypologie(uint32_t NumeroReseau);
uint32_t NumeroReseauTypologie(uint32_t Enregistrement);
bool TypologieExiste(uint32_t Enregistrement);

void ReinitialiserTypologie();
bool EstTypologieReservee();
uint32_t TypologieParDefaut();
bool ChercherTypologieAucun();
bool ChercherTypologieCours();
int32_t ValeurTypologieAucun();
uint8_t GenreDeTypologie(uint32_t Enregistrement);

// Translated labels; the reserved name itself when the dictionary has no text.
std::string TexteTypologieParDefaut();
std::string TexteTypologieTD();
std::string TexteTypologieTP();
std::string TexteTypologieOption();
std::string TexteAucun();

void ReinitialiserTableTypologies();
bool CreerTypologie(const std::string& Nom, uint8_t Genre);

void InstallerUniteTypologies();

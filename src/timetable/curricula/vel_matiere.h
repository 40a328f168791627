// The subjects of the replica (".MAT", unit VelMatiere).
//
// Row (TypeArticleMatiere): Numero; Identifiant (short text, 80); Code (16); Nom (30); NomLong (65);
// ValeurMatiere1, LimiteMatiere1, LimiteMatiere2 (carried); Couleur (0xFF00000F by default); OrdreMatiere
// (local sort field); Presence (1 by default); IndicateurMatiere (carried); MarqueMatiere1 and MarqueMatiere2
// (local marks, 1 by default; an order's creation sets 0 and 1); CodeUtilisateur (short text, 3);
// NumeroExterne (unique).
// Keys (the number key first): 1 Numero; 2 (Nom, Code) unique; 3 (Code, Nom); 4 (MarqueMatiere2 desc,
// MarqueMatiere1 desc, OrdreMatiere, Nom); 5 OrdreMatiere; 6 NomLong; 7 NumeroExterne unsigned, unique;
// 8 (MarqueMatiere2 desc, Nom, Code); 9 Identifiant; 10 (CodeUtilisateur, Nom, Code).
// Network record (228 bytes): Code at 0 (17), Identifiant at 17 (81), Nom at 98 (31), NomLong at 129 (66),
// Couleur 196, ValeurMatiere1 200, LimiteMatiere1 204, LimiteMatiere2 208, Presence 216, IndicateurMatiere
// 217, CodeUtilisateur 218 (4), NumeroExterne 224; the other bytes zero. Reading a record raises the base's
// counter of subject external numbers to its NumeroExterne when larger.
//
// Operations (change path):
//   0x800e0000 reset: CreerMatiere of an empty code and name, without force.
//   0x800e0100 CreerMatiere (code, name, force): False without the right to create subjects unless forced.
//     Request mode: 49 bytes (code 17, name 31, force 1); the answered row becomes current. Local mode: the
//     reset row with code and name and NumeroExterne = counter + 1; on success the counter is raised and,
//     unless the name is one of the two reserved subject texts, the subject's relation with itself is
//     created (CreerRelationMatieres); the new subject stays current.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/unite_table.h"

struct TypeArticleMatiere {
    int32_t Numero;
    uint8_t Identifiant[81];
    uint8_t Code[17];
    uint8_t Nom[31];
    uint8_t NomLong[66];
    int32_t ValeurMatiere1;
    int32_t LimiteMatiere1;
    int32_t LimiteMatiere2;
    int32_t Couleur;
    int32_t OrdreMatiere;
    uint8_t Presence;
    uint8_t IndicateurMatiere;
    uint8_t MarqueMatiere1;
    uint8_t MarqueMatiere2;
    uint8_t CodeUtilisateur[4];
    uint32_t NumeroExterne;
};

inline constexpr int32_t kCleMatiereNumero = 1;
inline constexpr int32_t kCleMatiereNomCode = 2;
inline constexpr int32_t kCleMatiereCodeNom = 3;
inline constexpr int32_t kCleMatiereMarquesOrdre = 4;
inline constexpr int32_t kCleMatiereOrdre = 5;
inline constexpr int32_t kCleMatiereNomLong = 6;
inline constexpr int32_t kCleMatiereNumeroExterne = 7;
inline constexpr int32_t kCleMatiereMarqueNom = 8;
inline constexpr int32_t kCleMatiereIdentifiant = 9;
inline constexpr int32_t kCleMatiereCodeUtilisateur = 10;

inline constexpr TypeCodeTraitement kReinitialiserMatieres = CodeTraitement(kFamilleMatieres, 0, 0);
inline constexpr TypeCodeTraitement kCreerMatiere = CodeTraitement(kFamilleMatieres, kOperationCreer, 0);

struct VelMatiere : TDeclarationsTable<TypeArticleMatiere, 11> {
    static constexpr int32_t TailleNet = 228;
    static constexpr int32_t NombreCles = 10;
    static void (*const Reinitialiser)();
    static void DefinirCles();
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
};

inline TypeArticleMatiere* LigneMatiere() {
    return VelMatiere::Ligne();
}

bool TrouverMatiereParNumero(uint32_t NumeroReseau);
void SauverMatiereCourante();
void RestaurerMatiereCourante();
// Record number -> network number and back, 0 when absent.
uint32_t NumeroReseauMatiere(uint32_t Enregistrement);
uint32_t NumeroMatiere(uint32_t NumeroReseau);
bool MatiereExiste(uint32_t Enregistrement);

// The reserved subject texts: translated, or "Matière à preciser" / "Réservation de salles" (CP1252).
std::string TexteMatiereAPreciser();
std::string TexteReservationSalles();

void ReinitialiserMatiere();
void ReinitialiserTableMatieres();
bool CreerMatiere(const std::string& Code, const std::string& Nom, bool Force);

void InstallerUniteMatieres();

// Operation codes (TypeCodeTraitement): the 32-bit code of every change the timetable model makes, laid
// out 0x80TTOOSS; the same value is the request code sent to the database server in request mode.
//
//   bits 31-24  always 0x80 (marks an operation code; never tested)
//   bits 23-16  TT, the family: one per table or parameter area
//   bits 15-8   OO, the operation within the family
//   bits 7-0    SS, the sub-operation
//
// In the table families, OO 00 SS 00 resets the table, OO 01 creates a row, OO 02 modifies one (SS 00 the
// whole row, otherwise the number of the one field changed), OO 03 deletes (SS 00 one row), OO 04 and 05
// are table-specific. In the parameter families (01, 03, 04, 0x32) OO and SS together select a parameter.
// Each table unit names its own codes with CodeTraitement.
#pragma once

#include <cstdint>

using TypeCodeTraitement = std::uint32_t;

inline constexpr TypeCodeTraitement kMarqueCodeTraitement = 0x80000000u;

// Operations of the table families (OO).
inline constexpr std::uint8_t kOperationReinitialiser = 0x00;
inline constexpr std::uint8_t kOperationCreer = 0x01;
inline constexpr std::uint8_t kOperationModifier = 0x02;
inline constexpr std::uint8_t kOperationSupprimer = 0x03;

// Families (TT) of the parameter areas and of the tables.
inline constexpr std::uint8_t kFamilleParametresBase = 0x01;
inline constexpr std::uint8_t kFamilleJoursOuvres = 0x02;
inline constexpr std::uint8_t kFamilleParametresStatuts = 0x03;
inline constexpr std::uint8_t kFamilleLibellesHeures = 0x04;
inline constexpr std::uint8_t kFamilleCivilites = 0x06;
inline constexpr std::uint8_t kFamillePonderations = 0x07;
inline constexpr std::uint8_t kFamilleCalendriers = 0x08;
inline constexpr std::uint8_t kFamilleJoursFeries = 0x09;
inline constexpr std::uint8_t kFamilleFamillesRessources = 0x0b;
inline constexpr std::uint8_t kFamilleSousFamilles = 0x0c;
inline constexpr std::uint8_t kFamilleTypologies = 0x0d;
inline constexpr std::uint8_t kFamilleMatieres = 0x0e;
inline constexpr std::uint8_t kFamilleRelationsMatieres = 0x0f;
inline constexpr std::uint8_t kFamilleCursus = 0x10;
inline constexpr std::uint8_t kFamilleRessources = 0x11;
inline constexpr std::uint8_t kFamillePartitions = 0x12;
inline constexpr std::uint8_t kFamilleRessourceFamille = 0x13;
inline constexpr std::uint8_t kFamilleRessourceRessource = 0x14;
inline constexpr std::uint8_t kFamilleApportsMatieres = 0x16;
inline constexpr std::uint8_t kFamilleLibellesEnsembles = 0x17;
inline constexpr std::uint8_t kFamilleRegroupementsCours = 0x18;
inline constexpr std::uint8_t kFamilleCours = 0x19;
inline constexpr std::uint8_t kFamilleCoursRessource = 0x1a;
inline constexpr std::uint8_t kFamilleCoursParentEnfant = 0x1b;
inline constexpr std::uint8_t kFamilleIndisposRessources = 0x1d;
inline constexpr std::uint8_t kFamilleIndisposCours = 0x1e;
inline constexpr std::uint8_t kFamilleEditionIndispos = 0x1f;
inline constexpr std::uint8_t kFamilleAccesSallesProtegees = 0x20;
inline constexpr std::uint8_t kFamilleAccesCoursProteges = 0x21;
inline constexpr std::uint8_t kFamilleQuotasService = 0x22;
inline constexpr std::uint8_t kFamilleStatutsEnseignants = 0x25;
inline constexpr std::uint8_t kFamilleMemosCours = 0x27;
inline constexpr std::uint8_t kFamillePays = 0x28;
inline constexpr std::uint8_t kFamilleLieux = 0x29;
inline constexpr std::uint8_t kFamilleEleves = 0x2a;
inline constexpr std::uint8_t kFamilleEleveDiplome = 0x2b;
inline constexpr std::uint8_t kFamilleLibellesSalles = 0x2c;
inline constexpr std::uint8_t kFamilleReglagesPublication = 0x2d;
inline constexpr std::uint8_t kFamilleModesAdmission = 0x2e;
inline constexpr std::uint8_t kFamilleLiensParties = 0x2f;
inline constexpr std::uint8_t kFamilleSites = 0x30;
inline constexpr std::uint8_t kFamilleTempsTrajet = 0x31;
inline constexpr std::uint8_t kFamilleParametresSites = 0x32;
inline constexpr std::uint8_t kFamilleRessourceMatiere = 0x33;
inline constexpr std::uint8_t kFamilleModules = 0x34;
inline constexpr std::uint8_t kFamilleCursusModule = 0x35;
inline constexpr std::uint8_t kFamilleApportPeriode = 0x36;
inline constexpr std::uint8_t kFamilleTexteSaisieWeb = 0x37;

// The code of family TT, operation OO, sub-operation SS.
constexpr TypeCodeTraitement CodeTraitement(std::uint8_t Famille, std::uint8_t Operation,
                                            std::uint8_t SousOperation) {
    return kMarqueCodeTraitement | (static_cast<TypeCodeTraitement>(Famille) << 16) |
           (static_cast<TypeCodeTraitement>(Operation) << 8) | SousOperation;
}

// The family as the executor of server-pushed parameter requests takes it: the code masked with 0x0FFF0000
// (0x80010203 gives 0x00010000).
constexpr TypeCodeTraitement FamilleRequete(TypeCodeTraitement Code) {
    return Code & 0x0FFF0000u;
}

constexpr std::uint8_t FamilleCode(TypeCodeTraitement Code) {
    return static_cast<std::uint8_t>(Code >> 16);
}
constexpr std::uint8_t OperationCode(TypeCodeTraitement Code) {
    return static_cast<std::uint8_t>(Code >> 8);
}
constexpr std::uint8_t SousOperationCode(TypeCodeTraitement Code) {
    return static_cast<std::uint8_t>(Code);
}

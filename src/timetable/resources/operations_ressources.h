// The operations of the resources table (family 0x11), through the change path: request mode sends the code
// with its parameter and data to the database server, local mode changes the table.
//
//   0x80110000 ReinitialiserRessources: one default row per kind 0 to 5 (empty name, code and first name, no
//              partition, value 0, flag 1).
//   0x80110100 CreerRessource (kind, name, code, first name, partition record, value, flag). Request: the
//              92-byte record (+0 kind, +1 name string[30], +32 first name string[30], +63 code string[16],
//              +80 the partition's Numero, +84 value, +88 flag, 3 bytes unused); the answer is the new row's
//              network number, on which the table is positioned. Refused (False) without the right to create
//              the kind, for a part or option without a partition (unless name and code are both empty), or
//              when the partition does not exist; locally also on a duplicate of key 1 or 6.
//   0x80110230 ModifierSiteSalle (site): the current room's site (4 bytes: the site's identifier; parameter:
//              the row's Numero). True and nothing done for a row that is not a room or without the right to
//              modify rooms.
//   0x80110400 ModifierDomaineRessource (add flag, week set): adds the weeks to, or removes them from, the
//              current row's week set (8 bytes: the flag and the 7-byte set); adding is refused unless the
//              base flag 0x80010401 is set. Answers 0 always, so that it can serve as a walk routine.
//
// A teacher created here gets the web password that the setting MotDePasseNouvelEnseignant gives (its name
// by default); the password is never written to any log. A row created locally that is not a kind's default
// row gets its companions in the later tables (CreerCompagnonsRessource, access/compagnons_ressource.h).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/base/code_traitement.h"
#include "timetable/resources/ressource.h"

inline constexpr TypeCodeTraitement kReinitialiserRessources = CodeTraitement(kFamilleRessources, 0x00, 0x00);
inline constexpr TypeCodeTraitement kCreerRessource = CodeTraitement(kFamilleRessources, 0x01, 0x00);
inline constexpr TypeCodeTraitement kModifierSiteSalle = CodeTraitement(kFamilleRessources, 0x02, 0x30);
inline constexpr TypeCodeTraitement kModifierDomaineRessource =
    CodeTraitement(kFamilleRessources, 0x04, 0x00);

void ReinitialiserRessources();
bool CreerRessource(TypeGenreRessource Genre, const std::string& Nom, const std::string& Code,
                    const std::string& Prenom, std::uint32_t Partition, std::int32_t Valeur,
                    std::uint8_t Drapeau);
bool ModifierSiteSalle(std::uint32_t Site);
std::uint8_t ModifierDomaineRessource(std::uint8_t Ajout, const TypeDomaineHebdomadaire& Semaines);

// The 92-byte request record of CreerRessource.
std::vector<std::uint8_t> RequeteCreerRessource(TypeGenreRessource Genre, const std::string& Nom,
                                                const std::string& Code, const std::string& Prenom,
                                                std::int32_t NumeroPartition, std::int32_t Valeur,
                                                std::uint8_t Drapeau);

// Clears the row and sets the values of a new row of kind Genre with value Valeur.
void ReinitialiserLigneRessource(TypeArticleRessource& Ligne, TypeGenreRessource Genre, std::int32_t Valeur);

// A default row: kind 0 to 5 with an empty code and an empty name.
bool EstRessourceParDefaut(const TypeArticleRessource& Ligne);

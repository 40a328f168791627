// The operations of the course relations (family 0x1a) and the kinship table (family 0x1b), through the
// change path: request mode sends the code with its parameter and data to the database server, local mode
// changes the tables. Every operation pushes its code once and pops it on every path.
//
//   0x801a0100 CreerRelationCours (course c, resource r, weeks w). Request (sent only when both exist): 24
//              bytes, c's Numero, r's Numero, w, 9 zero bytes; the answer is the new relation's Numero, made
//              current. Local: refused (False) when either is missing, when the pair already has a relation
//              (unless r is a room with NombreSalles above 1), or when the week set is empty; the week set is
//              w (course with SemainesAuChoix) or w within c's Domaine. Then the week sets of c's resources
//              are widened (EtendreDomainesRessourcesCoursRelations).
//   0x801a0102 ReporterRelationsCours (source, target, weeks, skip protected rooms): 16 bytes.
//   0x801a0200 ModifierDomaineRelationCours (w), current relation: needs the right to modify courses and an
//              existing course; a week set that would be empty deletes the relation instead. True.
//   0x801a0300 SupprimerRelationCours (with-children flag), current relation: with the flag, on a parent
//              course, each child loses its relation of the same resource and rank first. Answers 0.
//   0x801a0302 SupprimerRelationsDuCours (flag), current course.
//   0x801a0500 RetirerRessourceDuCours (c, r, w): True in request mode, False in local mode.
//   0x801b0100 CreerRelationParente (parent, child), 0x801b0300 SupprimerRelationParente (current row),
//   0x801b0303 SupprimerParentesDuCours (current course; SupprimerParentesCours positions it first).
//   RestreindreRelationsAuDomaine (current course, no code of its own): each relation's weeks cut to the
//   course's Domaine; a relation left empty is removed locally without an operation code.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/courses/relations/relation_cours.h"

void ReinitialiserRelationsCours();
void ReinitialiserParentesCours();

bool CreerRelationCours(std::uint32_t Cours, std::uint32_t Ressource,
                        const TypeDomaineHebdomadaire& Semaines);
bool ReporterRelationsCours(std::uint32_t Source, std::uint32_t Cible,
                            const TypeDomaineHebdomadaire& Semaines, bool SauterSallesProtegees);
bool ModifierDomaineRelationCours(const TypeDomaineHebdomadaire& Semaines);
std::uint8_t SupprimerRelationCours(bool AvecEnfants);
bool SupprimerRelationsDuCours(bool AvecEnfants);
bool RetirerRessourceDuCours(std::uint32_t Cours, std::uint32_t Ressource,
                             const TypeDomaineHebdomadaire& Semaines);
void RestreindreRelationsAuDomaine();

bool CreerRelationParente(std::uint32_t Parent, std::uint32_t Enfant);
bool SupprimerRelationParente();
bool SupprimerParentesDuCours();
bool SupprimerParentesCours(std::uint32_t Cours);

// The request bodies.
std::vector<std::uint8_t> RequeteCreerRelationCours(std::int32_t NumeroCours, std::int32_t NumeroRessource,
                                                    const TypeDomaineHebdomadaire& Semaines);
std::vector<std::uint8_t> RequeteRetirerRessourceDuCours(std::int32_t NumeroCours,
                                                         std::int32_t NumeroRessource,
                                                         const TypeDomaineHebdomadaire& Semaines);

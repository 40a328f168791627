// Lookups and walks of the resources table. Unless a routine says it moves the current row, it leaves the
// table's current row as it found it: the lookups by record number and the lists of record numbers read the
// rows without a position (lecteur_lignes.h), the walks save the current row and read it again by record
// number (an edit left in the row buffer is lost).
//
// Walks call a routine with one pointer-sized argument while the visited row is current; a non-zero answer
// stops the walk and is returned. The walks by kind leave out the first row of the kind in the walk's key
// order, the kind's blank default row.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dataengines/xi/liste_numeros.h"
#include "timetable/resources/ressource.h"

using TypeRoutineRessource = std::uint8_t (*)(void* Donnee);

// The find-by-number routine (key 3): makes current the row with that Numero; False (previous row read
// again) when none.
bool ChercherRessourceParNumeroReseau(std::uint32_t Numero);
// The same on key 10 with the kind; moves the current row.
bool ChercherRessourceParNumeroEtGenre(std::uint32_t Numero, TypeGenreRessource Genre);
// The record number of the row with that Numero and kind, for kinds 0, 2, 3 and 4; 0 for groups and rooms
// and when absent.
std::uint32_t NumeroRessourceDeGenre(std::uint32_t Numero, TypeGenreRessource Genre);
// The Numero of a record, 0 when absent.
std::int32_t NumeroReseauRessource(std::uint32_t Enregistrement);
// Makes current the row with that external number (key 6); False (previous row read again) when none.
bool ChercherRessourceParNumero(std::uint32_t NumeroExterne);
// The record number of the first row (key 6) with that external number; 0 when none.
std::uint32_t RessourceParNumeroExterne(std::uint32_t NumeroExterne);
TypeGenreRessource GenreDeRessource(std::uint32_t Enregistrement);
bool RessourceExiste(std::uint32_t Enregistrement);
// The diploma of a record as DiplomeDeRessourceCourante gives it; 0 when absent.
std::uint32_t DiplomeDeRessource(std::uint32_t Enregistrement);
// The current row (the row of record number Ressource: false, 0 or empty when absent) is a room standing for
// more than one room; its headcount; a teacher's civility text (empty for every other kind); its web
// password, or as many "*" as it has characters when Masque.
bool EstSalleMultiple();
bool EstSalleMultiple(std::uint32_t Ressource);
std::int32_t EffectifRessource();
std::int32_t EffectifRessource(std::uint32_t Ressource);
void LibelleCiviliteRessource(std::string& Texte);
void LibelleCiviliteRessource(std::uint32_t Ressource, std::string& Texte);
void MotDePasseRessource(bool Masque, std::string& Texte);
void MotDePasseRessource(std::uint32_t Ressource, bool Masque, std::string& Texte);

// The record numbers of kind Genre in the order of the walks by name (key 9) and by code (key 12), the
// kind's first row left out.
std::vector<std::uint32_t> RessourcesGenreParNom(TypeGenreRessource Genre);
std::vector<std::uint32_t> RessourcesGenreParCode(TypeGenreRessource Genre);

std::uint8_t ParcourirRessourcesGenreParNom(TypeGenreRessource Genre, TypeRoutineRessource Routine,
                                            void* Donnee);
std::uint8_t ParcourirRessourcesGenreParCode(TypeGenreRessource Genre, TypeRoutineRessource Routine,
                                             void* Donnee);
// The walk by name, run by the record store's method walker.
std::uint8_t ParcourirRessourcesParGenre(TypeGenreRessource Genre, TypeRoutineRessource Routine,
                                         void* Donnee);
// The rooms whose Site is Site, in record order.
std::uint8_t ParcourirSallesDuSite(std::uint32_t Site, TypeRoutineRessource Routine, void* Donnee);

// Walk routines over number lists (Donnee: a TypeListeNumeros*; the last one a TTemplateEnsemble*): insert
// the current record number (sorted); insert it for kinds 2 to 4 only; stop when it is in the list (answer
// 1); add it to a set.
std::uint8_t AjouterRessourceAListe(void* Donnee);
std::uint8_t AjouterEnsembleAListe(void* Donnee);
std::uint8_t RessourceDansListe(void* Donnee);
std::uint8_t AjouterRessourceAEnsemble(void* Donnee);

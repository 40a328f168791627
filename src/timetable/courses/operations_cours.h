// The operations of the courses table (family 0x19) on the current course, through the change path
// (chemin_modification.h), and the course routines the other units call.
//
// ModifierTypologieCours(t, w) 0x80190205 (t: a typology record number, 0 for none): False when t is given
//   and absent. Request mode sends 12 bytes (the typology's Numero, w, one byte 0) with the course's Numero
//   and positions on the course number answered (answer: found). Local mode: a child or simple course whose
//   typology is t is left (True); a parent without OptionsCours bit 4 changes each child (True when one
//   changed), a parent with it is left (True), a child or simple course changes itself (True when changed);
//   the modification is signalled; the family's compaction follows in every case. Changing one course: e =
//   w within its effective weeks, nothing when empty; a not placed course with SemainesAuChoix is assigned
//   directly, any other needs w to meet DomainePotentiel (state 3 or no SemainesAuChoix) or Domaine, then is
//   split over w (the part holding w becomes current); the field is set, the row updated and noted, and a
//   child's parent gets the same value (recursively up).
// ModifierSiteCours(s, w) 0x8019021d: the same with the site (identifier in the request, no existence
//   check).
// ModifierSiteSelectionCours(L, count, s, w) 0x8019021e: nothing (no code pushed) when L is empty. Request
//   mode sends the 12 bytes then L packed (article 0); the answer's count and courses replace L. Local mode
//   (a wait window titled "VelConstTraitement_en_cours_...7" for more than one course): every course of L
//   that exists, whose Site differs from s and whose DomainePotentiel meets w goes through
//   ModifierSiteCours; L becomes the courses then current (sorted). The course current before is current
//   again. Answers whether something was done (count > 0).
//
// EtendreDomainesRessourcesCours(add, w, force): when forced or the course is placed, each resource of the
//   course over its Domaine and its members get ModifierDomaineRessource(add, weeks): the relation's weeks
//   (add 1) or w within them (add 0). EtendreDomainesRessourcesDuCours(course, add, w, force): the same for
//   the course of that record number, its row and relations read without moving the current course.
//   EtendreDomainesRessourcesListe(list): each course of the list so, with add 1, empty weeks, unforced.
// EtatParentDepuisEnfants: for a child course, its parent's state derived from all its children (start 4,
//   CombinerEtatsCours), updated and noted when different; position restored.
// NumeroSeanceCours(w): the session rank of the current course in week w (see operations_cours.cpp), 0
//   when not placed, when w does not meet its Domaine in exactly one week, or for a lone session (not a
//   child, Domaine that one week, no grouping).
// ChercherCoursLieSurSemaine(w), w one week: the record number of the course that holds the current
//   course's place that week: the course itself when it is not a parent and is placed in w; for a parent,
//   its child placed in w at the parent's place; 0 when none. The current course is kept.
// Both also in a form that takes a course's record number and row (its stored row, or an image of it) in
// place of the current course: they read the other courses through the row readers and move no position.
// ParcourirCoursDuSite(site, routine, data): the record store's two-pass walk in record order over the
//   courses of that site.
// The number-list walk routines (TypeRoutineParcoursXi, data: a TypeListeNumeros*): InsererNumeroCours
//   (sorted), AjouterNumeroCours (unsorted), InsererNumeroCoursSansSite (sorted, only when Site is the
//   undefined site).
// DefinirMemoCours(text): the current course's memo: deleted (Memo 0) for an empty text, modified, or
//   created for a non-empty text; False on failure. DefinirMemoDuCours(course, row, text): the same for the
//   course of that record number whose row the caller holds in Ligne: Ligne.Memo set and the row written
//   by record number (the current course stays).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "dataengines/xi/liste_numeros.h"
#include "dataengines/xi/xi.h"
#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/global/selection.h"

struct TypeArticleCours;

bool ModifierTypologieCours(std::uint32_t Typologie, const TypeDomaineHebdomadaire& Semaines);
bool ModifierSiteCours(std::uint32_t Site, const TypeDomaineHebdomadaire& Semaines);
bool ModifierSiteSelectionCours(TSelection& Selection, std::int32_t& Nombre, std::uint32_t Site,
                                const TypeDomaineHebdomadaire& Semaines);

void EtendreDomainesRessourcesCours(std::uint8_t Ajout, const TypeDomaineHebdomadaire& Semaines, bool Force);
void EtendreDomainesRessourcesDuCours(std::uint32_t Cours, std::uint8_t Ajout,
                                      const TypeDomaineHebdomadaire& Semaines, bool Force);
void EtendreDomainesRessourcesListe(const TypeListeNumeros& Liste);

void EtatParentDepuisEnfants();
std::int32_t NumeroSeanceCours(const TypeDomaineHebdomadaire& Semaines);
std::int32_t NumeroSeanceCours(std::uint32_t Cours, const TypeArticleCours& Ligne,
                               const TypeDomaineHebdomadaire& Semaines);
std::uint32_t ChercherCoursLieSurSemaine(const TypeDomaineHebdomadaire& Semaine);
std::uint32_t ChercherCoursLieSurSemaine(std::uint32_t Cours, const TypeArticleCours& Ligne,
                                         const TypeDomaineHebdomadaire& Semaine);

void ParcourirCoursDuSite(std::uint32_t Site, TypeRoutineParcoursXi Routine, void* Donnee);
// Deleting a site: the courses whose site is Site get the no-site value over all weeks
// (ModifierSiteSelectionCours).
void RetirerSiteDesCours(std::uint32_t Site);
bool InsererNumeroCours(void* Liste);
bool AjouterNumeroCours(void* Liste);
bool InsererNumeroCoursSansSite(void* Liste);

bool DefinirMemoCours(const std::string& Texte);
bool DefinirMemoDuCours(std::uint32_t Cours, TypeArticleCours& Ligne, const std::string& Texte);

// All weeks (0..55).
TypeDomaineHebdomadaire ToutesSemaines();
std::int32_t NombreSemainesDomaine(const TypeDomaineHebdomadaire& Domaine);

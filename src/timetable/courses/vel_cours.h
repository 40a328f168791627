// The courses table of the replica, ".CRS" (table index 27, counter index 26): every course of the timetable,
// parent, child or simple, with its weeks, its place in the weekly grid and its duration, its subject,
// weightings, typology, grouping, memo, site and protection, and who changed it last.
//
// Row TypeArticleCours (below). References hold the referenced row's record number (0: none); on the network
// they travel as that row's Numero (the memo and the site by their identifier). Texts are TTexteCourt<3>.
// Marque1..3, CleCours1..5 and Transitoire are local (never on the network).
//
// Keys (8, unlimited rows, none unique; marks descending as unsigned bytes):
//   1 Marque3, Marque1, Marque2 (desc), Etat, Genre (unsigned), ValeurCours1 (signed)
//   2 Matiere (unsigned)
//   3 Marque3, Marque1, Marque2 (desc), CleCours1..3 (signed), Genre, CleCours4, CleCours5 (signed)
//   4 Numero (signed)         5 Marque3, Marque2 (desc), Place (unsigned)
//   6 CodeModificateur (text, locale order, case-insensitive)   7 Genre
//   8 CodeProtection (text), Protege
//
// The network classes (net_cours.h) are chosen on the base version when the table is declared; the current
// one, TNetCours, reads and writes the 102-byte record; eleven older ones only read.
//
// ChercherCoursParNumero (key 4): True when a row of that Numero is current; otherwise the previous current
// row is read again (the buffer cleared when there was none). SauverCoursCourant / RestaurerCoursCourant push
// and pop the current position on the record store's position stack.
//
// ReinitialiserCours: the current-row buffer to the new-course defaults (see vel_cours.cpp).
// DomaineEffectifCours: Domaine for the placed states 1, 2 and 5, else DomainePotentiel.
// CombinerEtatsCours(a, b): a when rank(a) > rank(b), else b, with ranks 0->6, 1->2, 2->4, 3->5, 4->1, 5->3
// (a state outside 0..5 ranks 0).
//
// NumeroCours, NumeroReseauCours and CoursExiste read through the row readers and move no cursor: any
// thread may call them while nothing changes the table. The rest is for the main thread only.
#pragma once

#include <cstdint>

#include "clientserver/data/custom_net_donnee.h"
#include "dataengines/xi/xi.h"
#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/base/code_traitement.h"
#include "timetable/resources/texte_court.h"
#include "timetable/resources/unite_ligne.h"

using TypeGenreCours = std::uint8_t;
inline constexpr TypeGenreCours GC_Parent = 0;
inline constexpr TypeGenreCours GC_Enfant = 1;
inline constexpr TypeGenreCours GC_Simple = 2;

using TypeEtatCours = std::uint8_t;
inline constexpr TypeEtatCours EC_NonPlace = 0;
inline constexpr TypeEtatCours EC_Nouveau = 3;
inline constexpr TypeEtatCours EC_SansLibelle = 4;

// A set of states (one byte over 0..7).
using TypeEnsembleEtatsCours = std::uint8_t;
constexpr TypeEnsembleEtatsCours EnsembleEtats(TypeEtatCours e) {
    return static_cast<TypeEnsembleEtatsCours>(e < 8 ? 1u << e : 0u);
}
inline constexpr TypeEnsembleEtatsCours kEtatsPlaces =
    static_cast<TypeEnsembleEtatsCours>(EnsembleEtats(1) | EnsembleEtats(2) | EnsembleEtats(5));
constexpr bool EstEtatPlace(TypeEtatCours e) {
    return (EnsembleEtats(e) & kEtatsPlaces) != 0;
}

// OptionsCours bit: a parent course left unchanged by the typology and site operations.
inline constexpr std::uint8_t kOptionCoursFamilleFigee = 4;

struct TypeArticleCours {
    std::int32_t Numero;
    TypeGenreCours Genre;
    TypeEtatCours Etat;
    TypeDomaineHebdomadaire Domaine;
    TypeDomaineHebdomadaire DomainePotentiel;
    std::uint8_t Marque1;
    std::uint8_t Marque2;
    std::uint8_t Marque3;
    std::uint8_t SemainesAuChoix;
    std::uint8_t OptionsCours;
    std::uint8_t ModeCours;
    std::int32_t Place;
    std::int32_t Duree;
    std::int32_t NombreSemainesVoulu;
    std::uint32_t Matiere;
    std::uint32_t Ponderation1;
    std::uint32_t Ponderation2;
    std::uint32_t Typologie;
    std::uint32_t Regroupement;
    std::int32_t ValeurCours1;
    std::int32_t CleCours1;
    std::int32_t CleCours2;
    std::int32_t CleCours3;
    std::int32_t CleCours4;
    std::int32_t CleCours5;
    std::int32_t ValeurCours3;
    std::uint8_t Protege;
    TTexteCourt<3> CodeProtection;
    std::uint32_t Memo;
    std::int32_t ValeurCours4;
    TTexteCourt<3> CodeModificateur;
    double DateModification;
    TypeCodeTraitement TraitementModification;
    std::uint32_t Site;
    std::uint8_t Transitoire;
};

inline constexpr std::int32_t kIndiceTableCours = 27;
inline constexpr std::int32_t kIndiceCompteurCours = 26;
inline constexpr std::int32_t kTailleNetCours = 102;
inline constexpr std::int32_t kNombreClesCours = 8;
inline constexpr std::int32_t kCleCoursMarques = 1;
inline constexpr std::int32_t kCleCoursMatiere = 2;
inline constexpr std::int32_t kCleCoursCles = 3;
inline constexpr std::int32_t kCleCoursNumero = 4;
inline constexpr std::int32_t kCleCoursPlace = 5;
inline constexpr std::int32_t kCleCoursModificateur = 6;
inline constexpr std::int32_t kCleCoursGenre = 7;
inline constexpr std::int32_t kCleCoursProtection = 8;

// Operation codes of the family (0x19).
inline constexpr TypeCodeTraitement kReinitialiserCours = CodeTraitement(kFamilleCours, 0, 0);
inline constexpr TypeCodeTraitement kModifierTypologieCours = 0x80190205u;
inline constexpr TypeCodeTraitement kModifierSiteCours = 0x8019021du;
inline constexpr TypeCodeTraitement kModifierSiteSelectionCours = 0x8019021eu;

// The unit of ".CRS": its Xi table (the current-row buffer) and the table pattern's routines.
struct VelCours : TRoutinesUnite<VelCours, TypeArticleCours, kIndiceTableCours> {
    static inline std::int32_t TailleNet = kTailleNetCours;  // of the format chosen at declaration
    static constexpr std::int32_t NombreCles = kNombreClesCours;
    static constexpr std::int32_t CleNumero = kCleCoursNumero;

    static void Creer();
    static void Declarer();
    static bool ApresChargement();
};

// The current row (nullptr without a table).
inline TypeArticleCours* LigneCours() {
    return VelCours::Ligne();
}

bool ChercherCoursParNumero(std::uint32_t NumeroReseau);
void SauverCoursCourant();
void RestaurerCoursCourant();
// The record number of the course of that network number (0: none) and back; the current row is kept.
std::uint32_t NumeroCours(std::uint32_t NumeroReseau);
std::uint32_t NumeroReseauCours(std::uint32_t Enregistrement);
bool CoursExiste(std::uint32_t Enregistrement);

// The new-course defaults into Ligne: zeros, Genre 2, Etat 3, Place = places of the week (not placed),
// Marque2 1, Marque3 1, Matiere 1, Ponderation1 the default weighting, Typologie the default typology, Site
// the no-site value. ReinitialiserCours: the same on the current-row buffer.
void DefautsNouveauCours(TypeArticleCours& Ligne);
// The same defaults with Ponderation1 and Typologie left at 0, for a record reader that sets both from the
// record next: each default is a search in its table.
void DefautsNouveauCoursSansReferences(TypeArticleCours& Ligne);
void ReinitialiserCours();
TypeDomaineHebdomadaire DomaineEffectifCours();
TypeDomaineHebdomadaire DomaineEffectifCours(const TypeArticleCours& Cours);
std::int32_t RangEtatCours(TypeEtatCours Etat);
TypeEtatCours CombinerEtatsCours(TypeEtatCours a, TypeEtatCours b);
// The current course's Site (SiteIndefini without a row).
std::uint32_t SiteDuCours();

// Installs the unit's routines in place of the stand-in's and the courses' services of the earlier units.
void InstallerUnitesCours();

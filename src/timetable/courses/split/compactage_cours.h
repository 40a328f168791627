// Splitting a course over part of its weeks and compacting a family of courses again (family 0x19 of the
// courses table), local mode only: these routines change the replica directly and send nothing.
//
// Hold counter: while above 0 CompacterCours does nothing (answers True). TGardeCompactage raises it for its
// lifetime, so that it returns to its level on every path, exceptions included; SuspendreCompactage adds 1,
// ReprendreCompactage subtracts 1 unless already 0.
//
// ComparerCours(A, B, mask) (record numbers): the difference bits (1 placements, 2 a descriptive field, 6
// duration, subject or resources), the checks in this order, the first difference found setting the answer:
// 0x0001 Duree (6), 0x0002 Matiere (6), 0x0004 Typologie, 0x0008 Ponderation1, 0x0010 Ponderation2,
// 0x0020 Protege, 0x0040 CodeProtection (exact), 0x0080 memo text (case ignored), 0x4000 Site, 0x0200
// SemainesAuChoix, 0x0400 ModeCours (2 each), 0x0100 state class, 0x0800 Place and 0x1000 Domaine meeting
// (only when B is placed) (1 each); then 0x2000, when no 4 yet and B has SemainesAuChoix, the resources
// (same number of relations, each of A matched in B by resource, rank and week set) add 6.
//
// FractionnerCours(W, n, q, Resultat): splits the current course; Resultat.Premier (record number) holds the
// weeks of W and is current afterwards, Resultat.Second is the course created for the rest. False, with
// nothing changed, when the split is not possible (no weeks, or as many weeks as the course wants).
// CompacterCours: joins the identical children of the current course's family and folds a parent left with
// one child back into a simple course; answers whether any two courses were joined (True when held or
// without a current course, False for a simple course).
//
// The state change these routines run (taking a course out of its place, back to not placed) is
// ChangerEtatCours of the grids, or the one given to CompacterCours, FusionnerCours and
// SupprimerCoursFusionne.
//
// RafraichirPlacementRelationsCours(Cours): after a relation of the parent course Cours is deleted, the
// family's difference bits are recomputed; the current course is kept.
//
// FractionnerCoursCourant(W, n, q): FractionnerCours, then the part holding W made current; False when it
// did not split.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/base/code_traitement.h"
#include "timetable/courses/vel_cours.h"

inline constexpr TypeCodeTraitement kCompacterCours = 0x80190400u;
inline constexpr TypeCodeTraitement kFractionnerCours = 0x80190402u;

using TypeDifferencesCours = std::uint8_t;
inline constexpr TypeDifferencesCours DC_Placement = 1;
inline constexpr TypeDifferencesCours DC_Description = 2;
inline constexpr TypeDifferencesCours DC_Contenu = 4;

inline constexpr std::uint16_t kMasqueCompactage = 0x7FFF;
inline constexpr std::uint16_t kMasqueFreres = 0x66FF;

struct TResultatFractionnement {
    std::uint32_t Premier = 0;
    std::uint32_t Second = 0;
};

// Changes the state of the current course to Etat over Semaines (DomainePotentiel: the course's potential
// weeks); the course current afterwards is the one to go on with.
using TChangementEtatCours =
    std::function<void(TypeEtatCours Etat, const TypeDomaineHebdomadaire& DomainePotentiel,
                       const TypeDomaineHebdomadaire& Semaines)>;

// The hold counter.
std::int32_t NiveauSuspensionCompactage();
void SuspendreCompactage();
void ReprendreCompactage();
class TGardeCompactage {
  public:
    TGardeCompactage() { SuspendreCompactage(); }
    ~TGardeCompactage() { ReprendreCompactage(); }
    TGardeCompactage(const TGardeCompactage&) = delete;
    TGardeCompactage& operator=(const TGardeCompactage&) = delete;
};

TypeDifferencesCours ComparerCours(std::uint32_t A, std::uint32_t B, std::uint16_t Masque);
bool CompacterCours();
bool CompacterCours(const TChangementEtatCours& ChangerEtat);
void RafraichirPlacementRelationsCours(std::uint32_t Cours);
bool FusionnerCours(std::uint32_t A, std::uint32_t B, TypeDifferencesCours& Differences);
bool FusionnerCours(std::uint32_t A, std::uint32_t B, TypeDifferencesCours& Differences,
                    const TChangementEtatCours& ChangerEtat);
void SupprimerCoursFusionne();
void SupprimerCoursFusionne(const TChangementEtatCours& ChangerEtat);
void ReconstruireParent();
void CalculerDifferencesEnfants();
void MettreAJourDomainesPotentielsEnfants();
bool FractionnementPossible(const TypeDomaineHebdomadaire& Semaines, std::int32_t Nombre);
bool FractionnerCours(const TypeDomaineHebdomadaire& Semaines, std::int32_t Nombre,
                      const TypeDomaineHebdomadaire& Reference, TResultatFractionnement& Resultat);
// Creates a child of Modele from the current course (see the file's routines); the new course is current.
// False when nothing was created.
bool CreerCoursFils(std::uint32_t Modele, std::int32_t Nombre, const TypeDomaineHebdomadaire& Semaines,
                    const TypeDomaineHebdomadaire& Reference);
void ReduireCours(std::int32_t Nombre, const TypeDomaineHebdomadaire& Semaines);
bool FractionnerCoursCourant(const TypeDomaineHebdomadaire& Semaines, std::int32_t Nombre,
                             const TypeDomaineHebdomadaire& Reference);

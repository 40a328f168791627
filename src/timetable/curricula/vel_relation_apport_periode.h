// The periods of the subject contributions for each student set (".RAP", unit VelRelationApportPeriode,
// network class TNetRelationApportPeriode).
//
// Row (TypeArticleRelationApportPeriode): Numero; Ressource (record number in .RES); Apport (record number in
// .PAM); Calendrier (record number in .CAL, 0 = none); Periode (meaningful with the calendar, 0 without);
// Coche (tick).
// Keys: 1 Numero; 2 (Ressource, Apport) unique; 3 Ressource; 4 Apport; 5 Calendrier.
// Network record (20 bytes): the resource's Numero at 0, the contribution's at 4, the calendar's at 8 (0 =
// none), Periode at 12, Coche at 16 (1 byte). A missing resource, contribution or (set) calendar refuses the
// record with one error each under "Export TNetRelationApportPeriode" (reading) or "Import
// TNetRelationApportPeriode" (writing).
//
// Verifiers, in order: TVerificateurRessourceRelationApportPeriode (a missing resource, a resource not a
// diploma, part or option), TVerificateurApportMatiereRelationApportPeriode (a missing contribution), each
// corrected by SupprimerRelationApportPeriode; TVerificateurCalendrierRelationApportPeriode (a missing set
// calendar), corrected by EffacerCalendrierPeriode; TVerificateurCocheRelationApportPeriode (a ticked row
// whose contribution's typology does not suit the resource: kind 2 for a part, 3 for an option, no other
// kind), corrected by CreerRelationApportPeriode with tick 0.
//
// Operations (change path):
//   0x80360000 reset: nothing locally.
//   0x80360101 CreerRelationApportPeriode (resource, contribution, tick: record numbers): request mode sends
//     20 bytes (the two Numeros, 8 zero bytes, the tick at 16) only when both exist, and makes the answered
//     row current; local mode inserts (resource, contribution, no calendar, period 0, tick), or, when the
//     pair has a row, updates its tick (a modification).
//   0x80360300 SupprimerRelationApportPeriode, on the current row (request: the row's Numero).
//   0x80360302 SupprimerPeriodesApport (contribution): request mode sends its Numero (4 bytes, article 0)
//     when it exists; local mode deletes each of its periods.
// EffacerCalendrierPeriode, on the current row: calendar and period 0, the row updated and the change
// signalled (a local correction, no request).
//
// ParcourirPeriodesApport (routine, data), on the current contribution: calls Routine(Donnee) with each of
// its period rows current, in record-number order, until it answers True (the answer); .RAP's position is
// restored afterwards.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "clientserver/data/net_xi.h"
#include "clientserver/data/verification_article.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/unite_table.h"

struct TypeArticleRelationApportPeriode {
    int32_t Numero;
    uint32_t Ressource;
    uint32_t Apport;
    uint32_t Calendrier;
    int32_t Periode;
    uint8_t Coche;
    uint8_t Inutilise[3];
};

inline constexpr int32_t kClePeriodeNumero = 1;
inline constexpr int32_t kClePeriodeRessourceApport = 2;
inline constexpr int32_t kClePeriodeRessource = 3;
inline constexpr int32_t kClePeriodeApport = 4;
inline constexpr int32_t kClePeriodeCalendrier = 5;

inline constexpr TypeCodeTraitement kReinitialiserPeriodes = CodeTraitement(kFamilleApportPeriode, 0, 0);
inline constexpr TypeCodeTraitement kCreerRelationApportPeriode =
    CodeTraitement(kFamilleApportPeriode, kOperationCreer, 1);
inline constexpr TypeCodeTraitement kSupprimerRelationApportPeriode =
    CodeTraitement(kFamilleApportPeriode, kOperationSupprimer, 0);
inline constexpr TypeCodeTraitement kSupprimerPeriodesApport =
    CodeTraitement(kFamilleApportPeriode, kOperationSupprimer, 2);

struct VelRelationApportPeriode : TDeclarationsTable<TypeArticleRelationApportPeriode, 41> {
    static constexpr int32_t TailleNet = 20;
    static constexpr int32_t NombreCles = 5;
    static void (*const Reinitialiser)();
    static void DefinirCles();
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void Declarer();
};

inline TypeArticleRelationApportPeriode* LigneRelationApportPeriode() {
    return VelRelationApportPeriode::Ligne();
}

class TNetRelationApportPeriode : public TNetXi {
    TV_DECLARER_CLASSE(TNetRelationApportPeriode)
    using TNetXi::TNetXi;
    void DefinirVerifications() override;
    TErreur* DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne, TypeGenreModif Genre) override;
    TErreur* SerialiserArticle(const uint8_t* Ligne, uint8_t* NetRecord, TypeGenreModif Genre) override;
};

class TVerificateurRessourceRelationApportPeriode : public TVerificationArticle {
    TV_DECLARER_CLASSE(TVerificateurRessourceRelationApportPeriode)
    TErreur* VerifierArticle(TOptionsVerificationArticle* Options) override;
    TErreur* CorrigerArticle(TOptionsVerificationArticle* Options) override;
};
class TVerificateurApportMatiereRelationApportPeriode : public TVerificationArticle {
    TV_DECLARER_CLASSE(TVerificateurApportMatiereRelationApportPeriode)
    TErreur* VerifierArticle(TOptionsVerificationArticle* Options) override;
    TErreur* CorrigerArticle(TOptionsVerificationArticle* Options) override;
};
class TVerificateurCalendrierRelationApportPeriode : public TVerificationArticle {
    TV_DECLARER_CLASSE(TVerificateurCalendrierRelationApportPeriode)
    TErreur* VerifierArticle(TOptionsVerificationArticle* Options) override;
    TErreur* CorrigerArticle(TOptionsVerificationArticle* Options) override;
};
class TVerificateurCocheRelationApportPeriode : public TVerificationArticle {
    TV_DECLARER_CLASSE(TVerificateurCocheRelationApportPeriode)
    TErreur* VerifierArticle(TOptionsVerificationArticle* Options) override;
    TErreur* CorrigerArticle(TOptionsVerificationArticle* Options) override;
};

bool TrouverRelationApportPeriodeParNumero(uint32_t NumeroReseau);

void ReinitialiserTablePeriodes();
bool CreerRelationApportPeriode(uint32_t Ressource, uint32_t Apport, bool Coche);
bool SupprimerRelationApportPeriode();
bool SupprimerPeriodesApport(uint32_t Apport);
bool EffacerCalendrierPeriode();
bool ParcourirPeriodesApport(TypeRoutineParcoursXi Routine, void* Donnee);

void InstallerUnitePeriodes();

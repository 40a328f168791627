// Opening, closing and cursors of the replica: the record-store tables of all 42 tables created and freed
// together, the not-placed place value, and the current row of every table saved and restored around a
// function that moves them (an XML function of the web server).
//
// Each table is reached through its routines (RoutinesEffectives, vel_net_base.h: its own unit's, or its
// stand-in's), so the web publication settings (.PSI) and the sites object (.SIT, .TSI) take part at their
// place once their units are installed.
//
// CreerTables: LibererTables, then creates every table, empty, in the creation order (.CIV .PON .CAL .JRF
// .MAD .PAY .LIE .ELE .FMR .SFM .TYP .MAT .RLM .CUR .STP .RES .PRT .RFM .RLR .LPP .RLP .LCL .RGC .MCR .CRS
// .RLC .RPC .IRS .ICR .PAM .RRU .PRC .APP .RRE .LSL, then .PSI, then .SIT .TSI, then .RRM .MDL .RCM .RAP),
// then sets the not-placed value to the places per week in force. LibererTables frees in the same order; on
// tables never created it does nothing.
//
// SauverCurseursTables / RestaurerCurseursTables: each table pushes / pops its current position (order
// .CIV ... .LCL .LSL .RGC ... .RRE .PSI .SIT .TSI .RRM .MDL .RCM .RAP; each table has its own stack, so the
// order does not matter). A restore re-reads the saved record by number: an unsaved change to the row buffer
// is lost, a saved row deleted meanwhile leaves no current row; an empty stack or a table not created does
// nothing. TGardeCurseursTables is the pair as a guard: saved at construction, restored at destruction, on
// every path (an exception included).
//
// ValeurNonPlace: the place value that courses and occupancy grids read as not placed; 20 (the default places
// per week) until CreerTables sets it. The places per week are read through the routine given to
// DefinirLecturePlacesParSemaine (the grid parameters' own); without one, the grid's default, 20.
//
// FermerReplique (a base closed, or about to be replaced by one read from the server): LibererTables, the
// loaded flag cleared (ordre_modification.h), network base 0's control file marked closed, then
// ReinitialiserJeuxCouleurs, which runs the application's reset of the family colours' display values when
// one is given (DefinirReinitialisationValeursAffFamille).
//
// OuvrirReplique(Flux, Dossier): reads a whole-base stream into the network base of index 0
// (LireBaseDepuisFlux, the base named inside Dossier); the tables are created, empty, when the reading starts
// (TVelOldFormatter), then fill from the records. On a failure the tables are freed again, so no partial
// replica stays, and the error is answered; without a network base 0 an error too. It neither closes the
// current base first nor sets the loaded flag: the caller does (see branchement_replique.h). The base of
// index 0 must be network base 0 (the one the tables declare into), else an error.
//
// DefinirPasseApresChargement(routine): the repair pass run on the replica once a base stream has been read,
// before the base is marked loaded (the courses' unit installs its course pass); nullptr: none. Answers the
// pass it replaces.
// PasseApresChargement runs it (nothing when none is installed).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/streams/flux.h"

class TErreur;

inline constexpr int32_t kPlacesParSemaineParDefaut = 20;

void CreerTables();
void LibererTables();
void SauverCurseursTables();
void RestaurerCurseursTables();

class TGardeCurseursTables {
  public:
    TGardeCurseursTables() { SauverCurseursTables(); }
    ~TGardeCurseursTables() { RestaurerCurseursTables(); }
    TGardeCurseursTables(const TGardeCurseursTables&) = delete;
    TGardeCurseursTables& operator=(const TGardeCurseursTables&) = delete;
};

int32_t ValeurNonPlace();

using TLecturePlacesParSemaine = int32_t (*)();
// nullptr: back to the default.
void DefinirLecturePlacesParSemaine(TLecturePlacesParSemaine Lecture);
bool LecturePlacesParSemaineDefinie();
int32_t PlacesParSemaineGrille();

void ReinitialiserJeuxCouleurs();
void DefinirReinitialisationValeursAffFamille(void (*Reinitialisation)());

void FermerReplique();
TErreur* OuvrirReplique(plateforme::TStream& Flux, const std::string& Dossier);

void (*DefinirPasseApresChargement(void (*Passe)()))();
void PasseApresChargement();

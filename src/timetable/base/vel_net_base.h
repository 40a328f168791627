// TVelNetBase: the replica of the timetable database, network base 0 of the data client. DeclarerDonnees
// declares its 42 tables in the order of tables_replique.h (table number = position), each through its table
// unit; a table whose own unit is not built yet is declared with its stand-in row (number and raw network
// record), so that a base reads and writes back whole. A table's own unit installs its routines in
// RoutinesTables (InstallerUnite in unite_table.h; the web server installs the publication settings, .PSI
// 38, the same way); declarations and the table sweeps (CreerTablesReplique, LibererTablesReplique) use the
// installed routines and the stand-in's for a table with none.
//
// Declarations run when the base's version changes (TNetBase::SetVersion): setting the version it already
// has declares nothing again. REQUIRES for declaring: the base is network base 0 (DefinirNetBaseZero), since
// the table units declare into it.
//
// VersionDuLogiciel: "TORVENDALIQUE" 6.0.7.2, the version a base written by this program carries.
//
// TVelNetControleBase: the base's control file, extension ".SMP", whose content is the preferences block.
// Until the preferences reader is built, LireParametres keeps the block as read (up to Limite bytes) and
// takes only the version from its header: Majeur, Mineur and Release as 16-bit values at 0, 2 and 4, Build at
// 22 (the name is the program's); setting it declares the tables. A block shorter than 24 bytes fails the
// read. EcrireParametres writes the kept block back unchanged.
//
// TVelOldFormatter: the formatter of the ".SMP" control file (any case; registered after the network
// layer's own by InitialiserModuleReplique, which TVelNetBase's constructor runs). It writes only control
// files; reading starts with the parameters section, then, when no base is loaded (BaseChargee), creates the
// replica's tables empty (CreerTables).
//
// CreerTablesReplique / LibererTablesReplique: CreerTables / LibererTables (vel_ouver.h), the sweeps in the
// replica's creation order.
//
// CreerBaseReplique: a TVelNetBase with the binary formatter, the default work session and the ".SMP" control
// file, made network base 0 (its destructor unregisters it).
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_controle_base.h"
#include "clientserver/data/net_formatter.h"
#include "timetable/base/tables_replique.h"

class TVelNetControleBase : public TNetControleBase {
    TV_DECLARER_CLASSE(TVelNetControleBase)
    TVelNetControleBase(TNetBase* Owner_, TClasseFormatter ClasseFormatter_)
        : TNetControleBase(Owner_, ClasseFormatter_, ".SMP", false) {}

    TErreur* LireParametres(IFormatter* Formatter, int32_t Limite) override;
    TErreur* EcrireParametres(IFormatter* Formatter, int32_t Limite) override;

    std::vector<uint8_t> Bloc;
};

class TVelOldFormatter : public TNetFormatter {
    TV_DECLARER_CLASSE(TVelOldFormatter)
    explicit TVelOldFormatter(TNetFichier* Fichier_) : TNetFormatter(Fichier_) {}

    static TClasseNetFormatter Info();
    static bool ReconnaitFormat(uint16_t Mot, const std::string& Extension);
    static bool PeutEcrire(TNetFichier* Fichier);

    TErreur* LireEnteteFichier() override;
    TErreur* EcrireEntete() override;
};

void InitialiserModuleReplique();

class TVelNetBase : public TNetBase {
    TV_DECLARER_CLASSE(TVelNetBase)
    explicit TVelNetBase(TClasseFormatter ClasseFormatter_ = nullptr, uint8_t Options_ = 0);
    // Network base 0 takes the replica's tables with it (LibererTables).
    ~TVelNetBase() override;

    void DeclarerDonnees(const TypeVersion& V) override;
    void VersionDuLogiciel(TypeVersion& V) override;
};

// The routines of one table's own unit, indexed by table number: Declarer declares the table into network
// base 0 and stores its number in NumerosTables(); Creer and Liberer create (empty) and release its Xi
// table; SauverCurseur and RestaurerCurseur push and pop its current position. A routine left nullptr uses
// the stand-in's. Installed once at start-up, before a base is declared; main thread only.
struct TRoutinesTable {
    void (*Declarer)() = nullptr;
    void (*Creer)() = nullptr;
    void (*Liberer)() = nullptr;
    void (*SauverCurseur)() = nullptr;
    void (*RestaurerCurseur)() = nullptr;
};
std::array<TRoutinesTable, kNombreTablesReplique>& RoutinesTables();
// The routines that table Indice (0..41) runs: its installed ones, each slot left nullptr replaced by its
// stand-in's.
TRoutinesTable RoutinesEffectives(int32_t Indice);
// One routine of table Indice as RoutinesEffectives gives it (the sweeps over every table call this).
using TRoutineTable = void (*)();
TRoutineTable RoutineEffective(int32_t Indice, TRoutineTable TRoutinesTable::*Routine);

// Installs the routines of every table unit built (unites_replique.cpp); run by
// TVelNetBase's constructor.
void InstallerUnitesReplique();

// Declares the tables of network base 0 again for its current version: keeps a copy of the version, sets the
// empty version, then the copy. Nothing without a network base 0.
void RafraichirVersionBase();

// Whether a table's reset may run after loading: False while network base 0 is merging (state 5) or reading a
// whole-base stream (state 7), True otherwise (no network base 0 included).
bool ReinitialisationPermise();

// Run when a synchronous request to the server begins and ends: the first starts an empty list of course
// numbers, the second frees it (nothing adds to it; the list is kept for the courses' own unit).
void DebutRequeteServeur();
void FinRequeteServeur();
const std::vector<int32_t>* CoursRequeteServeur();

void CreerTablesReplique();
void LibererTablesReplique();

std::unique_ptr<TVelNetBase> CreerBaseReplique();

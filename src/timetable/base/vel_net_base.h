// TVelNetBase: the replica of the timetable database, network base 0 of the data client. DeclarerDonnees
// declares its 42 tables in the order of tables_replique.h (table number = position), each through its table
// unit; a table whose own unit is not built yet is declared with its stand-in row (number and raw network
// record), so that a base reads and writes back whole. The web publication settings (.PSI, 38) are declared
// through CrochetDeclarationPSI when set (the web server fills it), else by their stand-in.
//
// Declarations run when the base's version changes (TNetBase::SetVersion): setting the version it already
// has declares nothing again. REQUIRES for declaring: the base is network base 0 (DefinirNetBaseZero), since
// the table units declare into it.
//
// VersionDuLogiciel: "TORVENDALIQUE" 6.0.7.2, the version a base written by this program carries.
//
// TVelNetControleBase: the base's control file, extension ".SMP".
//
// CreerTablesReplique / LibererTablesReplique create (empty) and release the Xi tables of every unit.
//
// Main thread only.
#pragma once

#include <memory>

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_controle_base.h"

class TVelNetControleBase : public TNetControleBase {
    TV_DECLARER_CLASSE(TVelNetControleBase)
    TVelNetControleBase(TNetBase* Owner_, TClasseFormatter ClasseFormatter_)
        : TNetControleBase(Owner_, ClasseFormatter_, ".SMP", false) {}
};

class TVelNetBase : public TNetBase {
    TV_DECLARER_CLASSE(TVelNetBase)
    explicit TVelNetBase(TClasseFormatter ClasseFormatter_ = nullptr, uint8_t Options_ = 0);

    void DeclarerDonnees(const TypeVersion& V) override;
    void VersionDuLogiciel(TypeVersion& V) override;
};

// Declares .PSI into network base 0 and stores its number in NumerosTables()[38]; nullptr: the stand-in.
using TCrochetDeclaration = void (*)();
TCrochetDeclaration& CrochetDeclarationPSI();

void CreerTablesReplique();
void LibererTablesReplique();

// The network object database of the timetable model and its interlocutors.
//
// TTableNetlib (TTablePersistante) and TBaseNetlib (TBasePersistante) add their class-name registration
// (InitialiserBaseZR). TBaseNetlib(Nom): after the inherited construction the base takes the name of network
// base 0's control file (NomBase) when a network base 0 is set, else keeps Nom.
//
// TTypeInterlocuteurBase (TTypeInterlocuteur) holds one 32-bit value; TTypeInterlocuteurServeurZR is the
// interlocutor type of the database server.
//
// TInterlocuteurBase (TInterlocuteurReseau): over the data client ClientDonnees (not owned; the connection),
// keeps its base and behaves as TComportementEnvoiRequete when the data client answers IInterlocuteurReseau,
// else as TComportementLocal. Like every interlocutor it is owned by the registered instance of its type.
//
// TBaseZR (TBaseNetlib), "Base ZR": lists the interlocutor type ClasseType with the base (which registers
// it), creates a TInterlocuteurBase of that type over ClientDonnees and makes it the current interlocutor.
// REQUIRES: ClasseType derives from TTypeInterlocuteur and can be created blank.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "clientserver/network/base_reseau.h"
#include "clientserver/network/interlocuteur.h"
#include "clientserver/network/table_reseau.h"

class TTableNetlib : public TTablePersistante {
    TV_DECLARER_CLASSE(TTableNetlib)
    using TTablePersistante::TTablePersistante;
};

class TBaseNetlib : public TBasePersistante {
    TV_DECLARER_CLASSE(TBaseNetlib)
    explicit TBaseNetlib(const std::string& Nom_);
    explicit TBaseNetlib(TConstructionVierge v) : TBasePersistante(v) {}
};

class TTypeInterlocuteurBase : public TTypeInterlocuteur {
    TV_DECLARER_CLASSE(TTypeInterlocuteurBase)
    explicit TTypeInterlocuteurBase(uint32_t Valeur_) : Valeur(Valeur_) {}
    explicit TTypeInterlocuteurBase(TConstructionVierge v) : TTypeInterlocuteur(v) {}
    uint32_t Valeur = 0;
};

class TTypeInterlocuteurServeurZR : public TTypeInterlocuteurBase {
    TV_DECLARER_CLASSE(TTypeInterlocuteurServeurZR)
    using TTypeInterlocuteurBase::TTypeInterlocuteurBase;
};

class TInterlocuteurBase : public TInterlocuteurReseau {
    TV_DECLARER_CLASSE(TInterlocuteurBase)
    TInterlocuteurBase(TTypeInterlocuteur* TypeInterlocuteur_, TBaseReseau* Base_, TObject* ClientDonnees);
    TBaseReseau* Base;
};

class TBaseZR : public TBaseNetlib {
    TV_DECLARER_CLASSE(TBaseZR)
    TBaseZR(TClass ClasseType, TObject* ClientDonnees);
    explicit TBaseZR(TConstructionVierge v) : TBaseNetlib(v) {}
};

// Registers TTableNetlib, TBaseNetlib and TBaseZR by class name; once.
void InitialiserBaseZR();

// Instance visitors: small temporary objects that a traversal (a tree's children, the bases and tables of the
// object database) applies to each object it walks.
//
// A traversal calls Traiter for each object in its own order and stops at the first that answers true; the
// caller reads the visitor's result afterwards. Visitors are created temporary: the collector's next pass on
// the creating thread frees them unless the caller frees them (or makes them permanent) first.
//   TTracerInstance    appends each visited object's dump to Texte. With AvecTexteTrace, the object's
//                      TexteTrace, the dumps separated by CR LF (none before the first); without, its
//                      Tracer(Detail, Traceur) with no separator (each dump ends with CR LF). Objects that do
//                      not answer ITracable are passed over.
//   TCompterInstances  counts the visited objects in Nombre.
//   TSupprimerInstances frees each visited object (nothing for nullptr).
// All three answer false (the traversal goes on).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/object/objet_temporaire.h"
#include "foundation/trace/traceur.h"

class TCustomTraiterInstance : public TObjetTemporaire {
    TV_DECLARER_CLASSE(TCustomTraiterInstance)

    // Created temporary.
    TCustomTraiterInstance() : TObjetTemporaire(true) {}

    // True stops the traversal.
    virtual bool Traiter(TObject* Instance) = 0;
};

class TTracerInstance : public TCustomTraiterInstance {
    TV_DECLARER_CLASSE(TTracerInstance)

    // Traceur (not owned) may be nullptr: the default tracer.
    TTracerInstance(bool ADetail, bool AAvecTexteTrace, TCustomTraceur* ATraceur)
        : Traceur(ATraceur), Detail(ADetail), AvecTexteTrace(AAvecTexteTrace) {}

    bool Traiter(TObject* Instance) override;

    TCustomTraceur* Traceur;
    bool Detail;
    std::string Texte;
    bool AvecTexteTrace;
};

class TCompterInstances : public TCustomTraiterInstance {
    TV_DECLARER_CLASSE(TCompterInstances)

    bool Traiter(TObject* Instance) override;

    int32_t Nombre = 0;
};

class TSupprimerInstances : public TCustomTraiterInstance {
    TV_DECLARER_CLASSE(TSupprimerInstances)

    // REQUIRES: Instance is owned by nobody else (or its owner is told by its destruction).
    bool Traiter(TObject* Instance) override;
};

// TStockageDonnees: where an application service keeps the objects or interfaces it works on.
//
// A storage gives each caller its value through Donnee: one value for the whole process
// (TStockageInterfaces) or one per thread (TStockageParThread and its kinds). Purger drops what belongs to
// threads that have ended; it does nothing in a storage that is not per thread.
//
// Service names the service that owns the storage, or nullptr: a service frees its storage when it is
// destroyed only when the storage names it here.
#pragma once

#include "foundation/object/tobject.h"

class TServiceCalvane;

class TStockageDonnees : public TObject {
    TV_DECLARER_CLASSE(TStockageDonnees)

    // Service may be nullptr.
    explicit TStockageDonnees(TServiceCalvane* AService) : Service(AService) {}

    // The value for the calling thread (an object list or an interface list, owned by the storage).
    virtual TObject* Donnee() = 0;
    // Drops the values of ended threads; nothing here.
    virtual void Purger() {}

    TServiceCalvane* Service;
};

// Interface lists, and the storage holding one interface list for the whole process.
//
// TInterfaceList holds interfaces by identity, never owned and never counted (the object model does not
// count references). Each interface is kept as its IInterface, the one base every interface of an object
// shares, so an object is found whichever of its interfaces it is given by. Every operation takes the list's
// own lock, so threads may share a list; Verrouiller/Deverrouiller hold the lock across several operations
// (the lock is recursive). An index outside 0..Count()-1 throws std::out_of_range and changes nothing.
//
// TStockageInterfaces gives the same list, created with the storage and freed with it, to every thread;
// Purger does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/object/interface.h"
#include "foundation/object/tobject.h"
#include "foundation/services/stockage_donnees.h"

class TInterfaceList : public TObject {
    TV_DECLARER_CLASSE(TInterfaceList)

    TInterfaceList() = default;
    explicit TInterfaceList(TConstructionVierge v) : TObject(v) {}

    int32_t Count() const;
    IInterface* Items(int32_t Index) const;
    // Answers the index of the new entry, the last one. Duplicates are allowed; nullptr too.
    int32_t Add(IInterface* Item);
    // Removes the first occurrence; answers its former index, -1 when absent.
    int32_t Remove(IInterface* Item);
    void Delete(int32_t Index);
    int32_t IndexOf(IInterface* Item) const;
    void Clear();

    void Verrouiller() const { Verrou_.lock(); }
    void Deverrouiller() const { Verrou_.unlock(); }

  private:
    void Verifier(int32_t Index) const;

    mutable std::recursive_mutex Verrou_;
    std::vector<IInterface*> Items_;
};

class TStockageInterfaces : public TStockageDonnees {
    TV_DECLARER_CLASSE(TStockageInterfaces)

    explicit TStockageInterfaces(TServiceCalvane* AService);

    // Interfaces, to every thread.
    TObject* Donnee() override { return Interfaces.get(); }

    const std::unique_ptr<TInterfaceList> Interfaces;
};

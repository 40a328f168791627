// Per-thread storages: one value per thread, created the first time the thread asks for it.
//
// TStockageParThread keeps its entries (TObjetDeThread: a thread's identity and its value) in order of
// creation, under the storage's own lock. Donnee answers the calling thread's value, creating it through
// CreerDonnee when the thread has none. A value is then used by its thread without the storage's lock.
// Threads are told apart by their tokens (stockage_thread.h), never by their system ids.
//
// Purger takes out the entries of ended threads (the others keep their order), then, outside the lock,
// hands their values to LibererDonnees. In an object storage that owns its objects (TStockageObjetsParThread
// with PossedeObjets) the ended threads' objects join the calling thread's own list (once each) and only the
// lists are freed, so that the calling thread frees those objects later; otherwise the lists are freed with
// what they own.
//
// Destroying the storage frees every value through LibererDonnee(value, EstThreadCourant, ThreadTermine). An
// owning object list is freed with its objects when it belongs to the calling thread or to an ended thread;
// the list of a thread still running is freed without its objects, which that thread may still be using.
// Values created while the storage is being destroyed (a destructor asking for its thread's value) are
// freed in the same way before the destructor returns.
//
// Values are TObjectList (TStockageObjetsParThread) or TInterfaceList (TStockageInterfacesParThread).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/object/liste_objets.h"
#include "foundation/services/stockage_donnees.h"
#include "foundation/services/stockage_thread.h"

// One entry of a per-thread storage. The storage owns Donnee.
class TObjetDeThread : public TObject {
    TV_DECLARER_CLASSE(TObjetDeThread)

    TObjetDeThread(TIdentiteThread AThread, TObject* ADonnee) : Thread(std::move(AThread)), Donnee(ADonnee) {}

    // True when the entry belongs to the calling thread.
    bool EstThreadCourant() const { return Thread.EstCourant(); }
    // True when the entry's thread has ended.
    bool ThreadTermine() const noexcept { return Thread.EstTermine(); }

    TIdentiteThread Thread;
    TObject* Donnee;
};

class TStockageParThread : public TStockageDonnees {
    TV_DECLARER_CLASSE(TStockageParThread)

    explicit TStockageParThread(TServiceCalvane* AService) : TStockageDonnees(AService) {}
    ~TStockageParThread() override;

    TObject* Donnee() override;
    void Purger() override;

    // The number of entries, read under the lock.
    int32_t NombreEntrees() const;

  protected:
    // A new value for the calling thread; runs under the storage's lock.
    virtual TObject* CreerDonnee() = 0;
    // Frees a value (nullptr allowed).
    virtual void LibererDonnee(TObject* ADonnee, bool EstThreadCourant, bool ThreadTermine);
    // Frees values of ended threads: LibererDonnee(value, false, true) for each.
    virtual void LibererDonnees(std::vector<TObject*>& Listes);

    // Frees every entry through LibererDonnee, until no entry is left. Every concrete storage calls it from
    // its own destructor, where LibererDonnee still reaches its own kind; this class's destructor calls it
    // for what is left.
    void LibererEntrees() noexcept;

  private:
    mutable std::mutex Verrou_;
    std::vector<std::unique_ptr<TObjetDeThread>> Entrees_;
};

class TStockageObjetsParThread : public TStockageParThread {
    TV_DECLARER_CLASSE(TStockageObjetsParThread)

    TStockageObjetsParThread(TServiceCalvane* AService, bool APossedeObjets)
        : TStockageParThread(AService), PossedeObjets(APossedeObjets) {}
    ~TStockageObjetsParThread() override;

    // The calling thread's object list.
    TObjectList* Liste() { return static_cast<TObjectList*>(Donnee()); }

    const bool PossedeObjets;

  protected:
    TObject* CreerDonnee() override;
    void LibererDonnee(TObject* ADonnee, bool EstThreadCourant, bool ThreadTermine) override;
    void LibererDonnees(std::vector<TObject*>& Listes) override;
};

class TStockageInterfacesParThread : public TStockageParThread {
    TV_DECLARER_CLASSE(TStockageInterfacesParThread)

    explicit TStockageInterfacesParThread(TServiceCalvane* AService) : TStockageParThread(AService) {}
    ~TStockageInterfacesParThread() override;

  protected:
    TObject* CreerDonnee() override;
};

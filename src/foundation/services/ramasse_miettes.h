// The garbage collector of temporary objects, and the mark that makes a collector pass inside a nested wait
// safe.
//
// Each thread has its own list of temporary objects (TListeObjetsADetruire), kept in a per-thread storage
// (TStockageObjetsADetruireParThread) that owns them. An object joins the calling thread's list at most once
// (Ajouter), leaves it without being freed (Retirer), and is freed by a pass of the collector run on that
// thread (TServiceRamasseMiettes::Traiter, through the registry or the holder's Executer). A pass frees the
// list's last object, then the new last one, and so on, re-reading the list each time: the most recently
// registered first, including the temporaries that destructors create during the pass and without those that
// destructors take out of the list. The lists of ended threads are taken over by the thread whose collector
// runs next (the service purges its storage first), which frees their objects in the same pass.
//
// Nested waits. The program waits for a server's answer in a nested message loop, and the services, the
// collector among them, still run there; a pass would then free the temporaries that the waiting frame holds.
// Every nested wait therefore runs through ExecuterAttenteImbriquee, which holds a TAttenteImbriquee for the
// length of the wait:
//
//   ExecuterAttenteImbriquee([&] { return boucle.exec(); });
//       // the calling thread's list is marked at its current end; passes inside the wait free only what was
//       // registered after the mark; when the wait ends (or raises) the mark is lifted and the next pass may
//       // free everything again
//
// Marks nest (one per wait under way, innermost last) and belong to the thread that set them. An object below
// a mark that leaves the list (made permanent, or freed by its owner during a pass) moves the mark down with
// it, so the mark keeps separating the objects made before the wait from those made during it. Objects taken
// over from ended threads go after every mark.
//
// The storage caches each thread's list in a thread-local variable, tagged with the storage's own sequence
// number; a list is reached without the storage's lock once cached. While the storage is being destroyed
// every lookup goes through the storage again.
//
// Creation and shutdown (TSingletonRamasseMiettes): the first GetService (or the first object made
// temporary) creates the storage (owning its objects, with no owning service), the service named
// "TSingletonRamasseMiettes", registers the service in the registry (kind 0, priority 1, active) and the
// holder for finalisation. Finaliser runs a last pass; then, when the storage holds exactly one thread's
// entry, it takes the service out of the registry and frees the service and the storage; otherwise it
// registers the holder for finalisation again, to try once more later in the shutdown. Retirer and IndiceDe
// never create the collector: without it no object is registered.
//
// Collectable objects: an object made temporary has its collection switched off first, through the function
// that the collectables unit installs with SetArretCollecte (nothing is done while none is installed).
//
// REQUIRES: the collector is created on the main thread (the program's start-up does it) before any other
// thread makes an object temporary, and finalised after every other thread has stopped using it.
#pragma once

#include <atomic>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/object/liste_objets.h"
#include "foundation/services/cache_donnee_thread.h"
#include "foundation/services/service_calvane.h"
#include "foundation/services/service_singleton.h"
#include "foundation/services/stockage_par_thread.h"

// A thread's list of objects to free, owning them; with a membership index and the marks of nested waits.
// The collector changes it only through the operations below.
class TListeObjetsADetruire : public TObjectList {
    TV_DECLARER_CLASSE(TListeObjetsADetruire)

    TListeObjetsADetruire() : TObjectList(true) {}

    // Appends Objet when it is not in the list; true when appended. nullptr is never appended.
    bool Ajouter(TObject* Objet);
    // Takes Objet out without freeing it, moving down the marks above it; true when it was there.
    bool Retirer(TObject* Objet);
    // Objet's position, -1 when absent.
    int32_t IndiceDe(const TObject* Objet) const;
    // Takes the last object out without freeing it when it lies above the innermost mark; nullptr when none.
    TObject* ExtraireDernier();

    void PoserMarque() { Marques_.push_back(Count()); }
    // REQUIRES: a mark is set.
    void LeverMarque() { Marques_.pop_back(); }
    // The innermost mark; 0 when no wait is under way.
    int32_t Marque() const noexcept { return Marques_.empty() ? 0 : Marques_.back(); }
    int32_t NombreMarques() const noexcept { return static_cast<int32_t>(Marques_.size()); }

  private:
    void ExtraireA(int32_t Indice);

    std::unordered_set<const TObject*> Membres_;
    std::vector<int32_t> Marques_;
};

class TStockageObjetsADetruireParThread : public TStockageObjetsParThread {
    TV_DECLARER_CLASSE(TStockageObjetsADetruireParThread)

    TStockageObjetsADetruireParThread(TServiceCalvane* AService, bool APossedeObjets);
    ~TStockageObjetsADetruireParThread() override;

    TObject* Donnee() override;

    TListeObjetsADetruire* ListeADetruire() { return static_cast<TListeObjetsADetruire*>(Donnee()); }

  protected:
    TObject* CreerDonnee() override;
    void LibererDonnees(std::vector<TObject*>& Listes) override;

  private:
    TCacheDonneeThread<TStockageObjetsADetruireParThread> Cache_;
};

class TServiceRamasseMiettes : public TServiceObjets {
    TV_DECLARER_CLASSE(TServiceRamasseMiettes)

    // REQUIRES: AStockage is a TStockageObjetsADetruireParThread.
    TServiceRamasseMiettes(std::string ANom, TStockageObjetsADetruireParThread* AStockage)
        : TServiceObjets(std::move(ANom), AStockage) {}

    bool Ajouter(TObject* Objet) override;
    bool Retirer(TObject* Objet) override;
    int32_t IndiceDe(TObject* Objet) override;

    // The calling thread's list.
    TListeObjetsADetruire* ListeADetruire() {
        return static_cast<TStockageObjetsADetruireParThread*>(Stockage())->ListeADetruire();
    }

    // Switches off the collection of an object that answers ICollectable; nothing for other objects.
    using TArretCollecte = void (*)(TObject* Objet);
    // Installed by the collectables unit at start-up; nullptr uninstalls.
    static void SetArretCollecte(TArretCollecte Arret) noexcept;

  protected:
    // Frees the calling thread's temporaries above its innermost mark; answers nullptr.
    TObject* Traiter() override;
};

class TSingletonRamasseMiettes : public TSingletonServiceObjets<TSingletonRamasseMiettes> {
    TV_DECLARER_CLASSE(TSingletonRamasseMiettes)

    // Creates the collector on first use.
    static IService* GetService();
    static void Finaliser();

    // Not creating the collector: false / -1 while it does not exist.
    static bool Retirer(TObject* Objet);
    static int32_t IndiceDe(TObject* Objet);

    // The collector service and its storage, or nullptr while the collector does not exist.
    static TServiceRamasseMiettes* ServiceExistant() noexcept;
    static TStockageObjetsADetruireParThread* StockageExistant() noexcept;
};

// Marks the calling thread's collector list for the lifetime of the object (see above). Creates the
// collector when needed. Not copyable; destroy on the thread that created it, innermost wait first.
class TAttenteImbriquee {
  public:
    TAttenteImbriquee();
    ~TAttenteImbriquee();
    TAttenteImbriquee(const TAttenteImbriquee&) = delete;
    TAttenteImbriquee& operator=(const TAttenteImbriquee&) = delete;
};

// Runs Attente (a nested event loop, or any wait during which the application services run) under a
// TAttenteImbriquee, and answers what Attente answers; an exception from Attente passes through, the mark
// lifted. The one way the program waits in a nested loop.
template <class TAttente>
decltype(auto) ExecuterAttenteImbriquee(TAttente&& Attente) {
    TAttenteImbriquee attente;
    return std::forward<TAttente>(Attente)();
}

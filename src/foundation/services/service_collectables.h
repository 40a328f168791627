// The collectables service: runs every registered collectable (collectable_interface.h) at each pass of the
// main loop's kind-0 services, after the garbage collector.
//
// TServiceCollectables (an interface service, service_calvane.h, named "TSingletonCollectables") keeps the
// calling thread's list of ICollectable interfaces in a TStockageCollectablesParThread. It answers
// ICollectable itself:
//   GetOptions / SetOptions          a TCustomCollectable companion's (created on first use, with the
//                                    service as controller): the service's options, [OC_Globale] from the
//                                    service's creation
//   Get/SetCollecteActive            the service's GetActif / SetActif
//   AjouterOptions / RetirerOptions  the same call to every registered collectable, in list order (the
//                                    service's own options are left alone)
//   Collecter(Options, Erreur)       when the service's options and Options have an option in common, the
//                                    Collecter(the service's options, an error of its own starting empty) of
//                                    every registered collectable in list order; each error answered is added
//                                    under Erreur (created on the first one, titled
//                                    "TServiceCollectables.Collecter")
// Ajouter / Retirer take only interfaces that answer ICollectable (false for others, nothing registered).
// Traiter (an execution) collects with the service's options into an error starting empty and answers it,
// so that errors are announced with EV_ServiceExecution.
//
// TStockageCollectablesParThread: one interface list per thread, cached per thread exactly as
// TStockageVerifiablesParThread does (service_verification.h).
//
// TSingletonCollectables::GetService creates, on first use: the storage (no owner yet), the service on it,
// the storage's owner set to the service, the service registered with the application services (kind 0,
// priority 2, active), the holder registered for finalisation. Finaliser takes the service out of the
// registry and frees it with its storage. Collectables of other subsystems register with
// TSingletonCollectables::Ajouter when created and leave with Retirer when destroyed. Retirer does not create
// the service: a collectable destroyed after the service's shutdown leaves nothing behind (false).
//
// The service runs on the main thread; the holder is first used there.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/services/cache_donnee_thread.h"
#include "foundation/services/collectable.h"
#include "foundation/services/service_calvane.h"
#include "foundation/services/service_singleton.h"
#include "foundation/services/stockage_par_thread.h"

class TStockageCollectablesParThread : public TStockageInterfacesParThread {
    TV_DECLARER_CLASSE(TStockageCollectablesParThread)

    // AService may be nullptr (set Service later).
    explicit TStockageCollectablesParThread(TServiceCalvane* AService);
    ~TStockageCollectablesParThread() override;

    TObject* Donnee() override;

  private:
    TCacheDonneeThread<TStockageCollectablesParThread> Cache_;
};

class TServiceCollectables : public TServiceInterfaces, public ICollectable {
    TV_DECLARER_CLASSE(TServiceCollectables)

    // REQUIRES: AStockage's values are interface lists (nullptr: a process-wide list owned by the service).
    TServiceCollectables(std::string ANom, TStockageDonnees* AStockage);
    // Frees the companion, then the service.
    ~TServiceCollectables() override;

    bool Ajouter(IInterface* Interface) override;
    bool Retirer(IInterface* Interface) override;

    // ICollectable (see above).
    TypeOptionsCollecte GetOptions() override;
    void SetOptions(TypeOptionsCollecte Options) override;
    bool GetCollecteActive() override { return GetActif(); }
    void SetCollecteActive(bool Valeur) override { SetActif(Valeur); }
    void AjouterOptions(TypeOptionsCollecte Options) override;
    void RetirerOptions(TypeOptionsCollecte Options) override;
    void Collecter(TypeOptionsCollecte Options, TErreur*& Erreur) override;

    // Offers ICollectable besides the service's interfaces.
    bool GetInterface(const TGUID& iid, void** out) override;

  protected:
    TObject* Traiter() override;

  private:
    TCustomCollectable& Compagnon();

    std::unique_ptr<TCustomCollectable> Compagnon_;
};

class TSingletonCollectables : public TSingletonServiceInterfaces<TSingletonCollectables> {
    TV_DECLARER_CLASSE(TSingletonCollectables)

    // Creates the service on first use (see above).
    static IService* GetService();
    static void Finaliser();

    // Not creating the service: false while it does not exist.
    static bool Retirer(IInterface* Interface);

    // The service, or nullptr while it does not exist.
    static TServiceCollectables* ServiceExistant() noexcept;
};

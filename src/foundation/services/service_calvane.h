// TServiceCalvane: the base of the application services, and its two kinds over a list of objects or of
// interfaces.
//
// A service has a name, an active flag (false at creation; changing it notifies EV_ServiceActivation with no
// parameter, setting the current value notifies nothing), a one-shot flag DesactiverApresExecution, and a
// storage (stockage_donnees.h) holding what it works on. The service frees its storage when it is destroyed
// only when the storage names it as its owner (Stockage->Service == this).
//
// Executer, whether or not the service is active:
//   1. answers nullptr at once when the calling thread is already executing this service (a nested loop
//      run from within the service's own work);
//   2. purges the storage (the values of ended threads are taken over by the calling thread);
//   3. calls Traiter, the service's work;
//   4. when Traiter answered an object, notifies EV_ServiceExecution with it;
//   5. when DesactiverApresExecution, deactivates the service;
//   6. answers Traiter's object.
// The running mark is cleared however the execution ends: a service whose work raised stays runnable and runs
// again at the next pass (the exception itself passes out of Executer). It is kept per thread, so that two
// threads may each run a service such as the collector on their own values.
//
// TServiceObjets works on Donnee() as an object list, TServiceInterfaces on Donnee() as an interface list
// (it creates a TStockageInterfaces of its own when it is given no storage).
//
// Destroying a service deactivates it (an active service announces it) and takes it out of the registry of
// services (services_application.h) when it is still registered there.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/object/abonnement.h"
#include "foundation/object/liste_objets.h"
#include "foundation/services/service.h"
#include "foundation/services/stockage_donnees.h"
#include "foundation/services/stockage_interfaces.h"

class TServiceCalvane : public TObjetAbonnant, public virtual IService {
    TV_DECLARER_CLASSE(TServiceCalvane)

    // AStockage may be nullptr. REQUIRES: a storage that the service does not own outlives the service.
    TServiceCalvane(std::string ANom, TStockageDonnees* AStockage);
    ~TServiceCalvane() override;

    std::string GetNom() override { return Nom_; }
    bool GetActif() override { return Actif_; }
    void SetActif(bool Valeur) override;
    bool GetDesactiverApresExecution() override { return DesactiverApresExecution_; }
    void SetDesactiverApresExecution(bool Valeur) override { DesactiverApresExecution_ = Valeur; }
    TObject* Executer() override;

    // True while the calling thread executes this service.
    bool EnCours() const;

    TStockageDonnees* Stockage() const noexcept { return Stockage_; }
    // The storage's value for the calling thread; nullptr without storage.
    TObject* Donnee() { return Stockage_ != nullptr ? Stockage_->Donnee() : nullptr; }

    // Offers IService.
    bool GetInterface(const TGUID& iid, void** out) override;

  protected:
    // The service's work; answers an object to announce, or nullptr.
    virtual TObject* Traiter() = 0;

    // For a constructor that creates its own storage. REQUIRES: no storage yet.
    void SetStockage(TStockageDonnees* AStockage) noexcept { Stockage_ = AStockage; }

  private:
    std::string Nom_;
    bool DesactiverApresExecution_ = false;
    bool Actif_ = false;
    TStockageDonnees* Stockage_;
};

class TServiceObjets : public TServiceCalvane, public virtual IServiceObjets {
    TV_DECLARER_CLASSE(TServiceObjets)

    // REQUIRES: AStockage's values are object lists (TStockageObjetsParThread and its kinds).
    TServiceObjets(std::string ANom, TStockageDonnees* AStockage)
        : TServiceCalvane(std::move(ANom), AStockage) {}

    bool Ajouter(TObject* Objet) override;
    bool Retirer(TObject* Objet) override;
    int32_t IndiceDe(TObject* Objet) override;

    // The calling thread's list.
    TObjectList* Liste() { return static_cast<TObjectList*>(Donnee()); }

    // Offers IServiceObjets besides IService.
    bool GetInterface(const TGUID& iid, void** out) override;
};

class TServiceInterfaces : public TServiceCalvane, public virtual IServiceInterfaces {
    TV_DECLARER_CLASSE(TServiceInterfaces)

    // Without storage the service creates a TStockageInterfaces that it owns.
    // REQUIRES: AStockage's values are interface lists.
    TServiceInterfaces(std::string ANom, TStockageDonnees* AStockage);

    bool Ajouter(IInterface* Interface) override;
    bool Retirer(IInterface* Interface) override;

    TInterfaceList* Liste() { return static_cast<TInterfaceList*>(Donnee()); }

    // Offers IServiceInterfaces besides IService.
    bool GetInterface(const TGUID& iid, void** out) override;
};

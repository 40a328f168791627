// Interfaces of the application services, and the two events that services announce.
//
// IService is a named piece of background work run by the application's main loop through the registry
// (services_application.h). Executer runs it once, active or not, and answers the object that the work
// announced, or nullptr; the registry's pass runs only active services. A service with
// DesactiverApresExecution deactivates itself after its next execution.
//
// IServiceObjets and IServiceInterfaces are services that keep a list of objects or of interfaces, the
// calling thread's list when their storage is per thread.
//
// Events, drawn from the process-wide event-id counter at start-up, in this order:
//   EV_ServiceActivation  notified, with no parameter, when a service's active flag changes
//   EV_ServiceExecution   notified, with the object as parameter, when an execution answered one
// InitialiserEventIdsServices draws them once (the module's start-up step calls it; the first service created
// calls it too, when start-up has not).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/object/abonnement_event_id.h"
#include "foundation/object/interface.h"
#include "foundation/object/tobject.h"

struct IService : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{1C4FC6CA-13B2-43DA-896D-A8534D13CB79}");
    virtual std::string GetNom() = 0;
    virtual bool GetActif() = 0;
    virtual void SetActif(bool Valeur) = 0;
    virtual bool GetDesactiverApresExecution() = 0;
    virtual void SetDesactiverApresExecution(bool Valeur) = 0;
    virtual TObject* Executer() = 0;

  protected:
    ~IService() = default;
};

struct IServiceObjets : virtual IService {
    static constexpr TGUID IID = TGUID::Lire("{18A42DF6-FD3A-42BE-91E2-A95F1291FFD6}");
    // Appends Objet to the list when it is not there yet; true when appended.
    virtual bool Ajouter(TObject* Objet) = 0;
    // Takes Objet out of the list without freeing it; true when it was there.
    virtual bool Retirer(TObject* Objet) = 0;
    // Objet's position in the list; -1 when absent.
    virtual int32_t IndiceDe(TObject* Objet) = 0;

  protected:
    ~IServiceObjets() = default;
};

struct IServiceInterfaces : virtual IService {
    static constexpr TGUID IID = TGUID::Lire("{F8BCB4C7-9BA5-4079-A002-0A0301413796}");
    // Appends Interface when absent; true when appended.
    virtual bool Ajouter(IInterface* Interface) = 0;
    // Removes Interface; true when it was there.
    virtual bool Retirer(IInterface* Interface) = 0;

  protected:
    ~IServiceInterfaces() = default;
};

// 0 until drawn.
extern TypeEventId EV_ServiceActivation;
extern TypeEventId EV_ServiceExecution;

// Draws the two event ids when they are not drawn yet. Main thread.
void InitialiserEventIdsServices();

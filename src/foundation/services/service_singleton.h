// Holders of service singletons: class-level access to one service, created on first use.
//
// A concrete holder derives from TSingletonServiceObjets<Holder> or TSingletonServiceInterfaces<Holder> (or
// TSingletonService<Holder>), declares its own class record, and defines two class operations:
//   static IService* GetService();  // the service, created (and registered for finalisation) on first use
//   static void Finaliser();        // releases the service at shutdown
// The class operations below first obtain the service through Holder::GetService, then go through the
// service's interfaces. A holder's class-level operations are bound at compile time to the holder named.
#pragma once

#include <cstdint>

#include "foundation/object/abonnement.h"
#include "foundation/object/classe_finalisable.h"
#include "foundation/services/service.h"

template <class Holder>
class TSingletonService : public TClasseFinalisable {
  public:
    static bool EstActif() { return Holder::GetService()->GetActif(); }
    static void SetActif(bool Valeur) { Holder::GetService()->SetActif(Valeur); }
    // The service's Executer (whether or not it is active); answers its result.
    static TObject* Executer() { return Holder::GetService()->Executer(); }
    // Subscribes Abonne to the service's events when the service is a publisher.
    static void Abonner(TObject* Abonne, const TypeListeEventId& Ids) {
        IAbonnable* abonnable = nullptr;
        if (Supports(Holder::GetService(), abonnable)) abonnable->Abonner(Abonne, Ids);
    }
    static void Desabonner(TObject* Abonne) {
        IAbonnable* abonnable = nullptr;
        if (Supports(Holder::GetService(), abonnable)) abonnable->Desabonner(Abonne);
    }
};

template <class Holder>
class TSingletonServiceObjets : public TSingletonService<Holder> {
  public:
    static bool Ajouter(TObject* Objet) {
        IServiceObjets* s = Service();
        return s != nullptr && s->Ajouter(Objet);
    }
    static bool Retirer(TObject* Objet) {
        IServiceObjets* s = Service();
        return s != nullptr && s->Retirer(Objet);
    }
    static int32_t IndiceDe(TObject* Objet) {
        IServiceObjets* s = Service();
        return s != nullptr ? s->IndiceDe(Objet) : -1;
    }

  protected:
    static IServiceObjets* Service() {
        IServiceObjets* s = nullptr;
        Supports(Holder::GetService(), s);
        return s;
    }
};

template <class Holder>
class TSingletonServiceInterfaces : public TSingletonService<Holder> {
  public:
    static bool Ajouter(IInterface* Interface) {
        IServiceInterfaces* s = Service();
        return s != nullptr && s->Ajouter(Interface);
    }
    static bool Retirer(IInterface* Interface) {
        IServiceInterfaces* s = Service();
        return s != nullptr && s->Retirer(Interface);
    }

  protected:
    static IServiceInterfaces* Service() {
        IServiceInterfaces* s = nullptr;
        Supports(Holder::GetService(), s);
        return s;
    }
};

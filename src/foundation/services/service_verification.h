// The verification service: runs every registered verifiable (verifiable_interface.h) from the main loop.
//
// TServiceVerifiables (an interface service, service_calvane.h, named "TSingletonVerifiables") keeps the
// calling thread's list of IVerifiable interfaces in a TStockageVerifiablesParThread. It answers IVerifiable
// itself:
//   GetOptions / SetOptions          a TCustomVerifiable companion's (created on first use, with the
//                                    service as controller): the service's options per scope
//   Get/SetVerificationActive        the service's GetActif / SetActif
//   AjouterOptions / RetirerOptions  the same call to every registered verifiable, in list order (the
//                                    service's own options are left alone)
//   Verifier(Options)                nullptr when Options is nullptr or the service is inactive; otherwise
//                                    the allowed options are the service's for Options->Portee intersected
//                                    with Options->Options (nullptr when empty), a temporary options object
//                                    (scope, allowed options) goes to the Verifier of every registered
//                                    verifiable in list order, with no stop rule, and their errors are
//                                    gathered under one result titled "TServiceVerifiables.Verifier"; with a
//                                    result, TraiterErreurs(Options, result); answers the result
//   TraiterErreurs(Options, Erreur)  notifies EV_ServiceVerification with Erreur as parameter
// Ajouter / Retirer take only interfaces that answer IVerifiable (false for others, nothing registered).
// Traiter (an execution) verifies in the scope Portee (OV_Globale) with the service's options of that scope;
// the result, when there is one, is also announced with EV_ServiceExecution.
//
// TStockageVerifiablesParThread: one interface list per thread; each thread keeps the list it got first in a
// thread-local variable, tagged with the storage's own number, until the storage's destruction begins (from
// then every lookup goes through the storage again). A verifiable registered by a thread is verified by runs
// on that thread only.
//
// TSingletonVerifiables::GetService creates, on first use: the storage (no owner yet), the service on it,
// the storage's owner set to the service, the service registered with the application services (kind 0,
// priority 0, inactive), the holder registered for finalisation. Finaliser takes the service out of the
// registry and frees it with its storage; a later GetService creates a new one. Verifiables of other
// subsystems register with TSingletonVerifiables::Ajouter when created and leave with Retirer when destroyed.
//
// EV_ServiceVerification is drawn from the process-wide event-id counter by InitialiserModuleVerification
// (the module's start-up step; the first service created draws it too, when start-up has not).
//
// The service runs on the main thread; the holder is first used there.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/results/verifiable.h"
#include "foundation/services/cache_donnee_thread.h"
#include "foundation/services/service_calvane.h"
#include "foundation/services/service_singleton.h"
#include "foundation/services/stockage_par_thread.h"

// 0 until drawn.
extern TypeEventId EV_ServiceVerification;

// Draws EV_ServiceVerification when it is not drawn yet. Main thread.
void InitialiserModuleVerification();

class TStockageVerifiablesParThread : public TStockageInterfacesParThread {
    TV_DECLARER_CLASSE(TStockageVerifiablesParThread)

    // AService may be nullptr (set Service later).
    explicit TStockageVerifiablesParThread(TServiceCalvane* AService);
    ~TStockageVerifiablesParThread() override;

    TObject* Donnee() override;

  private:
    TCacheDonneeThread<TStockageVerifiablesParThread> Cache_;
};

class TServiceVerifiables : public TServiceInterfaces, public IVerifiable {
    TV_DECLARER_CLASSE(TServiceVerifiables)

    // REQUIRES: AStockage's values are interface lists (nullptr: a process-wide list owned by the service).
    TServiceVerifiables(std::string ANom, TStockageDonnees* AStockage);
    // Frees the companion, then the service.
    ~TServiceVerifiables() override;

    bool Ajouter(IInterface* Interface) override;
    bool Retirer(IInterface* Interface) override;

    // IVerifiable (see above).
    void TraiterErreurs(TOptionsVerification* Options, TErreur* Erreur) override;
    TypeOptionsVerification GetOptions(TypePorteeVerification Portee) override;
    void SetOptions(TypePorteeVerification Portee, TypeOptionsVerification Options) override;
    bool GetVerificationActive() override { return GetActif(); }
    void SetVerificationActive(bool Valeur) override { SetActif(Valeur); }
    void AjouterOptions(TypePorteeVerification Portee, TypeOptionsVerification Options) override;
    void RetirerOptions(TypePorteeVerification Portee, TypeOptionsVerification Options) override;
    TErreur* Verifier(TOptionsVerification* Options) override;

    // Offers IVerifiable besides the service's interfaces.
    bool GetInterface(const TGUID& iid, void** out) override;

    // The scope of the service's own runs.
    TypePorteeVerification Portee = OV_Globale;

  protected:
    TObject* Traiter() override;

  private:
    TCustomVerifiable& Compagnon();

    std::unique_ptr<TCustomVerifiable> Compagnon_;
};

class TSingletonVerifiables : public TSingletonServiceInterfaces<TSingletonVerifiables> {
    TV_DECLARER_CLASSE(TSingletonVerifiables)

    // Creates the service on first use (see above).
    static IService* GetService();
    static void Finaliser();
};

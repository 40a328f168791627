/*
 * Implements the verification service. A per-thread storage caches each thread's interface list.
 * TServiceVerifiables accepts only IVerifiable interfaces and passes option changes and
 * verification runs to every entry of that list. The holder creates the one service lazily. A run
 * (Traiter or Verifier) intersects the requested options with the companion's options for the
 * scope, hands a run copy to each registered verifiable through PourChaqueVerifiable, and gathers
 * their errors into one result that TraiterErreurs announces. GetService builds storage and
 * service together and registers them with the application registry and for finalisation;
 * Finaliser undoes that.
 */
#include "foundation/services/service_verification.h"

#include <mutex>

#include "foundation/results/erreur.h"
#include "foundation/services/services_application.h"

TV_DEFINIR_CLASSE(TStockageVerifiablesParThread, TStockageInterfacesParThread)
TV_DEFINIR_CLASSE(TServiceVerifiables, TServiceInterfaces)
TV_DEFINIR_CLASSE(TSingletonVerifiables, TClasseFinalisable)

TypeEventId EV_ServiceVerification = 0;

void InitialiserModuleVerification() {
    // Drawn only while still 0, so calling this from start-up and again from each service
    // constructor draws a single id in all.
    if (EV_ServiceVerification == 0) EV_ServiceVerification = TObjetAbonnant::NouvelEventId();
}

// --- TStockageVerifiablesParThread

TStockageVerifiablesParThread::TStockageVerifiablesParThread(TServiceCalvane* AService)
    : TStockageInterfacesParThread(AService) {}

TStockageVerifiablesParThread::~TStockageVerifiablesParThread() {
    // Marking the cache first makes lookups made while the entries are released go through the
    // storage, not through a thread's cached list.
    Cache_.MarquerDestruction();
    LibererEntrees();
}

TObject* TStockageVerifiablesParThread::Donnee() {
    // Answers this thread's cached list; the lambda, the base lookup, runs only when the cache
    // holds nothing for this storage.
    return Cache_.Donnee([this] { return TStockageInterfacesParThread::Donnee(); });
}

// --- TServiceVerifiables

TServiceVerifiables::TServiceVerifiables(std::string ANom, TStockageDonnees* AStockage)
    : TServiceInterfaces(std::move(ANom), AStockage) {
    InitialiserModuleVerification();
}

TServiceVerifiables::~TServiceVerifiables() {
    // Reset explicitly so the companion, which was given this service as controller, is freed
    // before the rest of the service is torn down.
    Compagnon_.reset();
}

TCustomVerifiable& TServiceVerifiables::Compagnon() {
    // Built on the first options call; the cast picks the IInterface base of this service as the
    // companion's controller.
    if (!Compagnon_) Compagnon_ = std::make_unique<TCustomVerifiable>(false, static_cast<IInterface*>(this));
    return *Compagnon_;
}

bool TServiceVerifiables::Ajouter(IInterface* Interface) {
    // The IVerifiable check comes first, so a non-verifiable or nullptr is refused without
    // touching the list; a duplicate passes it and is refused by the base.
    return Supports(Interface, IVerifiable::IID) && TServiceInterfaces::Ajouter(Interface);
}

bool TServiceVerifiables::Retirer(IInterface* Interface) {
    return Supports(Interface, IVerifiable::IID) && TServiceInterfaces::Retirer(Interface);
}

void TServiceVerifiables::TraiterErreurs(TOptionsVerification*, TErreur* Erreur) {
    // Options is not used; Erreur is the event's parameter for every subscriber.
    Notifier(EV_ServiceVerification, Erreur);
}

TypeOptionsVerification TServiceVerifiables::GetOptions(TypePorteeVerification Portee) {
    return Compagnon().GetOptions(Portee);
}

void TServiceVerifiables::SetOptions(TypePorteeVerification Portee, TypeOptionsVerification Options) {
    Compagnon().SetOptions(Portee, Options);
}

namespace {

// Calls Action on each verifiable of the list, in order. A verifiable that leaves the list during its call
// is replaced by the next one, which is not passed over.
template <class F>
void PourChaqueVerifiable(TInterfaceList& liste, F&& Action) {
    int32_t i = 0;
    while (i < liste.Count()) {
        IInterface* item = liste.Items(i);
        IVerifiable* verifiable = nullptr;
        if (Supports(item, verifiable)) Action(*verifiable);
        // Advance only when the slot still holds the item just visited: with [a, b, c], if a
        // removes itself, slot 0 now holds b, i stays 0 and b is visited next.
        if (i < liste.Count() && liste.Items(i) == item) ++i;
    }
}

}  // namespace

void TServiceVerifiables::AjouterOptions(TypePorteeVerification Portee, TypeOptionsVerification Options) {
    PourChaqueVerifiable(*Liste(), [&](IVerifiable& v) { v.AjouterOptions(Portee, Options); });
}

void TServiceVerifiables::RetirerOptions(TypePorteeVerification Portee, TypeOptionsVerification Options) {
    PourChaqueVerifiable(*Liste(), [&](IVerifiable& v) { v.RetirerOptions(Portee, Options); });
}

TErreur* TServiceVerifiables::Verifier(TOptionsVerification* Options) {
    if (Options == nullptr || !GetActif()) return nullptr;
    // Example: service options {OV_AvecTrace, OV_AvecMessage} for the scope and requested
    // {OV_AvecCorrection, OV_AvecTrace} give {OV_AvecTrace}.
    const TypeOptionsVerification permises = GetOptions(Options->Portee) * Options->Options;
    if (permises.Vide()) return nullptr;
    // Verifiables get this copy, never the caller's Options; the walk below never reads back flags
    // they set on it, such as Arret.
    auto* optionsRun = new TOptionsVerification(Options->Portee, permises, true);  // the collector frees it
    TErreur* resultat = nullptr;
    PourChaqueVerifiable(*Liste(), [&](IVerifiable& v) {
        // Each verifiable's error is gathered under the single result; resultat stays nullptr
        // while no verifiable answers one.
        TErreur::AjouterA(v.Verifier(optionsRun), resultat, "TServiceVerifiables.Verifier");
    });
    // Announced only when something was found, and with the caller's Options rather than the run
    // copy.
    if (resultat != nullptr) TraiterErreurs(Options, resultat);
    return resultat;
}

TObject* TServiceVerifiables::Traiter() {
    // Uses the service's Portee, not a caller's scope; an empty option set for it makes Verifier
    // answer nullptr without visiting anyone.
    return Verifier(new TOptionsVerification(Portee, GetOptions(Portee), true));
}

bool TServiceVerifiables::GetInterface(const TGUID& iid, void** out) {
    // IVerifiable is answered from this object first; every other IID falls through to the
    // interface service.
    return OffrirInterface<IVerifiable>(this, iid, out) || TServiceInterfaces::GetInterface(iid, out);
}

// --- TSingletonVerifiables

namespace {

std::mutex gVerrouCreationVerifiables;
std::atomic<TServiceVerifiables*> gServiceVerifiables{nullptr};

}  // namespace

IService* TSingletonVerifiables::GetService() {
    // Double-checked creation: the lock-free load serves every call after the first, and the
    // second load under the lock keeps two first callers from building two services.
    if (TServiceVerifiables* service = gServiceVerifiables.load()) return service;
    std::lock_guard verrou(gVerrouCreationVerifiables);
    if (TServiceVerifiables* service = gServiceVerifiables.load()) return service;
    // Storage and service each need the other: the storage is built without an owner and gets the
    // service once it exists.
    auto* stockage = new TStockageVerifiablesParThread(nullptr);
    auto* service = new TServiceVerifiables("TSingletonVerifiables", stockage);
    service->Portee = OV_Globale;
    stockage->Service = service;
    // Published only after the storage is wired, so a lock-free reader never gets a service whose
    // storage has no owner.
    gServiceVerifiables.store(service);
    // Kind 0, priority 0, inactive: the registry runs it in the main loop's empty-queue pass once
    // it is activated.
    TServicesApplication::Enregistrer(service, 0, 0, false);
    TClasseFinalisable::Enregistrer<TSingletonVerifiables>();
    return service;
}

void TSingletonVerifiables::Finaliser() {
    // exchange makes a repeated call, or a call with no service, return at once; leaving the
    // registry before delete keeps the registry from holding a freed service.
    TServiceVerifiables* service = gServiceVerifiables.exchange(nullptr);
    if (service == nullptr) return;
    TServicesApplication::Retirer(service);
    delete service;  // with its storage, which names it as owner
}

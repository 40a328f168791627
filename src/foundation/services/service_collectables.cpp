/*
 * Implements the collectables service, its per-thread storage and the holder that creates it once.
 * The storage answers the calling thread's interface list through a per-thread cache over the base
 * lookup. The service accepts only ICollectable interfaces, keeps its own options in a companion
 * created on first use, and passes option changes and Collecter on to each registered collectable,
 * gathering their errors under one node that Traiter answers. The holder publishes the service
 * through an atomic pointer, creating it under a mutex, and Finaliser takes it out and deletes it.
 */
#include "foundation/services/service_collectables.h"

#include <mutex>

#include "foundation/results/erreur.h"
#include "foundation/services/services_application.h"

TV_DEFINIR_CLASSE(TStockageCollectablesParThread, TStockageInterfacesParThread)
TV_DEFINIR_CLASSE(TServiceCollectables, TServiceInterfaces)
TV_DEFINIR_CLASSE(TSingletonCollectables, TClasseFinalisable)

// --- TStockageCollectablesParThread

TStockageCollectablesParThread::TStockageCollectablesParThread(TServiceCalvane* AService)
    : TStockageInterfacesParThread(AService) {}

TStockageCollectablesParThread::~TStockageCollectablesParThread() {
    Cache_.MarquerDestruction();
    LibererEntrees();
}

// The lambda hands the cache the base per-thread lookup for the calling thread.
TObject* TStockageCollectablesParThread::Donnee() {
    return Cache_.Donnee([this] { return TStockageInterfacesParThread::Donnee(); });
}

// --- TServiceCollectables

TServiceCollectables::TServiceCollectables(std::string ANom, TStockageDonnees* AStockage)
    : TServiceInterfaces(std::move(ANom), AStockage) {
    InitialiserModuleCollectables();
    // Creates the companion, giving the service [OC_Globale] from the start.
    SetOptions({OC_Globale});
}

TServiceCollectables::~TServiceCollectables() {
    // The companion, whose controller is this service, is freed in the body, before the base
    // destructors deactivate and unregister the service.
    Compagnon_.reset();
}

TCustomCollectable& TServiceCollectables::Compagnon() {
    if (!Compagnon_) Compagnon_ = std::make_unique<TCustomCollectable>(false, static_cast<IInterface*>(this));
    return *Compagnon_;
}

bool TServiceCollectables::Ajouter(IInterface* Interface) {
    // A non-collectable, nullptr included, never reaches the base list: the call answers false and
    // registers nothing.
    return Supports(Interface, ICollectable::IID) && TServiceInterfaces::Ajouter(Interface);
}

bool TServiceCollectables::Retirer(IInterface* Interface) {
    return Supports(Interface, ICollectable::IID) && TServiceInterfaces::Retirer(Interface);
}

TypeOptionsCollecte TServiceCollectables::GetOptions() {
    return Compagnon().GetOptions();
}

void TServiceCollectables::SetOptions(TypeOptionsCollecte Options) {
    Compagnon().SetOptions(Options);
}

namespace {

// Calls Action on each collectable of the list, in order. A collectable that leaves the list during its call
// is replaced by the next one, which is not passed over.
template <class F>
void PourChaqueCollectable(TInterfaceList& liste, F&& Action) {
    // i moves on only when the item at i is still the one just handled. Traced: [a, b, c] where a
    // leaves during its call gives [b, c], i stays 0 and b is handled next. Items without
    // ICollectable are skipped but still advance i.
    int32_t i = 0;
    while (i < liste.Count()) {
        IInterface* item = liste.Items(i);
        ICollectable* collectable = nullptr;
        if (Supports(item, collectable)) Action(*collectable);
        if (i < liste.Count() && liste.Items(i) == item) ++i;
    }
}

}  // namespace

void TServiceCollectables::AjouterOptions(TypeOptionsCollecte Options) {
    PourChaqueCollectable(*Liste(), [&](ICollectable& c) { c.AjouterOptions(Options); });
}

void TServiceCollectables::RetirerOptions(TypeOptionsCollecte Options) {
    PourChaqueCollectable(*Liste(), [&](ICollectable& c) { c.RetirerOptions(Options); });
}

void TServiceCollectables::Collecter(TypeOptionsCollecte Options, TErreur*& Erreur) {
    const TypeOptionsCollecte propres = GetOptions();
    // The product is the options held in common. Traced: own {OC_Globale} with Options
    // {OC_AvecTrace, OC_AvecMessage} gives nothing, so the call returns and Erreur is untouched;
    // with {OC_Globale, OC_AvecTrace} it goes on, and each collectable receives {OC_Globale}, not
    // Options.
    if ((propres * Options).Vide()) return;
    PourChaqueCollectable(*Liste(), [&](ICollectable& c) {
        // Each collectable writes into an error of its own, which is then added under the caller's
        // Erreur.
        TErreur* erreur = nullptr;
        c.Collecter(propres, erreur);
        TErreur::AjouterA(erreur, Erreur, "TServiceCollectables.Collecter");
    });
}

// Collects with the service's own options, so the call runs unless those are empty; the answer is
// nullptr when no collectable reported an error, and Executer then announces nothing.
TObject* TServiceCollectables::Traiter() {
    TErreur* erreur = nullptr;
    Collecter(GetOptions(), erreur);
    return erreur;
}

bool TServiceCollectables::GetInterface(const TGUID& iid, void** out) {
    // ICollectable is tried first, then the interfaces of an interface service.
    return OffrirInterface<ICollectable>(this, iid, out) || TServiceInterfaces::GetInterface(iid, out);
}

// --- TSingletonCollectables

namespace {

std::mutex gVerrouCreationCollectables;
// Read without the lock on every call after creation; the mutex guards only creation.
std::atomic<TServiceCollectables*> gServiceCollectables{nullptr};

}  // namespace

IService* TSingletonCollectables::GetService() {
    // Checked again after taking the lock, because another thread may have created the service
    // between the two loads.
    if (TServiceCollectables* service = gServiceCollectables.load()) return service;
    std::lock_guard verrou(gVerrouCreationCollectables);
    if (TServiceCollectables* service = gServiceCollectables.load()) return service;
    // The storage must exist when the service is built, so it starts with no owner; naming the
    // service afterwards is what makes the service free it.
    auto* stockage = new TStockageCollectablesParThread(nullptr);
    auto* service = new TServiceCollectables("TSingletonCollectables", stockage);
    stockage->Service = service;
    gServiceCollectables.store(service);
    TServicesApplication::Enregistrer(service, 0, 2, true);
    TClasseFinalisable::Enregistrer<TSingletonCollectables>();
    return service;
}

void TSingletonCollectables::Finaliser() {
    // exchange reads and clears in one step, so a second Finaliser finds nullptr and returns.
    TServiceCollectables* service = gServiceCollectables.exchange(nullptr);
    if (service == nullptr) return;
    // Taken out of the registry before deletion, so the registry holds no pointer to a freed
    // service.
    TServicesApplication::Retirer(service);
    delete service;  // with its storage, which names it as owner
}

bool TSingletonCollectables::Retirer(IInterface* Interface) {
    // Does not go through GetService, so no service is created here; false while none exists.
    TServiceCollectables* service = gServiceCollectables.load();
    return service != nullptr && service->Retirer(Interface);
}

TServiceCollectables* TSingletonCollectables::ServiceExistant() noexcept {
    return gServiceCollectables.load();
}

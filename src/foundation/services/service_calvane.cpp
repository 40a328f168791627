/*
 * Implements the base service and its object-list and interface-list variants. Executer refuses
 * re-entry on the same thread through a thread-local stack of services under way. It purges the
 * storage, runs the subclass's Traiter, announces a non-null result, then applies
 * DesactiverApresExecution. The destructor deactivates the service, takes it out of the registry,
 * and frees a storage only when that storage names this service as its owner.
 */
#include "foundation/services/service_calvane.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/services/services_application.h"

TV_DEFINIR_CLASSE(TServiceCalvane, TObjetAbonnant)
TV_DEFINIR_CLASSE(TServiceObjets, TServiceCalvane)
TV_DEFINIR_CLASSE(TServiceInterfaces, TServiceCalvane)

namespace {

// The services the calling thread is executing, innermost last.
std::vector<const TServiceCalvane*>& ServicesEnCours() {
    // thread_local, so re-entry is detected per thread only; another thread may execute the same
    // service at the same time.
    thread_local std::vector<const TServiceCalvane*> enCours;
    return enCours;
}

// Marks a service as executed by the calling thread for the lifetime of the object.
class TMarqueEnCours {
  public:
    explicit TMarqueEnCours(const TServiceCalvane* service) : service_(service) {
        ServicesEnCours().push_back(service);
    }
    ~TMarqueEnCours() {
        auto& enCours = ServicesEnCours();
        // Executer refuses a service already on the stack, so each service appears at most once
        // and find locates the entry this guard pushed.
        enCours.erase(std::find(enCours.begin(), enCours.end(), service_));
    }
    TMarqueEnCours(const TMarqueEnCours&) = delete;
    TMarqueEnCours& operator=(const TMarqueEnCours&) = delete;

  private:
    const TServiceCalvane* service_;
};

}  // namespace

TServiceCalvane::TServiceCalvane(std::string ANom, TStockageDonnees* AStockage)
    : TObjetAbonnant(nullptr), Nom_(std::move(ANom)), Stockage_(AStockage) {
    InitialiserEventIdsServices();
}

TServiceCalvane::~TServiceCalvane() {
    SetActif(false);
    TServicesApplication::Retirer(this);
    // A storage whose Service is another service, or none, as with the collector's storage, is
    // left to whoever created it.
    if (Stockage_ != nullptr && Stockage_->Service == this) delete Stockage_;
}

void TServiceCalvane::SetActif(bool Valeur) {
    // An unchanged value notifies nothing, so subscribers see only real changes.
    if (Valeur == Actif_) return;
    Actif_ = Valeur;
    Notifier(EV_ServiceActivation, nullptr);
}

bool TServiceCalvane::EnCours() const {
    const auto& enCours = ServicesEnCours();
    return std::find(enCours.begin(), enCours.end(), this) != enCours.end();
}

TObject* TServiceCalvane::Executer() {
    // A service re-entered on the same thread, for instance from a nested loop started by its own
    // Traiter, answers nullptr without running; this keeps a second collector pass from starting
    // inside a first.
    if (EnCours()) return nullptr;
    TObject* resultat = nullptr;
    {
        TMarqueEnCours marque(this);
        // The purge comes before Traiter, so the collector takes over ended threads' lists in the
        // same pass that frees them.
        if (Stockage_ != nullptr) Stockage_->Purger();
        resultat = Traiter();
        // Notified while the guard is still held, so a subscriber that runs the registry cannot
        // re-enter this service.
        if (resultat != nullptr) Notifier(EV_ServiceExecution, resultat);
    }
    // Applied after the guard is gone, and also when Traiter answered nullptr; an exception from
    // Traiter skips it, while the guard's destructor still pops the stack.
    if (DesactiverApresExecution_) SetActif(false);
    return resultat;
}

bool TServiceCalvane::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IService>(this, iid, out) || TObjetAbonnant::GetInterface(iid, out);
}

bool TServiceObjets::Ajouter(TObject* Objet) {
    TObjectList* liste = Liste();
    // A duplicate answers false and leaves the list unchanged; IndexOf scans the whole list.
    if (liste->IndexOf(Objet) >= 0) return false;
    liste->Add(Objet);
    return true;
}

bool TServiceObjets::Retirer(TObject* Objet) {
    TObjectList* liste = Liste();
    const int32_t indice = liste->IndexOf(Objet);
    if (indice < 0) return false;
    // Extract takes the object out without freeing it, even when the list owns its objects.
    liste->Extract(Objet);
    return true;
}

int32_t TServiceObjets::IndiceDe(TObject* Objet) {
    return Liste()->IndexOf(Objet);
}

bool TServiceObjets::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IServiceObjets>(this, iid, out) || TServiceCalvane::GetInterface(iid, out);
}

TServiceInterfaces::TServiceInterfaces(std::string ANom, TStockageDonnees* AStockage)
    : TServiceCalvane(std::move(ANom), AStockage) {
    // With no storage given, the service makes its own, naming itself as owner, which its
    // destructor then frees.
    if (AStockage == nullptr) SetStockage(new TStockageInterfaces(this));
}

bool TServiceInterfaces::Ajouter(IInterface* Interface) {
    TInterfaceList* liste = Liste();
    // The lock spans both the lookup and the append, so two threads cannot both add the same
    // interface.
    liste->Verrouiller();
    const bool absent = liste->IndexOf(Interface) < 0;
    if (absent) liste->Add(Interface);
    liste->Deverrouiller();
    return absent;
}

bool TServiceInterfaces::Retirer(IInterface* Interface) {
    // Remove answers the former index, negative when the interface was absent.
    return Liste()->Remove(Interface) >= 0;
}

bool TServiceInterfaces::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IServiceInterfaces>(this, iid, out) || TServiceCalvane::GetInterface(iid, out);
}

/*
 * Implements the garbage collector. A storage keeps lists of objects to destroy, and the service
 * adds to, removes from and empties the list ListeADetruire answers, destroying the newest objects
 * first. Marks on a list bound each emptying, so objects listed before a mark stay until it is
 * lifted; TAttenteImbriquee sets and lifts such a mark. The singleton creates the service and its
 * storage once under a lock and frees them at finalisation. Objects from lists being freed are
 * moved onto a surviving list.
 */
#include "foundation/services/ramasse_miettes.h"

#include <mutex>

#include "foundation/object/objet_temporaire.h"
#include "foundation/services/services_application.h"

TV_DEFINIR_CLASSE(TListeObjetsADetruire, TObjectList)
TV_DEFINIR_CLASSE(TStockageObjetsADetruireParThread, TStockageObjetsParThread)
TV_DEFINIR_CLASSE(TServiceRamasseMiettes, TServiceObjets)
TV_DEFINIR_CLASSE(TSingletonRamasseMiettes, TClasseFinalisable)

// --- TListeObjetsADetruire

bool TListeObjetsADetruire::Ajouter(TObject* Objet) {
    // Null and duplicate objects are refused; Membres_ mirrors the list so these checks need no
    // scan.
    if (Objet == nullptr || Membres_.contains(Objet)) return false;
    Add(Objet);
    Membres_.insert(Objet);
    return true;
}

int32_t TListeObjetsADetruire::IndiceDe(const TObject* Objet) const {
    // The set settles membership, so the scan runs only for objects known to be present.
    if (!Membres_.contains(Objet)) return -1;
    // The objects left most often are the ones made last.
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (Items(i) == Objet) return i;
    return -1;
}

void TListeObjetsADetruire::ExtraireA(int32_t Indice) {
    Membres_.erase(Items(Indice));
    // Ownership is off around Delete, so the object leaves the list without being destroyed and
    // the caller takes it.
    SetOwnsObjects(false);
    Delete(Indice);
    SetOwnsObjects(true);
    // Marks past the removed index shift down: with a mark at 3, extracting index 1 moves it to 2.
    for (int32_t& marque : Marques_)
        if (marque > Indice) --marque;
}

bool TListeObjetsADetruire::Retirer(TObject* Objet) {
    const int32_t indice = IndiceDe(Objet);
    if (indice < 0) return false;
    ExtraireA(indice);
    return true;
}

TObject* TListeObjetsADetruire::ExtraireDernier() {
    const int32_t dernier = Count() - 1;
    // Extraction stops at the current mark: with five objects and a mark at 3, indices 4 and 3
    // come out, then nullptr.
    if (dernier < Marque()) return nullptr;
    TObject* objet = Items(dernier);
    ExtraireA(dernier);
    return objet;
}

// --- TStockageObjetsADetruireParThread

TStockageObjetsADetruireParThread::TStockageObjetsADetruireParThread(TServiceCalvane* AService,
                                                                     bool APossedeObjets)
    : TStockageObjetsParThread(AService, APossedeObjets) {}

TStockageObjetsADetruireParThread::~TStockageObjetsADetruireParThread() {
    Cache_.MarquerDestruction();
    LibererEntrees();
}

TObject* TStockageObjetsADetruireParThread::Donnee() {
    // The cache answers when it can; otherwise the base storage lookup supplies the list.
    return Cache_.Donnee([this] { return TStockageObjetsParThread::Donnee(); });
}

TObject* TStockageObjetsADetruireParThread::CreerDonnee() {
    return new TListeObjetsADetruire();
}

void TStockageObjetsADetruireParThread::LibererDonnees(std::vector<TObject*>& Listes) {
    TListeObjetsADetruire* propre = nullptr;
    for (TObject* valeur : Listes) {
        auto* liste = static_cast<TListeObjetsADetruire*>(valeur);
        // Null or empty lists have nothing to move, and the target list is fetched only once some
        // object needs it.
        if (liste == nullptr || liste->Count() == 0) continue;
        if (propre == nullptr) propre = ListeADetruire();
        for (int32_t i = 0; i < liste->Count(); ++i)
            propre->Ajouter(liste->Items(i));
        // The moved objects now belong to the target list, so the source stops owning them before
        // it is freed.
        liste->SetOwnsObjects(false);
    }
    TStockageParThread::LibererDonnees(Listes);
}

// --- TServiceRamasseMiettes

namespace {
std::atomic<TServiceRamasseMiettes::TArretCollecte> gArretCollecte{nullptr};
}  // namespace

void TServiceRamasseMiettes::SetArretCollecte(TArretCollecte Arret) noexcept {
    gArretCollecte.store(Arret);
}

bool TServiceRamasseMiettes::Ajouter(TObject* Objet) {
    if (Objet == nullptr) return false;
    // The hook runs before the add, even for an object already listed, for which Ajouter then
    // answers false.
    if (TArretCollecte arret = gArretCollecte.load()) arret(Objet);
    return ListeADetruire()->Ajouter(Objet);
}

bool TServiceRamasseMiettes::Retirer(TObject* Objet) {
    return ListeADetruire()->Retirer(Objet);
}

int32_t TServiceRamasseMiettes::IndiceDe(TObject* Objet) {
    return ListeADetruire()->IndiceDe(Objet);
}

TObject* TServiceRamasseMiettes::Traiter() {
    TListeObjetsADetruire* liste = ListeADetruire();
    while (TObject* objet = liste->ExtraireDernier()) {
        // A temporary object is flagged before its destructor runs, so it can tell that the
        // collector is destroying it.
        if (auto* temporaire = dynamic_cast<TObjetTemporaire*>(objet)) temporaire->EnDestruction = true;
        delete objet;
    }
    // The answer is always nullptr.
    return nullptr;
}

// --- TSingletonRamasseMiettes

namespace {

std::mutex gVerrouCreationRamasseMiettes;
std::atomic<TServiceRamasseMiettes*> gServiceRamasseMiettes{nullptr};
std::atomic<TStockageObjetsADetruireParThread*> gStockage{nullptr};

}  // namespace

IService* TSingletonRamasseMiettes::GetService() {
    // Double-checked creation: the fast path reads the atomic, and the second load under the lock
    // keeps two threads from each creating a service.
    if (TServiceRamasseMiettes* service = gServiceRamasseMiettes.load()) return service;
    std::lock_guard verrou(gVerrouCreationRamasseMiettes);
    if (TServiceRamasseMiettes* service = gServiceRamasseMiettes.load()) return service;
    auto* stockage = new TStockageObjetsADetruireParThread(nullptr, true);
    auto* service = new TServiceRamasseMiettes("TSingletonRamasseMiettes", stockage);
    // The storage is published before the service, so a thread that sees the service also finds
    // the storage.
    gStockage.store(stockage);
    gServiceRamasseMiettes.store(service);
    TServicesApplication::Enregistrer(service, 0, 1, true);
    TClasseFinalisable::Enregistrer<TSingletonRamasseMiettes>();
    return service;
}

void TSingletonRamasseMiettes::Finaliser() {
    TServiceRamasseMiettes* service = gServiceRamasseMiettes.load();
    if (service == nullptr) return;
    service->Executer();
    TStockageObjetsADetruireParThread* stockage = gStockage.load();
    // While more than one storage entry remains, the collector is kept and registers itself again
    // for a later finalisation.
    if (stockage->NombreEntrees() > 1) {
        TClasseFinalisable::Enregistrer<TSingletonRamasseMiettes>();
        return;
    }
    // Forgotten first: what the destructors below make permanent finds no collector.
    gServiceRamasseMiettes.store(nullptr);
    gStockage.store(nullptr);
    TServicesApplication::Retirer(service);
    // The service goes before the storage it was built on.
    delete service;
    delete stockage;
}

bool TSingletonRamasseMiettes::Retirer(TObject* Objet) {
    TServiceRamasseMiettes* service = gServiceRamasseMiettes.load();
    // Neither lookup creates the collector: with none they answer false and -1.
    return service != nullptr && service->Retirer(Objet);
}

int32_t TSingletonRamasseMiettes::IndiceDe(TObject* Objet) {
    TServiceRamasseMiettes* service = gServiceRamasseMiettes.load();
    return service != nullptr ? service->IndiceDe(Objet) : -1;
}

TServiceRamasseMiettes* TSingletonRamasseMiettes::ServiceExistant() noexcept {
    return gServiceRamasseMiettes.load();
}

TStockageObjetsADetruireParThread* TSingletonRamasseMiettes::StockageExistant() noexcept {
    return gStockage.load();
}

// --- TAttenteImbriquee

TAttenteImbriquee::TAttenteImbriquee() {
    // This creates the collector if needed, since ServiceExistant alone would answer nullptr
    // before any use.
    TSingletonRamasseMiettes::GetService();
    TSingletonRamasseMiettes::ServiceExistant()->ListeADetruire()->PoserMarque();
}

TAttenteImbriquee::~TAttenteImbriquee() {
    TServiceRamasseMiettes* service = TSingletonRamasseMiettes::ServiceExistant();
    if (service == nullptr) return;
    TListeObjetsADetruire* liste = service->ListeADetruire();
    // The mark is lifted only when one exists, and nothing happens once the collector has been
    // finalised.
    if (liste->NombreMarques() > 0) liste->LeverMarque();
}

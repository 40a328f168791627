/*
 * Implements the per-thread storages as a locked vector of entries, each pairing a thread identity
 * with the value created for it. Donnee looks up the caller's number and calls CreerDonnee when it
 * finds no entry. Purger and the destructors take entries out under the lock and free their values
 * after releasing it, through the virtual LibererDonnees and LibererDonnee. The object storage
 * overrides both to take objects over or leave them alive. Each concrete destructor calls
 * LibererEntrees first, so its own LibererDonnee is the one that runs.
 */
#include "foundation/services/stockage_par_thread.h"

#include <utility>

#include "foundation/services/stockage_interfaces.h"

TV_DEFINIR_CLASSE(TObjetDeThread, TObject)
TV_DEFINIR_CLASSE(TStockageParThread, TStockageDonnees)
TV_DEFINIR_CLASSE(TStockageObjetsParThread, TStockageParThread)
TV_DEFINIR_CLASSE(TStockageInterfacesParThread, TStockageParThread)

TStockageParThread::~TStockageParThread() {
    LibererEntrees();
}

TObject* TStockageParThread::Donnee() {
    // Read before taking the lock; a thread's first call creates its token here.
    const uint64_t courant = NumeroThreadCourant();
    std::lock_guard verrou(Verrou_);
    for (const auto& entree : Entrees_)
        if (entree->Thread.Numero == courant && entree->Donnee != nullptr) return entree->Donnee;
    // The new value is held by a unique_ptr until its entry is stored, so it is freed if creating
    // or appending the entry throws.
    std::unique_ptr<TObject> valeur(CreerDonnee());
    Entrees_.push_back(std::make_unique<TObjetDeThread>(IdentiteThreadCourant(), valeur.get()));
    return valeur.release();
}

void TStockageParThread::Purger() {
    std::vector<TObject*> terminees;
    {
        std::lock_guard verrou(Verrou_);
        std::erase_if(Entrees_, [&](const std::unique_ptr<TObjetDeThread>& entree) {
            if (!entree->ThreadTermine()) return false;
            terminees.push_back(entree->Donnee);
            return true;
        });
    }
    // Freed after the lock is released, because the object storage's LibererDonnees calls Liste(),
    // which takes this same non-recursive mutex.
    if (!terminees.empty()) LibererDonnees(terminees);
}

int32_t TStockageParThread::NombreEntrees() const {
    std::lock_guard verrou(Verrou_);
    return static_cast<int32_t>(Entrees_.size());
}

void TStockageParThread::LibererDonnee(TObject* ADonnee, bool, bool) {
    delete ADonnee;
}

void TStockageParThread::LibererDonnees(std::vector<TObject*>& Listes) {
    for (TObject* valeur : Listes)
        LibererDonnee(valeur, false, true);
    Listes.clear();
}

void TStockageParThread::LibererEntrees() noexcept {
    // The values are freed outside the lock: the destructors of the objects they own may ask for their
    // thread's value again, which creates a new entry, freed by the next round.
    for (;;) {
        std::vector<std::unique_ptr<TObjetDeThread>> entrees;
        {
            std::lock_guard verrou(Verrou_);
            entrees.swap(Entrees_);
        }
        // Stops when a round finds no entry. Each round frees what the destructors of the previous
        // round created.
        if (entrees.empty()) return;
        for (auto& entree : entrees) {
            TObject* valeur = std::exchange(entree->Donnee, nullptr);
            LibererDonnee(valeur, entree->EstThreadCourant(), entree->ThreadTermine());
        }
    }
}

TStockageObjetsParThread::~TStockageObjetsParThread() {
    LibererEntrees();
}

TObject* TStockageObjetsParThread::CreerDonnee() {
    return new TObjectList(PossedeObjets);
}

void TStockageObjetsParThread::LibererDonnee(TObject* ADonnee, bool EstThreadCourant, bool ThreadTermine) {
    auto* liste = static_cast<TObjectList*>(ADonnee);
    // A running thread's list lets go of its objects before it is deleted, so an owning list frees
    // them only for the calling thread or an ended one.
    if (liste != nullptr && !EstThreadCourant && !ThreadTermine) liste->SetOwnsObjects(false);
    delete liste;
}

void TStockageObjetsParThread::LibererDonnees(std::vector<TObject*>& Listes) {
    if (PossedeObjets) {
        TObjectList* propre = nullptr;
        for (TObject* valeur : Listes) {
            auto* liste = static_cast<TObjectList*>(valeur);
            // Only lists with objects are merged. The caller's own list is created only when there
            // is something to merge, and objects it already holds are skipped.
            if (liste == nullptr || liste->Count() == 0) continue;
            if (propre == nullptr) propre = Liste();
            for (int32_t i = 0; i < liste->Count(); ++i) {
                TObject* objet = liste->Items(i);
                if (propre->IndexOf(objet) < 0) propre->Add(objet);
            }
            // The ended list no longer owns the objects, so freeing it below leaves them to the
            // caller's list.
            liste->SetOwnsObjects(false);
        }
    }
    TStockageParThread::LibererDonnees(Listes);
}

TStockageInterfacesParThread::~TStockageInterfacesParThread() {
    LibererEntrees();
}

TObject* TStockageInterfacesParThread::CreerDonnee() {
    return new TInterfaceList();
}

// The calling thread's last answer of a per-thread storage, kept so that a storage asked at every
// registration (the collector's, the verification and collectables services') skips its thread-list lock.
//
// Each storage owning a cache gets a process-wide number; each thread keeps, per Kind (one slot per storage
// class), the number of the storage it last asked and the value it got. A slot never answers for another
// storage, nor for a storage being destroyed (its entries are being freed: Donnee asks the storage again).
#pragma once

#include <atomic>
#include <cstdint>

class TObject;

namespace detail {
uint64_t NouveauNumeroCacheDonnee();
}

template <class Kind>
class TCacheDonneeThread {
  public:
    TCacheDonneeThread() : Numero_(detail::NouveauNumeroCacheDonnee()) {}

    // The calling thread's value: the cached one, else Lire() (then cached unless the storage is being
    // destroyed).
    template <class F>
    TObject* Donnee(F&& Lire) {
        const bool enDestruction = EnDestruction_.load();
        TEntree& entree = Entree();
        if (!enDestruction && entree.stockage == Numero_) return entree.valeur;
        TObject* valeur = Lire();
        if (!enDestruction) entree = {Numero_, valeur};
        return valeur;
    }

    // Called first thing by the storage's destructor.
    void MarquerDestruction() noexcept { EnDestruction_.store(true); }

  private:
    struct TEntree {
        uint64_t stockage = 0;  // 0: nothing cached
        TObject* valeur = nullptr;
    };
    static TEntree& Entree() {
        thread_local TEntree entree;
        return entree;
    }

    const uint64_t Numero_;
    std::atomic<bool> EnDestruction_{false};
};

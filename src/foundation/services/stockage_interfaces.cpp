/*
 * Implements TInterfaceList as a vector of IInterface pointers guarded by a recursive mutex, and
 * the process-wide interface storage built on it. Each public operation takes the mutex itself.
 * Index checks go through Verifier, which expects the caller to hold the lock already.
 * TStockageInterfaces creates its single list in its constructor and frees it with the storage.
 */
#include "foundation/services/stockage_interfaces.h"

#include <algorithm>
#include <stdexcept>
#include <string>

TV_DEFINIR_CLASSE_VIERGE(TInterfaceList, TObject)
TV_DEFINIR_CLASSE(TStockageInterfaces, TStockageDonnees)

void TInterfaceList::Verifier(int32_t Index) const {
    // Negative indexes are rejected first, so the cast to size_t cannot wrap. The caller already
    // holds Verrou_.
    if (Index < 0 || static_cast<size_t>(Index) >= Items_.size())
        throw std::out_of_range("Indice de liste hors limites (" + std::to_string(Index) + ")");
}

int32_t TInterfaceList::Count() const {
    std::lock_guard verrou(Verrou_);
    return static_cast<int32_t>(Items_.size());
}

IInterface* TInterfaceList::Items(int32_t Index) const {
    std::lock_guard verrou(Verrou_);
    Verifier(Index);
    return Items_[static_cast<size_t>(Index)];
}

int32_t TInterfaceList::Add(IInterface* Item) {
    std::lock_guard verrou(Verrou_);
    Items_.push_back(Item);
    return static_cast<int32_t>(Items_.size()) - 1;
}

int32_t TInterfaceList::Remove(IInterface* Item) {
    std::lock_guard verrou(Verrou_);
    const auto it = std::find(Items_.begin(), Items_.end(), Item);
    if (it == Items_.end()) return -1;
    // The index is taken before erase, because erase invalidates the iterator. For a list {a,b,a},
    // Remove(a) answers 0 and leaves {b,a}.
    const auto index = static_cast<int32_t>(it - Items_.begin());
    Items_.erase(it);
    return index;
}

void TInterfaceList::Delete(int32_t Index) {
    std::lock_guard verrou(Verrou_);
    Verifier(Index);
    Items_.erase(Items_.begin() + Index);
}

int32_t TInterfaceList::IndexOf(IInterface* Item) const {
    std::lock_guard verrou(Verrou_);
    const auto it = std::find(Items_.begin(), Items_.end(), Item);
    return it == Items_.end() ? -1 : static_cast<int32_t>(it - Items_.begin());
}

void TInterfaceList::Clear() {
    std::lock_guard verrou(Verrou_);
    Items_.clear();
}

// The list exists from construction on, so Donnee never answers nullptr.
TStockageInterfaces::TStockageInterfaces(TServiceCalvane* AService)
    : TStockageDonnees(AService), Interfaces(std::make_unique<TInterfaceList>()) {}

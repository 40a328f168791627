/*
 * Stores raw pointers in a vector and sends every destruction through Liberer, which deletes only
 * when the list owns its objects. Each removal path detaches the pointer before calling Liberer.
 */
#include "foundation/object/liste_objets.h"

#include <stdexcept>
#include <string>

TV_DEFINIR_CLASSE_VIERGE(TObjectList, TObject)

TObjectList::~TObjectList() {
    Clear();
}

void TObjectList::Verifier(int32_t Index) const {
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("Indice de liste hors limites (" + std::to_string(Index) + ")");
}

void TObjectList::Liberer(TObject* objet) noexcept {
    if (OwnsObjects_) delete objet;
}

TObject* TObjectList::Items(int32_t Index) const {
    Verifier(Index);
    return Items_[static_cast<size_t>(Index)];
}

void TObjectList::SetItem(int32_t Index, TObject* AObject) {
    Verifier(Index);
    TObject* ancien = Items_[static_cast<size_t>(Index)];
    // Storing the same pointer again must not destroy it; without this check an owned object would
    // be deleted while still in the list.
    if (ancien == AObject) return;
    Items_[static_cast<size_t>(Index)] = AObject;
    // The slot already holds the new object when the old one is destroyed.
    Liberer(ancien);
}

int32_t TObjectList::Add(TObject* AObject) {
    Items_.push_back(AObject);
    return Count() - 1;
}

void TObjectList::Insert(int32_t Index, TObject* AObject) {
    // Unlike Verifier, this allows Index equal to Count(), where inserting appends.
    if (Index < 0 || Index > Count())
        throw std::out_of_range("Indice de liste hors limites (" + std::to_string(Index) + ")");
    Items_.insert(Items_.begin() + Index, AObject);
}

void TObjectList::Delete(int32_t Index) {
    Verifier(Index);
    TObject* objet = Items_[static_cast<size_t>(Index)];
    Items_.erase(Items_.begin() + Index);
    Liberer(objet);
}

int32_t TObjectList::Remove(TObject* AObject) {
    const int32_t index = IndexOf(AObject);
    if (index >= 0) Delete(index);
    return index;
}

// Ignores OwnsObjects_: the pointer is erased without passing through Liberer.
TObject* TObjectList::Extract(TObject* AObject) {
    const int32_t index = IndexOf(AObject);
    if (index < 0) return nullptr;
    Items_.erase(Items_.begin() + index);
    return AObject;
}

std::unique_ptr<TObject> TObjectList::Extraire(int32_t Index) {
    Verifier(Index);
    // This is checked before erasing, so a refused hand-over leaves the list unchanged.
    if (!OwnsObjects_) throw std::logic_error("TObjectList.Extraire : la liste ne possède pas ses objets");
    TObject* objet = Items_[static_cast<size_t>(Index)];
    Items_.erase(Items_.begin() + Index);
    return std::unique_ptr<TObject>(objet);
}

int32_t TObjectList::IndexOf(const TObject* AObject) const noexcept {
    for (size_t i = 0; i < Items_.size(); ++i)
        if (Items_[i] == AObject) return static_cast<int32_t>(i);
    return -1;
}

void TObjectList::Clear() {
    // An owned object's destructor may still read the list: each leaves it before it is destroyed.
    while (!Items_.empty()) {
        // Taking from the back destroys last to first and avoids shifting the remaining elements.
        TObject* objet = Items_.back();
        Items_.pop_back();
        Liberer(objet);
    }
    // Releases the vector's capacity once the list is empty.
    Items_.shrink_to_fit();
}

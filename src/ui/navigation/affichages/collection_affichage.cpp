/*
 * Stores the collection as a vector of owning pointers in insertion order and answers lookups by
 * index, by pointer and by name without regard to ASCII case. Ajouter admits objects: it checks
 * the name, links the object back through Collection_, then appends it. An object's index is
 * therefore its position in the vector.
 */
#include "ui/navigation/affichages/collection_affichage.h"

#include "ui/navigation/affichages/objet_affichage.h"

namespace {

char MinusculeNomAffichage(char c) {
    // Only 'A' to 'Z' fold, so the bytes of a UTF-8 accented letter compare as they are: "ÉTÉ" and
    // "été" are different names.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool MemeNomAffichage(const std::string& A, const std::string& B) {
    // Strings of different byte lengths are never equal, so "LISTES" never matches "LISTE".
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (MinusculeNomAffichage(A[i]) != MinusculeNomAffichage(B[i])) return false;
    return true;
}

TCollectionAffichage::TCollectionAffichage(TObjetAffichage* Proprietaire) : Proprietaire_(Proprietaire) {}

TCollectionAffichage::~TCollectionAffichage() {
    // Courant_ is never owned; it is cleared before the owned objects are destroyed.
    Courant_ = nullptr;
    // In order, as they were added; each takes its own subtree with it.
    for (auto& objet : Objets_)
        objet.reset();
}

int TCollectionAffichage::Ajouter(std::unique_ptr<TObjetAffichage>&& Objet) {
    // The unique_ptr is moved only after both checks pass, so a refused object stays with the
    // caller, unlinked.
    if (Objet == nullptr || ChercherParNom(Objet->Nom()) != nullptr) return -1;
    Objet->Collection_ = this;
    Objets_.push_back(std::move(Objet));
    // The new object takes the last slot, for example index 3 for a fourth display.
    return Nombre() - 1;
}

TObjetAffichage* TCollectionAffichage::Objet(int Index) const {
    // Bounds are checked on both sides, so -1 and Nombre() both answer nullptr.
    if (Index < 0 || Index >= Nombre()) return nullptr;
    return Objets_[static_cast<std::size_t>(Index)].get();
}

// Linear scan in insertion order; since names are unique, at most one object can match.
TObjetAffichage* TCollectionAffichage::ChercherParNom(const std::string& Nom) const {
    for (const auto& objet : Objets_)
        if (MemeNomAffichage(objet->Nom(), Nom)) return objet.get();
    return nullptr;
}

int TCollectionAffichage::IndexDe(const TObjetAffichage* Objet) const {
    for (std::size_t i = 0; i < Objets_.size(); ++i)
        if (Objets_[i].get() == Objet) return static_cast<int>(i);
    return -1;
}

int TCollectionAffichage::NombreVisibles() const {
    int n = 0;
    for (const auto& objet : Objets_)
        if (objet->Visible) ++n;
    return n;
}

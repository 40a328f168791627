/*
 * Keeps named entries in one vector sorted by name without regard to ASCII case. Lookups are a
 * binary search through Position and IndexDe, and Ajouter inserts at the position that search
 * answers, so the order never needs a later sort.
 */
#include "foundation/object/proprietes.h"

#include <algorithm>

namespace {

char MinusculeNomPropriete(char c) {
    // Only ASCII letters fold; every other byte, including the bytes of multibyte text, compares
    // as it is.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// <0, 0 or >0 as A sorts before, with or after B without regard to ASCII case.
int ComparerNomsProprietes(const std::string& A, const std::string& B) {
    const std::size_t n = std::min(A.size(), B.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char a = static_cast<unsigned char>(MinusculeNomPropriete(A[i]));
        const unsigned char b = static_cast<unsigned char>(MinusculeNomPropriete(B[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    // When the common prefix is equal, the shorter name sorts first: "Nom" comes before "Nombre".
    return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

}  // namespace

std::size_t TProprietes::Position(const std::string& Nom) const {
    const auto it = std::lower_bound(
        Entrees_.begin(), Entrees_.end(), Nom,
        [](const auto& e, const std::string& n) { return ComparerNomsProprietes(e.first, n) < 0; });
    return static_cast<std::size_t>(it - Entrees_.begin());
}

int TProprietes::IndexDe(const std::string& Nom) const {
    const std::size_t i = Position(Nom);
    return i < Entrees_.size() && ComparerNomsProprietes(Entrees_[i].first, Nom) == 0 ? static_cast<int>(i)
                                                                                      : -1;
}

int TProprietes::Ajouter(const std::string& Nom, std::unique_ptr<TObject> Objet) {
    // The check comes before the insertion so the list is unchanged; the moved-in object is
    // destroyed with the parameter as the exception leaves.
    if (IndexDe(Nom) >= 0) throw EProprieteEnDouble("Propriété en double : " + Nom);
    const std::size_t i = Position(Nom);
    Entrees_.insert(Entrees_.begin() + static_cast<std::ptrdiff_t>(i), {Nom, std::move(Objet)});
    return static_cast<int>(i);
}

TObject* TProprietes::Objet(const std::string& Nom) const {
    const int i = IndexDe(Nom);
    return i >= 0 ? Entrees_[static_cast<std::size_t>(i)].second.get() : nullptr;
}

void TProprietes::Vider() {
    // Every attached object destroyed, then the list emptied, so that a destructor never sees a half list.
    for (auto& entree : Entrees_)
        entree.second.reset();
    Entrees_.clear();
}

/*
 * Keeps per-entry sizes in a vector that exists only after the first Definir call. Modifier
 * inserts or removes entries in place, and Redimensionner resizes by calling Modifier at the tail.
 * Deplacer reorders entries by rotating them. Supprimer returns the array to its absent state,
 * which Modifier also triggers when the count reaches zero.
 */
#include "ui/lists/tailles_liste.h"

#include <algorithm>

#include "ui/lists/types_liste.h"

void TTableauTailles::Definir(std::int32_t Indice, std::int32_t Taille, std::int32_t Nombre, std::int32_t Defaut) {
    if (!Existe_) {
        if (Nombre <= 0) return;
        // The sum is taken in 64 bits so that a Nombre near the int32 maximum cannot overflow. For
        // example, Nombre 134,217,725 gives 134,217,726, which is above the limit, so the call
        // throws.
        if (Nombre + std::int64_t{1} > kEntreesMaxTableauTailles) throw EInvalidListOperation(kGrilleTropGrande);
        Tailles_.assign(static_cast<std::size_t>(Nombre), Defaut);
        Existe_ = true;
    }
    // The array is still created when Indice falls outside it; only the single write is skipped.
    if (Indice >= 0 && Indice < this->Nombre()) Tailles_[static_cast<std::size_t>(Indice)] = Taille;
}

void TTableauTailles::Modifier(std::int32_t Indice, std::int64_t Montant, std::int32_t Defaut) {
    if (Montant == 0) return;
    const std::int64_t ancien = Nombre();
    if (Indice < 0 || Indice > ancien) throw EInvalidListOperation(kIndexGrilleHorsLimites);
    const std::int64_t nouveau = ancien + Montant;
    if (nouveau < 0) throw EInvalidListOperation(kTropDeLignesSupprimees);
    if (nouveau + 1 > kEntreesMaxTableauTailles) throw EInvalidListOperation(kGrilleTropGrande);
    // For example, with ancien 5, Indice 3 and Montant -3, the test gives 3 + 3 = 6 > 5 and
    // throws, because only 2 entries follow index 3.
    if (Montant < 0 && Indice - Montant > ancien) throw EInvalidListOperation(kTropDeLignesSupprimees);
    const auto debut = Tailles_.begin() + Indice;
    if (Montant > 0)
        Tailles_.insert(debut, static_cast<std::size_t>(Montant), Defaut);
    else
        Tailles_.erase(debut, debut + static_cast<std::ptrdiff_t>(-Montant));
    if (Tailles_.empty()) Supprimer();
}

void TTableauTailles::Redimensionner(std::int32_t NouveauNombre, std::int32_t Defaut) {
    if (!Existe_) return;
    // Entries are added or removed at the end.
    const std::int64_t montant = std::int64_t{NouveauNombre} - Nombre();
    // When shrinking, the index is the new count, so the tail is erased: going from 10 to 7 calls
    // Modifier(7, -3), which removes entries 7 to 9. When growing, the index is the old count, so
    // entries are appended.
    Modifier(montant < 0 ? NouveauNombre : Nombre(), montant, Defaut);
}

void TTableauTailles::Deplacer(std::int32_t De, std::int32_t A) {
    if (!Existe_ || De == A || De < 0 || A < 0 || De >= Nombre() || A >= Nombre()) return;
    const auto d = Tailles_.begin() + De;
    const auto a = Tailles_.begin() + A;
    // When De is before A, the range [De, A] rotates left by one: with De 1 and A 3, [a,b,c,d]
    // becomes [a,c,d,b]. Otherwise [A, De] rotates right by one.
    if (De < A)
        std::rotate(d, d + 1, a + 1);
    else
        std::rotate(a, d, d + 1);
}

void TTableauTailles::Supprimer() noexcept {
    Existe_ = false;
    // Swapping with an empty vector releases the capacity, which clear() would keep.
    std::vector<std::int32_t>().swap(Tailles_);
}

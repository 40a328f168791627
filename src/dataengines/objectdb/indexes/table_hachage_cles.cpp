/*
 * Implements the key hash table: a key's slot is the top bits of the key times a fixed 64-bit
 * constant, selected by the shift Decalage_, and collisions probe linearly. Growth rebuilds into
 * fresh vectors, and Retirer shifts later entries back instead of leaving tombstones.
 */
#include "dataengines/objectdb/indexes/table_hachage_cles.h"

#include <bit>

void TTableHachageCles::Vider() noexcept {
    Entrees_.clear();
    Entrees_.shrink_to_fit();
    Nombres_.clear();
    Nombres_.shrink_to_fit();
    Nombre_ = 0;
    // 64 stands for an empty table: Trouver returns on empty before hashing, and Ajouter reserves
    // first, so no key is hashed with this shift.
    Decalage_ = 64;
}

void TTableHachageCles::Reserver(std::size_t Nombre) {
    // The smallest power of two from 16 whose seven eighths hold Nombre: 15 keys need 32, since 16
    // holds only 14. The table never shrinks here.
    std::size_t capacite = 16;
    while (capacite / 8 * 7 < Nombre)
        capacite *= 2;
    if (capacite > Entrees_.size()) Redimensionner(capacite);
}

void TTableHachageCles::Redimensionner(std::size_t Capacite) {
    std::vector<Entree> entrees(Capacite);
    std::vector<uint32_t> nombres(Capacite, 0);
    // A capacity of 32 gives 59, keeping the product's top five bits, a slot from 0 to 31.
    const auto decalage = 64 - static_cast<unsigned>(std::countr_zero(Capacite));
    const std::size_t masque = Capacite - 1;
    // Each used slot is placed again under the new shift, its count moving with it; the old
    // vectors are replaced only after both new ones exist.
    for (std::size_t k = 0; k < Entrees_.size(); ++k) {
        if (Entrees_[k].Article == kVide) continue;
        std::size_t i = static_cast<std::size_t>(
            (static_cast<uint64_t>(Entrees_[k].Cle) * 0x9E3779B97F4A7C15ull) >> decalage);
        while (entrees[i].Article != kVide)
            i = (i + 1) & masque;
        entrees[i] = Entrees_[k];
        nombres[i] = Nombres_[k];
    }
    Entrees_.swap(entrees);
    Nombres_.swap(nombres);
    Decalage_ = decalage;
}

TTableHachageCles::Entree* TTableHachageCles::Trouver(int64_t Cle) noexcept {
    if (Entrees_.empty()) return nullptr;
    const std::size_t masque = Entrees_.size() - 1;
    // Ends at the first free slot, which exists because the table stays at most seven eighths
    // full.
    for (std::size_t i = Depart(Cle);; i = (i + 1) & masque) {
        Entree& e = Entrees_[i];
        if (e.Article == kVide) return nullptr;
        if (e.Cle == Cle) return &e;
    }
}

void TTableHachageCles::Ajouter(int64_t Cle, uint32_t Article, std::size_t Page, std::size_t Decalage) {
    // A second holder: the entry no longer names one article or place.
    if (Entree* e = Trouver(Cle)) {
        ++Nombres_[static_cast<std::size_t>(e - Entrees_.data())];
        e->Article = kAucun;
        e->Lieu = kAucun;
        return;
    }
    // Growth may move every entry, so the free slot is probed after it.
    Reserver(Nombre_ + 1);
    const std::size_t masque = Entrees_.size() - 1;
    std::size_t i = Depart(Cle);
    while (Entrees_[i].Article != kVide)
        i = (i + 1) & masque;
    Entrees_[i] = Entree{Cle, Article, Lieu(Page, Decalage)};
    Nombres_[i] = 1;
    ++Nombre_;
}

void TTableHachageCles::Retirer(int64_t Cle) noexcept {
    Entree* e = Trouver(Cle);
    if (e == nullptr) return;
    auto libre = static_cast<std::size_t>(e - Entrees_.data());
    if (--Nombres_[libre] > 0) {
        e->Article = kAucun;  // which one is left is found again by the next search
        e->Lieu = kAucun;
        return;
    }
    // The entries after the freed slot whose probe started at or before it move back into it.
    const std::size_t masque = Entrees_.size() - 1;
    for (std::size_t j = (libre + 1) & masque; Entrees_[j].Article != kVide; j = (j + 1) & masque) {
        const std::size_t depart = Depart(Entrees_[j].Cle);
        // Distance travelled by entry j against the distance from its start to the free slot.
        if (((j - depart) & masque) >= ((j - libre) & masque)) {
            Entrees_[libre] = Entrees_[j];
            Nombres_[libre] = Nombres_[j];
            libre = j;
        }
    }
    Entrees_[libre] = Entree{};
    Nombres_[libre] = 0;
    --Nombre_;
}

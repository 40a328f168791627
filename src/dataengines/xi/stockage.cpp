#include "dataengines/xi/stockage.h"

#include <cstring>

#include "dataengines/xi/memoire.h"

namespace {
constexpr std::uint32_t kParBloc = 10;
}

TStockage::~TStockage() {
    LibererMemoire(elements_);
}

// The memory follows the count of blocks with one block to spare: it grows when the blocks pass it and
// shrinks only when it holds two blocks more than they need.
void TStockage::ChangerBlocs(std::uint32_t blocs) {
    blocs_ = blocs;
    std::uint32_t alloues = alloues_;
    if (blocs > alloues)
        alloues = blocs;
    else if (alloues > blocs + 1)
        alloues = blocs + 1;
    if (alloues == alloues_) return;
    RedimensionnerMemoire(elements_, std::size_t{alloues_} * kParBloc * sizeof(void*),
                          std::size_t{alloues} * kParBloc * sizeof(void*));
    alloues_ = alloues;
}

void TStockage::Empiler(void* Objet) {
    if (nombre_ + 1 > blocs_ * kParBloc) ChangerBlocs(blocs_ + 1);
    elements_[nombre_++] = Objet;
}

void TStockage::EmpilerStockage(const TStockage* Autre) {
    if (Autre == nullptr) return;
    // Counted first: pushing a store onto itself copies its items once.
    const std::uint32_t n = Autre->nombre_;
    for (std::uint32_t i = 0; i < n; ++i)
        Empiler(Autre->elements_[i]);
}

void* TStockage::Depiler() {
    if (nombre_ == 0) return nullptr;
    void* objet;
    if (pile_) {
        objet = elements_[nombre_ - 1];
    } else {
        objet = elements_[0];
        std::memmove(elements_, elements_ + 1, std::size_t{nombre_ - 1} * sizeof(void*));
    }
    elements_[--nombre_] = nullptr;
    if ((blocs_ - 1) * kParBloc >= nombre_) ChangerBlocs(blocs_ - 1);
    return objet;
}

#include "dataengines/xi/memoire.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

void* AllouerMemoire(std::size_t Taille) {
    if (Taille == 0) return nullptr;
    void* bloc = std::calloc(1, Taille);
    if (bloc == nullptr) throw std::bad_alloc();
    return bloc;
}

void* RedimensionnerMemoire(void*& P, std::size_t Ancienne, std::size_t Nouvelle) {
    if (Ancienne == Nouvelle) return P;
    void* bloc = AllouerMemoire(Nouvelle);
    const std::size_t gardes = std::min(Ancienne, Nouvelle);
    if (gardes > 0 && P != nullptr) std::memcpy(bloc, P, gardes);
    std::free(P);
    P = bloc;
    return P;
}

void LibererMemoire(void*& P, std::size_t /*Taille*/) {
    std::free(P);
    P = nullptr;
}

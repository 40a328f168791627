#include "dataengines/xi/liste_numeros.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "dataengines/xi/memoire.h"
#include "foundation/serialization/codage_fixe.h"

namespace {

constexpr std::uint32_t kPas = 5;

void ChangerCapacite(TypeListeNumeros& L, std::uint32_t capacite) {
    RedimensionnerMemoire(L.Elements, std::size_t{L.Capacite} * 4, std::size_t{capacite} * 4);
    L.Capacite = capacite;
}

void GrandirSiPlein(TypeListeNumeros& L) {
    if (L.Nombre == L.Capacite) ChangerCapacite(L, L.Capacite + kPas);
}

// Lays out an initialised list holding the n numbers of a buffer (capacity as n appends would leave it).
const void* LireNumeros(const unsigned char* p, std::uint32_t n, TypeListeNumeros& L) {
    const std::uint32_t capacite = std::max(kPas, (n + kPas - 1) / kPas * kPas);
    L.Capacite = capacite;
    L.Nombre = n;
    L.Elements = static_cast<std::uint32_t*>(AllouerMemoire(std::size_t{capacite} * 4));
    for (std::uint32_t i = 0; i < n; ++i)
        L.Elements[i] = DecoderFixe32(p + 4 + 4 * std::size_t{i});
    return p + 4 + 4 * std::size_t{n};
}

}  // namespace

void ListeNumerosInitialiser(TypeListeNumeros& L) {
    L.Capacite = kPas;
    L.Nombre = 0;
    L.Elements = static_cast<std::uint32_t*>(AllouerMemoire(kPas * 4));
}

void ListeNumerosLiberer(TypeListeNumeros& L) {
    LibererMemoire(L.Elements);
    L.Capacite = 0;
    L.Nombre = 0;
}

void ListeNumerosVider(TypeListeNumeros& L) {
    ListeNumerosLiberer(L);
    ListeNumerosInitialiser(L);
}

std::uint32_t ListeNumerosPosition(std::uint32_t V, const TypeListeNumeros& L) {
    std::uint32_t lo = 0;
    std::uint32_t hi = L.Nombre + 1;
    while (hi > lo + 1) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        const std::uint32_t x = L.Elements[mid - 1];
        if (V <= x) hi = mid;
        if (x <= V) lo = mid;
    }
    return hi;
}

bool ListeNumerosChercher(std::uint32_t V, const TypeListeNumeros& L, std::uint32_t& Position) {
    if (L.Nombre == 0) {
        Position = 1;
        return false;
    }
    Position = ListeNumerosPosition(V, L);
    return Position <= L.Nombre && L.Elements[Position - 1] == V;
}

bool ListeNumerosContient(const TypeListeNumeros& L, std::uint32_t V) {
    std::uint32_t position;
    return ListeNumerosChercher(V, L, position);
}

bool ListeNumerosInserer(std::uint32_t V, TypeListeNumeros& L) {
    std::uint32_t position;
    if (ListeNumerosChercher(V, L, position)) return false;
    GrandirSiPlein(L);
    std::uint32_t* p = L.Elements + (position - 1);
    std::memmove(p + 1, p, std::size_t{L.Nombre - (position - 1)} * 4);
    *p = V;
    ++L.Nombre;
    return true;
}

bool ListeNumerosInsererValeur(TypeListeNumeros& L, std::uint32_t V) {
    return ListeNumerosInserer(V, L);
}

bool ListeNumerosAjouter(std::uint32_t V, TypeListeNumeros& L) {
    GrandirSiPlein(L);
    L.Elements[L.Nombre++] = V;
    return true;
}

bool ListeNumerosSupprimerRang(std::uint32_t Position, TypeListeNumeros& L) {
    if (Position < 1 || Position > L.Nombre) return false;
    std::uint32_t* p = L.Elements + (Position - 1);
    std::memmove(p, p + 1, std::size_t{L.Nombre - Position} * 4);
    L.Elements[--L.Nombre] = 0;
    if (L.Capacite >= kPas && L.Nombre == L.Capacite - kPas) ChangerCapacite(L, L.Capacite - kPas);
    return true;
}

bool ListeNumerosRetirer(std::uint32_t V, TypeListeNumeros& L) {
    std::uint32_t position;
    if (!ListeNumerosChercher(V, L, position)) return false;
    return ListeNumerosSupprimerRang(position, L);
}

void ListeNumerosCopier(const TypeListeNumeros& Source, TypeListeNumeros& Destination) {
    Destination.Capacite = Source.Capacite;
    Destination.Nombre = Source.Nombre;
    Destination.Elements = nullptr;
    if (Source.Elements == nullptr || Source.Capacite == 0) return;
    Destination.Elements = static_cast<std::uint32_t*>(AllouerMemoire(std::size_t{Source.Capacite} * 4));
    std::memcpy(Destination.Elements, Source.Elements, std::size_t{Source.Capacite} * 4);
}

void ListeNumerosFusionner(const TypeListeNumeros& Source, TypeListeNumeros& Destination) {
    if (Destination.Elements == nullptr) {
        ListeNumerosCopier(Source, Destination);
        return;
    }
    const std::uint64_t besoin = std::uint64_t{Destination.Nombre} + Source.Nombre;
    std::uint64_t capacite = Destination.Capacite;
    while (capacite < besoin)
        capacite += kPas;
    if (capacite > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    if (capacite != Destination.Capacite) ChangerCapacite(Destination, static_cast<std::uint32_t>(capacite));

    std::uint32_t* d = Destination.Elements;
    std::uint32_t i = 0;  // 0-based index into Source
    std::uint32_t j = 0;  // 0-based index into Destination
    while (i < Source.Nombre) {
        const std::uint32_t v = Source.Elements[i];
        while (j < Destination.Nombre && v > d[j])
            ++j;
        if (j < Destination.Nombre && v == d[j]) {
            ++i;
        } else if (j < Destination.Nombre) {
            std::memmove(d + j + 1, d + j, std::size_t{Destination.Nombre - j} * 4);
            d[j] = v;
            ++Destination.Nombre;
            ++i;
            ++j;
        } else {
            const std::uint32_t reste = Source.Nombre - i;
            std::memcpy(d + Destination.Nombre, Source.Elements + i, std::size_t{reste} * 4);
            Destination.Nombre += reste;
            break;
        }
    }
}

std::int32_t ListeNumerosComparer(const TypeListeNumeros& A, const TypeListeNumeros& B) {
    if (A.Nombre != B.Nombre) return A.Nombre < B.Nombre ? -1 : 1;
    for (std::uint32_t i = 0; i < A.Nombre; ++i)
        if (A.Elements[i] != B.Elements[i]) return A.Elements[i] < B.Elements[i] ? -1 : 1;
    return 0;
}

void ListeNumerosTrier(TypeListeNumeros& L) {
    if (L.Nombre > 1) std::sort(L.Elements, L.Elements + L.Nombre);
}

void ListeNumerosEcrire(const TypeListeNumeros& L, std::int32_t& Taille, void*& Tampon) {
    const std::size_t taille = 4 + 4 * std::size_t{L.Nombre};
    if (taille > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) throw std::bad_alloc();
    auto* p = static_cast<unsigned char*>(AllouerMemoire(taille));
    EncoderFixe32(p, L.Nombre);
    for (std::uint32_t i = 0; i < L.Nombre; ++i)
        EncoderFixe32(p + 4 + 4 * std::size_t{i}, L.Elements[i]);
    Taille = static_cast<std::int32_t>(taille);
    Tampon = p;
}

const void* ListeNumerosLire(const void* Tampon, TypeListeNumeros& L) {
    const auto* p = static_cast<const unsigned char*>(Tampon);
    const auto n = static_cast<std::int32_t>(DecoderFixe32(p));
    if (n < 0) {
        ListeNumerosInitialiser(L);
        return nullptr;
    }
    return LireNumeros(p, static_cast<std::uint32_t>(n), L);
}

const void* ListeNumerosLire(const void* Tampon, std::size_t Taille, TypeListeNumeros& L) {
    const auto* p = static_cast<const unsigned char*>(Tampon);
    if (p == nullptr || Taille < 4) {
        ListeNumerosInitialiser(L);
        return nullptr;
    }
    const auto n = static_cast<std::int32_t>(DecoderFixe32(p));
    if (n < 0 || static_cast<std::uint64_t>(n) > (Taille - 4) / 4) {
        ListeNumerosInitialiser(L);
        return nullptr;
    }
    return LireNumeros(p, static_cast<std::uint32_t>(n), L);
}

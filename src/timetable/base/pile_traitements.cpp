/*
 * Keeps one process-wide stack of operation codes, built on first use by Pile and shared by every
 * push, pop and query function. Push and pop grow or shrink its storage by hand, in steps of 50
 * entries. Redimensionner copies only the live codes, so the codes below the top keep their values
 * across reallocations.
 */
#include "timetable/base/pile_traitements.h"

#include <memory>

namespace {

constexpr std::int32_t kPasPile = 50;
constexpr std::int32_t kMargeReduction = 100;

// The storage is reallocated by hand so that the capacity follows the steps of 50 exactly.
struct TPileTraitements {
    std::unique_ptr<TypeCodeTraitement[]> Codes;
    std::int32_t Nombre = 0;
    std::int32_t Capacite = 0;

    // The Nombre live codes are copied into the new storage. A shrink happens only while Nombre is
    // at least 100 below the old capacity, so the codes always fit.
    void Redimensionner(std::int32_t NouvelleCapacite) {
        auto Nouveau = std::make_unique<TypeCodeTraitement[]>(static_cast<std::size_t>(NouvelleCapacite));
        for (std::int32_t I = 0; I < Nombre; ++I)
            Nouveau[static_cast<std::size_t>(I)] = Codes[static_cast<std::size_t>(I)];
        Codes = std::move(Nouveau);
        Capacite = NouvelleCapacite;
    }
};

TPileTraitements& Pile() {
    static TPileTraitements Instance;
    return Instance;
}

}  // namespace

std::int32_t EmpilerTraitement(TypeCodeTraitement Code) {
    TPileTraitements& P = Pile();
    // Growth happens only when the stack is full, so the capacity runs 0, 50, 100, and so on. For
    // example, the 51st push takes it from 50 to 100 entries.
    if (P.Nombre >= P.Capacite) P.Redimensionner(P.Capacite + kPasPile);
    P.Codes[static_cast<std::size_t>(P.Nombre)] = Code;
    return ++P.Nombre;
}

void DepilerTraitement() {
    TPileTraitements& P = Pile();
    if (P.Nombre == 0) return;
    --P.Nombre;
    // With capacity 150, the shrink to 100 happens when the count reaches 49, since 49 + 100 is
    // below 150. With capacity 100 or less it never shrinks, because the count would have to be
    // negative.
    if (P.Nombre + kMargeReduction < P.Capacite) P.Redimensionner(P.Capacite - kPasPile);
}

TypeCodeTraitement TraitementInitial() {
    const TPileTraitements& P = Pile();
    return P.Nombre == 0 ? 0 : P.Codes[0];
}

std::int32_t NombreTraitements() {
    return Pile().Nombre;
}

std::int32_t CapaciteTraitements() {
    return Pile().Capacite;
}

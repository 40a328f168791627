// Event ids and lists of event ids, as publishers and subscribers exchange them.
//
// TypeEventId names an event; ids are drawn from one process-wide counter (TObjetAbonnant::NouvelEventId).
// TypeListeEventId is a list of ids with value semantics, order kept and duplicates allowed. Two lists stand
// apart: the empty list (no subscription) and the all-events list, exactly one element -1
// (TousLesEvenements()). A list that holds -1 among other ids is an ordinary list naming those ids.
//
// Operations (pure; none keeps its arguments):
//   CreerListeEventId(Id)   [Id]
//   A + B                   union: A, then each element of B not yet in the result, in B's order
//   A.Contient(Id)          some element equals Id
//   A == B                  same count and every element of A is in B (order ignored); != is its negation
//   A <= B                  every element of A is in B
//   A < B                   A <= B and A != B
//   A.Count()               number of elements
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

using TypeEventId = int32_t;

struct TypeListeEventId {
    std::vector<TypeEventId> Ids;

    TypeListeEventId() = default;
    // The ids in the given order, duplicates kept.
    TypeListeEventId(std::initializer_list<TypeEventId> ids) : Ids(ids) {}
    explicit TypeListeEventId(std::span<const TypeEventId> ids) : Ids(ids.begin(), ids.end()) {}

    int32_t Count() const noexcept { return static_cast<int32_t>(Ids.size()); }
    bool Contient(TypeEventId Id) const noexcept;
    // True for the all-events list [-1] only.
    bool EstTousLesEvenements() const noexcept { return Ids.size() == 1 && Ids[0] == -1; }

    friend TypeListeEventId operator+(const TypeListeEventId& A, const TypeListeEventId& B);
    friend bool operator==(const TypeListeEventId& A, const TypeListeEventId& B) noexcept;
    friend bool operator<=(const TypeListeEventId& A, const TypeListeEventId& B) noexcept;
    friend bool operator<(const TypeListeEventId& A, const TypeListeEventId& B) noexcept;
};

TypeListeEventId CreerListeEventId(TypeEventId Id);

// The all-events list [-1].
const TypeListeEventId& TousLesEvenements();

// Three-way form of the list comparison, for keyed tables of lists: 0 when A == B, -1 when A < B (strict
// inclusion), 1 otherwise.
int8_t ComparerListesEventId(const TypeListeEventId& A, const TypeListeEventId& B) noexcept;

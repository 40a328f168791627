/*
 * Implements the set-like operations on event-id lists. Membership is a linear search, and union
 * appends to a copy of A each id of B that the copy lacks. Inclusion is the base comparison:
 * equality adds a count check to it, and strict inclusion is inclusion without equality.
 */
#include "foundation/object/abonnement_event_id.h"

#include <algorithm>

bool TypeListeEventId::Contient(TypeEventId Id) const noexcept {
    return std::find(Ids.begin(), Ids.end(), Id) != Ids.end();
}

// Only B's ids are checked against the growing result, so A's duplicates stay and B's collapse:
// {3,3}+{3} gives {3,3}, {}+{2,2,1} gives {2,1}.
TypeListeEventId operator+(const TypeListeEventId& A, const TypeListeEventId& B) {
    TypeListeEventId resultat = A;
    for (TypeEventId id : B.Ids)
        if (!resultat.Contient(id)) resultat.Ids.push_back(id);
    return resultat;
}

bool operator<=(const TypeListeEventId& A, const TypeListeEventId& B) noexcept {
    return std::all_of(A.Ids.begin(), A.Ids.end(), [&](TypeEventId id) { return B.Contient(id); });
}

bool operator==(const TypeListeEventId& A, const TypeListeEventId& B) noexcept {
    // With duplicates this is not symmetric: {1,1}=={1,2} is true (two each, both 1s found),
    // {1,2}=={1,1} is false (2 missing).
    return A.Count() == B.Count() && A <= B;
}

bool operator<(const TypeListeEventId& A, const TypeListeEventId& B) noexcept {
    return A <= B && !(A == B);
}

TypeListeEventId CreerListeEventId(TypeEventId Id) {
    return TypeListeEventId{Id};
}

const TypeListeEventId& TousLesEvenements() {
    static const TypeListeEventId tous{-1};
    return tous;
}

int8_t ComparerListesEventId(const TypeListeEventId& A, const TypeListeEventId& B) noexcept {
    if (A == B) return 0;
    // Lists neither equal nor included answer 1 both ways, e.g. {3} against {4}.
    return A < B ? -1 : 1;
}

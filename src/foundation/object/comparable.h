// Three-way comparison of objects, as the sorted containers use it.
//
// IComparable.CompareTo(Autre, Parametre) answers negative when the object sorts before Autre, zero when
// equal, positive after; Parametre is a pointer-sized value passed through from the caller (the container's
// comparison parameter). TCustomComparable offers IComparable and leaves CompareTo to its subclasses.
//
// TCustomComparable::Comparer(A, B, Parametre): when both A and B provide IComparable (each found by an
// interface query on the object, through its controller when it has one), the answer of A's CompareTo with B;
// otherwise the order of the addresses, nullptr counting as 0: -1 when A's is lower, 0 for the same object
// (or both nullptr), 1 otherwise.
#pragma once

#include <cstdint>

#include "foundation/object/interface.h"
#include "foundation/object/objet_interfacable.h"

struct IComparable : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{04CD0E14-D353-4D20-A81D-62DF2BFD56C4}");
    virtual int8_t CompareTo(TObject* Autre, intptr_t Parametre) = 0;

  protected:
    ~IComparable() = default;
};

class TCustomComparable : public TObjetInterfacable, public IComparable {
    TV_DECLARER_CLASSE(TCustomComparable)

    using TObjetInterfacable::TObjetInterfacable;

    int8_t CompareTo(TObject* Autre, intptr_t Parametre) override = 0;

    // Offers IComparable.
    bool GetInterface(const TGUID& iid, void** out) override;

    static int8_t Comparer(TObject* A, TObject* B, intptr_t Parametre);
};

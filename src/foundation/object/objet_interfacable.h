// TObjetInterfacable: the base of the objects that offer interfaces while their lifetime stays with their one
// owner.
//
// _AddRef and _Release change nothing and answer 1: releasing the last interface reference never destroys the
// object. An object built with a controller is aggregated into it: every QueryInterface is passed to the
// controller and its answer returned unchanged, including queries for interfaces the object implements
// itself. Without a controller the object's own interface table (GetInterface) answers: S_OK, or
// E_NOINTERFACE with the output left nullptr. The object takes one reference on its controller when built and
// gives it back when destroyed.
//
// Nothing is locked: references may be taken and given back on any thread, since no counter changes.
#pragma once

#include <cstdint>

#include "foundation/object/interface.h"
#include "foundation/object/tobject.h"

namespace detail {
// The query rule shared by the interfaced classes: through the controller when there is one, else through the
// object's own table.
int32_t QueryInterfaceAgrege(IInterface* controleur, TObject* objet, const TGUID& iid, void** out);
}  // namespace detail

class TObjetInterfacable : public TObject, public virtual IInterface {
    TV_DECLARER_CLASSE(TObjetInterfacable)

    // Controleur may be nullptr.
    explicit TObjetInterfacable(IInterface* Controleur = nullptr);
    explicit TObjetInterfacable(TConstructionVierge v) : TObject(v) {}
    ~TObjetInterfacable() override;

    int32_t QueryInterface(const TGUID& iid, void** out) override {
        return detail::QueryInterfaceAgrege(Controleur_, this, iid, out);
    }
    int32_t _AddRef() override { return 1; }
    int32_t _Release() override { return 1; }

    // Offers IInterface.
    bool GetInterface(const TGUID& iid, void** out) override;

    IInterface* Controleur() const noexcept { return Controleur_; }

  private:
    IInterface* Controleur_ = nullptr;
};

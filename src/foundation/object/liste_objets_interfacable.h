// TListeObjetsInterfacable: an object list (TObjectList) with the interface behaviour of TObjetInterfacable.
//
// _AddRef and _Release change nothing and answer 1. With a controller every QueryInterface is answered by the
// controller unchanged; without, by the list's own interface table (GetInterface), E_NOINTERFACE when absent.
// The list takes one reference on its controller when built and gives it back when destroyed. The
// owns-objects flag is the object list's: true destroys the objects when they are removed and when the list
// is destroyed.
#pragma once

#include <cstdint>

#include "foundation/object/interface.h"
#include "foundation/object/liste_objets.h"
#include "foundation/object/objet_interfacable.h"

class TListeObjetsInterfacable : public TObjectList, public virtual IInterface {
    TV_DECLARER_CLASSE(TListeObjetsInterfacable)

    // Controleur may be nullptr.
    explicit TListeObjetsInterfacable(bool AOwnsObjects = true, IInterface* Controleur = nullptr);
    explicit TListeObjetsInterfacable(TConstructionVierge v) : TObjectList(v) {}
    ~TListeObjetsInterfacable() override;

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

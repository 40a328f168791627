/*
 * Implements the shared query rule and the base interfaced object. A non-null controller answers
 * every query and holds one reference for the object's lifetime. Otherwise GetInterface answers,
 * offering IInterface before TObject's table.
 */
#include "foundation/object/objet_interfacable.h"

TV_DEFINIR_CLASSE_VIERGE(TObjetInterfacable, TObject)

int32_t detail::QueryInterfaceAgrege(IInterface* controleur, TObject* objet, const TGUID& iid, void** out) {
    if (controleur != nullptr) return controleur->QueryInterface(iid, out);
    return objet->GetInterface(iid, out) ? S_OK : E_NOINTERFACE;
}

TObjetInterfacable::TObjetInterfacable(IInterface* Controleur) : Controleur_(Controleur) {
    if (Controleur_ != nullptr) Controleur_->_AddRef();
}

TObjetInterfacable::~TObjetInterfacable() {
    if (Controleur_ != nullptr) Controleur_->_Release();
}

bool TObjetInterfacable::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IInterface>(this, iid, out) || TObject::GetInterface(iid, out);
}

/*
 * Defines the interfaced list. The constructor takes one reference on a non-null controller and
 * the destructor gives it back. GetInterface offers IInterface before falling back to the object
 * list's own table.
 */
#include "foundation/object/liste_objets_interfacable.h"

TV_DEFINIR_CLASSE_VIERGE(TListeObjetsInterfacable, TObjectList)

TListeObjetsInterfacable::TListeObjetsInterfacable(bool AOwnsObjects, IInterface* Controleur)
    : TObjectList(AOwnsObjects), Controleur_(Controleur) {
    if (Controleur_ != nullptr) Controleur_->_AddRef();
}

TListeObjetsInterfacable::~TListeObjetsInterfacable() {
    if (Controleur_ != nullptr) Controleur_->_Release();
}

bool TListeObjetsInterfacable::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IInterface>(this, iid, out) || TObjectList::GetInterface(iid, out);
}

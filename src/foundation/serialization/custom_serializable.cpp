/*
 * Gives TCustomSerializable its class record, its interfaces and the class registration that lets
 * streams name it.
 */
#include "foundation/serialization/custom_serializable.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE_VIERGE(TCustomSerializable, TObjetInterfacable)

void TCustomSerializable::EcrireDans(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    Formatter->EcrireObjet(this, ClasseFormat);
}

void TCustomSerializable::AfterConstruction() {
    TObjetInterfacable::AfterConstruction();
    // Registers after the base step, once the object's final class is known.
    EnregistrerClasse(ClassType());
}

bool TCustomSerializable::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<ISerializable>(this, iid, out) ||
           OffrirInterface<IObjetSerialisable>(this, iid, out) || TObjetInterfacable::GetInterface(iid, out);
}

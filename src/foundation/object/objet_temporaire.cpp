/*
 * Ties an object's temporary state to its presence in the collector's list: joining and leaving go
 * through TSingletonRamasseMiettes, and EstTemporaire tests membership by whether the list gives
 * an index.
 */
#include "foundation/object/objet_temporaire.h"

#include "foundation/services/ramasse_miettes.h"

TV_DEFINIR_CLASSE(TObjetTemporaire, TObjetInterfacable)

TObjetTemporaire::TObjetTemporaire(bool Temporaire) {
    if (Temporaire) RendreTemporaire();
}

TObjetTemporaire::~TObjetTemporaire() {
    EnDestruction = true;
    // Leaving the list on destruction keeps the collector from freeing this object a second time
    // later.
    RendrePermanent();
}

void TObjetTemporaire::RendreTemporaire() {
    TSingletonRamasseMiettes::Ajouter(this);
}

void TObjetTemporaire::RendrePermanent() {
    TSingletonRamasseMiettes::Retirer(this);
}

bool TObjetTemporaire::EstTemporaire() {
    return TSingletonRamasseMiettes::IndiceDe(this) >= 0;
}

bool TObjetTemporaire::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IObjetTemporaire>(this, iid, out) || TObjetInterfacable::GetInterface(iid, out);
}

/*
 * Ties each TArbreTemporaire to the collector singleton: being in its list is what temporary
 * means, SetParent joins or leaves that list on every attach and detach, and the destructor leaves
 * it.
 */
#include "foundation/trees/arbre_temporaire.h"

#include "foundation/services/ramasse_miettes.h"

TV_DEFINIR_CLASSE_VIERGE(TArbreTemporaire, TArbre)

TArbreTemporaire::~TArbreTemporaire() {
    // Leaving first means no collector pass can reach a freed node.
    RendrePermanent();
}

void TArbreTemporaire::SetParent(TArbre* Parent) {
    if (Parent != nullptr)
        RendrePermanent();
    else
        RendreTemporaire();
    TArbre::SetParent(Parent);
}

void TArbreTemporaire::RendreTemporaire() {
    TSingletonRamasseMiettes::Ajouter(this);
}

void TArbreTemporaire::RendrePermanent() {
    TSingletonRamasseMiettes::Retirer(this);
}

bool TArbreTemporaire::EstTemporaire() {
    return TSingletonRamasseMiettes::IndiceDe(this) >= 0;
}

bool TArbreTemporaire::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IObjetTemporaire>(this, iid, out) || TArbre::GetInterface(iid, out);
}

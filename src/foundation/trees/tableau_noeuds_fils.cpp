#include "foundation/trees/tableau_noeuds_fils.h"

#include "foundation/trees/noeud.h"

TV_DEFINIR_CLASSE(TTableauNoeudsFils, TArrayOfIInterface)

TTableauNoeudsFils::TTableauNoeudsFils() : TArrayOfIInterface(32, true, false, false) {
    SetAvecDoublons(false);
}

TTableauNoeudsFils::~TTableauNoeudsFils() {
    EnDestruction = true;
    while (GetNombreElements() > 0) {
        IInterface* element = Lire(0);
        Supprimer(0, false);
        INoeud* fils = nullptr;
        if (Supports(element, fils)) fils->SetParent(nullptr);
    }
}

bool TTableauNoeudsFils::RetirerNoeud(INoeud* Fils) {
    int32_t indice = -1;
    if (Fils == nullptr || !Chercher(static_cast<IInterface*>(Fils), indice, -1)) return false;
    // A shifting deletion leaves no hole, so the next child added goes to the end.
    Supprimer(indice, false);
    return true;
}

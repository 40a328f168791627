/*
 * Implements the delegate's link protocol and its structural questions. Each link operation first
 * maps its argument to the node's own designation and takes this node's designation from Soi. It
 * then refuses cycles through VerifierSansCycle before it touches Parent_ or ListeFils_.
 * SetParent, AjouterFils and RetirerFils call one another on the other node, and each call
 * re-reads the current state, so the exchange stops after one round trip. Descendants and Feuilles
 * share one iterative walk that reads children only through NombreFils and GetFils.
 */
#include "foundation/trees/delegue_noeud.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_iinterface.h"
#include "foundation/trees/tableau_noeuds_fils.h"

TV_DEFINIR_CLASSE(TDelegueNoeud, TObjetInterfacable)

namespace {

// A node as its own INoeud answers it, so that a caller holding another INoeud of the same object (a
// delegate's, when the delegate has a controller) designates the node that the links hold.
INoeud* Designation(INoeud* Noeud) {
    // nullptr passes through unchanged, so SetParent(nullptr) and the nullptr checks of
    // AjouterFils and RetirerFils still apply.
    if (Noeud == nullptr) return nullptr;
    INoeud* designe = nullptr;
    // When the object answers no INoeud query, the pointer given is used as it stands.
    return Supports(static_cast<IInterface*>(Noeud), designe) ? designe : Noeud;
}

TArrayOfIInterface* NouveauTableauTemporaire() {
    // The unique_ptr is released, so the array is not freed when the calling method returns.
    return TMethodesIInterface::CreerArray(32, true, false, true).release();  // the collector holds it
}

}  // namespace

TDelegueNoeud::TDelegueNoeud(IInterface* Controleur) : TObjetInterfacable(Controleur) {}

TDelegueNoeud::~TDelegueNoeud() {
    // Parent_ becomes nullptr before the old parent's RetirerFils runs, so that call finds this
    // node no longer pointing at it and does not call back.
    SetParent(nullptr);
    // Out of the member first: the children's SetParent calls back into RetirerFils while it is freed.
    std::unique_ptr<TTableauNoeudsFils> liste = std::move(ListeFils_);
    // Each child's SetParent(nullptr) calls this node's RetirerFils, which finds ListeFils_ empty
    // and the child's parent already nullptr, so nothing more happens.
    liste.reset();
}

INoeud* TDelegueNoeud::Soi() {
    INoeud* soi = nullptr;
    // With no controller, the delegate's own GetInterface answers, giving its INoeud; the fallback
    // to this covers a failed query.
    if (Supports(static_cast<IInterface*>(this), soi)) return soi;
    return this;
}

void TDelegueNoeud::VerifierSansCycle(INoeud* Enfant, INoeud* NouveauParent, const char* Operation) {
    // Walks up from the new parent, so its cost grows with the depth; nullptr means no walk. For
    // example, R.SetParent(A1) visits A1, then A, then R, and throws when it reaches R.
    for (INoeud* n = NouveauParent; n != nullptr; n = n->GetParent())
        if (n == Enfant)
            throw std::invalid_argument(std::string("TDelegueNoeud.") + Operation +
                                        " : un noeud ne peut pas descendre de lui-même");
}

void TDelegueNoeud::SetParent(INoeud* Nouveau) {
    // Designation, then the cycle check, both come before any change, so a refused call leaves
    // every link as it was.
    Nouveau = Designation(Nouveau);
    INoeud* soi = Soi();
    VerifierSansCycle(soi, Nouveau, "SetParent");
    if (Nouveau != Parent_) {
        INoeud* ancien = Parent_;
        // Parent_ changes before the old parent is told, so its RetirerFils sees the new parent
        // and does not undo the move with SetParent(nullptr).
        Parent_ = Nouveau;
        if (ancien != nullptr) ancien->RetirerFils(soi);
    }
    // Runs even when the parent is unchanged; the new parent's AjouterFils then finds the node
    // already in its array and already pointing at it, and stops.
    if (Nouveau != nullptr) Nouveau->AjouterFils(soi);
}

void TDelegueNoeud::AjouterFils(INoeud* Fils) {
    Fils = Designation(Fils);
    if (Fils == nullptr) return;
    INoeud* soi = Soi();
    VerifierSansCycle(Fils, soi, "AjouterFils");
    // Created on the first child; NombreFils reads a missing array as 0.
    if (!ListeFils_) ListeFils_ = std::make_unique<TTableauNoeudsFils>();
    ListeFils_->Ajouter(static_cast<IInterface*>(Fils));
    // Example: B.AjouterFils(A1) stores A1, then calls A1.SetParent(B), which removes A1 from A.
    // That call's B.AjouterFils(A1) finds A1 present with parent B and ends the exchange.
    if (Fils->GetParent() != soi) Fils->SetParent(soi);
}

void TDelegueNoeud::RetirerFils(INoeud* Fils) {
    Fils = Designation(Fils);
    if (Fils == nullptr) return;
    if (ListeFils_) {
        ListeFils_->RetirerNoeud(Fils);
        // A missing RetirerNoeud match still reaches this check, and an empty array is dropped so
        // that the next AjouterFils creates a fresh one.
        if (ListeFils_->GetNombreElements() == 0) {
            if (ListeFils_->EnDestruction)
                (void)ListeFils_.release();  // its destruction is under way elsewhere
            else
                ListeFils_.reset();
        }
    }
    // Only a child that still points here is detached; a child that has already moved elsewhere
    // keeps its new parent.
    if (Fils->GetParent() == Soi()) Fils->SetParent(nullptr);
}

TArrayOfIInterface* TDelegueNoeud::Ancetres() {
    TArrayOfIInterface* resultat = NouveauTableauTemporaire();
    // Starts at Parent_, so the node itself is left out and a root answers an empty array.
    for (INoeud* n = Parent_; n != nullptr; n = n->GetParent())
        resultat->Ajouter(static_cast<IInterface*>(n));
    return resultat;
}

INoeud* TDelegueNoeud::Racine() {
    INoeud* racine = Soi();
    // The last node reached is the topmost one; a root keeps Soi.
    for (INoeud* n = Parent_; n != nullptr; n = n->GetParent())
        racine = n;
    return racine;
}

TArrayOfIInterface* TDelegueNoeud::Fils() {
    TArrayOfIInterface* resultat = NouveauTableauTemporaire();
    // NombreFils is 0 when ListeFils_ is null, so the loop never reads a missing array.
    const int32_t n = NombreFils();
    for (int32_t i = 0; i < n; ++i)
        resultat->Ajouter(ListeFils_->Lire(i));
    return resultat;
}

namespace {

// Walks the nodes below Racine depth first, each before its children, children in order, without
// recursion (a deep chain cannot exhaust the stack).
template <class F>
void ParcourirEnProfondeur(INoeud* Racine, F&& Visiter) {
    std::vector<INoeud*> pile;
    // Children are pushed last to first so that index 0 is popped first; the starting node itself
    // is never visited.
    for (int32_t i = Racine->NombreFils() - 1; i >= 0; --i)
        pile.push_back(Racine->GetFils(i));
    while (!pile.empty()) {
        INoeud* n = pile.back();
        pile.pop_back();
        const int32_t nombre = n->NombreFils();
        // The child count is read once and handed to the visitor, so Feuilles does not ask for it
        // again.
        Visiter(n, nombre);
        for (int32_t i = nombre - 1; i >= 0; --i)
            pile.push_back(n->GetFils(i));
    }
}

}  // namespace

TArrayOfIInterface* TDelegueNoeud::Descendants() {
    TArrayOfIInterface* resultat = NouveauTableauTemporaire();
    ParcourirEnProfondeur(Soi(), [&](INoeud* n, int32_t) { resultat->Ajouter(static_cast<IInterface*>(n)); });
    return resultat;
}

TArrayOfIInterface* TDelegueNoeud::Feuilles() {
    TArrayOfIInterface* resultat = NouveauTableauTemporaire();
    INoeud* soi = Soi();
    // Needed because the walk never visits its starting node, so a childless node would otherwise
    // answer nothing.
    if (NombreFils() == 0) {
        resultat->Ajouter(static_cast<IInterface*>(soi));
        return resultat;
    }
    ParcourirEnProfondeur(soi, [&](INoeud* n, int32_t nombreFils) {
        if (nombreFils == 0) resultat->Ajouter(static_cast<IInterface*>(n));
    });
    return resultat;
}

int32_t TDelegueNoeud::NombreFils() {
    return ListeFils_ ? ListeFils_->GetNombreElements() : 0;
}

INoeud* TDelegueNoeud::GetFils(int32_t Index) {
    // The bound comes from NombreFils, which also covers a missing array.
    if (Index < 0 || Index >= NombreFils())
        throw std::out_of_range("TDelegueNoeud.GetFils : indice hors limites (" + std::to_string(Index) +
                                ")");
    INoeud* fils = nullptr;
    // The result of Supports is not checked; an element that answers no INoeud comes back as
    // nullptr.
    Supports(ListeFils_->Lire(Index), fils);
    return fils;
}

bool TDelegueNoeud::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<INoeud>(this, iid, out) || TObjetInterfacable::GetInterface(iid, out);
}

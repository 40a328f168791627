/*
 * Implements the tree node of arbre.h: construction makes an empty owning child list, and
 * AjouterFils, RetirerFils and SetParent keep each child's Parent_ in step with the list that
 * holds it. Contient and Parcourir walk that list, Ecrire and Lire stream it through the
 * formatter, and the trace methods join the children's texts. The destructor and LibererFils work
 * together: the list is moved out of the member before the children die, so each child's own
 * destructor finds no list in its parent to search.
 */
#include "foundation/trees/arbre.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/object/visiteur_instance.h"
#include "foundation/trace/trace_module.h"
#include "foundation/trees/arbre_temporaire.h"
#include "platform/streams/flux_erreurs.h"

TV_DEFINIR_CLASSE_VIERGE(TArbre, TCustomSerializable)

TArbre::TArbre() : ListeFils_(std::make_unique<TListeObjetsInterfacable>(true)) {}

TArbre::TArbre(TConstructionVierge v)
    : TCustomSerializable(v), ListeFils_(std::make_unique<TListeObjetsInterfacable>(true)) {}

TArbre::~TArbre() {
    // A null ListeFils_ on the parent means the parent is freeing this node right now, so there is
    // nothing to extract.
    if (Parent_ != nullptr && Parent_->ListeFils_) Parent_->ListeFils_->Extract(this);
    LibererFils();
    LibererCompagnonTrace();
}

void TArbre::LibererFils() noexcept {
    // The children reach this node again while they are freed (a freed child looks for itself in its
    // parent's list): the list is out of the member by then.
    std::unique_ptr<TListeObjetsInterfacable> liste = std::move(ListeFils_);
    liste.reset();
}

TArbre* TArbre::Fils(int32_t Index) const {
    // The list is null only between LibererFils and the creation of a new one, as during
    // destruction.
    if (!ListeFils_) throw std::out_of_range("Indice de liste hors limites (" + std::to_string(Index) + ")");
    return static_cast<TArbre*>(ListeFils_->Items(Index));
}

void TArbre::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    const int32_t nombre = NombreFils();
    Formatter->EcrireEntier(nombre);
    for (int32_t i = 0; i < nombre; ++i)
        Formatter->EcrireObjet(Fils(i), ClasseFormat);
}

void TArbre::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    // LibererFils leaves no list, so a new one is made before reading; the old children are freed
    // even when the read then fails.
    LibererFils();
    ListeFils_ = std::make_unique<TListeObjetsInterfacable>(true);
    int32_t nombre = 0;
    // LireEntier answers the number of bytes read; anything but 4 means the count was cut short.
    if (Formatter->LireEntier(nombre) != 4)
        throw plateforme::EReadError("Erreur de lecture du flux : nombre de fils de l'arbre incomplet");
    if (nombre < 0)
        throw plateforme::EReadError("Erreur de lecture du flux : nombre de fils de l'arbre négatif (" +
                                     std::to_string(nombre) + ")");
    for (int32_t i = 0; i < nombre; ++i) {
        // The unique_ptr frees a child that AjouterFils refuses; a null result (the NIL object)
        // adds nothing, so NombreFils can end below the count read.
        std::unique_ptr<TArbre> fils(LireObjetDe<TArbre>(*Formatter, ClasseFormat));
        if (fils && AjouterFils(fils.get()) >= 0) (void)fils.release();  // this node owns it now
    }
}

void TArbre::SetParent(TArbre* Parent) {
    Parent_ = Parent;
}

int32_t TArbre::AjouterFils(TArbre* Noeud) {
    // Refusals leave the tree as it was; a node that is already a child answers -1 instead of
    // moving to the end.
    if (Noeud == nullptr || Noeud == this || Noeud->Parent_ == this) return -1;
    // Example from the tests: in R(A(A1(X) A2) B), X->AjouterFils(A) takes X out of A1, adds it
    // after B under R, then moves A below X, giving R(B X(A(A1 A2))).
    if (Noeud->Contient(this)) {
        // Noeud is an ancestor: this node takes its place under its parent before Noeud comes below it.
        if (Parent_ != nullptr) Parent_->RetirerFils(this);
        if (Noeud->Parent_ != nullptr) Noeud->Parent_->AjouterFils(this);
    }
    // Removal goes through the old parent's virtual RetirerFils, which calls SetParent(nullptr)
    // before the next line sets this node.
    if (Noeud->Parent_ != nullptr) Noeud->Parent_->RetirerFils(Noeud);
    Noeud->SetParent(this);
    if (!ListeFils_) ListeFils_ = std::make_unique<TListeObjetsInterfacable>(true);
    return ListeFils_->Add(Noeud);
}

bool TArbre::RetirerFils(TArbre* Noeud) {
    if (!Contient(Noeud)) return false;
    if (TArbre* parent = Noeud->Parent_) {
        if (parent->ListeFils_) parent->ListeFils_->Extract(Noeud);
        Noeud->SetParent(nullptr);
    }
    return true;
}

bool TArbre::Contient(const TArbre* Noeud) const {
    if (Noeud == nullptr) return false;
    // Without recursion, so that a deep chain cannot exhaust the stack.
    std::vector<const TArbre*> pile{this};
    while (!pile.empty()) {
        const TArbre* n = pile.back();
        pile.pop_back();
        if (n == Noeud) return true;
        // Children are pushed last first, so the first child is popped first and the walk stays
        // depth first in child order.
        for (int32_t i = n->NombreFils() - 1; i >= 0; --i)
            pile.push_back(n->Fils(i));
    }
    return false;
}

bool TArbre::Parcourir(TCustomTraiterInstance* Visiteur) {
    if (Visiteur == nullptr) return false;
    int32_t i = 0;
    // NombreFils is read again on each turn because Traiter may shrink the list.
    while (i < NombreFils()) {
        TArbre* fils = Fils(i);
        if (Visiteur->Traiter(fils)) return true;
        // A child that Traiter freed has left the list: the next one is at the same position.
        if (i < NombreFils() && Fils(i) == fils) ++i;
    }
    return false;
}

std::string TArbre::TracerProprietes(TCustomTraceur*) {
    return {};
}

std::string TArbre::TracerContenu(bool Detail, TCustomTraceur* Traceur) {
    std::string texte;
    // Each child's Tracer nests its own children, so the text covers the whole subtree.
    for (int32_t i = 0; i < NombreFils(); ++i)
        texte += Fils(i)->Tracer(Detail, Traceur);
    return texte;
}

std::string TArbre::Tracer(bool Detail, TCustomTraceur* Traceur) {
    // The dump nests the children's text under this node's class name; the tests show one level of
    // indent per depth.
    return TracerBlocObjet(*this, ClassName(), Detail, Traceur);
}

std::string TArbre::TexteTrace() {
    // A node whose trace is off answers an empty text without touching its children.
    if (!GetTraceActive()) return {};
    return Tracer(false, nullptr);
}

bool TArbre::GetInterface(const TGUID& iid, void** out) {
    // ITracable is offered first; any other interface falls back to the base class.
    return OffrirInterface<ITracable>(this, iid, out) || TCustomSerializable::GetInterface(iid, out);
}

void InitialiserModuleArbre() {
    // Registration by class name lets LireObjet create either class from the name written in a
    // stream.
    TracerModule(TexteInitialisationModule("Arbre"));
    EnregistrerClasse(TArbre::Classe());
    EnregistrerClasse(TArbreTemporaire::Classe());
}

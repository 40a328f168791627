/*
 * Implements the 1-based doubly linked list. Each operation that locates or tests a node walks
 * from Premier and counts nodes, so its cost grows with the list length. RetirerNoeud checks
 * membership with ContientNoeud before it touches any link. ExtraireNoeud and LibererNoeud are
 * built on NoeudA and RetirerNoeud, and InsererNoeud uses NoeudA to find its place.
 */
#include "ui/lists/liste_chainee.h"

TTeteListe* CreerListe() { return new TTeteListe; }

void LibererListe(TTeteListe*& Tete) {
    if (Tete == nullptr) return;
    TNoeudListe* n = Tete->Premier;
    // The next link is read before the node is deleted, because it cannot be read afterwards.
    while (n != nullptr) {
        TNoeudListe* suivant = n->Suivant;
        delete n;
        n = suivant;
    }
    delete Tete;
    Tete = nullptr;
}

TNoeudListe* CreerNoeud() { return new TNoeudListe; }

void LibererNoeud(TNoeudListe* Noeud, TTeteListe* Tete) {
    if (Noeud == nullptr) return;
    // Unlinking first keeps Premier and Dernier from pointing at freed memory; a node that is not
    // in Tete is only deleted.
    RetirerNoeud(Noeud, Tete);
    delete Noeud;
}

bool ContientNoeud(const TNoeudListe* Noeud, const TTeteListe* Tete) {
    if (Noeud == nullptr || Tete == nullptr) return false;
    for (const TNoeudListe* n = Tete->Premier; n != nullptr; n = n->Suivant)
        if (n == Noeud) return true;
    return false;
}

void RetirerNoeud(TNoeudListe* Noeud, TTeteListe* Tete) {
    // Because of the membership walk, a foreign node, a null node or a null head leaves every link
    // untouched.
    if (!ContientNoeud(Noeud, Tete)) return;
    if (Noeud->Precedent != nullptr)
        Noeud->Precedent->Suivant = Noeud->Suivant;
    else
        Tete->Premier = Noeud->Suivant;
    if (Noeud->Suivant != nullptr)
        Noeud->Suivant->Precedent = Noeud->Precedent;
    else
        Tete->Dernier = Noeud->Precedent;
    // The links are cleared so the node can later be inserted again as a node in no list.
    Noeud->Suivant = nullptr;
    Noeud->Precedent = nullptr;
}

void InsererNoeud(TNoeudListe* Noeud, std::int32_t Position, TTeteListe* Tete) {
    if (Noeud == nullptr || Tete == nullptr) return;
    if (Tete->Premier == nullptr) {
        Noeud->Precedent = Noeud->Suivant = nullptr;
        Tete->Premier = Tete->Dernier = Noeud;
        return;
    }
    // Example with 10,20,30: Position 2 gives avant = 20, so the node goes between 10 and 20;
    // Position 4 gives nullptr and the node is appended.
    TNoeudListe* avant = Position <= 1 ? Tete->Premier : NoeudA(Position, Tete);
    if (avant == nullptr) {  // beyond the end: appended
        Noeud->Precedent = Tete->Dernier;
        Noeud->Suivant = nullptr;
        Tete->Dernier->Suivant = Noeud;
        Tete->Dernier = Noeud;
        return;
    }
    Noeud->Suivant = avant;
    Noeud->Precedent = avant->Precedent;
    if (avant->Precedent != nullptr)
        avant->Precedent->Suivant = Noeud;
    else
        Tete->Premier = Noeud;
    avant->Precedent = Noeud;
}

TNoeudListe* ExtraireNoeud(std::int32_t Position, TTeteListe* Tete) {
    // Beyond the end NoeudA answers nullptr, which RetirerNoeud ignores, so nothing is unlinked
    // and nullptr is returned.
    TNoeudListe* n = NoeudA(Position, Tete);
    RetirerNoeud(n, Tete);
    return n;
}

std::int32_t PositionNoeud(const TNoeudListe* Noeud, const TTeteListe* Tete) {
    if (Noeud == nullptr || Tete == nullptr) return 0;
    std::int32_t p = 1;
    for (const TNoeudListe* n = Tete->Premier; n != nullptr; n = n->Suivant, ++p)
        if (n == Noeud) return p;
    return 0;
}

TNoeudListe* NoeudA(std::int32_t Position, const TTeteListe* Tete) {
    if (Tete == nullptr) return nullptr;
    TNoeudListe* n = Tete->Premier;
    // A Position of 1 or less stops at once on the first node.
    for (std::int32_t p = 1; n != nullptr && p < Position; ++p) n = n->Suivant;
    return n;
}

std::int32_t LongueurListe(const TTeteListe* Tete) {
    if (Tete == nullptr) return 0;
    std::int32_t l = 0;
    for (const TNoeudListe* n = Tete->Premier; n != nullptr; n = n->Suivant) ++l;
    return l;
}

// A minimal doubly linked list addressed by 1-based positions (the named-column lists keep their display
// order and definition order in two of them).
//
// The list owns its nodes once they are handed to it (LibererListe frees them), never the data a node
// points to. Every operation walks the list from the first node (linear time). A null head or node makes
// every operation do nothing (answering 0, false or nullptr).
//
// InsererNoeud(Noeud, p, Tete): position 1 (or less) or an empty list: the node becomes the first (and the
// last when the list was empty); otherwise it goes before the node at position p, or after the last node
// when p is beyond the end. ExtraireNoeud and NoeudA take the first node for p <= 1 and answer nullptr
// beyond the end. RetirerNoeud and LibererNoeud unlink a node only when it is one of the list's.
//
// REQUIRES: a node is in at most one list at a time; InsererNoeud takes a node that is in no list.
#pragma once

#include <cstdint>

struct TNoeudListe {
    void* Donnee = nullptr;  // not owned
    TNoeudListe* Suivant = nullptr;
    TNoeudListe* Precedent = nullptr;
};

struct TTeteListe {
    TNoeudListe* Premier = nullptr;
    TNoeudListe* Dernier = nullptr;
};

// A new empty list and a new unlinked node, owned by the caller until LibererListe (or, for a node, until it
// is inserted; LibererNoeud frees one).
TTeteListe* CreerListe();
// Frees every node and the head; Tete becomes nullptr.
void LibererListe(TTeteListe*& Tete);
TNoeudListe* CreerNoeud();
// Unlinks the node when it is in the list, then frees it.
void LibererNoeud(TNoeudListe* Noeud, TTeteListe* Tete);
bool ContientNoeud(const TNoeudListe* Noeud, const TTeteListe* Tete);
// Unlinks the node when it is in the list (neighbours, first and last mended) and clears its links.
void RetirerNoeud(TNoeudListe* Noeud, TTeteListe* Tete);
void InsererNoeud(TNoeudListe* Noeud, std::int32_t Position, TTeteListe* Tete);
TNoeudListe* ExtraireNoeud(std::int32_t Position, TTeteListe* Tete);
// 1-based position, 0 when the node is not in the list.
std::int32_t PositionNoeud(const TNoeudListe* Noeud, const TTeteListe* Tete);
TNoeudListe* NoeudA(std::int32_t Position, const TTeteListe* Tete);
std::int32_t LongueurListe(const TTeteListe* Tete);

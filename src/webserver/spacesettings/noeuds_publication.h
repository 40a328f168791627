// Readers and writers of the publication settings tree (table_publication.h).
//
// A node is named by its parent's node number, its name and its index; with an empty name and index 0 the
// parent argument is the node number itself. The readers read through the row readers and leave the
// table's current row alone; the writers keep the caller's current row.
// Only the nodes of the tree exist for these routines: a row that breaks it (controle_arbre_publication.h)
// is absent to the readers and writers, is not among the children of a node and is never created.
//
// Readers: ChercherNoeudPublication answers the node number of a folder (0 when absent or not a folder);
// ChercherNoeudPublicationParPosition the folder child named Nom whose cardinal child "Position" equals
// Position (0 when none); LireParametrePublicationActif the active flag (False when absent);
// LireValeurPublication the value text of a node of that kind (empty otherwise); the typed readers convert a
// value of kind 2, 1, 3 or 4 (False, 0, empty or Defaut when absent; a Boolean is True for "1", "TRUE" or
// "VRAI" in any case; a colour text that does not convert gives Defaut).
//
// Writers follow the change path of the timetable model (request to the database server, or local change
// noted and signalled), under the operation codes of family 0x2D:
//   CreerNoeud        0x802D0100, parameter 0, data the network row without its node number (556 bytes);
//                     locally the new node takes the highest node number + 1 (refused above 20000), its value
//                     is also its default value, and it is marked seen.
//   ModifierValeur    0x802D0201, parameter the node number, data the value as a 256-byte length-prefixed
//                     text; locally the value (and the default value when Modifie is 0) and the modified
//                     flag.
//   ModifierDrapeaux  0x802D0203, parameter the node number, data the active byte; locally both flags.
//   SupprimerNoeud    0x802D0300, parameter the node number, no data.
// A writer answers False when the node is absent (a creation: when it exists), when nothing would change
// (ModifierValeur: same value and flag; ModifierDrapeaux: same flags), or when the change is refused.
//
// DefinirNoeud (the default tree's step): when the node exists with that kind and was never modified by a
// user, its flags become (Actif, not modified) and Valeur its value and default value; an existing node of
// that kind is marked seen; then a creation is tried (refused harmlessly when the node exists). The typed
// forms write the value text of their kind; DefinirDossier answers the folder's node number.
//
// The "seen" marks (node numbers 1 to 20000) are cleared by EffacerMarquesVues; SupprimerNoeudsNonVus deletes
// every row not marked (a node numbered above 20000 never is, nor a row that breaks the tree);
// SupprimerNoeudsHorsArbre deletes every row that breaks the tree. Both delete each row once, by its place in
// the table's store.
//
// The writers run on the main thread only (they move the table's current row); the readers move nothing and
// follow the replica's rule for readers. The readers remember where they last found a node by name, a
// hint that belongs to the table and is shared by every reader under its lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/system/domaine_hebdomadaire.h"
#include "webserver/spacesettings/table_publication.h"

std::int32_t ChercherNoeudPublication(std::int32_t Parent, std::string_view Nom, std::int32_t Index);
std::int32_t ChercherNoeudPublicationParPosition(std::int32_t Parent, std::string_view Nom,
                                                 std::uint32_t Position);
bool LireParametrePublicationActif(std::int32_t Parent, std::string_view Nom, std::int32_t Index);
std::string LireValeurPublication(TypeGenreNoeud Genre, std::int32_t Parent, std::string_view Nom,
                                  std::int32_t Index);
bool LireParametrePublicationBooleen(std::int32_t Parent, std::string_view Nom, std::int32_t Index);
std::uint32_t LireParametrePublicationCardinal(std::int32_t Parent, std::string_view Nom, std::int32_t Index);
std::string LireParametrePublicationChaine(std::int32_t Parent, std::string_view Nom, std::int32_t Index);
std::uint32_t LireParametrePublicationCouleur(std::int32_t Parent, std::string_view Nom, std::int32_t Index,
                                              std::uint32_t Defaut = 0);

bool CreerNoeud(std::int32_t Parent, std::string_view Nom, std::int32_t Index, TypeGenreNoeud Genre,
                bool Actif, std::string_view Valeur);
bool ModifierValeur(std::int32_t Parent, std::string_view Nom, std::int32_t Index, std::string_view Valeur,
                    bool Modifie);
bool ModifierDrapeaux(std::int32_t Parent, std::string_view Nom, std::int32_t Index, bool Actif,
                      bool Modifie);
bool SupprimerNoeud(std::int32_t Parent, std::string_view Nom, std::int32_t Index);

void DefinirNoeud(std::int32_t Parent, std::string_view Nom, std::int32_t Index, bool Actif,
                  TypeGenreNoeud Genre, std::string_view Valeur);
std::int32_t DefinirDossier(std::int32_t Parent, std::string_view Nom, std::int32_t Index, bool Actif = true);
void DefinirBooleen(std::int32_t Parent, std::string_view Nom, std::int32_t Index, bool Valeur,
                    bool Actif = true);
void DefinirCardinal(std::int32_t Parent, std::string_view Nom, std::int32_t Index, std::uint32_t Valeur,
                     bool Actif = true);
void DefinirChaine(std::int32_t Parent, std::string_view Nom, std::int32_t Index, std::string_view Valeur,
                   bool Actif = true);
void DefinirCouleur(std::int32_t Parent, std::string_view Nom, std::int32_t Index, std::uint32_t Couleur,
                    bool Actif = true);
void DefinirDomaine(std::int32_t Parent, std::string_view Nom, std::int32_t Index,
                    const TypeDomaineHebdomadaire& Semaines, bool Actif = true);
void DefinirTexte(std::int32_t Parent, std::string_view Nom, std::int32_t Index, std::string_view Cle,
                  bool Actif = true);

// The node's row (Parent, Nom, Index as above), when it is a node of the tree.
std::optional<TNoeudPublication> LireNoeudPublication(std::int32_t Parent, std::string_view Nom,
                                                      std::int32_t Index);
// The children of a node of the tree in the order of their name and index (none for a node that is not in
// it); whether a node has that name (without regard to case).
std::vector<TNoeudPublication> EnfantsNoeud(std::int32_t Parent);
bool MemeNom(const TNoeudPublication& Noeud, std::string_view Nom);

void EffacerMarquesVues();
bool NoeudVu(std::int32_t NumeroNoeud);
void SupprimerNoeudsNonVus();
void SupprimerNoeudsHorsArbre();

// The value texts of the kinds.
std::string TexteBooleen(bool Valeur);
bool BooleenDeTexte(std::string_view Texte);
std::string TexteDomaine(const TypeDomaineHebdomadaire& Semaines);

// Which rows of the publication settings table make up the tree, as every reader, walk and writer of it sees
// it (noeuds_publication.h, composer_parametres.h).
//
// The tree is what is reached from the top (parent 0) going down from parent to child, at most
// kProfondeurMaxPublication levels deep (a top node is at depth 1). A row breaks the tree, and is then
// treated as absent (never followed, never answered, never written to), when
//   - its node number is 0 (the number of the top itself) or its own parent;
//   - its parent is no node of the tree: a parent that no row holds, one that breaks the tree, or a loop of
//     parents that never reaches the top;
//   - it lies deeper than kProfondeurMaxPublication.
// The table comes from the database server as it is: a damaged or hostile base can hold any of these, and
// a walk that followed them would not end.
//
// NoeudDansArbre checks a row (the check of its parents is remembered while the table does not change,
// XiVersion); a row found breaking the tree is logged once to the error sink (origin "Paramètres de
// publication", foundation/results/puits_erreurs.h) with its node number, parent and name (at most
// kLignesHorsArbreSignalees rows per table, then one line saying more were left out).
// ProfondeurNoeudPublication answers the depth of a node number (0 for the top, -1 for a number no row of the
// tree holds). LignesHorsArbre lists every row breaking the tree by its place in the table's store (its Xi
// record number, which names one row whatever the row holds), each logged as above.
// OublierLignesHorsArbreSignalees starts the "logged once" anew (a new table).
//
// The depths known and the rows logged belong to the table, not to a call: they are shared by every reader
// and kept under locks, so that readers on several threads may check rows at once. The rows themselves are
// read as the table's other readers read them (the replica's thread rule).
#pragma once

#include <cstdint>
#include <vector>

#include "webserver/spacesettings/table_publication.h"

// The default tree is four levels deep; the bound leaves room for the settings an administrator adds.
inline constexpr std::int32_t kProfondeurMaxPublication = 32;
inline constexpr std::size_t kLignesHorsArbreSignalees = 100;

std::int32_t ProfondeurNoeudPublication(std::int32_t Numero);
bool NoeudDansArbre(const TNoeudPublication& Noeud);
std::vector<std::uint32_t> LignesHorsArbre();
void OublierLignesHorsArbreSignalees();

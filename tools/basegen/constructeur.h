// Building the sample base from description rows.
//
// ConstruireBase starts from what a fresh base holds once its resets have run (resets do not run while a
// whole-base stream is read, so the stream must carry these rows): the blank civility, the 13 weightings, one
// calendar, the typologies "Aucun", "Cours", "TD", "TP", "Option", the six teacher statuses ("PEG" the
// default), the default site, the empty subject and its relation with itself, one blank resource per kind,
// and a minimal web publication tree. Then it applies the description rows in order, each becoming the rows a
// creation by the product would give (a teacher brings its service quota, a diploma its unnamed partition,
// every resource its relation with itself and its label row, and so on; sample/README.md lists them).
//
// Symbols become article numbers (rank x record size) and identifiers from the per-table counters, which end
// at the largest identifier given. Every unique key of the replica tables and every reference whose absence
// makes the replica refuse a record is checked: an unknown symbol, a duplicate on a unique key, a missing
// required reference, a text longer than its field or outside CP1252, a week outside 1 to 52, a course whose
// weeks leave its potential weeks, all throw EDescription naming the line at fault.
#pragma once

#include <string>
#include <vector>

#include "base_exemple.h"
#include "description.h"

namespace basegen {

struct TOptionsConstruction {
    // The French module's text of "VelEtatNomSiteDefaut", the name of the default site (UTF-8).
    std::string nomSiteDefaut;
    // Whether the manifest keeps one entry per row (off for the large scaled bases: counts only).
    bool lignesManifeste = true;
    // One more .RLC record, after the others, whose course is a number no course has: the record the
    // replica refuses on reading, for the tests of the question asked then. The manifest has no row for it
    // (its table's row count includes it).
    bool relationOrpheline = false;
};

TBaseExemple ConstruireBase(const std::vector<TLigneDescription>& lignes,
                            const TOptionsConstruction& options);

}  // namespace basegen

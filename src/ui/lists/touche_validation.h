// The kind of key that ended an in-place entry, as the entry fields answer it and the entry chains of the
// named-column lists read it to choose the next cell. tvAucune: the entry ended without a validation key
// (focus loss, ended from outside, cancelled). The order is fixed: callers keep tables indexed by it.
#pragma once

enum TypeToucheDeValidation : int {
    tvAucune,
    tvRetour,
    tvTabulationAvant,
    tvTabulationArriere,
    tvFlecheHaut,
    tvFlecheBas,
    tvDebut,
    tvFin,
    tvPageHaut,
    tvPageBas,
    tvFlecheGauche,
    tvFlecheDroite,
};

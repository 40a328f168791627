/*
 * Class record of TParametreDuree and its trace line, built from the duration's debugging text.
 */
#include "foundation/parameters/parametre_duree.h"

TV_DEFINIR_CLASSE_VIERGE(TParametreDuree, TCustomParametre)

std::string detail::TraitsParametreDuree::TracerValeur(const Type& v, TCustomTraceur& t) {
    return TracerLigneValeur(t, TFormateurDureePourDebogage().EnChaine(v));
}

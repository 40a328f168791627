/*
 * Rounds a double read for a Single element to the nearest Single through VersSingle.
 */
#include "foundation/containers/element_methods/methodes_nombre.h"

#include "foundation/parameters/parametre.h"

float detail::SingleLu(double Valeur) noexcept {
    return VersSingle(Valeur);
}

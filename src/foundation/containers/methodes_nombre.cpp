#include "foundation/containers/methodes_nombre.h"

#include "foundation/parameters/parametre.h"

float detail::SingleLu(double Valeur) noexcept {
    return VersSingle(Valeur);
}

#include "clientserver/data/evenements_reseau.h"

const TEvenementsReseau& EvenementsReseau() {
    // Braced initialisation runs left to right: the ids follow the field order.
    static const auto n = [] { return TObjetAbonnant::NouvelEventId(); };
    static const TEvenementsReseau ids{n(), n(), n(), n(), n(), n(), n(), n(), n(), n(), n(),
                                       n(), n(), n(), n(), n(), n(), n(), n(), n(), n(), n()};
    return ids;
}

/*
 * Small helpers shared by the theme: a part-or-option kind test, the week set 1 to 52, and network
 * base 0's version.
 */
#include "timetable/partitions/outils_partitions.h"

#include <cstdint>

#include "clientserver/data/net_base.h"

namespace partitions {

bool EstPartieOuOption(TypeGenreRessource Genre) {
    return Genre == GR_Partie || Genre == GR_Option;
}

TypeDomaineHebdomadaire ToutesSemaines() {
    TypeDomaineHebdomadaire d{};
    for (std::int32_t s = 1; s <= 52; ++s)
        d.Inclure(s);
    return d;
}

const TypeVersion& VersionBase() {
    const TNetBase* base = NetBaseZero();
    return base != nullptr ? base->Version : VersionCourante();
}

}  // namespace partitions

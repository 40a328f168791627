/*
 * Builds the per-user settings with weeks 1 to 52 displayed, keeps one process-wide instance of
 * each settings object, and computes the weeks to process by taking either the object's own weeks
 * or the user's displayed weeks and removing the base's passed weeks.
 */
#include "timetable/parameters/parametres_utilisateur.h"

#include "timetable/parameters/parametres_base.h"

TParametresUtilisateur::TParametresUtilisateur() {
    for (std::int32_t s = 1; s <= 52; ++s)
        SemainesAffichees.Inclure(s);
}

TypeDomaineHebdomadaire TParametresTraitement::SemainesATraiter(bool UtiliserPropres) const {
    TypeDomaineHebdomadaire s =
        UtiliserPropres && !Semaines.EstVide() ? Semaines : ParametresUtilisateur().SemainesAffichees;
    const TypeDomaineHebdomadaire& passees = ParametresBase().SemainesPassees;
    // Works byte by byte: each week bit stays only if it is not set in the passed weeks, so passed
    // weeks 1 to 10 turn a selection of 5 to 20 into 11 to 20.
    for (std::size_t i = 0; i < s.Octets.size(); ++i)
        s.Octets[i] = static_cast<std::uint8_t>(s.Octets[i] & ~passees.Octets[i]);
    return s;
}

TParametresUtilisateur& ParametresUtilisateur() {
    static TParametresUtilisateur parametres;
    return parametres;
}

TParametresTraitement& ParametresTraitement() {
    static TParametresTraitement parametres;
    return parametres;
}

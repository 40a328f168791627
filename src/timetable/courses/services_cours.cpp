/*
 * Forwards the parameters' clock, the connected user's code and the memo lookups by identifier.
 * RederiverSitesCoursSalle collects the current resource's courses over all weeks whose site is
 * undefined, then widens each one's resources' week sets.
 */
#include "timetable/courses/services_cours.h"

#include <cstring>
#include <vector>

#include "clientserver/data/net_xi.h"
#include "timetable/courses/memos/memo_cours.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/curricula/liens_curricula.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/resources/ressource.h"
#include "timetable/resources/services_ressources.h"
#include "timetable/sites/sites.h"

TDateHeure MaintenantCours() {
    return MaintenantParametres();
}

std::string CodeUtilisateurCours() {
    return curricula::CodeUtilisateurConnecte();
}

std::uint32_t MemoParIdentifiant(std::uint32_t Identifiant) {
    return MemoDeIdentifiant(Identifiant);
}

std::uint32_t IdentifiantMemoCours(std::uint32_t Memo) {
    return IdentifiantDuMemo(Memo);
}

void RederiverSitesCoursSalle() {
    // Does nothing while the course table is not created.
    if (VelCours::Table == nullptr) return;
    std::vector<std::uint32_t> cours;
    // Collects the record numbers first, so the later calls, which move cursors, cannot disturb
    // the walk.
    ParcourirCoursRessourceCourante(ToutesSemaines(), [&cours] {
        if (LigneCours()->Site == TSites::SiteIndefini) cours.push_back(XiNumeroCourant(VelCours::Table));
    });
    for (std::uint32_t c : cours)
        EtendreDomainesRessourcesDuCours(c, 1, TypeDomaineHebdomadaire{}, false);
}

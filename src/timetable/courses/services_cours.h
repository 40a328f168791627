// The courses' clock and the connected user's code, with which a local change stamps a course row. The course
// relations and
// traversals, the compaction and the split, the memos and the resources' week sets are called directly
// (relations/relation_cours.h, split/compactage_cours.h, memos/memo_cours.h,
// resources/operations_ressources.h).
//
// RederiverSitesCoursSalle (after a room's site changed, ModifierSiteSalle): the current room's courses over
// all weeks without a site of their own get EtendreDomainesRessourcesDuCours(1, no weeks, unforced).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/calendar/methodes_calendrier.h"

// Now, as a local date-time to the second: the parameters' (MaintenantParametres, the system's one clock).
TDateHeure MaintenantCours();
// The code of the connected user: the curricula's (curricula::CodeUtilisateurConnecte, the one the requests'
// data client identified with).
std::string CodeUtilisateurCours();
// .MCR: the record number of the memo of that identifier (0: none); the identifier of a memo record (0:
// none) (MemoDeIdentifiant, IdentifiantDuMemo).
std::uint32_t MemoParIdentifiant(std::uint32_t Identifiant);
std::uint32_t IdentifiantMemoCours(std::uint32_t Memo);

void RederiverSitesCoursSalle();

// What the courses take from the memos and the splitting unit as replaceable routines: each theme sets its
// members when it is installed; an empty member keeps the default given beside it. Also the courses' clock
// and the connected user's code, replaceable for tests. The course relations and traversals, the compaction,
// the memo texts and the resources' week sets are called directly (relations/relation_cours.h,
// split/compactage_cours.h, memos/memo_cours.h, resources/operations_ressources.h).
//
// InstallerServicesCours (run by InstallerUnitesCours) fills the earlier units' hooks that belong to the
// courses: TServicesSites::SiteDuCoursCourant (SiteDuCours) and RetirerSiteDesCours (the site's courses
// through ModifierSiteSelectionCours to the no-site value over all weeks), TServicesRessources::
// RederiverSitesCoursSalle (the current room's courses over all weeks without a site of their own get
// EtendreDomainesRessourcesCours(1, no weeks, unforced)).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/calendar/methodes_calendrier.h"

struct TServicesCours {
    // Now, as a local date-time. Default: the parameters' clock (MaintenantParametres).
    std::function<TDateHeure()> Horloge;
    // The code of the connected user. Default: the one the requests' data client identified with.
    std::function<std::string()> CodeUtilisateur;

    // .MCR: the record number of the memo of that identifier (0: none); the identifier of a memo record (0:
    // none). Default: the memo table's rows as the network layer holds them (identifier at row offset 8).
    std::function<std::uint32_t(std::uint32_t Identifiant)> MemoParIdentifiant;
    std::function<std::uint32_t(std::uint32_t Memo)> IdentifiantMemo;
    // Creates a memo holding Texte (an older record's memo text); its record number, 0 on failure.
    // Default: none is created (0).
    std::function<std::uint32_t(const std::string& Texte)> CreerMemo;
    // The memo operations that DefinirMemoCours runs on a memo record: modify its text, delete it.
    // Default: False.
    std::function<bool(std::uint32_t Memo, const std::string& Texte)> ModifierMemo;
    std::function<bool(std::uint32_t Memo)> SupprimerMemo;

    // Splits the current course over Semaines (FractionnerCours); True when it split and the part holding
    // Semaines is current. Default: False.
    std::function<bool(const TypeDomaineHebdomadaire& Semaines, std::int32_t NombreSemaines,
                       const TypeDomaineHebdomadaire& Semaines2)>
        FractionnerCours;
};

TServicesCours& ServicesCours();

// The services' answers (defaults when a member is empty).
TDateHeure MaintenantCours();
std::string CodeUtilisateurCours();
std::uint32_t MemoParIdentifiant(std::uint32_t Identifiant);
std::uint32_t IdentifiantMemoCours(std::uint32_t Memo);

void InstallerServicesCours();

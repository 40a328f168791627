// What the courses take from the units of the other themes (memos and groupings, course relations and
// traversals, compaction and splitting, the resources' members), as replaceable routines: each theme sets
// its members when it is installed; an empty member keeps the default given beside it. Also the courses'
// clock and the connected user's code, replaceable for tests.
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
    // The memo's text (empty when none). Default: empty.
    std::function<std::string(std::uint32_t Memo)> TexteMemo;

    // Calls Action with each child of the current course current, in the relations' order, until it
    // answers True; the current course is current again afterwards. Default: no child.
    std::function<void(const std::function<bool()>& Action)> ParcourirEnfantsDuCours;
    // For a child course, makes its parent current and answers True; False otherwise (position unchanged).
    // Default: False.
    std::function<bool()> PositionnerSurParent;
    // Splits the current course over Semaines (FractionnerCours); True when it split and the part holding
    // Semaines is current. Default: False.
    std::function<bool(const TypeDomaineHebdomadaire& Semaines, std::int32_t NombreSemaines,
                       const TypeDomaineHebdomadaire& Semaines2)>
        FractionnerCours;
    // Compacts the current course's family (CompacterCours). Default: nothing.
    std::function<void()> CompacterCours;
    // Calls Action(resource record, relation's week set) for each resource of the current course whose
    // relation meets Semaines (the resource relations' traversal). Default: none.
    std::function<void(
        const TypeDomaineHebdomadaire& Semaines,
        const std::function<void(std::uint32_t Ressource, const TypeDomaineHebdomadaire&)>& Action)>
        ParcourirRessourcesCours;
    // Calls Action with each course of the current resource whose relation meets Semaines current (the
    // resource's course traversal); the positions are restored afterwards. Default: none.
    std::function<void(const TypeDomaineHebdomadaire& Semaines, const std::function<void()>& Action)>
        ParcourirCoursRessource;
    // Runs ModifierDomaineRessource(Ajout, Semaines) on the resource Ressource and its members.
    // Default: the resource itself only.
    std::function<void(std::uint32_t Ressource, std::uint8_t Ajout, const TypeDomaineHebdomadaire& Semaines)>
        ModifierDomaineRessourceEtMembres;
};

TServicesCours& ServicesCours();

// The services' answers (defaults when a member is empty).
TDateHeure MaintenantCours();
std::string CodeUtilisateurCours();
std::uint32_t MemoParIdentifiant(std::uint32_t Identifiant);
std::uint32_t IdentifiantMemoCours(std::uint32_t Memo);

void InstallerServicesCours();

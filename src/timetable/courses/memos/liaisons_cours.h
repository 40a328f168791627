// Connects the courses' replaceable services with the course relations and traversals, and back, for the
// members still unset when it runs (a member a test or another unit has set is kept):
//   - ServicesCours().PositionnerSurParent: for a child course, makes its parent current
//   (CoursParentCourant);
//     False for any other course;
//   - ServicesCours().ParcourirEnfantsDuCours: the children of the current course by record number
//     (ParcourirEnfantsDuCours), until the action answers True;
//   - ServicesCours().ParcourirRessourcesCours: each resource of the current course through the traversal
//     by relation (ParcourirRessourcesDuCours), with its relation's week set, over the weeks;
//   - LiensRelationsCours().EtendreDomainesRessourcesCours: EtendreDomainesRessourcesListe of that course.
// Run by InstallerUnitesMemosCours.
//
// Main thread only.
#pragma once

void InstallerLiaisonsCours();

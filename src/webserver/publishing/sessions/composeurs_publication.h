// The composers of the publication settings and of the password answers, installed into the dispatcher's
// composer table (composeurs_xml.h).
//
//   ParametresGeneraux, ParametresEspace  ComposerParametresGeneraux / ComposerParametresEspace of the
//   session's
//                                         space (spacesettings/composer_parametres.h)
//   EspacePublie      spaces 0 to 2 while their folder "Espace"[space] is active; 3 while "PageAccueil"[0] is
//                     active; 4 while PagesDirectes answers True (a direct-page setting is on; empty: never)
//   ListeRessources   ComposerListeRessources (compose/liste_ressources.h) in the session's space
//   DomaineDePresence ComposerDomaineDePresence (compose/domaine_presence.h)
//   Disponibilite     ComposerDisponibilite (compose/disponibilite.h), for the teacher the session put in
//                     the request
//   ListeDeTDEtOptions  ComposerListeDeTDEtOptionDuDiplome (compose/listes_diplome_eleve.h)
//   Identification    ComposerIdentification (compose/identification.h); the password was refused when it
//                     appended "IDENTIFICATION" without "ISIDENTIFIED", accepted with it
//   MotDePasseOngletValide  ComposerMotDePasseOnglet with the session's key 3 as the expected challenge;
//                     refused when it appended "PARAMETRE" without "VALIDE", accepted with it
//   EmploiDuTempsListe / EmploiDuTempsGrille  ComposerEmploiDuTempsCours / ComposerEmploiDuTempsGrille
//   FicheCours        VerifierEtComposerFicheCours (compose/composer_fiche_cours.h)
//   KRNCoursMultiple  VerifierEtComposerKRNCoursMultiple (compose/compose_krn.h)
//   ListeSeances      ComposerListeSeances over the replica (source_seances_replique.h)
// DomaineDePresence, ListeDeTDEtOptions, EmploiDuTemps*, FicheCours and KRNCoursMultiple answer nothing for a
// displayed row that is not published on the web, except the teacher authenticated in the session for his
// own rows (RangeeAfficheePubliee, compose/publication_web.h).
// Every composer reads the replica through a view made for the call (spacesettings/vue_replique.h); the
// timetable answers and the course card also get a context made for the call (compose/contexte_appel.h).
// The other members of the table are left as they are. Main thread only (the readers use the replica).
#pragma once

#include <functional>

#include "webserver/publishing/sessions/composeurs_xml.h"

void InstallerComposeursPublication(TComposeursXml& Composeurs, std::function<bool()> PagesDirectes);

// The event ids of the network data objects, files and bases: each before/after pair and each other
// notification has its own id, drawn once from the process-wide counter at the first call. The objects
// notify through TObjetEvent (foundation/object/abonnement.h).
#pragma once

#include "foundation/object/abonnement.h"

struct TEvenementsReseau {
    TypeEventId AvantLecture, ApresLecture, AvantEcriture, ApresEcriture, AvantVerification,
        ApresVerification, AvantModification, ApresModification, ApresLectureArticle, ApresChargementFichier,
        Traitement, AvantSauvegarde, ApresSauvegarde, AvantRestauration, ApresRestauration, AvantLiberation,
        ApresLiberation, LectureFichier, EcritureFichier, Renommage, Donnee, Session;
};
const TEvenementsReseau& EvenementsReseau();

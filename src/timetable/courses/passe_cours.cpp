/*
 * After loading, repairs every course whose Duree is 0: it gets one day's places, the not-placed
 * state and Marque2 1, then is written back and signalled.
 */
#include "timetable/courses/passe_cours.h"

#include "timetable/base/chemin_modification.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/parameters/grille.h"

void RevaliderPlacesCoursApresChargement() {
    TypeTableXi t = VelCours::Table;
    if (t == nullptr) return;
    XiPremier(t, 0);
    while (XiStatut > 0) {
        TypeArticleCours* l = LigneCours();
        if (l->Duree == 0) {
            l->Duree = Grille().PlacesParJour;
            l->Etat = EC_NonPlace;
            l->Marque2 = 1;
            XiModifier(t);
            SignalerModification();
        }
        XiSuivant(t, 0);
    }
}

/*
 * Factory functions that build the users list frame and the user assignment lists frame. Each
 * allocates its own widget and hands over the owner widget, user base, admin operations, main
 * screen and skin data unchanged, returning it in a unique_ptr so the caller owns it.
 */
#include "app/admin/utilisateurs/frames_utilisateurs.h"

#include "app/admin/utilisateurs/fiche_affectation_utilisateurs.h"
#include "app/admin/utilisateurs/fiche_liste_utilisateurs.h"

std::unique_ptr<QWidget> CreerFrameListeUtilisateurs(QWidget* Proprietaire, TBaseUtilisateurs& Base,
                                                     IOperationsAdmin& Operations, IEcranPrincipal& Ecran,
                                                     TKSbsSkinData* SkinData) {
    return std::make_unique<TFicheListeUtilisateurs>(Proprietaire, Base, Operations, Ecran, SkinData);
}

std::unique_ptr<QWidget> CreerFrameListesAffectationUtilisateurs(QWidget* Proprietaire, TBaseUtilisateurs& Base,
                                                                 IOperationsAdmin& Operations,
                                                                 IEcranPrincipal& Ecran, TKSbsSkinData* SkinData) {
    return std::make_unique<TFicheListesAffectationUtilisateurs>(Proprietaire, Base, Operations, Ecran, SkinData);
}

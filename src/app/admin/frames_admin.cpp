/*
 * Maps the frame class a display names to the creator of that frame, giving each creator only the
 * modules it uses. The user-base list frames get the user base, the screen and the skin, and also
 * the operations except the simple server-profile list. The client settings frame gets the HTTP
 * client module, and the three HTTP publication frames get the server module.
 */
#include "app/admin/frames_admin.h"

#include <QWidget>

#include "app/admin/droits/fiche_profils_utilisateurs.h"
#include "app/admin/parametres/creer_frames_parametres.h"
#include "app/admin/plannings/creer_frames_plannings.h"
#include "app/admin/utilisateurs/frames_utilisateurs.h"

// Names are compared exactly, case included.
std::unique_ptr<QWidget> CreerFrameAdmin(const std::string& ClasseFrame, QWidget* Parent,
                                         const TModulesFramesAdmin& M) {
    if (ClasseFrame == "TFrameListeSimpleProfilsServeur")
        return CreerFrameListeSimpleProfilsServeur(Parent, M.Base, M.Ecran, M.Skin);
    if (ClasseFrame == "TFrameListeProfilsServeur")
        return CreerFrameListeProfilsServeur(Parent, M.Base, M.Operations, M.Ecran, M.Skin);
    if (ClasseFrame == "TFicheListeUtilisateurs")
        return CreerFrameListeUtilisateurs(Parent, M.Base, M.Operations, M.Ecran, M.Skin);
    if (ClasseFrame == "TFicheListesAffectationUtilisateurs")
        return CreerFrameListesAffectationUtilisateurs(Parent, M.Base, M.Operations, M.Ecran, M.Skin);
    if (ClasseFrame == "TFicheProfilsUtilisateurs")
        return CreerFrameProfilsUtilisateurs(Parent, M.Base, M.Operations, M.Ecran, M.Skin);
    if (ClasseFrame == "TFicheParametresClient") return CreerFrameParametresClient(Parent, M.Client, M.Ecran, M.Skin);
    if (ClasseFrame == "TFicheParametresAdresseConnexion")
        return CreerFrameParametresAdresseConnexion(Parent, M.Serveur, M.Skin);
    if (ClasseFrame == "TFicheParametresHttpIntegration")
        return CreerFrameParametresHttpIntegration(Parent, M.Serveur, M.Skin);
    if (ClasseFrame == "TFicheParametresHttpOptimisation")
        return CreerFrameParametresHttpOptimisation(Parent, M.Serveur, M.Skin);
    // An unknown or empty class name ends here, and the caller gets no frame.
    return nullptr;
}

// The administration frames the main window hosts, made by the frame class its displays name
// (TFrameListeSimpleProfilsServeur, TFrameListeProfilsServeur, TFicheListeUtilisateurs,
// TFicheProfilsUtilisateurs, TFicheListesAffectationUtilisateurs, TFicheParametresClient,
// TFicheParametresAdresseConnexion, TFicheParametresHttpIntegration, TFicheParametresHttpOptimisation).
//
// CreerFrameAdmin answers the frame, a child of Parent implementing IFrameAffichage, over the modules given
// (none owned; each outlives the frame); nullptr for a class it does not know (the window then hosts its
// empty frame). Main thread only.
#pragma once

#include <memory>
#include <string>

class IEcranPrincipal;
class IOperationsAdmin;
class QWidget;
class TBaseUtilisateurs;
class TFicheNetClientHttp;
class TFicheServeurHttp;
class TKSbsSkinData;

struct TModulesFramesAdmin {
    TBaseUtilisateurs& Base;
    IOperationsAdmin& Operations;
    IEcranPrincipal& Ecran;
    TFicheNetClientHttp& Client;
    TFicheServeurHttp& Serveur;
    TKSbsSkinData* Skin = nullptr;
};

std::unique_ptr<QWidget> CreerFrameAdmin(const std::string& ClasseFrame, QWidget* Parent,
                                         const TModulesFramesAdmin& Modules);

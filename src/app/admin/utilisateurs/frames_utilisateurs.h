// The creators of the users frame and the assignments frame, which the main window calls to host them. Each
// answers the frame (an IFrameAffichage), parented to Proprietaire, skinned with SkinData, reading and
// changing the user base only through the references given (none is owned; all outlive the frame).
#pragma once

#include <memory>

class IEcranPrincipal;
class IOperationsAdmin;
class QWidget;
class TBaseUtilisateurs;
class TKSbsSkinData;

std::unique_ptr<QWidget> CreerFrameListeUtilisateurs(QWidget* Proprietaire, TBaseUtilisateurs& Base,
                                                     IOperationsAdmin& Operations, IEcranPrincipal& Ecran,
                                                     TKSbsSkinData* SkinData);
std::unique_ptr<QWidget> CreerFrameListesAffectationUtilisateurs(QWidget* Proprietaire, TBaseUtilisateurs& Base,
                                                                 IOperationsAdmin& Operations,
                                                                 IEcranPrincipal& Ecran, TKSbsSkinData* SkinData);

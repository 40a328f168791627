// The creators of the two planning frames the main window hosts: the server profile list (display
// "PLANGS"/"LISTE") and the planning access list ("PLANGS"/"ACCES"). Each frame is a child of Proprietaire,
// implements IFrameAffichage (frame_affichage.h) and keeps the references it is given, which must outlive
// it; SkinData may be null (no skin).
#pragma once

#include <memory>

class IEcranPrincipal;
class IOperationsAdmin;
class QWidget;
class TBaseUtilisateurs;
class TKSbsSkinData;

std::unique_ptr<QWidget> CreerFrameListeProfilsServeur(QWidget* Proprietaire, TBaseUtilisateurs& Base,
                                                       IOperationsAdmin& Operations, IEcranPrincipal& Ecran,
                                                       TKSbsSkinData* SkinData);
std::unique_ptr<QWidget> CreerFrameListeSimpleProfilsServeur(QWidget* Proprietaire, TBaseUtilisateurs& Base,
                                                             IEcranPrincipal& Ecran, TKSbsSkinData* SkinData);

// The creators of the settings frames that the main window calls when it hosts a display: each answers the
// frame, made with the main window's frame holder as parent (not shown yet); the caller owns it, calls its
// Actualiser through IFrameAffichage (dynamic_cast) and shows it. The references are not owned and must
// outlive the frame; Skin may be nullptr (the frame then takes its parents' skin).
//   PRM_CNX/LISTE               CreerFrameParametresClient
//   PUB_HTTP_ADRESSE            CreerFrameParametresAdresseConnexion
//   PUB_HTTP_INTEGARTION        CreerFrameParametresHttpIntegration
//   PUB_HTTP_OPTIMISATION       CreerFrameParametresHttpOptimisation
#pragma once

#include <memory>

class IEcranPrincipal;
class QWidget;
class TFicheNetClientHttp;
class TFicheServeurHttp;
class TKSbsSkinData;

std::unique_ptr<QWidget> CreerFrameParametresClient(QWidget* Proprietaire, TFicheNetClientHttp& Module,
                                                    IEcranPrincipal& Ecran, TKSbsSkinData* Skin);
std::unique_ptr<QWidget> CreerFrameParametresAdresseConnexion(QWidget* Proprietaire,
                                                              TFicheServeurHttp& Serveur,
                                                              TKSbsSkinData* Skin);
std::unique_ptr<QWidget> CreerFrameParametresHttpIntegration(QWidget* Proprietaire,
                                                             TFicheServeurHttp& Serveur, TKSbsSkinData* Skin);
std::unique_ptr<QWidget> CreerFrameParametresHttpOptimisation(QWidget* Proprietaire,
                                                              TFicheServeurHttp& Serveur,
                                                              TKSbsSkinData* Skin);

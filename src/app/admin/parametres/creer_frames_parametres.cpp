/*
 * Makes each settings frame as a child of the owner given and returns it as a plain QWidget, so
 * the caller needs none of the frames' own headers. The client frame gets the HTTP client module
 * and the main screen, while the address, integration and optimisation frames get only the HTTP
 * server module. The unique_ptr holds the frame, and the owner is only its Qt parent.
 */
#include "app/admin/parametres/creer_frames_parametres.h"

#include "app/admin/parametres/fiche_parametres_adresse.h"
#include "app/admin/parametres/fiche_parametres_client.h"
#include "app/admin/parametres/fiche_parametres_integration.h"
#include "app/admin/parametres/fiche_parametres_optimisation.h"

std::unique_ptr<QWidget> CreerFrameParametresClient(QWidget* Proprietaire, TFicheNetClientHttp& Module,
                                                    IEcranPrincipal& Ecran, TKSbsSkinData* Skin) {
    return std::make_unique<TFicheParametresClient>(Proprietaire, Module, Ecran, Skin);
}

std::unique_ptr<QWidget> CreerFrameParametresAdresseConnexion(QWidget* Proprietaire,
                                                              TFicheServeurHttp& Serveur,
                                                              TKSbsSkinData* Skin) {
    // The address frame's local-address source is left to its default.
    return std::make_unique<TFicheParametresAdresseConnexion>(Proprietaire, Serveur, Skin);
}

std::unique_ptr<QWidget> CreerFrameParametresHttpIntegration(QWidget* Proprietaire,
                                                             TFicheServeurHttp& Serveur,
                                                             TKSbsSkinData* Skin) {
    return std::make_unique<TFicheParametresHttpIntegration>(Proprietaire, Serveur, Skin);
}

std::unique_ptr<QWidget> CreerFrameParametresHttpOptimisation(QWidget* Proprietaire,
                                                              TFicheServeurHttp& Serveur,
                                                              TKSbsSkinData* Skin) {
    return std::make_unique<TFicheParametresHttpOptimisation>(Proprietaire, Serveur, Skin);
}

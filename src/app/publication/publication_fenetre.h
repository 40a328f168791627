// TPublicationFenetre: the HTTP data module as the main window uses it (IPublicationFenetre over
// TFicheServeurHttp): the web service's state and its stop, the login check the module asks, its
// administrator check, its closing query, the refresh of the service commands' menu items, the planning
// named for opening at start forgotten, and the window's commands Activerleserveur1, BtnMettreEnServiceBase,
// CmdEnregistrerServiceNT, CmdDesenregistrerServiceNT and CmdDesenregistrerServicesNTZR passed to the
// module's handlers (any other name does nothing). The module outlives it. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/fenetres/principale/fenetre_client_nouveau.h"

class TFicheServeurHttp;

class TPublicationFenetre : public IPublicationFenetre {
  public:
    explicit TPublicationFenetre(TFicheServeurHttp& Fiche) : fiche_(Fiche) {}
    bool ServiceWebActif() override;
    void SetControleLoginRequis(bool Valeur) override;
    bool VerifierLoginAdministrateur(std::int32_t Profil) override;
    void DesActivationServiceWeb() override;
    bool FormCloseQuery() override;
    void ActualiserMenusServiceNT() override;
    void OublierOuvertureAuto() override;
    void Commande(std::string_view Nom) override;

  private:
    TFicheServeurHttp& fiche_;
};

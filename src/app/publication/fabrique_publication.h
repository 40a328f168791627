// TFabriquePublication: the factory of the forms of the web publishing server run without a window
// (fabrique_fiches.h), registered by the program's entry.
//
//   ServeurHttp    the HTTP data module (TFicheServeurHttp, headless forms) with the script client's
//                  sessions and their dispatcher (the publication composers installed), the write-back
//                  queue and its writer thread sending the web entries to the database server; the
//                  replica read through the resources' own unit (donnees_replique.h);
//   NetClient      the client data module (TFicheNetClientHttp over TFicheNetClient), the replica plugged in
//                  (TApplicationZRBase::BrancherFicheNetClient, the base named in "<program folder>Bases/");
//                  its lost connection stops publication;
//   ClientNouveau  the window-less main-window state (TEcranClientNouveau) with the connection state machine
//                  (TMachineEtatsClient), unattended: the guest login "HWK", or in service mode the login
//                  read by the application; every state change is logged ("Etat client : de X à Y");
//   others         nothing.
// MachineEtats runs TraiterEtatClient while the main-window state exists. A refused server ends the program
// with exit code 1.
#pragma once

#include "app/fabrique_fiches.h"

class TFicheServeurHttp;
class TFicheNetClientHttp;
class TEcranClientNouveau;

class TFabriquePublication : public TFabriqueFiches {
  public:
    std::unique_ptr<TObject> Creer(TypeFiche Type) override;
    TSurRepos MachineEtats() override;
};

// The program's modules while they exist (nullptr otherwise).
TFicheServeurHttp* FicheServeurHttpPublication();
TFicheNetClientHttp* FicheNetClientPublication();
TEcranClientNouveau* EcranClientPublication();

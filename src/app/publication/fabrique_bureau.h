// TFabriqueBureau: the factory the program's entry registers. Without a window it makes the publication's
// composition root (fabrique_publication.h) exactly as before; in a run with a window, TRacineBureau: that
// root with, for TypeFiche::ClientNouveau, the main window (TFenetreClientNouveau) over the root's
// main-window state.
//
// TRacineBureau, once the root's modules exist: the window made with the client data module, the HTTP data
// module (TPublicationFenetre, publication_fenetre.h), its users' checks, the administration frames of its
// displays (frames_admin.h, over the user base of the client data module and its operations, skin set 0),
// skin sets 0 and 1, the caption's version label (edition form, year and every version part), the about box
// and the protocol trace window, the inactivity controller's delay; then installed: as the HTTP data module's
// main window and the writer's gauge, as the state machine's window steps, as the toolkit's main window (the
// owner of windows made without a parent), as what a refused second copy of the program brings to the front,
// as the inactivity controller's lock, and as what a user-base order pushed by the server refreshes (the
// hosted frame), and as what says whether an administrator is connected to the window and waits for one,
// for the question on refused records (net_xi.h: shown to an administrator, otherwise answered by its
// setting, or, when the setting answers No, waiting for an administrator to unlock:
// TFenetreClientNouveau::AttendreAdministrateur); then shown. The window closed ends the main loop. Its
// destructor first journals the publication's stop when the program ends while publishing ("Publication
// arrêtée : arrêt du programme", before the program's last line, as a headless run says the stop), then
// undoes all of that and frees the window (saving the connection settings) before the root frees the
// modules. Main thread only.
#pragma once

#include <memory>

#include "app/publication/fabrique_publication.h"

class TFenetreClientNouveau;
class IOperationsAdmin;
class IPublicationFenetre;

class TRacineBureau : public TRacinePublication {
  public:
    explicit TRacineBureau(TApplicationServeurHttp& Application);
    ~TRacineBureau() override;

    TFenetreClientNouveau* Fenetre() { return fenetre_.get(); }

  private:
    std::unique_ptr<IPublicationFenetre> publication_;
    std::unique_ptr<IOperationsAdmin> operations_;
    std::unique_ptr<TFenetreClientNouveau> fenetre_;
};

class TFabriqueBureau : public TFabriquePublication {
  public:
    std::unique_ptr<TModulesProgramme> CreerModules(TApplicationServeurHttp& Application) override;
};

// The inactivity controller of the HTTP server's window (TControleurActiviteUtilisateurServeurHttp): when no
// key or mouse message has arrived for the delay, an unattended administration window falls back to its
// locked state. SurInactivite, in order: cancels any in-place entry, closes every window other than the main
// window (a question the program asked by itself among them, then asked as on a locked window: net_xi.h
// RepondreQuestionsArticlesRefuses), locks the main window (the action it gave with DefinirVerrouillage;
// nothing without one), then sets the delay to 0 (the main window sets it again when it is unlocked).
//
// The main window sets the delay (180 seconds while it is unlocked with auto-lock on, 0 otherwise) and its
// lock action; it clears that action (DefinirVerrouillage({})) before it is destroyed.
//
// CreerControleurActiviteServeurHttp: in a run with a widget application, the controller over the
// application's messages and a timer (controleur_activite_qt.h), delay 0, owned by the widget application
// (a child object named "ControleurActiviteUtilisateur", destroyed with it or with that child); nullptr and
// nothing made without a widget application. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "app/fenetres/controleur_activite.h"

// The steps of the fall-back before the lock, the platform's by default (ActionsInactiviteFenetrees).
struct TActionsInactivite {
    std::function<void()> AnnulerSaisie;
    std::function<void()> FermerFenetres;
};

// The in-place entry cancelled (saisie_en_cours.h) and every window but the main one closed (fenetres_qt.h).
TActionsInactivite ActionsInactiviteFenetrees();

class TControleurActiviteUtilisateurServeurHttp : public TControleurActiviteUtilisateur {
  public:
    TControleurActiviteUtilisateurServeurHttp(std::unique_ptr<IPlateformeActivite> Plateforme,
                                              TActionsInactivite Actions = ActionsInactiviteFenetrees());

    void DefinirVerrouillage(std::function<void()> Verrouiller) { Verrouiller_ = std::move(Verrouiller); }

    // The controller in use when it is a server one, else nullptr.
    static TControleurActiviteUtilisateurServeurHttp* EnUsage();

  protected:
    void SurInactivite() override;

  private:
    TActionsInactivite Actions_;
    std::function<void()> Verrouiller_;
};

TControleurActiviteUtilisateurServeurHttp* CreerControleurActiviteServeurHttp();

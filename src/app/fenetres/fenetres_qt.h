// The process's windows as the Qt widget application shows them (IFenetresProcessus of fiches_suivies.h).
//
// Forms are the top-level widgets that are windows (tool tips and popups are not), in the application's
// order; a form's name is its object name. The modal result of a dialog (QDialog) is its result, and a
// dialog shown modally is ended with it (done), never hidden directly; another form keeps it in its property
// "ResultatModal"; a skinned dialog box running modally is closed, which ends its loop without a button
// (cancel). The process's other windows are the visible top-level platform windows; Escape (press and
// release) and the close request are posted to them. The main window is the toolkit's
// (application_boite_outils.h). FermerToutesFenetresQt: FermerToutesFenetres over these (GarderAussi: a
// window kept besides the main one); nothing without a widget application.
#pragma once

#include "app/fenetres/fiches_suivies.h"

class QWidget;

class TFenetresProcessusQt : public IFenetresProcessus {
  public:
    std::vector<TFiche> Fiches() override;
    void DefinirResultatModal(TPoignee Fiche, int Resultat) override;
    void Cacher(TPoignee Fiche) override;
    std::vector<TPoignee> FenetresVisibles() override;
    void EnvoyerEchapEtFermer(TPoignee Fenetre) override;
    TPoignee FenetrePrincipale() override;
};

bool FermerToutesFenetresQt(QWidget* Garder = nullptr, QWidget* GarderAussi = nullptr);

// The toolkit's application for the dialogs' tests: a name, no help, no skin, and the main window the test
// sets (none by default). The test owns it and installs it itself when it needs it installed.
#pragma once

#include <QString>
#include <QWidget>

#include "ui/application_boite_outils.h"

class TApplicationDialoguesEssai : public IKSApplicationBoiteOutils {
  public:
    QString NomApplication() const override { return QStringLiteral("Essai"); }
    QString TexteAide(const QString&) override { return {}; }
    void AfficherAide(const QString&) override {}
    TKSbsSkinData* DonneesSkin(int) override { return nullptr; }
    QWidget* CreerFicheSkinnee(QWidget*) override { return nullptr; }
    QWidget* FenetrePrincipale() const override { return Principale; }
    QWidget* Principale = nullptr;
};

// What the window toolkit asks of the application, through an interface it declares (the shell implements
// it; tests give a fake): the application's name, the help text of a help identifier and the display of that
// help, the skin data of a set by index, the creation of a skinned form, the hint settings (pause before
// a hint shows, time it stays, its colour) and the main window (the owner of windows made without a parent;
// none by default).
// The toolkit reaches the application installed by DefinirApplicationBoiteOutils (not owned; nullptr
// removes it); without one, help texts are empty, help displays nothing and skins are absent.
#pragma once

#include <QColor>
#include <QString>

class QWidget;
class TKSbsSkinData;

class IKSApplicationBoiteOutils {
  public:
    virtual ~IKSApplicationBoiteOutils() = default;
    virtual QString NomApplication() const = 0;
    virtual QString TexteAide(const QString& Identifiant) = 0;
    virtual void AfficherAide(const QString& Identifiant) = 0;
    virtual TKSbsSkinData* DonneesSkin(int Index) = 0;
    virtual QWidget* CreerFicheSkinnee(QWidget* Parent) = 0;
    // Milliseconds before a hint shows and while it stays; the hints' background.
    virtual int PauseHint() const { return 500; }
    virtual int PauseCacherHint() const { return 2500; }
    virtual QColor CouleurHint() const { return QColor(0xFF, 0xFF, 0xE1); }
    virtual QWidget* FenetrePrincipale() const { return nullptr; }
};

void DefinirApplicationBoiteOutils(IKSApplicationBoiteOutils* Application);
IKSApplicationBoiteOutils* ApplicationBoiteOutils();

/*
 * Moves a window so its frame centre lands on the main window's frame centre, or on the primary
 * screen's available area otherwise.
 */
#include "ui/dialogs/centrage_fenetre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ui/application_boite_outils.h"

void CentrerSurFenetrePrincipale(QWidget& Fenetre) {
    QRect zone;
    IKSApplicationBoiteOutils* application = ApplicationBoiteOutils();
    QWidget* principale = application ? application->FenetrePrincipale() : nullptr;
    if (principale && principale != &Fenetre)
        zone = principale->frameGeometry();
    else if (QScreen* ecran = QGuiApplication::primaryScreen())
        zone = ecran->availableGeometry();
    // With neither a main window nor a screen, the zone stays invalid and the window is not moved.
    if (!zone.isValid()) return;
    QRect cadre = Fenetre.frameGeometry();
    cadre.moveCenter(zone.center());
    Fenetre.move(cadre.topLeft());
}

// The inactivity controller's platform part in the widget application: an event filter installed on the
// application (it sees the events of every object of the main thread) and a timer (QTimer, single thread).
//
// The events that count: key press and release (keys); mouse move, with its position on the screen; mouse
// button press, release and double click and the wheel (other mouse messages). Every event is passed on.
// ClasserEvenementActivite says whether an event is one of these, and which. The application is active
// while its state is Qt::ApplicationActive, unless the caller gives its own answer; the clock is the steady
// clock unless the caller gives its own. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "app/fenetres/controleur_activite.h"

class QEvent;

bool ClasserEvenementActivite(const QEvent& Evenement, TGenreMessageActivite& Genre, int& X, int& Y);

std::unique_ptr<IPlateformeActivite> PlateformeActiviteQt(
    std::function<IPlateformeActivite::TInstant()> Horloge = {},
    std::function<bool()> ApplicationActive = {});

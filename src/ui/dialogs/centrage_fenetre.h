// Where the program's dialogs, message boxes and wait forms open: centred over the main window (the
// application object's FenetrePrincipale), their frame's centre on its frame's centre, wherever the main
// window stands on the screen; over the primary screen's available area while there is no main window (or
// for the main window itself). The window system is then given the position (it does not choose one).
// Each window calls it as it shows, once its size is final. Main thread only.
#pragma once

class QWidget;

void CentrerSurFenetrePrincipale(QWidget& Fenetre);

// TFinSousAttente: the program's end asked while a wait window has the keyboard.
//
// A wait window (TKSCustomPatience, and the plain forms TPatience2 and TPatienter) takes the activation when
// it shows, and over an unlocked main window it also takes the other windows' input (patience.h). Ctrl+Q,
// the main window's shortcut, then never reached the main window, and the window system's close of the
// active window (Alt+F4) only hid the wait window while its operation went on: only a signal ended the
// program. Installed on the application, the filter turns both into the quit request it was given (the main
// window's quit command, run once the event has been handled, so that the program ends in its usual order):
//   - a key press of the quit sequence received by a wait window (or a widget in one): taken;
//   - a close of a wait window coming from the window system (a spontaneous close event): refused (the wait
//     window stays until the end puts it away) and taken as the request.
// The program's own close of a wait window (Escape, which hides it while its operation goes on) is no
// request. Main thread only.
#pragma once

#include <QKeySequence>
#include <QObject>

#include <functional>

class TFinSousAttente : public QObject {
  public:
    TFinSousAttente(QKeySequence Sequence, std::function<void()> Quitter, QObject* Parent = nullptr);

    // True for a wait window.
    static bool EstFenetreAttente(const QObject* Objet);

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void Demander();

    QKeySequence Sequence_;
    std::function<void()> Quitter_;
};

// TFinSousAttente: the program's end asked while a wait window has the keyboard or holds the main window.
//
// A wait window (TKSCustomPatience, and the plain forms TPatience2 and TPatienter) takes the activation when
// it shows, and over an unlocked main window it also takes the other windows' input (patience.h; the plain
// forms disable the other windows). Ctrl+Q, the main window's shortcut, then never reached the main window,
// a click on the main window's close button (its title band's) was dropped, and the window system's close
// of the active window (Alt+F4) only hid the wait window while its operation went on: only a signal ended
// the program. Installed on the application (Installer), the filter turns these into the quit request it was
// given (the main window's quit command, run once the event has been handled, so that the program ends in
// its usual order):
//   - a key press of the quit sequence received by a wait window (or a widget in one): taken;
//   - a close of a wait window coming from the window system (a spontaneous close event): refused (the wait
//     window stays until the end puts it away) and taken as the request;
//   - on an X server (the xcb platform), while a visible wait window keeps the main window from its input
//     (a modal window other than the main one, or the main window disabled): a release of the left button
//     on the main window's band close button, read from the X events before the toolkit drops them (the
//     core event, or the XInput 2 event the toolkit asks the server for): taken.
// The program's own close of a wait window (Escape, which hides it while its operation goes on) is no
// request. Main thread only.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class TKSCustomFormArrondie;

class TFinSousAttente : public QObject, public QAbstractNativeEventFilter {
  public:
    // Fenetre: the main window, whose band's close button counts (it owns the filter as its child).
    TFinSousAttente(QKeySequence Sequence, TKSCustomFormArrondie& Fenetre, std::function<void()> Quitter);
    ~TFinSousAttente() override;

    // Installs the filter on the application (its events, and the native events of its event loop).
    void Installer();

    // True for a wait window.
    static bool EstFenetreAttente(const QObject* Objet);

    // An X event (xcb_generic_event_t) as the event loop hands it; true when it was taken as the request.
    bool nativeEventFilter(const QByteArray& Genre, void* Message, qintptr* Resultat) override;

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void Demander();
    // A visible wait window keeps the main window from its input.
    bool FenetreRetenue() const;
    // The XInput extension's major opcode on the program's X connection (0: none, or no X connection).
    std::uint8_t OpcodeXInput();

    QKeySequence Sequence_;
    QPointer<TKSCustomFormArrondie> Fenetre_;
    std::function<void()> Quitter_;
    int OpcodeXInput_ = -1;  // not asked yet
};

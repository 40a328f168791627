// The activation given back when a dialog window hides: the window that was active when the dialog showed
// (its opener) becomes the active window again, as the window that opens a modal box expects. Qt asks the
// window system for nothing when a window hides: without a window manager the X input focus then falls to
// the root window and no window of the program is active until the next click (whose press reaches the
// window before its activation does); a window manager picks a window by its own rules.
//
// The rule (ChoisirRetourActivation, without widgets): nothing when the dialog did not hold the activation
// as it hid (the user works in another program, or another window took the activation meanwhile);
// otherwise the first candidate that still exists and shows and is not minimised, in this order: the opener,
// the window of the dialog's owner (its parent widget), the application's main window; none when no
// candidate qualifies.
//
// TRetourActivation::Attacher(Dialogue) attaches the rule to a dialog window once (a child object of the
// dialog watching its show and hide events). On each show it notes the opener (the active window then, none
// when no window of the program is active) and follows the dialog's activation. On each hide (not a
// minimisation) it activates the window the rule chooses at once, so that a window shown after the dialog and
// asking for the activation comes after it and keeps it. The dialog is not made a transient window of its
// opener: Qt counts a transient window of the active window as active, and its own activation request would
// then never be sent. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>

#include <span>

class QWidget;

struct TCandidatRetourActivation {
    bool Existe = false;
    bool Visible = false;
    bool Minimisee = false;
};

// The index in Candidats (in order of preference) of the window to activate, -1 for none.
int ChoisirRetourActivation(bool DialogueActif, std::span<const TCandidatRetourActivation> Candidats);

class TRetourActivation : public QObject {
  public:
    // Attaches the rule to Dialogue (a window); a second call does nothing.
    static void Attacher(QWidget& Dialogue);
    // The opener noted at the last show (nullptr when none, or once it was destroyed).
    QWidget* Ouvrante() const { return Ouvrante_; }

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    explicit TRetourActivation(QWidget& Dialogue);
    void Montre();
    void Cache();

    QPointer<QWidget> Dialogue_;
    QPointer<QWidget> Ouvrante_;
    // The dialog is the active window (kept through the deactivation of its hiding).
    bool Actif_ = false;
};

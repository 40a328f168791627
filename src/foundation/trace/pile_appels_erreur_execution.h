// The application's unhandled-exception event, and TErreurDExecution, a hook that a debugging session can
// put on it.
//
// EvenementExceptionApplication is the one process-wide event: the application calls it, on the main thread,
// with each exception that no handler caught (Sender: the object whose handling raised it, or nullptr).
// Empty at start; the application decides what it does then.
//
// TErreurDExecution::Installer(true) saves the event's handler as the previous one and puts its own in its
// place; Installer(false) puts the previous one back. Installing twice, or removing what is not installed,
// changes nothing; destruction removes it. While installed, an EAbort (the silent exception) is ignored; any
// other exception goes to Rappel when it is set, else to the previous handler when there was one. Nothing in
// the system installs it. It lives on the main thread, as the event does.
#pragma once

#include <exception>
#include <functional>

#include "foundation/object/tobject.h"

// The silent exception: it ends an operation without any message.
class EAbort : public std::exception {
  public:
    const char* what() const noexcept override { return "Opération abandonnée"; }
};

using TEvenementException = std::function<void(TObject* Sender, const std::exception& E)>;

TEvenementException& EvenementExceptionApplication();

class TErreurDExecution : public TObject {
    TV_DECLARER_CLASSE(TErreurDExecution)

    TErreurDExecution() = default;
    ~TErreurDExecution() override;

    void Installer(bool Actif);
    bool Actif() const noexcept { return Actif_; }

    TEvenementException Rappel;

  private:
    void Traiter(TObject* Sender, const std::exception& E);

    bool Actif_ = false;
    TEvenementException Precedent_;
};

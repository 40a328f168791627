// The platform application: the one event loop of the process and its primitives, over Qt's
// QCoreApplication (kept out of this header).
//
// Creer makes the process's application object once, on the main thread. It sets QT_NO_GLIB=1 first, so that
// Qt uses its own UNIX dispatcher: with it the "about to block" signal fires only when no event is pending,
// which is what the main loop's "queue empty" test relies on (the glib dispatcher fires it in the middle of a
// burst of posted events).
//
// The loop primitives, all on the main thread unless said otherwise:
//   TraiterUnMessage   handles what is pending (posted calls, timers, sockets) and, when nothing is, first
//                      calls the "queue empty" hook, then waits until something arrives or Terminer is
//                      called.
//   Terminer           asks the loop to end: Termine() answers true from then on and a waiting
//                      TraiterUnMessage returns. Thread-safe and callable from any thread (not from a signal
//                      handler: use platform/signal_arret.h).
//   PosterAppel        queues a call for the main thread's loop. Thread-safe.
//
// The end hook (SetSurTerminer) is posted to the main thread by the Terminer that ends the loop (the first
// one after Creer or Reprendre), from whatever thread it is called: a loop nested in the main loop (a modal
// window, a wait) handles it, so that whoever runs such loops can end them; the main loop itself then stops.
// It runs at most once per ending, and not at all when none is set when it runs or when Reprendre came
// first.
//
// Two hooks run each time the dispatcher is about to wait because nothing is pending, in the main loop and in
// every nested loop alike: first the "queue empty" hook (SetSurFileVide), then the idle step (SetSurRepos).
// The idle step is given Done = true; when it leaves it false it wants to run again at once: the loop then
// does not wait but comes back after handling whatever arrived meanwhile. Neither runs once Terminer was
// called; a loop that runs after Terminer (the end's wait, its box) waits for its events as any loop does.
//
// Exceptions: an exception raised by a handler of any event (a posted call, a timer, a socket) or by the
// "queue empty" hook never crosses the event loop: it is caught and passed to the exception handler
// (SetGestionnaireException) with the loop going on. Without a handler the exception's text is written to
// stderr. An exception raised by the handler itself is written to stderr.
//
// The command line given to Creer is kept (LigneDeCommande) for the program's own switches.
//
// Kind: by default the Qt application object is a core application (no window library initialised). A
// program that shows windows passes Creer the factory of a widget application (ui/application_fenetree.h);
// the kind is chosen once, before any module starts, and EstFenetree answers it. The factory's object must
// pass every exception of an event handler to TraiterException, as the core application does, so that the
// hooks and the exception handler behave the same in both kinds.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

class QCoreApplication;

namespace plateforme {

class TApplicationPlateforme {
  public:
    using TSurFileVide = std::function<void()>;
    using TSurRepos = std::function<void(bool& Done)>;
    using TGestionnaireException = std::function<void(std::exception_ptr)>;
    // Makes the Qt application object of a windowed run (QT_NO_GLIB is already set).
    using TFabriqueApplicationQt = QCoreApplication* (*)(int& argc, char** argv,
                                                         TApplicationPlateforme& Plateforme);

    // Creates the application object once; later calls answer the same object (their arguments are
    // ignored). argc and argv must outlive the object. Without a factory the Qt object is a core
    // application. REQUIRES: main thread.
    static TApplicationPlateforme& Creer(int& argc, char** argv, TFabriqueApplicationQt Fabrique = nullptr);
    // The object made by Creer, or nullptr.
    static TApplicationPlateforme* Instance() noexcept;

    // True when the Qt object was made by a factory (a windowed run).
    bool EstFenetree() const noexcept;

    void TraiterUnMessage();
    // Handles what is pending without waiting and without calling the "queue empty" hook.
    void TraiterMessagesEnAttente();
    void Terminer() noexcept;
    bool Termine() const noexcept;
    // Clears the terminated state (a new run of the loop, as in the tests).
    void Reprendre() noexcept;
    void PosterAppel(std::function<void()> Appel);

    // Each may be empty (no hook, no handler).
    void SetSurFileVide(TSurFileVide Hook);
    void SetSurRepos(TSurRepos Hook);
    void SetSurTerminer(std::function<void()> Hook);
    // The idle step in place (a copy; empty when none).
    TSurRepos SurRepos() const;
    void SetGestionnaireException(TGestionnaireException Gestionnaire);
    // The handler in place (a copy; empty when none), for a caller that replaces it for a while.
    TGestionnaireException GestionnaireException() const;
    // Passes an exception to the handler (or stderr), as the loop does.
    void TraiterException(std::exception_ptr Exception) noexcept;

    const std::vector<std::string>& LigneDeCommande() const noexcept;
    // Replaces the kept command line (the first element is the program's path). For tests.
    void DefinirLigneDeCommande(std::vector<std::string> Arguments);

    struct TEtat;

  private:
    TApplicationPlateforme();
    ~TApplicationPlateforme();
    TApplicationPlateforme(const TApplicationPlateforme&) = delete;
    TApplicationPlateforme& operator=(const TApplicationPlateforme&) = delete;

    TEtat* Etat_;
};

// The text of an exception (what() for std::exception, a fixed text otherwise).
std::string TexteException(std::exception_ptr Exception);

}  // namespace plateforme

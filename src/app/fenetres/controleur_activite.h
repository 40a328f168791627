// The inactivity controller (TControleurActiviteUtilisateur): watches the keyboard and mouse messages of the
// main thread and calls SurInactivite when none has arrived for a given delay, so that an unattended window
// can fall back to a safe state. The rules live here without widgets; the platform part (the watch of the
// messages, the timer and the clock) is behind IPlateformeActivite (controleur_activite_qt.h for the widget
// application; tests give a stand-in and need no waiting).
//
// One controller at a time: the last one built is the controller in use (EnUsage) until it is destroyed.
// Building installs the platform's watch and its timer (stopped); destroying uninstalls them.
//
// DefinirDelai(Secondes): a delay above 0 starts the countdown when it was not running (Relancer) and
// restarts it when it was running with another delay; 0 (or less) stops it. A delay is at most
// INT_MAX / 1000 seconds (the timer counts milliseconds in an int). Relancer restarts the countdown
// from now (DerniereActivite := now, FinPrevue := now + delay). SurExpiration (the timer's expiry) calls
// SurInactivite, then stops the countdown.
//
// MessageRecu: one keyboard or mouse message of the main thread. Only while the countdown runs: a key always
// counts as activity, and so does every mouse message but a move; a move counts only while the application
// is active (in front) and at another position than the last move counted (which is then remembered). A
// counted message restarts the countdown at once. Main thread only.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class TControleurActiviteUtilisateur;

// The platform part of the controller.
class IPlateformeActivite {
  public:
    using TInstant = std::chrono::steady_clock::time_point;
    virtual ~IPlateformeActivite() = default;
    // Watches the main thread's keyboard and mouse messages, handing them to Controleur.MessageRecu, and
    // makes the timer (stopped) whose expiry calls Controleur.SurExpiration.
    virtual void Installer(TControleurActiviteUtilisateur& Controleur) = 0;
    virtual void Desinstaller() = 0;
    // (Re)starts the timer for that interval.
    virtual void Demarrer(int Millisecondes) = 0;
    virtual void Arreter() = 0;
    virtual bool EnMarche() const = 0;
    virtual TInstant Maintenant() const = 0;
};

enum class TGenreMessageActivite {
    Touche,             // a key pressed or released
    DeplacementSouris,  // the mouse moved (its position given)
    AutreSouris,        // a button pressed, released or double-clicked, the wheel turned
};

class TControleurActiviteUtilisateur {
  public:
    using TInstant = IPlateformeActivite::TInstant;

    explicit TControleurActiviteUtilisateur(std::unique_ptr<IPlateformeActivite> Plateforme);
    virtual ~TControleurActiviteUtilisateur();
    TControleurActiviteUtilisateur(const TControleurActiviteUtilisateur&) = delete;
    TControleurActiviteUtilisateur& operator=(const TControleurActiviteUtilisateur&) = delete;

    // The controller in use, or nullptr.
    static TControleurActiviteUtilisateur* EnUsage();

    void DefinirDelai(int Secondes);
    int Delai() const { return Delai_; }
    void Relancer();
    void SurExpiration();
    void MessageRecu(TGenreMessageActivite Genre, int X = 0, int Y = 0, bool ApplicationActive = true);

    bool CompteAReboursEnCours() const { return Plateforme_->EnMarche(); }
    TInstant DerniereActivite() const { return DerniereActivite_; }
    TInstant FinPrevue() const { return FinPrevue_; }

  protected:
    virtual void SurInactivite() = 0;

  private:
    std::unique_ptr<IPlateformeActivite> Plateforme_;
    int Delai_ = 0;
    TInstant DerniereActivite_;
    TInstant FinPrevue_;
    std::optional<std::pair<int, int>> DernierePosition_;
};

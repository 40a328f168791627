// The global progress window and the run-under-a-wait-window procedures.
//
// FenetrePatienceGlobale: the program's global wait window (made by the application with
// [KSPOPourcentageProgression]); DefinirFenetrePatienceGlobale installs it (not owned; nullptr removes it).
// AfficherProgression(Proprietaire, Texte): with the global window, its text and Afficher; otherwise the
// plain progress form TFicheProgression (made on demand, owned by Proprietaire, caption Texte) is shown,
// centred over the main window.
// ActualiserProgression(Texte, Valeur, ValeurMax, Creer): with the global window, its text when Texte is not
// empty, SetValeur then SetValeurMax, Afficher. Without it: nothing while no plain form exists and Creer is
// false; with Creer the form is made through AfficherProgression (main window, Texte); a new non-empty text
// becomes its caption and widens it to at least the text width + 16; the bar gets maximum ValeurMax and
// position min(Valeur, ValeurMax). MasquerProgression: hides the global window, or hides and frees the form.
//
// ExecuterAvecPatience(Texte, Methode): runs Methode through ProcedureExecuterAvecPatience; while none is
// installed, under the plain wait form (ExecuterAvecPatienceParDefaut, patienter.h) when a widget application
// exists, else directly, without a window. ExecuterAvecPatienceSkin (what the application
// installs): a TKSSkinPatience with [KSPOInfinie] and Texte, shown while the method runs, then (also when it
// throws) hidden and released, which destroys it; the exception goes on.
// The further procedures follow the same pattern with the application's skin data (DonneesSkinPatience).
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class IPatience;
class QProgressBar;
class TKSbsSkinData;
class TKSSkinPatience;

class TFicheProgression : public QDialog {
  public:
    explicit TFicheProgression(QWidget* Proprietaire);
    QProgressBar* BarreDeProgression() const { return Barre_; }
    // The client width at least the caption width + 16.
    void ElargirPourCaption();

  protected:
    void showEvent(QShowEvent* Evenement) override;

  private:
    QProgressBar* Barre_;
};

TKSSkinPatience* FenetrePatienceGlobale();
void DefinirFenetrePatienceGlobale(TKSSkinPatience* Fenetre);
TFicheProgression* FicheProgression();

void AfficherProgression(QWidget* Proprietaire, const QString& Texte);
void ActualiserProgression(const QString& Texte, int Valeur, int ValeurMax, bool Creer);
void MasquerProgression();

using TMethodePatience = std::function<void()>;
using TProcedureExecuterAvecPatience = void (*)(const QString& Texte, const TMethodePatience& Methode);
extern TProcedureExecuterAvecPatience ProcedureExecuterAvecPatience;
void ExecuterAvecPatience(const QString& Texte, const TMethodePatience& Methode);
void ExecuterAvecPatienceSkin(const QString& Texte, const TMethodePatience& Methode);

// The skin data of the wait windows the procedures make (the application's set 1; none by default).
void DefinirDonneesSkinPatience(TKSbsSkinData* DonneesSkin);
TKSbsSkinData* DonneesSkinPatience();

// The wait procedure running now publishes its window here (nullptr when none).
IPatience* PatienceCourante();

// The further wait procedures (same pattern). LongueurConnue drops KSPOInfinie; AvecInterruption adds the
// button; the window is published as PatienceCourante during the call.
void ExecuterAvecPatienceProcedure(const QString& Texte, const std::function<void()>& Procedure,
                                   bool LongueurConnue = false, bool AvecInterruption = false);
void ExecuterAvecPatienceEntier(const QString& Texte, const std::function<void(int)>& Procedure,
                                int Argument);
// Calls Procedure(i) for i in [0, N) under a countdown: ValeurMax N before showing, and before each call,
// when the remaining count is a multiple of 10, Valeur := the remaining count.
void ExecuterAvecPatienceN(const QString& Texte, int N, const std::function<void(int)>& Procedure);

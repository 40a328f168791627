/*
 * Keeps the program's progress display in file-scope pointers: an installed global skinned wait
 * window when there is one, otherwise a plain TFicheProgression made on demand and freed by
 * MasquerProgression. The run-under-a-wait-window procedures each make a TKSSkinPatience, hold it
 * through a counted TPatienceRef and show it, then run the caller's code. On leaving, even by
 * exception, they hide the window and release the reference; some also publish it as
 * PatienceCourante for the call. ExecuterAvecPatience dispatches to an installed procedure, the
 * plain wait form, or a direct call.
 */
#include "ui/dialogs/patience/progression.h"

#include <QApplication>
#include <QFontMetrics>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

#include "ui/dialogs/centrage_fenetre.h"
#include "ui/dialogs/formes/patienter.h"
#include "ui/dialogs/patience/patience.h"

namespace {

// GlobaleCourante is not owned. Fiche is owned here and deleted by MasquerProgression. Courante is
// set and restored only by TPublication.
TKSSkinPatience* GlobaleCourante = nullptr;
TFicheProgression* Fiche = nullptr;
TKSbsSkinData* SkinPatience = nullptr;
IPatience* Courante = nullptr;

// Prefers a visible QMainWindow. Otherwise it falls back to the active window, which is null when
// no window is active.
QWidget* FenetrePrincipale() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QMainWindow")) return w;
    return QApplication::activeWindow();
}

// Publishes a window as the current one for the length of a call, and puts the previous one back.
class TPublication {
  public:
    // std::exchange saves the previous window and installs the new one in a single step, so nested
    // publications unwind in reverse order.
    explicit TPublication(IPatience* Patience) : Precedente_(std::exchange(Courante, Patience)) {}
    ~TPublication() { Courante = Precedente_; }
    TPublication(const TPublication&) = delete;
    TPublication& operator=(const TPublication&) = delete;

  private:
    IPatience* Precedente_;
};

// Makes a window, shows it during Appel, then hides and releases it whatever happens.
// Hides the wait window and releases the caller's reference when the run under it ends, thrown or not.
struct TMasquerEtRelacher {
    // Holds a reference to the caller's handle, so the object must be declared after that handle
    // to be destroyed before it.
    TPatienceRef& P;
    ~TMasquerEtRelacher() {
        P->Masquer();
        P.Relacher();
    }
};

// Declaration order sets the teardown order. The publication, declared last, restores Courante
// first. Then fin hides and releases the window while the handle still exists, and only then does
// the handle itself go.
template <class TAppel>
void SousPatience(const QString& Texte, TKSPatienceOptions Options, bool Publier, TAppel&& Appel) {
    auto* fenetre = new TKSSkinPatience(nullptr, SkinPatience, Options, Texte);
    TPatienceRef patience(&fenetre->Patience());
    const TMasquerEtRelacher fin{patience};
    std::optional<TPublication> publication;
    if (Publier) publication.emplace(patience.get());
    patience->Afficher();
    Appel(*patience.get());
}

}  // namespace

// CustomizeWindowHint with WindowTitleHint gives a title bar without the default window buttons.
// The dialog is 315 by 23 and application-modal.
TFicheProgression::TFicheProgression(QWidget* Proprietaire)
    : QDialog(Proprietaire, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Barre_(new QProgressBar(this)) {
    setWindowTitle(QStringLiteral("Chargement en cours..."));
    Barre_->setObjectName(QStringLiteral("BarreDeProgression"));
    Barre_->setTextVisible(false);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(Barre_);
    resize(315, 23);
    setWindowModality(Qt::ApplicationModal);
}

void TFicheProgression::ElargirPourCaption() {
    // For example, a 300-pixel caption asks for 316. The form only grows and is never shrunk.
    const int voulue = QFontMetrics(font()).horizontalAdvance(windowTitle()) + 16;
    if (width() < voulue) resize(voulue, height());
}

void TFicheProgression::showEvent(QShowEvent* Evenement) {
    ElargirPourCaption();
    // Spontaneous show events come from the window system, so only a show requested by code
    // re-centres the form.
    if (!Evenement->spontaneous()) CentrerSurFenetrePrincipale(*this);
    QDialog::showEvent(Evenement);
}

TKSSkinPatience* FenetrePatienceGlobale() {
    return GlobaleCourante;
}
void DefinirFenetrePatienceGlobale(TKSSkinPatience* Fenetre) {
    GlobaleCourante = Fenetre;
}
TFicheProgression* FicheProgression() {
    return Fiche;
}

void AfficherProgression(QWidget* Proprietaire, const QString& Texte) {
    if (GlobaleCourante != nullptr) {
        GlobaleCourante->SetTexte(Texte);
        GlobaleCourante->Afficher();
        return;
    }
    // Only one form exists at a time; a second call keeps the first form and its caption.
    if (Fiche != nullptr) return;
    Fiche = new TFicheProgression(Proprietaire);
    Fiche->setWindowTitle(Texte);
    Fiche->show();
    // Paints at once instead of waiting for the event loop.
    Fiche->repaint();
}

void ActualiserProgression(const QString& Texte, int Valeur, int ValeurMax, bool Creer) {
    if (GlobaleCourante != nullptr) {
        if (!Texte.isEmpty()) GlobaleCourante->SetTexte(Texte);
        // Negative values become 0 before the unsigned cast, so -5 does not wrap to a huge number.
        GlobaleCourante->SetValeur(static_cast<std::uint32_t>(std::max(Valeur, 0)));
        GlobaleCourante->SetValeurMax(static_cast<std::uint32_t>(std::max(ValeurMax, 0)));
        GlobaleCourante->Afficher();
        return;
    }
    if (Fiche == nullptr) {
        if (!Creer) return;
        // The global window is null here, so this call always sets Fiche.
        AfficherProgression(FenetrePrincipale(), Texte);
    }
    if (!Texte.isEmpty() && Texte != Fiche->windowTitle()) {
        Fiche->setWindowTitle(Texte);
        // A hidden form is widened by showEvent when it appears, so only a visible one is widened
        // here.
        if (Fiche->isVisible()) Fiche->ElargirPourCaption();
    }
    QProgressBar* barre = Fiche->BarreDeProgression();
    barre->setMaximum(ValeurMax);
    // For example, Valeur 15 with ValeurMax 10 puts the bar at 10.
    barre->setValue(std::min(Valeur, ValeurMax));
}

void MasquerProgression() {
    if (GlobaleCourante != nullptr) {
        GlobaleCourante->Masquer();
        return;
    }
    if (Fiche != nullptr) {
        Fiche->hide();
        // The pointer is cleared as the form is deleted, so later calls see no form.
        delete std::exchange(Fiche, nullptr);
    }
}

TProcedureExecuterAvecPatience ProcedureExecuterAvecPatience = nullptr;

void ExecuterAvecPatience(const QString& Texte, const TMethodePatience& Methode) {
    if (ProcedureExecuterAvecPatience != nullptr)
        ProcedureExecuterAvecPatience(Texte, Methode);
    else if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        ExecuterAvecPatienceParDefaut(Texte,
                                      Methode);  // the plain wait form until the skinned one is installed
    else if (Methode)
        Methode();
}

void ExecuterAvecPatienceSkin(const QString& Texte, const TMethodePatience& Methode) {
    SousPatience(Texte, OptionPatience(KSPOInfinie), false, [&](IPatience&) {
        if (Methode) Methode();
    });
}

void DefinirDonneesSkinPatience(TKSbsSkinData* DonneesSkin) {
    SkinPatience = DonneesSkin;
}
TKSbsSkinData* DonneesSkinPatience() {
    return SkinPatience;
}
IPatience* PatienceCourante() {
    return Courante;
}

void ExecuterAvecPatienceProcedure(const QString& Texte, const std::function<void()>& Procedure,
                                   bool LongueurConnue, bool AvecInterruption) {
    // A known length drops the indeterminate gauge, leaving the gauge that follows values.
    TKSPatienceOptions options = LongueurConnue ? 0 : OptionPatience(KSPOInfinie);
    if (AvecInterruption) options |= OptionPatience(KSPOAvecInterruption);
    SousPatience(Texte, options, true, [&](IPatience&) {
        if (Procedure) Procedure();
    });
}

void ExecuterAvecPatienceEntier(const QString& Texte, const std::function<void(int)>& Procedure,
                                int Argument) {
    SousPatience(Texte, OptionPatience(KSPOInfinie), true, [&](IPatience&) {
        if (Procedure) Procedure(Argument);
    });
}

void ExecuterAvecPatienceN(const QString& Texte, int N, const std::function<void(int)>& Procedure) {
    const TKSPatienceOptions options =
        OptionPatience(KSPOChiffreProgression) | OptionPatience(KSPODecroissant);
    auto* fenetre = new TKSSkinPatience(nullptr, SkinPatience, options, Texte);
    TPatienceRef patience(&fenetre->Patience());
    // N is set as the maximum before showing. A negative N gives 0 and the loop does not run.
    patience->SetValeurMax(static_cast<std::uint32_t>(std::max(N, 0)));
    const TMasquerEtRelacher fin{patience};
    patience->Afficher();
    for (int i = 0; i < N; ++i) {
        const int restant = N - i;
        // For N = 25, the value changes only at i = 5 (20 remaining) and i = 15 (10 remaining).
        if (restant % 10 == 0) patience->SetValeur(static_cast<std::uint32_t>(restant));
        if (Procedure) Procedure(i);
    }
}

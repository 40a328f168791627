// The rules of a wait window, without widgets: its options, its values and how they refresh the progress
// gauge, its size and layout, and the frame positions of the animated indeterminate gauge.
//
// TReglesPatience: ValeurMin 0, ValeurMax 100, Valeur 0 (unsigned 32-bit). SetValeur refreshes when due;
// SetValeurMin (and Valeur with it unless KSPODecroissant), SetValeurMax (and Valeur with it with
// KSPODecroissant) always refresh. Avancer(Pas): with KSPODecroissant Valeur decreases by Pas but not below 0,
// otherwise it increases; then it is clamped to [ValeurMin, ValeurMax] (the maximum wins when the minimum
// is above it); refresh when due. "When due": with KSPOActualisationSurTimer only when 500 ms passed since the
// last refresh (on the injected tick source), otherwise always. A refresh records the tick and calls
// SurActualisation. TexteProgression: Valeur in decimal, or ValeurMax - Valeur with KSPOAfficherRestant and
// without KSPODecroissant.
//
// AjusterTaillePatience: the client size from the controls' sizes; DisposerPatience: their places.
// Animation: the first position is 2 - NbImage x (cell + 2); each frame is drawn at the position + 1, which
// becomes the position, or the first position again when it reached gauge width - 2.
#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <string>

enum TKSPatienceOption : int {
    KSPOAvecInterruption,
    KSPOInfinie,
    KSPOPourcentageProgression,
    KSPOChiffreProgression,
    KSPOAfficherRestant,
    KSPODecroissant,
    KSPOInfoSecondaire,
    KSPOActualisationSurTimer,
};

// A set of TKSPatienceOption, one bit per value.
using TKSPatienceOptions = std::uint32_t;
constexpr TKSPatienceOptions OptionPatience(TKSPatienceOption Option) { return 1u << Option; }
constexpr bool AvecOption(TKSPatienceOptions Options, TKSPatienceOption Option) {
    return (Options & OptionPatience(Option)) != 0;
}

class TReglesPatience {
  public:
    using TTicks = std::function<std::int64_t()>;
    // Ticks: the millisecond tick source (the steady clock when empty).
    explicit TReglesPatience(TKSPatienceOptions Options = 0, TTicks Ticks = {});

    TKSPatienceOptions Options() const noexcept { return Options_; }
    void SetOptions(TKSPatienceOptions Valeur) noexcept { Options_ = Valeur; }
    std::uint32_t Valeur() const noexcept { return Valeur_; }
    std::uint32_t ValeurMin() const noexcept { return ValeurMin_; }
    std::uint32_t ValeurMax() const noexcept { return ValeurMax_; }

    void SetValeur(std::uint32_t Valeur);
    void SetValeurMin(std::uint32_t Valeur);
    void SetValeurMax(std::uint32_t Valeur);
    void Avancer(std::uint32_t Pas);
    void Actualiser();
    void ActualiserSiDu();
    std::string TexteProgression() const;
    int Actualisations() const noexcept { return Actualisations_; }

    std::function<void()> SurActualisation;

  private:
    std::int64_t Maintenant() const;

    TKSPatienceOptions Options_;
    TTicks Ticks_;
    std::uint32_t ValeurMin_ = 0, ValeurMax_ = 100, Valeur_ = 0;
    std::int64_t DerniereActualisation_ = 0;
    int Actualisations_ = 0;
};

// The sizes of the window's controls and which are shown.
struct TMesuresPatience {
    QSize Principal, Secondaire, Patientez, Bouton;
    int HauteurInfinie = 16, HauteurJauge = 16;
    bool SecondaireVisible = false, InfinieVisible = false, JaugeVisible = true, BoutonVisible = false;
};

// The client size that fits the contents.
QSize AjusterTaillePatience(const TMesuresPatience& Mesures);

struct TDispositionPatience {
    QRect Logo, Principal, Secondaire, Infinie, Jauge, Patientez, Bouton;  // empty when hidden
};
TDispositionPatience DisposerPatience(const TMesuresPatience& Mesures, QSize Client);

// Animation of the indeterminate gauge.
int PositionInitialeAnimation(int NbImage, int LargeurCellule);
// One frame: answers the x at which it is drawn and moves Position on (wrapping).
int FrameAnimation(int& Position, int NbImage, int LargeurCellule, int LargeurJauge);

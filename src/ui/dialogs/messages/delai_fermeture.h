// The closing delay of the self-closing message boxes: IDelaiFermeture and its implementation
// TKSCustomDelai, which each self-closing box owns and exposes.
//
// GetDelai: the timer's interval in milliseconds, 0 without a timer. SetDelai(0) frees the timer (nothing
// when there is none); any other value creates the timer when absent, stops it, sets the interval and
// starts it again: the count starts at SetDelai, not when the box is shown, so a queued box counts down while
// it waits. The timer repeats; each tick runs Expirer: the box's modal result becomes 1 and, only when the
// box is shown modally at that moment, the box is closed as a system close would (no button chosen, so its
// answer is 0). A queued box is therefore closed by the first tick that comes while it is shown.
//
// The box is reached through ICibleDelaiFermeture; the timer comes from the toolkit's clock (horloge_ui.h),
// which tests drive by hand. Main thread only.
#pragma once

#include <memory>

class IKSHorloge;
class IKSMinuterie;

class IDelaiFermeture {
  public:
    virtual ~IDelaiFermeture() = default;
    virtual int GetDelai() const = 0;
    virtual void SetDelai(int Millisecondes) = 0;
    virtual void Expirer() = 0;
};

// What the delay needs of its box.
class ICibleDelaiFermeture {
  public:
    virtual ~ICibleDelaiFermeture() = default;
    virtual void DefinirResultatModal(int Resultat) = 0;
    virtual bool AfficheeModalement() const = 0;
    virtual void FermerCommeLeSysteme() = 0;
};

class TKSCustomDelai final : public IDelaiFermeture {
  public:
    // REQUIRES: Boite outlives this object; nullptr Horloge: the event loop's clock.
    explicit TKSCustomDelai(ICibleDelaiFermeture& Boite, IKSHorloge* Horloge = nullptr);
    ~TKSCustomDelai() override;
    TKSCustomDelai(const TKSCustomDelai&) = delete;
    TKSCustomDelai& operator=(const TKSCustomDelai&) = delete;

    int GetDelai() const override;
    void SetDelai(int Millisecondes) override;
    void Expirer() override;
    bool AMinuteur() const noexcept { return Minuteur_ != nullptr; }

  private:
    ICibleDelaiFermeture& Boite_;
    IKSHorloge& Horloge_;
    std::unique_ptr<IKSMinuterie> Minuteur_;
    int Intervalle_ = 0;
};

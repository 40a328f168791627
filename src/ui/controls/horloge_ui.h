// The clock the toolkit's timers run on, injected so that tests drive time by hand (no sleeping).
//
// IKSMinuterie: a one-shot or repeating timer: Demarrer(Intervalle) (re)starts the count, Arreter stops it,
// SurEcheance is called when the interval has passed while it runs (again every interval unless UnCoup).
// IKSHorloge makes them. HorlogeUiSysteme(): the event loop's clock (QTimer). THorlogeUiManuelle: time moves
// only by Avancer(Ms), which calls every timer due on the way, in order of due time.
//
// REQUIRES: main thread; timers do not outlive their clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IKSMinuterie {
  public:
    virtual ~IKSMinuterie() = default;
    virtual void Demarrer(int Intervalle) = 0;
    virtual void Arreter() = 0;
    virtual bool Active() const = 0;
    std::function<void()> SurEcheance;
    bool UnCoup = false;
};

class IKSHorloge {
  public:
    virtual ~IKSHorloge() = default;
    virtual std::unique_ptr<IKSMinuterie> CreerMinuterie() = 0;
};

IKSHorloge& HorlogeUiSysteme();

class THorlogeUiManuelle final : public IKSHorloge {
  public:
    THorlogeUiManuelle();
    ~THorlogeUiManuelle() override;
    std::unique_ptr<IKSMinuterie> CreerMinuterie() override;
    void Avancer(std::int64_t Ms);
    std::int64_t Maintenant() const noexcept { return Maintenant_; }

  private:
    class TMinuterieManuelle;
    friend class TMinuterieManuelle;
    std::int64_t Maintenant_ = 0;
    std::shared_ptr<std::vector<TMinuterieManuelle*>> Minuteries_;
};

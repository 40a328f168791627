// TKrnTimer: the toolkit's timer component, over Qt's QTimer (kept out of this header).
//
// The platform's timer with one additional integer field (Tag, 0 at creation). Interval in milliseconds
// (1000 at creation), Enabled (true at creation), and the timer event OnTimer, called on the main thread's
// event loop each time the interval has passed while the timer is enabled and has an event. Setting the
// interval or the event of an enabled timer starts its count again; an interval of 0 stops it. Like every
// event handler, an exception from OnTimer is caught by the loop (application_plateforme.h).
//
// REQUIRES: the platform application exists; created, used and destroyed on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace plateforme {

class TKrnTimer {
  public:
    TKrnTimer();
    ~TKrnTimer();
    TKrnTimer(const TKrnTimer&) = delete;
    TKrnTimer& operator=(const TKrnTimer&) = delete;

    std::uint32_t GetInterval() const noexcept { return Interval_; }
    void SetInterval(std::uint32_t Valeur);
    bool GetEnabled() const noexcept { return Enabled_; }
    void SetEnabled(bool Valeur);
    void SetOnTimer(std::function<void(TKrnTimer&)> Evenement);

    std::int32_t Tag = 0;

  private:
    void Actualiser();

    struct TMinuteurQt;
    std::unique_ptr<TMinuteurQt> Minuteur_;
    std::uint32_t Interval_ = 1000;
    bool Enabled_ = true;
    std::function<void(TKrnTimer&)> OnTimer_;
};

}  // namespace plateforme

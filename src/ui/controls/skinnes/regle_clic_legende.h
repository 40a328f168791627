// Which caption a press on a button whose caption names its command was made on, without widgets: the
// caption on the screen before its last change, none, or the one on the screen now.
//
// The button tells the rule when the caption on the screen changed (Changer, the program's clock in ms, taken
// once the new caption was painted; it numbers the change), and, on a window system that gives times, that it
// asked the window system's time of that moment (AttendreServeur) and the answer (ServeurRepond: the X
// server's time, 32 bits of milliseconds that wrap; an answer for an earlier change than the last is
// ignored). Juger then places a press:
//   - with the press's window-system time T and the change's time C both known: the window system's clock
//     wraps (32 bits of milliseconds, every 49.7 days), so T - C is known only modulo 2^32; the program's
//     clock, which does not wrap, picks the turn: of the values T - C + k * 2^32, the one nearest to the
//     program's time from the change to the press's arrival (Local - the change's Local). That holds at any
//     age of the caption and across the wrap, as long as the press's delay in reaching the button and the
//     gap between the two clocks' readings of the change stay below 24.8 days. T before C, the press was
//     made on the caption before the change
//     (Precedente); T less than Intervalle after C (the double-click interval), it does nothing (Aucune): a
//     press that close to a change of meaning was aimed at what the button meant before, or is the second
//     click of a double click the first one started; later, it was made on the caption now shown (Actuelle);
//   - with the press's time known and the change's time asked but not answered yet: the window system gives
//     its answer before any input it takes later, so the press was made before the change (Precedente); an
//     answer not come within kAttenteServeurPerdue of the change is taken as lost, and the program's clock
//     decides;
//   - otherwise (no window-system time: the offscreen platform, a press the program made itself, a change
//     whose time could not be asked) the program's clock: the moment the press reached the button, which is
//     never before it was made, less than Intervalle after the change gives Aucune, later Actuelle (a press
//     that reaches the button before the change's moment was made before it: Precedente).
// Without a change since the first caption shown, every press is on the caption now shown (Actuelle).
// Main thread only (held by one button).
#pragma once

#include <cstdint>
#include <optional>

class TRegleClicLegende {
  public:
    enum class TVue { Precedente, Aucune, Actuelle };

    // Beyond this wait (ms of the program's clock) an answer of the window system is taken as lost.
    static constexpr std::int64_t kAttenteServeurPerdue = 10000;

    // The caption on the screen changed at Local (the program's clock, ms); its window-system time unknown.
    // Returns the change's number.
    std::uint64_t Changer(std::int64_t Local);
    // The window system was asked the time of the last change.
    void AttendreServeur();
    // The window system's time of change Numero (ignored unless it is the last change and its time awaited).
    void ServeurRepond(std::uint64_t Numero, std::uint32_t Temps);
    bool ServeurAttendu() const noexcept { return EnAttente_; }

    // A press that reached the button at Local (the program's clock, ms), made at Serveur (the window
    // system's time, nullopt when not known).
    TVue Juger(std::int64_t Local, std::optional<std::uint32_t> Serveur, std::uint32_t Intervalle) const;

  private:
    std::uint64_t Numero_ = 0;
    bool EnAttente_ = false;
    std::int64_t Local_ = 0;
    std::optional<std::uint32_t> Serveur_;
};

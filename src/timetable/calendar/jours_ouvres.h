// TJoursOuvres: the working days of a base, one byte with bit d for day d (1 Monday .. 7 Sunday), default
// 126 (Monday to Saturday).
//
// Flags: Modifie (False at creation), Local (True at creation: a change is then applied locally whatever the
// mode), Lie (constructor argument: True for the base's own working days, which may be sent to the server;
// False for a free-standing copy).
//
// DefinirJours(set), operation 0x80020000: nothing (False, no code pushed) when the set is the current one;
// else the code is pushed, and when the instance is linked, not local and the client is in request mode the
// 1-byte set is sent (the value changes when the server pushes it back); otherwise the set is stored and
// Modifie set. ExecuterRequete(code, data, size): Local set around DefinirJours of the data's first byte for
// 0x80020000 (True; False as well for a record shorter than 1 byte), False for any other code.
//
// NombreJours; PremierJour / DernierJour (1 when none); JourOuvre(n) the n-th working day from n = 0 (1 when
// none); JourDePlace(place) = JourOuvre(place div places per day, grille.h); RangJour(day, from) the working
// days among the days from `from` to the day before `day`.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "timetable/base/code_traitement.h"

inline constexpr TypeCodeTraitement kCodeDefinirJoursOuvres = 0x80020000u;
inline constexpr std::uint8_t kJoursOuvresParDefaut = 126;

class TJoursOuvres {
  public:
    explicit TJoursOuvres(bool Lie_) : Lie(Lie_) {}

    bool DefinirJours(std::uint8_t Ensemble);
    bool ExecuterRequete(TypeCodeTraitement Code, const std::uint8_t* Donnees, std::uint32_t Taille);

    std::uint8_t Jours() const noexcept { return Ensemble_; }
    bool EstOuvre(std::int32_t Jour) const noexcept {
        return Jour >= 1 && Jour <= 7 && (Ensemble_ >> Jour & 1) != 0;
    }
    std::int32_t NombreJours() const noexcept;
    std::int32_t PremierJour() const noexcept;
    std::int32_t DernierJour() const noexcept;
    std::int32_t JourOuvre(std::int32_t N) const noexcept;
    std::int32_t JourDePlace(std::int32_t Place) const noexcept;
    std::int32_t RangJour(std::int32_t Jour, std::int32_t Depuis) const noexcept;

    bool Modifie = false;
    bool Local = true;
    const bool Lie;

  private:
    std::uint8_t Ensemble_ = kJoursOuvresParDefaut;
};

// Three small services of the toolkit: the time of day as a fraction of the day, and the two trace hooks
// that mark entry into and exit from traced handlers.
//
// TCustomTime::HeureEnFractionDeJour(Heure, Minute): 1.0 for an hour above 23; otherwise
// (Heure * 60 + Minute) / 1440, the time encoding of Heure:Minute:00.000. A minute above 59 is refused as the
// time encoding refuses it: EConvertError.
//
// TracerEntree / TracerSortie (text, level): called in pairs around traced handlers; they do nothing.
#pragma once

#include <cstdint>
#include <string_view>

class TCustomTime {
  public:
    static double HeureEnFractionDeJour(std::uint16_t Heure, std::uint16_t Minute);
};

void TracerEntree(std::string_view Texte, std::int32_t Niveau);
void TracerSortie(std::string_view Texte, std::int32_t Niveau);

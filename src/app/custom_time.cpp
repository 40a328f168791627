/*
 * Turns an hour and minute into a fraction of the day; the two trace hooks do nothing.
 */
#include "app/custom_time.h"

#include <string>

#include "foundation/text/code_page_erreur.h"

double TCustomTime::HeureEnFractionDeJour(std::uint16_t Heure, std::uint16_t Minute) {
    // Checked before the minute, so 25:60 gives 1.0, not an error.
    if (Heure > 23) return 1.0;
    if (Minute > 59)
        throw EConvertError("Heure incorrecte : " + std::to_string(Heure) + ":" + std::to_string(Minute));
    return static_cast<double>(Heure * 60 + Minute) / 1440.0;
}

void TracerEntree(std::string_view /*Texte*/, std::int32_t /*Niveau*/) {}

void TracerSortie(std::string_view /*Texte*/, std::int32_t /*Niveau*/) {}

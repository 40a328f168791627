// ERangeError: the platform's range-check error, raised when a position or an index lies outside what a
// container holds (the sorted set of ensemble.h, the week tables). Its text is the run-time library's
// resource string SRangeError, "Erreur de vérification d'étendue" by default, read when the error is raised
// (CP1252, translated once the localisation layer answers resource strings). It is a std::out_of_range, so
// callers that guard every out-of-range access with one handler catch it too.
#pragma once

#include <stdexcept>

#include "platform/text/chaine_ressource.h"

TV_CHAINE_RESSOURCE(SRangeError, "Erreur de vérification d'étendue");

class ERangeError : public std::out_of_range {
  public:
    ERangeError() : std::out_of_range(plateforme::ChargerChaineRessource(SRangeError)) {}
};

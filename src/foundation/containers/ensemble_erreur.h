// ERangeError: the platform's range-check error, raised when a position or an index lies outside what a
// container holds (the sorted set of ensemble.h, the week tables). Its text is the platform's own:
// "Erreur de vérification d'étendue". It is a std::out_of_range, so callers that guard every out-of-range
// access with one handler catch it too.
#pragma once

#include <stdexcept>

class ERangeError : public std::out_of_range {
  public:
    ERangeError() : std::out_of_range("Erreur de vérification d'étendue") {}
};

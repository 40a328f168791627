// The conversion error.
//
// EConvertError is raised when a text cannot be converted: a code page that the system does not have, or a
// failure of the code-page converter itself. Its message (what()) is UTF-8 text meant for the user.
#pragma once

#include <stdexcept>
#include <string>

class EConvertError : public std::runtime_error {
  public:
    explicit EConvertError(const std::string& message) : std::runtime_error(message) {}
};

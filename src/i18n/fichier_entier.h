// Reading a whole file of the localisation layer (the language file, a translation module) into memory.
#pragma once

#include <optional>
#include <string>

namespace detail {

// The file's bytes; nullopt when it cannot be opened or a read fails.
std::optional<std::string> LireFichierEntier(const std::string& Chemin);

}  // namespace detail

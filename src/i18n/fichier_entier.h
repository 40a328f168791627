// Reading a whole file of the localisation layer (the language file, a translation module) into memory.
//
// The file is reached as every file the program reads by name (platform/files/lecture_fiable.h): through
// trusted links only, and read only when it is a regular file, never waited on. A file that is there but
// cannot be read (another account's link, a fifo, no right) is said once per run of the same failure through
// plateforme::JournaliserLigne (the error journal and stderr): ""<file>" n'est pas lu : <reason>" (UTF-8).
#pragma once

#include <optional>
#include <string>

namespace detail {

// The file's bytes; nullopt when it is missing, refused, or cannot be read.
std::optional<std::string> LireFichierEntier(const std::string& Chemin);

}  // namespace detail

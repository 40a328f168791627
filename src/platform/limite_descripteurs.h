// The process's limit of open descriptors (files and sockets).
//
// ReleverLimiteDescripteurs raises the soft limit to the hard one, at start-up: the usual soft limit (1024)
// is soon reached by a web server with many clients, while the hard limit allows far more. It answers the
// soft limit in force afterwards (unchanged when the system refused; Erreur then holds its reason).
//
// DescripteursEpuises answers whether the process cannot open one more descriptor now (it tries to open
// and closes /dev/null): true only for a lack of descriptors (EMFILE, ENFILE).
#pragma once

#include <cstdint>
#include <string>

namespace plateforme {

std::uint64_t ReleverLimiteDescripteurs(std::string* Erreur = nullptr);
bool DescripteursEpuises() noexcept;

}  // namespace plateforme

// The process's limit of open descriptors (files and sockets).
//
// ReleverLimiteDescripteurs raises the soft limit to the hard one, at start-up: the usual soft limit (1024)
// is soon reached by a web server with many clients, while the hard limit allows far more. It answers the
// soft limit in force afterwards (unchanged when the system refused; Erreur then holds its reason).
//
// LimiteDescripteurs answers the soft limit in force (0 when the system does not say it).
//
// DescripteursEpuises answers whether the process cannot open one more descriptor now (it tries to open
// and closes /dev/null): true only for a lack of descriptors (EMFILE, ENFILE).
//
// TDescripteurReserve holds kDescripteursReserve descriptors back (/dev/null, closed on exec) from its
// construction, for a write that must get through when the process has no other left (the error journal,
// which opens its file for each line; a file opened by name holds its folder's descriptor beside the one it
// opens, files/chemin_fiable.h): Liberer gives them back to the system just before that write opens its file,
// Reprendre holds them again afterwards (those it can: none is taken when none is free then; the next
// Reprendre tries again). Tenu: at least one is held. One thread at a
// time uses an object; another thread may take the freed descriptor first, and the write then fails as it
// would have without the reserve.
#pragma once

#include <cstdint>
#include <string>

namespace plateforme {

std::uint64_t ReleverLimiteDescripteurs(std::string* Erreur = nullptr);
std::uint64_t LimiteDescripteurs() noexcept;
bool DescripteursEpuises() noexcept;

class TDescripteurReserve {
  public:
    TDescripteurReserve() noexcept { Reprendre(); }
    ~TDescripteurReserve() { Liberer(); }
    TDescripteurReserve(const TDescripteurReserve&) = delete;
    TDescripteurReserve& operator=(const TDescripteurReserve&) = delete;

    static constexpr int kDescripteursReserve = 2;

    bool Tenu() const noexcept { return descripteurs_[0] >= 0; }
    void Liberer() noexcept;
    bool Reprendre() noexcept;

  private:
    int descripteurs_[kDescripteursReserve] = {-1, -1};
};

}  // namespace plateforme

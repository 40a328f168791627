/*
 * Reads and raises the open-descriptor limit with getrlimit and setrlimit, and probes for
 * exhaustion by opening /dev/null. It also keeps a small reserve of /dev/null descriptors, which
 * Liberer closes and Reprendre reopens around a write that needs room.
 */
#include "platform/limite_descripteurs.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plateforme {

std::uint64_t ReleverLimiteDescripteurs(std::string* Erreur) {
    rlimit limite{};
    if (getrlimit(RLIMIT_NOFILE, &limite) != 0) {
        if (Erreur != nullptr) *Erreur = std::strerror(errno);
        return 0;
    }
    if (limite.rlim_cur != limite.rlim_max) {
        rlimit relevee = limite;
        relevee.rlim_cur = limite.rlim_max;
        // On success the answer is the raised soft limit; on refusal the reason is kept and the
        // old soft limit is answered below.
        if (setrlimit(RLIMIT_NOFILE, &relevee) == 0) return static_cast<std::uint64_t>(relevee.rlim_cur);
        if (Erreur != nullptr) *Erreur = std::strerror(errno);
    }
    return static_cast<std::uint64_t>(limite.rlim_cur);
}

std::uint64_t LimiteDescripteurs() noexcept {
    rlimit limite{};
    if (getrlimit(RLIMIT_NOFILE, &limite) != 0) return 0;
    return static_cast<std::uint64_t>(limite.rlim_cur);
}

bool DescripteursEpuises() noexcept {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    // Any other failure to open answers false.
    return errno == EMFILE || errno == ENFILE;
}

void TDescripteurReserve::Liberer() noexcept {
    for (int& descripteur : descripteurs_) {
        if (descripteur >= 0) ::close(descripteur);
        descripteur = -1;
    }
}

bool TDescripteurReserve::Reprendre() noexcept {
    // Held in order, so that Tenu (the first) tells whether any is.
    for (int& descripteur : descripteurs_) {
        if (descripteur < 0) descripteur = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        // Stops at the first failure, so the held descriptors are always a prefix and the first
        // slot tells whether any is held.
        if (descripteur < 0) return false;
    }
    return true;
}

}  // namespace plateforme

/*
 * Keeps an anonymous private mapping and grows it with mremap, which may move the mapping while
 * keeping its pages. The destructor unmaps exactly the current capacity.
 */
#include "platform/memoire_extensible.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

namespace plateforme {

TMemoireExtensible::~TMemoireExtensible() {
    if (donnees_ != nullptr) munmap(donnees_, capacite_);
}

bool TMemoireExtensible::Reserver(std::size_t taille) {
    if (taille <= capacite_) return true;
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // The ceiling keeps doubling and page rounding below overflow. Example with 4096-byte pages:
    // capacity 0 and taille 10 give 4096; then taille 4097 gives max(4097, 8192) = 8192.
    const std::size_t maximum = std::numeric_limits<std::size_t>::max() / 2 - page;
    if (taille > maximum) return false;
    std::size_t voulue = std::max(taille, capacite_ * 2);
    voulue = (voulue + page - 1) / page * page;
    void* bloc = donnees_ == nullptr
                     ? mmap(nullptr, voulue, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                     : mremap(donnees_, capacite_, voulue, MREMAP_MAYMOVE);
    // On failure the members are left as they were.
    if (bloc == MAP_FAILED) return false;
    donnees_ = static_cast<std::uint8_t*>(bloc);
    capacite_ = voulue;
    return true;
}

}  // namespace plateforme

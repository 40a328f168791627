/*
 * Forwards to glibc's malloc_trim(0), which answers 1 when memory was released; other C libraries
 * answer false.
 */
#include "platform/memoire_processus.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plateforme {

bool RendreMemoireLibre() noexcept {
#if defined(__GLIBC__)
    return ::malloc_trim(0) != 0;
#else
    return false;
#endif
}

}  // namespace plateforme

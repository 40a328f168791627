// The process's freed memory given back to the system.
//
// RendreMemoireLibre asks the C library to give back the free pages of its heaps (glibc keeps what a burst of
// large blocks freed, in the main heap and in the worker threads' heaps alike, for later allocations; the
// resident size then stays at its peak). Answers whether any was given back (false too where the C library
// has no such call). It walks every heap: a call costs a few milliseconds on a large one, made after a large
// release, not at every free.
#pragma once

namespace plateforme {

bool RendreMemoireLibre() noexcept;

}  // namespace plateforme

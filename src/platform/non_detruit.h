// TNonDetruit<T>: process-wide state built on first use and never destroyed.
//
// A function-local static is destroyed at exit in the reverse order of construction, which can come before
// code that still uses it at exit (another static's destructor, a thread still running). State that must stay
// usable until the process ends is held in a TNonDetruit: its value is constructed in place and its
// destructor does nothing, so the value is left to the end of the process. The memory stays reachable from
// the static, so leak checkers do not report it.
#pragma once

#include <utility>

namespace plateforme {

template <class T>
class TNonDetruit {
  public:
    template <class... Arguments>
    explicit TNonDetruit(Arguments&&... arguments) : valeur_(std::forward<Arguments>(arguments)...) {}
    ~TNonDetruit() {}
    TNonDetruit(const TNonDetruit&) = delete;
    TNonDetruit& operator=(const TNonDetruit&) = delete;

    T& operator*() noexcept { return valeur_; }
    T* operator->() noexcept { return &valeur_; }

  private:
    union {
        T valeur_;
    };
};

}  // namespace plateforme

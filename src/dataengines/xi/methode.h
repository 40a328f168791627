// Method pointers: an object and the code to run on it, as one value that can be stored and passed.
//
// Code receives the object and one address argument and answers a pointer-sized result; callers that
// expect a Boolean read any non-zero result as true. A method whose Code is nullptr is unassigned.
// MethodeDe builds one from a member function of a class, e.g. MethodeDe<&TVue::Accepter>(&vue), where
// the member takes one pointer argument and answers bool or an integer.
#pragma once

#include <cstdint>

struct TMethode {
    void* Objet = nullptr;
    std::intptr_t (*Code)(void* Objet, void* Argument) = nullptr;

    bool Assignee() const { return Code != nullptr; }
    // REQUIRES: Assignee().
    std::intptr_t operator()(void* Argument) const { return Code(Objet, Argument); }
};

template <auto Membre, class C>
TMethode MethodeDe(C* Objet) {
    TMethode m;
    m.Objet = Objet;
    m.Code = [](void* objet, void* argument) -> std::intptr_t {
        return static_cast<std::intptr_t>((static_cast<C*>(objet)->*Membre)(argument));
    };
    return m;
}
